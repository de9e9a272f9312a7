/*
 * Windows that print laboratory request forms share LabFormWindow. It puts a category grid, bound
 * to the Categories query, to the right of the visit grid, behind a splitter. A double-click flips
 * one category's bzhi flag, and the category 全选 box sets every flag through Categories. Each show
 * resets the categories and checks that box again. PrintVisits builds a TQrJySqd for every chosen
 * visit first and drops those whose form is empty. It prints the rest and names the dropped
 * numbers afterwards. The unit window searches as soon as a unit is picked, and the number window
 * searches through SearchNumber.
 */
#include "reports/TFPrint_JySqd.h"

#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GridColumns.h"
#include "reports/TQrDjd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace tj::reports {

using db::SqlText;

namespace {

// Unlike the guide-sheet list, there is no date range: every listed visit of the unit whose row
// passes zxbzhi=0 and djbzhi=1. The one placeholder is the unit id.
const char* const UnitVisitsSql =
    "select a.tjztai, a.jgbzhi, zjbzhi, a.tjhao, b.xming, b.xbie, b.nling, c.mcheng as dwmcheng, a.sfsjian, "
    "a.tjsjian, d.mcheng as tjlbmcheng from tjian_sfei_main a   inner join tjian_ryuan b on b.id=a.ryid   inner join "
    "tjian_dwei c on c.id=b.dwid   left join tjian_tjlbie d on d.id=a.tjlbid where a.zxbzhi=0 and b.djbzhi=1 and "
    "b.dwid=%d ";

const char* const NumberVisitsSql =
    "select a.tjztai, a.jgbzhi, zjbzhi, a.tjhao, b.xming, b.xbie, b.nling,   c.mcheng as dwmcheng, a.sfsjian, "
    "a.tjsjian, d.mcheng as tjlbmcheng from tjian_sfei_main a   inner join tjian_ryuan b on b.id=a.ryid   left join "
    "tjian_dwei c on c.id=b.dwid   left join tjian_tjlbie d on d.id=a.tjlbid where a.zxbzhi=0 and b.djbzhi=1 and "
    "a.tjhao='%s' ";

}  // namespace

