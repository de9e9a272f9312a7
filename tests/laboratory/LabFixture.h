// A small laboratory: the department 检验科 with 血常规 (白细胞计数 3.5-9.5,
// 血红蛋白 130-175 for men), 尿常规 (尿蛋白, normal 阴性, 阳性 flagged) and
// 血糖 (空腹血糖 3.9-6.1) needing specimens, 内科 with 心脏听诊, and 张三's
// visit 12-345 registered with all of them. The analyser "BC-5390" has its
// codes WBC, HGB, PRO and GLU mapped. Messages are written as the analyser
// sends them.
#pragma once

#include "platform/db/SqlText.h"
#include "support/QtPrinting.h"
#include "support/WindowFixture.h"

#include <QStringList>

namespace tj::test {

// Sets up, in the constructor, one visit with items in two departments and analyser code mappings,
// keeping every returned id in a field so tests can refer to items and combined items without
// querying. Helpers work around that data: map adds a code mapping for a source, oru builds an
// analyser message as bytes, and row and log read the result table and the import log back as
// short strings that tests compare with literals.
class LabTest : public WindowTest {
protected:
    // The order matters: departments first because items take their ksid, items before the
    // combined items that list them as members, and the person and combined items before the visit
    // that refers to both.
    LabTest()
    {
        jy = db.addDepartment(QStringLiteral("检验科"), 12, 8);
        nk = db.addDepartment(QStringLiteral("内科"), 11, 3);
        // Equal limits for both sexes, so the judgement of this item does not depend on the
        // person's sex.
        wbc = db.addItem({.ksid = jy, .name = QStringLiteral("白细胞计数"), .unit = QStringLiteral("10^9/L"),
                          .maleLow = QStringLiteral("3.5"), .maleHigh = QStringLiteral("9.5"),
                          .femaleLow = QStringLiteral("3.5"), .femaleHigh = QStringLiteral("9.5")});
        hgb = db.addItem({.ksid = jy, .name = QStringLiteral("血红蛋白"), .unit = QStringLiteral("g/L"),
                          .maleLow = QStringLiteral("130"), .maleHigh = QStringLiteral("175"),
                          .femaleLow = QStringLiteral("115"), .femaleHigh = QStringLiteral("150")});
        // A non-numeric item: its limits hold words rather than numbers, and only its high side
        // carries a tip, so a 阳性 result is tipped while another differing word is flagged without
        // one.
        pro = db.addItem({.ksid = jy, .name = QStringLiteral("尿蛋白"), .maleHigh = QStringLiteral("阳性"),
                          .femaleHigh = QStringLiteral("阳性"), .highTip = QStringLiteral("阳性"), .numeric = false,
                          .normal = QStringLiteral("阴性")});
        glu = db.addItem({.ksid = jy, .name = QStringLiteral("空腹血糖"), .unit = QStringLiteral("mmol/L"),
                          .maleLow = QStringLiteral("3.9"), .maleHigh = QStringLiteral("6.1"),
                          .femaleLow = QStringLiteral("3.9"), .femaleHigh = QStringLiteral("6.1")});
        // The import tests expect this row to read 未见异常 before anything is imported, so an item's
        // row starts out holding its normal result.
        heart = db.addItem({.ksid = nk, .name = QStringLiteral("心脏听诊"), .numeric = false,
                            .normal = QStringLiteral("未见异常")});
        // Only the three laboratory combined items are marked as needing a specimen; the
        // internal-medicine one passes no specimen value.
        blood = db.addCombinedItem({.ksid = jy, .name = QStringLiteral("血常规"), .price = 20, .members = {wbc, hgb},
                                    .category = QStringLiteral("血液检验"), .specimen = QStringLiteral("是")});
        urine = db.addCombinedItem({.ksid = jy, .name = QStringLiteral("尿常规"), .price = 10, .members = {pro},
                                    .category = QStringLiteral("尿液检验"), .specimen = QStringLiteral("是")});
        sugar = db.addCombinedItem({.ksid = jy, .name = QStringLiteral("血糖"), .price = 10, .members = {glu},
                                    .category = QStringLiteral("血液检验"), .specimen = QStringLiteral("是")});
        internal = db.addCombinedItem({.ksid = nk, .name = QStringLiteral("内科检查"), .price = 10, .members = {heart}});
        ry = db.addPerson({.name = QStringLiteral("张三")});
        // Registering all four combined items gives the visit a result row for every member item,
        // which row() relies on.
        db.addVisit({.ryid = ry, .tjhao = QStringLiteral("12-345"), .zhxmids = {blood, urine, sugar, internal}});
        // The codes are ASCII literals, so Latin-1 conversion keeps them exactly.
        for (const auto& [code, item] : {std::pair{"WBC", wbc}, {"HGB", hgb}, {"PRO", pro}, {"GLU", glu}})
            map(QStringLiteral("BC-5390"), QString::fromLatin1(code), item);
    }

