// The doctor's workstation driven from the keyboard: a number typed or
// scanned, results confirmed with Enter, the findings, the save and the lock.
#include "ResultsFixture.h"

#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "results/ResultEntryPage.h"
#include "results/TFSelect_JcJguo.h"
#include "results/TFTjJguo_Fklru.h"
#include "platform/ui/PhotoView.h"
#include "platform/ui/WindowFit.h"
#include "results/VisitHeader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeView>

using tj::db::SqlText;
using tj::results::ResultEntryPage;
using tj::results::TFTjJguo_Fklru;

namespace {

class FklruTest : public tj::test::ResultsTest {
protected:
    void SetUp() override
    {
        open(w);
        page = w.Page;
        grid = page->cxGrdTjJguo;
    }
    // Rows of 内科 in grid order: 血糖, 心脏听诊, 尿蛋白.
    void load(const QString& number = QStringLiteral("0-1")) { search(w.Header->EdtTjhao, number); }
    QString cell(int row, const char* field) const
    {
        const auto& q = page->TjJguo.query();
        return q.value(row, q.fieldIndex(QString::fromLatin1(field))).toString();
    }
    // Types into a row's result cell and presses a key there.
    void typeResult(int row, const QString& text, int key = Qt::Key_Return)
    {
        page->Editor->focus(row, QStringLiteral("jcjguo"));
        auto* combo = qobject_cast<QComboBox*>(grid->currentEditor());
        ASSERT_NE(combo, nullptr);
        combo->setEditText(text);
        press(key);
    }
    QString stored(const QString& where)
    {
        return text(QStringLiteral("select jcjguo + '|' + cast(jcbzhi as varchar) + '|' + cast(ycbzhi as varchar) + '|' + "
                                   "isnull(tshi, '') from tjian_jguo where ") + where);
    }

    TFTjJguo_Fklru w;
    ResultEntryPage* page = nullptr;
    tj::ui::DataGrid* grid = nullptr;
};

TEST_F(FklruTest, ANumberLoadsTheDoctorsDepartmentAndFocusesTheFirstResult)
{
    // An item stored without its numeric flag does not keep the department from loading.
    db.execute(SqlText::format("update tjian_xmu set szjgbzhi=null where id=%d", xzt));
    load();
    EXPECT_EQ(w.Badge->number(), QStringLiteral("0-1"));
    EXPECT_EQ(w.Header->EdtXming->text(), QStringLiteral("张三"));
    EXPECT_TRUE(w.Header->EdtTjhao->text().isEmpty());
    ASSERT_EQ(page->QryKshi.recordCount(), 1);
    EXPECT_EQ(page->QryKshi.field(QStringLiteral("mcheng")).asString(), QStringLiteral("内科"));
    EXPECT_EQ(column(grid, page->colXmid), QStringList({"血糖", "心脏听诊", "尿蛋白"}));
    EXPECT_EQ(grid->groupText(0), QStringLiteral("内科检查"));
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), page->colJcjguo);
    EXPECT_FALSE(page->locked());
    EXPECT_TRUE(page->BBtnSave->isEnabled());
    EXPECT_EQ(page->DBLkpCmbBx_Tjysheng->currentText(), QStringLiteral("王医生"));

    // Scanned from the guide sheet: the code form, blanks and full-width forms.
    for (const QString& scanned : {QStringLiteral(" 00000 00001 "), QStringLiteral("０－１")}) {
        page->CloseGrid();
        load(scanned);
        EXPECT_EQ(w.Badge->number(), QStringLiteral("0-1")) << scanned.toStdString();
        EXPECT_EQ(page->TjJguo.query().recordCount(), 3);
    }

    load(QStringLiteral("9-9"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("无此体检号！"));
    EXPECT_TRUE(dialogs.last().caption.isEmpty());
    EXPECT_TRUE(w.Badge->number().isEmpty());
    EXPECT_TRUE(w.Header->EdtXming->text().isEmpty());
    EXPECT_FALSE(page->BBtnSaveClick());  // no visit: nothing happens
    load(QString());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请输入体检号！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("警告信息"));
}

