// Analysers' results written into the visits' result rows: judged as result
// entry judges a typed result, left unchecked, never over a checked row or a
// locked department, corrected results replacing unconfirmed ones, one
// transaction per message, every result logged with its outcome; the
// inbox's folders; the settings of a source.
#include "LabFixture.h"
#include "laboratory/LabImport.h"
#include "laboratory/LabInbox.h"
#include "results/ResultEvaluation.h"
#include "schema/Names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tj;
using db::SqlText;
using laboratory::LabImporter;
using laboratory::MessageSummary;

namespace {

class LabImport : public test::LabTest {
protected:
    MessageSummary import(const QByteArray& bytes, const QString& file = QStringLiteral("f.hl7"))
    {
        LabImporter importer(db.connection());
        const std::vector<MessageSummary> s = importer.importBytes(bytes, file);
        EXPECT_EQ(s.size(), 1u);
        return s.empty() ? MessageSummary() : s.front();
    }
};

}  // namespace

TEST_F(LabImport, KnownCodesWrittenUnknownOnesLogged)
{
    const MessageSummary s = import(oru("12-345", {"WBC|12.5", "HGB|140", "XYZ|1.0", "PRO|阳性"}));
    EXPECT_EQ(s.written, 3);
    EXPECT_EQ(s.failed, 1);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.visits, QStringList{"12-345"});
    EXPECT_EQ(s.line(), "f.hl7 消息 M1 来源 BC-5390 体检号 12-345：写入 3 条，未改变 0 条，未写入 0 条，失败 1 条");
    // Filled and flagged, never checked: the laboratory doctor confirms them.
    EXPECT_EQ(row(wbc), "12.5|1|偏高|0");
    EXPECT_EQ(row(hgb), "140|0||0");
    EXPECT_EQ(row(pro), "阳性|1|阳性|0");
    EXPECT_EQ(row(heart), "未见异常|0||0");
    EXPECT_EQ(log(), (QStringList{"WBC:1:已写入，异常：偏高", "HGB:1:已写入", "XYZ:4:代码“XYZ”未对照",
                                  "PRO:1:已写入，异常：阳性"}));
    EXPECT_EQ(count("select count(*) from tjian_jyan_rzhi where tjhao='12-345' and wjian='f.hl7' and lyuan='BC-5390' "
                    "and xxhao='M1' and bbhao='12-345'"),
              4);
    // The visit is not yet under examination: nothing was confirmed.
    EXPECT_EQ(db.scalar("select tjztai from tjian_sfei_main where tjhao='12-345'").toString(), "未检");
}

TEST_F(LabImport, JudgedExactlyAsResultEntryJudges)
{
    struct Case {
        int* item;
        const char* value;
        const char* expected;  // the row as written; empty: not written
    } cases[] = {
        {&wbc, "9.5", "9.5|0||0"},          // equal to the upper limit
        {&wbc, "3.49", "3.49|1|偏低|0"},
        {&wbc, "9.50001", "9.50001|1|偏高|0"},
        {&wbc, "<0.5", "<0.5|1|偏低|0"},    // every value it allows is below 3.5
        {&wbc, "<5", "<5|0||0"},            // could be either: not flagged
        {&wbc, ">100", ">100|1|偏高|0"},
        {&wbc, "LL", ""},                   // not a number against numeric limits
        {&pro, "阴性", "阴性|0||0"},
        {&pro, "弱阳性", "弱阳性|1||0"},    // differs from the normal result
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        db.execute(SqlText::format("update tjian_jguo set jcjguo=zcjguo, ycbzhi=0, tshi='' where xmid=%d", *c.item));
        db.execute("delete from tjian_jyan_rzhi");
        const QString code = *c.item == wbc ? "WBC" : "PRO";
        import(oru("12-345", {code + "|" + c.value}, QString::number(++n)));
        if (*c.expected == 0) {
            EXPECT_EQ(log(), QStringList{code + ":4:参考值是数值，结果“" + c.value + "”不是数值"});
            continue;
        }
        EXPECT_EQ(row(*c.item), QString::fromUtf8(c.expected));
        // The same judgement as the doctor's Enter in result entry.
        const db::ResultSet r = db.query(SqlText::format(
            "select zcjguo, ckxxian, cksxian, xxtshi, sxtshi, ycbzhi, tshi from tjian_jguo where xmid=%d", *c.item));
        const results::ResultEvaluation e = results::EvaluateResult(
            c.value, {r.value(0, "zcjguo").toString(), r.value(0, "ckxxian").toString(), r.value(0, "cksxian").toString(),
                      r.value(0, "xxtshi").toString(), r.value(0, "sxtshi").toString()});
        EXPECT_EQ(r.value(0, "ycbzhi").toBool(), e.abnormal);
        EXPECT_EQ(r.value(0, "tshi").toString(), e.tip);
    }
}

