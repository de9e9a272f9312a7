// The individual registration window and its person search: a walk-in
// with a package and an extra item, a unit's staff member coming alone,
// the sex of a package, the visit's package, duplicates and a second press.
#include "platform/db/SqlText.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/MaintenanceController.h"
#include "registration/TFRyCx.h"
#include "registration/TFSjDj.h"
#include "support/WindowFixture.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace tj::registration;
using tj::db::SqlText;

namespace {

// Fixture for the individual window: three combined items priced 20, 30 and 50; a package of the
// first two; a women's package of the third; a zone and a category. It also adds a unit with its
// own package and maxtjhao 15, and sets the walk-in counter to 41.
class IndividualWindow : public tj::test::WindowTest {
protected:
    void SetUp() override
    {
        auto& s = tj::core::Session::current();
        s.CurrentUserId = db.administratorId();
        s.CurrentUserName = "王红";
        const int ks = db.addDepartment("内科");
        const int item = db.addItem({.ksid = ks, .name = "心率"});
        a = db.addCombinedItem({.ksid = ks, .name = "内科检查", .price = 20, .members = {item}});
        b = db.addCombinedItem({.ksid = ks, .name = "心电图", .price = 30, .members = {item}});
        c = db.addCombinedItem({.ksid = ks, .name = "妇科检查", .price = 50, .members = {item}});
        general = db.addPackage({.name = "入职套餐", .price = 50, .zhxmids = {a, b}});
        women = db.addPackage({.name = "女性套餐", .price = 50, .zhxmids = {c}, .sex = "女"});
        db.execute("insert into tjian_tjlbie(mcheng) values('健康体检')");
        db.execute("insert into tjian_tjfqu(mcheng) values('贵宾区')");
        // The walk-in counter 41 makes the first walk-in visit number 0-42.
        db.execute("insert into tjian_csszhi(jian, zhi) values('散检最大体检号', '41')");
        unit = db.addUnit({.name = "华信科技", .settlement = 2});
        // maxtjhao 15 makes this unit's next visit number the unit id followed by -16.
        db.execute(SqlText::format("update tjian_dwei set maxtjhao=15 where id=%d", unit));
        unitPackage = db.addPackage({.name = "华信套餐", .price = 20, .zhxmids = {a}, .dwid = unit});
    }

    // A new person typed and saved.
    void newPerson(TFSjDj& w, const QString& name, const QString& sex, const QString& unitName = {})
    {
        // Starts a new person; the name, sex, optional unit and age 36 are typed before saving.
        w.BtnSjDjClick();
        type(w.EdtXming, name);
        choose(w.CmbXbie, sex);
        if (!unitName.isEmpty())
            choose(w.CmbDwid, unitName);
        type(w.EdtNling, "36");
        w.BtnSaveClick();
    }
    void addPackage(TFSjDj& w, const QString& name)
    {
        // A package or item is added by double-clicking its row in the offer grid.
        ASSERT_TRUE(w.QryTcan.locate("mcheng", name));
        doubleClick(w.cxGrdTcan, w.QryTcan.recNo());
    }
    void addItem(TFSjDj& w, const QString& name)
    {
        ASSERT_TRUE(w.QryZhxmu.locate("mcheng", name));
        doubleClick(w.cxGrdZhxmu, w.QryZhxmu.recNo());
    }
    void register_(TFSjDj& w)
    {
        // Category, zone and a Yes to the confirmation, then the register press.
        choose(w.CmbTjlb, "健康体检");
        choose(w.CmbTjfq, "贵宾区");
        dialogs.answer(true);
        w.BtnOkClick();
    }

    int a = 0, b = 0, c = 0, general = 0, women = 0, unit = 0, unitPackage = 0;
};

}  // namespace

