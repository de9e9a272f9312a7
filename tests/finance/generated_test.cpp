// A cashier's days and months closed through the windows on a generated
// stretch of a centre's work (February and March, charges every working
// morning, units on account paying on the 10th of the next month, cancelled
// visits and withdrawn lines), with the month-end cut-off on the 20th at
// 10:00, amid the morning's charges: the rows recorded, and every figure
// printed compared with sums worked out here from the visit and charge rows.
#include "SettlementWindows.h"
#include "queries/YearGenerator.h"

#include <map>

using namespace settlement_test;
using tj::db::Currency;

namespace {

// One visit as the charge tables hold it.
struct Visit {
    QDateTime charged;   // sfsjian
    bool group = false;  // the person belongs to a unit
    int settlement = 0;  // jzlxing
    QDateTime unitPaid;  // when the unit paid a visit on its account; invalid when it has not
    bool cancelled = false;
    int lines = 0;       // charge lines in force
    Currency amount;     // their sum
};

// A number of visits and their sum.
struct Tally {
    qint64 n = 0;
    Currency sum;
    void add(const Visit& v)
    {
        ++n;
        sum += v.amount;
    }
};

class GeneratedCentre : public Settlements {
protected:
    void SetUp() override
    {
        // The generator loads the demonstration data, parameters included.
        for (const QString& key :
             {tj::schema::ParamCentreName, tj::schema::ParamSoftwareStartTime, tj::schema::ParamMonthEndSetting})
            setParameter(key, QString());
        tj::queries::YearOptions o;
        o.seed = 3;
        o.visits = 700;
        o.units = 10;
        o.firstDay = QDate(2025, 2, 1);
        o.days = 59;  // to March 31st
        tj::queries::GenerateYear(db.connection(), o);
        setParameter(tj::schema::ParamCentreName, QStringLiteral("岚川体检中心"));
        setParameter(tj::schema::ParamSoftwareStartTime, QStringLiteral("2025-02-14 08:00:00"));
        setParameter(tj::schema::ParamMonthEndSetting, QStringLiteral("20 10:00:00"));

        // The tables read one by one and put together here, apart from the
        // statements of the sheet.
        std::map<qint64, bool> inUnit;
        for (const auto& r : db.query(QStringLiteral("select id, dwid from tjian_ryuan")).rows)
            inUnit[r[0].toInteger()] = r[1].toInteger() > 0;
        std::map<qint64, Visit> byId;
        for (const auto& r :
             db.query(QStringLiteral("select id, ryid, sfsjian, jzlxing, jzbzhi, jzsjian, zxbzhi from tjian_sfei_main")).rows) {
            Visit v;
            v.group = inUnit.at(r[1].toInteger());
            v.charged = r[2].toDateTime();
            v.settlement = int(r[3].toInteger());
            if (r[4].toInteger() == 1)
                v.unitPaid = r[5].toDateTime();
            v.cancelled = r[6].toInteger() == 1;
            byId[r[0].toInteger()] = v;
        }
        for (const auto& r : db.query(QStringLiteral("select sfid, ssje, hsbzhi from tjian_sfei_sub")).rows) {
            if (r[2].toInteger() != 1)
                continue;
            Visit& v = byId.at(r[0].toInteger());
            ++v.lines;
            v.amount += r[1].toCurrency();
        }
        for (const auto& [id, v] : byId)
            visits.push_back(v);
        // The sheet counts examination numbers; here every visit has its own.
        ASSERT_EQ(db.scalar(QStringLiteral("select count(distinct tjhao) from tjian_sfei_main")).toInteger(),
                  qint64(visits.size()));
    }

