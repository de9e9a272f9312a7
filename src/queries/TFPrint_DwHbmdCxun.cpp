/*
 * A query window that counts, for each unit and each ticked diagnosis in a date range, how many
 * were ill, and shows the result as a summary list. Beside the list, a bar chart shows the current
 * line's unit's ten most frequent diagnoses, and a details tab names the persons. FormShow must
 * run first, because it builds the department and diagnosis tree and creates the roster tables.
 * Search runs the roster over every unit and diagnosis pair, then opens the summary table into Qry
 * and the names table into QryMx. Double-clicking a summary line records which column was clicked,
 * and switching to the details tab filters the names by that column.
 */
#include "queries/TFPrint_DwHbmdCxun.h"

#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/Progress.h"
#include "queries/DiseaseRoster.h"
#include "queries/QueryChart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QSplitter>
#include <QTabWidget>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tj::queries {

using core::TDM;
using db::SqlText;

namespace {
// The most bars the chart shows for one unit.
constexpr int TopDiagnoses = 10;
}

TFPrint_DwHbmdCxun::TFPrint_DwHbmdCxun(QWidget* parent)
    : QueryWindow(QStringLiteral("按单位患病名单查询"), parent), QryMx(TDM::instance().Connection()),
      QryKshi_(TDM::instance().Connection())
{
    // When ticked, only the chosen unit is counted; otherwise every unit in the combo is counted.
    ChkDwei = addCheckFilter(QStringLiteral("单位："), unitList(), true);
    addDateRange();
    emptyResultFocus = CmbDwei;
    closeOnClose({&QryMx});
    resize(1200, 760);

    // Left: 全选 over the tree of departments and their diagnoses.
    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    ChkQxuanTree = new QCheckBox(QStringLiteral("全选"), left);
    TreeJbing = new QTreeWidget(left);
    TreeJbing->setHeaderHidden(true);
    TreeJbing->setMinimumWidth(190);
    TreeJbing->setContextMenuPolicy(Qt::CustomContextMenu);
    leftLayout->addWidget(ChkQxuanTree);
    leftLayout->addWidget(TreeJbing, 1);
    split->addWidget(left);
    // A department's tick follows its diagnoses (partly ticked when some
    // are), and ticking a department ticks all of them.
    connect(ChkQxuanTree, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < TreeJbing->topLevelItemCount(); ++i)
            TreeJbing->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    });
    // A right click selects the node under the mouse.
    connect(TreeJbing, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QTreeWidgetItem* item = TreeJbing->itemAt(at))
            TreeJbing->setCurrentItem(item);
    });

    // Right: 汇总情况 (list and chart) and 明细情况.
    PageControl = new QTabWidget(split);
    auto* summary = new QSplitter(Qt::Horizontal);
    // The base window's grid leaves the body and becomes the summary list beside the chart.
    body()->removeWidget(Grid);
    summary->addWidget(Grid);
    Chart = new QueryChart(QString(), QueryChart::Kind::Bars, summary);
    // The chart prints this window's own title and subtitle, as they stand when printing starts.
    Chart->setList(Grid, [this] { return PrintTitle(); }, [this] { return PrintSubtitle(); });
    summary->addWidget(Chart);
    summary->setStretchFactor(0, 3);
    summary->setStretchFactor(1, 2);
    PageControl->addTab(summary, QStringLiteral("汇总情况"));
    GridMx = new ui::DataGrid;
    GridMx->setQuery(&QryMx);
    PageControl->addTab(GridMx, QStringLiteral("明细情况"));
    split->addWidget(PageControl);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 4);
    body()->addWidget(split, 1);

    ui::AddColumns(*Grid, {{"dwmcheng", "单位名称", 160},
                           {"jbmcheng", "疾病名称", 160},
                           {"rci", "患病人次", 70, ui::ColumnDef::Whole},
                           {"bfbi", "患病率(%)", 80, ui::ColumnDef::Percent},
                           {"rymdan", "人员名单", 200, ui::ColumnDef::Hidden}});
    // The footer sums the number of cases (rci).
    Grid->addSummary({2, ui::GridSummary::Kind::Sum, QStringLiteral("0")});
    ui::AddColumns(*GridMx, {{"id", "编号", 60, ui::ColumnDef::Whole},
                             {"dwmcheng", "单位名称", 180},
                             {"jbmcheng", "疾病名称", 160, ui::ColumnDef::Hidden},
                             {"xming", "姓名", 90},
                             {"xbie", "性别", 50}});
    GridMx->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("0")});

    // The field of the clicked column decides how ShowDetails filters. The details page then
    // opens, and its currentChanged signal loads the names.
    connect(Grid, &ui::DataGrid::rowDoubleClicked, this, [this](int) {
        const int col = Grid->currentColumn();
        clickedField = col >= 0 ? Grid->column(col).field : QString();
        PageControl->setCurrentIndex(1);
    });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            ShowDetails();
    });
    // The chart follows the current summary line.
    connect(Grid, &ui::DataGrid::currentRowChanged, this, [this](int) { fillChart(); });
}

