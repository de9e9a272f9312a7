/*
 * Looks up examination reports in two steps. The filters select persons (tjian_ryuan rows) who
 * have at least one non-cancelled visit matching them. A DetailLink fills the lower grid with the
 * current person's visits that have zjbzhi=1. 打印报告 prints an exam report for each selected visit
 * row. 打印列表 prints the lower grid under the window's title and subtitle. The unit and
 * person-category queries open when the window is shown and feed the person columns, and the visit
 * query closes with the window.
 */
#include "reports/TFPrint_TjbgCxun.h"

#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DetailLink.h"
#include "platform/ui/Dialogs.h"
#include "reports/DataGridPrintSource.h"
#include "reports/ExamReport.h"
#include "reports/VisitColumns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace tj::reports {

using core::TDM;
using db::SqlText;

TFPrint_TjbgCxun::TFPrint_TjbgCxun(QWidget* parent)
    : QueryWindow(QStringLiteral("体检报告查询"), parent), QryDwei(TDM::instance().Connection()),
      QryRylbie(TDM::instance().Connection()), QrySfei(TDM::instance().Connection())
{
    ChkDwei = addCheckFilter(QStringLiteral("按单位："), unitList());
    // Enter in a search box runs the search.
    const TextFilterOptions search{.enterSearches = true};
    const QString persons = QStringLiteral("tjian_ryuan");
    std::tie(ChkXming, EdtXming) = addCheckedTextFilter(QStringLiteral("按姓名："), persons, QStringLiteral("xming"), search);
    // The 档案号 box is sized from tjian_ryuan.id; Search checks the number itself.
    std::tie(ChkDahao, EdtDahao) = addCheckedTextFilter(QStringLiteral("档案号："), persons, QStringLiteral("id"), search);
    std::tie(ChkTjhao, EdtTjhao) =
        addCheckedTextFilter(QStringLiteral("体检号："), QStringLiteral("tjian_sfei_main"), QStringLiteral("tjhao"), search);
    newFilterRow();
    // false is passed because a checked date range is the default; the search starts unlimited by
    // date.
    ChkRqi = addCheckedDateRange(QStringLiteral("按日期："), QStringLiteral("至"), false);
    // The list of visits, not the person list, is what 打印 prints; its
    // button sits with the visit list below.
    BtnPrint->hide();

    // Both lists open on show and are given to AddPersonColumns for the person grid.
    QryDwei.setSql(QStringLiteral("select * from tjian_dwei order by id"));
    QryRylbie.setSql(QStringLiteral("select * from tjian_rylbie order by id"));
    openOnShow({&QryDwei, &QryRylbie});
    closeOnClose({&QrySfei});
    AddPersonColumns(Grid, QryDwei, QryRylbie);

    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("可打印体检报告列表（如不在下面列表中，可能此人未总检）："), this));
    line->addStretch();
    ChkYlan = new QCheckBox(QStringLiteral("打印预览"), this);
    ChkYlan->setChecked(true);
    BtnPrintReport = new QPushButton(QStringLiteral("打印报告(&P)"), this);
    BtnPrintList = new QPushButton(QStringLiteral("打印列表(&L)"), this);
    line->addWidget(ChkYlan);
    for (QPushButton* b : {BtnPrintReport, BtnPrintList}) {
        // Not auto-default, so these buttons never become the default button for Enter.
        b->setAutoDefault(false);
        line->addWidget(b);
    }
    body()->addLayout(line);
    GridSfei = new ui::DataGrid(this);
    GridSfei->setQuery(&QrySfei);
    AddReportVisitColumns(GridSfei);
    body()->addWidget(GridSfei, 1);
    connect(BtnPrintReport, &QPushButton::clicked, this, &TFPrint_TjbgCxun::BtnPrintReportClick);
    connect(BtnPrintList, &QPushButton::clicked, this, &TFPrint_TjbgCxun::BtnPrintListClick);

    // The person chosen in the list (by click or keys) shows his completed visits.
    visits_ = new ui::DetailLink(
        Qry, QStringLiteral("id"), QrySfei,
        QStringLiteral("select a.tjztai, a.jgbzhi, zjbzhi, a.tjhao, b.zdybhao, b.xming, b.xbie, b.nling,   d.mcheng as rylbmcheng, "
                       "c.mcheng as dwmcheng, a.sfsjian, a.tjsjian from tjian_sfei_main a "
                       "  inner join tjian_ryuan b on b.id=a.ryid   inner join tjian_dwei c on c.id=b.dwid "
                       "  left join tjian_rylbie d on d.id=b.rylbid where a.zxbzhi=0 and a.zjbzhi=1 and a.ryid=%d "),
        this);
}

