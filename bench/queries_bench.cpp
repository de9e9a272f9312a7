// The statements of the query, statistics, workload and unit report windows
// on a generated year, for the whole year's range, timed one by one through
// the database layer (T-SQL translated and run on the embedded database or
// on a PostgreSQL server), each with the indexes its plan uses.
//
//   build/bin/tjtool newdb year && build/bin/tjtool gen year
//   build/bench/queries_bench build/bin/data/year.db [runs] [window]
//   build/bin/tjtool newdb URI && build/bin/tjtool gen URI     (URI: postgresql://user@host:port/year)
//   build/bench/queries_bench URI [runs] [window]
//   build/bench/queries_bench build/bin/data/year.db --compare URI
//
// Prints one line per window: the best of the runs in milliseconds, the
// target, and the indexes named by the database's plan of each statement.
// With --compare, the same year generated on both (same seed) is read by
// every statement on both, and the rows must be the same.
#include "platform/db/PgConnection.h"
#include "platform/db/SqlText.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/TsqlDialect.h"
#include "queries/CombinedItemWorkload.h"
#include "queries/DiseaseRoster.h"
#include "queries/ExamStatistics.h"
#include "queries/TFPrint_DwRTjlCxun.h"
#include "queries/TFPrint_DwTjlCxun.h"
#include "queries/TFPrint_DwTjryCxun.h"
#include "queries/TFPrint_DwZjJyBbiao.h"
#include "queries/TFPrint_TjryLbiao.h"
#include "queries/TFPrint_ZjYsGzlBbiao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

using namespace tj;
using db::SqlText;