TEST_F(FklruTest, EnterEvaluatesPostsAndMoves)
{
    struct Case {
        int row;
        const char* typed;
        // jcjguo|jcbzhi|ycbzhi|tshi of the row afterwards
        const char* row_after;
        int focusRow;
        const char* message;
    };
    const Case cases[] = {
        {0, "7.2", "7.2|1|1|偏高", 1, ""},
        {0, "6.1", "6.1|1|0|", 1, ""},          // a value equal to a limit is normal
        {0, "3.8999", "3.8999|1|1|偏低", 1, ""},
        {0, "３.９", "３.９|1|0|", 1, ""},        // typed with the full-width forms of an input method
        {0, "偏高", "|0|0|", 0, "请输入正确的数值！"},  // row unchanged, focus stays
        {1, "心律不齐", "心律不齐|1|1|", 2, ""},    // differs from the normal result: abnormal, no tip
        {1, "未见异常", "未见异常|1|0|", 2, ""},
        {0, "", "|0|0|", 1, ""},                 // empty: marks nothing, moves on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        page->CloseGrid();
        load();
        dialogs.clear();
        typeResult(c.row, QString::fromUtf8(c.typed));
        const QStringList parts = QString::fromUtf8(c.row_after).split(QLatin1Char('|'));
        EXPECT_EQ(cell(c.row, "jcjguo"), parts[0]);
        EXPECT_EQ(cell(c.row, "jcbzhi"), parts[1]);
        EXPECT_EQ(cell(c.row, "ycbzhi"), parts[2]);
        EXPECT_EQ(cell(c.row, "tshi"), parts[3]);
        EXPECT_EQ(page->TjJguo.query().state(), tj::db::Query::State::Browse);
        EXPECT_EQ(grid->currentRow(), c.focusRow);
        EXPECT_EQ(grid->currentColumn(), page->colJcjguo);
        EXPECT_EQ(dialogs.texts().join(QString()), QString::fromUtf8(c.message));
    }

    // Enter outside the result column moves one column to the right, and
    // past the row's last column to the next row's result.
    page->CloseGrid();
    load();
    grid->focusCell(0, page->colDwei);
    press(Qt::Key_Return);
    EXPECT_EQ(grid->currentColumn(), page->colJcbzhi);
    EXPECT_EQ(grid->currentRow(), 0);
    grid->focusCell(0, page->colPreviousDate);
    press(Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), page->colJcjguo);
}

TEST_F(FklruTest, ARefusedResultIsNeverSaved)
{
    load();
    refusedResultsAreNeverSaved(*page);
}

TEST_F(FklruTest, EnterOnTheLastRowRunsTheFindingsIntoTheSummary)
{
    load();
    typeResult(0, QStringLiteral("7.2"));
    typeResult(2, QStringLiteral("阳性"));  // the word limit: abnormal with its tip
    EXPECT_EQ(cell(2, "tshi"), QStringLiteral("阳性"));
    EXPECT_EQ(page->RchEdt_xjie->toPlainText(), QStringLiteral("血糖偏高：7.2 mmol/L；尿蛋白阳性：阳性 。"));
    EXPECT_EQ(page->pendingSummary(), page->RchEdt_xjie->toPlainText());
    EXPECT_EQ(QApplication::focusWidget(), page->RchEdt_xjie);
    EXPECT_EQ(dm->Connection().query(QStringLiteral("select zyzduan from #tjian_jguo_zdjlun order by id")).rows.size(), 2u);

    // Enter in the summary box is a line break, not a grid key.
    page->RchEdt_xjie->moveCursor(QTextCursor::End);
    press(Qt::Key_Return);
    EXPECT_TRUE(page->RchEdt_xjie->toPlainText().endsWith(QLatin1Char('\n')));

    // From another column of the last row too.
    grid->focusCell(2, page->colTshi);
    page->RchEdt_xjie->clear();
    grid->view()->setFocus();
    press(Qt::Key_Return);
    EXPECT_FALSE(page->RchEdt_xjie->toPlainText().isEmpty());
}

