/*
 * Maintains examination packages and the combined items each one holds. One class serves general
 * packages (dwid=0) and, through TFTCan_Dwei, unit packages (dwid>0). While browsing, a DetailLink
 * keeps QryTcanSub on the stored tjian_tcan_sub rows of the current package. Add and edit instead
 * build a working copy in the temporary table #tjian_tcan_sub; the candidate grids and arrow
 * buttons add to it, and double-click or Delete removes from it. On save, alongWithPost writes the
 * working copy as the stored rows, and stateHook switches the contents grid back to QryTcanSub
 * once editing ends.
 */
#include "masterdata/TFTCan.h"

#include "common/PinyinCode.h"
#include "core/TDM.h"
#include "masterdata/WindowParts.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DetailLink.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MaintenanceController.h"
#include "schema/Names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tj::masterdata {

using core::TDM;
using db::SqlText;

namespace {

// A caption bar over a candidate grid.
QLabel* CaptionBar(const QString& text, QWidget* parent)
{
    // The label fills its own background, so the light blue palette colour shows as a bar above
    // the grid.
    auto* l = new QLabel(text, parent);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(214, 223, 247));
    l->setPalette(p);
    l->setContentsMargins(4, 2, 4, 2);
    return l;
}

}  // namespace

// General packages: unit_ is false, so the dwid=0 statements are used and there is no unit box.
TFTCan::TFTCan(QWidget* parent) : TFTCan(false, parent) {}

// Unit packages share all the code and differ only through unit_ being true.
TFTCan_Dwei::TFTCan_Dwei(QWidget* parent) : TFTCan(true, parent) {}