TEST_F(IndividualWindow, AWalkInWithAPackageAndAnExtraItem)
{
    TFSjDj w;
    w.show();
    // With no person loaded, saving is disabled and adding a package is refused.
    EXPECT_FALSE(w.BtnSave->isEnabled());
    addPackage(w, "入职套餐");
    EXPECT_EQ(dialogs.last().text, "请先登记或者查询体检个人信息！");

    w.BtnSjDjClick();
    // While a new person is typed, the new-person button is off and saving is on.
    EXPECT_FALSE(w.BtnSjDj->isEnabled());
    EXPECT_TRUE(w.BtnSave->isEnabled());
    newPerson(w, "散客甲", "男");
    const int id = int(db.scalar("select id from tjian_ryuan where xming='散客甲'").toInteger());
    // Saving shows the new archive number, which is the person's id, and the clerk's name from the
    // session.
    EXPECT_EQ(w.EdtDah->text(), QString::number(id));
    EXPECT_EQ(dialogs.last().text, SqlText::format("个人信息保存成功！档案号：%d。请登记体检项目！", id));
    EXPECT_TRUE(w.BtnSjDj->isEnabled());
    EXPECT_EQ(w.EdtSfy->text(), "王红");

    // A package for women only is refused, naming its sex.
    addPackage(w, "女性套餐");
    // The person is 男, so the package limited to 女 is refused with its sex in the message.
    EXPECT_EQ(dialogs.last().text, "登记体检人的性别与此套餐的适用性别（女）不符，请重新选择！");
    addPackage(w, "入职套餐");
    addItem(w, "内科检查");  // chosen already with the package
    EXPECT_EQ(dialogs.last().text, "此项目已经存在，不要重复添加！");
    // Single items are not checked against sex, so the women's item is added.
    addItem(w, "妇科检查");  // no sex check for single items
    EXPECT_EQ(w.Items.query().recordCount(), 3);
    // Three items: 20 + 30 + 50 = 100 in the price column's summary.
    EXPECT_EQ(w.cxGrdItems->summaryText(1), "100.00");

    w.BtnOkClick();
    // The register press checks the zone before the category.
    EXPECT_EQ(dialogs.last().text, "请选择本次体检分区！");
    choose(w.CmbTjfq, "贵宾区");
    w.BtnOkClick();
    EXPECT_EQ(dialogs.last().text, "请选择本次体检类别！");
    register_(w);
    EXPECT_EQ(dialogs.last().text, "散检人员登记成功！");
    // 0-42 is the walk-in counter 41 plus one.
    EXPECT_EQ(w.LblTjhao->text(), "本次体检号：0-42");
    const auto v = db.query("select jzlxing, jzbzhi, jzsjian, sfsjian, tcid, ryid, sfyuan from tjian_sfei_main "
                            "where tjhao='0-42'");
    ASSERT_EQ(v.rows.size(), 1u);
    // A walk-in visit is stored with jzlxing 1 and jzbzhi 1, a jzsjian equal to sfsjian, the
    // package, the person and the clerk.
    EXPECT_EQ(v.value(0, "jzlxing").toInteger(), 1);
    EXPECT_EQ(v.value(0, "jzbzhi").toInteger(), 1);
    EXPECT_EQ(v.value(0, "jzsjian").toDateTime(), v.value(0, "sfsjian").toDateTime());
    EXPECT_EQ(v.value(0, "tcid").toInteger(), general);
    EXPECT_EQ(v.value(0, "ryid").toInteger(), id);
    EXPECT_EQ(v.value(0, "sfyuan").toString(), "王红");
    EXPECT_EQ(count("select count(*) from tjian_sfei_sub"), 3);

    // A second press does not register the same person again.
    EXPECT_FALSE(w.BtnOk->isEnabled());
    shot(&w, "TFSjDj");
    // Nor does a press after another person was found but not yet saved:
    // the archive number and items shown were the first person's.
    const int other = db.addPerson({.name = "散客丙", .sex = "男"});
    modals.then([&](QDialog*) {
        type(w.search()->EdtId, QString::number(other));
        w.search()->BtnQueryClick();
        doubleClick(w.search()->cxGrdRyuan, 0);
    });
    // The search finds another person who is not saved: the form is emptied and the button enabled
    // again, but a press fails and writes no second visit.
    w.BtnFjDjClick();
    EXPECT_TRUE(w.BtnOk->isEnabled());
    EXPECT_TRUE(w.EdtDah->text().isEmpty());
    EXPECT_FALSE(w.Items.query().isOpen());
    dialogs.answer(true);
    w.BtnOkClick();
    EXPECT_EQ(dialogs.last().text, "散检人员登记失败：请先登记或者查询体检个人信息！");
    EXPECT_EQ(count("select count(*) from tjian_sfei_main"), 1);
    // Abandons the half-loaded person before the next one.
    w.BtnCancelEditClick();

    newPerson(w, "散客乙", "女");
    EXPECT_TRUE(w.BtnOk->isEnabled());
    EXPECT_EQ(w.Items.query().recordCount(), 0);
    // A package whose every item is chosen already is refused; one without
    // items adds nothing and says nothing.
    addPackage(w, "入职套餐");
    dialogs.clear();
    addPackage(w, "入职套餐");
    EXPECT_EQ(dialogs.last().text, "此项目已经存在，不要重复添加！");
    db.addPackage({.name = "空套餐", .price = 0, .zhxmids = {}});
    w.QryTcan.refresh();
    dialogs.clear();
    // A package with no items adds nothing and shows no message, leaving two items.
    addPackage(w, "空套餐");
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(w.Items.query().recordCount(), 2);
}

