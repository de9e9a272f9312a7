/*
 * Computes twenty named statistics lines for a registration range. A few SQL counts and two row
 * sets fill a StatisticsCounts, and lineValue derives every line's text from it. RunExamStatistics
 * walks the lines in order, queries what each line needs, and writes each name and value into the
 * temporary #tjian_sjcxun table, which CreateStatisticsTable must have created on the connection.
 * StatisticsLines rebuilds the same lines from the counts alone, and IncomeBySettlement folds the
 * received amounts per settlement type into three chart slices.
 */
#include "queries/ExamStatistics.h"

#include "platform/db/SqlText.h"
#include "platform/db/WorkingTable.h"
#include "schema/Names.h"

#include <array>
#include <optional>
#include <set>

namespace tj::queries {

using db::Currency;
using db::SqlText;

namespace {

// A name's position is the line index that lineValue, StatisticsStatement and RunExamStatistics
// switch on, so reordering the names changes what every line computes.
const std::array<const char*, 20> LineNames = {
    "总档案号数", "总体检号数", "未检人数", "检中人数", "检完人数",
    "注销人数", "已检（检中＋检完）百分比（％）", "检中百分比（％）", "检完百分比（％）", "注销百分比（％）",
    "体检组合项目数", "人均体检组合项目数", "组合项目检查完成数", "检查完成百分比（％）", "体检项目数",
    "人均体检项目数", "（按收费）总收入", "（按收费）人均收入", "（按项目定价）总收入", "（按项目定价）人均收入",
};

// A quotient as money: rounded to four decimals; 0 when the divisor is not positive.
Currency quotient(double dividend, double divisor, double factor = 1)
{
    if (divisor <= 0)
        return Currency();
    return Currency::fromDouble(dividend / divisor * factor);
}

// Keeps two decimals of the already rounded quotient; for example, 3 of 8 becomes 37.50 followed
// by the full-width percent sign.
QString percent(Currency c)
{
    return c.toString(2) + QStringLiteral("％");
}

QString whole(qint64 n)
{
    return QString::number(n);
}

// The value of line k (0-based) from the counts.
QString lineValue(int k, const StatisticsCounts& n)
{
    // Visits without the cancelled ones: the divisor of the per-person averages at k 11, 17 and
    // 19.
    const double visits = double(n.A - n.X);
    switch (k) {
    case 0: return whole(n.persons);
    case 1: return whole(n.A);
    case 2: return whole(n.N1);
    case 3: return whole(n.N2);
    case 4: return whole(n.N3);
    case 5: return whole(n.X);
    // The percent lines divide by all visits, cancelled ones included; for example, N2 3, N3 2 and
    // A 10 give 50.00％.
    case 6: return percent(quotient(double(n.N2 + n.N3), double(n.A), 100));
    case 7: return percent(quotient(double(n.N2), double(n.A), 100));
    case 8: return percent(quotient(double(n.N3), double(n.A), 100));
    case 9: return percent(quotient(double(n.X), double(n.A), 100));
    case 10: return whole(n.Z);
    case 11: return quotient(double(n.Z), visits).toString(2);
    case 12: return whole(n.Zc);
    case 13: return percent(quotient(double(n.Zc), double(n.Z), 100));
    case 14: return whole(n.I);
    case 15: return quotient(double(n.I), double(n.A)).toString(2);
    case 16: return n.S.toString(2);
    case 17: return quotient(n.S.toDouble(), visits).toString(2);
    case 18: return n.T.toString(2);
    case 19: return quotient(n.T.toDouble(), visits).toString(2);
    default: return QString();
    }
}

qint64 count(db::Connection& c, const QString& sql)
{
    return c.scalar(sql).toInteger();  // no row and NULL read as 0
}

}  // namespace

std::vector<StatisticsLine> StatisticsLines(const StatisticsCounts& counts)
{
    std::vector<StatisticsLine> out;
    for (int k = 0; k < int(LineNames.size()); ++k)
        out.push_back({QString::fromUtf8(LineNames[std::size_t(k)]), lineValue(k, counts)});
    return out;
}

void CreateStatisticsTable(db::Connection& c)
{
    db::WorkingTable table(c, QStringLiteral("#tjian_sjcxun"),
                           {db::IdentityColumn(QStringLiteral("id")), db::TextColumn(QStringLiteral("tjxmmcheng"), 200, true),
                            db::TextColumn(QStringLiteral("szhi"), 100, true)});
    table.create();
}

QString StatisticsStatement(int line, const QString& b, const QString& e)
{
    // The status of lines 3 to 5.
    const auto status = [line] {
        // k 2 selects visits not yet examined, k 3 those being examined, and k 4 the completed
        // ones.
        return line == 2 ? schema::StatusNotExamined : line == 3 ? schema::StatusExamining : schema::StatusCompleted;
    };
    switch (line) {
    // This is the only statement that writes: it inserts its count itself, and the run reads the
    // value back.
    case 0: return QStringLiteral("insert into #tjian_sjcxun(tjxmmcheng, szhi) select '总档案号数', count(*) from tjian_ryuan ");
    case 1: return SqlText::format("select count(*) from tjian_sfei_main where sfsjian between '%s' and '%s' ", b, e);
    case 2:
    case 3:
    case 4:
        return SqlText::format("select count(*) from tjian_sfei_main where zxbzhi=0 and tjztai='%s' and sfsjian between "
                               "'%s' and '%s' ",
                               status(), b, e);
    // Cancelled visits are picked by their cancellation time, not by their registration time.
    case 5: return SqlText::format("select count(*) from tjian_sfei_main where zxbzhi=1 and zxsjian between '%s' and '%s' ", b, e);
    case 10:
        // Lines 11, 13 and 15 count different combined items, examined
        // combined items and items of the same result rows: their different
        // triples are few, and one pass over the rows gives all three counts.
        return SqlText::format("select distinct a.zhxmid, a.xmid, a.jcbzhi from tjian_jguo a   inner join tjian_sfei_main b "
                               "on b.tjhao=a.tjhao where b.zxbzhi=0 and b.sfsjian between '%s' and '%s' ",
                               b, e);
    case 16:
        // Lines 17 and 19, by settlement type for the income chart.
        return SqlText::format("select b.jzlxing, sum(a.ssje), sum(a.ysje) from tjian_sfei_sub a   inner join "
                               "tjian_sfei_main b on b.id=a.sfid where a.hsbzhi=1 and b.zxbzhi=0 and b.sfsjian between "
                               "'%s' and '%s' group by b.jzlxing ",
                               b, e);
    // An empty statement marks a line whose value needs no query of its own.
    default: return QString();  // computed from the counts or from the rows of line 11 or 17
    }
}

namespace {

// Z, Zc and I from the different (combined item, item, examined) triples: a
// NULL id is one value of its own, as a group of its own would be.
void countDifferent(const db::ResultSet& triples, StatisticsCounts& n)
{
    // std::optional orders nullopt before every value, so all NULL ids collapse into one set
    // entry. Example: the triples (5,1,1), (5,2,0) and (NULL,3,1) give Z 2, Zc 2 and I 3.
    std::set<std::optional<qint64>> combined, examined, items;
    const auto key = [](const db::Value& v) { return v.isNull() ? std::nullopt : std::optional<qint64>(v.toInteger()); };
    for (const auto& row : triples.rows) {
        combined.insert(key(row[0]));
        items.insert(key(row[1]));
        // Only a flag of exactly 1 counts a combined item as examined; NULL or any other value
        // does not.
        if (!row[2].isNull() && row[2].toInteger() == 1)
            examined.insert(key(row[0]));
    }
    n.Z = qint64(combined.size());
    n.Zc = qint64(examined.size());
    n.I = qint64(items.size());
}

void sumAmounts(const db::ResultSet& byType, StatisticsCounts& n)
{
    for (const auto& row : byType.rows) {
        n.S += row[1].toCurrency();
        n.T += row[2].toCurrency();
        // Each settlement type's received sum is kept for IncomeBySettlement, while the expected
        // sums only add to T.
        n.receivedByType.emplace_back(row[0].toInteger(), row[1].toCurrency());
    }
}

}  // namespace

bool RunExamStatistics(db::Connection& c, const QString& b, const QString& e, StatisticsCounts& n,
                       const StatisticsStep& step)
{
    // The counts are reset so that a repeated run does not add onto an earlier S, T or type list.
    n = StatisticsCounts();
    c.execute(QStringLiteral("truncate table #tjian_sjcxun"));
    for (int k = 0; k < int(LineNames.size()); ++k) {
        // Stopping empties the table, so a stopped run leaves no partial lines.
        if (step && !step(k)) {
            c.execute(QStringLiteral("truncate table #tjian_sjcxun"));
            return false;
        }
        const QString sql = StatisticsStatement(k, b, e);
        // Lines run in ascending order, so every count a derived line reads is already in n when
        // its value is computed. This covers A and X for the percents, the triples at 10 and the
        // sums at 16.
        switch (k) {
        case 0:
            c.execute(sql);
            n.persons = count(c, QStringLiteral("select szhi from #tjian_sjcxun where tjxmmcheng='总档案号数'"));
            continue;
        case 1: n.A = count(c, sql); break;
        case 2: n.N1 = count(c, sql); break;
        case 3: n.N2 = count(c, sql); break;
        case 4: n.N3 = count(c, sql); break;
        case 5: n.X = count(c, sql); break;
        case 10: countDifferent(c.query(sql), n); break;
        case 16: sumAmounts(c.query(sql), n); break;
        default: break;
        }
        c.execute(SqlText::format("insert into #tjian_sjcxun(tjxmmcheng, szhi) values('%s', '%s') ",
                                  QString::fromUtf8(LineNames[std::size_t(k)]), lineValue(k, n)));
    }
    return true;
}

std::vector<std::pair<QString, Currency>> IncomeBySettlement(const StatisticsCounts& n)
{
    Currency paid, onAccount, other;
    for (const auto& [type, amount] : n.receivedByType) {
        // Any type other than the two named ones falls into the third slice.
        Currency& to = type == schema::SettlePaidAtRegistration ? paid : type == schema::SettleOnAccount ? onAccount : other;
        to += amount;
    }
    std::vector<std::pair<QString, Currency>> out;
    // Empty slices are left out, so the chart lists only the slices that hold money, always in the
    // same order.
    if (!paid.isZero())
        out.emplace_back(QStringLiteral("现结"), paid);
    if (!onAccount.isZero())
        out.emplace_back(QStringLiteral("记帐"), onAccount);
    if (!other.isZero())
        out.emplace_back(QStringLiteral("其他"), other);
    return out;
}

}  // namespace tj::queries
