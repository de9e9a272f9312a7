// Unit receipts: per unit, what was charged to its account in a range (by
// charge time), what it paid in the range (by payment time, whenever
// charged) and what it still owed at the range's end, on a small fixture
// whose payments fall in later months; the visits behind each figure and
// the printed lists.
#include "queries/TFPrint_DwHkCxun.h"
#include "QueryFixture.h"
#include "platform/ui/DateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

using namespace tj;
using db::Currency;
using db::SqlText;
using Figure = queries::TFPrint_DwHkCxun::Figure;

// One visit of the fixture: its unit, when it was charged, its amount, when
// the unit paid for it (empty: not yet), and what else became of it.
struct Charge {
    int unitIndex;
    int number;
    QString charged;
    QString amount;
    QString paid;
    bool cancelled = false;
    bool linesRemoved = false;
    bool paidOnTheSpot = false;
};

class UnitReceipts : public tj::test::QueryTest {
protected:
    UnitReceipts()
    {
        units = {db.addUnit({.name = QStringLiteral("东方机械"), .settlement = 2}),
                 db.addUnit({.name = QStringLiteral("华信科技"), .settlement = 2})};
        const int ks = db.addDepartment(QStringLiteral("内科"));
        const int item = db.addItem({.ksid = ks, .name = QStringLiteral("心率")});
        const int zh = db.addCombinedItem({.ksid = ks, .name = QStringLiteral("内科检查"), .price = 100, .members = {item}});
        charges = {
            {0, 1, "2024-05-20 10:00:00", "100.00", "2024-06-10 09:00:00"},  // charged in May, paid in June
            {0, 2, "2024-06-03 08:00:00", "200.00", "2024-07-05 15:00:00"},  // charged in June, paid in July
            {0, 3, "2024-06-15 08:00:00", "300.00", ""},
            {0, 4, "2024-06-20 08:00:00", "400.00", "2024-06-25 08:00:00"},
            {0, 5, "2024-06-21 08:00:00", "500.00", "", true},
            {0, 6, "2024-06-22 08:00:00", "600.00", "", false, true},
            {0, 7, "2024-04-01 08:00:00", "700.00", ""},
            {0, 8, "2024-07-02 08:00:00", "800.00", ""},
            {0, 9, "2024-06-05 08:00:00", "900.00", "", false, false, true},
            {0, 10, "2024-06-30 23:59:59", "10.50", "2024-07-01 00:00:00"},
            {0, 11, "2024-05-31 23:59:59", "20.25", "2024-06-01 00:00:00"},
            {1, 1, "2024-06-10 08:00:00", "55.55", ""},
        };
        for (const Charge& c : charges) {
            const int unit = units[std::size_t(c.unitIndex)];
            const int person = db.addPerson({.name = QStringLiteral("职工%1").arg(c.number), .dwid = unit});
            const int visit = db.addVisit({.ryid = person, .tjhao = number(c), .zhxmids = {zh},
                                           .settlement = c.paidOnTheSpot ? 1 : 2, .registeredAt = c.charged});
            db.execute(SqlText::format("update tjian_sfei_sub set ysje=%s, ssje=%s where sfid=%d", c.amount, c.amount, visit));
            if (!c.paid.isEmpty())
                db.execute(SqlText::format("update tjian_sfei_main set jzbzhi=1, jzsjian='%s' where id=%d", c.paid, visit));
            if (c.cancelled)
                db.execute(SqlText::format("update tjian_sfei_main set zxbzhi=1, zxsjian='%s' where id=%d", c.charged, visit));
            if (c.linesRemoved)
                db.execute(SqlText::format("update tjian_sfei_sub set hsbzhi=0 where sfid=%d", visit));
        }
    }

    QString number(const Charge& c) const { return QStringLiteral("%1-%2").arg(units[std::size_t(c.unitIndex)]).arg(c.number); }

