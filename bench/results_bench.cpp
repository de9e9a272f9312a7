// The doctor's and the chief examiner's waits at a year of data (50,000
// visits of 25,000 persons, each person twice, 60 result rows a visit: 3
// million rows in tjian_jguo): loading a visit and its department with the
// previous results, saving the department, loading the chief examination.
// The windows are driven through their handlers on the embedded database,
// and in the same run on a PostgreSQL server when one is given
// (BenchServer.h). At the end the query plans of the statements they sent
// that touch tjian_jguo or its working copy are printed for each database,
// and a table of the mean times of both.
#include "BenchServer.h"
#include "core/ConnectionConfig.h"
#include "core/LocalFiles.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/TsqlDialect.h"
#include "platform/ui/Dialogs.h"
#include "results/ChiefExaminationPage.h"
#include "results/ResultEntryPage.h"
#include "results/TFTjJguo_Fklru.h"
#include "results/TFZjlru.h"
#include "results/VisitHeader.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace tj;

namespace {

// Notes the statements of a connection that touch the result table or its
// working copy.
struct Recorder {
    // Notes are taken only while this is true; main sets it just for the single untimed round
    // after the benchmarks. Because it is tested first in note(), the timed iterations never run
    // the pattern.
    bool recording = false;
    // These are the distinct statement texts in the order they were first seen. Only exact repeats
    // are dropped, so the same statement with other literal values is kept again.
    QStringList seen;

