// A centre's morning under load: many workstation processes on one
// database, each pressing the morning's mix (registration of one person, a
// batch of 20, result entry and save of one department, the chief
// examination) for a fixed time, back to back.
//
//   load_bench                 on the PostgreSQL server (BenchServer.h):
//                              20 workstations each registering for a unit
//                              of its own (the morning of a centre whose
//                              front desks each serve the group in front of
//                              them), then 20 workstations all registering
//                              for the demonstration centre's two units
//                              (each unit's number counter takes its
//                              registrations one at a time: the counters'
//                              queue at its longest); then 4 workstations on
//                              the embedded database, each for a unit of its
//                              own. Prints presses, throughput and the 50th,
//                              95th and 99th percentile of each action's
//                              time, refused presses, and the targets
//   TJ_LOAD_SECONDS=N          how long each run presses (default 60)
//   TJ_LOAD_STATIONS=N         workstations on the server (default 20)
//   TJ_LOAD_EMBEDDED=N         workstations on the embedded database (default 4)
//   TJ_LOAD_WARMUP=N           seconds of the same mix before each measured
//                              run (default 20), then the database's
//                              statistics are gathered: the run measures a
//                              centre that has been working, whose server
//                              plans its statements by the tables as they
//                              are, not a database just made from the
//                              demonstration (whose statistics say every
//                              table is empty)
//   TJ_LOAD_PAUSE=N            a pause of N ms on average between a
//                              workstation's presses (a clerk reading the
//                              screen, the next person stepping up);
//                              default 0: back to back
//   TJ_LOAD_UNITS=own|shared   only the runs with a unit per workstation, or
//                              only those with the centre's two units shared
//                              by all (the embedded run too)
//
// A workstation is this program started again with --workstation.
#include "BenchServer.h"
#include "support/ChildProcess.h"
#include "support/WorkstationMix.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

using namespace tj;
using test::PressRecord;
using test::WorkstationPlan;

namespace {

int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

int pauseMs()
{
    return qEnvironmentVariableIntValue("TJ_LOAD_PAUSE");
}

std::map<QString, int> benchMix()
{
    using namespace test::Press;
    return {{Single, 5}, {Batch, 1}, {SaveResults, 10}, {Chief, 3}};
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

struct Run {
    std::map<QString, std::vector<double>> ms;
    std::map<QString, std::vector<QString>> refused;
    double seconds = 0;
    int failedProcesses = 0;
};

// Units of their own for the workstations: copies of the first unit with
// a package, each with a copy of that package. Returns their ids.
std::vector<int> unitsOfTheirOwn(db::Connection& c, int stations)
{
    using db::SqlText;
    const int unit = int(c.scalar(QStringLiteral("select top 1 dwid from tjian_tcan_main where dwid>0 order by id")).toInteger());
    const int package = int(c.scalar(SqlText::format("select top 1 id from tjian_tcan_main where dwid=%d order by id", unit)).toInteger());
    std::vector<int> ids;
    for (int s = 1; s <= stations; ++s) {
        c.execute(SqlText::format("insert into tjian_dwei(mcheng, pyjma, jzlxing, tjfqid, maxtjhao) select '%s', '', jzlxing, "
                                  "tjfqid, 0 from tjian_dwei where id=%d",
                                  QStringLiteral("工作站%1的单位").arg(s), unit));
        const int id = int(c.scalar(QStringLiteral("SELECT SCOPE_IDENTITY()")).toInteger());
        c.execute(SqlText::format("insert into tjian_tcan_main(dwid, mcheng, pyjma, jge, xhao, syxbie, bzhi) select %d, mcheng, "
                                  "pyjma, jge, xhao, syxbie, bzhi from tjian_tcan_main where id=%d",
                                  id, package));
        const int copy = int(c.scalar(QStringLiteral("SELECT SCOPE_IDENTITY()")).toInteger());
        c.execute(SqlText::format("insert into tjian_tcan_sub(tcid, zhxmid) select %d, zhxmid from tjian_tcan_sub where tcid=%d",
                                  copy, package));
        ids.push_back(id);
    }
    return ids;
}

Run runStations(const QString& database, bool server, int stations, int seconds, const std::vector<int>& units = {});

// The warm-up: the stations press for a while unmeasured, then the
// database gathers its statistics (as its own maintenance does on a
// working server) before the measured run.
void warmUp(const QString& database, bool server, int stations, int seconds, const std::vector<int>& units)
{
    if (seconds <= 0)
        return;
    const Run run = runStations(database, server, stations, seconds, units);
    if (run.failedProcesses > 0)
        throw std::runtime_error("a workstation failed during the warm-up");
    std::unique_ptr<db::Connection> c;
    if (server)
        c = std::make_unique<db::PgConnection>(database);
    else
        c = std::make_unique<db::SqliteConnection>(database);
    c->open();
    c->executeNative(QStringLiteral("ANALYZE"));
}

Run runStations(const QString& database, bool server, int stations, int seconds, const std::vector<int>& units)
{
    std::vector<std::unique_ptr<QProcess>> running;
    for (int s = 1; s <= stations; ++s) {
        WorkstationPlan plan = WorkstationPlan::of(database, server, s, benchMix(), seconds, 20);
        plan.seed = quint32(7000 + s);
        plan.dailySettlement = false;
        plan.pauseMs = pauseMs();
        if (!units.empty())
            plan.unitId = units[size_t(s - 1)];
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TJ_WORKSTATION_PLAN"), plan.toText());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--workstation")});
        running.push_back(std::move(p));
    }
    Run run;
    QElapsedTimer clock;
    clock.start();
    const std::vector<QByteArray> outputs = test::collectOutputs(running, seconds * 1000 + 300000);
    for (std::size_t i = 0; i < running.size(); ++i) {
        if (running[i]->exitStatus() != QProcess::NormalExit || running[i]->exitCode() != 0)
            ++run.failedProcesses;
        for (const QByteArray& line : outputs[i].split('\n')) {
            PressRecord r;
            if (!PressRecord::parse(QString::fromUtf8(line), r))
                continue;
            if (r.ok)
                run.ms[r.action].push_back(r.ms);
            else
                run.refused[r.action].push_back(r.message);
        }
    }
    run.seconds = double(clock.elapsed()) / 1000.0;
    return run;
}

