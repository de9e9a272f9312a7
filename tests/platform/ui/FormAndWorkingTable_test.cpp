// The shared pieces windows are built from: the form builder, the
// master-detail link and the working-table editor with its Enter hook.
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/WorkingTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DetailLink.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/MaintenanceController.h"
#include "platform/ui/WorkingTableEditor.h"
#include "support/DbFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include "platform/ui/DateEdit.h"
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using tj::db::Query;
using tj::db::Value;
using tj::ui::FieldOptions;

namespace {

// The fixture makes formt with one row and opens set on it ordered by id, plus list as the lookup
// source; guards is handed to the controller unopened.
class FormBuilderTest : public tj::test::DbTest {
protected:
    FormBuilderTest()
    {
        // The column types drive the editors' limits checked later: varchar(10) for mcheng gives
        // the byte-length validator, money for je the numeric one.
        db.execute(QStringLiteral(
            "CREATE TABLE [formt] ([id] [int] IDENTITY (1, 1) NOT NULL , [mcheng] [varchar] (10) NULL , "
            "[pyjma] [varchar] (10) NULL , [lb] [int] NULL , [xb] [varchar] (4) NULL , [je] [money] NULL , "
            "[bb] [varchar] (2) NULL , [rq] [datetime] NULL , [js] [int] NULL , [bz] [text] NULL , "
            "CONSTRAINT [PK_formt] PRIMARY KEY CLUSTERED ([id])) ON [PRIMARY]"));
        // The row the editors show: lb 11, 男, bb 是 and js 1. rq stays NULL, which is why the date
        // box is blank.
        db.execute(QStringLiteral("insert into formt(mcheng, lb, xb, je, bb, js) values('甲', 11, '男', 12.5, '是', 1)"));
        list.setSql(QStringLiteral("select * from pub_kslbie"));
        list.open();
        // Both queries are open before the form is built, so each editor can show the current row
        // as soon as it is bound.
        set.setSql(QStringLiteral("select * from formt order by id"));
        set.open();
    }
    Query list{db.connection()};
    Query set{db.connection()};
    Query guards{db.connection()};
    tj::ui::ScriptedDialogs dialogs;
};

// One window from declarations: labels (red where mandatory), editors in
// tab order, each bound to its field, each holding what its column can.
TEST_F(FormBuilderTest, DeclarationsMakeLabelsTabOrderBindingsAndLimits)
{
    QDialog w;
    // The controller, parented to w, drives add and save on set; guards is passed in as a second
    // query.
    auto* c = new tj::ui::MaintenanceController(&w, set, guards);
    auto* panel = new QGroupBox(&w);
    tj::ui::FormBuilder f(c, panel, 2);
    auto* name = f.text(QStringLiteral("名称："), QStringLiteral("mcheng"), {.required = QStringLiteral("名称不能为空！")});
    // The pinyin editor is filled from name through the given conversion function.
    auto* code = f.pinyin(QStringLiteral("简码："), QStringLiteral("pyjma"), name, [](const QString& s) { return s + s; });
    auto* cat = f.lookup(QStringLiteral("类别："), QStringLiteral("lb"), list, {.required = QStringLiteral("类别不能为空！")});
    auto* sex = f.pickList(QStringLiteral("性别："), QStringLiteral("xb"), {QStringLiteral("男"), QStringLiteral("女")});
    auto* amount = f.text(QStringLiteral("金额："), QStringLiteral("je"));
    auto* flag = f.check(QStringLiteral("标本"), QStringLiteral("bb"), QStringLiteral("是"), QStringLiteral("否"));
    auto* day = f.date(QStringLiteral("日期："), QStringLiteral("rq"));
    // The pair binds js: 现结 writes 1 and 记帐 writes 2, which is what the saved row checks later.
    auto [cash, account] = f.radioPair(QStringLiteral("结帐："), QStringLiteral("js"), QStringLiteral("现结"), 1,
                                       QStringLiteral("记帐"), 2, {.required = QStringLiteral("结帐不能为空！")});
    auto* memo = f.memo(QStringLiteral("备注："), QStringLiteral("bz"), {.span = 2});

    // The expected order is declaration order; the radio pair stands in the list as its first
    // button.
    const std::vector<QWidget*> order = {name, code, cat, sex, amount, flag, day, cash, memo};
    ASSERT_EQ(f.editors(), order);
    // Tab goes from each editor (past its own inner controls) to the next one.
    auto nextAfter = [](QWidget* w) {
        // Widgets inside w, such as a combo box's own line edit, and widgets without Tab focus are
        // skipped to find the next real stop.
        QWidget* n = w->nextInFocusChain();
        while (n && (w->isAncestorOf(n) || !(n->focusPolicy() & Qt::TabFocus)))
            n = n->nextInFocusChain();
        return n;
    };
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        // Tab leaves the radio pair from its second button, so that button is where the step
        // starts.
        QWidget* from = order[i] == cash ? static_cast<QWidget*>(account) : order[i];
        EXPECT_EQ(nextAfter(from), order[i + 1]) << i;
    }
    struct Label {
        QWidget* editor;
        const char* text;
        bool red;
    };
    for (const Label& l : {Label{name, "名称：", true}, Label{code, "简码：", false}, Label{cat, "类别：", true},
                           Label{amount, "金额：", false}, Label{cash, "结帐：", true}}) {
        QLabel* label = f.labelOf(l.editor);
        ASSERT_NE(label, nullptr) << l.text;
        EXPECT_EQ(label->text(), QString::fromUtf8(l.text));
        EXPECT_EQ(label->buddy(), l.editor);
        // A red label marks a mandatory field; the others keep the palette's normal text colour.
        EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText) == Qt::red, l.red) << l.text;
    }

    // The editors show the current row.
    EXPECT_EQ(name->text(), QStringLiteral("甲"));
    // The lookup shows the list's text for the row's lb of 11 rather than the number.
    EXPECT_EQ(cat->currentText(), QStringLiteral("临床检查科室"));
    EXPECT_EQ(sex->currentText(), QStringLiteral("男"));
    EXPECT_TRUE(flag->isChecked());
    EXPECT_TRUE(cash->isChecked());
    // The NULL rq leaves the date box without a date; the text is trimmed before the check.
    EXPECT_TRUE(day->text().trimmed().isEmpty());

    // Limits: ten GBK bytes hold five Chinese characters; money takes numbers.
    EXPECT_NE(name->validator(), nullptr);
    // Six Chinese characters are twelve GBK bytes, over the ten of varchar(10); five are exactly
    // ten and pass.
    QString s = QString(6, QChar(0x7532));
    int pos = 0;
    EXPECT_EQ(name->validator()->validate(s, pos), QValidator::Invalid);
    s = QString(5, QChar(0x7532));
    EXPECT_EQ(name->validator()->validate(s, pos), QValidator::Acceptable);
    s = QStringLiteral("12.5a");
    EXPECT_EQ(amount->validator()->validate(s, pos), QValidator::Invalid);

    // A new row: mandatory checks in declaration order, then every binding writes its field.
    c->BBtnAddClick();
    EXPECT_FALSE(c->BBtnSaveClick());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("名称不能为空！"));
    name->setText(QStringLiteral("乙"));
    // setText does not emit textEdited, so the signal is emitted by hand, as it would be for
    // typing.
    emit name->textEdited(name->text());
    EXPECT_FALSE(c->BBtnSaveClick());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("类别不能为空！"));
    cat->setCurrentIndex(cat->findText(QStringLiteral("医技检查科室")));
    // setCurrentIndex does not emit activated, so it is emitted by hand for the binding to see the
    // choice.
    emit cat->activated(cat->currentIndex());
    EXPECT_FALSE(c->BBtnSaveClick());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("结帐不能为空！"));
    account->click();
    // The saved row expects 是, so this click leaves the box ticked for the new row.
    flag->click();
    // The date typed key by key: "2024-5-1" is a date on the way to
    // "2024-5-16", and the form taking it does not disturb the typing.
    w.show();
    // The window must be active for setFocus and the focus change to memo to happen.
    QApplication::setActiveWindow(&w);
    day->setFocus();
    // The characters are sent one by one, as an input method sends them.
    for (QChar ch : QStringLiteral("2024-5-16")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(day, &key);
    }
    EXPECT_EQ(day->text(), QStringLiteral("2024-5-16"));
    memo->setFocus();
    // Leaving the box turns the partial form into the full date, 2024-05-16.
    EXPECT_EQ(day->text(), QStringLiteral("2024-05-16"));
    ASSERT_TRUE(c->BBtnSaveClick());
    const auto rows = db.query(QStringLiteral("select * from formt where mcheng='乙'"));
    ASSERT_EQ(rows.rows.size(), 1u);
    // 12 is the lookup id of 医技检查科室; js 2 comes from 记帐.
    EXPECT_EQ(rows.value(0, "lb").toInteger(), 12);
    EXPECT_EQ(rows.value(0, "js").toInteger(), 2);
    EXPECT_EQ(rows.value(0, "bb").toString(), QStringLiteral("是"));
    EXPECT_EQ(rows.value(0, "rq").toDateTime().date(), QDate(2024, 5, 16));
}

