// Registration of one visit for 1,000 persons in one transaction: through
// the database layer (T-SQL text made with SqlText, translated, run by
// SqliteConnection, the counter read through Query) and the same work as
// hand-written SQLite statements on the raw sqlite3 API. With a PostgreSQL
// server (BenchServer.h) the same work through the layer on it too. Prints
// the ratios layer / raw and PostgreSQL / embedded at the end.
#include "BenchServer.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/SqliteConnection.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

using namespace tj::db;

namespace {

// Each registration loop runs once per person, and the check after it expects Persons * PerVisit *
// 3 = 1000 * 8 * 3 = 24,000 rows in tjian_jguo.
constexpr int Persons = 1000;
// Equals Combined * 3 (20 * 3 = 60), so every item belongs to exactly one combined item.
constexpr int Items = 60;          // examination items
constexpr int Combined = 20;       // combined items, 3 items each
// The first 8 combined items by id are copied into #tjian_tjdj. Each visit therefore gets 8
// tjian_sfei_sub rows and 8 * 3 = 24 result rows.
constexpr int PerVisit = 8;        // combined items charged per visit

// Tables in T-SQL, in the shape of the template schema.
const char* const TsqlSchema = R"(
CREATE TABLE [dbo].[tjian_dwei] ([id] [int] IDENTITY (1, 1) NOT NULL, [mcheng] [varchar] (200) COLLATE Chinese_PRC_CI_AS NULL,
  [maxtjhao] [int] NULL CONSTRAINT [DF_tjian_dwei_maxtjhao] DEFAULT (0), CONSTRAINT [PK_tjian_dwei] PRIMARY KEY CLUSTERED ([id])) ON [PRIMARY]
GO
CREATE TABLE [dbo].[tjian_ryuan] ([id] [int] IDENTITY (1, 1) NOT NULL, [xming] [varchar] (50) COLLATE Chinese_PRC_CI_AS NULL,
  [xbie] [varchar] (10) COLLATE Chinese_PRC_CI_AS NULL, [csrqi] [datetime] NULL, [nling] [int] NULL, [dwid] [int] NULL,
  [pyjma] [varchar] (50) COLLATE Chinese_PRC_CI_AS NULL, [zpian] [image] NULL, [djbzhi] [bit] NULL DEFAULT (0),
  CONSTRAINT [PK_tjian_ryuan] PRIMARY KEY CLUSTERED ([id])) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]
GO
CREATE TABLE [dbo].[tjian_xmu] ([id] [int] IDENTITY (1, 1) NOT NULL, [ksid] [int] NULL, [mcheng] [varchar] (100) COLLATE Chinese_PRC_CI_AS NULL,
  [xhao] [int] NULL, [dwei] [varchar] (50) COLLATE Chinese_PRC_CI_AS NULL, [ckxxian1] [varchar] (50) NULL, [cksxian1] [varchar] (50) NULL,
  [ckxxian2] [varchar] (50) NULL, [cksxian2] [varchar] (50) NULL, [xxtshi] [varchar] (50) NULL, [sxtshi] [varchar] (50) NULL,
  [szjgbzhi] [bit] NULL, [zcjguo] [varchar] (100) NULL, CONSTRAINT [PK_tjian_xmu] PRIMARY KEY CLUSTERED ([id])) ON [PRIMARY]
GO
CREATE TABLE [dbo].[tjian_zhxmu_main] ([id] [int] IDENTITY (1, 1) NOT NULL, [ksid] [int] NULL, [mcheng] [varchar] (100) COLLATE Chinese_PRC_CI_AS NULL,
  [xhao] [int] NULL, [sfjge] [money] NULL, [tsxxi] [varchar] (100) NULL, CONSTRAINT [PK_tjian_zhxmu_main] PRIMARY KEY CLUSTERED ([id])) ON [PRIMARY]