    // Adds one mapping row for each call.
    void map(const QString& source, const QString& code, int item)
    {
        db.execute(db::SqlText::format("insert into tjian_jyan_dzhao(lyuan, dma, xmid) values('%s', '%s', %d)", source,
                                       code, item));
    }

    // An ORU^R01 of the analyser for a specimen, one OBX per "CODE|value|status"
    // (the status may be left out: F).
    static QByteArray oru(const QString& specimen, const QStringList& results, const QString& id = QStringLiteral("M1"))
    {
        // The control id goes in MSH-10 and the specimen in OBR-3; the fixed timestamp keeps
        // messages identical from run to run, so the same arguments always give the same bytes.
        QString m = QStringLiteral("MSH|^~\\&|BC-5390|LAB|||20250106083000||ORU^R01|%1|P|2.3.1\rPID|1\rOBR|1||%2\r")
                        .arg(id, specimen);
        // OBX set ids count from 1 in the order of the list.
        int n = 0;
        for (const QString& r : results) {
            const QStringList p = r.split(QLatin1Char('|'));
            // QStringList::value gives an empty string past the end, so the status defaults to F:
            // "GLU|5.0|P" becomes OBX|1|ST|GLU||5.0||||||P, with the status in OBX-11. A single
            // multi-argument arg keeps a '%' inside a value from being substituted again.
            m += QStringLiteral("OBX|%1|ST|%2||%3||||||%4\r").arg(++n).arg(p.value(0), p.value(1), p.value(2, QStringLiteral("F")));
        }
        // UTF-8, so values such as 阳性 reach the importer as UTF-8 bytes.
        return m.toUtf8();
    }

    // The visit's result row of an item: result, abnormal, tip, checked.
    QString row(int item, const QString& tjhao = QStringLiteral("12-345"))
    {
        // Only the first matching row is read.
        const db::ResultSet r = db.query(db::SqlText::format(
            "select jcjguo, ycbzhi, tshi, jcbzhi from tjian_jguo where tjhao='%s' and xmid=%d", tjhao, item));
        // Kept apart from an existing row with no result, which reads "|0||0".
        if (r.isEmpty())
            return QStringLiteral("(none)");
        // Flags print as integers, e.g. "12.5|1|偏高|0" for a flagged, unchecked result.
        return QStringLiteral("%1|%2|%3|%4")
            .arg(r.value(0, "jcjguo").toString())
            .arg(r.value(0, "ycbzhi").toInteger())
            .arg(r.value(0, "tshi").toString())
            .arg(r.value(0, "jcbzhi").toInteger());
    }

    // The log's outcomes, oldest first: "code:clztai:clqkuang".
    QStringList log(const QString& where = QStringLiteral("1=1"))
    {
        QStringList out;
        // The condition is spliced in as raw SQL; the default 1=1 selects everything, and ordering
        // by id gives the order the lines were written.
        const db::ResultSet r = db.query(QStringLiteral("select dma, clztai, clqkuang from tjian_jyan_rzhi where %1 order by id").arg(where));
        for (size_t i = 0; i < r.rows.size(); ++i)
            out << QStringLiteral("%1:%2:%3")
                       .arg(r.value(i, "dma").toString())
                       .arg(r.value(i, "clztai").toInteger())
                       .arg(r.value(i, "clqkuang").toString());
        return out;
    }

    // Zero until the constructor stores the ids the database returns.
    int jy = 0, nk = 0;
    int wbc = 0, hgb = 0, pro = 0, glu = 0, heart = 0;
    int blood = 0, urine = 0, sugar = 0, internal = 0;
    int ry = 0;
};

}  // namespace tj::test
