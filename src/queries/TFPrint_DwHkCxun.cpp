/*
 * Lists, per unit and for a date range, the visits on account charged, paid and still unpaid, each
 * as a count and an amount, with a second tab that lists the visits behind one figure for the
 * current unit line. Search runs the summary into Qry and saves the range it used; the detail, the
 * detail's title and the printed subtitle all read that saved range, not the date editors. Radio
 * toggles, tab switches, row moves and double clicks all end in LoadDetail, which rebuilds QryMx
 * from the current summary line. The detail query is closed whenever its summary line or range may
 * no longer hold, so it never shows visits of an older summary.
 */
#include "queries/TFPrint_DwHkCxun.h"

#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GridColumns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tj::queries {

using core::TDM;
using db::SqlText;

namespace {

// The visits on account in force, with their amounts, and their persons' units.
const char* const VisitsOnAccount =
    "from tjian_sfei_main a   inner join tjian_ryuan b on b.id=a.ryid   inner join tjian_dwei c on c.id=b.dwid   "
    "left join tjian_rylbie d on d.id=b.rylbid   inner join (select sfid, sum(ssje) as ssje from tjian_sfei_sub "
    "where hsbzhi=1 group by sfid) e on e.sfid=a.id where a.zxbzhi=0 and a.jzlxing=2 ";

// The condition of a figure over the range's first and last moment.
QString condition(TFPrint_DwHkCxun::Figure f, const QString& b, const QString& e)
{
    // Billed counts by charge time, and Received counts by payment time whenever the charge was.
    // Outstanding means charged by the last moment and unpaid then, or paid only after it. For
    // example, a visit charged mid-month and paid early next month is Billed and Outstanding for
    // that month but not Received.
    switch (f) {
    case TFPrint_DwHkCxun::Figure::Billed:
        return SqlText::format("a.sfsjian between '%s' and '%s'", b, e);
    case TFPrint_DwHkCxun::Figure::Received:
        return SqlText::format("a.jzbzhi=1 and a.jzsjian between '%s' and '%s'", b, e);
    // Outstanding breaks out to the statement after the switch, so any Figure value not matched
    // above gets the outstanding condition too.
    case TFPrint_DwHkCxun::Figure::Outstanding:
        break;
    }
    return SqlText::format("a.sfsjian<='%s' and (a.jzbzhi=0 or a.jzsjian>'%s')", e, e);
}

// Gives the figure's caption for the detail's print title; Outstanding, like any unmatched value,
// falls through to 未回款.
const char* figureName(TFPrint_DwHkCxun::Figure f)
{
    switch (f) {
    case TFPrint_DwHkCxun::Figure::Billed:
        return "记帐";
    case TFPrint_DwHkCxun::Figure::Received:
        return "回款";
    case TFPrint_DwHkCxun::Figure::Outstanding:
        break;
    }
    return "未回款";
}

}  // namespace