GO
CREATE TABLE [dbo].[tjian_zhxmu_sub] ([id] [int] IDENTITY (1, 1) NOT NULL, [zhxmid] [int] NULL, [xmid] [int] NULL, [bzhi] [bit] NULL,
  CONSTRAINT [PK_tjian_zhxmu_sub] PRIMARY KEY CLUSTERED ([id])) ON [PRIMARY]
GO
CREATE INDEX [IX_tjian_zhxmu_sub_zhxmid] ON [dbo].[tjian_zhxmu_sub]([zhxmid])
GO
CREATE TABLE [dbo].[tjian_sfei_main] ([id] [int] IDENTITY (1, 1) NOT NULL, [tjhao] [varchar] (50) COLLATE Chinese_PRC_CI_AS NULL,
  [ryid] [int] NULL, [tjlbid] [int] NULL, [jzlxing] [int] NULL, [jzbzhi] [bit] NULL, [jzsjian] [datetime] NULL, [tcid] [int] NULL,
  [sfyid] [int] NULL, [sfyuan] [varchar] (50) NULL, [sfsjian] [datetime] NULL, [tjfqid] [int] NULL, [tjztai] [varchar] (10) NULL,
  [jgbzhi] [bit] NULL, [zjbzhi] [bit] NULL, [zxbzhi] [bit] NULL, [zxsjian] [datetime] NULL, [tjsjian] [datetime] NULL,
  CONSTRAINT [PK_tjian_sfei_main] PRIMARY KEY CLUSTERED ([id])) ON [PRIMARY]
GO
CREATE INDEX [IX_tjian_sfei_main_tjhao] ON [dbo].[tjian_sfei_main]([tjhao])
GO
CREATE TABLE [dbo].[tjian_sfei_sub] ([id] [int] IDENTITY (1, 1) NOT NULL, [sfid] [int] NULL, [zhxmid] [int] NULL, [ysje] [money] NULL,
  [zkou] [money] NULL, [ssje] [money] NULL, [hsbzhi] [bit] NULL, [zjbzhi] [bit] NULL, [zjsjian] [datetime] NULL,
  CONSTRAINT [PK_tjian_sfei_sub] PRIMARY KEY CLUSTERED ([id])) ON [PRIMARY]
GO
CREATE INDEX [IX_tjian_sfei_sub_sfid] ON [dbo].[tjian_sfei_sub]([sfid])
GO
CREATE TABLE [dbo].[tjian_jguo] ([id] [bigint] IDENTITY (1, 1) NOT NULL, [tjhao] [varchar] (50) COLLATE Chinese_PRC_CI_AS NULL,
  [zhxmid] [int] NULL, [xmid] [bigint] NULL, [xhao] [int] NULL, [jcjguo] [varchar] (500) NULL, [dwei] [varchar] (50) NULL,
  [ckxxian] [varchar] (50) NULL, [cksxian] [varchar] (50) NULL, [zcjguo] [varchar] (100) NULL, [xxtshi] [varchar] (50) NULL,
  [sxtshi] [varchar] (50) NULL, [tshi] [varchar] (100) NULL, [jcbzhi] [bit] NULL DEFAULT (0), [ycbzhi] [bit] NULL DEFAULT (0),
  [tjysid] [int] NULL, [tjysheng] [varchar] (50) NULL, [tjsjian] [datetime] NULL,
  CONSTRAINT [PK_tjian_jguo] PRIMARY KEY CLUSTERED ([id])) ON [PRIMARY]
GO
CREATE INDEX [IX_tjian_jguo_tjhao] ON [dbo].[tjian_jguo]([tjhao])
GO
)";

// The same tables as plain SQLite.
const char* const RawSchema = R"(
CREATE TABLE tjian_dwei (id INTEGER PRIMARY KEY AUTOINCREMENT, mcheng TEXT, maxtjhao INT DEFAULT 0);
CREATE TABLE tjian_ryuan (id INTEGER PRIMARY KEY AUTOINCREMENT, xming TEXT, xbie TEXT, csrqi TEXT, nling INT, dwid INT, pyjma TEXT,
  zpian BLOB, djbzhi INT DEFAULT 0);
