// A walk-in of the demonstration centre taken from registration to 检完 as
// the centre works: the 内科 doctor at his workstation with the scanned guide
// sheet, the laboratory's results entered centrally for every other
// department, the chief examiner closing the visit and printing the report.
#include "ResultsFixture.h"

#include "common/TextHelpers.h"
#include "core/ServerClock.h"
#include "platform/db/SqlText.h"
#include "platform/report/Output.h"
#include "platform/ui/DataGrid.h"
#include "registration/RegisterVisits.h"
#include "registration/WorkingItems.h"
#include "results/ChiefExaminationPage.h"
#include "results/ResultEntryPage.h"
#include "results/TFTjJguo_Fklru.h"
#include "results/TFTjJguo_Jzlru.h"
#include "results/TFZjlru.h"
#include "results/VisitHeader.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using tj::db::SqlText;
using tj::results::ResultEntryPage;

namespace {

class DemoVisit : public tj::test::DemoWindowTest {
protected:
    int user(const char* name)
    {
        return int(db.scalar(SqlText::format("select id from pub_yhu where xming='%s'", QString::fromUtf8(name))).toInteger());
    }
    int department(const char* name)
    {
        return int(db.scalar(SqlText::format("select id from pub_kshi where mcheng='%s'", QString::fromUtf8(name))).toInteger());
    }
    static void logIn(int userId, int departmentId)
    {
        tj::core::Session::current().CurrentUserId = userId;
        tj::core::Session::current().CurrentDepartmentId = departmentId;
    }
    static void alt(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k, Qt::AltModifier);
        QTest::qWait(250);  // the button shows itself pressed, then clicks
    }
    QString text(const QString& sql) { return db.scalar(sql).toString(); }
    void search(QLineEdit* box, const QString& number)
    {
        box->setFocus();
        type(box, number);
        tj::test::press(Qt::Key_Return);
    }

    // What the doctor reads off the paper for each row: a few values that
    // matter for the findings, else the normal result, else a value on a
    // limit (normal), else a plain word.
    static QString reading(const ResultEntryPage* page, int row)
    {
        static const QMap<QString, QString> values{{"身高", "170"}, {"体重", "65"}, {"收缩压", "160"}, {"舒张压", "85"},
                                                  {"血红蛋白", "100"}};
        const QString item = page->cxGrdTjJguo->displayText(row, page->colXmid).trimmed();
        if (values.contains(item))
            return values[item];
        const auto& q = page->TjJguo.query();
        for (const char* field : {"zcjguo", "ckxxian", "cksxian"}) {
            const QString v = q.value(row, q.fieldIndex(QString::fromLatin1(field))).toString();
            bool number = false;
            v.toDouble(&number);
            if (!v.isEmpty() && (number || QByteArray(field) == "zcjguo"))
                return v;
        }
        return QStringLiteral("正常");
    }
    // Every row of the department loaded, typed and confirmed with Enter;
    // the last Enter writes the findings into the summary box.
    static void enterAll(ResultEntryPage* page)
    {
        const std::vector<int> rows = page->cxGrdTjJguo->displayRows();
        ASSERT_FALSE(rows.empty());
        for (int row : rows) {
            ASSERT_EQ(page->cxGrdTjJguo->currentRow(), row);  // Enter moved here
            auto* combo = qobject_cast<QComboBox*>(page->cxGrdTjJguo->currentEditor());
            ASSERT_NE(combo, nullptr);
            combo->setEditText(reading(page, row));
            tj::test::press(Qt::Key_Return);
        }
        EXPECT_EQ(QApplication::focusWidget(), page->RchEdt_xjie);
        EXPECT_FALSE(page->pendingSummary().isEmpty());
    }

    tj::report::OutputCapture capture;
};

