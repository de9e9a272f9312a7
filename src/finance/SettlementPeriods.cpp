/*
 * Works out cashier settlement periods and reads and writes the daily (tjian_sfei_rjie) and
 * monthly (tjian_sfei_yjie) settlement tables. The month-end setting, a day and a time, gives a
 * cut-off inside a month, and a daily period that contains the cut-off is split there into two
 * rows with the same rqi. A new daily period starts where the latest one ended, or at the software
 * start time. RecordDailySettlement checks this against the database inside one transaction before
 * it inserts.
 */
#include "finance/SettlementPeriods.h"

#include "core/ServerClock.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "schema/Names.h"

namespace tj::finance {

using db::SqlText;

QString SettlementTimeText(const QDateTime& t)
{
    return t.toString(SettlementTimeFormat);
}

QString SettlementDayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

// The cut-off in the month of `inMonth`.
QDateTime cutOffInMonth(const QString& monthEndSetting, const QDate& inMonth)
{
    // The setting is the day text, one blank, then the time text; without a blank the whole
    // setting is the day and the time is empty, which fails the check below.
    const int blank = monthEndSetting.indexOf(QLatin1Char(' '));
    const QString dayPart = (blank < 0 ? monthEndSetting : monthEndSetting.left(blank)).trimmed();
    const QString timePart = blank < 0 ? QString() : monthEndSetting.mid(blank + 1).trimmed();

    int day = 0;
    // schema::MonthEndLastDay follows the length of the month, e.g. 28 or 29 in February; any
    // other day text that is not a number becomes day 0, which QDate rejects.
    if (dayPart == schema::MonthEndLastDay) {
        day = inMonth.daysInMonth();
    } else {
        bool ok = false;
        day = dayPart.toInt(&ok);
        if (!ok)
            day = 0;
    }
    // QDate refuses day 0 and days beyond the month's end.
    const QDate date(inMonth.year(), inMonth.month(), day);
    QTime time = QTime::fromString(timePart, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(timePart, QStringLiteral("H:mm"));
    // Example: "31 18:00" in a 30-day month gives an invalid date and throws, quoting the text it
    // tried to form.
    if (!date.isValid() || !time.isValid()) {
        const QString formed = QStringLiteral("%1-%2-%3 %4")
                                   .arg(inMonth.year())
                                   .arg(inMonth.month(), 2, 10, QLatin1Char('0'))
                                   .arg(dayPart, timePart);
        throw MonthEndSettingError(
            QStringLiteral("月结设置“%1”换算出的“%2”不是有效的日期时间，请到参数设置中重新设置！")
                .arg(monthEndSetting, formed));
    }
    return QDateTime(date, time);
}

bool within(const Period& p, const QDateTime& t)
{
    // Both ends are inclusive, so a cut-off equal to a period's start or end counts as inside it.
    return p.start <= t && t <= p.end;
}

}  // namespace

QDateTime MonthEndCutOff(const QString& monthEndSetting, const QDate& serverToday)
{
    // Yesterday's month is used, so on the first of a month the cut-off is that of the month just
    // ended, and on any later day it is that of the current month.
    return cutOffInMonth(monthEndSetting, serverToday.addDays(-1));
}

QDateTime CutOffForPeriod(const QString& monthEndSetting, const QDate& serverToday, const Period& period)
{
    const QDateTime cutOff = MonthEndCutOff(monthEndSetting, serverToday);
    // An invalid or reversed period gets this cut-off unchanged, without the month search.
    if (within(period, cutOff) || !period.start.isValid() || !period.end.isValid() || period.start > period.end)
        return cutOff;
    // The cut-off of yesterday's month is not in the period, yet another
    // month's may be: one on day 1 passed today, or one passed while the
    // cashier did not settle (a holiday over the month's end). The latest of
    // them splits the period, so that it does not run on into the new month.
    const QDate first(period.start.date().year(), period.start.date().month(), 1);
    // Months are tried from the end's month back to the start's month, so the first cut-off found
    // inside the period is the latest one.
    for (QDate month(period.end.date().year(), period.end.date().month(), 1); month >= first; month = month.addMonths(-1)) {
        try {
            const QDateTime other = cutOffInMonth(monthEndSetting, month);
            if (within(period, other))
                return other;
        } catch (const MonthEndSettingError&) {
            // A day that month lacks cannot have passed in it.
        }
    }
    // No cut-off falls inside, so the returned one lies outside the period and SplitAtCutOff keeps
    // the period whole.
    return cutOff;
}

std::vector<Period> SplitAtCutOff(const Period& period, const QDateTime& cutOff)
{
    if (!within(period, cutOff))
        return {period};
    // The cut-off ends the first part and starts the second: 24th 09:00 to 25th 20:00 with a
    // cut-off at 25th 18:00 gives 24th 09:00–25th 18:00 and 25th 18:00–25th 20:00.
    return {Period{period.start, cutOff}, Period{cutOff, period.end}};
}

QDateTime NextDailyStart(const std::optional<DailySettlement>& latest, const QDateTime& softwareStart)
{
    return latest ? latest->jssjian : softwareStart;
}

std::optional<QDateTime> MonthStartInDay(const std::vector<DailySettlement>& byStartDescending)
{
    if (byStartDescending.empty())
        return std::nullopt;
    // The later part of a split day begins at the cut-off.
    if (byStartDescending.size() == 2)
        return byStartDescending.front().kssjian;
    // Otherwise the month starts where the front (latest-starting) settlement of that day ended.
    return byStartDescending.front().jssjian;
}

std::optional<QDateTime> MonthEndInDay(const std::vector<DailySettlement>& byEnd)
{
    if (byEnd.empty())
        return std::nullopt;
    // Rows are ordered by end, so the front is the earliest-ending one, which is the part up to
    // the cut-off when the day was split.
    return byEnd.front().jssjian;
}

MonthReprint MonthReprintPeriod(const std::optional<DailySettlement>& firstDaily, const QDate& ksrqi,
                                const QDate& jsrqi, const DayRows& startDayByStartDescending,
                                const DayRows& endDayByEnd)
{
    if (!firstDaily)
        return {std::nullopt, QStringLiteral("此用户没有日结过！")};
    std::optional<QDateTime> start;
    // On the user's first settled day, the month starts at that first settlement's own start
    // rather than at the end of a day.
    if (firstDaily->rqi == ksrqi) {
        start = firstDaily->kssjian;
    } else {
        start = MonthStartInDay(startDayByStartDescending(ksrqi));
        if (!start)
            return {std::nullopt, QStringLiteral("月结开始日期没有日结！")};
    }
    const std::optional<QDateTime> end = MonthEndInDay(endDayByEnd(jsrqi));
    if (!end)
        return {std::nullopt, QStringLiteral("月结结束日期没有日结！")};
    return {Period{*start, *end}, QString()};
}

namespace {

std::vector<DailySettlement> readRows(db::Connection& c, const QString& sql)
{
    const db::ResultSet rs = c.query(sql);
    std::vector<DailySettlement> rows;
    rows.reserve(rs.rows.size());
    for (std::size_t i = 0; i < rs.rows.size(); ++i)
        rows.push_back({rs.value(i, QStringLiteral("rqi")).toDateTime().date(),
                        rs.value(i, QStringLiteral("kssjian")).toDateTime(),
                        rs.value(i, QStringLiteral("jssjian")).toDateTime()});
    return rows;
}

std::optional<DailySettlement> firstOf(std::vector<DailySettlement> rows)
{
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

}  // namespace

std::optional<DailySettlement> LatestDailySettlement(db::Connection& c, int userId)
{
    // Ordered by rqi and then by end, both descending, so the front row is the most recent
    // settlement.
    return firstOf(
        readRows(c, SqlText::format("select * from tjian_sfei_rjie where yhid=%d order by rqi desc,jssjian desc ", userId)));
}

std::optional<DailySettlement> FirstDailySettlement(db::Connection& c, int userId)
{
    return firstOf(readRows(c, SqlText::format("select top 1 * from tjian_sfei_rjie where yhid=%d order by kssjian", userId)));
}

std::vector<DailySettlement> DailySettlementsByStartDescending(db::Connection& c, int userId, const QDate& day)
{
    return readRows(c, SqlText::format("select * from tjian_sfei_rjie where rqi='%s' and yhid=%d order by kssjian desc ",
                                       SettlementDayText(day), userId));
}

std::vector<DailySettlement> DailySettlementsByEnd(db::Connection& c, int userId, const QDate& day)
{
    return readRows(c, SqlText::format("select * from tjian_sfei_rjie where rqi='%s' and yhid=%d order by jssjian ",
                                       SettlementDayText(day), userId));
}

void InsertDailySettlement(db::Connection& c, int userId, const QDate& day, const std::vector<Period>& parts)
{
    // rqi is written as midnight of the day in the settlement time format, and every part of a
    // split day gets the same rqi.
    const QString rqi = SettlementTimeText(QDateTime(day, QTime(0, 0)));
    for (const Period& p : parts)
        c.execute(SqlText::format("insert into tjian_sfei_rjie(yhid, rqi, kssjian, jssjian) values(%d, '%s', '%s', '%s') ",
                                  userId, rqi, SettlementTimeText(p.start), SettlementTimeText(p.end)));
}

void InsertMonthlySettlement(db::Connection& c, int userId, const QDate& day, const QDate& ksrqi, const QDate& jsrqi)
{
    c.execute(SqlText::format("insert into tjian_sfei_yjie(yhid, rqi, ksrqi, jsrqi) values(%d, '%s', '%s', '%s') ", userId,
                              SettlementDayText(day), SettlementDayText(ksrqi), SettlementDayText(jsrqi)));
}

const QString SettledTodayMessage = QStringLiteral("今天已经日结过了，不需要重复日结！");
const QString PeriodChangedMessage =
    QStringLiteral("本收费员已在其他窗口日结，收费日期已改变，请关闭本窗口后重新打开！");

bool SettledOn(db::Connection& c, int userId, const QDate& day)
{
    return c.exists(SqlText::format("select * from tjian_sfei_rjie where yhid=%d and rqi='%s' ", userId,
                                    SettlementDayText(day)));
}

std::optional<QString> RecordDailySettlement(db::Connection& c, int userId, const QDateTime& softwareStart,
                                             const std::vector<Period>& parts)
{
    db::Transaction t(c);
    // The day comes from the server clock, so every workstation settles against the same date.
    const QDate today = core::ServerToday(c).date();
    if (SettledOn(c, userId, today))
        return SettledTodayMessage;
    // The first part must start where the stored settlements say the next period begins; a
    // settlement made meanwhile in another window moves that point, and the function returns
    // before any insert or commit.
    if (parts.empty() || NextDailyStart(LatestDailySettlement(c, userId), softwareStart) != parts.front().start)
        return PeriodChangedMessage;
    InsertDailySettlement(c, userId, today, parts);
    t.commit();
    return std::nullopt;
}

}  // namespace tj::finance