TEST_F(LabImport, CheckedRowsAndLockedDepartmentsAreLeftAlone)
{
    db.execute(SqlText::format("update tjian_jguo set jcjguo='6.0', jcbzhi=1 where xmid=%d", wbc));
    MessageSummary s = import(oru("12-345", {"WBC|12.5", "HGB|120"}));
    EXPECT_EQ(row(wbc), "6.0|0||1");
    EXPECT_EQ(row(hgb), "120|1|偏低|0");
    EXPECT_EQ(s.kept, 1);
    EXPECT_TRUE(s.ok());  // nothing to run again
    EXPECT_EQ(log().front(), "WBC:3:已审核，未覆盖");

    // The laboratory saved and locked its department.
    db.execute(SqlText::format("insert into tjian_jguo_xjie(ksid, tjhao, xjie, wcbzhi) values(%d, '12-345', '', 1)", jy));
    import(oru("12-345", {"HGB|150|C", "PRO|阳性"}, "M2"));
    EXPECT_EQ(row(hgb), "120|1|偏低|0");
    EXPECT_EQ(row(pro), "阴性|0||0");
    EXPECT_EQ(log(QStringLiteral("xxhao='M2'")), (QStringList{"HGB:3:科室已完成（锁定），未写入",
                                                               "PRO:3:科室已完成（锁定），未写入"}));
}

TEST_F(LabImport, CorrectionsPreliminariesCancellationsAndRepeats)
{
    const QByteArray first = oru("12-345", {"WBC|7.0", "HGB|150"}, "A");
    import(first);
    EXPECT_EQ(row(wbc), "7.0|0||0");

    // The same message again changes nothing.
    const MessageSummary again = import(first);
    EXPECT_EQ(again.unchanged, 2);
    EXPECT_EQ(row(wbc), "7.0|0||0");
    EXPECT_EQ(log("xxhao='A'").mid(2), (QStringList{"WBC:2:结果相同，未改变", "HGB:2:结果相同，未改变"}));

    // Another final value does not replace the unconfirmed one; a correction does.
    import(oru("12-345", {"WBC|8.0"}, "B"));
    EXPECT_EQ(row(wbc), "7.0|0||0");
    EXPECT_EQ(log("xxhao='B'"), QStringList{"WBC:3:已有导入结果“7.0”，未覆盖（更正结果才替换）"});
    import(oru("12-345", {"WBC|10.2|C"}, "C"));
    EXPECT_EQ(row(wbc), "10.2|1|偏高|0");
    EXPECT_EQ(log("xxhao='C'"), QStringList{"WBC:1:已写入（更正），异常：偏高"});

    // Preliminary and cancelled results are logged, not written.
    import(oru("12-345", {"GLU|5.0|P", "HGB|1|X"}, "D"));
    EXPECT_EQ(row(glu), "|0||0");
    EXPECT_EQ(row(hgb), "150|0||0");
    EXPECT_EQ(log("xxhao='D'"), (QStringList{"GLU:3:初步结果（状态 P），未写入", "HGB:3:结果已取消（状态 X），未写入"}));
}

