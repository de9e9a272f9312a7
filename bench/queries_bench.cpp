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
#include "queries/YearWindows.h"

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
    std::unique_ptr<db::Connection> opened = openYear(args[0]);
    db::Connection& c = *opened;
    std::unique_ptr<db::Connection> other = compareWith.isEmpty() ? nullptr : openYear(compareWith);
    const queries::YearWindows year = queries::YearWindowsOf(c);
    const std::vector<queries::YearWindow>& windows = year.windows;
    std::printf("year %s .. %s, %lld visits, %lld result rows; largest unit %d (%lld visits)\n", qPrintable(year.start),
                qPrintable(year.end), c.scalar(QStringLiteral("select count(*) from tjian_sfei_main")).toInteger(),
                c.scalar(QStringLiteral("select count(*) from tjian_jguo")).toInteger(), year.bigUnit,
                c.scalar(SqlText::format("select count(*) from tjian_sfei_main a inner join tjian_ryuan b on b.id=a.ryid "
                                         "where b.dwid=%d",
                                         year.bigUnit))
                    .toInteger());
    std::printf("department %d (%lld combined items), doctor %d, chief doctor %d\n", year.department,
                c.scalar(SqlText::format("select count(*) from tjian_zhxmu_main where ksid=%d", year.department)).toInteger(),
                year.doctor, year.chief);
    if (other) {
        // The same year on both: every statement gives the same rows.
        int same = 0, reordered = 0;
        const QStringList differ = queries::CompareYearWindows(year, c, *other, only, &same, &reordered);
        for (const QString& d : differ)
            std::printf("%s\n", qPrintable(d));
        std::printf("%d statements give the same rows on both databases (%d of them in another order), %lld differ\n", same,
                    reordered, qint64(differ.size()));
        return differ.isEmpty() ? 0 : 1;
    }
    // Wall time, and the process's processor time (the machine may be shared).
    std::printf("\n| window | best of %d (ms) | processor (ms) | target (ms) | rows | indexes in the plan |\n|---|---:|---:|---:|---:|---|\n", runs);
    for (const queries::YearWindow& w : windows) {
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
