// The report windows as a clerk uses them: the batch window's search, its
// printing in list order with the print log and the PDF files per person;
// the report query's person search and the visits of the chosen person.
#include "CompletedVisits.h"
#include "core/Session.h"
#include "platform/report/Output.h"
#include "platform/ui/Progress.h"
#include "platform/ui/Validators.h"
#include "reports/TFPrint_TjbgCxun.h"
#include "reports/TFPrint_Tjbgao.h"
#include "support/PrintedOutput.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include "platform/ui/DateEdit.h"
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tj;
using test::CompletedVisitData;

namespace {

class ReportWindowTest : public test::WindowTest {
protected:
    ReportWindowTest()
    {
        core::Session::current().CentreName = QStringLiteral("岚川体检中心");
        catalogue = test::addCatalogue(db);
        unit = test::defaultUnit(db);
    }

    QString visit(const CompletedVisitData& def) { return test::addCompletedVisit(db, catalogue, def); }
    qint64 logRows(const QString& tjhao)
    {
        return count(QStringLiteral("select count(*) from tjian_dy_tjbgao where tjhao='%1'").arg(tjhao));
    }
    // The examination numbers of the documents sent, from their pages.
    static QStringList numbersSent(const report::OutputCapture& capture)
    {
        QStringList out;
        for (const auto& s : capture.sent)
            for (int p = 0; p < s.document.pageCount(); ++p)
                for (const QString& t : s.document.texts(p))
                    if (t.startsWith(QStringLiteral("体检号：")))
                        out << t.mid(4);
        return out;
    }
    static void setDays(reports::QueryWindow& w, QDate from, QDate to)
    {
        w.DtpBegin->setDate(from);
        w.DtpEnd->setDate(to);
    }

    test::Catalogue catalogue;
    int unit = 0;
};

const QDate May6(2024, 5, 6);

TEST_F(ReportWindowTest, BatchSearchListsCompletedVisitsOfTheDaysWithTheLastSecondIncluded)
{
    const QString lastSecond = visit({.name = "张三", .registeredAt = "2024-05-06 23:59:59"});
    const QString firstSecond = visit({.name = "李四", .registeredAt = "2024-05-06 00:00:00"});
    const QString nextDay = visit({.name = "王五", .registeredAt = "2024-05-07 00:00:00"});
    visit({.name = "赵六", .registeredAt = "2024-05-06 10:00:00", .completed = false});
    const QString cancelled = visit({.name = "钱七", .registeredAt = "2024-05-06 10:00:00"});
    db.execute(QStringLiteral("update tjian_sfei_main set zxbzhi=1 where tjhao='%1'").arg(cancelled));
    const int other = db.addUnit({.name = QStringLiteral("岚川纺织厂")});
    const QString otherUnit = visit({.name = "孙八", .dwid = other, .registeredAt = "2024-05-06 09:00:00"});

    reports::TFPrint_Tjbgao w;
    w.show();
    EXPECT_TRUE(w.ChkDwei->isChecked() && w.ChkRqi->isChecked() && w.ChkYlan->isChecked() && w.ChkFmian->isChecked() &&
                w.ChkNrong->isChecked());
    w.CmbDwei->setCurrentIndex(-1);
    w.BtnQueryClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请选择团检单位！"));

    choose(w.CmbDwei, QStringLiteral("岚川机械厂"));
    w.BtnQueryClick();  // nothing registered today
    EXPECT_EQ(dialogs.last().text, QStringLiteral("无查询结果！"));
    EXPECT_EQ(w.focusWidget(), w.CmbDwei);

    setDays(w, May6, May6);
    w.BtnQueryClick();
    EXPECT_EQ(column(w.Grid, w.Grid->columnIndex("tjhao")), (QStringList{lastSecond, firstSecond}));
    // Every row selected after a search.
    EXPECT_EQ(w.Grid->selectedRows().size(), 2u);

    // Neither unit nor days: every completed visit of every unit.
    w.ChkDwei->setChecked(false);
    w.ChkRqi->setChecked(false);
    w.BtnQueryClick();
    QStringList all = column(w.Grid, w.Grid->columnIndex("tjhao"));
    all.sort();
    QStringList expected{lastSecond, firstSecond, nextDay, otherUnit};
    expected.sort();
    EXPECT_EQ(all, expected);
    EXPECT_EQ(w.Grid->summaryText(0), QStringLiteral("4"));
}

TEST_F(ReportWindowTest, BatchPrintFollowsTheListOrderAndLogsEveryVisitEvenWithNothingChosen)
{
    const QString a = visit({.name = "张三"}), b = visit({.name = "李四"}), c = visit({.name = "王五"});
    reports::TFPrint_Tjbgao w;
    w.show();
    choose(w.CmbDwei, QStringLiteral("岚川机械厂"));
    setDays(w, May6, May6);
    w.BtnQueryClick();
    ASSERT_EQ(column(w.Grid, w.Grid->columnIndex("tjhao")), (QStringList{a, b, c}));

    report::OutputCapture capture;
    w.Grid->selectRows({});
    w.BtnBatchPrintClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有选择要打印的体检报告！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("警告信息"));

