// Centralised entry: every department of a visit in turn, persons chosen
// from a unit's list, and the chief examination in the same window.
#include "ResultsFixture.h"

#include "platform/db/SqlText.h"
#include "platform/report/Output.h"
#include "platform/ui/DataGrid.h"
#include "results/ChiefExaminationPage.h"
#include "results/ResultEntryPage.h"
#include "results/TFTjJguo_Jzlru.h"
#include "results/VisitHeader.h"

#include <QComboBox>
#include "platform/ui/DateEdit.h"
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using tj::db::SqlText;
using tj::results::TFTjJguo_Jzlru;

namespace {

class JzlruTest : public tj::test::ResultsTest {
protected:
    void SetUp() override { open(w); }
    void load(const QString& number = QStringLiteral("0-1")) { search(w.Header->EdtTjhao, number); }
    QString department() { return w.Results->QryKshi.field(QStringLiteral("mcheng")).asString(); }
    QStringList departments() { return column(w.Results->DBGrdKshi, 0); }

    TFTjJguo_Jzlru w;
};

TEST_F(JzlruTest, SavingADepartmentMovesToTheNextOneTheLastStaysLocked)
{
    const int ek = db.addDepartment(QStringLiteral("眼科"));
    logIn(doctor, ek);  // the doctor's own department is not in the visit
    load();
    const QStringList all = departments();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(department(), all[0]);
    EXPECT_EQ(w.Results->TjJguo.query().recordCount() > 0, true);
    EXPECT_EQ(w.Badge->lbInfo->text(), QStringLiteral("此人还有体检项目未检查完成，全部完成以后才能出总检报告！"));
    EXPECT_EQ(w.QryLci.recordCount(), 1);  // a person without a unit has his visits listed too

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(department(), all[i]);
        EXPECT_FALSE(w.Results->locked());
        dialogs.answer(true);
        ASSERT_TRUE(w.Results->BBtnSaveClick());
        // Results saved here carry the logged-in user, whatever the department.
        EXPECT_EQ(count(SqlText::format("select count(*) from tjian_jguo_xjie where xjysid=%d", doctor)), i + 1);
        EXPECT_NE(QApplication::focusWidget(), w.Header->EdtTjhao);
    }
    EXPECT_EQ(department(), all[2]);
    EXPECT_TRUE(w.Results->locked());
    EXPECT_FALSE(w.Results->BBtnSave->isEnabled());
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_jguo where jcbzhi=0")), 6);  // nothing confirmed, all stamped
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_jguo where tjysid is null")), 0);

    // The chief page still shows what it loaded until the visit is searched again.
    EXPECT_EQ(w.Badge->lbInfo->text(), QStringLiteral("此人还有体检项目未检查完成，全部完成以后才能出总检报告！"));
}

TEST_F(JzlruTest, ARefusedResultIsNeverSaved)
{
    load();  // the doctor's own 内科 first
    ASSERT_EQ(department(), QStringLiteral("内科"));
    refusedResultsAreNeverSaved(*w.Results);
}

