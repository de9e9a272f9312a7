// The batch registration window: Enter arithmetic in the item grid, the
// tolerant row check, the spreading question and one transaction for all.
#include "platform/db/SqlText.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/WorkingTableEditor.h"
#include "registration/TFTjDj.h"
#include "registration/TFTjDj_Dj.h"
#include "support/WindowFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace tj::registration;
using tj::db::Currency;
using tj::db::SqlText;

namespace {

Currency money(const char* text)
{
    return *Currency::fromString(QString::fromLatin1(text));
}

// Each test gets a database with one department and three combined items priced 200, 100 and 0
// that share one item. It also gets a unit whose counter starts at 7, a package of all three items
// for that unit, and three staff of that unit.
class BatchWindow : public tj::test::WindowTest {
protected:
    void SetUp() override
    {
        // The user name is set before any window opens, because the window copies it into its
        // clerk box when shown, as the package-and-category test checks.
        tj::core::Session::current().CurrentUserName = "王红";
        const int ks = db.addDepartment("内科");
        const int item = db.addItem({.ksid = ks, .name = "心率"});
        a = db.addCombinedItem({.ksid = ks, .name = "内科检查", .price = 200, .members = {item}});
        b = db.addCombinedItem({.ksid = ks, .name = "外科检查", .price = 100, .members = {item}});
        free = db.addCombinedItem({.ksid = ks, .name = "健康咨询", .price = 0, .members = {item}});
        db.execute("insert into tjian_tjlbie(mcheng) values('健康体检')");
        unit = db.addUnit({.name = "东方机械", .settlement = 1});
        // Starting at 7 means a full batch of three issues numbers 8, 9 and 10. A failed batch
        // must leave the counter at 7.
        db.execute(SqlText::format("update tjian_dwei set maxtjhao=7 where id=%d", unit));
        // The package price of 300 equals 200 + 100 + 0, so a window whose rows are left alone
        // asks no spreading question.
        db.addPackage({.name = "职工套餐", .price = 300, .zhxmids = {a, b, free}, .dwid = unit});
        for (int i = 0; i < 3; ++i)
            persons.push_back(db.addPerson({.name = QString("职工%1").arg(i), .dwid = unit}));
    }

    // The staff are handed over before the window is shown. Choosing the package fills the item
    // grid, in the row order the case tables assume: price 200, then 100, then 0.
    void open(TFTjDj_Dj& w)
    {
        w.setPersons(unit, persons);
        w.show();
        // Activating the window lets the focus that the tests set, and the key clicks they send,
        // land in this window.
        QApplication::setActiveWindow(&w);
        choose(w.CmbTcan, "职工套餐");
        choose(w.CmbTjlb, "健康体检");
    }