// The detail follows the master's row, is closed while the master adds a
// row, and an edit in the detail posts to the detail's table.
TEST_F(FormBuilderTest, DetailFollowsTheMasterAndPostsToItsTable)
{
    db.execute(QStringLiteral("insert into formt(mcheng) values('乙')"));
    db.execute(QStringLiteral("CREATE TABLE [subt] ([id] [int] IDENTITY (1, 1) NOT NULL , [mid] [int] NULL , "
                              "[sl] [int] NULL , CONSTRAINT [PK_subt] PRIMARY KEY CLUSTERED ([id])) ON [PRIMARY]"));
    db.execute(QStringLiteral("insert into subt(mid, sl) values(1, 10)"));
    db.execute(QStringLiteral("insert into subt(mid, sl) values(1, 11)"));
    db.execute(QStringLiteral("insert into subt(mid, sl) values(2, 20)"));
    // The link is made while the master is closed, so it is the set.open() that follows that opens
    // the detail for the first row.
    set.close();
    Query detail(db.connection());
    // %d takes the master's id field, so row id 1 selects its two subt rows.
    tj::ui::DetailLink link(set, QStringLiteral("id"), detail, QStringLiteral("select * from subt where mid=%d order by id"));
    set.open();
    ASSERT_TRUE(detail.isOpen());
    EXPECT_EQ(detail.recordCount(), 2);
    set.next();
    // The second master row, id 2, reloads the detail with its single row of sl 20.
    EXPECT_EQ(detail.recordCount(), 1);
    EXPECT_EQ(detail.field(QStringLiteral("sl")).asInteger(), 20);

    tj::ui::DataGrid grid;
    grid.addColumn(QStringLiteral("sl"), QStringLiteral("数量"));
    grid.setEditable(true);
    // Column 0 of the grid is sl, so row 0 of the detail becomes 21 when posted.
    grid.setQuery(&detail);
    grid.setCellValue(0, 0, 21);
    ASSERT_TRUE(grid.postEditedRow());
    EXPECT_EQ(db.scalar(QStringLiteral("select sl from subt where mid=2")).toInteger(), 21);

    // While the master appends, the detail is closed; cancelling the append reopens it.
    set.append();
    EXPECT_FALSE(detail.isOpen());
    set.cancel();
    EXPECT_TRUE(detail.isOpen());
}