TFPrint_DwHbmdCxun::~TFPrint_DwHbmdCxun() = default;

// Rebuilds the tree and the roster tables and clears the chart. By default, details are filtered
// by unit and diagnosis.
void TFPrint_DwHbmdCxun::FormShow()
{
    BuildTree();
    CreateRosterTables(TDM::instance().Connection());
    clickedField = QStringLiteral("dwmcheng");
    PageControl->setCurrentIndex(0);
    Chart->setPoints({});
}

// Tree signals are blocked while it is refilled. Departments come from pub_kshi with kslbie 11, 12
// or 13, and one query per department reads its diagnoses from tjian_zdjlyjyi. Only the first
// department starts expanded.
void TFPrint_DwHbmdCxun::BuildTree()
{
    const QSignalBlocker block(TreeJbing);
    TreeJbing->clear();
    ChkQxuanTree->setChecked(false);
    db::Connection& c = TDM::instance().Connection();
    const db::ResultSet departments = c.query(QStringLiteral("select * from pub_kshi where kslbie in (11,12,13) "));
    for (std::size_t i = 0; i < departments.rows.size(); ++i) {
        auto* top = new QTreeWidgetItem(TreeJbing, {departments.value(i, QStringLiteral("mcheng")).toString()});
        top->setFlags(top->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        top->setCheckState(0, Qt::Unchecked);
        const db::ResultSet diagnoses = c.query(SqlText::format("select * from tjian_zdjlyjyi where ksid=%d ",
                                                                departments.value(i, QStringLiteral("id")).toInteger()));
        for (std::size_t k = 0; k < diagnoses.rows.size(); ++k) {
            auto* child = new QTreeWidgetItem(top, {diagnoses.value(k, QStringLiteral("zyzduan")).toString()});
            child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
            child->setCheckState(0, Qt::Unchecked);
        }
    }
    if (TreeJbing->topLevelItemCount() > 0)
        TreeJbing->topLevelItem(0)->setExpanded(true);
}

// Ticked diagnosis names in tree order. A name ticked under two departments appears twice.
QStringList TFPrint_DwHbmdCxun::tickedDiagnoses() const
{
    QStringList out;
    for (int i = 0; i < TreeJbing->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = TreeJbing->topLevelItem(i);
        for (int k = 0; k < top->childCount(); ++k)
            if (top->child(k)->checkState(0) == Qt::Checked)
                out << top->child(k)->text(0);
    }
    return out;
}

// At least one diagnosis must be ticked. Both result queries are closed and the chart is cleared
// before the run, so nothing from an earlier search stays visible. A cancelled run shows a notice
// and returns false.
bool TFPrint_DwHbmdCxun::Search()
{
    if (ChkDwei->isChecked() && !requireUnit())
        return false;
    std::vector<RosterUnit> units;
    if (ChkDwei->isChecked()) {
        units.push_back({unitId(), CmbDwei->currentText()});
    } else {
        for (int i = 0; i < CmbDwei->count(); ++i)
            units.push_back({CmbDwei->itemData(i).toInt(), CmbDwei->itemText(i)});
    }
    const QStringList diagnoses = tickedDiagnoses();
    if (diagnoses.isEmpty()) {
        ui::Dialogs::instance().warning(QStringLiteral("没有选择要统计的疾病，请在左侧列表中选择！"));
        return false;
    }
    Qry.close();
    QryMx.close();
    Chart->setPoints({});
    db::Connection& c = TDM::instance().Connection();
    bool finished = false;
    {
        ui::Progress progress(this, QStringLiteral("正在检索数据，请不要操作... ..."),
                              int(units.size() * std::size_t(diagnoses.size())));
        // Progress counts unit by diagnosis. For example, with 3 diagnoses, unit 2 and diagnosis 1
        // are at step 2·3 + 1 = 7. A false from the progress stops the run.
        finished = RunDiseaseRoster(c, units, diagnoses, rangeStart(), rangeEnd(), [&](int u, int d) {
            return progress.step(u * int(diagnoses.size()) + d,
                                 QStringLiteral("正在统计 [%1] 中 [%2] 的患病情况，请稍候... ...")
                                     .arg(units[std::size_t(u)].name, diagnoses[d]));
        });
    }
    if (!finished) {
        ui::Dialogs::instance().info(QStringLiteral("统计已取消。"));
        return false;
    }
    // The names are loaded only when the summary has lines; otherwise QryMx stays closed.
    openResult(QStringLiteral("select * from #tjian_dwhzmdcxun order by id "));
    if (!Qry.isEmpty()) {
        QryMx.setSql(QStringLiteral("select * from #tjian_dwhzmd order by id "));
        QryMx.open();
        fillChart();
    }
    return true;
}

// The filter uses the current summary line. A click on the unit column gives that unit and
// diagnosis; a click on the diagnosis column gives that diagnosis across all units; any other
// column shows every name.
void TFPrint_DwHbmdCxun::ShowDetails()
{
    if (!Qry.isOpen() || Qry.isEmpty())
        return;
    const QString unit = Qry.field(QStringLiteral("dwmcheng")).asString();
    const QString diagnosis = Qry.field(QStringLiteral("jbmcheng")).asString();
    QString sql;
    if (clickedField.compare(QStringLiteral("dwmcheng"), Qt::CaseInsensitive) == 0)
        sql = SqlText::format("select * from #tjian_dwhzmd where dwmcheng='%s' and jbmcheng='%s' order by id ", unit,
                              diagnosis);
    else if (clickedField.compare(QStringLiteral("jbmcheng"), Qt::CaseInsensitive) == 0)
        sql = SqlText::format("select * from #tjian_dwhzmd where jbmcheng='%s' order by id ", diagnosis);
    else
        sql = QStringLiteral("select * from #tjian_dwhzmd order by id ");
    QryMx.close();
    QryMx.setSql(sql);
    QryMx.open();
}

// Scans every summary line, not just the visible ones. The stable sort keeps equal counts in list
// order before the list is cut to ten.
void TFPrint_DwHbmdCxun::fillChart()
{
    if (!Qry.isOpen() || Qry.isEmpty()) {
        Chart->setPoints({});
        return;
    }
    // The diagnoses of the current line's unit, most frequent first.
    const QString unit = Qry.field(QStringLiteral("dwmcheng")).asString();
    const int unitCol = Qry.fieldIndex(QStringLiteral("dwmcheng")), nameCol = Qry.fieldIndex(QStringLiteral("jbmcheng")),
              countCol = Qry.fieldIndex(QStringLiteral("rci"));
    // A diagnosis ticked in two departments has two equal lines: one bar.
    std::vector<QueryChart::Point> points;
    QSet<QString> seen;
    for (int r = 0; r < Qry.recordCount(); ++r) {
        const QString name = Qry.value(r, nameCol).toString();
        if (Qry.value(r, unitCol).toString() == unit && !seen.contains(name)) {
            seen.insert(name);
            points.push_back({name, Qry.value(r, countCol).toDouble()});
        }
    }
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.value > b.value; });
    if (points.size() > std::size_t(TopDiagnoses))
        points.resize(TopDiagnoses);
    Chart->setTitle(QStringLiteral("%1 主要疾病人次").arg(unit));
    Chart->setPoints(points);
}

// On the details tab, the title names the combo's unit and the current line's diagnosis; otherwise
// it names the unit's summary.
QString TFPrint_DwHbmdCxun::PrintTitle() const
{
    if (PageControl->currentIndex() == 1)
        return QStringLiteral("%1[%2]患病名单")
            .arg(CmbDwei->currentText(), Qry.isOpen() ? Qry.field(QStringLiteral("jbmcheng")).asString() : QString());
    return CmbDwei->currentText() + QStringLiteral("患病情况汇总");
}

// No summary means nothing to print; otherwise the grid of the tab in front is printed.
ui::DataGrid* TFPrint_DwHbmdCxun::PrintGrid() const
{
    // Printing needs the summary; the names print from the tab in front.
    if (!Qry.isOpen() || Qry.isEmpty())
        return nullptr;
    return PageControl->currentIndex() == 1 ? GridMx : Grid;
}

}  // namespace tj::queries
