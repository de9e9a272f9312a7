#include "results/ResultSaving.h"

#include "core/ServerClock.h"
#include "platform/db/SqlText.h"
#include "results/TFSelect_JcJguo.h"
#include "schema/Names.h"

namespace tj::results {

using db::SqlText;

const QString ResultWorkingTableName = QStringLiteral("#tjian_jguo");
const QString ResultWorkingSelect = QStringLiteral("select * from #tjian_jguo order by zhxmid, xhao ");

std::vector<db::WorkingColumn> ResultWorkingColumns()
{
    return {db::IdentityColumn(QStringLiteral("id"), QStringLiteral("bigint")),
            db::TextColumn(QStringLiteral("tjhao"), 50, true),
            db::Column(QStringLiteral("zhxmid"), QStringLiteral("int"), true),
            db::Column(QStringLiteral("xmid"), QStringLiteral("bigint"), true),
            db::Column(QStringLiteral("xhao"), QStringLiteral("int"), true),
            db::TextColumn(QStringLiteral("jcjguo"), ResultTextBytes),
            db::TextColumn(QStringLiteral("dwei"), 50),
            db::TextColumn(QStringLiteral("ckxxian"), 50),
            db::TextColumn(QStringLiteral("cksxian"), 50),
            db::TextColumn(QStringLiteral("zcjguo"), 100),
            db::TextColumn(QStringLiteral("xxtshi"), 50),
            db::TextColumn(QStringLiteral("sxtshi"), 50),
            db::TextColumn(QStringLiteral("tshi"), 100),
            db::Column(QStringLiteral("jcbzhi"), QStringLiteral("bit"), true),
            db::Column(QStringLiteral("ycbzhi"), QStringLiteral("bit"), true),
            db::Column(QStringLiteral("szjgbzhi"), QStringLiteral("bit"), true)};
}

void LoadDepartmentRows(db::Connection& c, const QString& tjhao, int ksid)
{
    c.execute(QStringLiteral("truncate table #tjian_jguo_zdjlun "));
    // The department's stored diagnoses are the working ones until findings
    // run again: a save that keeps the summary keeps them too.
    c.execute(SqlText::format("insert into #tjian_jguo_zdjlun(ksid, tjhao, zyzduan) select ksid, tjhao, zyzduan from "
                              "tjian_jguo_zdjlun where ksid=%d and tjhao='%s' order by id",
                              ksid, tjhao));
    // An item stored without its numeric flag counts as not numeric rather
    // than refusing the whole department.
    c.execute(SqlText::format(
        "insert into #tjian_jguo(tjhao, zhxmid, xmid, xhao, jcjguo, dwei, ckxxian, cksxian, zcjguo, xxtshi, sxtshi, "
        "tshi, jcbzhi, ycbzhi, szjgbzhi) select a.tjhao, a.zhxmid, a.xmid, a.xhao, a.jcjguo, a.dwei, a.ckxxian, "
        "a.cksxian, a.zcjguo, a.xxtshi, a.sxtshi, a.tshi, a.jcbzhi, a.ycbzhi, isnull(b.szjgbzhi, 0) from tjian_jguo a   "
        "inner join tjian_xmu b on b.id=a.xmid   inner join     (      select a.zhxmid      from tjian_zhxmu_sub a        "
        "inner join tjian_zhxmu_main b on b.id=a.zhxmid      where b.ksid=%d and a.bzhi=1      group by a.zhxmid     ) "
        "c on c.zhxmid=a.zhxmid where a.tjhao='%s' ",
        ksid, tjhao));
}

namespace {

void saveDepartmentOnce(db::Connection& c, const QString& tjhao, int ksid, int doctorId, const QString& doctor,
                        const QString& summary)
{
    // Statements whose answer is not needed go to a server with the next
    // one that is (or with the commit): fewer round trips while the
    // visit's row is locked by the result trigger.
    db::Transaction t(c);
    c.executeDeferred(SqlText::format("update tjian_jguo set jcjguo=a.jcjguo, tshi=a.tshi, jcbzhi=a.jcbzhi, "
                                      "ycbzhi=a.ycbzhi, tjysid=%d, tjysheng='%s', tjsjian=getdate() from #tjian_jguo a "
                                      "where tjian_jguo.tjhao=a.tjhao and tjian_jguo.zhxmid=a.zhxmid and "
                                      "tjian_jguo.xmid=a.xmid ",
                                      doctorId, doctor));
    const QString now = core::ServerNow(c).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!c.exists(SqlText::format("select * from tjian_jguo_xjie where ksid=%d and tjhao='%s' ", ksid, tjhao)))
        c.executeDeferred(SqlText::format("insert into tjian_jguo_xjie(ksid, tjhao, xjie, xjysid, xjysheng, xjsjian, wcbzhi) "
                                          "values(%d, '%s', '%s', %d, '%s', '%s', 1)",
                                          ksid, tjhao, summary, doctorId, doctor, now));
    else
        c.executeDeferred(SqlText::format("update tjian_jguo_xjie set xjie='%s', xjysid=%d, xjysheng='%s', xjsjian='%s', "
                                          "wcbzhi=1 where ksid=%d and tjhao='%s' ",
                                          summary, doctorId, doctor, now, ksid, tjhao));
    c.executeDeferred(SqlText::format("delete from tjian_jguo_zdjlun where ksid=%d and tjhao='%s' ", ksid, tjhao));
    c.executeDeferred(SqlText::format("insert into tjian_jguo_zdjlun(ksid,tjhao,zyzduan) select ksid, tjhao, zyzduan from "
                                      "#tjian_jguo_zdjlun where ksid=%d and tjhao='%s' ",
                                      ksid, tjhao));
    t.commit();
}

}  // namespace

