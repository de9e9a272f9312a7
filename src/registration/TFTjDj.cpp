/*
 * A two-page window for group registration. Page one lists units from QryDwei with a prefix search
 * on pyjma. Opening a unit loads its tjian_ryuan rows into QryRyuan and its enabled packages into
 * QryTcan, then shows page two. staffUnitId_ holds the unit opened and gates every staff action,
 * and updateActions enables those actions only on page two while QryRyuan is open and browsing.
 * Staff are edited through TFTjDj_Add, deleted, imported, and registered in batch through
 * TFTjDj_Dj or singly with the chosen package; each change reopens the list through openStaff.
 */
#include "registration/TFTjDj.h"

#include "core/ServerClock.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/SqlText.h"
#include "platform/report/PageModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/ErrorHandler.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Validators.h"
#include "registration/RegisterVisits.h"
#include "registration/StaffImport.h"
#include "registration/TFTjDj_Add.h"
#include "registration/TFTjDj_Dj.h"
#include "reports/DataGridPrintSource.h"
#include "reports/TQrDjd.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tj::registration {

using core::TDM;
using db::SqlText;
using ui::Dialogs;

namespace {

// Every query and helper call in this file uses the single connection held by TDM.
db::Connection& conn()
{
    return TDM::instance().Connection();
}

// Text under 24-pixel icons, the same for both pages.
QToolBar* makeToolBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    return bar;
}

// The action is returned so the caller can connect it and updateActions can switch it.
QAction* addTool(QToolBar* bar, QStyle::StandardPixmap icon, const QString& caption)
{
    return bar->addAction(bar->style()->standardIcon(icon), caption);
}

}  // namespace