    void note(const QString& sql)
    {
        // The name must stand alone, with a non-identifier character or the text's end on each
        // side. Since "_" counts as an identifier character, tjian_jguo_xjie and tjian_jguo_zjian
        // do not match. The pattern is case-sensitive and static, so it is compiled once.
        static const QRegularExpression results(QStringLiteral("(^|[^A-Za-z0-9_])tjian_jguo($|[^A-Za-z0-9_])"));
        // seen.contains is a linear scan, which is affordable only because recording covers one
        // short round.
        if (recording && results.match(sql).hasMatch() && !seen.contains(sql))
            seen << sql;
    }
};

// The connection of the workstation (embedded or server), noting them.
template <class Base>
class RecordingConnection : public Base {
public:
    // The Recorder is referenced, not owned. It must stay alive for as long as this connection is
    // used.
    RecordingConnection(const QString& target, Recorder& r) : Base(target), recorder_(r) {}
    // Each of the three entry points notes the text before handing it to Base, so a statement is
    // recorded even when Base then fails. Calls that are not overridden here are passed through
    // without a note.
    int execute(const QString& sql) override { recorder_.note(sql); return Base::execute(sql); }
    db::ResultSet query(const QString& sql) override { recorder_.note(sql); return Base::query(sql); }
    bool exists(const QString& sql) override { recorder_.note(sql); return Base::exists(sql); }

private:
    Recorder& recorder_;
};

// A year of the centre: 12 examination departments with two combined items
// of five items each (a visit takes one of each department: 60 rows), 50
// units, 25,000 persons with two visits half a year apart, all examined
// and completed, with summaries, diagnoses and chief examinations.
void BuildYear(db::SqliteConnection& c)
{
    // The whole year is one native script in one transaction. The ANALYZE after COMMIT gives the
    // planner statistics for the plans printed later. Counts: 12 departments × 10 items gives 120
    // items. Combined item n covers items whose (xhao-1)/5+1 equals n: items 1–5 go to combined
    // item 1 and items 6–10 to combined item 2. Each visit gets the combined item with xhao 1 + id
    // % 2 in every department, so 12 × 5 = 60 rows per visit and 50,000 visits give 3,000,000.
    // Numeric values run 3.0–9.9 against a 3.5–9.5 range. A remainder of 66–69 gives 9.6–9.9 and
    // sets ycbzhi; for example, visit id 1 with item id 59 gives 66, so 9.6.
    c.executeNative(QStringLiteral(R"(
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12)
INSERT INTO pub_kshi(mcheng, pyjma, kslbie, xhao) SELECT '科室' || i, 'KS' || i, CASE WHEN i <= 8 THEN 11 ELSE 12 END, i + 1 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)
INSERT INTO tjian_xmu(ksid, mcheng, pyjma, syxbie, xhao, dwei, ckxxian1, cksxian1, ckxxian2, cksxian2, xxtshi, sxtshi, szjgbzhi, zcjguo)
SELECT k.id, k.mcheng || '项目' || n.i, '', '不限', n.i,
       CASE WHEN n.i <= 5 THEN 'mmol/L' END, CASE WHEN n.i <= 5 THEN '3.5' END, CASE WHEN n.i <= 5 THEN '9.5' END,
       CASE WHEN n.i <= 5 THEN '3.5' END, CASE WHEN n.i <= 5 THEN '9.5' END, '偏低', '偏高',
       CASE WHEN n.i <= 5 THEN 1 ELSE 0 END, CASE WHEN n.i <= 5 THEN NULL ELSE '未见异常' END
  FROM pub_kshi k, n WHERE k.mcheng LIKE '科室%';
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2)
INSERT INTO tjian_zhxmu_main(ksid, mcheng, pyjma, xhao, sfjge, hsjge, sfxybben)
SELECT k.id, k.mcheng || '组合' || n.i, '', n.i, 20, 20, '否' FROM pub_kshi k, n WHERE k.mcheng LIKE '科室%';
INSERT INTO tjian_zhxmu_sub(zhxmid, xmid, bzhi)
SELECT z.id, x.id, 1 FROM tjian_zhxmu_main z JOIN tjian_xmu x ON x.ksid = z.ksid AND (x.xhao - 1) / 5 + 1 = z.xhao;
INSERT INTO tjian_cjjguo(xmid, jguo, pyjma, xhao) SELECT id, '未见明显异常', 'WJMXYC', 1 FROM tjian_xmu WHERE szjgbzhi = 0;
INSERT INTO tjian_zdjlyjyi(ksid, zyzduan, jshi, jyi, xhao) SELECT ksid, mcheng || '偏高', '高于参考范围', '请复查。', xhao FROM tjian_xmu WHERE szjgbzhi = 1;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
INSERT INTO tjian_dwei(mcheng, pyjma, xhao, jzlxing, maxtjhao) SELECT '单位' || i, '', i, 2, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 24999)
INSERT INTO tjian_ryuan(xming, xbie, nling, dwid, pyjma, djbzhi)
SELECT '人员' || i, CASE i % 2 WHEN 0 THEN '男' ELSE '女' END, 20 + i % 40, (SELECT min(id) FROM tjian_dwei WHERE mcheng LIKE '单位%') + i % 50, '', 0 FROM n;
INSERT INTO tjian_sfei_main(tjhao, ryid, jzlxing, jzbzhi, tcid, sfyid, sfyuan, sfsjian, tjztai, jgbzhi, zjbzhi, zxbzhi, tjsjian)
SELECT r.dwid || '-' || (r.id * 2 + v.j), r.id, 2, 0, 0, 1, '收费员',
       strftime('%Y-%m-%d 08:30:00.000', '2025-01-01', '+' || (v.j * 180 + r.id % 180) || ' days'), '检完', 1, 1, 0,
       strftime('%Y-%m-%d 09:30:00.000', '2025-01-01', '+' || (v.j * 180 + r.id % 180) || ' days')
  FROM tjian_ryuan r, (SELECT 0 AS j UNION ALL SELECT 1) v WHERE r.xming LIKE '人员%' ORDER BY v.j, r.id;
