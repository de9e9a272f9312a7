/*
 * A window that registers one person at a time. BtnSjDjClick appends a new tjian_ryuan row, or
 * BtnFjDjClick loads one picked in the TFRyCx search. Maint binds the basic-info editors to
 * QryRyuan. BtnSaveClick saves through Maint, shows the saved id in EdtDah, widens QryTcan to the
 * person's unit and recreates Items. Double clicks on the package or combined-item lists then add
 * rows to Items. BtnOkClick passes the archive number, unit, category, zone and PackageId to
 * RegisterVisits.
 */
#include "registration/TFSjDj.h"

#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/MaintenanceController.h"
#include "registration/RegisterVisits.h"
#include "registration/TFRyCx.h"
#include "schema/Names.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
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

// Shared by requirePerson and by the failure message of BtnOkClick.
const QString NoPersonMessage = QStringLiteral("请先登记或者查询体检个人信息！");

}  // namespace

TFSjDj::TFSjDj(QWidget* parent)
    : ui::WorkingWindow(parent),
      QryRyuan(conn()),
      QryTcan(conn()),
      QryZhxmu(conn()),
      QryDwei(conn()),
      QryTcDwei(conn()),
      QryKshi(conn()),
      QryTjlbie(conn()),
      QryTjfqu(conn()),
      Items(conn(), WorkingTable::Individual)
{
    setWindowTitle(QStringLiteral("散检登记"));
    resize(1180, 780);
    // Until a person is saved, only enabled packages with dwid 0 are offered; BtnSaveClick widens
    // this.
    QryTcan.setSql(QStringLiteral("select * from tjian_tcan_main where bzhi='启用' and dwid=0 order by xhao"));
    QryZhxmu.setSql(QStringLiteral("select * from tjian_zhxmu_main order by ksid, xhao"));
    QryDwei.setSql(QStringLiteral("select * from tjian_dwei order by id"));
    QryTcDwei.setSql(QStringLiteral(
        "select 0 as id, '个人套餐' as mcheng union all select id, mcheng from tjian_dwei order by id"));
    QryKshi.setSql(QStringLiteral("select * from pub_kshi where kslbie in (11,12,13)"));
    QryTjlbie.setSql(QStringLiteral("select * from tjian_tjlbie order by id"));
    QryTjfqu.setSql(QStringLiteral("select * from tjian_tjfqu order by id"));
    QryRyuan.setSql(QStringLiteral("select * from tjian_ryuan where id=0 "));
    openOnShow({&QryDwei, &QryTcDwei, &QryKshi, &QryTjlbie, &QryTjfqu, &QryTcan, &QryZhxmu});
    closeOnClose({&QryRyuan, &Items.query()});

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    // The person.
    auto* firstRow = new QHBoxLayout;
    BtnSjDj = new QPushButton(QStringLiteral("首检登记"), this);
    BtnFjDj = new QPushButton(QStringLiteral("复检登记"), this);
    firstRow->addWidget(BtnSjDj);
    firstRow->addWidget(BtnFjDj);
    firstRow->addStretch();
    left->addLayout(firstRow);
    auto* basic = new QGroupBox(QStringLiteral("基本信息"), this);
    Maint = new ui::MaintenanceController(this, QryRyuan, TDM::instance().QryCx());
    // FormBuilder gets Maint here, so these editors follow QryRyuan's fields; the registration box
    // below is built with nullptr because its boxes are not record fields.
    ui::FormBuilder f(Maint, basic, 3);
    EdtXming = f.text(QStringLiteral("姓名："), QStringLiteral("xming"), {.first = true});
    CmbDwid = f.lookup(QStringLiteral("所属单位："), QStringLiteral("dwid"), QryDwei, {.span = 2});
    CmbXbie = f.pickList(QStringLiteral("性别："), QStringLiteral("xbie"), PersonChoices::sexes());
    DtpCsrqi = f.date(QStringLiteral("出生日期："), QStringLiteral("csrqi"));
    EdtSfzhao = f.text(QStringLiteral("身份证号："), QStringLiteral("sfzhao"));
    EdtZdybhao = f.text(QStringLiteral("自定义编号："), QStringLiteral("zdybhao"));
    EdtJtdhua = f.text(QStringLiteral("家庭电话："), QStringLiteral("jtdhua"));
    EdtBgdhua = f.text(QStringLiteral("办公电话："), QStringLiteral("bgdhua"));
    EdtSji = f.text(QStringLiteral("手机："), QStringLiteral("sji"));
    EdtDzhi = f.text(QStringLiteral("地址："), QStringLiteral("dzhi"), {.span = 2});
    EdtNling = f.text(QStringLiteral("年龄："), QStringLiteral("nling"));
    left->addWidget(basic);
    auto* saveRow = new QHBoxLayout;
    BtnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    BtnCancelEdit = new QPushButton(QStringLiteral("取消(&N)"), this);
    EdtDah = new QLineEdit(this);
    EdtSfy = new QLineEdit(this);
    // Both boxes are read-only, and ClickFocus keeps them out of the Tab order, so Enter and Tab
    // skip them.
    for (QLineEdit* e : {EdtDah, EdtSfy}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        e->setMaximumWidth(130);
    }
    auto* lblDah = new QLabel(QStringLiteral("档案号："), this);
    auto* lblSfy = new QLabel(QStringLiteral("收费员："), this);
    saveRow->addWidget(BtnSave);
    saveRow->addWidget(BtnCancelEdit);
    saveRow->addStretch();
    saveRow->addWidget(lblDah);
    saveRow->addWidget(EdtDah);
    saveRow->addWidget(lblSfy);
    saveRow->addWidget(EdtSfy);
    left->addLayout(saveRow);

    // The items chosen.
    cxGrdItems = new ui::DataGrid(this);
    ui::AddColumns(*cxGrdItems, {{"mcheng", "组合项目名称", 200},
                                 {"ksmcheng", "科室", 110},
                                 {"sfjge", "价格", 80, ui::ColumnDef::Money},
                                 {"tsxxi", "提示", 160}});
    // Count of items under the name column and the sum of sfjge under the price column, with two
    // decimals.
    cxGrdItems->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    cxGrdItems->addSummary({2, ui::GridSummary::Kind::Sum, QStringLiteral("%.2f")});
    cxGrdItems->setMultiSelect(true);
    cxGrdItems->setQuery(&Items.query());
    auto* menu = new QMenu(cxGrdItems);
    QAction* remove = menu->addAction(QStringLiteral("删除(&D)"));
    cxGrdItems->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The context menu's delete acts on every selected row through DeleteSelectedItems. A double
    // click, by contrast, removes only the current row after a confirm.
    connect(cxGrdItems->view(), &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->exec(cxGrdItems->view()->viewport()->mapToGlobal(at)); });
    connect(remove, &QAction::triggered, this, &TFSjDj::DeleteSelectedItems);
    left->addWidget(cxGrdItems, 1);

    auto* regBox = new QGroupBox(this);
    ui::FormBuilder r(nullptr, regBox, 2);
    // These lookups are placed by hand rather than through FormBuilder, so they are not tied to
    // any record field; BtnOkClick reads their id().
    CmbTjlb = new ui::LookupBox(QryTjlbie, regBox);
    CmbTjfq = new ui::LookupBox(QryTjfqu, regBox);
    r.place(QStringLiteral("体检类别："), CmbTjlb);
    r.place(QStringLiteral("体检分区："), CmbTjfq);
    LblTjhao = new QLabel(QStringLiteral("体检号："), regBox);
    QFont big = LblTjhao->font();
    big.setBold(true);
    // The bold, enlarged blue label is where BtnOkClick shows the exam number after a
    // registration.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    LblTjhao->setFont(big);
    LblTjhao->setStyleSheet(QStringLiteral("color: blue;"));
    r.place(QString(), LblTjhao, {.span = 2});
    auto* okRow = new QWidget(regBox);
    auto* okLayout = new QHBoxLayout(okRow);
    okLayout->setContentsMargins(0, 0, 0, 0);
    BtnOk = new QPushButton(QStringLiteral("确定(&O)"), okRow);
    BtnClose = new QPushButton(QStringLiteral("取消(&C)"), okRow);
    okLayout->addStretch();
    okLayout->addWidget(BtnOk);
    okLayout->addWidget(BtnClose);
    r.place(QString(), okRow, {.span = 2});
    left->addWidget(regBox);

    // What can be chosen.
    PgCtrl = new QTabWidget(this);
    // A list to pick from: names grouped (expanded) by a coded column.
    auto choiceList = [this](db::Query& set, const QString& groupField, const QString& groupCaption,
                           db::Query& groupNames, const QString& caption, const QString& tab) {
        auto* grid = new ui::DataGrid(PgCtrl);
        const int group = ui::AddColumns(*grid, {{groupField, groupCaption, 100, ui::ColumnDef::Hidden, &groupNames},
                                                 {"mcheng", caption, 300}});
        // Column 1 is the name column; its footer counts the rows.
        grid->addSummary({1, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 条")});
        grid->setGroupColumn(group);
        grid->setExpandNewGroups(true);
        // With Enter activating a row, the keyboard user can arrow to an entry and press Enter
        // instead of double-clicking.
        grid->setEnterActivatesRow(true);
        grid->setQuery(&set);
        PgCtrl->addTab(grid, tab);
        return grid;
    };
    cxGrdTcan = choiceList(QryTcan, QStringLiteral("dwid"), QStringLiteral("单位"), QryTcDwei,
                         QStringLiteral("体检套餐名称"), QStringLiteral("体检套餐"));
    cxGrdZhxmu = choiceList(QryZhxmu, QStringLiteral("ksid"), QStringLiteral("科室"), QryKshi,
                          QStringLiteral("组合项目名称"), QStringLiteral("自选项目"));
    right->addWidget(PgCtrl, 1);

    // Whenever Maint calls the hook, the four person buttons are switched; the bool it passes is
    // ignored.
    Maint->stateHook = [this](bool) { applyState(); };
    connect(BtnSjDj, &QPushButton::clicked, this, &TFSjDj::BtnSjDjClick);
    connect(BtnFjDj, &QPushButton::clicked, this, &TFSjDj::BtnFjDjClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFSjDj::BtnSaveClick);
    connect(BtnCancelEdit, &QPushButton::clicked, this, &TFSjDj::BtnCancelEditClick);
    connect(cxGrdTcan, &ui::DataGrid::rowDoubleClicked, this, &TFSjDj::cxGrdTcanDblClick);
    connect(cxGrdZhxmu, &ui::DataGrid::rowDoubleClicked, this, &TFSjDj::cxGrdZhxmuDblClick);
    connect(cxGrdItems, &ui::DataGrid::rowDoubleClicked, this, &TFSjDj::cxGrdItemsDblClick);
    cxGrdItems->setEnterActivatesRow(true);
    connect(BtnOk, &QPushButton::clicked, this, &TFSjDj::BtnOkClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);
    // After the edit buttons, Tab goes to the choice lists.
    setTabOrder(BtnCancelEdit, PgCtrl);
    // Sets the buttons once, before Maint has called the hook.
    applyState();
}

TFSjDj::~TFSjDj() = default;

// The search dialog is built once, owned by this window and reused. Its own showEvent resets the
// chosen id each time.
TFRyCx* TFSjDj::search()
{
    if (!search_)
        search_ = new TFRyCx(this);
    return search_;
}

// Each showing starts with no person, no items and no package. The cashier box takes the session's
// current user name.
void TFSjDj::FormShow()
{
    QryRyuan.close();
    Items.query().close();
    PackageId = 0;
    EdtDah->clear();
    EdtSfy->setText(core::Session::current().CurrentUserName);
    LblTjhao->setText(QStringLiteral("体检号："));
    CmbTjlb->clearChoice();
    CmbTjfq->clearChoice();
    BtnOk->setEnabled(true);
    PgCtrl->setCurrentIndex(0);
    cxGrdTcan->expandAll();
    cxGrdZhxmu->expandAll();
    // The editors are reloaded after QryRyuan is closed, so nothing of the last person stays in
    // them.
    Maint->loadEditors();
    applyState();
    BtnSjDj->setFocus(Qt::OtherFocusReason);
}

void TFSjDj::applyState()
{
    // New and find are allowed only outside editing, and save and cancel only inside it, so a
    // half-edited record cannot be swapped for another.
    const bool editing = Maint->isEditing();
    BtnSjDj->setEnabled(!editing);
    BtnFjDj->setEnabled(!editing);
    BtnSave->setEnabled(editing);
    BtnCancelEdit->setEnabled(editing);
}

// Another person is taken up: the archive number and the chosen items were
// the person saved before, and registering now would register him again
// with them. Both come back when this person is saved.
void TFSjDj::forgetSavedPerson()
{
    EdtDah->clear();
    Items.query().close();
    PackageId = 0;
}

void TFSjDj::BtnSjDjClick()
{
    // The saved person is cleared before the new row is started.
    forgetSavedPerson();
    QryRyuan.close();
    QryRyuan.setSql(QStringLiteral("select * from tjian_ryuan where id=0 "));
    QryRyuan.open();
    // Appending puts QryRyuan into a new record for the editors; EdtDah stays empty until the
    // save.
    QryRyuan.append();
    EdtXming->setFocus(Qt::OtherFocusReason);
}

void TFSjDj::BtnFjDjClick()
{
    TFRyCx* dialog = search();
    // A cancelled search or an id of 0 returns before forgetSavedPerson, so the current person and
    // items stay as they were.
    if (dialog->exec() != QDialog::Accepted || dialog->chosenId() <= 0)
        return;
    forgetSavedPerson();
    QryRyuan.close();
    QryRyuan.setSql(SqlText::format("select * from tjian_ryuan where id=%d ", dialog->chosenId()));
    QryRyuan.open();
    if (QryRyuan.isEmpty())
        return;
    // A null djbzhi counts as not registered. A true one closes the person again, so an already
    // registered person cannot be edited or given items here.
    const db::Value registered = QryRyuan.field(QStringLiteral("djbzhi")).value();
    if (!registered.isNull() && registered.toBool()) {
        Dialogs::instance().warning(QStringLiteral("此人已经登记过了，请重新选择！"));
        QryRyuan.close();
        Maint->loadEditors();
        return;
    }
    QryRyuan.edit();
    // Re-enabled because a previous registration switched it off.
    BtnOk->setEnabled(true);
    EdtXming->setFocus(Qt::OtherFocusReason);
}

void TFSjDj::BtnSaveClick()
{
    // Nothing follows unless Maint reports a successful save; only then are the stored id and unit
    // read.
    if (!QryRyuan.isOpen() || !Maint->BBtnSaveClick())
        return;
    const int id = int(QryRyuan.field(QStringLiteral("id")).asInteger());
    const int unit = int(QryRyuan.field(QStringLiteral("dwid")).asInteger());
    EdtDah->setText(QString::number(id));
    QryTcan.close();
    // For unit 5 this gives "... and (dwid=0 or dwid=5) order by xhao"; for unit 0 the inner text
    // is "dwid=0 " alone.
    QryTcan.setSql(SqlText::format("select * from tjian_tcan_main where bzhi='启用' and (dwid=0 %s) order by xhao ",
                                   unit > 0 ? SqlText::format("or dwid=%d", unit) : QString()));
    QryTcan.open();
    // A fresh item table after every save, with PackageId at 0, so the first package added to it
    // becomes the visit's package.
    Items.create();
    Items.open();
    PackageId = 0;
    // Groups are expanded again after QryTcan is reopened.
    cxGrdTcan->expandAll();
    LblTjhao->setText(QStringLiteral("体检号："));
    BtnOk->setEnabled(true);
    Dialogs::instance().info(SqlText::format("个人信息保存成功！档案号：%s。请登记体检项目！", QString::number(id)));
    // The list of the page shown takes the keys: arrows to a package or an
    // item, Enter to add it.
    auto* page = qobject_cast<ui::DataGrid*>(PgCtrl->currentWidget());
    if (page)
        page->view()->setFocus(Qt::OtherFocusReason);
}

void TFSjDj::BtnCancelEditClick()
{
    Maint->BBtnCancelClick();
}

bool TFSjDj::requirePerson()
{
    // Both a saved archive number and an open item table are required. BtnSjDjClick and
    // BtnFjDjClick clear both, so only a save allows choices again.
    if (EdtDah->text().trimmed().isEmpty() || !Items.query().isOpen()) {
        Dialogs::instance().warning(NoPersonMessage);
        return false;
    }
    return true;
}

void TFSjDj::reopenItems()
{
    // The Add helpers write to the database, so the table is reopened to show their rows. The last
    // row is made current; with 4 rows that is row 3.
    Items.open();
    if (!Items.query().isEmpty())
        cxGrdItems->setCurrentRow(Items.query().recordCount() - 1);
}

void TFSjDj::cxGrdTcanDblClick()
{
    if (!requirePerson())
        return;
    // Also needs the person open, since the sex check reads QryRyuan.
    if (!QryTcan.isOpen() || QryTcan.recNo() < 0 || !QryRyuan.isOpen())
        return;
    const QString sex = QryTcan.field(QStringLiteral("syxbie")).asString().trimmed();
    const QString personSex = QryRyuan.field(QStringLiteral("xbie")).asString().trimmed();
    // A package whose syxbie is schema::SexAny fits anyone. Otherwise the trimmed syxbie must
    // equal the person's trimmed xbie.
    if (sex != schema::SexAny && sex != personSex) {
        Dialogs::instance().warning(
            SqlText::format("登记体检人的性别与此套餐的适用性别（%s）不符，请重新选择！", sex));
        return;
    }
    const int id = int(QryTcan.field(QStringLiteral("id")).asInteger());
    // Read before the add, since the add changes it.
    const bool wasEmpty = Items.query().isEmpty();
    // A result of 0 means nothing was added. The tjian_tcan_sub check tells "all items already
    // chosen" (warned) from "package has no items" (silent).
    if (AddPackageToIndividualItems(conn(), id) == 0) {
        // Every item of the package is chosen already (a package without
        // items adds nothing and says nothing).
        if (conn().exists(SqlText::format("select * from tjian_tcan_sub where tcid=%d ", id)))
            Dialogs::instance().warning(DuplicateItemMessage);
        return;
    }
    // Package 7 added to an empty table gives PackageId 7. A second package added later sets it
    // back to 0. A combined item added afterwards leaves it unchanged.
    PackageId = wasEmpty ? id : 0;
    reopenItems();
}

void TFSjDj::cxGrdZhxmuDblClick()
{
    if (!requirePerson())
        return;
    if (!QryZhxmu.isOpen() || QryZhxmu.recNo() < 0)
        return;
    // A false result is reported as a duplicate item.
    if (!AddCombinedItemToIndividualItems(conn(), int(QryZhxmu.field(QStringLiteral("id")).asInteger()))) {
        Dialogs::instance().warning(DuplicateItemMessage);
        return;
    }
    reopenItems();
}

void TFSjDj::cxGrdItemsDblClick()
{
    db::Query& q = Items.query();
    if (!q.isOpen() || q.recNo() < 0)
        return;
    if (!Dialogs::instance().confirm(QStringLiteral("是否删除此体检项目？")))
        return;
    // Only the current row is removed, and Items is not reopened here.
    q.deleteCurrent();
}

void TFSjDj::DeleteSelectedItems()
{
    // The grid removes every selected row; this code asks for no confirmation.
    cxGrdItems->deleteSelectedRows();
}

void TFSjDj::BtnOkClick()
{
    // The zone is checked before the category; focus goes to the first missing one.
    if (CmbTjfq->id() <= 0) {
        Dialogs::instance().warning(QStringLiteral("请选择本次体检分区！"));
        CmbTjfq->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (CmbTjlb->id() <= 0) {
        Dialogs::instance().warning(QStringLiteral("请选择本次体检类别！"));
        CmbTjlb->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!Dialogs::instance().confirm(QStringLiteral("是否确定将选择的人员进行登记处理？")))
        return;
    // Checked only after the confirm, so the user is asked even when nothing can be registered.
    if (!QryRyuan.isOpen() || !Items.query().isOpen()) {
        Dialogs::instance().error(IndividualFailurePrefix + NoPersonMessage);
        return;
    }
    const core::Session& s = core::Session::current();
    IndividualRegistration r;
    // The archive number goes in as the text shown in EdtDah after the save.
    r.personIdText = EdtDah->text();
    r.unitId = int(QryRyuan.field(QStringLiteral("dwid")).asInteger());
    r.categoryId = CmbTjlb->id();
    r.zoneId = CmbTjfq->id();
    r.packageId = PackageId;
    r.op = {s.CurrentUserId, s.CurrentUserName};
    const RegistrationResult result = RegisterVisits(conn(), r);
    if (!result.ok) {
        Dialogs::instance().error(result.message);
        return;
    }
    // value(0) yields an empty text when no exam number came back, so the label then shows only
    // the prefix IndividualNumberLabel adds.
    LblTjhao->setText(IndividualNumberLabel(result.examNumbers.value(0)));
    // The same person is not registered twice by a second press: the
    // button waits for the next person saved or found.
    BtnOk->setEnabled(false);
    Dialogs::instance().info(result.message);
}

}  // namespace tj::registration