// Warns, puts the focus in the box and returns false, so Search can refuse in a single return.
bool TFPrint_TjbgCxun::refuse(QLineEdit* edit, const QString& text)
{
    ui::Dialogs::instance().warning(text);
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFPrint_TjbgCxun::Search()
{
    // Each filter appends a clause that starts with " and ". The clauses go into the exists
    // subquery, where a is the person and b the visit. For example, unit 5 with name 张 gives " and
    // a.dwid=5 and a.xming like '%张%' ".
    QString condition;
    if (ChkDwei->isChecked()) {
        if (!requireUnit())
            return false;
        condition += SqlText::format(" and a.dwid=%d", unitId());
    }
    if (ChkXming->isChecked()) {
        const QString name = EdtXming->text().trimmed();
        if (name.isEmpty())
            return refuse(EdtXming, QStringLiteral("请输入要查询的体检人员姓名（支持模糊查询，可只输入姓名的一部分）！"));
        // %% becomes a literal %, so the name matches anywhere in xming.
        condition += SqlText::format(" and a.xming like '%%%s%%' ", name);
    }
    if (ChkDahao->isChecked()) {
        const QString typed = EdtDahao->text().trimmed();
        if (typed.isEmpty())
            return refuse(EdtDahao, QStringLiteral("请输入要查询的体检人员档案号！"));
        bool number = false;
        // "12a" fails to parse, "0" and "-3" are refused, and "42" adds a.id=42.
        const int id = typed.toInt(&number);
        if (!number || id <= 0)
            return refuse(EdtDahao, QStringLiteral("请输入正确的档案号！"));
        condition += SqlText::format(" and a.id=%d ", id);
    }
    if (ChkTjhao->isChecked()) {
        const QString number = EdtTjhao->text().trimmed();
        if (number.isEmpty())
            return refuse(EdtTjhao, QStringLiteral("请输入要查询的体检人员体检号！"));
        condition += SqlText::format(" and b.tjhao='%s' ", number);
    }
    if (ChkRqi->isChecked())
        condition += SqlText::format(" and b.sfsjian between '%s' and '%s' ", rangeStart(), rangeEnd());
    // One row per person, however many of his visits match.
    openResult(SqlText::format(
        "select a.* from tjian_ryuan a where exists (select * from tjian_sfei_main b where b.ryid=a.id and b.zxbzhi=0 %s ) ",
        condition));
    // A search that finds no one still returns true.
    return true;
}

void TFPrint_TjbgCxun::BtnPrintReportClick()
{
    // Nothing happens until the visit list is open and holds rows.
    if (!QrySfei.isOpen() || QrySfei.isEmpty())
        return;
    const std::vector<int> rows = GridSfei->selectedRows();
    if (rows.empty()) {
        ui::Dialogs::instance().warning(QStringLiteral("没有选择要打印的体检报告！"));
        return;
    }
    // The field index is looked up on each call and the value is read as text.
    auto text = [this](int row, const char* field) {
        return QrySfei.value(row, QrySfei.fieldIndex(QString::fromLatin1(field))).toString();
    };
    // One report per selected visit row, in the order selectedRows gives; preview follows the 打印预览
    // box.
    for (int row : rows)
        PrintExamReport(text(row, "tjhao"), text(row, "xming"), text(row, "xbie"), text(row, "nling"), text(row, "dwmcheng"),
                        ChkYlan->isChecked(), true, true, this);
}

void TFPrint_TjbgCxun::BtnPrintListClick()
{
    // Nothing happens while the person list is closed or empty.
    if (!Qry.isOpen() || Qry.isEmpty())
        return;
    PrintGridView(*GridSfei, PrintTitle(), PrintSubtitle(), this);
}

}  // namespace tj::reports