TEST_F(LabImport, DatabaseFailureInTheMiddleLeavesNothingOfTheMessage)
{
    // The database refuses the second result's row.
    db.refuse("update", "tjian_jguo", "disk I/O error", "new.jcjguo='66.6'");
    QByteArray file = oru("12-345", {"WBC|5.0", "HGB|66.6", "PRO|阳性"}, "BAD");
    db.addPerson({.name = QStringLiteral("李四")});
    db.addVisit({.ryid = 2, .tjhao = QStringLiteral("12-346"), .zhxmids = {blood}});
    file += oru("12-346", {"WBC|4.0"}, "GOOD");
    LabImporter importer(db.connection());
    const std::vector<MessageSummary> s = importer.importBytes(file, "two.hl7");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(s[0].error.startsWith("数据库错误，本消息未写入：")) << s[0].error.toStdString();
    EXPECT_FALSE(s[0].ok());
    EXPECT_EQ(row(wbc), "|0||0");  // the first result of the message is not kept either
    EXPECT_EQ(row(pro), "阴性|0||0");
    EXPECT_EQ(count("select count(*) from tjian_jyan_rzhi where xxhao='BAD'"), 1);
    EXPECT_EQ(count("select count(*) from tjian_jyan_rzhi where xxhao='BAD' and clztai=4"), 1);
    // The next message of the file is written.
    EXPECT_TRUE(s[1].ok());
    EXPECT_EQ(row(wbc, "12-346"), "4.0|0||0");
    EXPECT_FALSE(db.connection().inTransaction());
}

TEST_F(LabImport, TheVisitOfASpecimen)
{
    db.addPerson({.name = QStringLiteral("王五")});
    db.addVisit({.ryid = 2, .tjhao = QStringLiteral("0-7"), .zhxmids = {blood}});
    db.execute("update tjian_sfei_main set zxbzhi=1 where tjhao='0-7'");
    struct Case {
        const char* specimen;
        const char* outcome;
    } cases[] = {
        {"00012 00345", "WBC:1:已写入"},  // the code form of the laboratory form's barcode
        {"0012-0345", "WBC:2:结果相同，未改变"},
        {"S1234", "WBC:4:标本号“S1234”不是体检号"},
        {"99-1", "WBC:4:体检号 99-1 不存在"},
        {"0-7", "WBC:4:体检号 0-7 已注销"},
        {"", "WBC:4:消息中没有标本号"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.specimen);
        const QString id = QString::number(++n);
        import(oru(c.specimen, {"WBC|5.1"}, id));
        EXPECT_EQ(log("xxhao='" + id + "'"), QStringList{QString::fromUtf8(c.outcome)});
    }
    EXPECT_EQ(row(wbc), "5.1|0||0");
    // An item the visit does not have, and a source without mappings.
    db.addItem({.ksid = jy, .name = QStringLiteral("糖化血红蛋白")});
    map("BC-5390", "A1C", 6);
    import(oru("12-345", {"A1C|5.5"}, "X"));
    EXPECT_EQ(log("xxhao='X'"), QStringList{"A1C:4:体检号 12-345 没有项目“糖化血红蛋白”"});
    QByteArray other = oru("12-345", {"WBC|5.2"}, "Y");
    other.replace("BC-5390", "XN-550");
    import(other);
    EXPECT_EQ(log("xxhao='Y'"), QStringList{"WBC:4:来源“XN-550”没有检验项目对照"});
}