    // The visits behind a figure of one unit over [from, to], worked out
    // from the fixture: on account, in force, and charged, paid, or owed.
    QStringList expected(int unitIndex, Figure f, const QString& from, const QString& to) const
    {
        QStringList out;
        for (const Charge& c : charges) {
            if (c.unitIndex != unitIndex || c.cancelled || c.linesRemoved || c.paidOnTheSpot)
                continue;
            const bool in = f == Figure::Billed     ? within(c.charged, from, to)
                            : f == Figure::Received ? within(c.paid, from, to)
                                                    : c.charged <= to && (c.paid.isEmpty() || c.paid > to);
            if (in)
                out << number(c);
        }
        return out;
    }
    Currency amountOf(const QStringList& numbers) const
    {
        Currency sum;
        for (const Charge& c : charges)
            if (numbers.contains(number(c)))
                sum = sum + *Currency::fromString(c.amount);
        return sum;
    }

    static void range(queries::TFPrint_DwHkCxun& w, QDate from, QDate to)
    {
        w.DtpBegin->setDate(from);
        w.DtpEnd->setDate(to);
    }

    std::vector<int> units;
    std::vector<Charge> charges;
};

TEST_F(UnitReceipts, ChargedPaidAndOwedPerUnitWithPaymentsInALaterMonth)
{
    queries::TFPrint_DwHkCxun w;
    w.show();
    EXPECT_FALSE(w.ChkDwei->isChecked());  // every unit
    range(w, QDate(2024, 6, 1), QDate(2024, 6, 30));
    w.BtnQueryClick();
    const QString from = QStringLiteral("2024-06-01 00:00:00"), to = QStringLiteral("2024-06-30 23:59:59");
    ASSERT_EQ(w.Grid->rowCount(), 2);
    const std::pair<Figure, const char*> figures[] = {
        {Figure::Billed, "jz"}, {Figure::Received, "hk"}, {Figure::Outstanding, "whk"}};
    for (int u = 0; u < 2; ++u) {
        const int row = w.Grid->displayRows()[std::size_t(u)];
        EXPECT_EQ(w.Grid->displayText(row, 0), u == 0 ? QStringLiteral("东方机械") : QStringLiteral("华信科技"));
        for (const auto& [f, prefix] : figures) {
            const QStringList visits = expected(u, f, from, to);
            EXPECT_EQ(w.Grid->displayText(row, w.Grid->columnIndex(QLatin1String(prefix) + QStringLiteral("rci"))),
                      QString::number(visits.size()))
                << prefix;
            EXPECT_EQ(w.Grid->displayText(row, w.Grid->columnIndex(QLatin1String(prefix) + QStringLiteral("je"))),
                      amountOf(visits).toString(2))
                << prefix;
        }
    }
    // The figures of 东方机械 in June, as the cashier counts them.
    const int first = w.Grid->displayRows()[0];
    EXPECT_EQ(w.Grid->displayText(first, w.Grid->columnIndex("jzje")), QStringLiteral("910.50"));
    EXPECT_EQ(w.Grid->displayText(first, w.Grid->columnIndex("hkje")), QStringLiteral("520.25"));
    EXPECT_EQ(w.Grid->displayText(first, w.Grid->columnIndex("whkje")), QStringLiteral("1210.50"));
    EXPECT_EQ(w.Grid->summaryText(2), QStringLiteral("966.05"));  // billed, both units

    // A double click on 东方机械's 回款金额: the visits paid in June, on the detail tab.
    w.Grid->setCurrentRow(first);
    w.Grid->view()->setCurrentIndex(w.Grid->view()->currentIndex().siblingAtColumn(w.Grid->columnIndex("hkje")));
    emit w.Grid->view()->doubleClicked(w.Grid->view()->currentIndex());
    EXPECT_EQ(w.PageControl->currentIndex(), 1);
    EXPECT_TRUE(w.RbHk->isChecked());
    EXPECT_EQ(column(w.GridMx, 0), expected(0, Figure::Received, from, to));
    EXPECT_EQ(w.GridMx->summaryText(1), QStringLiteral("520.25"));
    w.RbWhk->setChecked(true);
    EXPECT_EQ(column(w.GridMx, 0), expected(0, Figure::Outstanding, from, to));
    EXPECT_EQ(column(w.GridMx, 0).size(), 4);

    // 打印 prints the list in front: the detail, titled with the unit and the figure.
    const auto detail = printed([&] { w.BtnPrintClick(); });
    ASSERT_GE(detail.size(), 7u);
    EXPECT_EQ(detail[0].value(0), QStringLiteral("东方机械未回款明细"));
    EXPECT_EQ(detail[1].value(0), QStringLiteral("日期：2024-06-01 00:00:00 至 2024-06-30 23:59:59"));
    EXPECT_EQ(detail[3].value(0), expected(0, Figure::Outstanding, from, to).value(0));
    w.PageControl->setCurrentIndex(0);
    const auto summary = printed([&] { w.BtnPrintClick(); });
    ASSERT_GE(summary.size(), 5u);
    EXPECT_EQ(summary[0].value(0), QStringLiteral("单位回款查询"));
    EXPECT_EQ(summary[3].value(0), QStringLiteral("东方机械"));
    EXPECT_EQ(summary[4].value(0), QStringLiteral("华信科技"));

    // July for 东方机械 alone: June's charges paid in July count as July's receipts.
    w.ChkDwei->setChecked(true);
    choose(w.CmbDwei, QStringLiteral("东方机械"));
    range(w, QDate(2024, 7, 1), QDate(2024, 7, 31));
    w.BtnQueryClick();
    ASSERT_EQ(w.Grid->rowCount(), 1);
    const int july = w.Grid->displayRows()[0];
    EXPECT_EQ(w.Grid->displayText(july, w.Grid->columnIndex("jzje")), QStringLiteral("800.00"));
    EXPECT_EQ(w.Grid->displayText(july, w.Grid->columnIndex("hkje")), QStringLiteral("210.50"));
    EXPECT_EQ(w.Grid->displayText(july, w.Grid->columnIndex("whkje")), QStringLiteral("1800.00"));
    EXPECT_EQ(w.Grid->displayText(july, w.Grid->columnIndex("hkrci")), QStringLiteral("2"));

    // Before any charge: nothing at all.
    range(w, QDate(2024, 1, 1), QDate(2024, 1, 31));
    w.BtnQueryClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("无查询结果！"));
}

