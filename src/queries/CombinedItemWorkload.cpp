#include "queries/CombinedItemWorkload.h"

#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridColumns.h"

#include <QLabel>

namespace tj::queries {

using core::Session;
using db::SqlText;

CombinedItemWorkload::CombinedItemWorkload(const QString& caption, const QString& who, bool departmentColumn,
                                           QWidget* parent)
    : QueryWindow(caption, parent), QryKshi(core::TDM::instance().Connection()), who_(who)
{
    addDateRange();
    if (!who.isEmpty()) {
        LblWho = new QLabel(this);
        addFilter(QString(), LblWho);
    }
    if (departmentColumn) {
        QryKshi.setSql(QStringLiteral("select * from pub_kshi where kslbie in (11,12,13)"));
        openOnShow({&QryKshi});
        ui::AddColumns(*Grid, {{"ksid", "科室名称", 100, ui::ColumnDef::Text, &QryKshi}});
    }
    const int first = ui::AddColumns(*Grid, {{"mcheng", "组合项目名称", 200},
                           {"rci", "人次", 100, ui::ColumnDef::Whole},
                           {"sfjge", "收费价格", 120, ui::ColumnDef::Money},
                           {"sfje", "收费合计", 120, ui::ColumnDef::Money},
                           {"hsjge", "核算价格", 120, ui::ColumnDef::Money},
                           {"hsje", "核算合计", 120, ui::ColumnDef::Money}});
    Grid->addSummary({first, ui::GridSummary::Kind::Count, QStringLiteral("0")});
    Grid->addSummary({first + 3, ui::GridSummary::Kind::Sum, QStringLiteral("%.2f")});
    Grid->addSummary({first + 5, ui::GridSummary::Kind::Sum, QStringLiteral("%.2f")});
}

void CombinedItemWorkload::FormShow()
{
    if (LblWho)
        LblWho->setText(who_ + WhoName());
}

bool CombinedItemWorkload::Search()
{
    return openResult(Statement(rangeStart(), rangeEnd()));
}

namespace {
// The examined combined items of the range's current visits, counted in
// different visits: all of them, one doctor's rows (rowFilter "a.tjysid=%d
// and ") or one department's items (itemFilter "where c.ksid=%d "). An
// examination number belongs to one visit (its index is unique), so the
// different visits of a combined item are its different numbers among the
// examined result rows of the range's visits. The (number, combined item)
// pairs are taken from the result rows' index on (tjhao, jcbzhi, zhxmid),
// which holds them in order: for a day the few visits of the range lead
// into that index; for a year the server walks the index once beside the
// visits in number order, and the pairs need neither sorting nor a hash
// table of the year's result rows. Only the pairs are grouped. A combined
// item's id is unique, so its group holds the same visits as one by
// department, id and name would. The department's filter is applied to the
// few grouped lines: put on the result rows it would lead the database to
// read all of the department's rows of every year through the combined-item
// index and look up each one's visit.
QString workloadStatement(const QString& columns, const QString& rowFilter, const QString& itemFilter,
                          const QString& order, const QString& b, const QString& e)
{
    return SqlText::format(
        "select %sc.id, c.mcheng, x.rci,   c.sfjge as sfjge, c.sfjge*x.rci as sfje,   c.hsjge as hsjge, "
        "c.hsjge*x.rci as hsje from (select y.zhxmid, count(*) as rci from (select distinct a.tjhao, a.zhxmid "
        "from tjian_jguo a where %sa.jcbzhi=1 and a.tjhao in (select b.tjhao from tjian_sfei_main b where b.zxbzhi=0 "
        "and b.sfsjian between '%s' and '%s')) y group by y.zhxmid) x   inner join tjian_zhxmu_main c on c.id=x.zhxmid "
        "%sorder by %s ",
        columns, rowFilter, b, e, itemFilter, order);
}

// Every department's combined items, or those of one doctor's result rows.
QString byDepartmentStatement(const QString& rowFilter, const QString& b, const QString& e)
{
    return workloadStatement(QStringLiteral("c.ksid, "), rowFilter, QString(), QStringLiteral("c.ksid"), b, e);
}
}  // namespace

TFPrint_KsYsGzlBbiao::TFPrint_KsYsGzlBbiao(QWidget* parent)
    : CombinedItemWorkload(QStringLiteral("科室医生工作量报表"), QString(), true, parent)
{
}

QString TFPrint_KsYsGzlBbiao::Statement(const QString& b, const QString& e) const
{
    return StatementFor(b, e);
}

QString TFPrint_KsYsGzlBbiao::StatementFor(const QString& b, const QString& e)
{
    return byDepartmentStatement(QString(), b, e);
}

TFPrint_KsGzlBbiao::TFPrint_KsGzlBbiao(QWidget* parent)
    : CombinedItemWorkload(QStringLiteral("科室工作量统计报表"), QStringLiteral("科室名称："), false, parent)
{
}

QString TFPrint_KsGzlBbiao::Statement(const QString& b, const QString& e) const
{
    return StatementFor(Session::current().CurrentDepartmentId, b, e);
}

QString TFPrint_KsGzlBbiao::StatementFor(int department, const QString& b, const QString& e)
{
    return workloadStatement(QString(), QString(), SqlText::format("where c.ksid=%d ", department), QStringLiteral("c.id"),
                             b, e);
}

QString TFPrint_KsGzlBbiao::WhoName() const
{
    return Session::current().CurrentDepartmentName;
}

TFPrint_YsGzlBbiao::TFPrint_YsGzlBbiao(QWidget* parent)
    : CombinedItemWorkload(QStringLiteral("医生工作量统计报表"), QStringLiteral("体检医生："), true, parent)
{
}

QString TFPrint_YsGzlBbiao::Statement(const QString& b, const QString& e) const
{
    return StatementFor(Session::current().CurrentUserId, b, e);
}

QString TFPrint_YsGzlBbiao::StatementFor(int doctor, const QString& b, const QString& e)
{
    return byDepartmentStatement(SqlText::format("a.tjysid=%d and ", doctor), b, e);
}

QString TFPrint_YsGzlBbiao::WhoName() const
{
    return Session::current().CurrentUserName;
}

}  // namespace tj::queries