TEST_F(LabImport, ASourcesSettingsTellWhereTheSpecimenIdIs)
{
    db.addPerson({.name = QStringLiteral("王五")});
    db.addVisit({.ryid = 2, .tjhao = QStringLiteral("1-2"), .zhxmids = {blood}});
    QByteArray m = oru("12-345", {"WBC|4.4"}, "P");
    m.replace("PID|1", "PID|1|1-2");
    import(m);
    EXPECT_EQ(row(wbc), "4.4|0||0");  // OBR-3 comes first by default
    db.execute("insert into tjian_jyan_lyuan(lyuan, bbzduan, zfji) values('BC-5390', 'PID-2', '自动')");
    import(oru("12-345", {"WBC|4.6"}, "Q").replace("PID|1", "PID|1|1-2"));
    EXPECT_EQ(row(wbc, "1-2"), "4.6|0||0");
    EXPECT_EQ(row(wbc), "4.4|0||0");
}

TEST_F(LabImport, InboxFoldersArchiveErrorAndRunAgain)
{
    QTemporaryDir dir;
    laboratory::LabInbox inbox(dir.path());
    ASSERT_TRUE(inbox.prepare());
    const QString good = inbox.store(oru("12-345", {"WBC|5.0"}, "G"), ".hl7");
    const QString bad = inbox.store(oru("12-345", {"HGB|150", "RBC|4.5"}, "B"), ".hl7");
    const QString unreadable = inbox.store("not a message", ".hl7");
    EXPECT_EQ(inbox.files(laboratory::LabInbox::Folder::Inbox).size(), 3);

    laboratory::InboxRunner runner(db.connection(), inbox);
    const std::vector<laboratory::FileResult> first = runner.runInbox();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(inbox.files(laboratory::LabInbox::Folder::Archive), QStringList{good});
    EXPECT_EQ(inbox.files(laboratory::LabInbox::Folder::Error), (QStringList{bad, unreadable}));
    EXPECT_TRUE(inbox.files(laboratory::LabInbox::Folder::Inbox).isEmpty());
    EXPECT_EQ(row(hgb), "150|0||0");  // the message's placed results are written
    EXPECT_EQ(log("wjian='" + unreadable + "'"), QStringList{":4:无法读取：不是HL7或ASTM消息"});

    // The code is mapped; the failed files run again.
    db.addItem({.ksid = jy, .name = QStringLiteral("红细胞计数"), .maleLow = "4.3", .maleHigh = "5.8"});
    db.execute(SqlText::format("insert into tjian_zhxmu_sub(zhxmid, xmid, bzhi) values(%d, 6, 1)", blood));
    db.execute("insert into tjian_jguo(tjhao, zhxmid, xmid, xhao, ckxxian, cksxian, xxtshi, sxtshi) values('12-345', "
               + QString::number(blood) + ", 6, 3, '4.3', '5.8', '偏低', '偏高')");
    map("BC-5390", "RBC", 6);
    const std::vector<laboratory::FileResult> again = runner.runFailed();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_TRUE(again[0].imported);
    EXPECT_EQ(row(6), "4.5|0||0");
    EXPECT_EQ(inbox.files(laboratory::LabInbox::Folder::Archive), (QStringList{good, bad}));
    EXPECT_EQ(inbox.files(laboratory::LabInbox::Folder::Error), QStringList{unreadable});
    // The earlier failure is marked as run again; the new run's lines follow it.
    EXPECT_EQ(log("wjian='" + bad + "'"), (QStringList{"HGB:1:已写入", "RBC:5:代码“RBC”未对照", "HGB:2:结果相同，未改变",
                                                        "RBC:1:已写入"}));

    // A chosen file is copied in; the original stays where it was.
    const QString chosen = dir.filePath("chosen.hl7");
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(oru("12-345", {"GLU|5.5"}, "U"));
    f.close();
    const std::vector<laboratory::FileResult> picked = runner.importFiles({chosen});
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_TRUE(picked[0].name.endsWith("-chosen.hl7"));
    EXPECT_TRUE(QFile::exists(inbox.folder(laboratory::LabInbox::Folder::Archive) + "/" + picked[0].name));
    EXPECT_EQ(row(glu), "5.5|0||0");
}