    // Types into a cell of the item grid and presses Enter there.
    void typeEnter(TFTjDj_Dj& w, int row, const QString& field, const QString& text)
    {
        // The key goes to the cell's own QLineEdit, so the grid's Enter handling runs just as it
        // does for a clerk.
        w.Editor->focus(row, field);
        auto* edit = qobject_cast<QLineEdit*>(w.cxGrdItems->currentEditor());
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The workstation's own connection, which holds the working tables.
    tj::db::Connection& station() { return tj::core::TDM::instance().Connection(); }
    // The stored row value is read, not the editor text, so after a refusal it shows what the row
    // kept.
    Currency cell(TFTjDj_Dj& w, int row, const char* field)
    {
        const auto& q = w.Items.query();
        return q.value(row, q.fieldIndex(field)).toCurrency();
    }

    int a = 0, b = 0, free = 0, unit = 0;
    std::vector<int> persons;
};

}  // namespace

// Each case opens a fresh window, so no edit from an earlier case carries over.
TEST_F(BatchWindow, EnterArithmeticInTheItemGrid)
{
    struct Case {
        const char* what;
        int row;
        const char* field;
        const char* typed;
        const char* zkou;  // row values after the key (the row as before when refused)
        const char* ssje;
        const char* yhje;
        int focusRow;
        const char* focusField;
        bool refused;
    };
    // Row 0 at price 200 with discount 0.9 gives 180 received and 20 off. Received 150 gives 150 /
    // 200 = 0.75 and 50 off, and the focus moves to the next row's discount. Row 1 at 100 with 125
    // received gives 1.25 and -25, so a received amount is not held to the 0~1 range.
    const Case cases[] = {
        {"a discount", 0, "zkou", "0.9", "0.9", "180", "20", 0, "ssje", false},
        {"a received amount", 0, "ssje", "150", "0.75", "150", "50", 1, "zkou", false},
        {"more than the price", 1, "ssje", "125", "1.25", "125", "-25", 2, "zkou", false},
        {"the last row wraps to the first", 2, "ssje", "0", "1", "0", "0", 0, "zkou", false},
        {"full-width digits", 1, "zkou", "０．８", "0.8", "80", "20", 1, "ssje", false},
        {"discount above one", 0, "zkou", "1.2", "1", "200", "0", 0, "zkou", true},
        {"discount below zero", 0, "zkou", "-0.1", "1", "200", "0", 0, "zkou", true},
        {"letters are refused, not taken as 0", 1, "zkou", "八折", "1", "100", "0", 1, "zkou", true},
        {"letters in the received amount too", 1, "ssje", "abc", "1", "100", "0", 1, "ssje", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFTjDj_Dj w;
        open(w);
        // The dialogs raised while opening are dropped, so only those caused by the key are
        // compared.
        dialogs.clear();
        typeEnter(w, c.row, c.field, QString::fromUtf8(c.typed));
        EXPECT_EQ(cell(w, c.row, "zkou"), money(c.zkou));
        EXPECT_EQ(cell(w, c.row, "ssje"), money(c.ssje));
        EXPECT_EQ(cell(w, c.row, "yhje"), money(c.yhje));
        if (c.refused) {
            // The expected message depends on the text: text with no digit at all gets the
            // not-a-number message, and digits outside 0~1 get the range message.
            const bool letters = !QString::fromUtf8(c.typed).contains(QRegularExpression("[0-9]"));
            EXPECT_EQ(dialogs.texts(), QStringList{letters ? "请输入正确的数值！" : "超出范围（0~1），请重新输入！"});
            // The cell is open again on the row's value, for the clerk to type again.
            EXPECT_EQ(w.cxGrdItems->currentRow(), c.focusRow);
            EXPECT_EQ(w.cxGrdItems->column(w.cxGrdItems->currentColumn()).field, QString::fromLatin1(c.focusField));
            // The reopened editor shows the row's stored value, not the refused text.
            EXPECT_EQ(AmountFromBoxText(w.cxGrdItems->editorText()), cell(w, c.row, c.focusField));
            continue;
        }
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(w.cxGrdItems->currentRow(), c.focusRow);
        EXPECT_EQ(w.cxGrdItems->column(w.cxGrdItems->currentColumn()).field, QString::fromLatin1(c.focusField));
        // The totals follow the row, in the boxes and in the footer.
        const Currency received = cell(w, 0, "ssje") + cell(w, 1, "ssje") + cell(w, 2, "ssje");
        EXPECT_EQ(w.EdtSsHji->text(), received.toString(2));
        EXPECT_EQ(w.cxGrdItems->summaryText(2), received.toString(2));
    }
}

// CheckWorkingItems fails a row only when an amount goes over what the arithmetic allows; falling
// below is tolerated.
TEST_F(BatchWindow, RowsAreCheckedForAnExcessOnly)
{
    const auto item = [](const char* p, const char* z, const char* s, const char* y) {
        // The amounts are built in the order price, discount, received, reduction.
        return WorkingItem{1, 1, QString(), money(p), money(z), money(s), money(y)};
    };
    struct Case {
        const char* what;
        WorkingItem row;
        const char* message;  // empty: the row passes
    };
    // 100 × 0.3333 = 33.33 against 33.34 is one cent off and passes. 150 below 180 and a reduction
    // of -30 below 0 also pass. 181 above 180 fails, and so does 21 above 20.
    const Case cases[] = {
        {"consistent", item("200", "0.9", "180", "20"), ""},
        {"within a cent", item("100", "0.3333", "33.34", "66.66"), ""},
        {"received below price x factor", item("200", "0.9", "150", "20"), ""},
        {"reduction below the difference", item("200", "1", "200", "-30"), ""},
        {"received above price x factor", item("200", "0.9", "181", "19"), "第 2 行：实收与应收和折扣的乘积不符，请检查！"},
        {"reduction above the difference", item("200", "0.9", "180", "21"), "第 2 行：优惠金额与应收和实收的差不符，请检查！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A consistent row comes first, so any fault is at index 1, which the message gives as row
        // 2.
        const auto fault = CheckWorkingItems({item("100", "1", "100", "0"), c.row});
        if (!*c.message) {
            EXPECT_FALSE(fault.has_value());
            continue;
        }
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->row, 1);
        EXPECT_EQ(fault->message, QString::fromUtf8(c.message));
    }

    // In the window: a row written past the arithmetic stops the press at its 折扣 cell.
    TFTjDj_Dj w;
    open(w);
    // The rows live in the station's #tjian_tjdj table. Writing 199 there skips the grid's checks.
    // Id 2 is the second row, price 100 at discount 1, where 199 exceeds 100. Items.open reloads
    // the table into the window.
    station().execute("update #tjian_tjdj set ssje=199 where id=2");
    w.Items.open();
    w.BtnDjclClick();
    EXPECT_EQ(dialogs.last().text, "错误信息：第 2 行：实收与应收和折扣的乘积不符，请检查！");
    EXPECT_EQ(dialogs.last().caption, "警告信息");
    EXPECT_EQ(w.cxGrdItems->currentRow(), 1);
    EXPECT_EQ(w.cxGrdItems->column(w.cxGrdItems->currentColumn()).field, "zkou");
    // The refused press wrote no visit.
    EXPECT_EQ(count("select count(*) from tjian_sfei_main"), 0);
}

TEST_F(BatchWindow, SpreadingIsOfferedWithNoPreselectedAndAllAreRegisteredAtOnce)
{
    TFTjDj_Dj w;
    open(w);
    typeEnter(w, 0, "zkou", "0.9");  // 180 + 100 + 0 = 280
    // With the package at 250 against the 280 received, the press has to ask whether to spread the
    // difference.
    type(w.EdtTcJge, "250");

    // No (the button Enter presses) registers nobody.
    w.BtnDjclClick();
    // Declining the spread ends the press before the confirmation question is shown.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().text, "套餐价格与实收合计不符，是否按套餐价格平均优惠到实收中？");
    EXPECT_EQ(dialogs.last().caption, "确认信息");
    EXPECT_FALSE(dialogs.last().defaultYes);
    EXPECT_EQ(count("select count(*) from tjian_sfei_main"), 0);
    EXPECT_EQ(w.EdtSsHji->text(), "280.00");

    // Yes spreads 30 over the rows, keeping the typed reduction, then asks.
    dialogs.answer(true);
    dialogs.answer(true);
    w.BtnDjclClick();
    // Index 0 is the question that was declined, 1 is the repeated spreading question, and 2 is
    // the confirmation.
    EXPECT_EQ(dialogs.shown()[2].text, "是否确定将选择的人员进行批量登记处理？");
    EXPECT_EQ(dialogs.last().text, "所选人员批量登记成功！");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(count("select count(*) from tjian_sfei_main"), 3);
    // 7 + 3 staff = 10.
    EXPECT_EQ(count(SqlText::format("select maxtjhao from tjian_dwei where id=%d", unit)), 10);
    // Each of the 3 staff is charged the package price: 3 × 250 = 750.
    EXPECT_EQ(db.scalar("select sum(ssje) from tjian_sfei_sub").toCurrency(), Currency::fromInteger(750));
    // Row 0 keeps its typed reduction of 20 and takes 20 of the 30 spread, making 40.
    EXPECT_EQ(station().scalar(SqlText::format("select yhje from #tjian_tjdj where zhxmid=%d", a)).toCurrency(),
              money("40"));
    // Equal totals ask no spreading question.
    TFTjDj_Dj again;
    // The staff are marked unregistered again, because the group window refuses staff already
    // registered.
    db.execute("update tjian_ryuan set djbzhi=0");
    open(again);
    dialogs.clear();
    // Only the confirmation is answered, with no, since the untouched rows total 300, the package
    // price.
    dialogs.answer(false);
    again.BtnDjclClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"是否确定将选择的人员进行批量登记处理？"});
}