INSERT INTO tjian_sfei_sub(sfid, zhxmid, ysje, zkou, ssje, hsbzhi, zjbzhi)
SELECT v.id, z.id, 20, 1, 20, 1, 0 FROM tjian_sfei_main v JOIN tjian_zhxmu_main z ON z.xhao = 1 + v.id % 2 AND z.mcheng LIKE '科室%';
INSERT INTO tjian_jguo(tjhao, zhxmid, xmid, xhao, jcjguo, dwei, ckxxian, cksxian, zcjguo, xxtshi, sxtshi, tshi, jcbzhi, ycbzhi, tjysid, tjysheng, tjsjian)
SELECT v.tjhao, s.zhxmid, x.id, x.xhao,
       CASE WHEN x.szjgbzhi = 1 THEN printf('%.1f', 3 + ((v.id * 7 + x.id) % 70) / 10.0) ELSE '未见异常' END,
       x.dwei, x.ckxxian1, x.cksxian1, x.zcjguo, x.xxtshi, x.sxtshi,
       CASE WHEN x.szjgbzhi = 1 AND (v.id * 7 + x.id) % 70 > 65 THEN '偏高' ELSE '' END, 1,
       CASE WHEN x.szjgbzhi = 1 AND (v.id * 7 + x.id) % 70 > 65 THEN 1 ELSE 0 END, 1, '医生', v.tjsjian
  FROM tjian_sfei_main v JOIN tjian_sfei_sub s ON s.sfid = v.id JOIN tjian_zhxmu_sub zs ON zs.zhxmid = s.zhxmid AND zs.bzhi = 1
  JOIN tjian_xmu x ON x.id = zs.xmid;
INSERT INTO tjian_jguo_xjie(ksid, tjhao, xjie, xjysid, xjysheng, xjsjian, wcbzhi)
SELECT z.ksid, v.tjhao, '未见异常', 1, '医生', v.tjsjian, 1 FROM tjian_sfei_main v JOIN tjian_sfei_sub s ON s.sfid = v.id
  JOIN tjian_zhxmu_main z ON z.id = s.zhxmid;
INSERT INTO tjian_jguo_zdjlun(ksid, tjhao, zyzduan)
SELECT x.ksid, j.tjhao, x.mcheng || '偏高' FROM tjian_jguo j JOIN tjian_xmu x ON x.id = j.xmid WHERE j.ycbzhi = 1;
INSERT INTO tjian_jguo_zjian(tjhao, tjzjie, zjjyi, zjysid, zjysheng, zjlrsjian)
SELECT tjhao, '一、【科室1】未见异常', '', 1, '医生', tjsjian FROM tjian_sfei_main;
COMMIT;
ANALYZE;
)"));
}