// On a 1024x768 screen a long item name, a unit such as ×10^12/L and a long
// common result are shown whole.
TEST_F(FklruTest, NamesUnitsAndCommonResultsAreShownWhole)
{
    const QString name = QStringLiteral("平均红细胞血红蛋白浓度");
    const QString unit = QStringLiteral("×10^12/L");
    const QString common = QStringLiteral("窦性心律，心电轴左偏，偶发房性早搏");
    db.execute(SqlText::format("update tjian_xmu set mcheng='%s' where id=%d", name, xzt));
    db.execute(SqlText::format("update tjian_jguo set dwei='%s' where xmid=%d", unit, xt));
    db.execute(SqlText::format("insert into tjian_cjjguo(xmid, jguo, xhao) values(%d, '%s', 1)", xzt, common));
    tj::ui::KeepWindowsOnScreen();  // as the program does
    w.close();
    open(w);
    EXPECT_LE(w.width(), 1024);
    load();
    const QFontMetrics fm(grid->view()->font());
    const int row = grid->displayRows().at(1);
    ASSERT_EQ(grid->displayText(row, page->colXmid), name);
    // The tree's indentation comes before the name in its column.
    EXPECT_GE(grid->columnWidth(page->colXmid), fm.horizontalAdvance(name) + grid->view()->indentation());
    EXPECT_GE(grid->columnWidth(page->colDwei), fm.horizontalAdvance(unit));
    EXPECT_GE(grid->columnWidth(page->colCkxxian), fm.horizontalAdvance(QStringLiteral("参考下限")));
    page->Editor->focus(row, QStringLiteral("jcjguo"));
    auto* combo = qobject_cast<QComboBox*>(grid->currentEditor());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    EXPECT_GE(combo->view()->width(), combo->fontMetrics().horizontalAdvance(common));
    combo->hidePopup();
}