CREATE TABLE tjian_xmu (id INTEGER PRIMARY KEY AUTOINCREMENT, ksid INT, mcheng TEXT, xhao INT, dwei TEXT, ckxxian1 TEXT, cksxian1 TEXT,
  ckxxian2 TEXT, cksxian2 TEXT, xxtshi TEXT, sxtshi TEXT, szjgbzhi INT, zcjguo TEXT);
CREATE TABLE tjian_zhxmu_main (id INTEGER PRIMARY KEY AUTOINCREMENT, ksid INT, mcheng TEXT, xhao INT, sfjge REAL, tsxxi TEXT);
CREATE TABLE tjian_zhxmu_sub (id INTEGER PRIMARY KEY AUTOINCREMENT, zhxmid INT, xmid INT, bzhi INT);
CREATE INDEX IX_tjian_zhxmu_sub_zhxmid ON tjian_zhxmu_sub(zhxmid);
CREATE TABLE tjian_sfei_main (id INTEGER PRIMARY KEY AUTOINCREMENT, tjhao TEXT, ryid INT, tjlbid INT, jzlxing INT, jzbzhi INT,
  jzsjian TEXT, tcid INT, sfyid INT, sfyuan TEXT, sfsjian TEXT, tjfqid INT, tjztai TEXT, jgbzhi INT, zjbzhi INT, zxbzhi INT,
  zxsjian TEXT, tjsjian TEXT);
CREATE INDEX IX_tjian_sfei_main_tjhao ON tjian_sfei_main(tjhao);
CREATE TABLE tjian_sfei_sub (id INTEGER PRIMARY KEY AUTOINCREMENT, sfid INT, zhxmid INT, ysje REAL, zkou REAL, ssje REAL, hsbzhi INT,
  zjbzhi INT, zjsjian TEXT);
CREATE INDEX IX_tjian_sfei_sub_sfid ON tjian_sfei_sub(sfid);
CREATE TABLE tjian_jguo (id INTEGER PRIMARY KEY AUTOINCREMENT, tjhao TEXT, zhxmid INT, xmid INT, xhao INT, jcjguo TEXT, dwei TEXT,
  ckxxian TEXT, cksxian TEXT, zcjguo TEXT, xxtshi TEXT, sxtshi TEXT, tshi TEXT, jcbzhi INT DEFAULT 0, ycbzhi INT DEFAULT 0,
  tjysid INT, tjysheng TEXT, tjsjian TEXT);
CREATE INDEX IX_tjian_jguo_tjhao ON tjian_jguo(tjhao);
CREATE TEMP TABLE "#tjian_tjdj" (id INTEGER PRIMARY KEY AUTOINCREMENT, zhxmid INT NOT NULL, mcheng TEXT NOT NULL, sfjge REAL, zkou REAL,
  ssje REAL, yhje REAL);
)";

// Catalogue, unit and persons, as plain statements both sides can run.
std::vector<std::string> catalogueRows()
{
    // Holds 1 unit, 60 items, 20 combined items with 3 sub rows each (80 rows) and 1000 persons:
    // 1141 statements in all. Ids are written as literals, so the code assumes ids count from 1 in
    // insertion order.
    std::vector<std::string> rows;
    rows.push_back("insert into tjian_dwei(mcheng, maxtjhao) values('第一单位', 0)");
    for (int i = 1; i <= Items; ++i)
        rows.push_back("insert into tjian_xmu(ksid, mcheng, xhao, dwei, ckxxian1, cksxian1, ckxxian2, cksxian2, xxtshi, sxtshi, szjgbzhi, zcjguo) "
                       "values(" + std::to_string(i % 5 + 1) + ", '项目" + std::to_string(i) + "', " + std::to_string(i)
                       + ", 'g/L', '1', '9', '2', '8', '↓', '↑', 0, '正常')");
    // Combined item c owns items (c-1)*3+1 to (c-1)*3+3 and costs 10+c plus ".1". For example, c =
    // 2 owns items 4, 5 and 6 and costs 12.1.
    for (int c = 1; c <= Combined; ++c) {
        rows.push_back("insert into tjian_zhxmu_main(ksid, mcheng, xhao, sfjge, tsxxi) values(" + std::to_string(c % 5 + 1)
                       + ", '组合" + std::to_string(c) + "', " + std::to_string(c) + ", " + std::to_string(10 + c) + ".1, '')");
        for (int k = 0; k < 3; ++k)
            rows.push_back("insert into tjian_zhxmu_sub(zhxmid, xmid, bzhi) values(" + std::to_string(c) + ", "
                           + std::to_string((c - 1) * 3 + k + 1) + ", 1)");
    }
    // Odd p gives '男' and even p gives '女'. In ResultRowsSql this picks reference range 1 or range
    // 2.
    for (int p = 1; p <= Persons; ++p)
        rows.push_back("insert into tjian_ryuan(xming, xbie, nling, dwid, djbzhi) values('人员" + std::to_string(p) + "', '"
                       + (p % 2 ? "男" : "女") + "', 30, 1, 0)");
    return rows;
}