// The same year on a PostgreSQL server, in its own SQL. Text columns
// compare without case, which LIKE refuses: names are matched with the
// plain byte collation. The result rows are written with the trigger off
// (every row is already counted in its visit).
void BuildYearPostgres(db::Connection& c)
{
    // This builds the same rows as BuildYear. The ORDER BY clauses fix the order in which ids are
    // handed out. The to_char mask 'FM990.0' yields the same one-decimal text as printf('%.1f')
    // for 3.0–9.9, so both databases hold equal values. The ::text casts let the named columns
    // join with ||.
    c.executeNative(QStringLiteral(R"(
BEGIN;
INSERT INTO pub_kshi(mcheng, pyjma, kslbie, xhao) SELECT '科室' || i, 'KS' || i, CASE WHEN i <= 8 THEN 11 ELSE 12 END, i + 1
  FROM generate_series(1, 12) i;
INSERT INTO tjian_xmu(ksid, mcheng, pyjma, syxbie, xhao, dwei, ckxxian1, cksxian1, ckxxian2, cksxian2, xxtshi, sxtshi, szjgbzhi, zcjguo)
SELECT k.id, k.mcheng::text || '项目' || n.i, '', '不限', n.i,
       CASE WHEN n.i <= 5 THEN 'mmol/L' END, CASE WHEN n.i <= 5 THEN '3.5' END, CASE WHEN n.i <= 5 THEN '9.5' END,
       CASE WHEN n.i <= 5 THEN '3.5' END, CASE WHEN n.i <= 5 THEN '9.5' END, '偏低', '偏高',
       CASE WHEN n.i <= 5 THEN 1 ELSE 0 END, CASE WHEN n.i <= 5 THEN NULL ELSE '未见异常' END
  FROM pub_kshi k, generate_series(1, 10) n(i) WHERE k.mcheng COLLATE "C" LIKE '科室%' ORDER BY k.id, n.i;
INSERT INTO tjian_zhxmu_main(ksid, mcheng, pyjma, xhao, sfjge, hsjge, sfxybben)
SELECT k.id, k.mcheng::text || '组合' || n.i, '', n.i, 20, 20, '否' FROM pub_kshi k, generate_series(1, 2) n(i)
 WHERE k.mcheng COLLATE "C" LIKE '科室%' ORDER BY k.id, n.i;
INSERT INTO tjian_zhxmu_sub(zhxmid, xmid, bzhi)
SELECT z.id, x.id, 1 FROM tjian_zhxmu_main z JOIN tjian_xmu x ON x.ksid = z.ksid AND (x.xhao - 1) / 5 + 1 = z.xhao ORDER BY z.id, x.id;
INSERT INTO tjian_cjjguo(xmid, jguo, pyjma, xhao) SELECT id, '未见明显异常', 'WJMXYC', 1 FROM tjian_xmu WHERE szjgbzhi = 0 ORDER BY id;
INSERT INTO tjian_zdjlyjyi(ksid, zyzduan, jshi, jyi, xhao)
SELECT ksid, mcheng::text || '偏高', '高于参考范围', '请复查。', xhao FROM tjian_xmu WHERE szjgbzhi = 1 ORDER BY id;
INSERT INTO tjian_dwei(mcheng, pyjma, xhao, jzlxing, maxtjhao) SELECT '单位' || i, '', i, 2, 0 FROM generate_series(1, 50) i;
INSERT INTO tjian_ryuan(xming, xbie, nling, dwid, pyjma, djbzhi)
SELECT '人员' || i, CASE i % 2 WHEN 0 THEN '男' ELSE '女' END, 20 + i % 40,
       (SELECT min(id) FROM tjian_dwei WHERE mcheng COLLATE "C" LIKE '单位%') + i % 50, '', 0 FROM generate_series(0, 24999) i;
INSERT INTO tjian_sfei_main(tjhao, ryid, jzlxing, jzbzhi, tcid, sfyid, sfyuan, sfsjian, tjztai, jgbzhi, zjbzhi, zxbzhi, tjsjian)
SELECT r.dwid || '-' || (r.id * 2 + v.j), r.id, 2, 0, 0, 1, '收费员',
       timestamp '2025-01-01 08:30:00' + (v.j * 180 + r.id % 180) * interval '1 day', '检完', 1, 1, 0,
       timestamp '2025-01-01 09:30:00' + (v.j * 180 + r.id % 180) * interval '1 day'
  FROM tjian_ryuan r, (SELECT 0 AS j UNION ALL SELECT 1) v WHERE r.xming COLLATE "C" LIKE '人员%' ORDER BY v.j, r.id;
INSERT INTO tjian_sfei_sub(sfid, zhxmid, ysje, zkou, ssje, hsbzhi, zjbzhi)
SELECT v.id, z.id, 20, 1, 20, 1, 0 FROM tjian_sfei_main v JOIN tjian_zhxmu_main z ON z.xhao = 1 + v.id % 2 AND z.mcheng COLLATE "C" LIKE '科室%'
 ORDER BY v.id, z.id;
ALTER TABLE tjian_jguo DISABLE TRIGGER USER;
INSERT INTO tjian_jguo(tjhao, zhxmid, xmid, xhao, jcjguo, dwei, ckxxian, cksxian, zcjguo, xxtshi, sxtshi, tshi, jcbzhi, ycbzhi, tjysid, tjysheng, tjsjian)
SELECT v.tjhao, s.zhxmid, x.id, x.xhao,
       CASE WHEN x.szjgbzhi = 1 THEN to_char(3 + ((v.id * 7 + x.id) % 70) / 10.0, 'FM990.0') ELSE '未见异常' END,
       x.dwei, x.ckxxian1, x.cksxian1, x.zcjguo, x.xxtshi, x.sxtshi,
       CASE WHEN x.szjgbzhi = 1 AND (v.id * 7 + x.id) % 70 > 65 THEN '偏高' ELSE '' END, 1,
       CASE WHEN x.szjgbzhi = 1 AND (v.id * 7 + x.id) % 70 > 65 THEN 1 ELSE 0 END, 1, '医生', v.tjsjian
  FROM tjian_sfei_main v JOIN tjian_sfei_sub s ON s.sfid = v.id JOIN tjian_zhxmu_sub zs ON zs.zhxmid = s.zhxmid AND zs.bzhi = 1
  JOIN tjian_xmu x ON x.id = zs.xmid ORDER BY v.id, x.id;
ALTER TABLE tjian_jguo ENABLE TRIGGER USER;
INSERT INTO tjian_jguo_xjie(ksid, tjhao, xjie, xjysid, xjysheng, xjsjian, wcbzhi)
SELECT z.ksid, v.tjhao, '未见异常', 1, '医生', v.tjsjian, 1 FROM tjian_sfei_main v JOIN tjian_sfei_sub s ON s.sfid = v.id
  JOIN tjian_zhxmu_main z ON z.id = s.zhxmid ORDER BY v.id, z.id;
INSERT INTO tjian_jguo_zdjlun(ksid, tjhao, zyzduan)
SELECT x.ksid, j.tjhao, x.mcheng::text || '偏高' FROM tjian_jguo j JOIN tjian_xmu x ON x.id = j.xmid WHERE j.ycbzhi = 1 ORDER BY j.id;
INSERT INTO tjian_jguo_zjian(tjhao, tjzjie, zjjyi, zjysid, zjysheng, zjlrsjian)
SELECT tjhao, '一、【科室1】未见异常', '', 1, '医生', tjsjian FROM tjian_sfei_main ORDER BY id;
COMMIT;
ANALYZE;
)"));
}

// A year of the centre on one database and the workstation that uses it.
struct Centre {
    // The temporary folder holds the embedded database and serves as program folder. It is removed
    // when the Centre is destroyed.
    QTemporaryDir dir;
    std::unique_ptr<core::TDM> dm;
    std::unique_ptr<ui::ScriptedDialogs> dialogs;
    // These are the first 200 visits with id above 25,000, in id order. The build inserts every j
    // = 0 visit before any j = 1 visit, so with ids assigned in insert order from 1, these are the
    // second visits.
    QStringList numbers;  // second visits: they have previous results
    // This is the id of the third generated department, found by name so it does not depend on id
    // numbering. It becomes the session's current department.
    int department = 0;
    // This is the backend name as the connection reports it; PrintPlans compares it with
    // "PostgreSQL".
    QString backend;
    Recorder recorder;

    // On the embedded database, or on the server when `server` is set.
    explicit Centre(bool server)
    {
        QString target;
        // The build time covers creating the database and inserting the year, and is printed with
        // the row count.
        QElapsedTimer t;
        t.start();
        std::unique_ptr<db::Connection> c;
        if (server) {
            target = bench::freshServerDatabase(QStringLiteral("tj_results_bench"), true);
            c = std::make_unique<db::PgConnection>(target);
            c->open();
            BuildYearPostgres(*c);
        } else {
            // The database folder and the template copy are put in place before CreateDatabase is
            // called with the temporary folder.
            QDir().mkpath(core::LocalFiles::of(dir.path()).databaseFolder());
            QFile::copy(core::Local().templateDatabase(), core::LocalFiles::of(dir.path()).templateDatabase());
            target = core::CreateDatabase(QStringLiteral("his"), dir.path());
            c = std::make_unique<db::SqliteConnection>(target);
            c->open();
            BuildYear(static_cast<db::SqliteConnection&>(*c));
        }
        backend = c->backendName();
        std::printf("built a year on %s: %lld result rows in %.1f s\n", qPrintable(backend),
                    c->scalar(QStringLiteral("select count(*) from tjian_jguo")).toInteger(), t.elapsed() / 1000.0);
        // The numbers are read on the build connection before it is closed, using the same query
        // call the rest of the program uses.
        const auto rs = c->query(QStringLiteral("select top 200 tjhao from tjian_sfei_main where id > 25000 order by id"));
        for (const auto& row : rs.rows)
            numbers << row[0].toString();
        department = int(c->scalar(QStringLiteral("select id from pub_kshi where mcheng='科室3'")).toInteger());
        // The build connection is closed before the workstation opens its own connection to the
        // same target.
        c.reset();
        // The program folder is set before the TDM is created; main clears it after each round.
        core::SetProgramFolder(dir.path());
        dm = std::make_unique<core::TDM>();
        std::unique_ptr<db::Connection> backendConnection;
        // The wrapper matches the backend, so PrintPlans can later cast the workstation to
        // SqliteConnection on the embedded round.
        if (server)
            backendConnection = std::make_unique<RecordingConnection<db::PgConnection>>(target, recorder);
        else
            backendConnection = std::make_unique<RecordingConnection<db::SqliteConnection>>(target, recorder);
        backendConnection->open();
        // This raw pointer is kept before ownership moves into dm, and stays usable only while dm
        // holds the backend.
        workstation = backendConnection.get();
        dm->Connection().setBackend(std::move(backendConnection));
        dm->DbConnected = true;
        dialogs = std::make_unique<ui::ScriptedDialogs>();
        // User 1 matches the tjysid, xjysid and zjysid written by the build. The department limits
        // the result window to that department's 5 rows.
        core::Session::current().CurrentUserId = 1;
        core::Session::current().CurrentDepartmentId = department;
    }
    // The destructor only drops the non-owning pointer; the members are then destroyed as usual.
    ~Centre() { workstation = nullptr; }

    // This is the workstation's connection, owned by dm. It is used by PrintPlans to ask for
    // plans.
    db::Connection* workstation = nullptr;
};

// The benchmarks reach the database through this pointer. main points it at each round's Centre
// and clears it before that Centre goes away.
Centre* centre = nullptr;

// Each iteration types the next visit number and runs the search handler, so the time covers
// loading the visit, the department and the previous results. With 100 iterations and 200 numbers,
// no visit is loaded twice.
void LoadVisitAndDepartment(benchmark::State& state)
{
    results::TFTjJguo_Fklru w;
    w.show();
    int i = 0;
    for (auto _ : state) {
        // The index wraps at the list size: iteration 0 takes numbers[0], and iteration 200 would
        // take numbers[0] again.
        w.Header->EdtTjhao->setText(centre->numbers[i++ % centre->numbers.size()]);
        w.BBtnSearchClick();
        benchmark::DoNotOptimize(w.Page->TjJguo.query().recordCount());
    }
    // A person's two visits lie 25,000 ids apart, an even distance, so both get the same combined
    // item (1 + id % 2) in each department. The last visit loaded should therefore show 5 current
    // rows and 5 previous ones.
    if (w.Page->TjJguo.query().recordCount() != 5 || w.Page->previousResults().size() != 5)
        state.SkipWithError("the department was not loaded with its previous results");
    w.close();
}
BENCHMARK(LoadVisitAndDepartment)->Unit(benchmark::kMillisecond)->Iterations(100);

// Only the save is timed: loading the visit and clearing the completed box happen with the clock
// paused. The same first 100 visits that LoadVisitAndDepartment opened are saved.
void SaveDepartment(benchmark::State& state)
{
    results::TFTjJguo_Fklru w;
    w.show();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.Header->EdtTjhao->setText(centre->numbers[i++ % centre->numbers.size()]);
        w.BBtnSearchClick();
        // The click handler is called directly after setting the box, as a user's click would
        // trigger it. This puts the page in the state the save expects.
        w.Page->ChkBx_wcbzhi->setChecked(false);
        w.Page->ChkBx_wcbzhiClick();
        state.ResumeTiming();
        if (!w.Page->BBtnSaveClick())  // the summary question answered with No
            state.SkipWithError("not saved");
    }
    w.close();
}
BENCHMARK(SaveDepartment)->Unit(benchmark::kMillisecond)->Iterations(100);

