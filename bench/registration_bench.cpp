// Registration throughput and numbering under two concurrent processes.
//
//   registration_bench            batch of 500 persons, a package of 12
//                                 combined items (60 result rows a person),
//                                 through RegisterVisits and through raw
//                                 sqlite3 statements writing the same rows;
//                                 prints both times and their ratio; with a
//                                 PostgreSQL server (BenchServer.h) also the
//                                 same batch through RegisterVisits on it
//   TJ_ANALYZE_FIRST=1          the server's statistics are gathered
//                                 before the batch: the tables it writes are
//                                 empty by them, and its statements are
//                                 first planned for empty tables
//   registration_bench --stress   two processes at once, each registering
//                                 200 staff of one unit and 200 individuals;
//                                 prints visits, distinct numbers, failures
#include "BenchServer.h"
#include "platform/db/SqlText.h"
#include "platform/db/SqliteConnection.h"
#include "registration/RegisterVisits.h"
#include "registration/WorkingItems.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <stdexcept>

using namespace tj;
using db::SqlText;

namespace {

// With 5 items in each of the 12 combined items, a package covers 12 x 5 = 60 items, hence 60
// result rows a person.
constexpr int CombinedItems = 12;
constexpr int MembersEach = 5;
// BatchSize staff are registered in the throughput batch. Each stress worker registers
// StressPerProcess staff and as many walk-ins, so the stress database holds 400 of each.
constexpr int BatchSize = 500;
constexpr int StressPerProcess = 200;

// Ids of the rows buildDatabase creates, in insertion order. stressWorker adds i to the first id
// of its slice, so it takes the ids of each list as consecutive.
struct Catalogue {
    int unitId = 0;
    int packageId = 0;
    std::vector<int> staff;
    std::vector<int> walkIns;
};

// Returns the id reported by SCOPE_IDENTITY right after the statement, so no other insert may run
// on this connection between the two calls.
qint64 insert(db::Connection& c, const QString& sql)
{
    c.execute(sql);
    return c.scalar("SELECT SCOPE_IDENTITY()").toInteger();
}

// A fresh database with 12 combined items of 5 items each in one package,
// one unit and the given number of staff and walk-in persons.
Catalogue buildDatabase(db::Connection& c, int staff, int walkIns)
{
    // The template is built first. All catalogue rows are then written inside one transaction,
    // which is committed only at the end.
    schema::buildTemplate(c);
    Catalogue cat;
    db::Transaction tx(c);
    // This single department of kind 11 owns every combined item and every item below.
    const int ks = int(insert(c, "insert into pub_kshi(mcheng, kslbie) values('检验科', 11)"));
    std::vector<int> combined;
    for (int z = 0; z < CombinedItems; ++z) {
        // Combined item z is priced 20+z, so the twelve prices run from 20 to 31.
        const int zh = int(insert(c, SqlText::format("insert into tjian_zhxmu_main(ksid, mcheng, sfjge) "
                                                     "values(%d, '组合%d', %d)", ks, z + 1, 20 + z)));
        for (int m = 0; m < MembersEach; ++m) {
            // Each item has a male range (3.9 to 6.1) and a female range (3.5 to 5.8); the result
            // rows pick one by the person's sex.
            const int x = int(insert(c, SqlText::format(
                "insert into tjian_xmu(ksid, mcheng, xhao, dwei, ckxxian1, cksxian1, ckxxian2, cksxian2, xxtshi, "
                "sxtshi, szjgbzhi, zcjguo) values(%d, '项目%d-%d', %d, 'mmol/L', '3.9', '6.1', '3.5', '5.8', '偏低', "
                "'偏高', 1, '')", ks, z + 1, m + 1, m + 1)));
            // bzhi=1 is what the results query joins on, so every member yields a result row.
            c.execute(SqlText::format("insert into tjian_zhxmu_sub(zhxmid, xmid, bzhi) values(%d, %d, 1)", zh, x));
        }
        combined.push_back(zh);
    }
    // The unit's counter maxtjhao starts at 0. In the raw run the first visit therefore gets
    // number unitId-1.
    cat.unitId = int(insert(c, "insert into tjian_dwei(mcheng, jzlxing, tjfqid, maxtjhao) values('东方机械', 2, 1, 0)"));
    cat.packageId = int(insert(c, SqlText::format("insert into tjian_tcan_main(dwid, mcheng, jge) "
                                                  "values(%d, '职工套餐', 250)", cat.unitId)));
    for (int zh : combined)
        c.execute(SqlText::format("insert into tjian_tcan_sub(tcid, zhxmid) values(%d, %d)", cat.packageId, zh));
    // Staff alternate by index (even 男, odd 女), so both reference ranges are exercised.
    for (int i = 0; i < staff; ++i)
        cat.staff.push_back(int(insert(c, SqlText::format("insert into tjian_ryuan(xming, xbie, dwid) "
                                                          "values('职工%d', '%s', %d)", i, i % 2 ? "女" : "男",
                                                          cat.unitId))));
    // Walk-ins belong to no unit (dwid 0).
    for (int i = 0; i < walkIns; ++i)
        cat.walkIns.push_back(int(insert(c, SqlText::format("insert into tjian_ryuan(xming, xbie, dwid) "
                                                            "values('散客%d', '男', 0)", i))));
    tx.commit();
    return cat;
}

// One fixed registration time is used by every run and by both stress workers.
const QDateTime When(QDate(2024, 5, 6), QTime(8, 30, 0));

// Wall-clock and CPU time of one measured run, in milliseconds. The CPU
// time is the steadier figure on a machine busy with other work.
struct Timing {
    double real = 0;
    double cpu = 0;
};

// Both clocks start on construction. elapsed can be read any number of times without resetting
// them.
class Stopwatch {
public:
    Stopwatch() { timer_.start(); cpu0_ = cpuNow(); }
    Timing elapsed() const { return Timing{double(timer_.nsecsElapsed()) / 1e6, (cpuNow() - cpu0_) / 1e6}; }

private:
    // Process CPU time in nanoseconds. Work done in a separate PostgreSQL server process is not
    // counted.
    static double cpuNow()
    {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
    }
    QElapsedTimer timer_;
    double cpu0_ = 0;
};

// Building the catalogue, loading the package into the group working table and spreading its price
// all happen before the clock starts. Only RegisterVisits for the 500 staff is timed.
Timing layerRun(db::Connection& c)
{
    const Catalogue cat = buildDatabase(c, BatchSize, 0);
    // Only a PostgreSQL connection is analyzed. The visit and result tables are still empty at
    // that point, so statistics describe empty tables.
    if (qEnvironmentVariableIsSet("TJ_ANALYZE_FIRST") && dynamic_cast<db::PgConnection*>(&c))
        c.executeNative(QStringLiteral("ANALYZE"));
    const auto load = registration::LoadPackageItems(c, cat.packageId);
    registration::SpreadPackagePrice(c, registration::WorkingTable::Group, load.packagePrice, load.totals.received,
                                     load.totals.itemPrice);
    const Stopwatch t;
    const auto r = registration::RegisterVisits(
        c, registration::BatchRegistration{cat.unitId, cat.staff, 1, cat.packageId, {1, "管理员"}, When});
    const Timing ms = t.elapsed();
    // A failed registration throws after the time is taken; main prints the message and returns 1.
    if (!r.ok)
        throw std::runtime_error(r.message.toStdString());
    std::printf("  layer (%s): %lld visits, %lld result rows\n", qPrintable(c.backendName()), c.scalar("select count(*) from tjian_sfei_main").toInteger(),
                c.scalar("select count(*) from tjian_jguo").toInteger());
    return ms;
}

// Owns one prepared statement, and construction throws on a prepare error. run steps once and
// resets, and sqlite3 keeps the bindings across the reset.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* h, const char* sql)
    {
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
    }
    ~Stmt() { sqlite3_finalize(s); }
    void run()
    {
        const int rc = sqlite3_step(s);
        // A ROW result is accepted too, but only the first row is stepped before the reset.
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(s)));
        sqlite3_reset(s);
    }
};