TEST_F(FklruTest, DownOpensTheCommonResultsAndUntickingAbnormalRestoresTheNormalResult)
{
    db.execute(SqlText::format("insert into tjian_cjjguo(xmid, jguo, xhao) values(%d, '心律不齐', 1)", xzt));
    db.execute(SqlText::format("insert into tjian_cjjguo(xmid, jguo, xhao) values(%d, '早搏', 2)", xzt));
    db.execute(SqlText::format("insert into tjian_cjjguo(xmid, jguo, xhao) values(%d, '偏高', 1)", xt));
    w.close();
    open(w);
    load();
    page->Editor->focus(1, QStringLiteral("jcjguo"));
    auto* combo = qobject_cast<QComboBox*>(grid->currentEditor());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);  // the item's own common results only
    EXPECT_EQ(combo->itemText(1), QStringLiteral("早搏"));
    press(Qt::Key_Down);
    ASSERT_TRUE(combo->view()->isVisible());
    // Down again walks the list; Enter takes the entry into the cell and
    // nothing else: the row is neither judged nor left.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(grid->editorText(), QStringLiteral("早搏"));
    EXPECT_EQ(cell(1, "jcbzhi"), QStringLiteral("0"));
    EXPECT_EQ(grid->currentRow(), 1);
    // The next Enter judges it and moves on.
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1, "jcjguo"), QStringLiteral("早搏"));
    EXPECT_EQ(cell(1, "ycbzhi"), QStringLiteral("1"));
    EXPECT_EQ(grid->currentRow(), 2);

    typeResult(1, QStringLiteral("早搏"));
    ASSERT_EQ(cell(1, "ycbzhi"), QStringLiteral("1"));
    EXPECT_TRUE(grid->rowBackground(1).has_value());
    EXPECT_EQ(*grid->rowBackground(1), tj::ui::HighlightColor());
    EXPECT_FALSE(grid->rowBackground(0).has_value());

    // The doctor unticks 异常: the normal result comes back, the tip goes.
    typeResult(0, QStringLiteral("9"));
    grid->focusCell(0, page->colYcbzhi);
    grid->view()->model()->setData(grid->view()->currentIndex(), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(cell(0, "ycbzhi"), QStringLiteral("0"));
    EXPECT_EQ(cell(0, "jcjguo"), QString());  // 血糖 has no normal result
    EXPECT_EQ(cell(0, "tshi"), QString());
    grid->focusCell(1, page->colYcbzhi);
    grid->view()->model()->setData(grid->view()->currentIndex(), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(cell(1, "jcjguo"), QStringLiteral("未见异常"));
    EXPECT_FALSE(grid->rowBackground(1).has_value());
}

TEST_F(FklruTest, SaveWritesResultsSummaryAndDiagnosesAndLocks)
{
    load();
    typeResult(0, QStringLiteral("7.2"));
    typeResult(1, QStringLiteral("O'Neil 杂音"));  // typed quotes stay as typed
    dialogs.answer(true);
    ASSERT_TRUE(page->BBtnSaveClick());
    EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("是否自动生成科室小结？"));
    EXPECT_EQ(dialogs.shown().front().caption, QStringLiteral("确认信息"));

    const QString where = SqlText::format("tjhao='0-1' and xmid=%d", xt);
    EXPECT_EQ(stored(where), QStringLiteral("7.2|1|1|偏高"));
    EXPECT_EQ(stored(SqlText::format("tjhao='0-1' and xmid=%d", xzt)), QStringLiteral("O'Neil 杂音|1|1|"));
    EXPECT_EQ(count(SqlText::format("select count(*) from tjian_jguo where tjhao='0-1' and tjysid=%d and tjysheng='王医生' "
                                    "and tjsjian is not null", doctor)), 3);  // every row of the department
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_jguo where tjhao='0-1' and tjysid is null")), 3);  // others untouched
    const auto summary = db.query(SqlText::format("select * from tjian_jguo_xjie where tjhao='0-1' and ksid=%d", nk));
    ASSERT_EQ(summary.rows.size(), 1u);
    EXPECT_EQ(summary.value(0, "xjie").toString(), QStringLiteral("血糖偏高：7.2 mmol/L；心脏听诊：O'Neil 杂音 。"));
    EXPECT_EQ(summary.value(0, "xjysid").toInteger(), doctor);
    EXPECT_EQ(summary.value(0, "xjysheng").toString(), QStringLiteral("王医生"));
    EXPECT_TRUE(summary.value(0, "wcbzhi").toBool());
    EXPECT_TRUE(summary.value(0, "xjsjian").toDateTime().isValid());
    EXPECT_EQ(db.query(QStringLiteral("select zyzduan from tjian_jguo_zdjlun order by id")).rows.size(), 2u);
    EXPECT_EQ(text(QStringLiteral("select zyzduan from tjian_jguo_zdjlun order by id desc")), QStringLiteral("O'Neil 杂音"));
    EXPECT_EQ(text(QStringLiteral("select tjztai from tjian_sfei_main where tjhao='0-1'")), QStringLiteral("检中"));

    EXPECT_TRUE(page->locked());
    EXPECT_FALSE(page->BBtnSave->isEnabled());
    EXPECT_FALSE(grid->isEditable());
    EXPECT_EQ(QApplication::focusWidget(), w.Header->EdtTjhao);

    // Loaded again: locked. Unticking opens it again without writing.
    load();
    EXPECT_TRUE(page->locked());
    EXPECT_FALSE(page->BBtnSave->isEnabled());
    EXPECT_FALSE(grid->isEditable());
    EXPECT_EQ(page->RchEdt_xjie->toPlainText(), summary.value(0, "xjie").toString());
    // Nor does the picker write into a locked department.
    bool picker = false;
    QTimer::singleShot(0, [&picker] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            picker = true;
            modal->close();
        }
    });
    doubleClick(grid, 1);
    QApplication::processEvents();
    EXPECT_FALSE(picker);
    page->ChkBx_wcbzhi->click();
    EXPECT_TRUE(page->BBtnSave->isEnabled());
    EXPECT_TRUE(grid->isEditable());
    EXPECT_TRUE(db.scalar(SqlText::format("select wcbzhi from tjian_jguo_xjie where ksid=%d", nk)).toBool());
}

