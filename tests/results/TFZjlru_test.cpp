// The chief examination: refused while items are unchecked, the summary
// numbered from the department summaries, the advice from the dictionary,
// the save that completes the visit and the completion box.
#include "ResultsFixture.h"

#include "masterdata/TFZdjlYJy.h"
#include "platform/db/SqlText.h"
#include "platform/report/Output.h"
#include "platform/report/PageModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MaintenanceController.h"
#include "results/ChiefExaminationPage.h"
#include "results/TFZjlru.h"
#include "results/VisitHeader.h"
#include "support/PrintedOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include "platform/ui/DateEdit.h"
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using tj::db::SqlText;
using tj::results::ChiefExaminationPage;
using tj::results::TFZjlru;

namespace {

class ZjlruTest : public tj::test::ResultsTest {
protected:
    void SetUp() override
    {
        open(w);
        page = w.Page;
    }
    void load(const QString& number = QStringLiteral("0-1")) { search(w.Header->EdtTjhao, number); }
    // The visit's status: zjbzhi|tjztai|the person's djbzhi.
    QString status()
    {
        return text(QStringLiteral("select cast(a.zjbzhi as varchar) + '|' + a.tjztai + '|' + cast(b.djbzhi as varchar) "
                                   "from tjian_sfei_main a inner join tjian_ryuan b on b.id=a.ryid where a.tjhao='0-1'"));
    }
    void storeAll()
    {
        // Stored out of department order: the summary follows pub_kshi.xhao.
        storeResults(QStringLiteral("0-1"), wk, QStringLiteral("未见异常。"), {});
        storeResults(QStringLiteral("0-1"), nk, QStringLiteral("血糖偏高：7.2 mmol/L。"), {QStringLiteral("血糖偏高"), QStringLiteral("心律不齐")});
        storeResults(QStringLiteral("0-1"), ybjc, QStringLiteral("体重指数：28.37（>=28），提示：肥胖。"), {QStringLiteral("肥胖")});
        db.execute(SqlText::format("insert into tjian_zdjlyjyi(ksid, zyzduan, jshi, jyi) values(%d, '血糖偏高', '空腹血糖高于正常', '复查空腹血糖。')", nk));
        db.execute(SqlText::format("insert into tjian_zdjlyjyi(ksid, zyzduan, jshi, jyi) values(%d, '肥胖', '体重指数过高', '控制饮食，加强锻炼。')", ybjc));
    }

    TFZjlru w;
    ChiefExaminationPage* page = nullptr;
};

TEST_F(ZjlruTest, UncheckedItemsRefuseTheSaveAndTheCompletion)
{
    storeResults(QStringLiteral("0-1"), nk, QStringLiteral("未见异常"), {});
    load();
    EXPECT_EQ(w.Badge->lbInfo->text(), QStringLiteral("此人还有体检项目未检查完成，全部完成以后才能出总检报告！"));
    EXPECT_EQ(w.Header->EdtTjhao->text(), QStringLiteral("0-1"));  // kept
    EXPECT_EQ(column(page->cxGrdWjxm, 3), QStringList({"身高", "体重", "皮肤"}));
    // A line per department still to chase, in department order.
    EXPECT_EQ(column(page->cxGrdWjks, 0), QStringList({"一般检查", "外科"}));
    EXPECT_EQ(column(page->cxGrdWjks, 1), QStringList({"2", "1"}));
    EXPECT_FALSE(page->ZjZdjlun.query().isOpen());
    EXPECT_TRUE(page->BBtnSave->isEnabled());

    page->Mm_zjie->setPlainText(QStringLiteral("总结"));
    EXPECT_FALSE(page->BBtnSaveClick());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("此人还有未体检项目，不能保存体检总结与总检建议！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("警告信息"));
    dialogs.clear();
    page->ChkBx_wcbzhi->click();
    EXPECT_EQ(dialogs.texts(), QStringList({"此人还有未体检项目，不能保存体检总结与总检建议！"}));
    EXPECT_FALSE(page->ChkBx_wcbzhi->isChecked());
    EXPECT_EQ(status(), QStringLiteral("0|检中|1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_jguo_zjian")), 0);

    // Generating does not look at the unchecked items.
    dialogs.answer(true);
    page->BitBtn1Click();
    EXPECT_EQ(page->Mm_zjie->toPlainText(), QStringLiteral("一、【内科】未见异常"));
}

TEST_F(ZjlruTest, AnItemAddedAfterLoadingStillRefusesTheSave)
{
    storeAll();
    load();
    ASSERT_EQ(w.Badge->lbInfo->text(), QStringLiteral("此人所有体检项目检查完成，可以出总检报告了。"));
    // The front desk adds 外科检查's item again meanwhile: unchecked.
    db.execute(SqlText::format("insert into tjian_jguo(tjhao, zhxmid, xmid, xhao, jcbzhi, ycbzhi) values('0-1', %d, %d, 2, 0, 0)",
                               wkZh, xzt));
    EXPECT_FALSE(page->BBtnSaveClick());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("此人还有未体检项目，不能保存体检总结与总检建议！"));
    page->ChkBx_wcbzhi->click();
    EXPECT_FALSE(page->ChkBx_wcbzhi->isChecked());
    EXPECT_EQ(status(), QStringLiteral("0|检中|1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_jguo_zjian")), 0);
}