    // Selected as c, then a: printed in the order of the list, one preview each, cover and body.
    const std::vector<int> listed = w.Grid->displayRows();
    w.Grid->selectRows({listed[2], listed[0]});
    w.BtnBatchPrintClick();
    ASSERT_EQ(capture.sent.size(), 2u);
    EXPECT_EQ(numbersSent(capture), (QStringList{a, c}));
    EXPECT_EQ(capture.sent[0].how, report::Output::Preview);
    EXPECT_EQ(capture.sent[0].document.pageCount(), 4);
    EXPECT_EQ(logRows(a), 1);
    EXPECT_EQ(logRows(b), 0);

    // To the printer without the cover: one job, the body only.
    capture.sent.clear();
    w.ChkYlan->setChecked(false);
    w.ChkFmian->setChecked(false);
    w.BtnBatchPrintClick();
    ASSERT_EQ(capture.sent.size(), 2u);
    EXPECT_EQ(capture.sent[0].how, report::Output::PrintNoDialog);
    EXPECT_EQ(capture.sent[0].document.pageCount(), 3);
    EXPECT_EQ(logRows(a), 2);

    // Nothing chosen: nothing printed, the log row all the same.
    capture.sent.clear();
    w.ChkNrong->setChecked(false);
    w.Grid->selectRows({listed[1]});
    w.BtnBatchPrintClick();
    EXPECT_TRUE(capture.sent.empty());
    EXPECT_EQ(logRows(b), 1);

    // The list is coloured from the next search on.
    EXPECT_FALSE(w.Grid->rowBackground(listed[1]).has_value());
    w.BtnQueryClick();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(w.Grid->rowBackground(row), std::optional<QColor>(ui::HighlightColor())) << row;
    shot(&w, QStringLiteral("TFPrint_Tjbgao"));
}

TEST_F(ReportWindowTest, ExportWritesOnePdfPerVisitNamedByNumberAndNameAndLogsIt)
{
    const QString a = visit({.name = "张三", .tjhao = "7-15"}), b = visit({.name = "李四", .tjhao = "7-16"});
    reports::TFPrint_Tjbgao w;
    w.show();
    w.ChkDwei->setChecked(false);
    setDays(w, May6, May6);
    w.BtnQueryClick();
    ASSERT_EQ(w.Qry.recordCount(), 2);

    // The folder dialog cancelled: nothing written.
    w.BtnExportPdfClick();
    EXPECT_EQ(logRows(a), 0);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("报告"));
    dialogs.chooseFile(folder);
    w.BtnExportPdfClick();
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"00007-00015 张三.pdf", "00007-00016 李四.pdf"}));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("已导出 2 份体检报告到：\n%1").arg(QDir::toNativeSeparators(folder)));
    EXPECT_EQ(logRows(a), 1);
    EXPECT_EQ(logRows(b), 1);
    const QString first = QDir(folder).filePath(files.first());
    EXPECT_EQ(test::pdfPageCount(first), 4);
    if (const auto text = test::pdfText(first)) {
        EXPECT_TRUE(QString(*text).remove(' ').contains(QStringLiteral("体检号：7-15")));
    }

    // Cancelled after the first file: one file more, one log row more.
    ui::Progress::setStepHook([](ui::Progress& p, int done) {
        if (done == 1)
            p.cancel();
    });
    const QString again = dir.filePath(QStringLiteral("再次"));
    dialogs.chooseFile(again);
    w.BtnExportPdfClick();
    ui::Progress::setStepHook(nullptr);
    EXPECT_EQ(QDir(again).entryList(QDir::Files), QStringList{"00007-00015 张三.pdf"});
    EXPECT_EQ(dialogs.last().text, QStringLiteral("导出已取消，已导出 1 份体检报告到：\n%1").arg(QDir::toNativeSeparators(again)));
    EXPECT_EQ(logRows(a), 2);
    EXPECT_EQ(logRows(b), 1);

    // Neither cover nor body: nothing to write.
    w.ChkFmian->setChecked(false);
    w.ChkNrong->setChecked(false);
    w.BtnExportPdfClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请勾选“打封面”或“打内容”后再导出！"));
}