// A chosen item is taken off by a double click (after a question) or by
// 删除 of the list's menu for the rows selected; the visit is charged what
// is left.
TEST_F(IndividualWindow, ChosenItemsAreRemovedByDoubleClickOrByTheMenusDelete)
{
    TFSjDj w;
    w.show();
    newPerson(w, "散客丁", "女");
    addPackage(w, "入职套餐");
    addItem(w, "妇科检查");
    ASSERT_EQ(column(w.cxGrdItems, 0), (QStringList{"内科检查", "心电图", "妇科检查"}));

    dialogs.answer(false);
    // Row 1 is 心电图; answering No keeps all three rows.
    doubleClick(w.cxGrdItems, 1);
    EXPECT_EQ(dialogs.last().text, "是否删除此体检项目？");
    EXPECT_EQ(dialogs.last().caption, "确认信息");
    EXPECT_EQ(w.Items.query().recordCount(), 3);
    dialogs.answer(true);
    doubleClick(w.cxGrdItems, 1);
    EXPECT_EQ(column(w.cxGrdItems, 0), (QStringList{"内科检查", "妇科检查"}));
    // What is left costs 20 + 50 = 70.
    EXPECT_EQ(w.cxGrdItems->summaryText(1), "70.00");

    // 删除 of the pop-up menu: the grid's own delete of the rows selected.
    auto* menu = w.cxGrdItems->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().value(0)->text(), "删除(&D)");
    w.cxGrdItems->selectRows({1});
    dialogs.answer(true);
    menu->actions()[0]->trigger();
    EXPECT_EQ(column(w.cxGrdItems, 0), QStringList{"内科检查"});

    register_(w);
    EXPECT_EQ(dialogs.last().text, "散检人员登记成功！");
    // Only item a, 内科检查, is charged.
    EXPECT_EQ(count(SqlText::format("select count(*) from tjian_sfei_sub where zhxmid=%d", a)), 1);
    EXPECT_EQ(count("select count(*) from tjian_sfei_sub"), 1);
}

TEST_F(IndividualWindow, TheVisitsPackageIsTheFirstAddedToAnEmptyTable)
{
    // Each case lists its adds in order and whether the visit's tcid should be the 入职套餐 package
    // rather than 0.
    struct Case {
        const char* what;
        std::vector<std::pair<bool, const char*>> adds;  // package?, name
        bool expectGeneral;
    };
    const Case cases[] = {
        {"one package", {{true, "入职套餐"}}, true},
        {"a package, then single items", {{true, "入职套餐"}, {false, "妇科检查"}}, true},
        {"two packages", {{true, "入职套餐"}, {true, "女性套餐"}}, false},
        {"single items only", {{false, "内科检查"}}, false},
    };
    TFSjDj w;
    w.show();
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        // Each case registers a new 女 person, so 女性套餐 is allowed; the latest visit by id is read
        // back.
        newPerson(w, "某女", "女");
        for (const auto& [package, name] : tc.adds) {
            if (package)
                addPackage(w, name);
            else
                addItem(w, name);
        }
        register_(w);
        ASSERT_EQ(dialogs.last().text, "散检人员登记成功！");
        EXPECT_EQ(db.scalar("select tcid from tjian_sfei_main order by id desc").toInteger(),
                  tc.expectGeneral ? general : 0);
    }
}