// Each iteration loads the chief examination of the next visit; the query read afterwards keeps
// the load from being optimised away.
void LoadChiefExamination(benchmark::State& state)
{
    results::TFZjlru w;
    w.show();
    int i = 0;
    for (auto _ : state) {
        w.Header->EdtTjhao->setText(centre->numbers[i++ % centre->numbers.size()]);
        w.BBtnSearchClick();
        benchmark::DoNotOptimize(w.Page->ZjZdjlun.query().recordCount());
    }
    // The build gives every visit jgbzhi and zjbzhi 1 and a tjian_jguo_zjian row. The last load is
    // therefore expected to leave QryWjxm empty and the completed box checked.
    if (w.Page->QryWjxm.recordCount() != 0 || !w.Page->ChkBx_wcbzhi->isChecked())
        state.SkipWithError("the chief examination was not loaded");
    w.close();
}
BENCHMARK(LoadChiefExamination)->Unit(benchmark::kMillisecond)->Iterations(100);

// The plans the database chose for the statements, as the dialect translated them.
void PrintPlans(Centre& c)
{
    // The server is recognised by the reported backend name, not by the connection's type.
    const bool server = c.backend == QLatin1String("PostgreSQL");
    std::printf("\nplans on %s:\n", qPrintable(c.backend));
    for (const QString& tsql : c.recorder.seen) {
        // Making and emptying the working copy has no plan.
        if (tsql.startsWith(QLatin1String("if exists")) || tsql.startsWith(QLatin1String("CREATE"))
            || tsql.startsWith(QLatin1String("truncate")))
            continue;
        std::printf("\n%s\n", qPrintable(tsql.simplified()));
        // Each recorded T-SQL text is translated again for the current backend, and only the Sql
        // steps of the translation are explained.
        for (const db::TsqlStep& step : db::TsqlDialect::translate(tsql, server ? db::TsqlTarget::Postgres : db::TsqlTarget::Sqlite).steps) {
            if (step.kind != db::TsqlStep::Kind::Sql)
                continue;
            if (server) {
                try {
                    // queryNative sends EXPLAIN without a second translation. A step the server
                    // cannot explain prints its error, and the loop moves on to the next step.
                    for (const auto& row : c.workstation->queryNative(QStringLiteral("EXPLAIN ") + step.sql).rows)
                        std::printf("  %s\n", qPrintable(row[0].toString()));
                } catch (const db::SqlError& e) {
                    std::printf("  (no plan: %s)\n", e.what());
                }
                continue;
            }
            // On the embedded database the plan is read straight from the SQLite handle. Column 3
            // of EXPLAIN QUERY PLAN holds the detail text of each plan row.
            sqlite3* h = static_cast<db::SqliteConnection*>(c.workstation)->handle();
            sqlite3_stmt* st = nullptr;
            const QByteArray sql = "EXPLAIN QUERY PLAN " + step.sql.toUtf8();
            // sqlite3_prepare_v2 compiles only the first statement of the text, so each step is
            // expected to hold one statement.
            if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
                std::printf("  (no plan: %s)\n", sqlite3_errmsg(h));
                continue;
            }
            while (sqlite3_step(st) == SQLITE_ROW)
                std::printf("  %s\n", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            // Each prepared statement is finalised before the next step, so no statement stays
            // open on the handle.
            sqlite3_finalize(st);
        }
    }
}

