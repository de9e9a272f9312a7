/*
 * Lists the visits not cancelled that were registered in the range, optionally limited to one unit
 * and to persons whose name contains the given text. Search checks the chosen filters, builds a
 * condition text from them, and Statement places it in the where clause.
 */
#include "queries/TFPrint_TjryLbiao.h"

#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "reports/VisitColumns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <tuple>

namespace tj::queries {

using db::SqlText;

TFPrint_TjryLbiao::TFPrint_TjryLbiao(QWidget* parent) : QueryWindow(QStringLiteral("体检人员列表"), parent)
{
    ChkDwei = addCheckFilter(QStringLiteral("按单位："), unitList());
    std::tie(ChkXming, EdtXming) =
        addCheckedTextFilter(QStringLiteral("按姓名："), QStringLiteral("tjian_ryuan"), QStringLiteral("xming"), {.width = 120});
    addDateRange(QStringLiteral("日期："));
    reports::AddVisitColumns(Grid, reports::VisitListFields());
    Grid->addSummary({3, ui::GridSummary::Kind::Count, QStringLiteral("0")});
}

bool TFPrint_TjryLbiao::Search()
{
    if (ChkDwei->isChecked() && !requireUnit())
        return false;
    // A checked name filter with no text is refused with a warning, and focus returns to the name
    // field.
    if (ChkXming->isChecked() && EdtXming->text().isEmpty()) {
        ui::Dialogs::instance().warning(
            QStringLiteral("请输入要查询的体检人员姓名（支持模糊查询，可只输入姓名的一部分）！"));
        EdtXming->setFocus(Qt::OtherFocusReason);
        return false;
    }
    QString condition;
    if (ChkDwei->isChecked())
        condition += SqlText::format(" and b.dwid=%d", unitId());
    if (ChkXming->isChecked())
        condition += SqlText::format(" and b.xming like '%%%s%%' ", EdtXming->text());
    return openResult(Statement(condition, rangeStart(), rangeEnd()));
}

QString TFPrint_TjryLbiao::Statement(const QString& condition, const QString& b, const QString& e)
{
    // The left join on tjian_dwei keeps persons without a unit when no unit is chosen. Rows are
    // ordered by unit id.
    return SqlText::format(
        "select a.tjztai, a.jgbzhi, zjbzhi, a.tjhao, b.zdybhao, b.xming, b.xbie, b.nling,   d.mcheng as rylbmcheng, "
        "c.mcheng as dwmcheng, a.sfsjian, a.tjsjian from tjian_sfei_main a   inner join tjian_ryuan b on "
        "b.id=a.ryid   left join tjian_dwei c on c.id=b.dwid   left join tjian_rylbie d on d.id=b.rylbid where "
        "a.zxbzhi=0 %s and a.sfsjian between '%s' and '%s' order by b.dwid",
        condition, b, e);
}

}  // namespace tj::queries
