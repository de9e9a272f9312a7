/*
 * Reports how many chief examinations one chosen doctor recorded in a date range, on two tabs: a
 * per-doctor total and a per-visit list. The doctor combo is refilled from QryYhu each time that
 * query's data changes. QryYhu holds the users of departments whose kslbie is 11, 12 or 13.
 * FormShow then preselects the logged-in user when that user is listed. Search needs a doctor,
 * opens the summary into Grid through openResult and, only if it has rows, opens the detail into
 * QryMx behind GridMx. The print title and the printed grid follow the tab on view.
 */
#include "queries/TFPrint_ZjYsGzlBbiao.h"

#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GridColumns.h"

#include <QComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tj::queries {

using core::TDM;
using db::SqlText;

TFPrint_ZjYsGzlBbiao::TFPrint_ZjYsGzlBbiao(QWidget* parent)
    : QueryWindow(QStringLiteral("总检医生工作量统计报表"), parent), QryMx(TDM::instance().Connection()),
      QryYhu(TDM::instance().Connection())
{
    CmbZjys = new QComboBox(this);
    CmbZjys->setMinimumWidth(140);
    addFilter(QStringLiteral("总检医生："), CmbZjys);
    addDateRange();
    QryYhu.setSql(QStringLiteral(
        "select * from pub_yhu where kshi in (select id from pub_kshi where kslbie in (11,12,13))"));
    openOnShow({&QryYhu});
    closeOnClose({&QryMx});
    // Runs on every data change of QryYhu, including its close, so the combo mirrors the query;
    // each entry carries the user id as its data.
    connect(&QryYhu, &db::Query::dataChanged, CmbZjys, [this] {
        CmbZjys->clear();
        if (!QryYhu.isOpen())
            return;
        const int id = QryYhu.fieldIndex(QStringLiteral("id")), name = QryYhu.fieldIndex(QStringLiteral("xming"));
        for (int r = 0; r < QryYhu.recordCount(); ++r)
            CmbZjys->addItem(QryYhu.value(r, name).toString(), QVariant(QryYhu.value(r, id).toInteger()));
        // No entry is selected after a refill, so the doctor is chosen again or set by FormShow.
        CmbZjys->setCurrentIndex(-1);
    });
    // Focus goes back to the doctor combo when a search returns nothing.
    emptyResultFocus = CmbZjys;

    PageControl = new QTabWidget(this);
    body()->removeWidget(Grid);
    PageControl->addTab(Grid, QStringLiteral("汇总"));
    GridMx = new ui::DataGrid;
    GridMx->setQuery(&QryMx);
    PageControl->addTab(GridMx, QStringLiteral("明细"));
    body()->addWidget(PageControl, 1);

    ui::AddColumns(*Grid, {{"zjysheng", "总检医生", 100}, {"rshu", "总检人数", 100, ui::ColumnDef::Whole}});
    // The footer sums the people count column and shows it with the format "0".
    Grid->addSummary({1, ui::GridSummary::Kind::Sum, QStringLiteral("0")});
    ui::AddColumns(*GridMx, {{"tjhao", "体检号", 100, ui::ColumnDef::Numbered},
                             {"xming", "姓名", 100},
                             {"xbie", "性别", 50},
                             {"nling", "年龄", 50, ui::ColumnDef::Whole},
                             {"sfsjian", "登记时间", 135, ui::ColumnDef::DateTime},
                             {"zjysheng", "总检医生", 100},
                             {"zjlrsjian", "总检录入时间", 135, ui::ColumnDef::DateTime}});
    // The detail footer counts the rows under the exam number column.
    GridMx->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("0")});
}

void TFPrint_ZjYsGzlBbiao::FormShow()
{
    // findData gives -1 when the current user is not in the list, which leaves the combo empty and
    // makes doctorId() return 0.
    CmbZjys->setCurrentIndex(CmbZjys->findData(QVariant(qint64(core::Session::current().CurrentUserId))));
    PageControl->setCurrentIndex(0);
}

int TFPrint_ZjYsGzlBbiao::doctorId() const
{
    // 0 stands for no choice; Search refuses any id of 0 or below.
    return CmbZjys->currentIndex() < 0 ? 0 : CmbZjys->currentData().toInt();
}

bool TFPrint_ZjYsGzlBbiao::Search()
{
    if (doctorId() <= 0) {
        ui::Dialogs::instance().warning(QStringLiteral("请选择总检医生！"));
        CmbZjys->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The previous detail is closed first, so an empty summary leaves no stale detail behind.
    QryMx.close();
    const QString b = rangeStart(), e = rangeEnd();
    // Both statements get the same doctor and range, so the detail rows are the visits counted in
    // the summary.
    openResult(SummaryStatement(doctorId(), b, e));
    if (Qry.isEmpty())
        return true;
    QryMx.setSql(DetailStatement(doctorId(), b, e));
    QryMx.open();
    return true;
}

QString TFPrint_ZjYsGzlBbiao::SummaryStatement(int doctor, const QString& b, const QString& e)
{
    // The range bounds are inserted quoted, as given, and between includes both ends. Only rows of
    // tjian_sfei_main with zxbzhi 0 and zjbzhi 1 are counted.
    return SqlText::format("select a.zjysheng, count(*) as rshu from tjian_jguo_zjian a   inner join tjian_sfei_main b on "
                           "b.tjhao=a.tjhao where b.zxbzhi=0 and b.zjbzhi=1 and a.zjysid=%d and a.zjlrsjian between '%s' "
                           "and '%s' group by zjysheng ",
                           doctor, b, e);
}

QString TFPrint_ZjYsGzlBbiao::DetailStatement(int doctor, const QString& b, const QString& e)
{
    // Uses the same filter as the summary, joined to tjian_ryuan for each visit's name, sex and
    // age.
    return SqlText::format("select a.tjhao, c.xming, c.xbie, c.nling, b.sfsjian, a.zjysheng, a.zjlrsjian from "
                           "tjian_jguo_zjian a   inner join tjian_sfei_main b on b.tjhao=a.tjhao   inner join tjian_ryuan c "
                           "on c.id=b.ryid where b.zxbzhi=0 and b.zjbzhi=1 and a.zjysid=%d and a.zjlrsjian between '%s' "
                           "and '%s' ",
                           doctor, b, e);
}

QString TFPrint_ZjYsGzlBbiao::PrintTitle() const
{
    // Tab 1 is the detail tab; any other index prints as the summary.
    return PageControl->currentIndex() == 1 ? QStringLiteral("总检医生工作量明细统计报表")
                                            : QStringLiteral("总检医生工作量汇总统计报表");
}

QString TFPrint_ZjYsGzlBbiao::PrintSubtitle() const
{
    // "登记日期：…" of the pattern after the doctor, two ideographic spaces between.
    return QStringLiteral("总检医生：%1　　").arg(CmbZjys->currentText()) + QueryWindow::PrintSubtitle();
}

ui::DataGrid* TFPrint_ZjYsGzlBbiao::PrintGrid() const
{
    // Printing uses the grid of the tab on view, so it matches the title chosen above.
    return PageControl->currentIndex() == 1 ? GridMx : Grid;
}

}  // namespace tj::queries
