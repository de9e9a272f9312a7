/*
 * Builds report-test data. addCatalogue creates three departments, six items and four combined
 * items, and returns their ids in a Catalogue. addCompletedVisit takes that Catalogue and
 * registers a person with a visit covering all four combined items. It then writes each item's
 * result, one summary per department, an optional chief review, and finally the visit status.
 * Persons without an explicit unit share one unit that defaultUnit finds or creates by name.
 */
#include "CompletedVisits.h"

#include "platform/db/SqlText.h"

using tj::db::SqlText;

namespace tj::test {

Catalogue addCatalogue(TestDatabase& db)
{
    Catalogue c;
    // Made in an order different from their order numbers.
    c.internal = db.addDepartment(QStringLiteral("内科"), 11, 3);
    c.lab = db.addDepartment(QStringLiteral("检验科"), 12, 1);
    c.surgery = db.addDepartment(QStringLiteral("外科"), 11, 2);

    // Blood pressure is non-numeric, so it has only a text normal value and no ranges.
    c.bloodPressure = db.addItem({.ksid = c.internal, .name = QStringLiteral("血压"), .unit = QStringLiteral("mmHg"),
                                  .numeric = false, .normal = QStringLiteral("120/80")});
    c.heartRate = db.addItem({.ksid = c.internal, .name = QStringLiteral("心率"), .unit = QStringLiteral("次/分"),
                              .maleLow = "60", .maleHigh = "100", .femaleLow = "60", .femaleHigh = "100", .normal = "72"});
    c.haemoglobin = db.addItem({.ksid = c.lab, .name = QStringLiteral("血红蛋白"), .unit = QStringLiteral("g/L"), .maleLow = "130",
                                .maleHigh = "175", .femaleLow = "115", .femaleHigh = "150", .normal = "140"});
    c.whiteCells = db.addItem({.ksid = c.lab, .name = QStringLiteral("白细胞"), .unit = QStringLiteral("10^9/L"), .maleLow = "3.5",
                               .maleHigh = "9.5", .femaleLow = "3.5", .femaleHigh = "9.5", .normal = "6.1"});
    // ALT has no lower bound, only an upper limit of 40.
    c.alt = db.addItem({.ksid = c.lab, .name = QStringLiteral("谷丙转氨酶"), .unit = QStringLiteral("U/L"), .maleLow = "",
                        .maleHigh = "40", .femaleLow = "", .femaleHigh = "40", .normal = "22"});
    c.skin = db.addItem({.ksid = c.surgery, .name = QStringLiteral("皮肤"), .numeric = false, .normal = QStringLiteral("未见异常")});

    c.internalExam = db.addCombinedItem({.ksid = c.internal, .name = QStringLiteral("内科检查"), .price = 10,
                                         .members = {c.bloodPressure, c.heartRate}});
    // The laboratory's first combined item needs a specimen, its last does not.
    c.bloodCount = db.addCombinedItem({.ksid = c.lab, .name = QStringLiteral("血常规"), .price = 20,
                                       .members = {c.haemoglobin, c.whiteCells}, .specimen = QStringLiteral("是")});
    c.liver = db.addCombinedItem({.ksid = c.lab, .name = QStringLiteral("肝功能"), .price = 30, .members = {c.alt}});
    c.surgeryExam = db.addCombinedItem({.ksid = c.surgery, .name = QStringLiteral("外科检查"), .price = 10, .members = {c.skin}});
    return c;
}

// Looks the unit up by name before creating it, so repeated calls reuse the same unit.
int defaultUnit(TestDatabase& db)
{
    const auto id = db.scalar(QStringLiteral("select id from tjian_dwei where mcheng='岚川机械厂'"));
    return id.isNull() ? db.addUnit({.name = QStringLiteral("岚川机械厂")}) : int(id.toInteger());
}

QString addCompletedVisit(TestDatabase& db, const Catalogue& c, const CompletedVisitData& s)
{
    // A dwid of 0 means the shared default unit.
    const int unit = s.dwid ? s.dwid : defaultUnit(db);
    const int person = db.addPerson({.name = s.name, .sex = s.sex, .dwid = unit, .age = 45});
    QString tjhao = s.tjhao;
    if (tjhao.isEmpty())
        tjhao = QStringLiteral("%1-%2").arg(unit).arg(db.scalar(QStringLiteral("select count(*) + 1 from tjian_sfei_main")).toInteger());
    db.addVisit({.ryid = person, .tjhao = tjhao, .zhxmids = {c.internalExam, c.bloodCount, c.liver, c.surgeryExam},
                 .registeredAt = s.registeredAt});

    // Updates the existing result row for this visit and item. A non-empty tip sets ycbzhi to 1,
    // marking the result abnormal; if no row matches, nothing changes.
    auto result = [&](int xmid, const QString& value, const QString& tip) {
        db.execute(SqlText::format("update tjian_jguo set jcjguo='%s', tshi='%s', jcbzhi=1, ycbzhi=%d, tjysheng='李医生', "
                                   "tjsjian='2024-05-06 10:00:00' where tjhao='%s' and xmid=%d",
                                   value, tip, tip.isEmpty() ? 0 : 1, tjhao, xmid));
    };
    // Blood pressure and haemoglobin are flagged; the other four results carry no tip.
    result(c.bloodPressure, QStringLiteral("150/95"), QStringLiteral("偏高"));
    result(c.heartRate, QStringLiteral("76"), QString());
    result(c.haemoglobin, QStringLiteral("112"), QStringLiteral("偏低"));
    result(c.whiteCells, QStringLiteral("6.2"), QString());
    result(c.alt, QStringLiteral("25"), QString());
    result(c.skin, QStringLiteral("未见异常"), QString());

    // Inserts a finished summary (wcbzhi=1) with doctor id 1 and a fixed time.
    auto summary = [&](int ksid, const QString& text, const QString& doctor) {
        db.execute(SqlText::format("insert into tjian_jguo_xjie(ksid, tjhao, xjie, xjysid, xjysheng, xjsjian, wcbzhi) "
                                   "values(%d, '%s', '%s', 1, '%s', '2024-05-06 11:00:00', 1)",
                                   ksid, tjhao, text, doctor));
    };
    summary(c.internal, QStringLiteral("血压偏高"), QStringLiteral("王内科"));
    // Only the laboratory summary text comes from the caller.
    summary(c.lab, s.labSummary, QStringLiteral("赵检验"));
    summary(c.surgery, QStringLiteral("未见异常"), QStringLiteral("钱外科"));

    // A zjysid of 0 is written as SQL NULL rather than 0.
    if (s.chief)
        db.execute(SqlText::format("insert into tjian_jguo_zjian(tjhao, tjzjie, zjjyi, zjysid, zjysheng, zjlrsjian) "
                                   "values('%s', '%s', '%s', %s, '总检医生', '%s')",
                                   tjhao, s.summary, s.advice, s.zjysid ? QString::number(s.zjysid) : QStringLiteral("NULL"),
                                   s.reviewedAt));
    // A completed visit gets status 检完, its result and review flags set, and reviewedAt as its
    // time; otherwise the visit is only marked 检中.
    if (s.completed)
        db.execute(SqlText::format("update tjian_sfei_main set tjztai='检完', jgbzhi=1, zjbzhi=1, tjsjian='%s' where tjhao='%s'",
                                   s.reviewedAt, tjhao));
    else
        db.execute(SqlText::format("update tjian_sfei_main set tjztai='检中' where tjhao='%s'", tjhao));
    return tjhao;
}

}  // namespace tj::test