// The window as a cashier opens it: this month so far, every unit, the
// detail reached with the keyboard.
TEST_F(UnitReceipts, OpensOnTheMonthAndWorksWithTheKeyboard)
{
    queries::TFPrint_DwHkCxun w;
    w.show();
    QApplication::setActiveWindow(&w);
    const QDate today = db.scalar(QStringLiteral("select getdate()")).toDateTime().date();
    EXPECT_EQ(w.DtpEnd->date(), today);
    EXPECT_EQ(w.DtpBegin->date(), QDate(today.year(), today.month(), 1));
    range(w, QDate(2024, 6, 1), QDate(2024, 6, 30));
    QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(250);
    ASSERT_EQ(w.Grid->rowCount(), 2);
    w.resize(1024, 768);
    shot(&w, QStringLiteral("TFPrint_DwHkCxun"));
    w.Grid->view()->setFocus();
    w.Grid->setCurrentRow(w.Grid->displayRows()[1]);
    QTest::keyClick(w.Grid->view(), Qt::Key_Return);  // the figure of the current column: 单位名称 keeps 记帐
    EXPECT_EQ(w.PageControl->currentIndex(), 1);
    EXPECT_EQ(column(w.GridMx, 0), (QStringList{QStringLiteral("%1-1").arg(units[1])}));
    EXPECT_EQ(w.LblDwei->text(), QStringLiteral("单位：华信科技"));
    shot(&w, QStringLiteral("TFPrint_DwHkCxun_detail"));
}

}  // namespace