TEST_F(FklruTest, SavingWithNoKeepsTheSummaryAndTheStoredDiagnoses)
{
    load();
    typeResult(0, QStringLiteral("7.2"));
    dialogs.answer(true);
    ASSERT_TRUE(page->BBtnSaveClick());
    ASSERT_EQ(count(QStringLiteral("select count(*) from tjian_jguo_zdjlun")), 1);

    // Reopened to correct a word of the summary, saved with No.
    load();
    page->ChkBx_wcbzhi->click();
    page->RchEdt_xjie->setPlainText(QStringLiteral("血糖偏高，建议复查。"));
    dialogs.answer(false);
    ASSERT_TRUE(page->BBtnSaveClick());
    EXPECT_EQ(text(QStringLiteral("select xjie from tjian_jguo_xjie")), QStringLiteral("血糖偏高，建议复查。"));
    EXPECT_EQ(text(QStringLiteral("select zyzduan from tjian_jguo_zdjlun")), QStringLiteral("血糖偏高"));

    // Without any stored or found diagnosis, No leaves none.
    db.execute(QStringLiteral("delete from tjian_jguo_zdjlun"));
    load();
    page->ChkBx_wcbzhi->click();
    dialogs.answer(false);
    ASSERT_TRUE(page->BBtnSaveClick());
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_jguo_zdjlun")), 0);
}

TEST_F(FklruTest, AnotherDoctorsSummaryComesFirstOnce)
{
    db.execute(SqlText::format("insert into tjian_jguo_xjie(ksid, tjhao, xjie, xjysid, xjysheng, wcbzhi) "
                               "values(%d, '0-1', '心脏听诊未见异常。', %d, '李医生', 0)",
                               nk, otherDoctor));
    load();
    EXPECT_EQ(page->RchEdt_xjie->toPlainText(), QStringLiteral("心脏听诊未见异常。"));
    page->RchEdt_xjie->setPlainText(QStringLiteral("血糖正常。"));
    dialogs.answer(false);
    ASSERT_TRUE(page->BBtnSaveClick());
    const auto row = db.query(QStringLiteral("select * from tjian_jguo_xjie"));
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.value(0, "xjie").toString(), QStringLiteral("心脏听诊未见异常。血糖正常。"));
    EXPECT_EQ(row.value(0, "xjysid").toInteger(), doctor);
    EXPECT_EQ(page->RchEdt_xjie->toPlainText(), QStringLiteral("心脏听诊未见异常。血糖正常。"));

    // The other doctor saves the box he was shown: his text is not repeated.
    db.execute(SqlText::format("update tjian_jguo_xjie set xjysid=%d, xjysheng='李医生'", otherDoctor));
    load();
    page->ChkBx_wcbzhi->click();
    dialogs.answer(false);
    ASSERT_TRUE(page->BBtnSaveClick());
    EXPECT_EQ(text(QStringLiteral("select xjie from tjian_jguo_xjie")), QStringLiteral("心脏听诊未见异常。血糖正常。"));
}