// Neither a refused Enter nor a refused text left in the cell for the
// register button reaches the visits: they are charged the row's value.
TEST_F(BatchWindow, ARefusedDiscountIsNeverRegistered)
{
    TFTjDj_Dj w;
    open(w);
    // A discount of 1.2 is refused, and the row keeps a discount of 1.
    typeEnter(w, 0, "zkou", "1.2");
    EXPECT_EQ(dialogs.texts(), QStringList{"超出范围（0~1），请重新输入！"});
    EXPECT_EQ(cell(w, 0, "zkou"), money("1"));

    // Typed again and left for the button: refused when the focus leaves,
    // and the press behind it registers nobody.
    auto* edit = qobject_cast<QLineEdit*>(w.cxGrdItems->currentEditor());
    ASSERT_NE(edit, nullptr);
    // The text is left in the editor without Enter. Moving the focus to the button is what has it
    // checked.
    edit->setText("abc");
    w.BtnDjcl->setFocus();
    dialogs.clear();
    w.BtnDjclClick();
    // Queued events are run before the dialogs are counted.
    QApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList{"请输入正确的数值！"});
    EXPECT_EQ(count("select count(*) from tjian_sfei_main"), 0);
    EXPECT_EQ(w.cxGrdItems->column(w.cxGrdItems->currentColumn()).field, "zkou");

    // The next press registers everybody at the rows' values.
    dialogs.clear();
    // One yes, for the confirmation only: the rows still total the package price.
    dialogs.answer(true);
    w.BtnDjclClick();
    EXPECT_EQ(dialogs.last().text, "所选人员批量登记成功！");
    EXPECT_EQ(count("select count(*) from tjian_sfei_main"), 3);
    // Every charge row is at full price: discount 1, received equal to the price due.
    EXPECT_EQ(count("select count(*) from tjian_sfei_sub where zkou<>1 or ssje<>ysje"), 0);
}