    // The texts of the sheet's table and remarks for the charges of a period.
    QStringList expected(const Period& p) const
    {
        Tally account, returned, groupCash, individualCash, cancelledGroup, cancelledIndividual;
        auto in = [&](const QDateTime& t) { return t.isValid() && p.start <= t && t <= p.end; };
        for (const Visit& v : visits) {
            if (v.lines == 0 || !in(v.charged))
                continue;
            if (v.cancelled) {
                (v.group ? cancelledGroup : cancelledIndividual).add(v);
            } else if (v.group && v.settlement == 2) {
                account.add(v);
                if (in(v.unitPaid))
                    returned.add(v);
            } else if (v.settlement == 1) {
                (v.group ? groupCash : individualCash).add(v);
            }
        }
        auto n = [](qint64 k) { return QString::number(k); };
        auto m = [](const Currency& c) { return c.toString(2); };
        return {QStringLiteral("团检"), n(account.n), m(account.sum), n(returned.n), m(returned.sum), n(groupCash.n),
                m(groupCash.sum), m(returned.sum + groupCash.sum),
                QStringLiteral("散检"), n(individualCash.n), m(individualCash.sum), m(individualCash.sum),
                QStringLiteral("合计"), n(account.n), m(account.sum), n(returned.n), m(returned.sum),
                n(groupCash.n + individualCash.n), m(groupCash.sum + individualCash.sum),
                m(returned.sum + groupCash.sum + individualCash.sum),
                QStringLiteral("１、团检注销人数（记帐＋现结）共%1人，共计金额：%2元；").arg(n(cancelledGroup.n), m(cancelledGroup.sum)),
                QStringLiteral("２、散检注销人数（现结）共%1人，共计金额：%2元。")
                    .arg(n(cancelledIndividual.n), m(cancelledIndividual.sum))};
    }

    // The same texts as printed.
    static QStringList printed(const tj::report::Document& doc)
    {
        QStringList out;
        for (const QString& row : {QStringLiteral("团检"), QStringLiteral("散检"), QStringLiteral("合计")})
            out << row << sheetRow(doc, row);
        for (const QString& t : doc.texts(0))
            if (t.startsWith(QStringLiteral("１、")) || t.startsWith(QStringLiteral("２、")))
                out << t;
        return out;
    }

    // The sheet `i` sent to the printer covers `p` and shows its figures.
    void checkSheet(std::size_t i, const Period& p, const QString& title)
    {
        ASSERT_LT(i, out.sent.size());
        const tj::report::Document& doc = sheet(i);
        EXPECT_TRUE(doc.texts(0).contains(title));
        EXPECT_EQ(periodOf(doc), SettlementTimeText(p.start) + QStringLiteral(" 至 ") + SettlementTimeText(p.end));
        EXPECT_EQ(printed(doc), expected(p));
    }

    // The cashier's daily settlements as recorded, in the order of their periods.
    std::vector<DailySettlement> recorded()
    {
        std::vector<DailySettlement> rows;
        for (const auto& r : db.query(SqlText::format("select rqi, kssjian, jssjian from tjian_sfei_rjie where yhid=%d "
                                                      "order by jssjian, kssjian",
                                                      cashier))
                                 .rows) {
            EXPECT_EQ(r[0].toDateTime().time(), QTime(0, 0));  // the day, at midnight
            rows.push_back({r[0].toDateTime().date(), r[1].toDateTime(), r[2].toDateTime()});
        }
        return rows;
    }

    // Closes the day at `when` through the daily window and checks the rows
    // it added and the sheets it printed; returns the periods recorded.
    std::vector<Period> closeDay(const char* when)
    {
        SCOPED_TRACE(when);
        serverAt(when);
        const std::size_t before = recorded().size(), sheets = out.sent.size();
        TFSfyRjie w;
        w.show();
        EXPECT_TRUE(w.BtnRj->isEnabled()) << w.LbInfo->text().toStdString();
        dialogs.answer(true);
        w.BtnRjClick();
        w.close();
        std::vector<Period> parts;
        const std::vector<DailySettlement> rows = recorded();
        for (std::size_t i = before; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].rqi, at(when).date());
            parts.push_back({rows[i].kssjian, rows[i].jssjian});
        }
        EXPECT_EQ(out.sent.size() - sheets, parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i)
            checkSheet(sheets + i, parts[i], QStringLiteral("日结帐清单"));
        return parts;
    }

    // Closes the month through the monthly window (opened before at the
    // same moment) and checks its row and sheet.
    void closeMonth(TFSfyYjie& w, const Period& p, const char* ksrqi)
    {
        ASSERT_TRUE(w.BtnYj->isEnabled()) << w.LbInfo->text().toStdString();
        EXPECT_EQ(w.period(), p);
        dialogs.answer(true);
        w.BtnYjClick();
        const auto rs = db.query(
            SqlText::format("select ksrqi, jsrqi from tjian_sfei_yjie where yhid=%d order by id desc", cashier));
        ASSERT_FALSE(rs.rows.empty());
        EXPECT_EQ(SettlementDayText(rs.rows[0][0].toDateTime().date()), QString::fromUtf8(ksrqi));
        EXPECT_EQ(rs.rows[0][1].toDateTime().date(), p.end.date());
        checkSheet(out.sent.size() - 1, p, QStringLiteral("月结帐清单"));
    }

    std::vector<Visit> visits;
};