TEST_F(JzlruTest, APersonChosenFromTheUnitListIsLoadedInBothPages)
{
    const int unit = db.addUnit({.name = QStringLiteral("第一中学")});
    const int li = db.addPerson({.name = QStringLiteral("李四"), .sex = QStringLiteral("女"), .dwid = unit});
    db.addVisit({.ryid = li, .tjhao = SqlText::format("%d-1", unit), .zhxmids = {nkZh},
                 .registeredAt = QStringLiteral("2024-05-06 09:10:00")});
    db.addVisit({.ryid = li, .tjhao = SqlText::format("%d-2", unit), .zhxmids = {nkZh},
                 .registeredAt = QStringLiteral("2024-05-08 09:10:00")});
    w.close();
    open(w);
    w.dtpBegin->setDate(QDate(2024, 5, 6));
    w.dtpEnd->setDate(QDate(2024, 5, 6));
    choose(w.DBLkpCmbBx_Dwei, QStringLiteral("第一中学"));
    ASSERT_EQ(w.QryRyuan.recordCount(), 1);  // the second visit is outside the days
    EXPECT_EQ(w.Header->EdtXming->text(), QStringLiteral("李四"));
    EXPECT_EQ(w.Header->EdtDwei->text(), QStringLiteral("第一中学"));

    w.cxGrdDBTbVw_RyuanCellClick(0);
    const QString number = SqlText::format("%d-1", unit);
    EXPECT_EQ(w.Badge->number(), number);
    EXPECT_EQ(w.QryLci.recordCount(), 2);
    EXPECT_EQ(w.Results->visit(), number);
    EXPECT_EQ(department(), QStringLiteral("内科"));
    EXPECT_EQ(w.Chief->visit(), number);
    EXPECT_EQ(w.Chief->QryWjxm.recordCount(), 3);
    // The report is of the person chosen, with the header's texts.
    tj::report::OutputCapture capture;
    w.Chief->BBtnPrint->click();
    ASSERT_EQ(capture.sent.size(), 1u);
    const tj::report::Document& report = capture.sent[0].document;
    QStringList printed;
    for (int p = 0; p < report.pageCount(); ++p)
        printed += report.texts(p);
    EXPECT_TRUE(printed.join(QString()).contains(QStringLiteral("尊敬的　李四　您好："))) << printed.join(QLatin1Char('|')).toStdString();

    // A unit without registrations in the days: nothing to save on either page.
    w.dtpBegin->setDate(QDate(2020, 1, 1));
    w.dtpEnd->setDate(QDate(2020, 1, 1));
    choose(w.DBLkpCmbBx_Dwei, QStringLiteral("第一中学"));
    EXPECT_EQ(w.QryRyuan.recordCount(), 0);
    EXPECT_TRUE(w.Header->EdtXming->text().isEmpty());
    capture.sent.clear();
    w.Chief->BBtnPrint->click();
    EXPECT_TRUE(capture.sent.empty());
    EXPECT_FALSE(w.Results->BBtnSaveClick());
    EXPECT_FALSE(w.Chief->BBtnSaveClick());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(JzlruTest, KeysActOnThePageShown)
{
    load();
    EXPECT_EQ(department(), QStringLiteral("内科"));
    // Alt+S saves the page shown: the department here, the chief examination
    // there (a button's letter presses it as a click, released a moment later).
    QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("是否自动生成科室小结？"));
    w.TabsRight->setCurrentIndex(1);
    QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("此人还有未体检项目，不能保存体检总结与总检建议！"));
    w.Results->RchEdt_xjie->clear();
    // Enter in the chief boxes is a line break, never a key of the hidden grid.
    w.Chief->Mm_zjie->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(w.Chief->Mm_zjie->toPlainText(), QStringLiteral("\n"));
    EXPECT_TRUE(w.Results->RchEdt_xjie->toPlainText().isEmpty());
    EXPECT_TRUE(w.Results->pendingSummary().isEmpty());
}

TEST_F(JzlruTest, Screenshot)
{
    givePhoto(ry);
    load();
    auto* grid = w.Results->cxGrdTjJguo;
    w.Results->Editor->focus(0, QStringLiteral("jcjguo"));
    qobject_cast<QComboBox*>(grid->currentEditor())->setEditText(QStringLiteral("7.2"));
    press(Qt::Key_Return);
    shot(&w, QStringLiteral("TFTjJguo_Jzlru"));
    w.TabsRight->setCurrentIndex(2);
    shot(&w, QStringLiteral("TFTjJguo_Jzlru_unchecked"));
    // Every department done, one diagnosis without advice: the chief page generated.
    storeResults(QStringLiteral("0-1"), ybjc, QStringLiteral("未见异常。"), {});
    storeResults(QStringLiteral("0-1"), nk, QStringLiteral("血糖偏高：7.2 mmol/L；心脏听诊：心律不齐 。"),
                 {QStringLiteral("血糖偏高"), QStringLiteral("心律不齐")});
    storeResults(QStringLiteral("0-1"), wk, QStringLiteral("未见异常。"), {});
    db.execute(SqlText::format("insert into tjian_zdjlyjyi(ksid, zyzduan, jshi, jyi) values(%d, '血糖偏高', '', '复查空腹血糖。')", nk));
    load();
    w.Chief->BitBtn1Click();
    w.TabsRight->setCurrentIndex(1);
    shot(&w, QStringLiteral("TFTjJguo_Jzlru_chief"));
}

}  // namespace