TEST_F(ZjlruTest, GeneratedSummaryIsNumberedInDepartmentOrderAndAdviceComesFromTheDictionary)
{
    storeAll();
    load();
    EXPECT_EQ(w.Badge->lbInfo->text(), QStringLiteral("此人所有体检项目检查完成，可以出总检报告了。"));
    EXPECT_TRUE(w.Header->EdtTjhao->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.Header->EdtTjhao);
    // The diagnoses in department order; 心律不齐 has no dictionary entry.
    auto* list = page->DBGrdZdjlun;
    EXPECT_EQ(column(list, 0), QStringList({"肥胖", "血糖偏高", "心律不齐"}));
    EXPECT_FALSE(list->rowBackground(0).has_value());
    ASSERT_TRUE(list->rowBackground(2).has_value());
    EXPECT_EQ(*list->rowBackground(2), tj::ui::HighlightColor());

    page->BitBtn1Click();
    EXPECT_TRUE(dialogs.shown().empty());  // both boxes were empty
    EXPECT_EQ(page->Mm_zjie->toPlainText(), QStringLiteral("一、【一般检查】体重指数：28.37（>=28），提示：肥胖。\n"
                                                           "二、【内科】血糖偏高：7.2 mmol/L。\n"
                                                           "三、【外科】未见异常。"));
    EXPECT_EQ(page->Mm_jyi->toPlainText(), QStringLiteral("【肥胖】\n控制饮食，加强锻炼。\n\n【血糖偏高】\n复查空腹血糖。\n"));

    // With text present the question comes, No preselected; No keeps the text.
    page->Mm_jyi->setPlainText(QStringLiteral("自己写的建议"));
    page->BitBtn1Click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("是否覆盖原来的体检总结与建议？"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("确认信息"));
    EXPECT_FALSE(dialogs.last().defaultYes);
    EXPECT_EQ(page->Mm_jyi->toPlainText(), QStringLiteral("自己写的建议"));
    dialogs.answer(true);
    page->BitBtn1Click();
    EXPECT_TRUE(page->Mm_jyi->toPlainText().startsWith(QStringLiteral("【肥胖】")));
}