// The same rows written with prepared sqlite3 statements: counter read,
// visit, charges from the working table, result rows, counter, flag.
Timing rawRun(const QString& path)
{
    db::SqliteConnection c(path);
    c.open();
    const Catalogue cat = buildDatabase(c, BatchSize, 0);
    const auto load = registration::LoadPackageItems(c, cat.packageId);
    registration::SpreadPackagePrice(c, registration::WorkingTable::Group, load.packagePrice, load.totals.received,
                                     load.totals.itemPrice);
    sqlite3* h = c.handle();
    // begin and commit are prepared statements, so the whole batch is one transaction inside the
    // timed span.
    Stmt begin(h, "begin"), commit(h, "commit");
    // This no-op update makes the transaction a writer before the first counter read.
    Stmt lock(h, "update tjian_dwei set maxtjhao=maxtjhao where id=?1");
    Stmt read(h, "select maxtjhao from tjian_dwei where id=?1");
    Stmt visit(h, "insert into tjian_sfei_main(tjhao, ryid, tjlbid, jzlxing, jzbzhi, jzsjian, tcid, sfyid, sfyuan, "
                  "sfsjian, tjfqid) values(?1, ?2, 1, 2, 0, NULL, ?3, 1, '管理员', '2024-05-06 08:30:00.000', 1)");
    Stmt charges(h, "insert into tjian_sfei_sub(sfid, zhxmid, ysje, zkou, ssje) select ?1, zhxmid, sfjge, zkou, ssje "
                    "from temp.\"#tjian_tjdj\"");
    Stmt clear(h, "delete from tjian_jguo where tjhao=?1");
    Stmt results(h, "insert into tjian_jguo(tjhao, zhxmid, xmid, xhao, jcjguo, dwei, ckxxian, cksxian, zcjguo, xxtshi, "
                    "sxtshi) select e.tjhao, d.zhxmid, b.xmid, a.xhao, a.zcjguo, a.dwei, (case f.xbie when '男' then "
                    "ckxxian1 else ckxxian2 end), (case f.xbie when '男' then cksxian1 else cksxian2 end), a.zcjguo, "
                    "a.xxtshi, a.sxtshi from tjian_xmu a inner join tjian_zhxmu_sub b on b.xmid=a.id and b.bzhi=1 "
                    "inner join tjian_zhxmu_main c on c.id=b.zhxmid inner join tjian_sfei_sub d on d.zhxmid=c.id "
                    "inner join tjian_sfei_main e on e.id=d.sfid inner join tjian_ryuan f on f.id=e.ryid "
                    "where e.tjhao=?1 and e.zxbzhi=0 and d.hsbzhi=1");
    Stmt counter(h, "update tjian_dwei set maxtjhao=?1 where id=?2");
    Stmt flag(h, "update tjian_ryuan set djbzhi=1 where id=?1");

    const Stopwatch t;
    begin.run();
    sqlite3_bind_int(lock.s, 1, cat.unitId);
    lock.run();
    for (int person : cat.staff) {
        sqlite3_bind_int(read.s, 1, cat.unitId);
        // The counter is read again for each person, and seq is the counter plus one. For unit 1
        // with counter 0, the number becomes "1-1".
        if (sqlite3_step(read.s) != SQLITE_ROW)
            throw std::runtime_error("no counter");
        const int seq = sqlite3_column_int(read.s, 0) + 1;
        sqlite3_reset(read.s);
        const QByteArray number = QByteArray::number(cat.unitId) + '-' + QByteArray::number(seq);
        sqlite3_bind_text(visit.s, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(visit.s, 2, person);
        sqlite3_bind_int(visit.s, 3, cat.packageId);
        visit.run();
        // The visit row just inserted supplies the id for its charges, copied from the group
        // working table.
        sqlite3_bind_int64(charges.s, 1, sqlite3_last_insert_rowid(h));
        charges.run();
        // Any result rows already under this number are deleted first. The insert then writes one
        // row per item of the charged combined items, taking the reference range by the person's
        // sex.
        sqlite3_bind_text(clear.s, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        clear.run();
        sqlite3_bind_text(results.s, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        results.run();
        // Writing seq back means the next person's read yields seq+1.
        sqlite3_bind_int(counter.s, 1, seq);
        sqlite3_bind_int(counter.s, 2, cat.unitId);
        counter.run();
        sqlite3_bind_int(flag.s, 1, person);
        flag.run();
    }
    commit.run();
    const Timing ms = t.elapsed();
    std::printf("  raw:   %lld visits, %lld result rows\n", c.scalar("select count(*) from tjian_sfei_main").toInteger(),
                c.scalar("select count(*) from tjian_jguo").toInteger());
    return ms;
}

// The layer and raw batches run on separate files in one temporary directory. The layer batch is
// repeated on a fresh server database only when benchServer names one.
int throughput()
{
    QTemporaryDir dir;
    db::SqliteConnection embedded(dir.filePath("layer.db"));
    embedded.open();
    const Timing layer = layerRun(embedded);
    const Timing raw = rawRun(dir.filePath("raw.db"));
    Timing server;
    const bool onServer = !bench::benchServer().isEmpty();
    if (onServer) {
        db::PgConnection pg(bench::freshServerDatabase(QStringLiteral("tj_registration_bench"), false));
        pg.open();
        server = layerRun(pg);
    }
    std::printf("RegisterVisits, batch of %d persons, %d combined items x %d items:\n", BatchSize, CombinedItems,
                MembersEach);
    std::printf("| | embedded layer (ms) | raw sqlite3 (ms) | layer / raw | PostgreSQL layer (ms) | PostgreSQL / embedded (target <= 2.00) |\n"
                "|---|---:|---:|---:|---:|---:|\n");
    // The layer/raw column is a ratio: for example, 300 ms against 120 ms prints 2.50. Without a
    // server, s stays 0 and is not printed.
    auto line = [&](const char* what, double l, double r, double s) {
        if (onServer)
            std::printf("| %s | %.1f | %.1f | %.2f | %.1f | %.2f |\n", what, l, r, l / r, s, s / l);
        else
            std::printf("| %s | %.1f | %.1f | %.2f | (no server) | |\n", what, l, r, l / r);
    };
    line("real", layer.real, raw.real, server.real);
    line("cpu (this process)", layer.cpu, raw.cpu, server.cpu);
    return 0;
}

// One workstation of the stress run: alternately a staff member of the
// unit and a walk-in, each press on its own.
int stressWorker(const QString& path, int station, int unitId, int packageId, int firstStaff, int firstWalkIn)
{
    db::SqliteConnection c(path);
    c.open();
    registration::LoadPackageItems(c, packageId);
    registration::CreateWorkingTable(c, registration::WorkingTable::Individual);
    registration::AddPackageToIndividualItems(c, packageId);
    int ok = 0, failed = 0;
    for (int i = 0; i < StressPerProcess; ++i) {
        const auto a = registration::RegisterVisits(
            c, registration::SingleRegistration{unitId, firstStaff + i, 1, packageId, {station, "工作站"}, When});
        const auto b = registration::RegisterVisits(
            c, registration::IndividualRegistration{QString::number(firstWalkIn + i), 0, 1, 1, 0, {station, "工作站"},
                                                    When});
        for (const auto* r : {&a, &b}) {
            if (r->ok) {
                ++ok;
            } else {
                ++failed;
                std::fprintf(stderr, "station %d: %s\n", station, r->message.toUtf8().constData());
            }
        }
    }
    // stress parses exactly these two numbers, ok and failed, from this line of stdout.
    std::printf("%d %d\n", ok, failed);
    return 0;
}

int stress(const QString& program)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("stress.db");
    Catalogue cat;
    {
        db::SqliteConnection c(path);
        c.open();
        cat = buildDatabase(c, 2 * StressPerProcess, 2 * StressPerProcess);
    }
    QProcess workers[2];
    QElapsedTimer t;
    t.start();
    // Worker s runs as station s+1 and starts at index s*200 of both lists; worker 1's staff begin
    // at cat.staff[200].
    for (int s = 0; s < 2; ++s)
        workers[s].start(program, {"--stress-worker", path, QString::number(s + 1), QString::number(cat.unitId),
                                   QString::number(cat.packageId),
                                   QString::number(cat.staff[std::size_t(s * StressPerProcess)]),
                                   QString::number(cat.walkIns[std::size_t(s * StressPerProcess)])});
    int failed = 0;
    for (auto& w : workers) {
        w.waitForFinished(-1);
        const QStringList parts = QString::fromUtf8(w.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
        std::fputs(w.readAllStandardError().constData(), stderr);
        // A worker whose output is not two numbers is counted as 400 failures, which is every
        // press it had.
        failed += parts.size() == 2 ? parts[1].trimmed().toInt() : 2 * StressPerProcess;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    db::SqliteConnection c(path);
    c.open();
    std::printf("two processes, %d staff + %d walk-ins each, %.0f ms:\n", StressPerProcess, StressPerProcess, ms);
    // If the visit count equals the distinct number count, no number was handed out twice across
    // the two processes.
    std::printf("  visits %lld, distinct numbers %lld, failed presses %d, unit counter %lld, individual counter %s\n",
                c.scalar("select count(*) from tjian_sfei_main").toInteger(),
                c.scalar("select count(distinct tjhao) from tjian_sfei_main").toInteger(), failed,
                c.scalar(SqlText::format("select maxtjhao from tjian_dwei where id=%d", cat.unitId)).toInteger(),
                c.scalar("select zhi from tjian_csszhi where jian='散检最大体检号'").toString().toUtf8().constData());
    return 0;
}

}  // namespace

// --stress-worker with six arguments is how stress re-runs this program as a worker. --stress
// alone starts the two workers, and anything else runs the throughput batch.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 8 && args[1] == "--stress-worker")
            return stressWorker(args[2], args[3].toInt(), args[4].toInt(), args[5].toInt(), args[6].toInt(),
                                args[7].toInt());
        if (args.size() == 2 && args[1] == "--stress")
            return stress(app.applicationFilePath());
        return throughput();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