TEST_F(GeneratedCentre, AWeekAndTwoMonthsClosedThroughTheWindows)
{
    // The first week: Saturday's half day, Sunday left out, the cut-off day
    // closed in the evening.
    std::vector<Period> days;
    for (const char* when : {"2025-02-15 12:10:00", "2025-02-17 17:40:00", "2025-02-18 18:05:00", "2025-02-19 17:55:00",
                             "2025-02-20 17:30:00"})
        for (const Period& p : closeDay(when))
            days.push_back(p);
    ASSERT_EQ(days.size(), 6u);
    EXPECT_EQ(days[4], (Period{at("2025-02-19 17:55:00"), at("2025-02-20 10:00:00")}));
    EXPECT_EQ(days[5], (Period{at("2025-02-20 10:00:00"), at("2025-02-20 17:30:00")}));

    // The first month, on the cut-off day: its start picked from the list
    // (the oldest row), its end the cut-off.
    const Period first{at("2025-02-14 08:00:00"), at("2025-02-20 10:00:00")};
    {
        TFSfyYjie w;
        w.show();
        ASSERT_TRUE(w.BtnKsrq->isEnabled());
        pick(5);
        w.BtnKsrqClick();
        closeMonth(w, first, "2025-02-15");
    }

    // The rest of the next week, then a day a week, the unit payments of
    // the 10th among them, to the next cut-off day.
    for (const char* when : {"2025-02-21 17:35:00", "2025-02-24 18:20:00", "2025-02-25 17:45:00", "2025-02-26 17:50:00",
                             "2025-03-03 17:50:00", "2025-03-10 18:00:00", "2025-03-17 17:40:00", "2025-03-19 17:45:00",
                             "2025-03-20 17:35:00"})
        for (const Period& p : closeDay(when))
            days.push_back(p);

    // Every period recorded follows on from the one before, from the
    // software's start, split exactly at the two cut-offs.
    const std::vector<DailySettlement> rows = recorded();
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows.front().kssjian, at("2025-02-14 08:00:00"));
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].kssjian, rows[i - 1].jssjian) << i;
    EXPECT_EQ(rows[14].jssjian, at("2025-03-20 10:00:00"));
    EXPECT_EQ(rows[14].rqi, rows[15].rqi);

    // The second month follows on at the first one's cut-off and ends at this one's.
    const Period second{first.end, at("2025-03-20 10:00:00")};
    {
        TFSfyYjie w;
        w.show();
        EXPECT_FALSE(w.BtnKsrq->isEnabled());
        closeMonth(w, second, "2025-02-20");
    }
    if (const QString dir = qEnvironmentVariable("TJ_SHOTS"); !dir.isEmpty())
        sheet(out.sent.size() - 1).renderPage(0, 100).save(dir + QStringLiteral("/monthly_sheet.png"));
    // What the fixture puts on the second month's sheet besides cash.
    const QStringList secondMonth = expected(second);
    EXPECT_NE(secondMonth[3], QStringLiteral("0")) << "units paying back in the month";
    EXPECT_NE(secondMonth[1], QStringLiteral("0")) << "visits on account";
    EXPECT_NE(secondMonth[5], QStringLiteral("0")) << "group visits paid on the spot";
    EXPECT_FALSE(secondMonth[20].contains(QStringLiteral("共0人"))) << "cancelled group visits";

    // The daily sheets of the second month add up to its sheet: the
    // earlier part of the first cut-off day is not in it again.
    Tally cash;
    for (const Period& d : days)
        if (second.start <= d.start && d.end <= second.end) {
            const QStringList e = expected(d);
            cash.n += e[9].toLongLong() + e[5].toLongLong();
            cash.sum += *Currency::fromString(e[10]) + *Currency::fromString(e[6]);
        }
    EXPECT_EQ(QString::number(cash.n), secondMonth[17]);
    EXPECT_EQ(cash.sum.toString(2), secondMonth[18]);

    // Both months printed again, over the same periods with the same figures.
    TFSfyYjBda again;
    again.show();
    const std::size_t printedBefore = out.sent.size();
    for (int row : {1, 0}) {
        pick(row);
        again.BtnCxrqClick();
        again.BtnBdClick();
    }
    checkSheet(printedBefore, first, QStringLiteral("月结帐清单（补打）"));
    checkSheet(printedBefore + 1, second, QStringLiteral("月结帐清单（补打）"));
}

}  // namespace
