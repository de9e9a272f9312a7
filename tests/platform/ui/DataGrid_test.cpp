// The grid over a real data set: grouping with lookup names, footers,
// selection order, current-row sync, filter, in-place editing and styles,
// columns declared as a table.
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataGridFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GridColumns.h"
#include "support/DbFixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <gtest/gtest.h>
#include <tuple>

using tj::db::Query;
using tj::db::Value;
using tj::ui::DataGrid;
using tj::ui::GridColumn;
using tj::ui::GridSummary;

namespace {

// Each test gets a fresh gridt table with four rows, a lookup query on pub_kslbie and a data set
// over gridt in id order, bound to a grid with five columns; the indices of the lookup, money and
// check columns are kept for the tests.
class DataGridTest : public tj::test::DbTest {
protected:
    void SetUp() override
    {
        db.execute(QStringLiteral(
            "CREATE TABLE [gridt] ([id] [int] IDENTITY (1, 1) NOT NULL , [mcheng] [varchar] (10) NULL , "
            "[pyjma] [varchar] (10) NULL , [lb] [int] NULL , [je] [money] NULL , [bz] [bit] NULL , "
            "CONSTRAINT [PK_gridt] PRIMARY KEY CLUSTERED ([id])) ON [PRIMARY]"));
        // Category 13 first, so grouping has to reorder.
        db.execute(QStringLiteral("insert into gridt(mcheng, pyjma, lb, je, bz) values('内科', 'NK', 13, 10.005, 1)"));
        db.execute(QStringLiteral("insert into gridt(mcheng, pyjma, lb, je, bz) values('外科', 'WK', 11, 20, 0)"));
        db.execute(QStringLiteral("insert into gridt(mcheng, pyjma, lb, je, bz) values('眼科', 'YK', 13, 0.5, 0)"));
        db.execute(QStringLiteral("insert into gridt(mcheng, pyjma, lb, je, bz) values('耳鼻科', 'EBK', 11, NULL, 1)"));
        // The tests expect this table to name category 11 临床检查科室 and category 13 体检业务科室.
        list.setSql(QStringLiteral("select * from pub_kslbie"));
        list.open();
        set.setSql(QStringLiteral("select * from gridt order by id"));
        set.open();
        grid.addColumn(QStringLiteral("id"), QStringLiteral("编号"), 50);
        grid.addColumn(QStringLiteral("mcheng"), QStringLiteral("名称"));
        lbCol = grid.addLookupColumn(QStringLiteral("lb"), QStringLiteral("类别"), list);
        GridColumn je;
        je.field = QStringLiteral("je");
        je.caption = QStringLiteral("金额");
        je.format = QStringLiteral("%.2f");
        jeCol = grid.addColumn(je);
        bzCol = grid.addCheckColumn(QStringLiteral("bz"), QStringLiteral("标志"));
        grid.setQuery(&set);
    }

    // Reads column 1, the name, of each row in display order, so sorting, grouping and filtering
    // all show in one list.
    QStringList names() const
    {
        QStringList out;
        for (int row : grid.displayRows())
            out << grid.displayText(row, 1);
        return out;
    }

