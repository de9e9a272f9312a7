/*
 * Loads from the person's earlier visits the latest checked result of each item in #tjian_jguo and
 * the latest chief-examination summary, and compares a result with its earlier value. Both loaders
 * build their statement with earlierVisits, which lists earlier visits newest first, so the first
 * row met for an item, or the single top row, is the latest one. CompareResults parses both texts
 * as decimals; ChangeArrow and PreviousText only format what the loaders returned.
 */
#include "results/PreviousResults.h"

#include "platform/db/Currency.h"
#include "platform/db/SqlText.h"

namespace tj::results {

using db::SqlText;

namespace {

// The person's earlier visits b (not cancelled) of the visit c, newest
// first, joined to a table of them (the first %s) and filtered further (the
// second %s).
QString earlierVisits(const char* select, const char* join, const char* where, const QString& tjhao)
{
    // The arguments fill the placeholders in this order: select list, join, tjhao, extra filter.
    // The visit id breaks ties between visits registered at the same moment, so earlier visits are
    // strictly ordered and the visit itself (b.id=c.id) never counts as earlier.
    return SqlText::format("%s from tjian_sfei_main c   inner join tjian_sfei_main b on b.ryid=c.ryid %s "
                           "where c.tjhao='%s' and b.zxbzhi=0 and (b.sfsjian<c.sfsjian or (b.sfsjian=c.sfsjian and "
                           "b.id<c.id)) %s order by b.sfsjian desc, b.id desc",
                           select, join, tjhao, where);
}

}  // namespace

PreviousResults LoadPreviousResults(db::Connection& c, const QString& tjhao)
{
    // Newest earlier visit first: the first row of an item is its latest result.
    const db::ResultSet rs = c.query(earlierVisits("select a.xmid, a.jcjguo, a.ycbzhi, b.tjhao, b.sfsjian",
                                                   "inner join tjian_jguo a on a.tjhao=b.tjhao",
                                                   "and a.jcbzhi=1 and a.xmid in (select xmid from #tjian_jguo)", tjhao));
    PreviousResults out;
    // The column indexes are looked up once, before the loop.
    const int xmid = rs.columnIndex(QStringLiteral("xmid")), result = rs.columnIndex(QStringLiteral("jcjguo")),
              abnormal = rs.columnIndex(QStringLiteral("ycbzhi")), visit = rs.columnIndex(QStringLiteral("tjhao")),
              registered = rs.columnIndex(QStringLiteral("sfsjian"));
    for (const auto& row : rs.rows) {
        const qint64 item = row[std::size_t(xmid)].toInteger();
        // Rows come newest visit first, so the first row of an item holds its latest result and
        // any later row for it is older. Example: item 5 checked in a March visit and a January
        // visit keeps the March result.
        if (out.count(item))
            continue;
        out.emplace(item, PreviousResult{row[std::size_t(result)].toString(), row[std::size_t(abnormal)].toBool(),
                                         row[std::size_t(registered)].toDateTime().date(),
                                         row[std::size_t(visit)].toString()});
    }
    return out;
}

PreviousSummary LoadPreviousSummary(db::Connection& c, const QString& tjhao)
{
    // The inner join drops earlier visits without a tjian_jguo_zjian row, and top 1 with the
    // newest-first order keeps only the latest one that has one.
    const db::ResultSet rs = c.query(earlierVisits("select top 1 b.tjhao, b.sfsjian, z.tjzjie, z.zjjyi",
                                                   "inner join tjian_jguo_zjian z on z.tjhao=b.tjhao", "", tjhao));
    // No earlier chief examination: a default summary whose tjhao is empty.
    if (rs.isEmpty())
        return {};
    return {rs.value(0, QStringLiteral("tjhao")).toString(), rs.value(0, QStringLiteral("sfsjian")).toDateTime().date(),
            rs.value(0, QStringLiteral("tjzjie")).toString(), rs.value(0, QStringLiteral("zjjyi")).toString()};
}

Change CompareResults(const QString& current, const QString& previous)
{
    using db::Currency;
    // Both texts are parsed the same way, so "5.2" and "5.20" compare as Same.
    const auto now = Currency::fromDecimalText(current, Currency::Rounding::HalfToEven);
    const auto before = Currency::fromDecimalText(previous, Currency::Rounding::HalfToEven);
    // A text that is not a number, such as a descriptive result, gives None, and ChangeArrow shows
    // nothing for it.
    if (!now || !before)
        return Change::None;
    if (*now > *before)
        return Change::Up;
    if (*now < *before)
        return Change::Down;
    return Change::Same;
}

QString ChangeArrow(Change change)
{
    switch (change) {
    case Change::Up:
        return QStringLiteral("↑");
    case Change::Down:
        return QStringLiteral("↓");
    case Change::Same:
        return QStringLiteral("→");
    case Change::None:
        break;
    }
    return QString();
}

QString PreviousText(const PreviousResult& previous)
{
    return previous.abnormal ? previous.result + QStringLiteral("（异常）") : previous.result;
}

}  // namespace tj::results
