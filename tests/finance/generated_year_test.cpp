// The settlements of a generated year as the windows find them: the
// generator keeps the centre's month-end cut-off (the 25th at 18:00 here)
// and starts the software on the year's first day; its cashiers' daily
// settlements follow on from there, split at each cut-off, and their months
// end at the cut-offs. The windows opened the day after the year carry on
// where the generated rows end, and a generated month printed again covers
// its period.
#include "SettlementWindows.h"
#include "queries/YearGenerator.h"
#include "schema/Schema.h"

#include <map>

using namespace settlement_test;

namespace {

tj::queries::YearOptions twoMonths()
{
    tj::queries::YearOptions o;
    o.seed = 5;
    o.visits = 60;
    o.units = 2;
    o.firstDay = QDate(2025, 3, 1);
    o.days = 62;  // to May 1st: the cut-offs of March 25th (a Tuesday) and April 25th (a Friday)
    return o;
}

QString parameter(tj::test::TestDatabase& db, const QString& key)
{
    return db.scalar(SqlText::format("select zhi from tjian_csszhi where jian='%s'", key)).toString();
}

TEST_F(Settlements, AGeneratedYearCarriesOnInTheWindows)
{
    // The demonstration catalogue brings its own parameters; the centre then
    // sets its cut-off.
    for (const QString& key :
         {tj::schema::ParamCentreName, tj::schema::ParamSoftwareStartTime, tj::schema::ParamMonthEndSetting})
        setParameter(key, QString());
    tj::schema::loadDemoData(db.connection());
    setParameter(tj::schema::ParamMonthEndSetting, QStringLiteral("25 18:00:00"));
    tj::queries::GenerateYear(db.connection(), twoMonths());
    EXPECT_EQ(parameter(db, tj::schema::ParamMonthEndSetting), QStringLiteral("25 18:00:00"));
    EXPECT_EQ(parameter(db, tj::schema::ParamSoftwareStartTime), QStringLiteral("2025-03-01 00:00:00"));

    // Every generated cashier's days follow on from the software's start,
    // each row dated by its day at midnight; the day after a cut-off (the
    // 25th closed at 17:30) has exactly two rows that meet at the cut-off.
    const std::vector<qint64> cashiers = [&] {
        std::vector<qint64> ids;
        for (const auto& r : db.query(QStringLiteral("select distinct yhid from tjian_sfei_rjie order by yhid")).rows)
            ids.push_back(r[0].toInteger());
        return ids;
    }();
    ASSERT_EQ(cashiers.size(), 3u);
    for (const qint64 id : cashiers) {
        SCOPED_TRACE(id);
        const auto rs = db.query(SqlText::format(
            "select rqi, kssjian, jssjian from tjian_sfei_rjie where yhid=%d order by jssjian, kssjian", int(id)));
        ASSERT_FALSE(rs.rows.empty());
        QStringList faults;
        std::map<QDate, QStringList> byDay;
        QDateTime previousEnd = at("2025-03-01 00:00:00");
        for (const auto& r : rs.rows) {
            const QDateTime rqi = r[0].toDateTime(), start = r[1].toDateTime(), end = r[2].toDateTime();
            const QString row = SettlementTimeText(start) + QStringLiteral("~") + SettlementTimeText(end);
            if (rqi.time() != QTime(0, 0))
                faults << QStringLiteral("rqi %1 of %2").arg(SettlementTimeText(rqi), row);
            if (start != previousEnd)
                faults << QStringLiteral("%1 after %2").arg(row, SettlementTimeText(previousEnd));
            previousEnd = end;
            byDay[rqi.date()] << row;
        }
        EXPECT_EQ(faults, QStringList());
        EXPECT_EQ(previousEnd, at("2025-05-01 17:30:00"));
        QStringList split;
        for (const auto& [day, rows] : byDay)
            if (rows.size() != 1)
                split << SettlementDayText(day) + QStringLiteral(": ") + rows.join(QStringLiteral(", "));
        EXPECT_EQ(split, (QStringList{
                             QStringLiteral("2025-03-26: 2025-03-25 17:30:00~2025-03-25 18:00:00, "
                                            "2025-03-25 18:00:00~2025-03-26 17:30:00"),
                             QStringLiteral("2025-04-26: 2025-04-25 17:30:00~2025-04-25 18:00:00, "
                                            "2025-04-25 18:00:00~2025-04-26 17:30:00"),
                         }));
    }

    // One of them at his desk the day after the year.
    cashier = int(cashiers.front());
    tj::core::Session::current().CurrentUserId = cashier;
    // Each month settled on the day its cut-off split, the first one from
    // the day of his first daily settlement.
    EXPECT_EQ(monthlyRows(), (QStringList{QStringLiteral("2025-03-26 2025-03-01~2025-03-26"),
                                          QStringLiteral("2025-04-26 2025-03-26~2025-04-26")}));
    serverAt("2025-05-02 17:40:00");
    {
        TFSfyRjie w;
        w.show();
        ASSERT_TRUE(w.BtnRj->isEnabled()) << w.LbInfo->text().toStdString();
        EXPECT_EQ(shown(w), QStringLiteral("2025-05-01 17:30:00 至 2025-05-02 17:40:00"));
        dialogs.answer(true);
        w.BtnRjClick();
    }
    {
        // The month after the generated ones starts at April's cut-off.
        TFSfyYjie w;
        w.show();
        EXPECT_TRUE(w.BtnYj->isEnabled()) << w.LbInfo->text().toStdString();
        EXPECT_FALSE(w.BtnKsrq->isEnabled());
        EXPECT_EQ(shown(w), QStringLiteral("2025-04-25 18:00:00 至 2025-05-02 17:40:00"));
    }

    // Both generated months printed again: the first from the software's
    // start, the second from the first one's cut-off.
    TFSfyYjBda again;
    again.show();
    for (const auto& [row, period] : std::vector<std::pair<int, QString>>{
             {1, QStringLiteral("2025-03-01 00:00:00 至 2025-03-25 18:00:00")},
             {0, QStringLiteral("2025-03-25 18:00:00 至 2025-04-25 18:00:00")}}) {
        pick(row);
        again.BtnCxrqClick();
        EXPECT_TRUE(again.isChosen()) << again.LbInfo->text().toStdString();
        EXPECT_EQ(shown(again), period);
    }
}

TEST_F(Settlements, AGeneratedYearRefusesACutOffSomeMonthLacks)
{
    // The 30th: none in February, amid the year; refused before anything is written.
    setParameter(tj::schema::ParamMonthEndSetting, QStringLiteral("30 18:00:00"));
    const qint64 users = count(QStringLiteral("select count(*) from pub_yhu"));
    auto o = twoMonths();
    o.firstDay = QDate(2025, 1, 20);
    EXPECT_THROW(tj::queries::GenerateYear(db.connection(), o), MonthEndSettingError);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pub_yhu")), users);
    EXPECT_EQ(parameter(db, tj::schema::ParamSoftwareStartTime), QStringLiteral("2024-05-20 08:00:00"));
}

}  // namespace