    // Members are built in declaration order, so both queries exist before the grid and the grid
    // is destroyed first; both queries use the fixture's connection.
    Query list{db.connection()};
    Query set{db.connection()};
    DataGrid grid;
    int lbCol = 0, jeCol = 0, bzCol = 0;
};

TEST_F(DataGridTest, GroupsByLookupColumnAscendingWithFooterSummaries)
{
    // The lookup column is hidden and still drives the grouping.
    grid.setColumnVisible(lbCol, false);
    grid.setGroupColumn(lbCol);
    grid.addSummary({1, GridSummary::Kind::Count, QStringLiteral("共 %d 条")});
    grid.addSummary({jeCol, GridSummary::Kind::Sum, QStringLiteral("%.2f")});

    // Group 0 gathers the lb 11 rows (外科, 耳鼻科), group 1 the lb 13 rows (内科, 眼科).
    ASSERT_EQ(grid.groupCount(), 2);
    EXPECT_EQ(grid.groupText(0), QStringLiteral("临床检查科室"));
    EXPECT_EQ(grid.groupText(1), QStringLiteral("体检业务科室"));
    // Rows keep the data set's order inside their group.
    EXPECT_EQ(names(), QStringList({"外科", "耳鼻科", "内科", "眼科"}));
    // The count is taken over column 1, so the row with a NULL amount is counted too.
    EXPECT_EQ(grid.summaryText(0), QStringLiteral("共 4 条"));
    // Money is summed exactly and rounded half away from zero: 30.505 -> 30.51.
    EXPECT_EQ(grid.summaryText(1), QStringLiteral("30.51"));
    // A single cell is rounded the same way by the %.2f format, 10.005 → 10.01; the NULL amount
    // adds nothing to the sum.
    EXPECT_EQ(grid.displayText(grid.displayRows()[2], jeCol), QStringLiteral("10.01"));

    grid.expandAll();
    EXPECT_TRUE(grid.isGroupExpanded(0));
    // A reload keeps the groups as the user left them.
    grid.collapseAll();
    // Reopening rebuilds the rows, and the summary is recomputed from the same four.
    set.close();
    set.open();
    EXPECT_FALSE(grid.isGroupExpanded(1));
    EXPECT_EQ(grid.summaryText(0), QStringLiteral("共 4 条"));
}

// A grid's columns declared as one table: each kind shows, aligns and
// edits its value as a column made field by field did.
TEST_F(DataGridTest, AColumnTableDeclaresFormatAlignmentEditingAndVisibility)
{
    using tj::ui::ColumnDef;
    // A second grid over the same data set; row 0 is 内科, with je 10.005, bz 1 and lb 13.
    DataGrid table;
    const int first = tj::ui::AddColumns(table, {{"id", "编号", 50, ColumnDef::Whole},
                                                 {"je", "应收", 80, ColumnDef::Money | ColumnDef::ReadOnly},
                                                 {"je", "折扣", 80, ColumnDef::Rate},
                                                 {"je", "比率", 80, ColumnDef::Percent},
                                                 {"bz", "标志", 40, ColumnDef::Check},
                                                 {"lb", "类别", 90, ColumnDef::Hidden, &list},
                                                 {"mcheng", "行", 60, ColumnDef::Centred, nullptr,
                                                  [](int row) { return QStringLiteral("第%1行").arg(row + 1); }}});
    table.setQuery(&set);
    EXPECT_EQ(first, 0);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    const struct {
        const char* text;
        Qt::Alignment alignment;
        bool editable, visible;
    } expected[] = {{"1", right, true, true},          {"10.01", right, false, true},
                    {"10.0050", right, true, true},    {"10.01%", right, true, true},
                    {"√", Qt::AlignCenter, true, true}, {"体检业务科室", left, true, false},
                    {"第1行", Qt::AlignCenter, false, true}};
    // Whole shows the integer, Money two places and read-only, Rate four places, Percent the value
    // itself with a percent sign, not multiplied by 100, Check a centred tick, the hidden lookup
    // the category name, and the computed column its row text, centred and read-only.
    ASSERT_EQ(table.columnCount(), int(std::size(expected)));
    for (int c = 0; c < table.columnCount(); ++c) {
        SCOPED_TRACE(table.column(c).caption.toStdString());
        EXPECT_EQ(table.displayText(0, c), QString::fromUtf8(expected[c].text));
        EXPECT_EQ(table.column(c).alignment, expected[c].alignment);
        EXPECT_EQ(table.column(c).editable, expected[c].editable);
        EXPECT_EQ(table.column(c).visible, expected[c].visible);
    }
    EXPECT_EQ(table.column(4).kind, GridColumn::Kind::Check);
    // The call returns the index its first new column takes: 7, after the seven above.
    EXPECT_EQ(tj::ui::AddColumns(table, {{"pyjma", "拼音简码", 60}}), 7);
}

TEST_F(DataGridTest, SelectionComesBackInDisplayOrderAndSortingReordersRows)
{
    grid.sortBy(1, false);  // names descending in GBK (pinyin) order: 眼 外 内 耳
    EXPECT_EQ(names(), QStringList({"眼科", "外科", "内科", "耳鼻科"}));
    grid.setMultiSelect(true);
    grid.selectRows({0, 2});  // 内科 and 眼科, as data-set rows
    // Selected rows come back as data-set rows but in display order, so 眼科 (row 2) comes before 内科
    // (row 0).
    const std::vector<int> rows = grid.selectedRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(grid.displayText(rows[0], 1), QStringLiteral("眼科"));
    EXPECT_EQ(grid.displayText(rows[1], 1), QStringLiteral("内科"));
    // Column −1 clears the sort, and the data set's id order returns.
    grid.sortBy(-1);
    EXPECT_EQ(names(), QStringList({"内科", "外科", "眼科", "耳鼻科"}));
}

TEST_F(DataGridTest, CurrentRowFollowsTheDataSetBothWays)
{
    // Record numbers count from 0, so 2 is 眼科 and 1 is 外科.
    set.setRecNo(2);
    EXPECT_EQ(grid.currentRow(), 2);
    grid.setCurrentRow(1);
    EXPECT_EQ(set.recNo(), 1);
    EXPECT_EQ(set.field(QStringLiteral("mcheng")).asString(), QStringLiteral("外科"));
}

TEST_F(DataGridTest, PrefixFilterAndChecksAndHighlight)
{
    // The pattern matches the upper-case code NK, so the prefix match ignores case.
    grid.setFilter(QStringLiteral("pyjma like 'n*'"));
    EXPECT_EQ(names(), QStringList({"内科"}));
    grid.setFilter(QString());
    EXPECT_EQ(grid.rowCount(), 4);

    // Row 0 has bz 1 and row 1 has bz 0; a checked cell shows as a tick.
    EXPECT_TRUE(grid.isChecked(0, bzCol));
    EXPECT_FALSE(grid.isChecked(1, bzCol));
    EXPECT_EQ(grid.displayText(0, bzCol), QStringLiteral("√"));

    grid.setHighlight([this](int row) { return grid.isChecked(row, bzCol); });
    const QModelIndex first = grid.view()->model()->index(0, 1);
    // The highlighted row's cells carry this background; a plain row gives no background value at
    // all.
    EXPECT_EQ(first.data(Qt::BackgroundRole).value<QColor>(), QColor(250, 201, 177));
    EXPECT_FALSE(grid.view()->model()->index(1, 1).data(Qt::BackgroundRole).isValid());
}

// Selecting every row must not hide which rows carry the highlight: a
// selected marked row is painted differently from a selected plain one.
TEST_F(DataGridTest, SelectedRowsKeepTheirHighlightVisible)
{
    // Rows 0 and 3 are marked (bz 1); rows 1 and 2 are plain.
    grid.setHighlight([this](int row) { return grid.isChecked(row, bzCol); });
    grid.resize(400, 200);
    grid.show();
    grid.selectRows({0, 1, 2, 3});
    // Processing events paints the selection before the viewport is grabbed.
    QApplication::processEvents();
    const QImage picture = grid.view()->viewport()->grab().toImage();
    auto colourOf = [&](int row) {
        const QRect r = grid.view()->visualRect(grid.view()->model()->index(row, 1));
        // The sample is taken 3 pixels inside the cell's right edge, away from the text.
        return picture.pixelColor(r.right() - 3, r.center().y());
    };
    const QColor selectedPlain = colourOf(1);
    const QColor selectedMarked = colourOf(0);
    EXPECT_NE(selectedMarked, selectedPlain);
    EXPECT_NE(selectedMarked, QColor(250, 201, 177));
    // Rows 3 and 2 repeat the check with a second pair of marked and plain rows.
    EXPECT_NE(colourOf(3), colourOf(2));
}

TEST_F(DataGridTest, ANumberedColumnSortsExaminationNumbersByValue)
{
    // None of the fixture's names contains a hyphen, so the like '%-%' query below returns only
    // these five.
    for (const char* number : {"1-10", "1-2", "10-1", "2-1", "1-1"})
        db.execute(QStringLiteral("insert into gridt(mcheng) values('%1')").arg(QLatin1String(number)));
    set.close();
    set.setSql(QStringLiteral("select * from gridt where mcheng like '%-%' order by id"));
    set.open();
    DataGrid numbered;
    tj::ui::AddColumns(numbered, {{"mcheng", "体检号", 80, tj::ui::ColumnDef::Numbered}});
    numbered.setQuery(&set);
    numbered.sortBy(0);
    QStringList shown;
    for (int row : numbered.displayRows())
        shown << numbered.displayText(row, 0);
    // Each part is compared as a number; sorted as text the order would be 1-1, 1-10, 1-2, 10-1,
    // 2-1.
    EXPECT_EQ(shown, QStringList({"1-1", "1-2", "1-10", "2-1", "10-1"}));
}

TEST_F(DataGridTest, InPlaceEditsArePostedWhenTheGridLeavesTheRow)
{
    tj::ui::ScriptedDialogs dialogs;
    grid.setEditable(true);
    QAbstractItemModel* model = grid.view()->model();
    int toggledRow = -1;
    QObject::connect(&grid, &DataGrid::checkToggled, [&](int row, int, bool) { toggledRow = row; });

    // Both edits go through the view's model, as a cell editor would, and the first puts the data
    // set into Edit.
    ASSERT_TRUE(model->setData(model->index(1, 1), QStringLiteral("普外科"), Qt::EditRole));
    ASSERT_TRUE(model->setData(model->index(1, bzCol), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(set.state(), Query::State::Edit);
    EXPECT_EQ(toggledRow, 1);
    EXPECT_EQ(grid.displayText(1, 1), QStringLiteral("普外科"));
    // Moving to another row posts the pending edit, so the database then holds both new values for
    // id 2.
    grid.view()->setCurrentIndex(model->index(2, 1));
    EXPECT_EQ(set.state(), Query::State::Browse);
    EXPECT_EQ(db.scalar(QStringLiteral("select mcheng from gridt where id=2")).toString(), QStringLiteral("普外科"));
    EXPECT_EQ(db.scalar(QStringLiteral("select bz from gridt where id=2")).toInteger(), 1);

    // A value too wide for its column: the database's text, the row edit abandoned.
    ASSERT_TRUE(model->setData(model->index(2, 1), QStringLiteral("一二三四五六七八九十"), Qt::EditRole));
    grid.view()->setCurrentIndex(model->index(0, 1));
    // The failed post shows one message with no caption; the row goes back to Browse and id 3
    // keeps its old name.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.last().caption.isEmpty());
    EXPECT_EQ(set.state(), Query::State::Browse);
    EXPECT_EQ(db.scalar(QStringLiteral("select mcheng from gridt where id=3")).toString(), QStringLiteral("眼科"));
}

TEST_F(DataGridTest, OwnDeleteCommandDeletesTheSelectedRows)
{
    tj::ui::ScriptedDialogs dialogs;
    grid.setMultiSelect(true);
    grid.selectRows({1, 3});
    // The first confirmation is answered No, so nothing is deleted; the next one gets Yes and
    // removes data-set rows 1 and 3 (外科, 耳鼻科).
    dialogs.answer(false);
    EXPECT_EQ(grid.deleteSelectedRows(), 0);
    EXPECT_EQ(grid.deleteSelectedRows(), 2);  // default answer Yes
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from gridt")).toInteger(), 2);
    EXPECT_EQ(names(), QStringList({"内科", "眼科"}));
}

}  // namespace

namespace {

TEST_F(DataGridTest, EnterCommitsTheCellAndMovesOnPostingTheRowItLeaves)
{
    tj::ui::ScriptedDialogs dialogs;
    grid.setEditable(true);
    // With the editor always shown, focusing the amount cell opens a line edit on it.
    grid.setAlwaysShowEditor(true);
    grid.setEnterMovesToNextCell(true);
    grid.resize(600, 300);
    grid.show();
    grid.focusCell(0, jeCol);
    auto* editor = qobject_cast<QLineEdit*>(grid.currentEditor());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("12.5"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key press goes straight to the editor, as if typed in the cell.
    QApplication::sendEvent(editor, &enter);
    // The last editable column was left: the next row's first column, row 0 written.
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 0);
    EXPECT_EQ(set.state(), Query::State::Browse);
    // No message was shown, so the post went through and the new amount is stored.
    EXPECT_EQ(db.scalar(QStringLiteral("select je from gridt where id=1")).toDouble(), 12.5);
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace

namespace {

// A data set opened under a sorted grid starts on the grid's first row, and a
// row being added is shown where an ascending key puts it once saved.
TEST_F(DataGridTest, OpensOnTheFirstShownRowAndShowsANewRowWhereItWillStand)
{
    set.close();
    set.setSql(QStringLiteral("select * from gridt order by mcheng desc"));
    // The sort is set before the data set opens: the SQL orders by name descending, the grid by
    // id, and opening lands on id 1, 内科.
    grid.sortBy(0);
    set.open();
    EXPECT_EQ(set.field(QStringLiteral("mcheng")).asString(), QStringLiteral("内科"));
    EXPECT_EQ(grid.currentRow(), grid.displayRows().front());

    set.last();
    // The appended row is the current record and is shown last, where its id will put it once
    // saved.
    set.append();
    EXPECT_EQ(grid.displayRows().back(), set.recNo());
    set.setField(QStringLiteral("mcheng"), QStringLiteral("口腔科"));
    set.post();
    // After the post, the last shown row carries the new name.
    EXPECT_EQ(grid.displayText(grid.displayRows().back(), 1), QStringLiteral("口腔科"));
}

}  // namespace