TFPrint_DwHkCxun::TFPrint_DwHkCxun(QWidget* parent)
    : QueryWindow(QStringLiteral("单位回款查询"), parent), QryMx(TDM::instance().Connection())
{
    ChkDwei = addCheckFilter(QStringLiteral("单位："), unitList());
    addDateRange(QStringLiteral("日期："));
    emptyResultFocus = DtpBegin;
    closeOnClose({&QryMx});

    auto* note = new QLabel(QStringLiteral("记帐：收费时间在期间内的记帐人次；回款：回款确认时间在期间内（不论收费日期）；"
                                           "未回款：截至结束日期尚未回款。均不含已注销的体检号。"),
                            this);
    note->setWordWrap(true);
    // Index 1 puts the note just after the body's first item, above the lists.
    body()->insertWidget(1, note);

    PageControl = new QTabWidget(this);
    // Grid moves into the tab widget as page 0; page 1 is the detail, and every `currentIndex() ==
    // 1` check in this class means the detail page is in front.
    body()->removeWidget(Grid);
    PageControl->addTab(Grid, QStringLiteral("汇总"));
    auto* detail = new QWidget;
    auto* detailLayout = new QVBoxLayout(detail);
    auto* choice = new QHBoxLayout;
    RbJz = new QRadioButton(QStringLiteral("记帐明细(&J)"), detail);
    RbHk = new QRadioButton(QStringLiteral("回款明细(&H)"), detail);
    RbWhk = new QRadioButton(QStringLiteral("未回款明细(&W)"), detail);
    RbJz->setChecked(true);
    for (QRadioButton* r : {RbJz, RbHk, RbWhk}) {
        choice->addWidget(r);
        // Switching buttons fires toggled on both the old and the new one, and only the newly
        // checked one loads, so one switch loads the detail once.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                LoadDetail();
        });
    }
    choice->addStretch();
    LblDwei = new QLabel(detail);
    LblDwei->setStyleSheet(QStringLiteral("color: blue;"));
    choice->addWidget(LblDwei);
    detailLayout->addLayout(choice);
    GridMx = new ui::DataGrid(detail);
    GridMx->setQuery(&QryMx);
    detailLayout->addWidget(GridMx, 1);
    PageControl->addTab(detail, QStringLiteral("明细"));
    body()->addWidget(PageControl, 1);

    using ui::ColumnDef;
    ui::AddColumns(*Grid, {{"dwmcheng", "单位名称", reports::UnitNameWidth},
                           {"jzrci", "记帐人次", 80, ColumnDef::Whole},
                           {"jzje", "记帐金额", 110, ColumnDef::Money},
                           {"hkrci", "回款人次", 80, ColumnDef::Whole},
                           {"hkje", "回款金额", 110, ColumnDef::Money},
                           {"whkrci", "未回款人次", 90, ColumnDef::Whole},
                           {"whkje", "未回款金额", 110, ColumnDef::Money}});
    Grid->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 个单位")});
    // Columns 1 to 6 alternate count and amount. An odd column such as 1 (jzrci) sums as whole
    // numbers, and an even column such as 2 (jzje) sums with two decimals.
    for (int column = 1; column <= 6; ++column)
        Grid->addSummary({column, ui::GridSummary::Kind::Sum, column % 2 ? QStringLiteral("0") : QStringLiteral("%.2f")});
    Grid->setEnterActivatesRow(true);
    connect(Grid, &ui::DataGrid::rowDoubleClicked, this, [this](int) { GridDblClick(); });
    // Moving along the summary reloads the detail only while it is in front; otherwise the tab
    // switch below loads it.
    connect(Grid, &ui::DataGrid::currentRowChanged, this, [this](int) {
        if (PageControl->currentIndex() == 1)
            LoadDetail();
    });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            LoadDetail();
    });

    ui::AddColumns(*GridMx, {{"tjhao", "体检号", 90, ColumnDef::Numbered},
                             {"id", "收费流水号", 80, ColumnDef::Whole},
                             {"xming", "姓名", 80},
                             {"xbie", "性别", 40},
                             {"nling", "年龄", 40, ColumnDef::Whole},
                             {"rylbmcheng", "人员类别", 80},
                             {"tjztai", "状态", 50},
                             {"ssje", "实收金额", 90, ColumnDef::Money},
                             {"sfsjian", "收费时间", 135, ColumnDef::DateTime},
                             {"jzsjian", "回款时间", 135, ColumnDef::DateTime}});
    GridMx->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 人")});
    GridMx->addSummary({7, ui::GridSummary::Kind::Sum, QStringLiteral("%.2f")});
    // Column 0 is the visit number, defined Numbered.
    GridMx->sortBy(0);
}

void TFPrint_DwHkCxun::FormShow()
{
    // Receipts are looked at by the month: from its first day to today.
    DtpBegin->setDate(DtpEnd->date().addDays(1 - DtpEnd->date().day()));
    // The window reopens on the summary page with no detail left from an earlier query.
    PageControl->setCurrentIndex(0);
    QryMx.close();
}

bool TFPrint_DwHkCxun::Search()
{
    // When the unit filter is checked a unit must be chosen; otherwise unit 0 below means every
    // unit.
    if (ChkDwei->isChecked() && !requireUnit())
        return false;
    // The detail belongs to a line of the summary about to be replaced, so it is closed first.
    QryMx.close();
    // The range is saved before querying so that the detail and the subtitle stay with these
    // figures even if the editors change afterwards.
    rangeStartShown_ = rangeStart();
    rangeEndShown_ = rangeEnd();
    openResult(SummaryStatement(ChkDwei->isChecked() ? unitId() : 0, rangeStartShown_, rangeEndShown_));
    if (PageControl->currentIndex() == 1)
        LoadDetail();
    return true;
}