TEST_F(FklruTest, AFailingSaveRollsBackAndKeepsTheGrid)
{
    db.refuse("insert", "tjian_jguo_xjie", "refused");
    load();
    typeResult(0, QStringLiteral("7.2"));
    dialogs.answer(true);
    EXPECT_FALSE(page->BBtnSaveClick());
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("保存体检结果时出现错误：")));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误信息"));
    EXPECT_EQ(dialogs.last().icon, tj::ui::Icon::Error);
    EXPECT_EQ(stored(SqlText::format("xmid=%d", xt)), QStringLiteral("|0|0|"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_jguo_zdjlun")), 0);
    EXPECT_EQ(cell(0, "jcjguo"), QStringLiteral("7.2"));
    EXPECT_FALSE(page->locked());
    EXPECT_TRUE(page->BBtnSave->isEnabled());
    EXPECT_FALSE(page->RchEdt_xjie->toPlainText().isEmpty());

    // Mended, the same grid saves.
    db.allow("tjian_jguo_xjie");
    dialogs.answer(false);
    EXPECT_TRUE(page->BBtnSaveClick());
    EXPECT_EQ(stored(SqlText::format("xmid=%d", xt)), QStringLiteral("7.2|1|1|偏高"));
}

TEST_F(FklruTest, ADoctorWithoutItemsInTheVisitGetsNothingToSave)
{
    const int ek = db.addDepartment(QStringLiteral("眼科"));
    logIn(doctor, ek);
    load();
    EXPECT_EQ(w.Badge->number(), QStringLiteral("0-1"));
    EXPECT_EQ(page->QryKshi.recordCount(), 0);
    EXPECT_FALSE(page->TjJguo.query().isOpen());
    EXPECT_FALSE(page->BBtnSaveClick());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(FklruTest, ThePickerComposesTheResultOfTheRow)
{
    db.execute(SqlText::format("insert into tjian_cjjguo(xmid, jguo, xhao) values(%d, '心律齐', 1)", xzt));
    db.execute(SqlText::format("insert into tjian_cjjguo(xmid, jguo, xhao) values(%d, '未闻及杂音', 2)", xzt));
    load();
    grid->setCurrentRow(1);
    onModal([](QWidget* dialog) {
        auto* p = qobject_cast<tj::results::TFSelect_JcJguo*>(dialog);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->windowTitle(), QStringLiteral("选择检查结果"));
        EXPECT_EQ(p->QryCjjguo.recordCount(), 2);
        EXPECT_EQ(p->cxGrdCjjguo->summaryText(0), QStringLiteral("共 2 条"));
        p->cxGrdCjjguoCellClick(0);
        p->AppendText(QStringLiteral("，"));
        p->cxGrdCjjguoCellClick(1);
        p->BBtnOk->click();
    });
    doubleClick(grid, 1);
    EXPECT_EQ(cell(1, "jcjguo"), QStringLiteral("心律齐，未闻及杂音"));
    EXPECT_EQ(cell(1, "jcbzhi"), QStringLiteral("0"));  // flags are left to Enter
    EXPECT_EQ(page->TjJguo.query().state(), tj::db::Query::State::Browse);

    // Cancel leaves the row; an item without common results lists none, and
    // OK with an empty box gives an empty result.
    onModal([](QWidget* dialog) { static_cast<tj::results::TFSelect_JcJguo*>(dialog)->BBtnCancel->click(); });
    doubleClick(grid, 1);
    EXPECT_EQ(cell(1, "jcjguo"), QStringLiteral("心律齐，未闻及杂音"));
    onModal([](QWidget* dialog) {
        auto* p = static_cast<tj::results::TFSelect_JcJguo*>(dialog);
        EXPECT_EQ(p->cxGrdCjjguo->summaryText(0), QStringLiteral("共 0 条"));
        EXPECT_TRUE(p->MmJguo->toPlainText().isEmpty());
        p->BBtnOk->click();
    });
    doubleClick(grid, 0);
    EXPECT_EQ(cell(0, "jcjguo"), QString());
}

TEST_F(FklruTest, Screenshot)
{
    givePhoto(ry);
    load();
    typeResult(0, QStringLiteral("7.2"));
    typeResult(1, QStringLiteral("心律不齐"));
    EXPECT_TRUE(w.Badge->zpian->hasPhoto());
    shot(&w, QStringLiteral("TFTjJguo_Fklru"));
}

}  // namespace