// Work describes #tjian_tcan_sub with an identity id and a zhxmid column, plus the join that shows
// it. The identity id keeps insertion order, which every "order by id" below relies on.
TFTCan::TFTCan(bool unitPackages, QWidget* parent)
    : ui::WorkingWindow(parent),
      QryTcan(TDM::instance().Connection()),
      QryTcanSub(TDM::instance().Connection()),
      QryCandTcan(TDM::instance().Connection()),
      QryCandZhxmu(TDM::instance().Connection()),
      QryKshi(TDM::instance().Connection()),
      QryDwei(TDM::instance().Connection()),
      Work(TDM::instance().Connection(), QStringLiteral("#tjian_tcan_sub"),
           {db::IdentityColumn(QStringLiteral("id")), db::Column(QStringLiteral("zhxmid"), QStringLiteral("int"), true)},
           QStringLiteral("select a.id, b.mcheng, b.sfjge from #tjian_tcan_sub a   inner join tjian_zhxmu_main b on b.id=a.zhxmid "
                          "order by a.id")),
      unit_(unitPackages)
{
    setWindowTitle(unit_ ? QStringLiteral("单位套餐维护") : QStringLiteral("体检套餐维护"));
    resize(1220, 720);
    // dwid keeps the two windows' rows apart: 0 for general packages, a unit id for unit packages.
    QryTcan.setSql(unit_ ? QStringLiteral("select * from tjian_tcan_main\nwhere dwid>0\norder by xhao")
                         : QStringLiteral("select * from tjian_tcan_main\nwhere dwid=0\norder by xhao"));
    // Both statements pick the enabled general packages. Bulk adding in either window therefore
    // draws only on general packages.
    QryCandTcan.setSql(unit_ ? QStringLiteral("select * from tjian_tcan_main\nwhere bzhi='启用' and dwid=0\norder by xhao")
                             : QStringLiteral("select * from tjian_tcan_main\nwhere dwid=0 and bzhi='启用'\norder by xhao"));
    QryCandZhxmu.setSql(QStringLiteral("select *\nfrom tjian_zhxmu_main\norder by ksid, xhao"));
    QryKshi.setSql(QStringLiteral("select * from pub_kshi where kslbie in (11,12,13)"));
    QryDwei.setSql(QStringLiteral("select * from tjian_dwei"));
    // QryDwei is opened only for unit packages, where it feeds the grouping and the unit box.
    if (unit_)
        openOnShow({&QryKshi, &QryDwei, &QryTcan, &QryCandTcan, &QryCandZhxmu});
    else
        openOnShow({&QryKshi, &QryTcan, &QryCandTcan, &QryCandZhxmu});
    // QryTcanSub and the working query are not in the open list, because the DetailLink and
    // Work.open open them. They are still closed with the window.
    closeOnClose({&QryTcanSub, &Work.query()});

    Maint = new ui::MaintenanceController(this, QryTcan, TDM::instance().QryCx());
    // Unit packages are grouped by unit, with captions from QryDwei; general packages are grouped
    // by their bzhi status text.
    cxGrdTcan = unit_ ? GroupedNameGrid(this, QryTcan, QStringLiteral("体检套餐名称"), 230, QStringLiteral("dwid"),
                                        QStringLiteral("单位"), &QryDwei)
                      : GroupedNameGrid(this, QryTcan, QStringLiteral("体检套餐名称"), 230, QStringLiteral("bzhi"),
                                        QStringLiteral("状态"), nullptr);

    auto* panel = new QGroupBox(this);
    auto* panelLayout = new QVBoxLayout(panel);
    auto* fields = new QWidget(panel);
    panelLayout->addWidget(fields);
    // The package grid has no double-click action: a package is edited with 修改 only.
    ui::LayoutMaintenanceWindow(this, Maint, cxGrdTcan, panel, ui::FormPlacement::Beside, false);

    ui::FormBuilder f(Maint, fields, 2);
    if (unit_)
        CmbDwid = f.lookup(QStringLiteral("单位名称："), QStringLiteral("dwid"), QryDwei, {.span = 2});
    // 添加 and 修改 start in the name box, in the unit window too.
    EdtMcheng = f.text(QStringLiteral("套餐名称："), QStringLiteral("mcheng"), {.first = true});
    EdtPyjma = f.pinyin(QStringLiteral("拼音简码："), QStringLiteral("pyjma"), EdtMcheng, common::SearchCode);
    EdtJge = f.text(QStringLiteral("价格："), QStringLiteral("jge"));
    EdtXhao = f.text(QStringLiteral("序号："), QStringLiteral("xhao"));
    CmbSyxbie = f.pickList(QStringLiteral("适用性别："), QStringLiteral("syxbie"),
                           {schema::SexAny, schema::SexMale, schema::SexFemale});
    ChkBzhi = f.check(QStringLiteral("禁用"), QStringLiteral("bzhi"), schema::PackageDisabled, schema::PackageEnabled);
    MemBzhu = f.memo(QStringLiteral("备注："), QStringLiteral("bzhu"), {.span = 2, .height = 46});
    // Checked in this order. A unit package without its unit would be stored
    // for unit 0 and turn up among the general packages.
    if (unit_)
        Maint->addRequired(CmbDwid, QStringLiteral("单位名称不能为空！"), f.labelOf(CmbDwid));
    Maint->addRequired(EdtMcheng, QStringLiteral("套餐名称不能为空！"), f.labelOf(EdtMcheng));
    Maint->addRequired(CmbSyxbie, QStringLiteral("适用性别不能为空！"), f.labelOf(CmbSyxbie));
    Maint->addRequired(EdtXhao, QStringLiteral("序号不能为空！"), f.labelOf(EdtXhao));
    Maint->addRequired(EdtJge, QStringLiteral("价格不能为空！"), f.labelOf(EdtJge));

    // Contents, the two arrows, and the candidates at the right edge.
    auto* lower = new QHBoxLayout;
    panelLayout->addLayout(lower, 1);
    auto* contents = new QVBoxLayout;
    cxGrdTcanSub = new ui::DataGrid(panel);
    ui::AddColumns(*cxGrdTcanSub, {{"mcheng", "组合项目名称", 200}, {"sfjge", "价格", 80, ui::ColumnDef::Money}});
    cxGrdTcanSub->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 条")});
    // The price sum gives the package's total. For example, items at 30 and 45.5 show 75.50.
    cxGrdTcanSub->addSummary({1, ui::GridSummary::Kind::Sum, QStringLiteral("%.2f")});
    cxGrdTcanSub->setQuery(&QryTcanSub);
    contents->addWidget(cxGrdTcanSub, 1);
    auto* note = new QLabel(QStringLiteral("双击删除项目"), panel);
    QPalette red = note->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    // A disabled colour is set too, so the hint stays red while the panel is disabled.
    red.setColor(QPalette::Disabled, QPalette::WindowText, QColor(200, 0, 0));
    note->setPalette(red);
    contents->addWidget(note);
    lower->addLayout(contents, 3);

    // Both buttons point left toward the contents grid they add to. They take strong focus so the
    // tab order below can reach them.
    auto arrow = [panel](const QString& tip) {
        auto* b = new QToolButton(panel);
        b->setArrowType(Qt::LeftArrow);
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    BtnAddTcan = arrow(QStringLiteral("加入所选套餐的组合项目"));
    BtnAddZhxmu = arrow(QStringLiteral("加入所选组合项目"));
    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(BtnAddTcan);
    arrows->addStretch(2);
    arrows->addWidget(BtnAddZhxmu);
    arrows->addStretch(2);
    lower->addLayout(arrows);

    auto* candidates = new QVBoxLayout;
    candidates->setSpacing(0);
    candidates->addWidget(CaptionBar(QStringLiteral("待选套餐(双击批量加入)"), panel));
    cxGrdCandTcan = new ui::DataGrid(panel);
    ui::AddColumns(*cxGrdCandTcan, {{"mcheng", "体检套餐名称", 220}});
    cxGrdCandTcan->setQuery(&QryCandTcan);
    candidates->addWidget(cxGrdCandTcan, 2);
    candidates->addSpacing(6);
    candidates->addWidget(CaptionBar(QStringLiteral("待选组合项目(双击加入)"), panel));
    cxGrdCandZhxmu = GroupedNameGrid(panel, QryCandZhxmu, QStringLiteral("组合项目名称"), 220, QStringLiteral("ksid"),
                                     QStringLiteral("科室名称"), &QryKshi);
    candidates->addWidget(cxGrdCandZhxmu, 5);
    lower->addLayout(candidates, 3);
    // Tab runs from the last field through the contents, both arrows and the two candidate grids,
    // in the order they appear on screen.
    QWidget::setTabOrder(MemBzhu, cxGrdTcanSub->view());
    QWidget::setTabOrder(cxGrdTcanSub->view(), BtnAddTcan);
    QWidget::setTabOrder(BtnAddTcan, BtnAddZhxmu);
    QWidget::setTabOrder(BtnAddZhxmu, cxGrdCandTcan->view());
    QWidget::setTabOrder(cxGrdCandTcan->view(), cxGrdCandZhxmu->view());
    panel->setMinimumHeight(560);

    connect(cxGrdCandTcan, &ui::DataGrid::rowDoubleClicked, this, [this](int) { cxGrdCandTcanDblClick(); });
    connect(cxGrdCandZhxmu, &ui::DataGrid::rowDoubleClicked, this, [this](int) { cxGrdCandZhxmuDblClick(); });
    connect(cxGrdTcanSub, &ui::DataGrid::rowDoubleClicked, this, [this](int) { cxGrdTcanSubDblClick(); });
    // The arrows reuse the double-click handlers, so they act on the current candidate row and
    // pass the same checks.
    connect(BtnAddTcan, &QToolButton::clicked, this, &TFTCan::cxGrdCandTcanDblClick);
    connect(BtnAddZhxmu, &QToolButton::clicked, this, &TFTCan::cxGrdCandZhxmuDblClick);
    // By keyboard: Enter on a candidate adds it, Delete in the contents removes.
    cxGrdCandTcan->setEnterActivatesRow(true);
    cxGrdCandZhxmu->setEnterActivatesRow(true);
    // Other keys return false and go on to the grid. Delete goes through the same confirmation as
    // a double-click.
    cxGrdTcanSub->keyHook = [this](QKeyEvent* key) {
        if (key->key() != Qt::Key_Delete)
            return false;
        cxGrdTcanSubDblClick();
        return true;
    };

    // Stored contents in the browse state, the working copy while editing.
    Contents = new ui::DetailLink(QryTcan, QStringLiteral("id"), QryTcanSub,
                                  QStringLiteral("select a.id, b.mcheng, b.sfjge from tjian_tcan_sub a   inner join "
                                                 "tjian_zhxmu_main b on b.id=a.zhxmid where a.tcid=%d order by a.id"),
                                  this);
    // A new package starts with an empty working copy, which the grid shows in place of the stored
    // contents. Returning true lets the add go ahead.
    Maint->beforeAdd = [this] {
        Work.create();
        showWorkingCopy();
        return true;
    };
    // A new package is in use until 禁用 is ticked (the database's default, shown at once).
    Maint->afterAdd = [this] { QryTcan.setField(QStringLiteral("bzhi"), schema::PackageEnabled); };
    // The stored rows are copied in their id order, so additions and removals stay in the
    // temporary table until save. For example, stored ids 7, 9, 12 get new identity ids in that
    // same order.
    Maint->beforeEdit = [this] {
        Work.create();
        execute(SqlText::format("insert into #tjian_tcan_sub(zhxmid) select zhxmid from tjian_tcan_sub where tcid=%d order by id",
                                QryTcan.field(QStringLiteral("id")).asInteger()));
        showWorkingCopy();
        return true;
    };
    // After a save or a cancel the grid shows what is stored again.
    Maint->stateHook = [this](bool editing) {
        // The hook does nothing while editing, before the grid exists, or when the grid already
        // shows QryTcanSub. Repeated browse calls therefore neither reset the grid nor reload.
        if (editing || !cxGrdTcanSub || cxGrdTcanSub->query() == &QryTcanSub)
            return;
        cxGrdTcanSub->setQuery(&QryTcanSub);
        Contents->reload();
    };
    // The package and its contents are written together: a failure leaves
    // both as they were stored and the package in editing.
    Maint->alongWithPost = [this] {
        // In the Edit state the stored rows are deleted first, so the working copy replaces them
        // instead of being added to them. Otherwise only the insert runs, under the id read here.
        const qint64 id = QryTcan.field(QStringLiteral("id")).asInteger();
        if (QryTcan.state() == db::Query::State::Edit)
            execute(SqlText::format("delete from tjian_tcan_sub where tcid=%d ", id));
        // Ordering by the working copy's id keeps the order the user built in the stored rows.
        execute(SqlText::format("insert into tjian_tcan_sub(tcid, zhxmid) select %d, zhxmid from #tjian_tcan_sub order by id ", id));
    };
    // A package saved or deleted changes the packages offered for bulk adding.
    auto reopenCandidates = [this] {
        // Closing and reopening re-reads the statement, so a package enabled, disabled, added or
        // deleted shows up among the candidates.
        QryCandTcan.close();
        QryCandTcan.open();
    };
    Maint->afterSave = reopenCandidates;
    Maint->afterDelete = reopenCandidates;
    Maint->setDeleteQuestion(QStringLiteral("是否删除此体检套餐？"), true);
    // The contents go with the package or not at all.
    Maint->alongWithDelete = [this] {
        // The package's tjian_tcan_sub rows are deleted together with it. No delete guard is added
        // for packages here.
        execute(SqlText::format("delete from tjian_tcan_sub where tcid=%d", QryTcan.field(QStringLiteral("id")).asInteger()));
    };
}

TFTCan::~TFTCan() = default;

// Both grouped grids are expanded so every package and candidate item is visible, and focus starts
// in the package grid.
void TFTCan::FormShow()
{
    cxGrdTcan->expandAll();
    cxGrdCandZhxmu->expandAll();
    cxGrdTcan->view()->setFocus();
}

// Statements run on TDM's connection, the one Work uses. A # temporary table is only visible to
// the session that created it.
void TFTCan::execute(const QString& sql)
{
    TDM::instance().Connection().execute(sql);
}

bool TFTCan::editingWorkingCopy()
{
    // All three must hold: the controller is editing, the working query is open, and the contents
    // grid shows that query. The add and remove actions thus only change the working copy while it
    // is the one on screen.
    return Maint->isEditing() && Work.query().isOpen() && cxGrdTcanSub->query() == &Work.query();
}

void TFTCan::showWorkingCopy()
{
    // Opening reads the join over the working copy and hands the result to the contents grid.
    Work.open();
    cxGrdTcanSub->setQuery(&Work.query());
}

void TFTCan::cxGrdCandTcanDblClick()
{
    // Nothing happens outside editing, or when no candidate package is current.
    if (!editingWorkingCopy() || !QryCandTcan.isOpen() || QryCandTcan.isEmpty())
        return;
    // Combined items already in the working copy are not added twice.
    execute(SqlText::format("insert into #tjian_tcan_sub(zhxmid) select zhxmid from tjian_tcan_sub where tcid=%d and "
                            "zhxmid not in (select zhxmid from #tjian_tcan_sub) group by zhxmid order by min(id)",
                            QryCandTcan.field(QStringLiteral("id")).asInteger()));
    // Reopening shows the new rows. Because of "group by zhxmid" and "order by min(id)", an item
    // listed twice in the chosen package comes in once, at its first position.
    Work.open();
}

void TFTCan::cxGrdCandZhxmuDblClick()
{
    if (!editingWorkingCopy() || !QryCandZhxmu.isOpen() || QryCandZhxmu.isEmpty())
        return;
    // The candidate row's id is the combined item's id, stored as zhxmid.
    const qint64 zhxmid = QryCandZhxmu.field(QStringLiteral("id")).asInteger();
    // A combined item twice in a package would be charged twice at registration.
    if (TDM::instance().Connection().exists(SqlText::format("select * from #tjian_tcan_sub where zhxmid=%d ", zhxmid))) {
        ui::Dialogs::instance().message(QStringLiteral("此项目已经存在，不要重复添加！"));
        return;
    }
    execute(SqlText::format("insert into #tjian_tcan_sub(zhxmid) values(%d)", zhxmid));
    Work.open();
    // The inserted row has the highest id, so moving to the last row makes it current.
    Work.query().last();
}

void TFTCan::cxGrdTcanSubDblClick()
{
    db::Query& q = Work.query();
    // Only a working copy with rows can lose one. In the browse state the stored contents cannot
    // be changed here.
    if (!editingWorkingCopy() || q.isEmpty())
        return;
    if (!ui::Dialogs::instance().question(QStringLiteral("是否删除此组合项目？"), ui::Caption::Confirm,
                                          ui::Icon::Question, true))
        return;
    // Only the working copy loses the item. The stored contents change at save, when alongWithPost
    // rewrites them.
    execute(SqlText::format("delete from #tjian_tcan_sub where id=%d ", q.field(QStringLiteral("id")).asInteger()));
    // The refresh re-reads the working copy so the removed row leaves the grid.
    q.refresh();
}

}  // namespace tj::masterdata
