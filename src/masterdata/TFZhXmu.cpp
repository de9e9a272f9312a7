#include "masterdata/TFZhXmu.h"

#include "common/PinyinCode.h"
#include "core/TDM.h"
#include "masterdata/Dictionaries.h"
#include "masterdata/WindowParts.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DetailLink.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MaintenanceController.h"
#include "platform/ui/SearchBar.h"
#include "schema/Names.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

namespace tj::masterdata {

using core::TDM;
using db::SqlText;

void RefreshMembership(db::Query& scratch, int zhxmid, int ksid)
{
    scratch.close();
    scratch.setSql(SqlText::format("delete from tjian_zhxmu_sub where zhxmid=%d and xmid not in (select id from "
                                   "tjian_xmu where ksid=%d)   and xmid not in (select distinct xmid from tjian_jguo "
                                   "where zhxmid=%d) ",
                                   zhxmid, ksid, zhxmid));
    scratch.execSql();
    scratch.setSql(SqlText::format("insert into tjian_zhxmu_sub(zhxmid, xmid, bzhi) select %d, id, 0 from tjian_xmu "
                                   "where ksid=%d and id not in (select xmid from tjian_zhxmu_sub where zhxmid=%d) ",
                                   zhxmid, ksid, zhxmid));
    scratch.execSql();
}

TFZhXmu::TFZhXmu(QWidget* parent)
    : ui::WorkingWindow(parent),
      QryZhxmu(TDM::instance().Connection()),
      QryZhxmuSub(TDM::instance().Connection()),
      QryKshi(TDM::instance().Connection()),
      QryLbie(TDM::instance().Connection()),
      QryFbie(TDM::instance().Connection())
{
    setWindowTitle(QStringLiteral("组合项目维护"));
    resize(1180, 680);
    QryZhxmu.setSql(QStringLiteral("select * from tjian_zhxmu_main order by ksid,xhao"));
    QryKshi.setSql(QStringLiteral("select * from pub_kshi where kslbie in (11,12,13)"));
    QryLbie.setSql(QStringLiteral("select * from tjian_zhxmu_lbie"));
    QryFbie.setSql(QStringLiteral("select * from tjian_fbie"));
    // The membership row's own id is read along, so that a toggle is posted to its row.
    QryZhxmuSub.setUpdateTable(QStringLiteral("tjian_zhxmu_sub"));
    QryZhxmuSub.setKeyFields({QStringLiteral("id")});
    openOnShow({&QryKshi, &QryLbie, &QryFbie, &QryZhxmu});
    closeOnClose({&QryZhxmuSub});

    Maint = new ui::MaintenanceController(this, QryZhxmu, TDM::instance().QryCx());
    cxGrdZhxmu = GroupedNameGrid(this, QryZhxmu, QStringLiteral("组合项目名称"), 260, QStringLiteral("ksid"),
                                 QStringLiteral("科室名称"), &QryKshi);

    auto* panel = new QGroupBox(this);
    auto* panelLayout = new QHBoxLayout(panel);
    auto* fields = new QWidget(panel);
    panelLayout->addWidget(fields, 3);
    ui::LayoutMaintenanceWindow(this, Maint, cxGrdZhxmu, panel, ui::FormPlacement::Beside);

    ui::FormBuilder f(Maint, fields);
    CmbKsid = f.lookup(QStringLiteral("所属科室："), QStringLiteral("ksid"), QryKshi);
    EdtMcheng = f.text(QStringLiteral("组合名称："), QStringLiteral("mcheng"));
    EdtPyjma = f.pinyin(QStringLiteral("拼音简码："), QStringLiteral("pyjma"), EdtMcheng, common::SearchCode);
    CmbLbie = f.lookup(QStringLiteral("组合类别："), QStringLiteral("lbie"), QryLbie, {}, QStringLiteral("mcheng"),
                       QStringLiteral("mcheng"));
    EdtSfjge = f.text(QStringLiteral("收费价格："), QStringLiteral("sfjge"));
    EdtHsjge = f.text(QStringLiteral("核算价格："), QStringLiteral("hsjge"));
    CmbFbie = f.lookup(QStringLiteral("费别："), QStringLiteral("fbie"), QryFbie, {}, QStringLiteral("mcheng"),
                       QStringLiteral("mcheng"));
    EdtXhao = f.text(QStringLiteral("序号："), QStringLiteral("xhao"));
    EdtTsxxi = f.text(QStringLiteral("提示信息："), QStringLiteral("tsxxi"));
    MemLcyyi = f.memo(QStringLiteral("临床意义："), QStringLiteral("lcyyi"), {.height = 80});
    ChkSfxybben = f.check(QStringLiteral("是否需要标本"), QStringLiteral("sfxybben"), schema::SpecimenYes,
                          schema::SpecimenNo);
    // Checked in this order, which is not the order of the boxes.
    const std::pair<QWidget*, const char*> required[] = {
        {CmbKsid, "所属科室不能为空！"}, {EdtMcheng, "组合名称不能为空！"}, {CmbLbie, "组合类别不能为空！"},
        {EdtPyjma, "拼音简码不能为空！"}, {EdtSfjge, "收费价格不能为空！"}, {EdtHsjge, "核算价格不能为空！"},
    };
    for (const auto& [editor, message] : required)
        Maint->addRequired(editor, QString::fromUtf8(message), f.labelOf(editor));

    // The membership at the right edge of the panel, usable while editing.
    auto* members = new QWidget(panel);
    auto* membersLayout = new QVBoxLayout(members);
    membersLayout->setContentsMargins(0, 0, 0, 0);
    Search = new ui::SearchBar(this, QStringLiteral("简码："), QStringLiteral("查询"), members);
    EdtJma = Search->box();
    BtnCx = Search->button();
    Search->onSearch = [this] { BtnCxClick(); };
    membersLayout->addWidget(Search);
    cxGrdZhxmuSub = new ui::DataGrid(members);
    const int order = ui::AddColumns(*cxGrdZhxmuSub, {{"xhao", "序号", 42},
                                                      {"mcheng", "体检项目名称", 150},
                                                      {"bzhi", "选用", 42, ui::ColumnDef::Check}});
    const int chosen = cxGrdZhxmuSub->columnIndex(QStringLiteral("bzhi"));
    cxGrdZhxmuSub->addSummary({1, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 条")});
    cxGrdZhxmuSub->sortBy(order);
    cxGrdZhxmuSub->setHighlight([this, chosen](int row) { return cxGrdZhxmuSub->isChecked(row, chosen); });
    cxGrdZhxmuSub->setQuery(&QryZhxmuSub);
    membersLayout->addWidget(cxGrdZhxmuSub, 1);
    members->setMinimumWidth(270);
    panelLayout->addWidget(members, 2);
    QWidget::setTabOrder(ChkSfxybben, EdtJma);
    QWidget::setTabOrder(EdtJma, BtnCx);
    QWidget::setTabOrder(BtnCx, cxGrdZhxmuSub->view());
    panel->setMinimumHeight(420);

    // The membership list is opened only when the clerk looks at a combined
    // item (a click or a move with the keys, 刷新, 修改) or has just made
    // one; the program moving the current row closes it. So opening the
    // window to look changes nothing, and a toggle always goes to the
    // combined item the list belongs to.
    Members = new ui::DetailLink(QryZhxmu, QStringLiteral("id"), QryZhxmuSub,
                                 QStringLiteral("select b.xhao, b.pyjma, b.mcheng, a.bzhi, a.id from tjian_zhxmu_sub a   "
                                                "inner join tjian_xmu b on b.id=a.xmid where zhxmid=%d order by b.xhao"),
                                 this);
    Members->setFollowMaster(false);
    const auto closeWhenMoved = [this] {
        if (QryZhxmuSub.isOpen() && !membershipShown())
            QryZhxmuSub.close();
    };
    connect(&QryZhxmu, &db::Query::currentChanged, this, closeWhenMoved);
    connect(&QryZhxmu, &db::Query::dataChanged, this, closeWhenMoved);
    // A combined item chosen shows its whole membership, also when it was
    // the one shown under a search.
    connect(cxGrdZhxmu, &ui::DataGrid::rowChosen, this, [this](int) { ShowMembership(true, true); });
    connect(cxGrdZhxmuSub, &ui::DataGrid::rowDoubleClicked, this, [this](int) { cxGrdZhxmuSubDblClick(); });
    // Enter moves on as everywhere; the switch is the double click or 切换选用.
    cxGrdZhxmuSub->keyHook = [this](QKeyEvent* key) {
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() != Qt::NoModifier)
            return false;
        ui::EnterMovesFocus::moveOn(cxGrdZhxmuSub->view());
        return true;
    };
    BtnToggle = new QPushButton(QStringLiteral("切换选用(&T)"), members);
    BtnToggle->setToolTip(QStringLiteral("选用或不选用当前项目（也可双击该行）"));
    // Alt+T leaves the focus in the list, so the clerk goes on with the arrows.
    BtnToggle->setFocusPolicy(Qt::NoFocus);
    BtnToggle->setAutoDefault(false);
    connect(BtnToggle, &QPushButton::clicked, this, &TFZhXmu::cxGrdZhxmuSubDblClick);
    membersLayout->addWidget(BtnToggle, 0, Qt::AlignRight);

    BBtnRefresh = Maint->insertAction(Maint->separatorAfterDelete(), QStringLiteral("刷新(&R)"), QStyle::SP_BrowserReload);
    BBtnLbie = Maint->insertAction(Maint->actionClose(), QStringLiteral("类别(&L)"), QStyle::SP_FileDialogListView);
    BBtnFbie = Maint->insertAction(Maint->actionClose(), QStringLiteral("费别(&F)"), QStyle::SP_FileDialogInfoView, true);
    connect(BBtnRefresh, &QAction::triggered, this, &TFZhXmu::BBtnRefreshClick);
    connect(BBtnLbie, &QAction::triggered, this, &TFZhXmu::BBtnLbieClick);
    connect(BBtnFbie, &QAction::triggered, this, &TFZhXmu::BBtnFbieClick);
    Maint->stateHook = [this](bool editing) {
        if (BBtnRefresh)
            BBtnRefresh->setEnabled(!editing);
        // A combined item taken into editing shows its membership, brought
        // up to date first when it was not shown yet; one just made shows
        // the members made with it.
        if (editing) {
            if (QryZhxmu.state() == db::Query::State::Edit && !membershipShown())
                ShowMembership(true);
            return;
        }
        if (std::exchange(justMade_, false))
            ShowMembership(false);
    };
    Maint->applyState();

    // A new combined item gets one unselected member per item of its
    // department, written with the item itself.
    Maint->alongWithPost = [this] {
        justMade_ = QryZhxmu.state() == db::Query::State::Insert;
        if (!justMade_)
            return;
        TDM::instance().Connection().execute(
            SqlText::format("insert into tjian_zhxmu_sub(zhxmid, xmid, bzhi) select %d, id, 0 from tjian_xmu where ksid=%d",
                            QryZhxmu.field(QStringLiteral("id")).asInteger(),
                            QryZhxmu.field(QStringLiteral("ksid")).asInteger()));
    };

    Maint->addDeleteGuard(QStringLiteral("select * from tjian_tcan_sub where zhxmid=%d "), QStringLiteral("id"),
                          QStringLiteral("此体检组合项目已经在体检套餐中使用，不能删除！"));
    Maint->addDeleteGuard(QStringLiteral("select * from tjian_sfei_sub where zhxmid=%d "), QStringLiteral("id"),
                          QStringLiteral("此体检组合项目已经在体检收费中使用，不能删除！"));
    Maint->addDeleteGuard(QStringLiteral("select * from tjian_jguo where zhxmid=%d "), QStringLiteral("id"),
                          QStringLiteral("此体检组合项目已经在体检结果中使用，不能删除！"));
    Maint->setDeleteQuestion(QStringLiteral("是否删除此组合项目？"), true);
    // The membership and the combined item go together or not at all.
    Maint->alongWithDelete = [this] {
        TDM::instance().Connection().execute(SqlText::format("delete from tjian_zhxmu_sub where zhxmid=%d",
                                                             QryZhxmu.field(QStringLiteral("id")).asInteger()));
    };
}

TFZhXmu::~TFZhXmu() = default;

void TFZhXmu::FormShow()
{
    cxGrdZhxmu->expandAll();
    cxGrdZhxmu->view()->setFocus();
}

void TFZhXmu::BBtnRefreshClick()
{
    if (!QryZhxmu.isOpen() || QryZhxmu.isEmpty() || Maint->isEditing())
        return;
    ShowMembership(true);
}

bool TFZhXmu::membershipShown() const
{
    return QryZhxmuSub.isOpen() && Members->masterKey() == shownKey_;
}

void TFZhXmu::ShowMembership(bool refresh, bool unfiltered)
{
    const db::Value key = Members->masterKey();
    if (key.isNull()) {
        shownKey_ = key;
        QryZhxmuSub.close();
        return;
    }
    // Another combined item is shown unfiltered.
    if (unfiltered || !membershipShown()) {
        EdtJma->clear();
        QryZhxmuSub.setFilter(QString());
    }
    shownKey_ = key;
    if (refresh) {
        // By the department as stored, whatever the edit panel holds.
        const int ksid = int(QryZhxmu.value(QryZhxmu.recNo(), QryZhxmu.fieldIndex(QStringLiteral("ksid"))).toInteger());
        RefreshMembership(TDM::instance().QryCx(), int(key.toInteger()), ksid);
    }
    Members->reload();
}

void TFZhXmu::BBtnLbieClick()
{
    ProgramWindow<TFZhxmLbie>(QStringLiteral("TFZhxmLbie"), this)->exec();
    // What was added there can be chosen at once.
    QryLbie.close();
    QryLbie.open();
}

void TFZhXmu::BBtnFbieClick()
{
    ProgramWindow<TFFbie>(QStringLiteral("TFFbie"), this)->exec();
    QryFbie.close();
    QryFbie.open();
}

void TFZhXmu::BtnCxClick()
{
    ui::FilterByPrefix(QryZhxmuSub, QStringLiteral("pyjma"), Search->typed());
}

void TFZhXmu::cxGrdZhxmuSubDblClick()
{
    if (!QryZhxmuSub.isOpen() || QryZhxmuSub.isEmpty())
        return;
    const bool chosen = QryZhxmuSub.field(QStringLiteral("bzhi")).asBool();
    QryZhxmuSub.edit();
    QryZhxmuSub.setField(QStringLiteral("bzhi"), chosen ? 0 : 1);
    QryZhxmuSub.post();
}

}  // namespace tj::masterdata