TEST_F(ReportWindowTest, QueryFindsPersonsByNameWithinAndListsOnlyTheirCompletedVisits)
{
    const QString first = visit({.name = "张三", .registeredAt = "2024-05-06 08:00:00"});
    visit({.name = "李小张", .registeredAt = "2024-05-07 08:00:00"});
    visit({.name = "王五", .completed = false});
    // 张三 comes again: a second completed visit of the same person.
    const int zhang = int(db.scalar(QStringLiteral("select id from tjian_ryuan where xming='张三'")).toInteger());
    db.addVisit({.ryid = zhang, .tjhao = QStringLiteral("%1-9").arg(unit), .zhxmids = {catalogue.internalExam}});
    db.execute(QStringLiteral("update tjian_sfei_main set zjbzhi=1, tjztai='检完' where tjhao='%1-9'").arg(unit));

    reports::TFPrint_TjbgCxun w;
    w.show();
    EXPECT_TRUE(w.EdtXming->isReadOnly());
    w.ChkXming->setChecked(true);
    EXPECT_FALSE(w.EdtXming->isReadOnly());
    w.BtnQueryClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请输入要查询的体检人员姓名（支持模糊查询，可只输入姓名的一部分）！"));
    EXPECT_EQ(w.focusWidget(), w.EdtXming);

    type(w.EdtXming, QStringLiteral("张"));
    // Enter in the box runs the search.
    QApplication::setActiveWindow(&w);
    w.EdtXming->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.EdtXming, &enter);
    // Each person once, by archive number.
    EXPECT_EQ(column(w.Grid, 1), (QStringList{"张三", "李小张"}));
    EXPECT_EQ(w.Grid->summaryText(0), QStringLiteral("2"));
    // The first person is chosen: both his completed visits.
    EXPECT_EQ(column(w.GridSfei, w.GridSfei->columnIndex("tjhao")), (QStringList{first, QStringLiteral("%1-9").arg(unit)}));

    // A person whose visit is not completed: listed, with no visit to print.
    type(w.EdtXming, QStringLiteral("王"));
    w.BtnQueryClick();
    EXPECT_EQ(column(w.Grid, 1), QStringList{"王五"});
    EXPECT_EQ(w.GridSfei->rowCount(), 0);

    // The days of registration narrow it down.
    type(w.EdtXming, QStringLiteral("张"));
    w.ChkRqi->setChecked(true);
    setDays(w, QDate(2024, 5, 7), QDate(2024, 5, 7));
    w.BtnQueryClick();
    EXPECT_EQ(column(w.Grid, 1), QStringList{"李小张"});
}

