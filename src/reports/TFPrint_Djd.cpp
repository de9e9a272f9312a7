/*
 * Two windows reprint guide sheets, and both hand their printing to PrintGuideSheets. The unit
 * window lists one unit's visits that fall in the date range. It marks those already in the print
 * log and selects every row after each search. The number window finds a single visit through
 * SearchNumber. Each window's PrintVisits passes the chosen visits on, and only the unit window
 * asks for each sheet to be logged. PrintGuideSheets builds one TQrDjd per index only when
 * PrintDocuments asks for that document.
 */
#include "reports/TFPrint_Djd.h"

#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "reports/TQrDjd.h"
#include "reports/VisitColumns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace tj::reports {

using db::SqlText;

namespace {

// The log subquery groups tjian_dy_djdan by tjhao, so a visit logged several times still lists
// once; dytjhao is null for a visit never logged. The placeholders take, in order, the unit id,
// then rangeStart and rangeEnd, as Search passes them.
const char* const UnitVisitsSql =
    "select a.tjztai, a.jgbzhi, zjbzhi, a.tjhao, b.zdybhao, b.xming, b.xbie, b.nling,  d.mcheng as rylbmcheng, "
    "c.mcheng as dwmcheng, a.sfsjian, a.tjsjian, e.tjhao as dytjhao from tjian_sfei_main a   inner join tjian_ryuan "
    "b on b.id=a.ryid   inner join tjian_dwei c on c.id=b.dwid   left join tjian_rylbie d on d.id=b.rylbid   left "
    "join (select tjhao from tjian_dy_djdan group by tjhao) e on e.tjhao=a.tjhao where a.zxbzhi=0 and b.djbzhi=1 "
    "and b.dwid=%d and a.sfsjian between '%s' and '%s' ";

// The unit join here is a left join, so a visit whose person has no unit still lists, with
// dwmcheng null.
const char* const NumberVisitsSql =
    "select a.tjztai, a.jgbzhi, zjbzhi, a.tjhao, b.zdybhao, b.xming, b.xbie, b.nling,   d.mcheng as rylbmcheng, "
    "c.mcheng as dwmcheng, a.sfsjian, a.tjsjian from tjian_sfei_main a   inner join tjian_ryuan b on b.id=a.ryid   "
    "left join tjian_dwei c on c.id=b.dwid   left join tjian_rylbie d on d.id=b.rylbid where a.zxbzhi=0 and "
    "b.djbzhi=1 and a.tjhao='%s' ";

// The visit list of both windows; the unit window adds the printed number.
QStringList guideColumns(bool withPrinted)
{
    // Only the unit statement selects dytjhao, so only the unit window may add that column.
    QStringList fields = VisitListFields();
    if (withPrinted)
        fields << QStringLiteral("dytjhao");
    return fields;
}

}  // namespace

void PrintGuideSheets(const std::vector<ListedVisit>& visits, bool preview, bool log, QWidget* parent)
{
    // The connection and centre name are read once and captured by reference in both callbacks.
    db::Connection& c = core::TDM::instance().Connection();
    const QString centre = core::Session::current().CentreName;
    try {
        PrintDocuments(
            int(visits.size()),
            [&](int i) {
                TQrDjd sheet;
                // Only the VisitLabels part of the sheet is overwritten by the listed visit; the
                // centre and the items are then filled in from its Tjhao.
                static_cast<VisitLabels&>(sheet) = visits[std::size_t(i)];
                sheet.CentreName = centre;
                sheet.OpenItems(c, sheet.Tjhao);
                return sheet.document();
            },
            preview,
            [&](int i) {
                // The second callback gets each index; it writes a log entry only when the caller
                // passed log, which only the unit window does.
                if (log)
                    LogGuideSheet(c, visits[std::size_t(i)].Tjhao);
            },
            QStringLiteral("导检单"), parent);
    } catch (const report::ReportError& e) {
        ui::Dialogs::instance().error(QStringLiteral("导检单打印失败：") + e.message());
    } catch (const db::SqlError& e) {
        ui::Dialogs::instance().error(QStringLiteral("导检单打印失败：") + db::ChineseMessage(e));
    }
}

TFPrint_Djd_Dwei::TFPrint_Djd_Dwei(QWidget* parent)
    : VisitPrintWindow(QStringLiteral("团检导检单批量打印"), Finder::Unit, parent)
{
    addFilter(QStringLiteral("单位："), unitList());
    addDateRange(QStringLiteral("日期："), QStringLiteral("至"));
    addSelectAll(QStringLiteral("全选"));
    addPreview(QStringLiteral("预览"));
    BtnPrint->setText(QStringLiteral("批量打印(&P)"));
    addVisitColumns(guideColumns(true));
    // Visits whose guide sheet is in the print log.
    Grid->setHighlight([this](int row) {
        // The field is looked up on each call; it is -1 while no dytjhao column is open, and then
        // no row is highlighted.
        const int col = Qry.fieldIndex(QStringLiteral("dytjhao"));
        return col >= 0 && !Qry.value(row, col).isNull();
    });
}

bool TFPrint_Djd_Dwei::Search()
{
    if (!requireUnit())
        return false;
    openResult(SqlText::format(UnitVisitsSql, unitId(), rangeStart(), rangeEnd()));
    // Every listed visit starts selected, so 批量打印 prints the whole list unless rows are
    // deselected.
    selectAllRows();
    return true;
}

QString TFPrint_Djd_Dwei::NothingSelectedMessage() const
{
    return QStringLiteral("没有选择要打印的导检单！");
}

void TFPrint_Djd_Dwei::PrintVisits(const std::vector<ListedVisit>& visits)
{
    PrintGuideSheets(visits, ChkPreview->isChecked(), true, this);
}

TFPrint_Djd_Ryuan::TFPrint_Djd_Ryuan(QWidget* parent)
    : VisitPrintWindow(QStringLiteral("散检导检单打印"), Finder::Number, parent)
{
    addPreview(QStringLiteral("打印预览"));
    addVisitColumns(guideColumns(false));
}

bool TFPrint_Djd_Ryuan::Search()
{
    return SearchNumber(NumberVisitsSql);
}

QString TFPrint_Djd_Ryuan::NothingSelectedMessage() const
{
    return QStringLiteral("没有选择要打印的导检单！");
}

void TFPrint_Djd_Ryuan::PrintVisits(const std::vector<ListedVisit>& visits)
{
    // No logging here, so reprinting by number leaves the unit window's printed colour unchanged.
    PrintGuideSheets(visits, ChkPreview->isChecked(), false, this);
}

}  // namespace tj::reports