TFTjDj::TFTjDj(QWidget* parent)
    : ui::WorkingWindow(parent),
      QryDwei(conn()),
      QryRyuan(conn()),
      QryTcan(conn()),
      QryTjlbie(conn()),
      QryDwlbie(conn()),
      QryDwxzhi(conn()),
      QryKshi(conn()),
      QryTjfqu(conn()),
      QryRylbie(conn()),
      QryJzlx(conn()),
      Lists(conn()),
      Items(conn(), WorkingTable::Group)
{
    setWindowTitle(QStringLiteral("团检登记"));
    resize(1180, 760);
    QryDwei.setSql(QStringLiteral("select * from tjian_dwei order by id"));
    QryTjlbie.setSql(QStringLiteral("select * from tjian_tjlbie order by id"));
    QryDwlbie.setSql(QStringLiteral("select * from tjian_dwlbie order by id"));
    QryDwxzhi.setSql(QStringLiteral("select * from tjian_dwxzhi order by id"));
    QryKshi.setSql(QStringLiteral("select * from pub_kshi where kslbie in (11,12,13)"));
    QryTjfqu.setSql(QStringLiteral("select * from tjian_tjfqu order by id"));
    QryRylbie.setSql(QStringLiteral("select * from tjian_rylbie order by id"));
    // The settlement types by name: 1 paid at registration, 2 on the unit's account.
    QryJzlx.setSql(QStringLiteral("select 1 as id, '现结' as mcheng union all select 2, '记帐' "));
    // QryTjlbie, QryTcan and QryRyuan are left out of the show list: cxGrdDweiDblClick opens them
    // per unit.
    openOnShow({&QryDwlbie, &QryDwxzhi, &QryKshi, &QryTjfqu, &QryRylbie, &QryJzlx, &Lists.QryDwei, &Lists.QryRylbie, &QryDwei});
    closeOnClose({&QryRyuan, &QryTcan, &QryTjlbie, &Items.query()});
    ui::EnterMovesFocus::install(this);

    auto* layout = new QVBoxLayout(this);
    LblDwei = new QLabel(QStringLiteral("当前单位："), this);
    QFont bold = LblDwei->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    LblDwei->setFont(bold);
    LblDwei->setStyleSheet(QStringLiteral("color: blue;"));
    layout->addWidget(LblDwei);
    PgCtrl = new QTabWidget(this);
    layout->addWidget(PgCtrl, 1);

    // Page 1: the units.
    TabDwei = new QWidget(PgCtrl);
    auto* p1 = new QVBoxLayout(TabDwei);
    TbDwei = makeToolBar(TabDwei);
    BBtnPrintDwei = addTool(TbDwei, QStyle::SP_FileDialogContentsView, QStringLiteral("打印(&P)"));
    BBtnCloseDwei = addTool(TbDwei, QStyle::SP_DialogCloseButton, QStringLiteral("关闭(&C)"));
    p1->addWidget(TbDwei);
    // The search bar's box and button are kept as EdtDwJm and BtnDwCx; its onSearch runs
    // BtnDwCxClick.
    DwSearch = new ui::SearchBar(this, QStringLiteral("单位简码："), QStringLiteral("查询"), TabDwei, 160);
    EdtDwJm = DwSearch->box();
    BtnDwCx = DwSearch->button();
    DwSearch->onSearch = [this] { BtnDwCxClick(); };
    p1->addWidget(DwSearch);
    cxGrdDwei = new ui::DataGrid(TabDwei);
    using ui::ColumnDef;
    // Columns given a query show that query's name for the stored code, for example dwlbid through
    // QryDwlbie.
    ui::AddColumns(*cxGrdDwei, {{"id", "编号", 50},
                                {"mcheng", "单位名称", 200},
                                {"pyjma", "拼音简码", 70},
                                {"xhao", "序号", 45},
                                {"fzren", "负责人", 60},
                                {"fzrdhua", "负责人电话", 95},
                                {"fzrsji", "负责人手机", 95},
                                {"dzhi", "地址", 150},
                                {"dwlbid", "单位类别", 70, ColumnDef::Text, &QryDwlbie},
                                {"dwxzid", "单位性质", 70, ColumnDef::Text, &QryDwxzhi},
                                {"rshu", "人数", 45},
                                {"ksid", "业务科室", 80, ColumnDef::Text, &QryKshi},
                                {"ywyuan", "业务员", 60},
                                {"tjrqapai", "体检安排日期", 90},
                                {"tjfqid", "体检分区", 70, ColumnDef::Text, &QryTjfqu},
                                {"jzlxing", "结帐类型", 60, ColumnDef::Text, &QryJzlx},
                                {"bzhu", "备注", 120}});
    cxGrdDwei->addSummary({1, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    cxGrdDwei->sortBy(0);
    cxGrdDwei->setQuery(&QryDwei);
    p1->addWidget(cxGrdDwei, 1);
    PgCtrl->addTab(TabDwei, QStringLiteral("体检单位列表"));

    // Page 2: the staff of the unit opened, and the single registration.
    TabRyuan = new QWidget(PgCtrl);
    auto* p2 = new QVBoxLayout(TabRyuan);
    TbRyuan = makeToolBar(TabRyuan);
    BBtnAdd = addTool(TbRyuan, QStyle::SP_FileIcon, QStringLiteral("添加(&A)"));
    BBtnEdit = addTool(TbRyuan, QStyle::SP_FileDialogDetailedView, QStringLiteral("修改(&E)"));
    BBtnDel = addTool(TbRyuan, QStyle::SP_TrashIcon, QStringLiteral("删除(&D)"));
    BBtnImport = addTool(TbRyuan, QStyle::SP_DialogOpenButton, QStringLiteral("导入(&I)"));
    BBtnDj = addTool(TbRyuan, QStyle::SP_DialogApplyButton, QStringLiteral("登记(&R)"));
    BBtnQxDj = addTool(TbRyuan, QStyle::SP_DialogCancelButton, QStringLiteral("取消(&N)"));
    BBtnRefresh = addTool(TbRyuan, QStyle::SP_BrowserReload, QStringLiteral("刷新(&F)"));
    BBtnCm = addTool(TbRyuan, QStyle::SP_MessageBoxQuestion, QStringLiteral("重名(&S)"));
    BBtnPrint = addTool(TbRyuan, QStyle::SP_FileDialogContentsView, QStringLiteral("打印(&P)"));
    BBtnClose = addTool(TbRyuan, QStyle::SP_DialogCloseButton, QStringLiteral("关闭(&C)"));
    p2->addWidget(TbRyuan);
    cxGrdRyuan = new ui::DataGrid(TabRyuan);
    AddPersonColumns(*cxGrdRyuan, Lists);
    cxGrdRyuan->setMultiSelect(true);
    cxGrdRyuan->sortBy(1);
    // Rows whose djbzhi is true are highlighted, so registered staff stand out.
    cxGrdRyuan->setHighlight([this](int row) { return staffRowRegistered(row); });
    cxGrdRyuan->setQuery(&QryRyuan);
    p2->addWidget(cxGrdRyuan, 1);

    auto* foot = new QGroupBox(TabRyuan);
    ui::FormBuilder f(nullptr, foot, 4);
    CmbTcan = new ui::LookupBox(QryTcan, foot);
    CmbTcan->setMinimumWidth(200);
    CmbTjlb = new ui::LookupBox(QryTjlbie, foot);
    EdtTcJge = new QLineEdit(foot);
    EdtSsHji = new QLineEdit(foot);
    EdtYhJe = new QLineEdit(foot);
    // The two total boxes are written only by showTotals; ClickFocus keeps them out of the Tab
    // order.
    for (QLineEdit* e : {EdtSsHji, EdtYhJe}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    for (QLineEdit* e : {EdtTcJge, EdtSsHji, EdtYhJe})
        e->setAlignment(Qt::AlignRight);
    // The typed package price is an amount: other keys are refused with a tip.
    ui::SetValidator(EdtTcJge, new ui::NumberValidator(2, EdtTcJge));
    BtnDjcl = new QPushButton(QStringLiteral("登记处理"), foot);
    ChkPrintDjd = new QCheckBox(QStringLiteral("登记完打印导检单"), foot);
    ChkPreview = new QCheckBox(QStringLiteral("预览"), foot);
    // Both start checked, so a single registration prints its guide sheet with a preview unless
    // the user unticks them.
    ChkPrintDjd->setChecked(true);
    ChkPreview->setChecked(true);
    f.place(QStringLiteral("单位套餐："), CmbTcan);
    f.place(QStringLiteral("体检类别："), CmbTjlb);
    f.place(QStringLiteral("套餐价格："), EdtTcJge);
    f.place(QString(), BtnDjcl);
    f.place(QStringLiteral("实收合计："), EdtSsHji);
    f.place(QStringLiteral("优惠金额："), EdtYhJe);
    f.place(QString(), ChkPrintDjd);
    f.place(QString(), ChkPreview);
    p2->addWidget(foot);
    PgCtrl->addTab(TabRyuan, QStringLiteral("单位个人列表"));
    // Tab leaves the staff grid for the package box.
    setTabOrder(cxGrdRyuan->view(), CmbTcan);

    connect(BBtnPrintDwei, &QAction::triggered, this, &TFTjDj::BBtnPrintDweiClick);
    connect(BBtnCloseDwei, &QAction::triggered, this, &QDialog::close);
    connect(BBtnAdd, &QAction::triggered, this, &TFTjDj::BBtnAddClick);
    connect(BBtnEdit, &QAction::triggered, this, &TFTjDj::BBtnEditClick);
    connect(BBtnDel, &QAction::triggered, this, &TFTjDj::BBtnDelClick);
    connect(BBtnImport, &QAction::triggered, this, &TFTjDj::BBtnImportClick);
    connect(BBtnDj, &QAction::triggered, this, &TFTjDj::BBtnDjClick);
    connect(BBtnQxDj, &QAction::triggered, this, &TFTjDj::BBtnQxDjClick);
    connect(BBtnRefresh, &QAction::triggered, this, &TFTjDj::BBtnRefreshClick);
    connect(BBtnCm, &QAction::triggered, this, &TFTjDj::BBtnCmClick);
    connect(BBtnPrint, &QAction::triggered, this, &TFTjDj::BBtnPrintClick);
    connect(BBtnClose, &QAction::triggered, this, &QDialog::close);
    // Each move of the current unit row runs one count query to refresh the label.
    connect(cxGrdDwei, &ui::DataGrid::currentRowChanged, this, &TFTjDj::cxGrdDweiClick);
    connect(cxGrdDwei, &ui::DataGrid::rowDoubleClicked, this, &TFTjDj::cxGrdDweiDblClick);
    cxGrdDwei->setEnterActivatesRow(true);
    // Double click or Enter on a staff row opens the editor, the same as the edit button.
    connect(cxGrdRyuan, &ui::DataGrid::rowDoubleClicked, this, &TFTjDj::BBtnEditClick);
    cxGrdRyuan->setEnterActivatesRow(true);
    // Choosing a package loads its items and price at once.
    connect(CmbTcan, &ui::LookupBox::chosen, this, &TFTjDj::CmbTcanChange);
    connect(BtnDjcl, &QPushButton::clicked, this, &TFTjDj::BtnDjclClick);
    connect(PgCtrl, &QTabWidget::currentChanged, this, [this] { updateActions(); });
    // Entering or leaving edit state on QryRyuan switches the staff buttons, so they are off while
    // the editor has a record open.
    connect(&QryRyuan, &db::Query::stateChanged, this, [this] { updateActions(); });
    updateActions();
}

TFTjDj::~TFTjDj() = default;

// The editor is built once and shares QryRyuan and Lists, so it edits the row current in the grid.
TFTjDj_Add* TFTjDj::editor()
{
    if (!editor_)
        editor_ = new TFTjDj_Add(QryRyuan, Lists, this);
    return editor_;
}

TFTjDj_Dj* TFTjDj::batchWindow()
{
    if (!batch_)
        batch_ = new TFTjDj_Dj(this);
    return batch_;
}

void TFTjDj::FormShow()
{
    // No unit is open after a new showing, so page-two actions stay off until a unit is opened
    // again.
    staffUnitId_ = 0;
    PgCtrl->setCurrentIndex(0);
    EdtDwJm->clear();
    // The prefix filter is cleared along with the search box, so all units show again.
    QryDwei.setFilter(QString());
    CmbTcan->clearChoice();
    EdtTcJge->clear();
    showTotals({});
    cxGrdDweiClick();
    updateActions();
    cxGrdDwei->view()->setFocus(Qt::OtherFocusReason);
}

void TFTjDj::FormClose()
{
    QryRyuan.close();
}

// Page 2's buttons act on the staff list: only while it is shown and open.
// The buttons of the page not shown are off, so that their Alt+letter
// reaches the page shown.
void TFTjDj::updateActions()
{
    const bool units = PgCtrl->currentWidget() == TabDwei;
    BBtnPrintDwei->setEnabled(units);
    BBtnCloseDwei->setEnabled(units);
    // Staff actions need page two, an open list, a unit opened (staffUnitId_ > 0) and no record
    // being edited.
    const bool staff = !units && QryRyuan.isOpen() && staffUnitId_ > 0
                       && QryRyuan.state() == db::Query::State::Browse;
    for (QAction* a : {BBtnAdd, BBtnEdit, BBtnDel, BBtnImport, BBtnDj, BBtnQxDj, BBtnRefresh, BBtnCm, BBtnPrint})
        a->setEnabled(staff);
    // Page two's close action is live only while that page is shown.
    BBtnClose->setEnabled(!units);
}

bool TFTjDj::staffRowRegistered(int row) const
{
    // Without a djbzhi column no row counts as registered; a null value also counts as not
    // registered.
    const int col = QryRyuan.fieldIndex(QStringLiteral("djbzhi"));
    if (col < 0)
        return false;
    const db::Value v = QryRyuan.value(row, col);
    return !v.isNull() && v.toBool();
}

std::vector<StaffRef> TFTjDj::selectedStaff() const
{
    std::vector<StaffRef> out;
    if (!QryRyuan.isOpen())
        return out;
    const int id = QryRyuan.fieldIndex(QStringLiteral("id")), name = QryRyuan.fieldIndex(QStringLiteral("xming"));
    // One entry per selected row, in the order selectedRows gives, holding the id and the name.
    for (int row : cxGrdRyuan->selectedRows())
        out.push_back({int(QryRyuan.value(row, id).toInteger()), QryRyuan.value(row, name).toString()});
    return out;
}

void TFTjDj::cxGrdDweiClick()
{
    // With no unit current, the label keeps only its caption.
    if (!QryDwei.isOpen() || QryDwei.recNo() < 0) {
        LblDwei->setText(QStringLiteral("当前单位："));
        return;
    }
    const int id = int(QryDwei.field(QStringLiteral("id")).asInteger());
    const qint64 n = conn().scalar(SqlText::format("select count(*) from tjian_ryuan where dwid=%d", id)).toInteger();
    // For a unit with 12 staff rows the label reads "当前单位：<name>(12人)"; the count covers every
    // tjian_ryuan row of the unit.
    LblDwei->setText(SqlText::format("当前单位：%s(%d人)", QryDwei.field(QStringLiteral("mcheng")).asString(), n));
}

void TFTjDj::cxGrdDweiDblClick()
{
    if (!QryDwei.isOpen() || QryDwei.recNo() < 0)
        return;
    const int id = int(QryDwei.field(QStringLiteral("id")).asInteger());
    cxGrdDweiClick();
    // The staff list is opened before the page switch, so the updateActions run by the page change
    // already sees it open.
    openStaff(id);
    PgCtrl->setCurrentWidget(TabRyuan);
    QryTjlbie.close();
    QryTjlbie.open();
    QryTcan.close();
    // Only this unit's enabled packages are offered here; personal packages (dwid 0) are not.
    QryTcan.setSql(SqlText::format("select * from tjian_tcan_main where bzhi='启用' and dwid=%d ", id));
    QryTcan.open();
    // The package rows and prices of another unit do not carry over.
    CmbTcan->clearChoice();
    EdtTcJge->clear();
    Items.query().close();
    // Cleared with the items, so SpreadPackagePrice never uses another unit's total.
    ItemPriceTotal = {};
    showTotals({});
    cxGrdRyuan->view()->setFocus(Qt::OtherFocusReason);
}

void TFTjDj::openStaff(int unitId, int keepPersonId)
{
    staffUnitId_ = unitId;
    QryRyuan.close();
    // Reopened from the database each time, so rows added, deleted, imported or registered
    // elsewhere show up.
    QryRyuan.setSql(SqlText::format("select * from tjian_ryuan where dwid=%d order by id", unitId));
    QryRyuan.open();
    // If the kept person is gone (for example, deleted), locate fails and this code makes no row
    // current.
    if (keepPersonId > 0 && QryRyuan.locate(QStringLiteral("id"), keepPersonId))
        cxGrdRyuan->setCurrentRow(QryRyuan.recNo());
    updateActions();
}

void TFTjDj::BtnDwCxClick()
{
    // The typed text is a prefix of pyjma, applied as a filter on the open query rather than a new
    // statement.
    ui::FilterByPrefix(QryDwei, QStringLiteral("pyjma"), DwSearch->typed());
    cxGrdDwei->view()->setFocus(Qt::OtherFocusReason);
    // The current unit may change under the filter, so the label is refreshed.
    cxGrdDweiClick();
}

void TFTjDj::BBtnPrintDweiClick()
{
    if (!QryDwei.isOpen())
        return;
    // A missing template goes to the program's error handler.
    ui::guarded([this] { reports::PrintGridView(*cxGrdDwei, QStringLiteral("单位列表"), QString(), this); });
}

void TFTjDj::BBtnAddClick()
{
    if (!QryRyuan.isOpen() || !QryDwei.isOpen() || staffUnitId_ <= 0)
        return;
    // Moving to the last row first makes the new row go at the end of the list.
    QryRyuan.last();
    QryRyuan.append();
    // The new person belongs to the unit opened before the editor shows.
    QryRyuan.setField(QStringLiteral("dwid"), staffUnitId_);
    editor()->editCurrentRow();
    cxGrdRyuan->view()->setFocus(Qt::OtherFocusReason);
}

void TFTjDj::BBtnEditClick()
{
    // Editing needs a current row of the unit opened.
    if (!QryRyuan.isOpen() || QryRyuan.isEmpty() || staffUnitId_ <= 0 || QryRyuan.recNo() < 0)
        return;
    QryRyuan.edit();
    editor()->editCurrentRow();
    cxGrdRyuan->view()->setFocus(Qt::OtherFocusReason);
}

void TFTjDj::BBtnDelClick()
{
    if (!QryRyuan.isOpen() || QryRyuan.isEmpty())
        return;
    const std::vector<StaffRef> persons = selectedStaff();
    if (persons.empty())
        return;
    if (!Dialogs::instance().question(QStringLiteral("是否删除所选记录？"), ui::Caption::Confirm, ui::Icon::Question,
                                      true))
        return;
    // The delete covers the whole selection; the list and the unit's count are refreshed even when
    // some persons were refused.
    const DeleteOutcome out = DeleteStaff(conn(), persons);
    openStaff(staffUnitId_);
    cxGrdDweiClick();
    if (!out.refusals.isEmpty())
        Dialogs::instance().warning(out.refusals.join(QLatin1Char('\n')));
}

void TFTjDj::BBtnImportClick()
{
    if (!QryRyuan.isOpen() || staffUnitId_ <= 0)
        return;
    const QString path = Dialogs::instance().openFile(
        QStringLiteral("导入人员"), QString(),
        QStringLiteral("EXCEL文件（*.XLS） (*.xls *.xlsx);;文本文件（*.TXT） (*.txt);;所有文件（*.*） (*)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor covers only the import. The list and count are refreshed before the outcome
    // is shown.
    const StaffImportResult r = ImportStaffFile(conn(), staffUnitId_, path);
    QApplication::restoreOverrideCursor();
    openStaff(staffUnitId_);
    cxGrdDweiClick();
    if (r.ok)
        Dialogs::instance().info(r.message);
    else
        Dialogs::instance().error(r.message);
}

void TFTjDj::BBtnDjClick()
{
    if (staffUnitId_ <= 0 || !QryRyuan.isOpen())
        return;
    const std::vector<int> rows = cxGrdRyuan->selectedRows();
    if (rows.empty()) {
        Dialogs::instance().warning(QStringLiteral("没有选择要登记的人员！"));
        return;
    }
    std::vector<int> ids;
    for (int row : rows) {
        // One registered person in the selection refuses the whole batch, so no one in it is
        // registered.
        if (staffRowRegistered(row)) {
            Dialogs::instance().warning(QStringLiteral("所选人员有已经登记的人员，请去掉已经登记人员再登记！"));
            return;
        }
        ids.push_back(int(QryRyuan.value(row, QryRyuan.fieldIndex(QStringLiteral("id"))).toInteger()));
    }
    // The batch window fills the same working table. Cancelled, it leaves
    // this window's items as they were (a typed package price spread over
    // them included); after a registration the package chosen here is
    // loaded again.
    const bool hadItems = Items.query().isOpen();
    // The rows are read before the batch window can change the table, and only if the table is
    // open.
    const std::vector<WorkingItem> kept = hadItems ? ReadWorkingItems(conn(), WorkingTable::Group) : std::vector<WorkingItem>{};
    TFTjDj_Dj* w = batchWindow();
    w->setPersons(staffUnitId_, ids);
    if (w->exec() != QDialog::Accepted) {
        if (hadItems) {
            RestoreGroupWorkingItems(conn(), kept);
            Items.open();
        }
        return;
    }
    if (CmbTcan->id() > 0)
        CmbTcanChange();
    // Reopened so newly registered staff show their highlight and the unit count is current.
    openStaff(staffUnitId_);
    cxGrdDweiClick();
}

void TFTjDj::BBtnQxDjClick()
{
    if (!QryRyuan.isOpen())
        return;
    const std::vector<StaffRef> persons = selectedStaff();
    if (persons.empty()) {
        Dialogs::instance().warning(QStringLiteral("没有选择要取消登记的人员！"));
        return;
    }
    if (!Dialogs::instance().confirm(QStringLiteral("是否确定将选中人员取消当天的登记？")))
        return;
    // "Today" is the time ServerNow reads through the connection, not the workstation clock.
    const CancelOutcome out = CancelTodaysRegistrations(conn(), persons, core::ServerNow(conn()));
    // Reopened before the outcome is shown, so the list is current under the message.
    openStaff(staffUnitId_);
    if (out.refusals.isEmpty())
        Dialogs::instance().info(QStringLiteral("选中人员全部取消登记成功！"));
    else
        Dialogs::instance().warning(out.refusals.join(QLatin1Char('\n')));
}

void TFTjDj::BBtnRefreshClick()
{
    if (staffUnitId_ <= 0)
        return;
    // The current person's id is kept so the same row is current after the refresh; 0 when there
    // is none.
    const int keep = QryRyuan.isOpen() && QryRyuan.recNo() >= 0
                         ? int(QryRyuan.field(QStringLiteral("id")).asInteger())
                         : 0;
    openStaff(staffUnitId_, keep);
}

void TFTjDj::BBtnCmClick()
{
    if (staffUnitId_ <= 0)
        return;
    // An empty list means no duplicate names in the unit.
    const QString list = DuplicateNames(conn(), staffUnitId_);
    if (list.isEmpty())
        Dialogs::instance().info(QStringLiteral("无重名！"));
    else
        Dialogs::instance().warning(QStringLiteral("发现重名：") + list);
}

void TFTjDj::BBtnPrintClick()
{
    if (!QryRyuan.isOpen())
        return;
    // The current unit label is passed as the second text, so the printout names the unit.
    ui::guarded([this] { reports::PrintGridView(*cxGrdRyuan, QStringLiteral("单位个人列表"), LblDwei->text(), this); });
}

void TFTjDj::showTotals(const ItemTotals& totals)
{
    // Kept for SpreadPackagePrice, which receives it on each press of BtnDjcl.
    ItemPriceTotal = totals.itemPrice;
    EdtSsHji->setText(totals.received.toString(2));
    EdtYhJe->setText(totals.reduction.toString(2));
}

void TFTjDj::CmbTcanChange()
{
    const int id = CmbTcan->id();
    // A cleared choice leaves the items and totals as they were.
    if (id <= 0)
        return;
    const PackageLoad load = LoadPackageItems(conn(), id);
    // The box is filled with the package's own price, which the user may then type over before
    // pressing BtnDjcl.
    EdtTcJge->setText(load.packagePrice.toString(2));
    Items.open();
    showTotals(load.totals);
}

void TFTjDj::BtnDjclClick()
{
    if (CmbTcan->id() <= 0) {
        Dialogs::instance().warning(QStringLiteral("请选择本次体检套餐！"));
        CmbTcan->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (CmbTjlb->id() <= 0) {
        Dialogs::instance().warning(QStringLiteral("请选择本次体检类别！"));
        CmbTjlb->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!Items.query().isOpen())
        return;
    // The typed price is spread on every press; a second press finds the
    // received total equal to it and changes nothing.
    showTotals(SpreadPackagePrice(conn(), WorkingTable::Group, AmountFromBoxText(EdtTcJge->text()),
                                  AmountFromBoxText(EdtSsHji->text()), ItemPriceTotal));
    Items.open();

    const std::vector<int> rows = QryRyuan.isOpen() ? cxGrdRyuan->selectedRows() : std::vector<int>{};
    if (rows.empty()) {
        Dialogs::instance().warning(QStringLiteral("没有选择要登记的人员！"));
        return;
    }
    // This button registers exactly one person; several go through the batch button.
    if (rows.size() > 1) {
        Dialogs::instance().warning(QStringLiteral("此功能只能选择单个人员进行登记！"));
        return;
    }
    if (staffRowRegistered(rows.front())) {
        Dialogs::instance().warning(QStringLiteral("所选人员有已经登记的人员，请去掉已经登记人员再登记！"));
        return;
    }
    if (!Dialogs::instance().confirm(QStringLiteral("是否确定将选择的人员进行登记处理？")))
        return;

    const core::Session& s = core::Session::current();
    SingleRegistration r;
    r.unitId = staffUnitId_;
    // The person's id is read from the selected row, not from the current one.
    r.personId = int(QryRyuan.value(rows.front(), QryRyuan.fieldIndex(QStringLiteral("id"))).toInteger());
    r.categoryId = CmbTjlb->id();
    r.packageId = CmbTcan->id();
    r.op = {s.CurrentUserId, s.CurrentUserName};
    const RegistrationResult result = RegisterVisits(conn(), r);
    if (!result.ok) {
        Dialogs::instance().error(result.message);
        return;
    }
    // Reopened with the registered person kept current, so the new highlight is in view.
    openStaff(staffUnitId_, r.personId);
    Dialogs::instance().info(result.message);
    // Only the first exam number is printed, and only when printing is ticked and a number came
    // back.
    if (ChkPrintDjd->isChecked() && !result.examNumbers.isEmpty())
        printGuideSheet(result.examNumbers.front());
}

void TFTjDj::printGuideSheet(const QString& tjhao)
{
    reports::TQrDjd sheet;
    sheet.CentreName = core::Session::current().CentreName;
    sheet.ReadVisit(conn(), tjhao);
    try {
        // A single document is built. The preview follows the checkbox, and the callback logs the
        // guide sheet for the visit.
        reports::PrintDocuments(
            1, [&](int) { return sheet.document(); }, ChkPreview->isChecked(),
            [&](int) { reports::LogGuideSheet(conn(), tjhao); }, QStringLiteral("导检单"), this);
    } catch (const report::ReportError& e) {
        Dialogs::instance().error(QStringLiteral("导检单打印失败：") + e.message());
    }
}

}  // namespace tj::registration