LabFormWindow::LabFormWindow(const QString& caption, Finder finder, QWidget* parent)
    : VisitPrintWindow(caption, finder, parent), Categories(core::TDM::instance().Connection())
{
    // The categories' query is closed with the window.
    closeOnClose({&Categories.query()});
    addVisitColumns({QStringLiteral("tjztai"), QStringLiteral("jgbzhi"), QStringLiteral("zjbzhi"),
                     QStringLiteral("tjhao"), QStringLiteral("xming"), QStringLiteral("xbie"), QStringLiteral("nling"),
                     QStringLiteral("dwmcheng"), QStringLiteral("sfsjian"), QStringLiteral("tjsjian"),
                     QStringLiteral("tjlbmcheng")});

    // The categories on the right, behind a splitter.
    auto* split = new QSplitter(this);
    // The grid is taken out of the body layout before the splitter adopts it; the splitter then
    // takes its place with stretch 1.
    body()->removeWidget(Grid);
    split->addWidget(Grid);
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    ChkLbQxuan = new QCheckBox(QStringLiteral("全选"), right);
    // Checked from the start and checked again on every show.
    ChkLbQxuan->setChecked(true);
    rightLayout->addWidget(ChkLbQxuan);
    cxGrdLbie = new ui::DataGrid(right);
    ui::AddColumns(*cxGrdLbie, {{"bzhi", "选择", 45, ui::ColumnDef::Check}, {"mcheng", "组合项目类别", 160}});
    // The footer counts the rows in column 1, the category name.
    cxGrdLbie->addSummary({1, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    cxGrdLbie->setHighlight([this](int row) {
        const db::Query& q = Categories.query();
        // A -1 index, meaning no bzhi field is open, highlights nothing; otherwise a row is
        // highlighted while its bzhi reads true.
        const int col = q.fieldIndex(QStringLiteral("bzhi"));
        return col >= 0 && q.value(row, col).toBool();
    });
    cxGrdLbie->setQuery(&Categories.query());
    rightLayout->addWidget(cxGrdLbie, 1);
    split->addWidget(right);
    // A 3:1 split gives the visit list three quarters of the spare width, and neither pane can be
    // dragged shut.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    body()->addWidget(split, 1);

    connect(cxGrdLbie, &ui::DataGrid::rowDoubleClicked, this, &LabFormWindow::cxGrdLbieDblClick);
    cxGrdLbie->setEnterActivatesRow(true);
    connect(ChkLbQxuan, &QCheckBox::clicked, this, &LabFormWindow::ChkLbQxuanClick);
}

void LabFormWindow::FormShow()
{
    // The base show runs first; then the categories are reset and 全选 is checked, so earlier
    // choices do not carry over into a new showing.
    VisitPrintWindow::FormShow();
    Categories.reset();
    ChkLbQxuan->setChecked(true);
}

void LabFormWindow::cxGrdLbieDblClick()
{
    db::Query& q = Categories.query();
    // Nothing happens with no open query or no current row.
    if (!q.isOpen() || q.recNo() < 0)
        return;
    // The row is remembered and set current again after the post, so the cursor stays on the
    // category just flipped.
    const int row = q.recNo();
    q.edit();
    // Flips the flag: a true value is written as 0, a false one as 1.
    q.setField(QStringLiteral("bzhi"), q.field(QStringLiteral("bzhi")).asBool() ? 0 : 1);
    q.post();
    cxGrdLbie->setCurrentRow(row);
}

void LabFormWindow::ChkLbQxuanClick(bool on)
{
    // on is the box's state after the click, so one click selects or clears every category.
    Categories.selectAll(on);
}

QString LabFormWindow::NothingSelectedMessage() const
{
    return QStringLiteral("没有选择要打印的检验申请单！");
}

void LabFormWindow::PrintVisits(const std::vector<ListedVisit>& visits)
{
    db::Connection& c = core::TDM::instance().Connection();
    // Forms are all built before printing so that the empty ones can be counted and left out.
    std::vector<TQrJySqd> forms;
    QStringList skipped;
    for (const ListedVisit& v : visits) {
        TQrJySqd form;
        static_cast<VisitLabels&>(form) = v;
        form.CentreName = core::Session::current().CentreName;
        form.OpenSections(c, v.Tjhao);
        if (form.isEmpty())
            skipped << v.Tjhao;
        else
            forms.push_back(std::move(form));
    }
    try {
        // An empty callback is passed where the guide sheets pass their logging, so nothing is
        // recorded.
        PrintDocuments(
            int(forms.size()), [&](int i) { return forms[std::size_t(i)].document(); }, ChkPreview->isChecked(), {},
            QStringLiteral("检验申请单"), this);
    } catch (const report::ReportError& e) {
        ui::Dialogs::instance().error(QStringLiteral("检验申请单打印失败：") + e.message());
        // After a failure the skipped numbers are not reported.
        return;
    }
    if (skipped.isEmpty())
        return;
    // A single visit without a form gets the short message; any other mix (several skipped, or
    // some printed) names each skipped number, joined by "，".
    if (forms.empty() && skipped.size() == 1)
        ui::Dialogs::instance().warning(QStringLiteral("无检验项目申请单可以打印！"));
    else
        ui::Dialogs::instance().warning(QStringLiteral("以下体检号无检验项目申请单可以打印：")
                                        + skipped.join(QStringLiteral("，")));
}

TFPrint_JySqd_Dwei::TFPrint_JySqd_Dwei(QWidget* parent)
    : LabFormWindow(QStringLiteral("团检检验申请单批量打印"), Finder::Unit, parent)
{
    QComboBox* units = unitList();
    addFilter(QStringLiteral("单位："), units);
    addPreview(QStringLiteral("打印预览"));
    addSelectAll(QStringLiteral("全选"));
    BtnPrint->setText(QStringLiteral("批量打印(&P)"));
    // Choosing a unit lists its visits; there is no search button.
    BtnQuery->hide();
    connect(units, &QComboBox::activated, this, [this] { BtnQueryClick(); });
}

bool TFPrint_JySqd_Dwei::Search()
{
    if (!requireUnit())
        return false;
    openResult(SqlText::format(UnitVisitsSql, unitId()));
    selectAllRows();
    return true;
}

TFPrint_JySqd_Ryuan::TFPrint_JySqd_Ryuan(QWidget* parent)
    : LabFormWindow(QStringLiteral("散检检验申请单打印"), Finder::Number, parent)
{
    addPreview(QStringLiteral("打印预览"));
    // The number window also gets a 全选 for the visits it lists.
    addSelectAll(QStringLiteral("全选"));
}

bool TFPrint_JySqd_Ryuan::Search()
{
    return SearchNumber(NumberVisitsSql);
}

}  // namespace tj::reports
