// The previous results beside the rows: the same item's checked result of
// the person's latest earlier visit that has one, and the direction of a
// numeric change.
#include "ResultsFixture.h"

#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "results/PreviousResults.h"
#include "results/ResultEntryPage.h"
#include "results/TFTjJguo_Fklru.h"
#include "results/VisitHeader.h"

#include <QComboBox>

using tj::db::SqlText;
using namespace tj::results;

namespace {

// CompareResults reads both texts as numbers, so 5 and 5.000 are Same. An empty or non-numeric
// text on either side gives None and an empty arrow.
TEST(PreviousResults, NumericChangeAndItsArrow)
{
    struct Case {
        const char* now;
        const char* before;
        Change change;
        const char* arrow;
    };
    const Case cases[] = {
        {"7.2", "6.1", Change::Up, "↑"},     {"3", "4.5", Change::Down, "↓"}, {"5", "5.000", Change::Same, "→"},
        {"阳性", "阴性", Change::None, ""},  {"", "5", Change::None, ""},     {"5", "未测", Change::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        const Change change = CompareResults(QString::fromUtf8(c.now), QString::fromUtf8(c.before));
        EXPECT_EQ(change, c.change);
        EXPECT_EQ(ChangeArrow(change), QString::fromUtf8(c.arrow));
    }
    // With the second field set, （异常） is appended to the previous value.
    EXPECT_EQ(PreviousText({QStringLiteral("6.5"), true, {}, {}}), QStringLiteral("6.5（异常）"));
    EXPECT_EQ(PreviousText({QStringLiteral("5.0"), false, {}, {}}), QStringLiteral("5.0"));
}

class PreviousResultsWindow : public tj::test::ResultsTest {
protected:
    // 0-9 gets a result of 9.9 after its cancellation flag is set, so any 9.9 in the grid would
    // mean cancelled visits were counted.
    PreviousResultsWindow()
    {
        // 张三 came in 2022 and 2023 (and a visit cancelled in between); 0-1 is 2024.
        visit(QStringLiteral("0-7"), QStringLiteral("2022-04-01 08:00:00"));
        visit(QStringLiteral("0-8"), QStringLiteral("2023-04-03 08:00:00"));
        visit(QStringLiteral("0-9"), QStringLiteral("2023-12-01 08:00:00"));
        db.execute(QStringLiteral("update tjian_sfei_main set zxbzhi=1 where tjhao='0-9'"));
        result(QStringLiteral("0-7"), xt, QStringLiteral("5.0"), false);
        result(QStringLiteral("0-7"), xzt, QStringLiteral("杂音"), true);
        result(QStringLiteral("0-8"), xt, QStringLiteral("6.5"), true);  // 心脏听诊 not examined then
        result(QStringLiteral("0-9"), xt, QStringLiteral("9.9"), true);
        // Someone else's result of the same item is never shown.
        const int other = db.addPerson({.name = QStringLiteral("王五")});
        db.addVisit({.ryid = other, .tjhao = QStringLiteral("0-5"), .zhxmids = {nkZh}, .registeredAt = QStringLiteral("2024-01-01 08:00:00")});
        result(QStringLiteral("0-5"), xt, QStringLiteral("1.0"), false);
    }
    void visit(const QString& tjhao, const QString& at)
    {
        db.addVisit({.ryid = ry, .tjhao = tjhao, .zhxmids = {nkZh}, .registeredAt = at});
    }
    void result(const QString& tjhao, int xmid, const QString& value, bool abnormal)
    {
        // Each stored result is marked examined through jcbzhi=1 and carries its abnormal flag in
        // ycbzhi, which the previous column turns into （异常）.
        db.execute(SqlText::format("update tjian_jguo set jcjguo='%s', jcbzhi=1, ycbzhi=%d where tjhao='%s' and xmid=%d",
                                   value, abnormal ? 1 : 0, tjhao, xmid));
    }
};

TEST_F(PreviousResultsWindow, EachRowShowsTheLatestEarlierResultOfItsItem)
{
    TFTjJguo_Fklru w;
    open(w);
    auto* page = w.Page;
    auto* grid = page->cxGrdTjJguo;
    search(w.Header->EdtTjhao, QStringLiteral("0-1"));
    // For 0-1, 血糖 skips cancelled 0-9 and takes 6.5 from 0-8. 心脏听诊 has no examined result at 0-8,
    // so it goes back to 杂音 of 0-7, and the third row has no history. The change column stays
    // empty until a value is confirmed.
    EXPECT_EQ(column(grid, page->colPrevious), QStringList({"6.5（异常）", "杂音（异常）", ""}));
    EXPECT_EQ(column(grid, page->colPreviousDate), QStringList({"2023-04-03", "2022-04-01", ""}));
    EXPECT_EQ(column(grid, page->colChange), QStringList({"", "", ""}));
    // previousResults holds one entry per item that found a history, keyed by item id, here 血糖 and
    // 心脏听诊.
    ASSERT_EQ(page->previousResults().size(), 2u);
    EXPECT_EQ(page->previousResults().at(xt).tjhao, QStringLiteral("0-8"));

    // The arrow follows the value as the doctor confirms it.
    page->Editor->focus(0, QStringLiteral("jcjguo"));
    qobject_cast<QComboBox*>(grid->currentEditor())->setEditText(QStringLiteral("7.2"));
    press(Qt::Key_Return);
    // 7.2 against the previous 6.5 is higher, so the up arrow appears once Return confirms the
    // cell.
    EXPECT_EQ(grid->displayText(0, page->colChange), QStringLiteral("↑"));

    // An earlier visit looks further back only.
    search(w.Header->EdtTjhao, QStringLiteral("0-8"));
    // From 0-8 only 0-7 lies earlier, so 血糖 shows its normal 5.0 without the abnormal mark; 0-7
    // has nothing before it.
    EXPECT_EQ(column(grid, page->colPrevious), QStringList({"5.0", "杂音（异常）", ""}));
    search(w.Header->EdtTjhao, QStringLiteral("0-7"));
    EXPECT_EQ(column(grid, page->colPrevious), QStringList({"", "", ""}));

    search(w.Header->EdtTjhao, QStringLiteral("0-1"));
    givePhoto(ry);
    // The visit is searched again after givePhoto so the window reloads it before the screenshot.
    search(w.Header->EdtTjhao, QStringLiteral("0-1"));
    page->Editor->focus(0, QStringLiteral("jcjguo"));
    qobject_cast<QComboBox*>(grid->currentEditor())->setEditText(QStringLiteral("7.2"));
    press(Qt::Key_Return);
    qobject_cast<QComboBox*>(grid->currentEditor())->setEditText(QStringLiteral("心律不齐"));
    press(Qt::Key_Return);
    shot(&w, QStringLiteral("TFTjJguo_Fklru_previous"));
}

}  // namespace