TEST_F(BatchWindow, AFailingThirdPersonLeavesNothingAndTheWindowOpen)
{
    // A visit numbered unit-10 is planted. The counter at 7 issues 8, 9 and then 10 for the third
    // person, which clashes, and the whole batch is undone.
    db.execute(SqlText::format("insert into tjian_sfei_main(tjhao, ryid) values('%d-10', %d)", unit, persons[0]));
    TFTjDj_Dj w;
    open(w);
    dialogs.answer(true);
    w.BtnDjclClick();
    EXPECT_TRUE(dialogs.last().text.startsWith("批量登记失败：")) << dialogs.last().text.toStdString();
    EXPECT_EQ(dialogs.last().caption, "错误信息");
    EXPECT_TRUE(w.isVisible());
    // Only the planted row is left.
    EXPECT_EQ(count("select count(*) from tjian_sfei_main"), 1);
    EXPECT_EQ(count("select count(*) from tjian_sfei_sub"), 0);
    EXPECT_EQ(count(SqlText::format("select maxtjhao from tjian_dwei where id=%d", unit)), 7);
    // The window keeps its three item rows, so the clerk can press again.
    EXPECT_EQ(w.Items.query().recordCount(), 3);
}

TEST_F(BatchWindow, ThePackageAndTheCategoryAreRequired)
{
    TFTjDj_Dj w;
    w.setPersons(unit, persons);
    w.show();
    EXPECT_EQ(w.EdtSfy->text(), "王红");
    w.BtnDjclClick();
    // The package is checked before the category.
    EXPECT_EQ(dialogs.last().text, "请选择本次体检套餐！");
    choose(w.CmbTcan, "职工套餐");
    // Choosing the package shows its price with two decimals.
    EXPECT_EQ(w.EdtTcJge->text(), "300.00");
    w.BtnDjclClick();
    EXPECT_EQ(dialogs.last().text, "请选择本次体检类别！");
    // The refusal puts the focus on the category box.
    EXPECT_EQ(w.focusWidget(), w.CmbTjlb);
    EXPECT_EQ(count("select count(*) from tjian_sfei_main"), 0);
    shot(&w, "TFTjDj_Dj");
}

// From the group window: the selected staff go to the batch window, whose
// package does not leak into the group window's own registration.
TEST_F(BatchWindow, HandedOverFromTheGroupWindow)
{
    // A one-item package for the group window, distinct from the three-item one chosen in the
    // batch window.
    db.addPackage({.name = "简易套餐", .price = 100, .zhxmids = {b}, .dwid = unit});
    TFTjDj g;
    g.show();
    ASSERT_TRUE(g.QryDwei.locate("id", unit));
    g.cxGrdDwei->setCurrentRow(g.QryDwei.recNo());
    // Double-clicking the unit loads its staff into the group window.
    g.cxGrdDweiDblClick();
    choose(g.CmbTcan, "简易套餐");
    // With nobody selected, the press is refused before the batch window opens.
    g.cxGrdRyuan->selectRows({});
    g.BBtnDjClick();
    EXPECT_EQ(dialogs.last().text, "没有选择要登记的人员！");
    g.cxGrdRyuan->selectRows({0, 1});
    // The batch window runs modally, so its steps are queued to run once it is shown.
    modals.then([&](QDialog* d) {
        auto* w = static_cast<TFTjDj_Dj*>(d);
        EXPECT_EQ(w->personIds(), std::vector<int>({persons[0], persons[1]}));
        choose(w->CmbTcan, "职工套餐");
        choose(w->CmbTjlb, "健康体检");
        dialogs.answer(true);
        w->BtnDjclClick();
    });
    g.BBtnDjClick();
    EXPECT_EQ(dialogs.last().text, "所选人员批量登记成功！");
    EXPECT_EQ(count("select count(*) from tjian_sfei_main"), 2);
    int registered = 0;  // drawn as registered in the reloaded list
    for (int row : g.cxGrdRyuan->displayRows())
        registered += g.cxGrdRyuan->rowBackground(row).has_value();
    EXPECT_EQ(registered, 2);
    // The group window's package is loaded again.
    EXPECT_EQ(station().scalar("select count(*) from #tjian_tjdj").toInteger(), 1);
    g.cxGrdRyuan->selectRows({0});
    g.BBtnDjClick();
    // Person 0 was registered in the batch, so selecting them is refused.
    EXPECT_EQ(dialogs.last().text, "所选人员有已经登记的人员，请去掉已经登记人员再登记！");
}