// ---- through the layer -------------------------------------------------

const char* const ResultRowsSql =
    "insert into tjian_jguo(tjhao, zhxmid, xmid, xhao, jcjguo, dwei, ckxxian, cksxian, zcjguo, xxtshi, sxtshi) "
    "select e.tjhao, d.zhxmid, b.xmid, a.xhao, a.zcjguo, a.dwei,   (case f.xbie when '男' then ckxxian1 else ckxxian2 end) as ckxxian,"
    "   (case f.xbie when '男' then cksxian1 else cksxian2 end) as cksxian,   a.zcjguo, a.xxtshi, a.sxtshi from tjian_xmu a"
    "   inner join tjian_zhxmu_sub b on b.xmid=a.id and b.bzhi=1   inner join tjian_zhxmu_main c on c.id=b.zhxmid"
    "   inner join tjian_sfei_sub d on d.zhxmid=c.id   inner join tjian_sfei_main e on e.id=d.sfid"
    "   inner join tjian_ryuan f on f.id=e.ryid where e.tjhao='%s' and e.zxbzhi=0 and d.hsbzhi=1 ";

// Builds the layer side. The T-SQL schema goes through the connection in one call, GO separators
// included. The catalogue rows are inserted in one transaction, like the BEGIN/COMMIT in
// prepareRaw. Then the temporary table #tjian_tjdj is created and given the combined items each
// visit charges.
void prepareLayer(Connection& c)
{
    // The whole T-SQL script is passed in one execute call, with its GO separators.
    c.execute(QString::fromUtf8(TsqlSchema));
    c.beginTransaction();
    for (const std::string& r : catalogueRows())
        c.execute(QString::fromStdString(r));
    c.commit();
    // The temporary table is created after the catalogue commit, in the same T-SQL shape the
    // registration code reads from.
    c.execute(QStringLiteral(
        "CREATE TABLE [#tjian_tjdj] (         [id] [int] IDENTITY (1, 1) NOT NULL ,         [zhxmid] [int] NOT NULL,"
        "         [mcheng] [varchar] (100) COLLATE Chinese_PRC_CI_AS NOT NULL ,         [sfjge] [money] NULL ,"
        "         [zkou] [money] NULL ,         [ssje] [money] NULL ,         [yhje] [money] NULL ) ON [PRIMARY]"));
    // "top %d" with PerVisit keeps the combined items with ids 1 to 8. The raw side gets the same
    // rows with LIMIT.
    c.execute(SqlText::format("insert into #tjian_tjdj(zhxmid, mcheng, sfjge, zkou, ssje, yhje) "
                              "select top %d id, mcheng, sfjge, 1, sfjge, 0 from tjian_zhxmu_main order by id", PerVisit));
    // Both sides start the timed work with an empty write-ahead log.
    if (auto* sqlite = dynamic_cast<SqliteConnection*>(&c))
        sqlite3_wal_checkpoint_v2(sqlite->handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// Registers every person inside one transaction. For each person it reads and bumps the unit's
// counter, builds the visit number, inserts the visit and reads back its id. It then copies the 8
// charges, replaces the visit's result rows and marks the person registered.
void registerThroughLayer(Connection& c)
{
    // The commit comes only after all 1000 persons, so the timed work is a single transaction.
    Transaction tr(c);
    // One Query object is reused for every person, and its SQL is reset on each pass.
    Query counter(c);
    for (int p = 1; p <= Persons; ++p) {
        counter.setSql(SqlText::format("select maxtjhao from tjian_dwei where id=%d", 1));
        counter.open();
        // seq is the stored counter plus one. The counter starts at 0, so person 1 gets seq 1 and
        // the last person gets seq 1000.
        const qint64 seq = counter.field(QStringLiteral("maxtjhao")).asInteger() + 1;
        c.execute(SqlText::format("update tjian_dwei set maxtjhao=%d where id=%d", seq, 1));
        // The visit number is "unit-seq", here "1-1" to "1-1000".
        const QString tjhao = SqlText::format("%d-%d", 1, seq);
        c.execute(SqlText::format(
            "insert into tjian_sfei_main(tjhao, ryid, tjlbid, jzlxing, jzbzhi, tcid, sfyid, sfyuan, sfsjian, tjfqid, tjztai, jgbzhi, zjbzhi, zxbzhi) "
            "values('%s', %d, 0, 2, 0, 0, 1, '%s', getdate(), 0, '未检', 0, 0, 0)", tjhao, p, QStringLiteral("收费员")));
        // Reads the id of the tjian_sfei_main row just inserted. It has to run before any further
        // insert.
        const qint64 sfid = c.scalar(QStringLiteral("SELECT SCOPE_IDENTITY()")).toInteger();
        // Copies every row of #tjian_tjdj (8 rows) as charges of this visit, with hsbzhi=1 so the
        // result query picks them up.
        c.execute(SqlText::format("insert into tjian_sfei_sub(sfid, zhxmid, ysje, zkou, ssje, hsbzhi, zjbzhi) "
                                  "select %d, zhxmid, sfjge, zkou, ssje, 1, 0 from #tjian_tjdj ", sfid));
        // On a fresh database this deletes nothing. It stays so the work matches a real
        // registration, which clears earlier results for the number.
        c.execute(SqlText::format("delete from tjian_jguo where tjhao='%s' ", tjhao));
        // The query joins each charged combined item to its 3 items with bzhi=1 and chooses
        // reference limits by the person's sex. That yields 24 rows for this visit number.
        c.execute(SqlText::format(ResultRowsSql, tjhao));
        c.execute(SqlText::format("update tjian_ryuan set djbzhi=1 where id=%d", p));
    }
    tr.commit();
}

// ---- raw sqlite3 -------------------------------------------------------

void check(sqlite3* db, int rc)
{
    // Counts SQLITE_OK, SQLITE_DONE and SQLITE_ROW as success. Any other code throws with the
    // connection's current error message.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Prepares the text, steps through it while discarding any rows, checks the final code, then
// finalizes the statement.
void rawExec(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    check(db, sqlite3_prepare_v2(db, sql, -1, &st, nullptr));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    check(db, rc);
    sqlite3_finalize(st);
}

// Takes a string made by sqlite3_mprintf and frees it once the statement has run.
void rawExecOwned(sqlite3* db, char* sql)
{
    rawExec(db, sql);
    sqlite3_free(sql);
}

// Returns the first column of the first row as a 64-bit integer, or 0 when there is no row. The
// text is freed right after preparing, because the statement no longer needs it.
sqlite3_int64 rawInt(sqlite3* db, char* sql)
{
    sqlite3_stmt* st = nullptr;
    check(db, sqlite3_prepare_v2(db, sql, -1, &st, nullptr));
    sqlite3_free(sql);
    sqlite3_int64 v = 0;
    if (sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// Builds the raw side on the file at path: WAL journal, plain schema with the temporary table,
// catalogue in one transaction, then #tjian_tjdj filled. The WAL is truncated last, so timing
// starts from an empty log.
sqlite3* prepareRaw(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // A lock held elsewhere is waited on for up to 10 seconds instead of failing at once.
    sqlite3_busy_timeout(db, 10000);
    check(db, sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr));
    check(db, sqlite3_exec(db, RawSchema, nullptr, nullptr, nullptr));
    check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    for (const std::string& r : catalogueRows())
        rawExec(db, r.c_str());
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    // LIMIT %d does the work of the layer's "top %d", giving the same first 8 combined items by
    // id.
    rawExecOwned(db, sqlite3_mprintf("insert into \"#tjian_tjdj\"(zhxmid, mcheng, sfjge, zkou, ssje, yhje) "
                                     "select id, mcheng, sfjge, 1, sfjge, 0 from tjian_zhxmu_main order by id limit %d", PerVisit));
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return db;
}

// Raw counterpart of registerThroughLayer, with the same statements in the same order. BEGIN
// IMMEDIATE takes the write lock at the start of the transaction.
void registerRaw(sqlite3* db)
{
    check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    // Copied once so each pass can fill its '%s' through sqlite3_mprintf. The template already
    // holds the quotes.
    const std::string results = std::string(ResultRowsSql);
    for (int p = 1; p <= Persons; ++p) {
        const sqlite3_int64 seq = rawInt(db, sqlite3_mprintf("select maxtjhao from tjian_dwei where id=%d", 1)) + 1;
        rawExecOwned(db, sqlite3_mprintf("update tjian_dwei set maxtjhao=%lld where id=%d", seq, 1));
        char tjhao[32];
        // The largest value written is "1-1000", 6 characters, well inside the 32-byte buffer.
        std::snprintf(tjhao, sizeof tjhao, "%d-%lld", 1, static_cast<long long>(seq));
        // %Q quotes and escapes the strings. %% gives the literal % that strftime needs, which
        // produces local time with fractional seconds where the layer uses getdate().
        rawExecOwned(db, sqlite3_mprintf(
            "insert into tjian_sfei_main(tjhao, ryid, tjlbid, jzlxing, jzbzhi, tcid, sfyid, sfyuan, sfsjian, tjfqid, tjztai, jgbzhi, zjbzhi, zxbzhi) "
            "values(%Q, %d, 0, 2, 0, 0, 1, %Q, strftime('%%Y-%%m-%%d %%H:%%M:%%f', 'now', 'localtime'), 0, '未检', 0, 0, 0)", tjhao, p, "收费员"));
        // Takes the place of SCOPE_IDENTITY(): the rowid of the visit inserted on the line above.
        const sqlite3_int64 sfid = sqlite3_last_insert_rowid(db);
        rawExecOwned(db, sqlite3_mprintf("insert into tjian_sfei_sub(sfid, zhxmid, ysje, zkou, ssje, hsbzhi, zjbzhi) "
                                         "select %lld, zhxmid, sfjge, zkou, ssje, 1, 0 from \"#tjian_tjdj\" ", sfid));
        rawExecOwned(db, sqlite3_mprintf("delete from tjian_jguo where tjhao=%Q ", tjhao));
        rawExecOwned(db, sqlite3_mprintf(results.c_str(), tjhao));
        rawExecOwned(db, sqlite3_mprintf("update tjian_ryuan set djbzhi=1 where id=%d", p));
    }
    // The one COMMIT for all 1000 persons.
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
}

// Registers through the layer on a fresh connection made by `open`.
template <class Open>
void registerFresh(benchmark::State& state, Open open)
{
    // Each iteration gets a new temporary directory and a new connection, with timing paused, so
    // only registerThroughLayer is measured.
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        std::unique_ptr<Connection> c = open(dir);
        prepareLayer(*c);
        state.ResumeTiming();
        registerThroughLayer(*c);
        state.PauseTiming();
        // The row count is checked with timing paused. Any count other than 24,000 marks the run
        // as an error.
        if (c->scalar(QStringLiteral("select count(*) from tjian_jguo")).toInteger() != Persons * PerVisit * 3)
            state.SkipWithError("wrong number of result rows");
        // The connection is closed before dir goes out of scope, because QTemporaryDir removes its
        // directory on destruction.
        c->close();
        state.ResumeTiming();
    }
}

void BM_RegistrationLayer(benchmark::State& state)
{
    // Opens a SqliteConnection on a new file in the iteration's temporary directory.
    registerFresh(state, [](QTemporaryDir& dir) {
        auto c = std::make_unique<SqliteConnection>(dir.filePath(QStringLiteral("bench.db")));
        c->open();
        return c;
    });
}

void BM_RegistrationRaw(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        // prepareRaw returns an open handle, and it is closed at the end of the same iteration.
        sqlite3* db = prepareRaw(dir.filePath(QStringLiteral("bench.db")).toStdString());
        state.ResumeTiming();
        registerRaw(db);
        state.PauseTiming();
        if (rawInt(db, sqlite3_mprintf("select count(*) from tjian_jguo")) != Persons * PerVisit * 3)
            state.SkipWithError("wrong number of result rows");
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

// The same work through the layer on the PostgreSQL server.
void BM_RegistrationServer(benchmark::State& state)
{
    // Without either environment variable the benchmark is skipped, and main then prints no
    // PostgreSQL ratio.
    if (tj::bench::benchServer().isEmpty()) {
        state.SkipWithError("no PostgreSQL server (TJ_BENCH_PG or TJ_TEST_PG)");
        return;
    }
    // The directory is not used. Each iteration drops and recreates the server database without
    // schema, so prepareLayer creates the tables, just as it does on the embedded side.
    registerFresh(state, [](QTemporaryDir&) {
        auto c = std::make_unique<PgConnection>(tj::bench::freshServerDatabase(QStringLiteral("tj_db_registration_bench"), false));
        c->open();
        return c;
    });
}

// Each benchmark runs for at least 3 seconds and reports in milliseconds.
BENCHMARK(BM_RegistrationLayer)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RegistrationRaw)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RegistrationServer)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Keeps the mean time per run name so the ratio can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Records times per function name. A "mean" aggregate is always kept; a plain iteration run is
    // kept only while no mean is known for that name. fromMean stops later iteration rows from
    // overwriting a mean. The runs are then printed as usual.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean") {
                cpu[name] = r.GetAdjustedCPUTime();
                real[name] = r.GetAdjustedRealTime();
                fromMean.insert(name);
            } else if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !fromMean.count(name)) {
                cpu[name] = r.GetAdjustedCPUTime();
                real[name] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Adjusted CPU and real time in the reporter's time unit, keyed by benchmark function name.
    std::map<std::string, double> cpu, real;
    std::set<std::string> fromMean;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* layer = "BM_RegistrationLayer";
    const char* raw = "BM_RegistrationRaw";
    // Prints only when both benchmarks ran and the raw times are positive, which avoids dividing
    // by zero. For example, layer 130 ms against raw 100 ms gives 1.30.
    if (reporter.cpu.count(layer) && reporter.cpu.count(raw) && reporter.cpu[raw] > 0 && reporter.real[raw] > 0)
        std::printf("layer / raw: CPU time %.2f, real time %.2f (target <= 1.30)\n", reporter.cpu[layer] / reporter.cpu[raw],
                    reporter.real[layer] / reporter.real[raw]);
    const char* server = "BM_RegistrationServer";
    // Uses real time only. For example, 520 ms on the server against 130 ms embedded prints 4.00.
    if (reporter.real.count(server) && reporter.real.count(layer) && reporter.real[layer] > 0)
        std::printf("PostgreSQL / embedded layer: real time %.2f (%.0f ms against %.0f ms)\n", reporter.real[server] / reporter.real[layer],
                    reporter.real[server], reporter.real[layer]);
    benchmark::Shutdown();
    return 0;
}