TEST_F(IndividualWindow, AUnitsStaffMemberIsNumberedFromTheUnit)
{
    TFSjDj w;
    w.show();
    // A person of 华信科技, so the unit's own package is offered as well.
    newPerson(w, "员工", "男", "华信科技");
    // The unit's packages are offered beside the personal ones.
    EXPECT_TRUE(w.QryTcan.locate("mcheng", "华信套餐"));
    addPackage(w, "华信套餐");
    register_(w);
    const QString number = SqlText::format("%d-16", unit);
    EXPECT_EQ(w.LblTjhao->text(), "本次体检号：" + number);
    const auto v = db.query(SqlText::format("select jzbzhi, jzsjian, tjfqid from tjian_sfei_main where tjhao='%s'",
                                            number));
    ASSERT_EQ(v.rows.size(), 1u);
    // A unit visit is stored with jzbzhi 0, no jzsjian and the chosen zone, and the walk-in
    // counter stays at 41.
    EXPECT_EQ(v.value(0, "jzbzhi").toInteger(), 0);
    EXPECT_TRUE(v.value(0, "jzsjian").isNull());
    EXPECT_EQ(v.value(0, "tjfqid").toInteger(), db.scalar("select id from tjian_tjfqu where mcheng='贵宾区'").toInteger());
    EXPECT_EQ(db.scalar("select zhi from tjian_csszhi where jian='散检最大体检号'").toString(), "41");
}

TEST_F(IndividualWindow, RepeatVisitThroughThePersonSearch)
{
    // The apostrophe in the name exercises the quoting of the search text.
    const int found = db.addPerson({.name = "O'Neil 周", .sex = "男"});
    const int registered = db.addPerson({.name = "已登记", .sex = "男"});
    db.execute(SqlText::format("update tjian_ryuan set djbzhi=1, pyjma='YDJ' where id=%d", registered));
    TFSjDj w;
    w.show();
    TFRyCx* s = w.search();
    modals.then([&](QDialog*) {
        // A non-numeric archive number is refused before any query.
        type(s->EdtId, "12a");
        s->BtnQueryClick();
        EXPECT_EQ(dialogs.last().text, "档案号只能是数字，请重新输入！");
        type(s->EdtId, "");
        type(s->EdtXming, "O'Neil");
        s->BtnQueryClick();
        ASSERT_EQ(s->QryRyuan.recordCount(), 1);
        shot(s, "TFRyCx");
        doubleClick(s->cxGrdRyuan, 0);
    });
    w.BtnFjDjClick();
    // The found person is loaded for editing; saving keeps the same archive number.
    EXPECT_EQ(w.QryRyuan.state(), tj::db::Query::State::Edit);
    EXPECT_EQ(w.EdtXming->text(), "O'Neil 周");
    w.BtnSaveClick();
    EXPECT_EQ(w.EdtDah->text(), QString::number(found));

    // A person registered already is refused and the form emptied.
    modals.then([&](QDialog*) {
        type(s->EdtXming, "");
        // Lower-case ydj finds the person whose initials are YDJ and whose djbzhi is 1.
        type(s->EdtPyjma, "ydj");
        s->BtnQueryClick();
        ASSERT_EQ(s->QryRyuan.recordCount(), 1);
        doubleClick(s->cxGrdRyuan, 0);
    });
    w.BtnFjDjClick();
    // A registered person is refused, the number cleared and the person query closed.
    EXPECT_EQ(dialogs.last().text, "此人已经登记过了，请重新选择！");
    EXPECT_TRUE(w.EdtDah->text().isEmpty());
    EXPECT_FALSE(w.QryRyuan.isOpen());
}

TEST(PersonSearch, TypedTextIsQuotedAndMatchedLiterally)
{
    // Condition starts from 1=1 and appends one clause per nonempty field.
    EXPECT_EQ(TFRyCx::Condition("", "", ""), "1=1");
    // The id is trimmed and written as a number.
    EXPECT_EQ(TFRyCx::Condition(" 12 ", "", ""), "1=1 and id=12 ");
    // A quote is doubled, and the name and initials are matched as substrings.
    EXPECT_EQ(TFRyCx::Condition("", "O'Neil", "zs"),
              "1=1 and xming like '%O''Neil%'  and pyjma like '%zs%' ");
    // % and _ are bracketed so they match themselves.
    EXPECT_EQ(TFRyCx::Condition("", "50%_", ""), "1=1 and xming like '%50[%][_]%' ");
    // An id that is not a plain number, whether it holds an operator or a minus sign, gives no
    // condition.
    EXPECT_FALSE(TFRyCx::Condition("1 or 1=1", "", "").has_value());
    EXPECT_FALSE(TFRyCx::Condition("-1", "", "").has_value());
}
