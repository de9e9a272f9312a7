// The two windows as the staff use them: 检验项目对照 (the maintenance
// pattern, one mapping per source and code, the sources' settings, the item
// that cannot be deleted while mapped) and 检验结果导入 (chosen files, the
// log and its filters, the failed files run again, the watched inbox); and
// the whole road of a laboratory result: the form's barcode on the tube,
// the analyser's message, the laboratory doctor confirming and saving, the
// report printing the value.
#include "LabFixture.h"
#include "laboratory/LabInbox.h"
#include "laboratory/LabImport.h"
#include "laboratory/TFJyJgDru.h"
#include "laboratory/TFJyXmDzhao.h"
#include "masterdata/TFXmu.h"
#include "platform/ui/MaintenanceController.h"
#include "reports/ExamReport.h"
#include "reports/TQrJySqd.h"
#include "reports/TQrTjBgao.h"
#include "results/ResultEntryPage.h"
#include "results/TFTjJguo_Fklru.h"
#include "results/VisitHeader.h"
#include "support/HostileInput.h"
#include "support/PrintedOutput.h"
#include "common/Gbk.h"
#include "laboratory/MessageText.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tj;
using db::SqlText;

namespace {

class LabWindows : public test::LabTest {
protected:
    // The log of the message with this id.
    QStringList log_(int id) { return log("xxhao='" + QString::number(id) + "'"); }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir files;
};

}  // namespace

TEST_F(LabWindows, MappingsOnePerSourceAndCode)
{
    laboratory::TFJyXmDzhao w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "检验项目对照");
    EXPECT_EQ(w.QryDzhao.recordCount(), 4);

    w.Maint->BBtnAddClick();
    w.Maint->BBtnSaveClick();
    EXPECT_EQ(dialogs.last().text, "来源不能为空！");
    EXPECT_EQ(dialogs.last().caption, "警告信息");
    type(w.CmbLyuan->lineEdit(), "BC-5390");
    w.Maint->BBtnSaveClick();
    EXPECT_EQ(dialogs.last().text, "仪器代码不能为空！");
    type(w.CmbDma->lineEdit(), "wbc");
    w.Maint->BBtnSaveClick();
    EXPECT_EQ(dialogs.last().text, "体检项目不能为空！");
    choose(w.CmbXmid, "空腹血糖");
    w.Maint->BBtnSaveClick();
    // Codes compare as the database compares text: without regard to case.
    EXPECT_EQ(dialogs.last().text, "此来源的仪器代码已经对照，不能重复！");
    EXPECT_TRUE(w.Maint->isEditing());
    type(w.CmbDma->lineEdit(), "GLU-2");
    ASSERT_TRUE(w.Maint->BBtnSaveClick());
    EXPECT_EQ(count("select count(*) from tjian_jyan_dzhao where lyuan='BC-5390' and dma='GLU-2' and xmid=" + QString::number(glu)), 1);
    shot(&w, "TFJyXmDzhao");

    dialogs.answer(true);
    w.Maint->BBtnDelClick();
    EXPECT_EQ(dialogs.last().text, "是否确定删除此对照？");
    EXPECT_EQ(count("select count(*) from tjian_jyan_dzhao"), 4);

    // A mapped item cannot be deleted.
    const int a1c = db.addItem({.ksid = jy, .name = QStringLiteral("糖化血红蛋白")});
    map("BC-5390", "A1C", a1c);
    masterdata::TFXmu items;
    items.show();
    ASSERT_TRUE(items.QryXmu.locate("id", a1c));
    items.Maint->BBtnDelClick();
    EXPECT_EQ(dialogs.last().text, "此体检项目已经在检验项目对照中使用，不能删除！");
}

TEST_F(LabWindows, SourcesSettingsAreChecked)
{
    laboratory::TFJyLyuan w;
    w.show();
    w.Maint->BBtnAddClick();
    type(w.CmbLyuan->lineEdit(), "XN-550");
    type(w.EdtBbzduan, "O4.3");
    w.Maint->BBtnSaveClick();
    EXPECT_TRUE(dialogs.last().text.startsWith("标本号字段格式不正确！"));
    type(w.EdtBbzduan, "O-4.3, O-3");
    choose(w.CmbZfji, "GB18030");
    ASSERT_TRUE(w.Maint->BBtnSaveClick());
    EXPECT_EQ(db.scalar("select bbzduan + '/' + zfji from tjian_jyan_lyuan where lyuan='XN-550'").toString(), "O-4.3, O-3/GB18030");
    w.Maint->BBtnAddClick();
    type(w.CmbLyuan->lineEdit(), "xn-550");
    w.Maint->BBtnSaveClick();
    EXPECT_EQ(dialogs.last().text, "此来源已经设置，不能重复！");
}