struct Target {
    QString action;
    double p95;
};

void print(const char* title, const char* units, const Run& run, int stations, const std::vector<Target>& targets)
{
    std::printf("\n%s: %d workstations, registering for %s, %.1f s\n", title, stations, units, run.seconds);
    std::printf("  %-12s %7s %8s %9s %9s %9s %8s\n", "action", "presses", "per s", "p50 ms", "p95 ms", "p99 ms", "refused");
    for (const auto& [action, ms] : run.ms) {
        const auto refused = run.refused.find(action);
        std::printf("  %-12s %7zu %8.2f %9.1f %9.1f %9.1f %8zu\n", qPrintable(action), ms.size(), double(ms.size()) / run.seconds,
                    percentile(ms, 0.50), percentile(ms, 0.95), percentile(ms, 0.99),
                    refused == run.refused.end() ? size_t(0) : refused->second.size());
    }
    for (const auto& [action, messages] : run.refused)
        for (size_t i = 0; i < std::min<size_t>(messages.size(), 3); ++i)
            std::printf("  refused %s: %s\n", qPrintable(action), messages[i].toUtf8().constData());
    if (run.failedProcesses)
        std::printf("  workstation processes that failed: %d\n", run.failedProcesses);
    for (const Target& t : targets) {
        const auto it = run.ms.find(t.action);
        const double p95 = it == run.ms.end() ? 0 : percentile(it->second, 0.95);
        std::printf("  target %-12s p95 <= %.0f ms: %s (%.1f ms)\n", qPrintable(t.action), t.p95, p95 <= t.p95 ? "met" : "MISSED", p95);
    }
    size_t refusedTotal = 0;
    for (const auto& [action, messages] : run.refused)
        refusedTotal += messages.size();
    std::printf("  target no refused press: %s (%zu)\n", refusedTotal == 0 ? "met" : "MISSED", refusedTotal);
}

int workstation()
{
    const WorkstationPlan plan = WorkstationPlan::fromText(qEnvironmentVariable("TJ_WORKSTATION_PLAN"));
    test::Workstation w(plan);
    w.connect();
    w.prepare();
    w.run();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--workstation"))) {
        try {
            return workstation();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "workstation: %s\n", e.what());
            return 1;
        }
    }
    const int seconds = envInt("TJ_LOAD_SECONDS", 60);
    const int stations = envInt("TJ_LOAD_STATIONS", 20);
    const int embedded = envInt("TJ_LOAD_EMBEDDED", 4);
    const QString unitsChosen = qEnvironmentVariable("TJ_LOAD_UNITS");
    const bool ownRuns = unitsChosen != QLatin1String("shared");
    const bool sharedRuns = unitsChosen != QLatin1String("own");
    bool warmUpGiven = false;
    const int warmUpSeconds = qEnvironmentVariableIntValue("TJ_LOAD_WARMUP", &warmUpGiven);
    const int warmUpFor = warmUpGiven ? std::max(0, warmUpSeconds) : 20;
    const std::vector<Target> targets{{test::Press::Single, 200}, {test::Press::SaveResults, 200}, {test::Press::Batch, 1000}};
    std::printf("load_bench: the morning's mix (single registration 5, batch of 20 1, department save 10, chief examination 3), "
                "each workstation pressing %s for %d s after %d s of warm-up\n",
                pauseMs() > 0 ? qPrintable(QStringLiteral("with %1 ms between presses on average").arg(pauseMs())) : "back to back",
                seconds, warmUpFor);
    const char* const ownTitle = "a unit of each workstation's own";
    const char* const sharedTitle = "the centre's two units, shared by all";
    try {
        if (bench::benchServer().isEmpty()) {
            std::printf("\nno PostgreSQL server (TJ_BENCH_PG or TJ_TEST_PG): the server runs are left out\n");
        } else {
            for (const bool own : {true, false}) {
                if (own ? !ownRuns : !sharedRuns)
                    continue;
                const QString conninfo = bench::freshServerDatabase(QStringLiteral("tj_load_bench"), true);
                std::vector<int> units;
                {
                    db::PgConnection c(conninfo);
                    c.open();
                    schema::loadDemoData(c);
                    if (own)
                        units = unitsOfTheirOwn(c, stations);
                }
                warmUp(conninfo, true, stations, warmUpFor, units);
                print("PostgreSQL", own ? ownTitle : sharedTitle, runStations(conninfo, true, stations, seconds, units), stations,
                      targets);
            }
        }
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("load.db"));
        std::vector<int> units;
        {
            db::SqliteConnection c(file);
            c.open();
            schema::buildTemplate(c);
            schema::loadDemoData(c);
            if (ownRuns)
                units = unitsOfTheirOwn(c, embedded);
        }
        warmUp(file, false, embedded, warmUpFor, units);
        print("embedded", ownRuns ? ownTitle : sharedTitle, runStations(file, false, embedded, seconds, units), embedded, targets);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "load_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