TEST_F(ReportWindowTest, QueryRefusesAnArchiveNumberThatIsNoNumberAndQuotesTypedTexts)
{
    const QString tjhao = visit({.name = "张三"});
    const int id = int(db.scalar(QStringLiteral("select id from tjian_ryuan where xming='张三'")).toInteger());
    reports::TFPrint_TjbgCxun w;
    w.show();

    w.ChkDahao->setChecked(true);
    type(w.EdtDahao, QStringLiteral("12 or 1=1"));
    w.BtnQueryClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请输入正确的档案号！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("警告信息"));
    EXPECT_EQ(w.focusWidget(), w.EdtDahao);
    type(w.EdtDahao, QString::number(id));
    w.BtnQueryClick();
    EXPECT_EQ(column(w.Grid, 1), QStringList{"张三"});

    // Quotes in typed texts are searched for, not run.
    w.ChkDahao->setChecked(false);
    w.ChkTjhao->setChecked(true);
    type(w.EdtTjhao, QStringLiteral("1' or '1'='1"));
    w.BtnQueryClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("无查询结果！"));
    type(w.EdtTjhao, tjhao);
    w.ChkXming->setChecked(true);
    type(w.EdtXming, QStringLiteral("张'"));
    w.BtnQueryClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("无查询结果！"));
}

// A filter box holds what the column it filters holds: a name or a number
// as long as the column, an archive number up to the digits of an int (any
// text, so that the window can say what is wrong with it).
TEST_F(ReportWindowTest, QueryFilterBoxesHoldWhatTheirColumnsHold)
{
    reports::TFPrint_TjbgCxun w;
    for (const auto& [box, bytes] : {std::pair{w.EdtXming, 50}, std::pair{w.EdtDahao, 10}, std::pair{w.EdtTjhao, 50}}) {
        const auto* limit = dynamic_cast<const ui::GbkLengthValidator*>(box->validator());
        ASSERT_NE(limit, nullptr);
        EXPECT_EQ(limit->maxBytes(), bytes);
    }
}

TEST_F(ReportWindowTest, QueryPrintsTheSelectedReportsWithCoverAndBodyAndNoLog)
{
    visit({.name = "张三"});
    reports::TFPrint_TjbgCxun w;
    w.show();
    w.ChkXming->setChecked(true);
    type(w.EdtXming, QStringLiteral("张三"));
    w.BtnQueryClick();
    ASSERT_EQ(w.QrySfei.recordCount(), 1);

    report::OutputCapture capture;
    w.GridSfei->selectRows({});
    w.BtnPrintReportClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有选择要打印的体检报告！"));
    w.GridSfei->selectRows({0});
    w.ChkYlan->setChecked(false);
    w.BtnPrintReportClick();
    ASSERT_EQ(capture.sent.size(), 1u);
    EXPECT_EQ(capture.sent[0].how, report::Output::PrintNoDialog);
    EXPECT_EQ(capture.sent[0].document.pageCount(), 4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_dy_tjbgao")), 0);
    shot(&w, QStringLiteral("TFPrint_TjbgCxun"));

    // 打印列表 prints the chosen person's visits, titled with the window's
    // title and the dates of the pickers.
    const QString today = w.DtpBegin->date().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    expectSheetOfGrid(printed([&] { w.BtnPrintListClick(); }), w.GridSfei, QStringLiteral("体检报告查询"),
                      QStringLiteral("登记日期：%1 至 %1").arg(today));
}

TEST_F(ReportWindowTest, EveryButtonAnswersItsAltLetter)
{
    reports::TFPrint_Tjbgao batch;
    reports::TFPrint_TjbgCxun query;
    for (QDialog* w : std::initializer_list<QDialog*>{&batch, &query}) {
        w->show();
        QApplication::setActiveWindow(w);
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            const QKeySequence key = QKeySequence::mnemonic(b->text());
            if (key.isEmpty() || !b->isVisible())
                continue;
            SCOPED_TRACE(b->text().toStdString());
            int clicked = 0;
            auto c = QObject::connect(b, &QPushButton::clicked, [&] { ++clicked; });
            QTest::keyClick(w, Qt::Key(key[0].key()), key[0].keyboardModifiers());
            // A button answers its letter with an animated click.
            EXPECT_TRUE(QTest::qWaitFor([&] { return clicked == 1; }, 1000));
            QObject::disconnect(c);
            if (!w->isVisible()) {
                w->show();
                QApplication::setActiveWindow(w);
            }
        }
    }
}

}  // namespace