// A working table made from a column list; Enter in a cell runs the
// window's arithmetic, which writes two cells of the row and moves on.
TEST_F(FormBuilderTest, WorkingTableEnterHookWritesTheRowAndMovesTheFocus)
{
    using namespace tj::db;
    // A # name makes a SQL Server temporary table; the true flag on mcheng shows up as NOT NULL in
    // the statement.
    WorkingTable table(db.connection(), QStringLiteral("#work"),
                       {IdentityColumn(QStringLiteral("id")), TextColumn(QStringLiteral("mcheng"), 20, true),
                        Column(QStringLiteral("sfjge"), QStringLiteral("money")), Column(QStringLiteral("zkou"), QStringLiteral("money")),
                        Column(QStringLiteral("ssje"), QStringLiteral("money"))});
    EXPECT_EQ(table.createStatement(),
              QStringLiteral("CREATE TABLE [#work] ([id] [int] IDENTITY (1, 1) NOT NULL , [mcheng] [varchar] (20) COLLATE "
                             "Chinese_PRC_CI_AS NOT NULL , [sfjge] [money] NULL , [zkou] [money] NULL , [ssje] [money] NULL) ON [PRIMARY]"));
    table.create();
    table.create();  // a second time drops the first copy
    db.execute(QStringLiteral("insert into #work(mcheng, sfjge, zkou, ssje) values('血常规', 200, 1, 200)"));
    db.execute(QStringLiteral("insert into #work(mcheng, sfjge, zkou, ssje) values('肝功能', 100, 1, 100)"));
    // The two rows are inserted before open, so the query sees them: row 1 has a price of 200 and
    // row 2 a price of 100.
    table.open();

    QDialog w;
    auto* other = new QLineEdit(&w);
    auto* grid = new tj::ui::DataGrid(&w);
    grid->addColumn(QStringLiteral("mcheng"), QStringLiteral("名称"));
    grid->addColumn(QStringLiteral("zkou"), QStringLiteral("折扣"));
    grid->addColumn(QStringLiteral("ssje"), QStringLiteral("实收"));
    tj::ui::WorkingTableEditor editor(&w, table, grid);
    editor.exempt(other);
    int calls = 0;
    // The hook acts only on zkou; for any other field it returns false and changes nothing.
    editor.onEnter = [&](const tj::ui::WorkingTableEditor::Enter& e) {
        ++calls;
        if (e.field != QLatin1String("zkou"))
            return false;
        // The price is read from the table query's current row, so for row 1 the new ssje is 200 ×
        // 0.9 = 180.
        const Currency price = table.query().field(QStringLiteral("sfjge")).asCurrency();
        const double v = e.text.toDouble();
        editor.setRow(e.row, {{QStringLiteral("zkou"), v}, {QStringLiteral("ssje"), price.multiplied(v)}});
        // Moving the focus to the same field one row down is checked below as row 1, grid column
        // 1.
        editor.focus(e.row + 1, QStringLiteral("zkou"));
        return true;
    };
    w.show();
    QApplication::setActiveWindow(&w);
    // Grid column 1 is zkou, since the grid's columns are mcheng, zkou and ssje.
    grid->focusCell(0, 1);
    auto* cell = qobject_cast<QLineEdit*>(grid->currentEditor());
    ASSERT_NE(cell, nullptr);
    cell->setText(QStringLiteral("0.9"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(cell, &enter);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select ssje from #work where id=1")).toCurrency(), Currency::fromInteger(180));
    EXPECT_EQ(db.scalar(QStringLiteral("select zkou from #work where id=1")).toString(), QStringLiteral("0.9"));
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
    // After setRow the table query is back in Browse, so the row has been written and nothing is
    // left pending.
    EXPECT_EQ(table.query().state(), Query::State::Browse);

    // An exempt control keeps its own Enter.
    other->setFocus();
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(other, &again);
    // The call count is unchanged: the exempt control's Enter never reached the hook.
    EXPECT_EQ(calls, 1);

    // Asked to, Enter in any other control reaches the hook without an open
    // editor; Enter in a dialog the window opened stays the dialog's.
    editor.setEnterFromAnyControl(true);
    auto* free = new QLineEdit(&w);
    free->show();
    free->setFocus();
    QString text = QStringLiteral("unset");
    editor.onEnter = [&](const tj::ui::WorkingTableEditor::Enter& e) {
        ++calls;
        text = e.text;
        return true;
    };
    QKeyEvent third(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(free, &third);
    EXPECT_EQ(calls, 2);
    // No cell editor is open, so the hook gets an empty text.
    EXPECT_TRUE(text.isEmpty());
    QDialog box(&w);
    auto* boxEdit = new QLineEdit(&box);
    box.show();
    QApplication::setActiveWindow(&box);
    boxEdit->setFocus();
    QKeyEvent fourth(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(boxEdit, &fourth);
    // The dialog is owned by w, yet its Enter still does not reach the hook.
    EXPECT_EQ(calls, 2);
}

// A text the window or the column refuses never reaches the row, however
// the cell is left: Enter tells at once and keeps the cell open on its
// stored value; leaving it any other way puts the stored value back and
// tells once the focus has settled; a save pressed meanwhile is refused.
TEST_F(FormBuilderTest, ARefusedCellTextNeverReachesTheRow)
{
    using namespace tj::db;
    WorkingTable table(db.connection(), QStringLiteral("#work"),
                       {IdentityColumn(QStringLiteral("id")), TextColumn(QStringLiteral("mcheng"), 20, true),
                        Column(QStringLiteral("zkou"), QStringLiteral("money")), Column(QStringLiteral("js"), QStringLiteral("int"))});
    table.create();
    db.execute(QStringLiteral("insert into #work(mcheng, zkou, js) values('血常规', 1, 3)"));
    db.execute(QStringLiteral("insert into #work(mcheng, zkou, js) values('肝功能', 1, 4)"));
    // The window's own refusal, returned by check below for a zkou over 1.
    const QString range = QStringLiteral("超出范围（0~1），请重新输入！");
    // The column's refusal of a text that is not a number of its type.
    const QString notANumber = QStringLiteral("请输入正确的数值！");

    enum class Leave { Enter, FocusElsewhere, OtherRow, Save, Close };
    struct Case {
        const char* what;
        int column;  // 1 折扣 (money, at most 1), 2 数量 (int)
        const char* typed;
        Leave leave;
        const char* stored;   // the row's value afterwards
        const char* message;  // what the clerk is told (empty: nothing)
    };
    const Case cases[] = {
        {"Enter on a discount out of range", 1, "1.2", Leave::Enter, "1", "超出范围（0~1），请重新输入！"},
        {"Enter on letters in a money column", 1, "abc", Leave::Enter, "1", "请输入正确的数值！"},
        {"Enter on a fraction in a whole-number column", 2, "2.5", Leave::Enter, "3", "请输入正确的数值！"},
        {"Tab to another control", 1, "1.2", Leave::FocusElsewhere, "1", "超出范围（0~1），请重新输入！"},
        {"a click on another row", 1, "x", Leave::OtherRow, "1", "请输入正确的数值！"},
        {"the save button", 1, "1.2", Leave::Save, "1", "超出范围（0~1），请重新输入！"},
        {"closing the window", 1, "1.2", Leave::Close, "1", ""},
        {"a good text left by Tab is written", 1, "０.５", Leave::FocusElsewhere, "0.5", ""},
        {"an empty number cell is NULL", 2, "", Leave::FocusElsewhere, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases may have written 0.5 or NULL to row 1, so it is reset and the table
        // reopened before each case.
        db.execute(QStringLiteral("update #work set zkou=1, js=3 where id=1"));
        table.open();
        dialogs.clear();
        QDialog w;
        auto* other = new QLineEdit(&w);
        auto* grid = new tj::ui::DataGrid(&w);
        grid->addColumn(QStringLiteral("mcheng"), QStringLiteral("名称"));
        grid->addColumn(QStringLiteral("zkou"), QStringLiteral("折扣"));
        grid->addColumn(QStringLiteral("js"), QStringLiteral("数量"));
        tj::ui::WorkingTableEditor editor(&w, table, grid);
        editor.check = [&](const tj::ui::WorkingTableEditor::Enter& e) {
            return e.field == QLatin1String("zkou") && e.text.toDouble() > 1 ? range : QString();
        };
        int arithmetic = 0;
        // The arithmetic hook counts its runs; a refused Enter must leave it at zero.
        editor.onEnter = [&](const tj::ui::WorkingTableEditor::Enter&) { return ++arithmetic, true; };
        w.show();
        QApplication::setActiveWindow(&w);
        grid->focusCell(0, c.column);
        auto* cell = qobject_cast<QLineEdit*>(grid->currentEditor());
        ASSERT_NE(cell, nullptr);
        // The cell is focused explicitly so that leaving it by a focus change really takes the
        // focus away from it.
        cell->setFocus();
        cell->setText(QString::fromUtf8(c.typed));
        switch (c.leave) {
        case Leave::Enter: {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(cell, &enter);
            // The clerk types again in the same cell, which shows the stored value.
            EXPECT_EQ(arithmetic, 0);
            EXPECT_EQ(grid->currentRow(), 0);
            EXPECT_EQ(grid->currentColumn(), c.column);
            EXPECT_EQ(grid->editorText(), QString::fromUtf8(c.stored));
            ASSERT_NE(qobject_cast<QLineEdit*>(grid->currentEditor()), nullptr);
            EXPECT_EQ(qobject_cast<QLineEdit*>(grid->currentEditor())->selectedText(), QString::fromUtf8(c.stored));
            break;
        }
        case Leave::FocusElsewhere: other->setFocus(); break;
        case Leave::OtherRow: grid->focusCell(1, c.column); break;
        // A refused text makes commitEditor return false, which is what stops a save.
        case Leave::Save: EXPECT_FALSE(grid->commitEditor()); break;
        case Leave::Close: w.close(); break;
        }
        // The message for a cell left other than by Enter comes only after the focus has settled,
        // so pending events are run before checking.
        QApplication::processEvents();
        // Posting succeeds because a refused text never reached the row, leaving nothing invalid
        // to write.
        EXPECT_TRUE(grid->postEditedRow());
        const QString field = c.column == 1 ? QStringLiteral("zkou") : QStringLiteral("js");
        EXPECT_EQ(db.scalar(QStringLiteral("select ") + field + QStringLiteral(" from #work where id=1")).toString(),
                  QString::fromUtf8(c.stored));
        // Messages are joined with |, so a second message or a missing one both show as a
        // mismatch; closing the window expects none at all.
        EXPECT_EQ(dialogs.texts().join(QLatin1Char('|')), QString::fromUtf8(c.message));
        // Told about a refusal, the clerk is back in the refused cell.
        if (*c.message && c.leave != Leave::Enter) {
            EXPECT_EQ(grid->currentRow(), 0);
            EXPECT_EQ(grid->currentColumn(), c.column);
        }
    }
}

}  // namespace