TEST_F(DemoVisit, FromRegistrationToTheReport)
{
    // The front desk registers 郑国华 with the package for new staff.
    tj::db::Connection& c = db.connection();
    const qint64 person = db.scalar(QStringLiteral("select id from tjian_ryuan where xming='郑国华'")).toInteger();
    const qint64 package = db.scalar(QStringLiteral("select id from tjian_tcan_main where mcheng='入职体检套餐'")).toInteger();
    tj::registration::CreateWorkingTable(c, tj::registration::WorkingTable::Individual);
    tj::registration::AddPackageToIndividualItems(c, int(package));
    tj::registration::IndividualRegistration r;
    r.personIdText = QString::number(person);
    r.packageId = int(package);
    r.op = {user("王红"), QStringLiteral("王红")};
    r.time = tj::core::ServerNow(c);
    const auto registered = tj::registration::RegisterVisits(c, r);
    ASSERT_TRUE(registered.ok) << registered.message.toStdString();
    const QString number = registered.examNumbers.front();
    const int departments = int(count(SqlText::format(
        "select count(distinct b.ksid) from tjian_jguo a inner join tjian_zhxmu_main b on b.id=a.zhxmid where a.tjhao='%s'", number)));
    ASSERT_GE(departments, 3);

    // 内科: 张毅 scans the guide sheet's barcode, confirms every row, saves with the findings.
    logIn(user("张毅"), department("内科"));
    {
        tj::results::TFTjJguo_Fklru w;
        tj::test::open(w);
        search(w.Header->EdtTjhao, tj::common::ExamNumberToDigitGroups(number));
        ASSERT_EQ(w.Page->visit(), number);
        enterAll(w.Page);
        dialogs.answer(true);  // 是否自动生成科室小结？
        alt(Qt::Key_S);
        EXPECT_TRUE(w.Page->locked());
        EXPECT_EQ(QApplication::focusWidget(), w.Header->EdtTjhao);
    }

    // The rest centrally: the list starts on 检验科 (李萍's own) and moves on after each save.
    logIn(user("李萍"), department("检验科"));
    {
        tj::results::TFTjJguo_Jzlru w;
        tj::test::open(w);
        search(w.Header->EdtTjhao, number);
        ASSERT_EQ(w.Results->QryKshi.field(QStringLiteral("mcheng")).asString(), QStringLiteral("检验科"));
        for (int row = 0; row < w.Results->QryKshi.recordCount(); ++row) {
            w.Results->DBGrdDBTbVw_KshiCellClick(row);
            if (w.Results->locked())
                continue;  // 内科, saved by its doctor
            SCOPED_TRACE(w.Results->QryKshi.field(QStringLiteral("mcheng")).asString().toStdString());
            enterAll(w.Results);
            dialogs.answer(true);
            ASSERT_TRUE(w.Results->BBtnSaveClick());
        }
    }
    EXPECT_EQ(count(SqlText::format("select count(*) from tjian_jguo where tjhao='%s' and jcbzhi=0", number)), 0);
    EXPECT_EQ(count(SqlText::format("select count(*) from tjian_jguo_xjie where tjhao='%s' and wcbzhi=1", number)), departments);
    EXPECT_EQ(text(SqlText::format("select tjysheng from tjian_jguo a inner join tjian_xmu b on b.id=a.xmid where "
                                   "a.tjhao='%s' and b.mcheng='血红蛋白'", number)), QStringLiteral("李萍"));
    QStringList diagnoses;
    for (const auto& row : db.query(SqlText::format("select zyzduan from tjian_jguo_zdjlun where tjhao='%s' order by id", number)).rows)
        diagnoses << row[0].toString();
    for (const char* d : {"血红蛋白偏低", "收缩压偏高", "血压偏高"})
        EXPECT_TRUE(diagnoses.contains(QString::fromUtf8(d))) << diagnoses.join(QLatin1Char(',')).toStdString();

    // 赵敏 closes the visit and prints the report.
    logIn(user("赵敏"), department("内科"));
    tj::results::TFZjlru w;
    tj::test::open(w);
    search(w.Header->EdtTjhao, number);
    EXPECT_EQ(w.Badge->lbInfo->text(), QStringLiteral("此人所有体检项目检查完成，可以出总检报告了。"));
    w.Page->BitBtn1->click();
    EXPECT_TRUE(w.Page->Mm_zjie->toPlainText().startsWith(QStringLiteral("一、【一般检查】")));
    EXPECT_TRUE(w.Page->Mm_jyi->toPlainText().contains(QStringLiteral("【血压偏高】")));
    EXPECT_TRUE(w.Page->Mm_jyi->toPlainText().contains(QStringLiteral("【血红蛋白偏低】")));
    EXPECT_EQ(w.Page->ZjZdjlun.query().recordCount(), diagnoses.size());
    w.Header->EdtTjhao->setFocus();
    alt(Qt::Key_S);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("总检总结与建议保存成功！"));
    EXPECT_EQ(text(SqlText::format("select cast(a.zjbzhi as varchar) + '|' + a.tjztai + '|' + cast(b.djbzhi as varchar) from "
                                   "tjian_sfei_main a inner join tjian_ryuan b on b.id=a.ryid where a.tjhao='%s'", number)),
              QStringLiteral("1|检完|0"));
    EXPECT_EQ(text(SqlText::format("select zjysheng from tjian_jguo_zjian where tjhao='%s'", number)), QStringLiteral("赵敏"));
    alt(Qt::Key_P);
    ASSERT_EQ(capture.sent.size(), 1u);
    EXPECT_EQ(capture.sent[0].how, tj::report::Output::Preview);
}

}  // namespace