QString TFPrint_DwHkCxun::SummaryStatement(int unit, const QString& b, const QString& e)
{
    // Each condition appears twice in the select list, once counting 1 and once summing e.ssje. It
    // appears a third time in the where clause, ORed, so a unit with none of the three figures in
    // the range has no line.
    const QString billed = condition(Figure::Billed, b, e), received = condition(Figure::Received, b, e),
                  outstanding = condition(Figure::Outstanding, b, e);
    // VisitsOnAccount ends in its own where clause and a space, so the optional unit filter and
    // the `and ((...))` join straight onto it.
    return SqlText::format(
        "select c.id as dwid, c.mcheng as dwmcheng,   sum(case when %s then 1 else 0 end) as jzrci,   sum(case when %s "
        "then e.ssje else 0 end) as jzje,   sum(case when %s then 1 else 0 end) as hkrci,   sum(case when %s then "
        "e.ssje else 0 end) as hkje,   sum(case when %s then 1 else 0 end) as whkrci,   sum(case when %s then e.ssje "
        "else 0 end) as whkje %s%s and ((%s) or (%s) or (%s)) group by c.id, c.mcheng order by c.id ",
        billed, billed, received, received, outstanding, outstanding, QString::fromUtf8(VisitsOnAccount),
        unit > 0 ? SqlText::format("and b.dwid=%d ", unit) : QString(), billed, received, outstanding);
}

QString TFPrint_DwHkCxun::DetailStatement(int unit, Figure figure, const QString& b, const QString& e)
{
    // `%sand` relies on the space that ends VisitsOnAccount. Here the unit is always one unit's
    // id, taken from the summary line.
    return SqlText::format("select a.tjhao, a.id, b.xming, b.xbie, b.nling, d.mcheng as rylbmcheng, a.tjztai, e.ssje, "
                           "a.sfsjian, a.jzsjian %sand b.dwid=%d and %s order by a.tjhao ",
                           QString::fromUtf8(VisitsOnAccount), unit, condition(figure, b, e));
}

TFPrint_DwHkCxun::Figure TFPrint_DwHkCxun::figure() const
{
    return RbHk->isChecked() ? Figure::Received : RbWhk->isChecked() ? Figure::Outstanding : Figure::Billed;
}

void TFPrint_DwHkCxun::ShowDetail(Figure f)
{
    // Only the chosen button's signals are blocked, so checking it does not load the detail. The
    // button it unchecks emits toggled(false), which loads nothing, so the tab switch or the
    // direct call below loads the detail once.
    QRadioButton* r = f == Figure::Received ? RbHk : f == Figure::Outstanding ? RbWhk : RbJz;
    {
        const QSignalBlocker quiet(r);
        r->setChecked(true);
    }
    if (PageControl->currentIndex() != 1)
        PageControl->setCurrentIndex(1);  // loads the detail
    else
        LoadDetail();
}

void TFPrint_DwHkCxun::GridDblClick()
{
    if (!Qry.isOpen() || Grid->currentRow() < 0)
        return;
    // With no current column, -1 becomes column 0, the unit name, which has none of the prefixes
    // and keeps the figure already chosen.
    const QString field = Grid->column(std::max(0, Grid->currentColumn())).field;
    if (field.startsWith(QLatin1String("whk")))
        ShowDetail(Figure::Outstanding);
    else if (field.startsWith(QLatin1String("hk")))
        ShowDetail(Figure::Received);
    else if (field.startsWith(QLatin1String("jz")))
        ShowDetail(Figure::Billed);
    else
        ShowDetail(figure());
}

void TFPrint_DwHkCxun::LoadDetail()
{
    // Closing and clearing first leaves the detail empty when there is no open summary, no line or
    // no current row.
    QryMx.close();
    LblDwei->clear();
    if (!Qry.isOpen() || Qry.isEmpty() || Qry.recNo() < 0)
        return;
    // The unit and the saved range come from the summary, so the detail shows exactly the visits
    // behind that line's figures.
    const int unit = int(Qry.field(QStringLiteral("dwid")).asInteger());
    LblDwei->setText(QStringLiteral("单位：%1").arg(Qry.field(QStringLiteral("dwmcheng")).asString()));
    QryMx.setSql(DetailStatement(unit, figure(), rangeStartShown_, rangeEndShown_));
    QryMx.open();
}

QString TFPrint_DwHkCxun::PrintTitle() const
{
    if (PageControl->currentIndex() != 1)
        return windowTitle();
    // With no current summary row the title starts with no unit name, e.g. just 回款明细.
    const QString unit = Qry.isOpen() && Qry.recNo() >= 0 ? Qry.field(QStringLiteral("dwmcheng")).asString() : QString();
    return unit + QString::fromUtf8(figureName(figure())) + QStringLiteral("明细");
}

QString TFPrint_DwHkCxun::PrintSubtitle() const
{
    // The range of the figures printed, which is the last query's.
    return QStringLiteral("日期：%1 至 %2").arg(rangeStartShown_, rangeEndShown_);
}

ui::DataGrid* TFPrint_DwHkCxun::PrintGrid() const
{
    // Prints whichever list is in front.
    return PageControl->currentIndex() == 1 ? GridMx : Grid;
}

}  // namespace tj::queries