// Keeps the mean real time of each benchmark of the run.
class MeanReporter : public benchmark::ConsoleReporter {
public:
    // Keys are the names google benchmark reports, which carry suffixes such as "/iterations:100";
    // main therefore looks them up by prefix.
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Runs with zero iterations are left out. A later run with the same name replaces an
        // earlier value. The adjusted real time is per iteration, in each benchmark's unit
        // (milliseconds here).
        for (const Run& r : runs)
            if (r.iterations > 0)
                ms[r.benchmark_name()] = r.GetAdjustedRealTime();
        // The normal console output is still written after the means are kept.
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set before QApplication is created, so the windows can be shown
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Benchmark flags such as a filter are consumed here and apply to both rounds.
    benchmark::Initialize(&argc, argv);
    // The embedded round always runs first; a server round is added only when a server is
    // configured.
    std::vector<bool> backends{false};
    if (!bench::benchServer().isEmpty())
        backends.push_back(true);
    // Index 0 holds the embedded means and index 1 the server means.
    std::map<std::string, double> means[2];
    for (bool server : backends) {
        // A fresh Centre is built for each round and destroyed at the end of this loop body, after
        // centre has been cleared.
        Centre c(server);
        centre = &c;
        MeanReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        means[server ? 1 : 0] = reporter.ms;

        // One more round of each, noting the statements.
        c.recorder.recording = true;
        {
            results::TFTjJguo_Fklru w;
            w.show();
            // The first number was already saved during SaveDepartment, so this round saves that
            // visit again.
            w.Header->EdtTjhao->setText(c.numbers.front());
            w.BBtnSearchClick();
            w.Page->ChkBx_wcbzhi->setChecked(false);
            w.Page->ChkBx_wcbzhiClick();
            // The result of the save is ignored here; only the statements it sends are of
            // interest.
            w.Page->BBtnSaveClick();
            w.close();
            results::TFZjlru z;
            z.show();
            z.Header->EdtTjhao->setText(c.numbers.front());
            z.BBtnSearchClick();
            z.close();
        }
        c.recorder.recording = false;
        PrintPlans(c);
        centre = nullptr;
        // The program folder is reset so the next round's Centre starts from its own temporary
        // folder.
        core::SetProgramFolder(QString());
    }
    std::printf("\n| wait | embedded (ms) | PostgreSQL (ms) | target on PostgreSQL (ms) |\n|---|---:|---:|---:|\n");
    // The targets fill the last column; LoadChiefExamination has none.
    const std::pair<const char*, const char*> rows[] = {{"LoadVisitAndDepartment", "50"}, {"SaveDepartment", "100"},
                                                        {"LoadChiefExamination", ""}};
    for (const auto& [name, target] : rows) {
        // find returns the mean of the first key that starts with the name, or -1 when that
        // benchmark did not run, for example when it was filtered out. For example,
        // "SaveDepartment/iterations:100" matches "SaveDepartment".
        auto find = [&](int b) {
            for (const auto& [key, value] : means[b])
                if (key.rfind(name, 0) == 0)
                    return value;
            return -1.0;
        };
        // Without a server round the PostgreSQL column reads "(no server)" instead of a number.
        std::printf("| %s | %.1f | %s | %s |\n", name, find(0),
                    backends.size() > 1 ? qPrintable(QString::number(find(1), 'f', 1)) : "(no server)", target);
    }
    // The exit status is 0 even when a benchmark ended with SkipWithError.
    return 0;
}
