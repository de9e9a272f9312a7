/*
 * Carries out the staff-list actions other than registering: reporting duplicate names in a unit,
 * withdrawing today's registrations and deleting persons. The two per-person actions handle each
 * person on their own, add a line for each one they skip or fail on, and count the rest. A refusal
 * for one person never stops the loop.
 */
#include "registration/StaffList.h"

#include "platform/db/ChineseMessage.h"
#include "platform/db/SqlText.h"

namespace tj::registration {

using db::SqlText;

QString DuplicateNames(db::Connection& c, int unitId)
{
    // count(xming) ignores NULL, so persons without a name are never reported. Names are grouped
    // on their exact text.
    const db::ResultSet rs = c.query(SqlText::format(
        "select xming, count(xming) as cshu from tjian_ryuan where dwid=%d group by xming having count(xming)>1 ",
        unitId));
    QString list;
    for (const auto& row : rs.rows)
        list += SqlText::format(list.isEmpty() ? "%s(重复%d次)" : "，%s(重复%d次)", row[0].toString(), row[1].toInteger());
    return list;
}

CancelOutcome CancelTodaysRegistrations(db::Connection& c, const std::vector<StaffRef>& persons, const QDateTime& now)
{
    // The window is the whole calendar day of now, from 00:00:00 to 23:59:59 inclusive.
    const QString dayStart = now.date().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    const QString dayEnd = now.date().toString(QStringLiteral("yyyy-MM-dd 23:59:59"));
    CancelOutcome out;
    for (const StaffRef& p : persons) {
        // top 1 with descending sfsjian picks that day's latest visit; any earlier visit on the
        // same day stays.
        const db::ResultSet visit = c.query(SqlText::format(
            "select top 1 * from tjian_sfei_main where ryid=%d and sfsjian between '%s' and '%s' order by sfsjian desc ",
            p.id, dayStart, dayEnd));
        const qint64 visitId = visit.isEmpty() ? 0 : visit.value(0, QStringLiteral("id")).toInteger();
        const QString tjhao = visit.isEmpty() ? QString() : visit.value(0, QStringLiteral("tjhao")).toString();
        // A visit with any examined result (jcbzhi=1) is refused before anything is deleted.
        if (c.exists(SqlText::format("select * from tjian_jguo where tjhao='%s' and jcbzhi=1 ", tjhao))) {
            out.refusals << SqlText::format("%s 已经参加体检（体检号：%s），不能取消登记！", p.name, tjhao);
            continue;
        }
        if (visit.isEmpty()) {
            out.refusals << SqlText::format("%s 当天未登记，不能取消登记！", p.name);
            continue;
        }
        try {
            db::Transaction tx(c);
            // Results and charge lines go before the visit row they refer to, and the person's
            // flag is reset in the same commit.
            c.execute(SqlText::format("delete from tjian_jguo where tjhao='%s' and jcbzhi=0 ", tjhao));
            c.execute(SqlText::format("delete from tjian_sfei_sub where sfid=%d ", visitId));
            c.execute(SqlText::format("delete from tjian_sfei_main where id=%d ", visitId));
            c.execute(SqlText::format("update tjian_ryuan set djbzhi=0 where id=%d ", p.id));
            tx.commit();
            ++out.cancelled;
        } catch (const db::SqlError& e) {
            out.refusals << SqlText::format("%s 取消登记失败（体检号：%s）：%s", p.name, tjhao, db::ChineseMessage(e));
        }
    }
    return out;
}

DeleteOutcome DeleteStaff(db::Connection& c, const std::vector<StaffRef>& persons)
{
    DeleteOutcome out;
    for (const StaffRef& p : persons) {
        // The guard looks at visits on any day, so a person with any visit at all is never
        // deleted.
        if (c.exists(SqlText::format("select * from tjian_sfei_main where ryid=%d ", p.id))) {
            out.refusals << SqlText::format("%s 已经有体检记录，不能删除！", p.name);
            continue;
        }
        out.deleted += c.execute(SqlText::format("delete from tjian_ryuan where id=%d ", p.id));
    }
    return out;
}

}  // namespace tj::registration