TEST_F(ZjlruTest, ADiagnosisWithoutAdviceIsCompletedInTheDictionary)
{
    storeAll();
    load();
    auto* list = w.Page->DBGrdZdjlun;
    ASSERT_EQ(column(list, 0).value(2), QStringLiteral("心律不齐"));
    ASSERT_TRUE(list->rowBackground(2).has_value());
    // The dictionary opens on the diagnosis; the doctor writes the advice and saves.
    onModal([](QWidget* dialog) {
        auto* d = qobject_cast<tj::masterdata::TFZdjlYJy*>(dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->EdtZyzduan->text(), QStringLiteral("心律不齐"));
        d->MemJyi->setPlainText(QStringLiteral("请到心内科就诊。"));
        d->Maint->BBtnSaveClick();
    });
    // From the keyboard: Enter on the row acts as the double click.
    list->setCurrentRow(2);
    list->view()->setFocus();
    press(Qt::Key_Return);
    EXPECT_TRUE(dialogs.shown().empty());  // no question for a diagnosis without an entry
    EXPECT_EQ(count(SqlText::format("select count(*) from tjian_zdjlyjyi where zyzduan='心律不齐' and ksid=%d", nk)), 1);
    ASSERT_EQ(column(list, 0).value(2), QStringLiteral("心律不齐"));
    EXPECT_FALSE(list->rowBackground(2).has_value());
    page->BitBtn1Click();
    EXPECT_TRUE(page->Mm_jyi->toPlainText().contains(QStringLiteral("【心律不齐】\n请到心内科就诊。")));

    // A diagnosis with an entry asks first; No opens nothing.
    doubleClick(list, 0);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("此诊断结论已经有相应的建议，需要维护吗？"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("确认信息"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ZjlruTest, SaveCompletesTheVisitAndTheBoxFollowsTheClerk)
{
    storeAll();
    load();
    page->BitBtn1Click();
    page->Mm_zjie->appendPlainText(QStringLiteral("O'Neil 的总结"));
    page->dtpZjSjian->setDate(QDate(2024, 5, 8));
    ASSERT_TRUE(page->BBtnSaveClick());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("总检总结与建议保存成功！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示信息"));
    const auto row = db.query(QStringLiteral("select * from tjian_jguo_zjian"));
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.value(0, "tjzjie").toString(), page->Mm_zjie->toPlainText());
    EXPECT_TRUE(row.value(0, "tjzjie").toString().endsWith(QStringLiteral("O'Neil 的总结")));
    EXPECT_EQ(row.value(0, "zjjyi").toString(), page->Mm_jyi->toPlainText());
    EXPECT_EQ(row.value(0, "zjysid").toInteger(), doctor);
    EXPECT_EQ(row.value(0, "zjysheng").toString(), QStringLiteral("王医生"));
    EXPECT_EQ(row.value(0, "zjlrsjian").toDateTime(), QDateTime(QDate(2024, 5, 8), QTime(0, 0)));
    EXPECT_EQ(status(), QStringLiteral("1|检完|0"));
    EXPECT_TRUE(page->ChkBx_wcbzhi->isChecked());
    EXPECT_TRUE(page->Mm_zjie->isReadOnly());
    EXPECT_FALSE(page->BBtnSave->isEnabled());
    EXPECT_FALSE(page->BitBtn1->isEnabled());  // nothing to generate into read-only boxes

    // Unticked by the clerk: open again at once; ticked: completed again.
    page->ChkBx_wcbzhi->click();
    EXPECT_EQ(status(), QStringLiteral("0|检中|1"));
    EXPECT_FALSE(page->Mm_zjie->isReadOnly());
    EXPECT_TRUE(page->BBtnSave->isEnabled());
    page->ChkBx_wcbzhi->click();
    EXPECT_EQ(status(), QStringLiteral("1|检完|0"));

    // Searched again: the stored texts, locked; a second save updates the one row.
    const QString saved = page->Mm_zjie->toPlainText();
    page->ClearVisit();
    load();
    EXPECT_EQ(page->Mm_zjie->toPlainText(), saved);
    EXPECT_TRUE(page->ChkBx_wcbzhi->isChecked());
    EXPECT_TRUE(page->Mm_jyi->isReadOnly());
    page->ChkBx_wcbzhi->click();
    page->Mm_zjie->setPlainText(QStringLiteral("改过的总结"));
    ASSERT_TRUE(page->BBtnSaveClick());
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_jguo_zjian")), 1);
    EXPECT_EQ(text(QStringLiteral("select tjzjie from tjian_jguo_zjian")), QStringLiteral("改过的总结"));
}

TEST_F(ZjlruTest, FailuresLeaveTheVisitAsItWas)
{
    storeAll();
    load();
    page->DBLkpCmbBx_Zjysheng->setCurrentIndex(-1);
    EXPECT_FALSE(page->BBtnSaveClick());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请选择总检医生！"));
    page->DBLkpCmbBx_Zjysheng->setCurrentIndex(page->DBLkpCmbBx_Zjysheng->findText(QStringLiteral("王医生")));

    // The person's flag refused: the save is undone as a whole.
    db.refuse("update", "tjian_ryuan", "refused");
    page->Mm_zjie->setPlainText(QStringLiteral("总结"));
    EXPECT_FALSE(page->BBtnSaveClick());
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("保存总检总结与建议时出现错误：")));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误信息"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_jguo_zjian")), 0);
    EXPECT_EQ(status(), QStringLiteral("0|检中|1"));
    EXPECT_FALSE(page->ChkBx_wcbzhi->isChecked());

    // The completion box writes its three values together or not at all.
    dialogs.clear();
    page->ChkBx_wcbzhi->click();
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(status(), QStringLiteral("0|检中|1"));
    EXPECT_FALSE(page->ChkBx_wcbzhi->isChecked());
    EXPECT_TRUE(page->BBtnSave->isEnabled());
}