namespace {

QString Start, End;  // the whole year

// What the database's plan says about a T-SQL statement: the indexes it
// searches by, or "SCAN t" for a table read whole.
QStringList planOf(db::Connection& c, const QString& tsql)
{
    QStringList out;
    const bool server = c.backendName() == QLatin1String("PostgreSQL");
    const db::TsqlProgram program = db::TsqlDialect::translate(tsql, server ? db::TsqlTarget::Postgres : db::TsqlTarget::Sqlite);
    for (const db::TsqlStep& step : program.steps) {
        if (step.sql.isEmpty())
            continue;
        if (qEnvironmentVariableIsSet("TJ_BENCH_SHOW_SQL"))
            std::fprintf(stderr, "%s\n\n", qPrintable(step.sql.left(1500)));
        if (server) {
            static const QRegularExpression index(QStringLiteral("(Index|Index Only|Bitmap Index) Scan (?:Backward )?(?:using|on) (\\w+)"));
            static const QRegularExpression scan(QStringLiteral("Seq Scan on (\\w+)"));
            db::ResultSet plan;
            try {
                plan = c.queryNative(QStringLiteral("EXPLAIN ") + step.sql);
            } catch (const db::SqlError&) {
                continue;
            }
            for (const auto& row : plan.rows) {
                const QString line = row[0].toString();
                if (auto m = index.match(line); m.hasMatch())
                    out << m.captured(2) + (m.captured(1) == QLatin1String("Index Only") ? QStringLiteral(" (covering)") : QString());
                else if (auto m2 = scan.match(line); m2.hasMatch())
                    out << QStringLiteral("SCAN ") + m2.captured(1);
            }
            continue;
        }
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = ("EXPLAIN QUERY PLAN " + step.sql).toUtf8();
        if (sqlite3_prepare_v2(static_cast<db::SqliteConnection&>(c).handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            continue;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            static const QRegularExpression index(QStringLiteral("USING (COVERING )?INDEX (\\w+)|USING INTEGER PRIMARY KEY"));
            static const QRegularExpression scan(QStringLiteral("^SCAN (\\w+)$"));
            if (auto m = index.match(detail); m.hasMatch())
                out << (m.captured(2).isEmpty() ? QStringLiteral("PK")
                                                : m.captured(2) + (m.captured(1).isEmpty() ? QString() : QStringLiteral(" (covering)")));
            else if (auto sc = scan.match(detail); sc.hasMatch())
                out << QStringLiteral("SCAN ") + sc.captured(1);
        }
        sqlite3_finalize(st);
    }
    out.removeDuplicates();
    return out;
}

// A year named on the command line: an embedded file or a server's URI.
std::unique_ptr<db::Connection> openYear(const QString& target)
{
    std::unique_ptr<db::Connection> c;
    if (db::PgConnection::isUri(target))
        c = std::make_unique<db::PgConnection>(target);
    else
        c = std::make_unique<db::SqliteConnection>(target);
    c->open();
    return c;
}

// The rows of a result as text, in order (numbers as numbers, so that 12
// and 12.0 agree).
QStringList rowsText(const db::ResultSet& rs)
{
    QStringList out;
    for (const auto& row : rs.rows) {
        QStringList cells;
        for (const db::Value& v : row)
            cells << (v.type() == db::Value::Type::Real || v.type() == db::Value::Type::Integer
                          ? QString::number(v.toDouble(), 'f', 4)
                          : v.toString().trimmed());
        out << cells.join(QLatin1Char('\t'));
    }
    return out;
}

// The summary lines of the disease roster's last run.
std::size_t rosterLines(db::Connection& c)
{
    return std::size_t(c.scalar(QStringLiteral("select count(*) from #tjian_dwhzmdcxun")).toInteger());
}

struct Window {
    QString name;
    double targetMs;
    QStringList statements;                          // timed and explained one after the other
    // Instead, when the window does more than statements: the lines it shows.
    std::function<std::size_t(db::Connection&)> run;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString compareWith;
    if (const int at = int(args.indexOf(QStringLiteral("--compare"))); at >= 0 && at + 1 < args.size()) {
        compareWith = args.at(at + 1);
        args.remove(at, 2);
    }
    if (args.isEmpty() || (!db::PgConnection::isUri(args[0]) && !QFileInfo::exists(args[0]))) {
        std::fprintf(stderr, "usage: queries_bench YEAR.db|URI [runs] [window] [--compare URI]\n"
                             "  (make one with: tjtool newdb year && tjtool gen year)\n");
        return 2;
    }
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 3;
    // Optional: only the windows whose name contains this text.
    const QString only = args.value(2);
    std::unique_ptr<db::Connection> year = openYear(args[0]);
    db::Connection& c = *year;
    std::unique_ptr<db::Connection> other = compareWith.isEmpty() ? nullptr : openYear(compareWith);
    const QDate first = c.scalar(QStringLiteral("select min(sfsjian) from tjian_sfei_main")).toDateTime().date();
    const QDate last = c.scalar(QStringLiteral("select max(sfsjian) from tjian_sfei_main")).toDateTime().date();
    Start = first.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    End = last.toString(QStringLiteral("yyyy-MM-dd 23:59:59"));
    const int bigUnit = int(c.scalar(QStringLiteral("select top 1 b.dwid from tjian_sfei_main a inner join tjian_ryuan b on "
                                                    "b.id=a.ryid where b.dwid>0 group by b.dwid order by count(*) desc"))
                                .toInteger());
    const int chief = int(c.scalar(QStringLiteral("select top 1 zjysid from tjian_jguo_zjian")).toInteger());
    // The department with the most combined items (the laboratory, in a
    // centre), and a doctor of it: their reports have the most lines.
    const int department = int(
        c.scalar(QStringLiteral("select top 1 ksid from tjian_zhxmu_main group by ksid order by count(*) desc, ksid")).toInteger());
    const int doctor = int(c.scalar(SqlText::format("select top 1 a.tjysid from tjian_jguo a inner join tjian_zhxmu_main c on "
                                                    "c.id=a.zhxmid where a.jcbzhi=1 and c.ksid=%d",
                                                    department))
                               .toInteger());
    std::printf("year %s .. %s, %lld visits, %lld result rows; largest unit %d (%lld visits)\n", qPrintable(Start),
                qPrintable(End), c.scalar(QStringLiteral("select count(*) from tjian_sfei_main")).toInteger(),
                c.scalar(QStringLiteral("select count(*) from tjian_jguo")).toInteger(), bigUnit,
                c.scalar(SqlText::format("select count(*) from tjian_sfei_main a inner join tjian_ryuan b on b.id=a.ryid "
                                         "where b.dwid=%d",
                                         bigUnit))
                    .toInteger());
    std::printf("department %d (%lld combined items), doctor %d, chief doctor %d\n", department,
                c.scalar(SqlText::format("select count(*) from tjian_zhxmu_main where ksid=%d", department)).toInteger(), doctor,
                chief);

    std::vector<QDate> days;
    for (const auto& row : c.query(queries::TFPrint_DwRTjlCxun::DaysStatement(Start, End)).rows)
        days.push_back(row[0].toDateTime().date());
    std::sort(days.begin(), days.end());

    // Diagnoses of the roster: every entry of the dictionary, as ticking 全选 gives them.
    QStringList diagnoses;
    for (const auto& row : c.query(QStringLiteral("select a.zyzduan from tjian_zdjlyjyi a inner join pub_kshi b on b.id=a.ksid "
                                                  "where b.kslbie in (11,12,13) order by b.id, a.id"))
                               .rows)
        diagnoses << row[0].toString();
    std::vector<queries::RosterUnit> allUnits;
    for (const auto& row : c.query(QStringLiteral("select id, mcheng from tjian_dwei order by id")).rows)
        allUnits.push_back({int(row[0].toInteger()), row[1].toString()});
    std::vector<queries::RosterUnit> largest;
    for (const auto& u : allUnits)
        if (u.id == bigUnit)
            largest.push_back(u);
    QStringList statistics;
    for (int line = 0; line < 20; ++line)
        if (const QString s = queries::StatisticsStatement(line, Start, End); !s.isEmpty() && line > 0)
            statistics << s;

    const std::vector<Window> windows = {
        {QStringLiteral("TFPrint_DwTjryCxun 全部"), 1000,
         {queries::TFPrint_DwTjryCxun::Statement(SqlText::format("and a.sfsjian between '%s' and '%s' ", Start, End))}},
        {QStringLiteral("TFPrint_DwTjryCxun 单位+检完"), 1000,
         {queries::TFPrint_DwTjryCxun::Statement(SqlText::format(
             "and a.zxbzhi=0 and a.tjztai='检完' and b.dwid=%d and a.sfsjian between '%s' and '%s' ", bigUnit, Start, End))}},
        {QStringLiteral("TFPrint_TjryLbiao 按姓名"), 1000,
         {queries::TFPrint_TjryLbiao::Statement(SqlText::format(" and b.xming like '%%%s%%' ", QStringLiteral("王")), Start, End)}},
        {QStringLiteral("TFPrint_DwTjlCxun"), 1000, {queries::TFPrint_DwTjlCxun::Statement(Start, End)}},
        {QStringLiteral("TFPrint_DwRTjlCxun"), 1000,
         {queries::TFPrint_DwRTjlCxun::DaysStatement(Start, End), queries::TFPrint_DwRTjlCxun::Statement(days, Start, End)}},
        {QStringLiteral("TFPrint_DwHbmdCxun 最大单位"), 3000, {queries::RosterStatement(diagnoses.value(3), bigUnit, Start, End)},
         [&](db::Connection& conn) {
             queries::RunDiseaseRoster(conn, largest, diagnoses, Start, End);
             return rosterLines(conn);
         }},
        {QStringLiteral("TFPrint_DwHbmdCxun 全部单位"), 30000, {},
         [&](db::Connection& conn) {
             queries::RunDiseaseRoster(conn, allUnits, diagnoses, Start, End);
             return rosterLines(conn);
         }},
        {QStringLiteral("TFPrint_TjsjCxun"), 1000, statistics,
         [&](db::Connection& conn) {
             queries::StatisticsCounts n;
             queries::RunExamStatistics(conn, Start, End, n);
             queries::IncomeBySettlement(n);
             return std::size_t(conn.scalar(QStringLiteral("select count(*) from #tjian_sjcxun")).toInteger());
         }},
        {QStringLiteral("TFPrint_KsYsGzlBbiao"), 1000, {queries::TFPrint_KsYsGzlBbiao::StatementFor(Start, End)}},
        {QStringLiteral("TFPrint_KsGzlBbiao"), 1000, {queries::TFPrint_KsGzlBbiao::StatementFor(department, Start, End)}},
        {QStringLiteral("TFPrint_YsGzlBbiao"), 1000, {queries::TFPrint_YsGzlBbiao::StatementFor(doctor, Start, End)}},
        {QStringLiteral("TFPrint_ZjYsGzlBbiao"), 1000,
         {queries::TFPrint_ZjYsGzlBbiao::SummaryStatement(chief, Start, End),
          queries::TFPrint_ZjYsGzlBbiao::DetailStatement(chief, Start, End)}},
        {QStringLiteral("TFPrint_DwZjJyBbiao 最大单位"), 1000,
         {queries::TFPrint_DwZjJyBbiao::ListStatement(bigUnit, Start, End),
          queries::TFPrint_DwZjJyBbiao::ReportStatement(bigUnit, Start, End)}},
    };

    queries::CreateRosterTables(c);
    queries::CreateStatisticsTable(c);
    if (other) {
        // The same year on both: every statement gives the same rows.
        queries::CreateRosterTables(*other);
        queries::CreateStatisticsTable(*other);
        int same = 0, differ = 0, reordered = 0;
        for (const Window& w : windows) {
            if (!only.isEmpty() && !w.name.contains(only))
                continue;
            QStringList statements = w.statements;
            for (const QString& s : statements) {
                QStringList a = rowsText(c.query(s)), b = rowsText(other->query(s));
                if (a == b) {
                    ++same;
                    continue;
                }
                // Rows in another order where the statement leaves it open (ties of its ORDER BY, or none).
                QStringList sa = a, sb = b;
                sa.sort();
                sb.sort();
                if (sa == sb) {
                    ++same;
                    ++reordered;
                    continue;
                }
                ++differ;
                std::printf("%s: %lld rows here, %lld there\n", qPrintable(w.name), qint64(a.size()), qint64(b.size()));
                for (int i = 0; i < std::min<qsizetype>(std::max(a.size(), b.size()), 5); ++i)
                    if (a.value(i) != b.value(i))
                        std::printf("  row %d: %s\n      vs %s\n", i, qPrintable(a.value(i)), qPrintable(b.value(i)));
            }
        }
        std::printf("%d statements give the same rows on both databases (%d of them in another order), %d differ\n", same,
                    reordered, differ);
        return differ == 0 ? 0 : 1;
    }
    // Wall time, and the process's processor time (the machine may be shared).
    std::printf("\n| window | best of %d (ms) | processor (ms) | target (ms) | rows | indexes in the plan |\n|---|---:|---:|---:|---:|---|\n", runs);
    for (const Window& w : windows) {
        if (!only.isEmpty() && !w.name.contains(only))
            continue;
        double best = 1e18, bestCpu = 1e18;
        std::size_t rows = 0;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            const std::clock_t cpu = std::clock();
            if (w.run) {
                rows = w.run(c);
            } else {
                rows = 0;
                for (const QString& s : w.statements)
                    rows += c.query(s).rows.size();
            }
            best = std::min(best, double(t.nsecsElapsed()) / 1e6);
            bestCpu = std::min(bestCpu, double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
            if (w.run && w.name.contains(QStringLiteral("全部单位")))
                break;  // once is enough for the long loop
        }
        QStringList plan;
        for (const QString& s : w.statements)
            plan << planOf(c, s);
        plan.removeDuplicates();
        std::printf("| %s | %.0f | %.0f | %.0f | %zu | %s |\n", qPrintable(w.name), best, bestCpu, w.targetMs, rows,
                    qPrintable(plan.join(QStringLiteral(", "))));
        std::fflush(stdout);
    }
    return 0;
}