TEST_F(LabWindows, ImportWindowFilesLogFiltersRunAgainAndTheWatchedInbox)
{
    laboratory::TFJyJgDru w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "检验结果导入");
    EXPECT_TRUE(w.LblInbox->text().contains("待导入 0 个文件，失败 0 个文件"));
    const QString good = writeFile("good.hl7", oru("12-345", {"WBC|12.5", "HGB|140"}, "G"));
    const QString bad = writeFile("bad.hl7", oru("12-345", {"XYZ|1.0", "PRO|阴性"}, "B"));

    dialogs.chooseFile(good + "\n" + bad);
    w.BtnImportClick();
    EXPECT_EQ(dialogs.last().text,
              "导入 3 条，未导入 1 条\r其中 1 个文件有未能导入的结果，已放入错误文件夹；对照检验项目后可重新导入。");
    EXPECT_EQ(dialogs.last().caption, "提示信息");
    EXPECT_EQ(w.Qry.recordCount(), 4);
    EXPECT_TRUE(w.LblInbox->text().contains("失败 1 个文件"));
    EXPECT_EQ(row(wbc), "12.5|1|偏高|0");

    w.ChkSbai->setChecked(true);
    w.BtnQueryClick();
    ASSERT_EQ(w.Qry.recordCount(), 1);
    EXPECT_EQ(w.Qry.field("clqkuang").asString(), "代码“XYZ”未对照");
    EXPECT_TRUE(w.Grid->rowBackground(0).has_value());  // a failure stands out
    shot(&w, "TFJyJgDru_failures");

    // The code is mapped; the failed file runs again.
    map("BC-5390", "XYZ", glu);
    w.BtnRerunClick();
    EXPECT_EQ(dialogs.last().text, "导入 2 条，未导入 0 条");
    EXPECT_EQ(row(glu), "1.0|1|偏低|0");
    w.BtnQueryClick();
    EXPECT_EQ(dialogs.last().text, "无查询结果！");  // no failure left to run again
    w.BtnRerunClick();
    EXPECT_EQ(dialogs.last().text, "没有导入失败的文件。");

    w.ChkSbai->setChecked(false);
    w.ChkTjhao->setChecked(true);
    w.BtnQueryClick();
    EXPECT_EQ(dialogs.last().text, "请输入体检号！");
    type(w.EdtTjhao, "12-345");
    w.BtnQueryClick();
    EXPECT_EQ(w.Qry.recordCount(), 6);

    // A file dropped into the watched inbox is imported by itself.
    ASSERT_TRUE(w.Inbox);
    w.Inbox->store(oru("12-345", {"HGB|150|C"}, "W"), ".hl7");
    EXPECT_TRUE(QTest::qWaitFor([&] { return row(hgb) == "150|0||0"; }, 5000));
    EXPECT_EQ(w.Inbox->files(laboratory::LabInbox::Folder::Archive).size(), 3);
    EXPECT_EQ(w.Qry.recordCount(), 7);
    w.ChkTjhao->setChecked(false);
    w.BtnQueryClick();
    shot(&w, "TFJyJgDru");
}

TEST_F(LabWindows, FromTheFormsBarcodeToTheReport)
{
    const int doctor = db.addUser({.account = QStringLiteral("jy1"), .name = QStringLiteral("刘检验"), .kshi = jy});
    core::Session::current().CurrentUserId = doctor;
    core::Session::current().CurrentDepartmentId = jy;

    // The tube carries the laboratory form's barcode; the analyser reads it.
    db.execute("insert into tjian_zhxmu_lbie(mcheng) values('血液检验')");
    db.execute("insert into tjian_zhxmu_lbie(mcheng) values('尿液检验')");
    reports::CategorySelection categories(db.connection());
    categories.reset();
    reports::TQrJySqd form;
    form.OpenSections(db.connection(), "12-345");
    const QString barcode = test::decodeBarcode(form.document().renderPage(0, 300));
    ASSERT_FALSE(barcode.isEmpty());
    laboratory::LabImporter importer(db.connection());
    importer.importBytes(oru(barcode, {"WBC|12.5", "HGB|140", "PRO|阳性", "GLU|5.0"}), "bc5390.hl7");

    // The laboratory doctor's workstation shows them filled and flagged.
    results::TFTjJguo_Fklru w;
    w.show();
    w.Header->EdtTjhao->setText("12-345");
    w.BBtnSearchClick();
    const db::Query& q = w.Page->TjJguo.query();
    ASSERT_EQ(q.recordCount(), 4);
    auto field = [&](int row, const char* f) { return q.value(row, q.fieldIndex(QString::fromLatin1(f))).toString(); };
    int wbcRow = -1;
    for (int r = 0; r < q.recordCount(); ++r) {
        EXPECT_EQ(field(r, "jcbzhi"), "0");
        if (field(r, "xmid").toInt() == wbc)
            wbcRow = r;
    }
    ASSERT_GE(wbcRow, 0);
    EXPECT_EQ(field(wbcRow, "jcjguo"), "12.5");
    EXPECT_EQ(field(wbcRow, "tshi"), "偏高");
    EXPECT_TRUE(w.Page->cxGrdTjJguo->rowBackground(wbcRow).has_value());
    shot(&w, "TFTjJguo_Fklru_imported");

    // One action confirms them all; then the Part's save with its findings.
    EXPECT_EQ(w.Page->BBtnConfirmLabClick(), 4);
    for (int r = 0; r < q.recordCount(); ++r)
        EXPECT_EQ(field(r, "jcbzhi"), "1");
    dialogs.answer(true);
    ASSERT_TRUE(w.Page->BBtnSaveClick());
    EXPECT_EQ(count("select count(*) from tjian_jguo where tjhao='12-345' and jcbzhi=1 and tjysid=" + QString::number(doctor)), 4);
    EXPECT_EQ(row(wbc), "12.5|1|偏高|1");
    const QString summary = db.scalar(SqlText::format("select xjie from tjian_jguo_xjie where ksid=%d", jy)).toString();
    EXPECT_EQ(summary, "白细胞计数偏高：12.5 10^9/L；尿蛋白阳性：阳性 。");
    EXPECT_FALSE(w.Page->BBtnConfirmLab->isEnabled());  // saved and locked

    // The report prints the value with its tip.
    const report::Document report = reports::TQrTjBgao(reports::LoadExamReport(
        db.connection(), {QStringLiteral("12-345"), QStringLiteral("张三"), QStringLiteral("男"), QStringLiteral("40"), QString()})).prepare();
    QStringList texts;
    for (int p = 0; p < report.pageCount(); ++p)
        texts << report.texts(p);
    EXPECT_TRUE(texts.contains("12.5")) << texts.join(" ").toStdString();
    EXPECT_TRUE(texts.contains("偏高"));
}