TEST_F(ZjlruTest, ThePreviousVisitsSummaryIsShownBeside)
{
    db.addVisit({.ryid = ry, .tjhao = QStringLiteral("0-0"), .zhxmids = {nkZh}, .registeredAt = QStringLiteral("2023-05-02 09:00:00")});
    db.execute(QStringLiteral("insert into tjian_jguo_zjian(tjhao, tjzjie, zjjyi, zjysid, zjysheng) values('0-0', '去年的总结', '去年的建议', 1, '系统管理员')"));
    load();
    EXPECT_EQ(page->LblPrevious->text(), QStringLiteral("上次总检：体检号 0-0，登记日期 2023-05-02"));
    EXPECT_EQ(page->MmPreviousZjie->toPlainText(), QStringLiteral("去年的总结"));
    EXPECT_EQ(page->MmPreviousJyi->toPlainText(), QStringLiteral("去年的建议"));
    EXPECT_TRUE(page->MmPreviousZjie->isReadOnly());
    // The earlier visit itself has none before it.
    load(QStringLiteral("0-0"));
    EXPECT_EQ(page->LblPrevious->text(), QStringLiteral("此人没有以前的总检记录。"));
    EXPECT_TRUE(page->MmPreviousZjie->toPlainText().isEmpty());
}

TEST_F(ZjlruTest, UnknownNumbersClearThePage)
{
    storeAll();
    load();
    page->BitBtn1Click();
    load(QStringLiteral("0-99"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("无此体检号！"));
    EXPECT_TRUE(w.Badge->number().isEmpty());
    EXPECT_TRUE(w.Badge->lbInfo->text().isEmpty());
    EXPECT_TRUE(page->Mm_zjie->toPlainText().isEmpty());
    EXPECT_FALSE(page->ZjZdjlun.query().isOpen());
    EXPECT_FALSE(page->QryWjxm.isOpen());
    EXPECT_FALSE(page->BBtnSaveClick());
}

TEST_F(ZjlruTest, PrintingMakesTheReportOfTheNumberShown)
{
    tj::report::OutputCapture capture;
    EXPECT_FALSE(page->BBtnPrint->isEnabled());  // no visit yet
    storeAll();
    load();
    page->BitBtn1Click();
    ASSERT_TRUE(page->BBtnSaveClick());
    ASSERT_TRUE(page->BBtnPrint->isEnabled());

    // 打印预览 chooses the preview or the printer; cover and body every time.
    for (const bool preview : {true, false}) {
        capture.sent.clear();
        page->ChkBx_Preview->setChecked(preview);
        QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
        QTest::qWait(200);  // a button's letter presses it as a click, released a moment later
        ASSERT_EQ(capture.sent.size(), 1u);
        EXPECT_EQ(capture.sent[0].how, preview ? tj::report::Output::Preview : tj::report::Output::PrintNoDialog);
    }
    // The pages as printed: the cover, the greeting with the name shown, the saved summary.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    tj::report::exportPdf(capture.sent[0].document, pdf);
    const auto printed = tj::test::pdfText(pdf);
    if (!printed)
        GTEST_SKIP() << "pdftotext not installed";
    // Blanks aside (they are spacing, not characters).
    const QString found = QString(*printed).remove(QLatin1Char(' ')).remove(QChar(0x3000));
    for (const QString& t : {QStringLiteral("健康体检报告"), QStringLiteral("0000000001") /* the number in code form */,
                             QStringLiteral("尊敬的张三您好："), QStringLiteral("一、【一般检查】"),
                             QStringLiteral("控制饮食，加强锻炼。")})
        EXPECT_TRUE(found.contains(t)) << t.toStdString();

    // An unknown number leaves nothing to print.
    load(QStringLiteral("0-99"));
    EXPECT_FALSE(page->BBtnPrint->isEnabled());
}

TEST_F(ZjlruTest, Screenshot)
{
    givePhoto(ry);
    storeAll();
    load();
    page->BitBtn1Click();
    shot(&w, QStringLiteral("TFZjlru"));
    w.Tabs->setCurrentIndex(1);
    shot(&w, QStringLiteral("TFZjlru_unchecked"));
}

}  // namespace