void SaveDepartmentResults(db::Connection& c, const QString& tjhao, int ksid, int doctorId, const QString& doctor,
                           const QString& summary)
{
    // Results are written row by row and then the visit (by the result
    // trigger), while adding or removing an item locks the visit first:
    // the server may choose this save as the victim of such a deadlock and
    // roll it back whole. The working copies are untouched by that, so the
    // save runs once more before it is refused.
    try {
        saveDepartmentOnce(c, tjhao, ksid, doctorId, doctor, summary);
    } catch (const db::SqlError& e) {
        if (!e.isDeadlockVictim())
            throw;
        saveDepartmentOnce(c, tjhao, ksid, doctorId, doctor, summary);
    }
}

bool HasUncheckedItems(db::Connection& c, const QString& tjhao)
{
    return c.exists(SqlText::format(
        "select a.id from tjian_jguo a   inner join tjian_zhxmu_main b on b.id=a.zhxmid   inner join tjian_xmu c on "
        "c.id=a.xmid   inner join pub_kshi d on d.id=b.ksid where a.tjhao='%s' and a.jcbzhi=0 ",
        tjhao));
}

void WriteChiefStatus(db::Connection& c, const QString& tjhao, bool completed)
{
    c.executeDeferred(SqlText::format("update tjian_sfei_main set zjbzhi=%d, tjztai='%s' where tjhao='%s' ", completed ? 1 : 0,
                                      completed ? schema::StatusCompleted : schema::StatusExamining, tjhao));
    c.executeDeferred(SqlText::format("update tjian_ryuan set djbzhi=%d where id in (select ryid from tjian_sfei_main where "
                                      "tjhao='%s') ",
                                      completed ? 0 : 1, tjhao));
}

void SaveChiefExamination(db::Connection& c, const QString& tjhao, const QString& summary, const QString& advice,
                          int examinerId, const QString& examiner, const QString& day)
{
    db::Transaction t(c);
    // Two examiners saving the same visit at once take turns on the visit's
    // row: the second then finds the first's record and updates it, where
    // both would otherwise insert one and the second be refused by the
    // unique number of the record.
    c.executeDeferred(SqlText::format("update tjian_sfei_main set zjbzhi=zjbzhi where tjhao='%s' ", tjhao));
    if (!c.exists(SqlText::format("select * from tjian_jguo_zjian where tjhao='%s' ", tjhao)))
        c.executeDeferred(SqlText::format("insert into tjian_jguo_zjian(tjhao, tjzjie, zjjyi, zjysid, zjysheng, zjlrsjian) "
                                          "values('%s', '%s', '%s', %d, '%s', '%s')",
                                          tjhao, summary, advice, examinerId, examiner, day));
    else
        c.executeDeferred(SqlText::format("update tjian_jguo_zjian set tjzjie='%s', zjjyi='%s', zjysid=%d, zjysheng='%s', "
                                          "zjlrsjian='%s' where tjhao='%s' ",
                                          summary, advice, examinerId, examiner, day, tjhao));
    WriteChiefStatus(c, tjhao, true);
    t.commit();
}

}  // namespace tj::results