// Hostile texts through the mapping windows, the log's number box, and as
// values and source names of analysers' messages: stored as sent or refused
// in Chinese, never a database error.
TEST_F(LabWindows, HostileInput)
{
    laboratory::TFJyXmDzhao mappings;
    mappings.show();
    QApplication::processEvents();
    EXPECT_TRUE(test::Held(test::TypeHostileInput(*mappings.Maint, dialogs)));

    db.execute("insert into tjian_jyan_lyuan(lyuan, bbzduan, zfji) values('XN-550', 'O-3', '自动')");
    laboratory::TFJyLyuan settings;
    settings.show();
    QApplication::processEvents();
    EXPECT_TRUE(test::Held(test::TypeHostileInput(*settings.Maint, dialogs)));

    laboratory::TFJyJgDru log;
    log.show();
    QApplication::processEvents();
    EXPECT_TRUE(test::Held(test::TypeHostileInput(
        {{.name = "体检号",
          .editor = [&] { return log.EdtTjhao; },
          .save = [&] {
              log.BtnQueryClick();
              return true;
          },
          .prepare = [&] { log.ChkTjhao->setChecked(true); }}},
        dialogs)));

    // In messages: escaped as a sender escapes them, read back as sent.
    laboratory::LabImporter importer(db.connection());
    const laboratory::detail::Delimiters d;
    int n = 0;
    for (const QString& text : test::HostileCorpus()) {
        SCOPED_TRACE(text.left(40).toStdString());
        const QString escaped = laboratory::detail::Escape(text, d);
        const QString sent = QString(text).replace('\r', ' ').replace('\n', ' ').trimmed();
        // The same text as the sender's name (as long as the source column holds).
        const QString source = common::LeftGbk(sent, 100).trimmed();
        QByteArray m = oru("12-345", {"PRO|" + escaped + "|C"}, QString::number(++n));
        if (!source.isEmpty() && count(SqlText::format("select count(*) from tjian_jyan_dzhao where lyuan='%s'", source)) == 0) {
            map(source, "PRO", pro);
            m.replace("BC-5390", laboratory::detail::Escape(source, d).toUtf8());
        }
        const std::vector<laboratory::MessageSummary> s = importer.importBytes(m, "hostile.hl7");
        ASSERT_EQ(s.size(), 1u);
        EXPECT_TRUE(s[0].error.isEmpty()) << s[0].error.toStdString();
        const QStringList outcome = log_(n);
        if (sent.isEmpty())
            EXPECT_TRUE(outcome.value(0).endsWith("没有结果值，未写入")) << outcome.join(" ").toStdString();
        else if (common::gbkLength(sent) > 500)
            EXPECT_TRUE(outcome.value(0).endsWith("结果超过 500 字节，未写入")) << outcome.join(" ").toStdString();
        else
            EXPECT_EQ(db.scalar(SqlText::format("select jcjguo from tjian_jguo where xmid=%d", pro)).toString(), sent)
                << outcome.join(" ").toStdString();
    }
}
