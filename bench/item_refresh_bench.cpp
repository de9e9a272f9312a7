// Saving an examination item refreshes the unexamined result rows of the
// registered visits. Measured at a year of data: 50,000 visits of 12
// combined items with 5 items each (600,000 charge lines, 3,000,000 result
// rows), 90% of the visits examined, 1% cancelled.
//
//   BM_ItemSaveWithRefresh   the items window: 修改, a limit changed, 保存
//                            (the post and the refresh), as the clerk does it
//   BM_RefreshThroughLayer   the refresh statement alone, through the T-SQL layer
//   BM_RefreshRaw            the same statement as SQLite runs it, on the raw handle
//
// Before the timings it prints the query plan of the refresh and the rows it
// changes; after them the ratio layer / raw. With a PostgreSQL server
// (BenchServer.h) the same year is built there and the window and the
// refresh through the layer are timed on it too, in the same run.
#include "BenchServer.h"
#include "core/ConnectionConfig.h"
#include "core/LocalFiles.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "masterdata/TFXmu.h"
#include "platform/db/SqlText.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/TsqlDialect.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaintenanceController.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

using namespace tj;

namespace {

sqlite3* Raw()
{
    // The cast yields null whenever the connection's backend is not the embedded one. That is the
    // case once main has switched the connection to the PostgreSQL server, so anything calling Raw
    // after that throws.
    auto* backend = dynamic_cast<db::SqliteConnection*>(core::TDM::instance().Connection().backend());
    if (!backend)
        throw std::runtime_error("the bench needs the embedded database");
    return backend->handle();
}

// Runs one or more statements on the raw handle with no row callback, so nothing bypasses the
// layer's dialect translation. It throws with the SQLite message and the first 200 characters of
// the statement.
void Exec(const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(Raw(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite may fail without setting a message; the "?" keeps the exception text from being
        // built from a null pointer.
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text + " in " + sql.substr(0, 200));
    }
}

// BuildYear assigns this from the smallest item id, and BuildYearPostgres assigns it again from
// the server's data. Every benchmark and the plan printout use whatever value it holds at the
// time.
int g_item = 0;  // the item saved: the first member of the first combined item

// The catalogue, persons, visits, charge lines and result rows, written on
// the raw handle. The result trigger is set aside while the rows are made
// (it would update the visit for every examined row) and put back after.
void BuildYear()
{
    QElapsedTimer t;
    t.start();
    // Maps each trigger's name to the statement that created it, so the same trigger can be
    // recreated once the rows are in.
    std::map<std::string, std::string> triggers;
    {
        sqlite3_stmt* st = nullptr;
        // Only triggers on the result table are read. They are dropped before the transaction
        // begins and re-executed from their stored SQL after the commit.
        sqlite3_prepare_v2(Raw(), "select name, sql from sqlite_master where type='trigger' and tbl_name='tjian_jguo'", -1,
                           &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            triggers[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
    }
    for (const auto& [name, sql] : triggers)
        Exec("drop trigger " + name);

    // The whole year is written in one transaction.
    Exec("begin");
    // The items belong to the department made here (a new database may already hold one).
    Exec("insert into pub_kshi(mcheng, pyjma, kslbie, xhao) values('检验科', 'JYK', 11, 1)");
    // Sixty items with xhao 1 to 60, all sharing one unit and the same two pairs of limits. The
    // limits are stored as text, and the pair used for a row is chosen by sex when the result rows
    // are made.
    Exec(R"(with recursive n(i) as (select 1 union all select i + 1 from n where i < 60)
            insert into tjian_xmu(ksid, mcheng, pyjma, syxbie, xhao, dwei, ckxxian1, cksxian1, ckxxian2, cksxian2,
                                  xxtshi, sxtshi, szjgbzhi, zcjguo)
            select (select max(id) from pub_kshi), '项目' || i, 'XM' || i, '不限', i, 'g/L', '130', '175', '115', '150',
                   '偏低', '偏高', 1, '' from n)");
    // Twelve combined items with xhao 1 to 12. The member rows below select an item when (xhao -
    // 1) / 5 + 1, in integer division, equals the combined item's xhao. Items 1 to 5 go to
    // combined item 1, and items 56 to 60 go to combined item 12. That makes 12 × 60 = 720 member
    // rows, of which 60 are selected.
    Exec(R"(with recursive n(i) as (select 1 union all select i + 1 from n where i < 12)
            insert into tjian_zhxmu_main(ksid, mcheng, pyjma, xhao, sfjge, hsjge, lbie)
            select (select max(id) from pub_kshi), '组合' || i, 'ZH' || i, i, 20, 10, '检验' from n)");
    // Every item of the department is a member row of every combined item; five are selected.
    Exec(R"(insert into tjian_zhxmu_sub(zhxmid, xmid, bzhi)
            select z.id, x.id, case when (x.xhao - 1) / 5 + 1 = z.xhao then 1 else 0 end
            from tjian_zhxmu_main z, tjian_xmu x)");
    // Fifty thousand persons: odd numbers are male and even numbers female, and ages cycle from 20
    // to 69.
    Exec(R"(with recursive n(i) as (select 1 union all select i + 1 from n where i < 50000)
            insert into tjian_ryuan(xming, xbie, dwid, nling, pyjma, djbzhi)
            select '体检者' || i, case when i % 2 = 1 then '男' else '女' end, 0, 20 + i % 50, 'TJZ', 1 from n)");
    // One visit per person, numbered '0-' followed by the id. The charge time advances by id * 365
    // / 50000 whole days, so id 50000 lands 365 days after the start. Ids up to 45000 are marked
    // examined, and every hundredth id is cancelled: 500 visits.
    Exec(R"(insert into tjian_sfei_main(tjhao, ryid, tjlbid, jzlxing, jzbzhi, tcid, sfyid, sfyuan, sfsjian, tjfqid,
                                        tjztai, jgbzhi, zjbzhi, zxbzhi)
            select '0-' || id, id, 1, 1, 1, 0, 1, '收费员',
                   strftime('%Y-%m-%d %H:%M:%f', '2024-01-01 08:00:00', '+' || (id * 365 / 50000) || ' days'), 1,
                   case when id <= 45000 then '检完' else '未检' end, case when id <= 45000 then 1 else 0 end,
                   case when id <= 45000 then 1 else 0 end, case when id % 100 = 0 then 1 else 0 end
            from tjian_ryuan)");
    // The cross join gives every visit every combined item: 50,000 × 12 = 600,000 charge lines.
    Exec(R"(insert into tjian_sfei_sub(sfid, zhxmid, ysje, zkou, ssje, hsbzhi, zjbzhi)
            select e.id, c.id, 20, 1, 20, 1, 0 from tjian_sfei_main e, tjian_zhxmu_main c order by e.id, c.id)");
    // Result rows come only from selected members (bzhi = 1) of visits that are not cancelled.
    // That is 49,500 visits × 12 × 5 = 2,970,000 rows. The person's sex picks limit pair 1 or 2,
    // and rows of visits up to 45000 are flagged examined.
    Exec(R"(insert into tjian_jguo(tjhao, zhxmid, xmid, xhao, jcjguo, dwei, ckxxian, cksxian, zcjguo, xxtshi, sxtshi, jcbzhi)
            select e.tjhao, d.zhxmid, b.xmid, a.xhao, '140', a.dwei,
                   case f.xbie when '男' then ckxxian1 else ckxxian2 end,
                   case f.xbie when '男' then cksxian1 else cksxian2 end, a.zcjguo, a.xxtshi, a.sxtshi,
                   case when e.id <= 45000 then 1 else 0 end
            from tjian_sfei_main e inner join tjian_sfei_sub d on d.sfid = e.id
                 inner join tjian_zhxmu_sub b on b.zhxmid = d.zhxmid and b.bzhi = 1
                 inner join tjian_xmu a on a.id = b.xmid inner join tjian_ryuan f on f.id = e.ryid
            where e.zxbzhi = 0 order by e.id, d.zhxmid, a.xhao)");
    Exec("commit");
    // The triggers are recreated only after the commit, so none of them fires for the rows just
    // written.
    for (const auto& [name, sql] : triggers)
        Exec(sql);

    // Reads the counts that are printed, plus the smallest item id, which becomes the item that is
    // saved and refreshed.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(Raw(), "select (select count(*) from tjian_sfei_main), (select count(*) from tjian_sfei_sub), "
                              "(select count(*) from tjian_jguo), (select count(*) from tjian_jguo where jcbzhi = 0), "
                              "(select min(id) from tjian_xmu)", -1, &st, nullptr);
    sqlite3_step(st);
    std::printf("data: %d visits, %d charge lines, %d result rows (%d unexamined), built in %.1f s\n",
                sqlite3_column_int(st, 0), sqlite3_column_int(st, 1), sqlite3_column_int(st, 2),
                sqlite3_column_int(st, 3), double(t.elapsed()) / 1000.0);
    g_item = sqlite3_column_int(st, 4);
    sqlite3_finalize(st);
}

// The same year on the PostgreSQL server, in its own SQL, with the result
// trigger off while the rows are made.
void BuildYearPostgres(db::Connection& c)
{
    QElapsedTimer t;
    t.start();
    // One native script builds the same year. generate_series replaces the recursive counters, and
    // the user triggers of the result table are disabled only around its insert. ANALYZE runs
    // after the commit so the EXPLAIN and the timings that follow plan against the filled tables.
    c.executeNative(QStringLiteral(R"(
BEGIN;
INSERT INTO pub_kshi(mcheng, pyjma, kslbie, xhao) VALUES ('检验科', 'JYK', 11, 1);
INSERT INTO tjian_xmu(ksid, mcheng, pyjma, syxbie, xhao, dwei, ckxxian1, cksxian1, ckxxian2, cksxian2, xxtshi, sxtshi, szjgbzhi, zcjguo)
SELECT (SELECT max(id) FROM pub_kshi), '项目' || i, 'XM' || i, '不限', i, 'g/L', '130', '175', '115', '150', '偏低', '偏高', 1, ''
  FROM generate_series(1, 60) i;
INSERT INTO tjian_zhxmu_main(ksid, mcheng, pyjma, xhao, sfjge, hsjge, lbie)
SELECT (SELECT max(id) FROM pub_kshi), '组合' || i, 'ZH' || i, i, 20, 10, '检验' FROM generate_series(1, 12) i;
INSERT INTO tjian_zhxmu_sub(zhxmid, xmid, bzhi)
SELECT z.id, x.id, CASE WHEN (x.xhao - 1) / 5 + 1 = z.xhao THEN 1 ELSE 0 END FROM tjian_zhxmu_main z, tjian_xmu x ORDER BY z.id, x.id;
INSERT INTO tjian_ryuan(xming, xbie, dwid, nling, pyjma, djbzhi)
SELECT '体检者' || i, CASE WHEN i % 2 = 1 THEN '男' ELSE '女' END, 0, 20 + i % 50, 'TJZ', 1 FROM generate_series(1, 50000) i;
INSERT INTO tjian_sfei_main(tjhao, ryid, tjlbid, jzlxing, jzbzhi, tcid, sfyid, sfyuan, sfsjian, tjfqid, tjztai, jgbzhi, zjbzhi, zxbzhi)
SELECT '0-' || id, id, 1, 1, 1, 0, 1, '收费员', timestamp '2024-01-01 08:00:00' + (id * 365 / 50000) * interval '1 day', 1,
       CASE WHEN id <= 45000 THEN '检完' ELSE '未检' END, CASE WHEN id <= 45000 THEN 1 ELSE 0 END,
       CASE WHEN id <= 45000 THEN 1 ELSE 0 END, CASE WHEN id % 100 = 0 THEN 1 ELSE 0 END
  FROM tjian_ryuan ORDER BY id;
INSERT INTO tjian_sfei_sub(sfid, zhxmid, ysje, zkou, ssje, hsbzhi, zjbzhi)
SELECT e.id, c.id, 20, 1, 20, 1, 0 FROM tjian_sfei_main e, tjian_zhxmu_main c ORDER BY e.id, c.id;
ALTER TABLE tjian_jguo DISABLE TRIGGER USER;
INSERT INTO tjian_jguo(tjhao, zhxmid, xmid, xhao, jcjguo, dwei, ckxxian, cksxian, zcjguo, xxtshi, sxtshi, jcbzhi)
SELECT e.tjhao, d.zhxmid, b.xmid, a.xhao, '140', a.dwei,
       CASE f.xbie WHEN '男' THEN ckxxian1 ELSE ckxxian2 END, CASE f.xbie WHEN '男' THEN cksxian1 ELSE cksxian2 END,
       a.zcjguo, a.xxtshi, a.sxtshi, CASE WHEN e.id <= 45000 THEN 1 ELSE 0 END
  FROM tjian_sfei_main e INNER JOIN tjian_sfei_sub d ON d.sfid = e.id
       INNER JOIN tjian_zhxmu_sub b ON b.zhxmid = d.zhxmid AND b.bzhi = 1
       INNER JOIN tjian_xmu a ON a.id = b.xmid INNER JOIN tjian_ryuan f ON f.id = e.ryid
 WHERE e.zxbzhi = 0 ORDER BY e.id, d.zhxmid, a.xhao;
ALTER TABLE tjian_jguo ENABLE TRIGGER USER;
COMMIT;
ANALYZE;
)"));
    std::printf("data on PostgreSQL: %lld result rows, built in %.1f s\n",
                c.scalar(QStringLiteral("select count(*) from tjian_jguo")).toInteger(), double(t.elapsed()) / 1000.0);
    // Replaces the embedded item id with the server's own, since the ids on the server are
    // generated independently.
    g_item = int(c.scalar(QStringLiteral("select min(id) from tjian_xmu")).toInteger());
}

// Builds the refresh for one item: the item id fills both placeholders of the statement text. The
// result is translated by the T-SQL layer, and the program must come out as exactly one step,
// which is returned as text.
std::string RefreshSqlite(int xmid)
{
    const db::TsqlProgram p = db::TsqlDialect::translate(db::SqlText::format(masterdata::RefreshResultRowsSql, xmid, xmid));
    if (p.steps.size() != 1)
        throw std::runtime_error("the refresh is one statement");
    return p.steps.front().sql.toStdString();
}

void PrintPlan()
{
    const std::string sql = RefreshSqlite(g_item);
    std::printf("refresh as SQLite runs it:\n  %s\nquery plan:\n", sql.c_str());
    sqlite3_stmt* st = nullptr;
    // EXPLAIN QUERY PLAN rows carry the node id and its parent in columns 0 and 1 and the plan
    // text in column 3.
    if (sqlite3_prepare_v2(Raw(), ("explain query plan " + sql).c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(Raw()));
    while (sqlite3_step(st) == SQLITE_ROW)
        std::printf("  %3d %3d  %s\n", sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    // This refresh really runs through the layer and changes the data. So the count printed is
    // that of a real save, and every timed run after it starts from already refreshed rows.
    const int changed = masterdata::RefreshResultRows(core::TDM::instance().QryCx(), g_item);
    std::printf("rows refreshed by one save: %d\n", changed);
}

// Mean real time in milliseconds per iteration, written by Reporter and read by main for the
// ratios.
double g_layer = 0, g_raw = 0;

// Drives the items window as a clerk would. It opens the window and positions its query on the
// item, then each iteration enters edit mode, changes the upper limit for men and saves. If the
// item cannot be found or a save is refused, the benchmark throws.
void BM_ItemSaveWithRefresh(benchmark::State& state)
{
    masterdata::TFXmu w;
    w.show();
    if (!w.QryXmu.locate(QStringLiteral("id"), g_item))
        throw std::runtime_error("item not found");
    int n = 0;
    for (auto _ : state) {
        w.Maint->BBtnEditClick();
        // Cycling through 170 to 179 (iteration 0 gives 170, iteration 9 gives 179) means each
        // save carries a value different from the one stored.
        w.EdtCksxian1->setText(QString::number(170 + n++ % 10));
        // setText alone does not emit textEdited, which Qt reserves for user edits. The signal is
        // emitted by hand so the window registers the change as if it had been typed.
        emit w.EdtCksxian1->textEdited(w.EdtCksxian1->text());
        if (!w.Maint->BBtnSaveClick())
            throw std::runtime_error("save refused");
    }
    w.close();
}
BENCHMARK(BM_ItemSaveWithRefresh)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RefreshThroughLayer(benchmark::State& state)
{
    // DoNotOptimize keeps the returned row count from being discarded by the compiler.
    for (auto _ : state)
        benchmark::DoNotOptimize(masterdata::RefreshResultRows(core::TDM::instance().QryCx(), g_item));
}
BENCHMARK(BM_RefreshThroughLayer)->Unit(benchmark::kMillisecond)->Iterations(10);

bool g_server = false;  // the second phase: the year on the PostgreSQL server

void BM_RefreshRaw(benchmark::State& state)
{
    // In the server phase Raw would throw, because the backend is no longer SQLite, so this
    // benchmark reports itself as skipped instead.
    if (g_server) {
        state.SkipWithError("raw SQLite: the embedded phase only");
        return;
    }
    // The statement is translated once, outside the timed loop; each iteration only pays for
    // SQLite preparing and running it.
    const std::string sql = RefreshSqlite(g_item);
    for (auto _ : state)
        Exec(sql);
}
BENCHMARK(BM_RefreshRaw)->Unit(benchmark::kMillisecond)->Iterations(10);

// Keeps the mean real time of each benchmark for the ratio.
class Reporter : public benchmark::ConsoleReporter {
public:
    // Each run's adjusted real time is in the benchmark's unit, milliseconds here. Names
    // containing "Layer" or "Raw" fill the two globals, while the window benchmark matches
    // neither. The runs are then passed on so the console output is unchanged.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const double ms = r.GetAdjustedRealTime();
            if (r.benchmark_name().find("Layer") != std::string::npos)
                g_layer = ms;
            else if (r.benchmark_name().find("Raw") != std::string::npos)
                g_raw = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the items window be created and shown with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Google Benchmark removes its own flags from argc and argv here.
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    // The template database is copied into a temporary program folder and the "year" database is
    // created from it there. The program folder is pointed at that directory until the reset
    // before returning.
    QDir().mkpath(core::LocalFiles::of(dir.path()).databaseFolder());
    QFile::copy(core::Local().templateDatabase(), core::LocalFiles::of(dir.path()).templateDatabase());
    core::CreateDatabase(QStringLiteral("year"), dir.path());
    core::SetProgramFolder(dir.path());
    core::TDBConnectConfig config;
    config.Server = core::EmbeddedServer;
    config.DBName = QStringLiteral("year");
    core::TDM dm;
    dm.connect(config);
    dm.DbConnected = true;
    // Message boxes raised during the run are recorded here instead of blocking, and their texts
    // are printed at the end.
    ui::ScriptedDialogs dialogs;

    BuildYear();
    PrintPlan();
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Without a raw time (none recorded, or zero) there is no ratio to print.
    if (g_raw > 0)
        std::printf("refresh through the layer / raw SQLite: %.2f\n", g_layer / g_raw);
    if (!bench::benchServer().isEmpty()) {
        // The same year on the server, the same timings through the layer.
        const double embeddedLayer = g_layer;
        auto server = std::make_unique<db::PgConnection>(bench::freshServerDatabase(QStringLiteral("tj_item_refresh_bench"), true));
        server->open();
        BuildYearPostgres(*server);
        // From here every call through the data module, including the items window, goes to the
        // server.
        dm.Connection().setBackend(std::move(server));
        g_server = true;
        // As on the embedded database, one refresh runs before the timings, and its row count is
        // printed.
        const int changed = masterdata::RefreshResultRows(core::TDM::instance().QryCx(), g_item);
        std::printf("rows refreshed by one save on PostgreSQL: %d\nplan on PostgreSQL:\n", changed);
        // The same statement is translated again, this time for the PostgreSQL target, so the plan
        // shown is that of the text the server receives.
        const db::TsqlProgram p = db::TsqlDialect::translate(db::SqlText::format(masterdata::RefreshResultRowsSql, g_item, g_item),
                                                             db::TsqlTarget::Postgres);
        for (const auto& row : dm.Connection().queryNative(QStringLiteral("EXPLAIN ") + p.steps.front().sql).rows)
            std::printf("  %s\n", qPrintable(row[0].toString()));
        Reporter serverReporter;
        // All three benchmarks run again; the raw one skips itself because g_server is set.
        benchmark::RunSpecifiedBenchmarks(&serverReporter);
        std::printf("refresh through the layer, PostgreSQL / embedded: %.2f (%.1f ms against %.1f ms)\n", g_layer / embeddedLayer,
                    g_layer, embeddedLayer);
    }
    if (!dialogs.shown().empty())
        std::printf("messages shown: %s\n", dialogs.texts().join(QLatin1Char('|')).toStdString().c_str());
    // The program folder is cleared before the temporary directory is removed when main returns.
    core::SetProgramFolder(QString());
    return 0;
}
