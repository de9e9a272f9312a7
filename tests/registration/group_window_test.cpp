// The group registration window driven as a clerk would: the single
// registration with its refusals and guide sheet, the staff list's import,
// duplicate names, deletion and the withdrawal of today's registrations.
#include "platform/db/SqlText.h"
#include "platform/report/Output.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/MaintenanceController.h"
#include "registration/StaffList.h"
#include "registration/TFTjDj.h"
#include "registration/TFTjDj_Add.h"
#include "registration/TFTjDj_Dj.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include "platform/ui/DateEdit.h"
#include <QLabel>
#include <QTabWidget>

using namespace tj::registration;
using tj::db::SqlText;
using tj::report::Output;
using tj::report::OutputCapture;

namespace {

class GroupWindow : public tj::test::WindowTest {
protected:
    void SetUp() override
    {
        // The centre name set here is one of the texts expected on the guide sheet.
        auto& s = tj::core::Session::current();
        s.CurrentUserId = db.administratorId();
        s.CurrentUserName = "王红";
        s.CentreName = "岚川体检中心";
        const int ks = db.addDepartment("检验科");
        const int hb = db.addItem({.ksid = ks, .name = "血红蛋白", .normal = "135"});
        blood = db.addCombinedItem({.ksid = ks, .name = "血常规", .price = 100, .members = {hb}});
        liver = db.addCombinedItem({.ksid = ks, .name = "肝功能", .price = 100, .members = {hb}});
        sugar = db.addCombinedItem({.ksid = ks, .name = "血糖", .price = 100, .members = {hb}});
        // An existing zone is reused; a read of 0 means none was found, so one is inserted and the
        // largest id taken as its id.
        zone = int(db.scalar("select id from tjian_tjfqu").toInteger());
        if (zone == 0) {
            db.execute("insert into tjian_tjfqu(mcheng) values('一区')");
            zone = int(db.scalar("select max(id) from tjian_tjfqu").toInteger());
        }
        db.execute("insert into tjian_tjlbie(mcheng) values('健康体检')");
        unit = db.addUnit({.name = "东方机械", .settlement = 2, .tjfqid = zone});
        // The initials DFJX let the filter text df find this unit, and maxtjhao 7 makes its next
        // visit number the unit id followed by -8.
        db.execute(SqlText::format("update tjian_dwei set pyjma='DFJX', maxtjhao=7 where id=%d", unit));
        db.addUnit({.name = "华信科技"});
        // Sold at 250 while its three members cost 100 each, so choosing it shows 250 as the
        // package price and 300 as the amount.
        pkg = db.addPackage({.name = "职工套餐", .price = 250, .zhxmids = {blood, liver, sugar}, .dwid = unit});
        // Three staff, so the unit label reads 3人 when the list opens.
        for (const char* n : {"张三", "李四", "王五"})
            staff << db.addPerson({.name = n, .dwid = unit});
    }

    // The window shown with the unit's staff list open on page 2.
    void openUnit(TFTjDj& w)
    {
        w.show();
        // The unit is found in the unit query and the grid moved to that record; the double click
        // then opens its staff list, and the assert records a failure if page 2 did not become
        // current.
        ASSERT_TRUE(w.QryDwei.locate("id", unit));
        w.cxGrdDwei->setCurrentRow(w.QryDwei.recNo());
        w.cxGrdDweiDblClick();
        ASSERT_EQ(w.PgCtrl->currentWidget(), w.TabRyuan);
    }
    void select(TFTjDj& w, std::initializer_list<int> ids)
    {
        // Each id is located in the staff query and its record number collected, since the grid
        // selects by row rather than by id.
        std::vector<int> rows;
        for (int id : ids) {
            EXPECT_TRUE(w.QryRyuan.locate("id", id));
            rows.push_back(w.QryRyuan.recNo());
        }
        w.cxGrdRyuan->selectRows(rows);
    }
    void choosePackageAndCategory(TFTjDj& w)
    {
        // These are the two choices the single registration checks before it looks at the persons.
        choose(w.CmbTcan, "职工套餐");
        choose(w.CmbTjlb, "健康体检");
    }

    // Ids written by SetUp; staff holds the three persons in the order 张三, 李四, 王五.
    int blood = 0, liver = 0, sugar = 0, zone = 0, unit = 0, pkg = 0;
    QList<int> staff;
};

}  // namespace

// Walks the refusals in the order the button reaches them: package, category, the number of
// persons, then the confirmation. A registration then writes the visit and sends the guide sheet.
TEST_F(GroupWindow, SingleRegistrationRefusesInOrderSpreadsFirstAndPrintsTheGuideSheet)
{
    TFTjDj w;
    openUnit(w);
    EXPECT_EQ(w.LblDwei->text(), "当前单位：东方机械(3人)");
    // The unit was added with settlement 2, which the grid draws as 记帐.
    EXPECT_EQ(w.cxGrdDwei->displayText(w.QryDwei.recNo(), w.cxGrdDwei->columnIndex("jzlxing")), "记帐");
    select(w, {staff[0]});

    // With no package chosen, the first refusal names the package and moves focus to its box.
    w.BtnDjclClick();
    EXPECT_EQ(dialogs.last().text, "请选择本次体检套餐！");
    EXPECT_EQ(dialogs.last().caption, "警告信息");
    EXPECT_EQ(w.focusWidget(), w.CmbTcan);
    choose(w.CmbTcan, "职工套餐");
    EXPECT_EQ(w.EdtTcJge->text(), "250.00");
    // The amount is the sum of the three members, 3 × 100 = 300, while the package price shows
    // 250.
    EXPECT_EQ(w.EdtSsHji->text(), "300.00");
    w.BtnDjclClick();
    EXPECT_EQ(dialogs.last().text, "请选择本次体检类别！");
    EXPECT_EQ(w.focusWidget(), w.CmbTjlb);
    choose(w.CmbTjlb, "健康体检");

    // Two persons: refused, but the typed price is spread already.
    type(w.EdtTcJge, "240");
    select(w, {staff[0], staff[1]});
    w.BtnDjclClick();
    EXPECT_EQ(dialogs.last().text, "此功能只能选择单个人员进行登记！");
    // The typed 240 was spread over the items before the count was checked: the amount becomes 240
    // and the discount 300 − 240 = 60.
    EXPECT_EQ(w.EdtSsHji->text(), "240.00");
    EXPECT_EQ(w.EdtYhJe->text(), "60.00");
    EXPECT_EQ(count("select count(*) from tjian_sfei_main"), 0);

    // Nobody selected: refused instead of a success that wrote nothing.
    w.cxGrdRyuan->selectRows({});
    w.BtnDjclClick();
    EXPECT_EQ(dialogs.last().text, "没有选择要登记的人员！");
    EXPECT_EQ(count("select count(*) from tjian_sfei_main"), 0);

    // No to the confirmation writes nothing.
    select(w, {staff[1]});
    dialogs.answer(false);
    w.BtnDjclClick();
    EXPECT_EQ(dialogs.last().text, "是否确定将选择的人员进行登记处理？");
    EXPECT_EQ(count("select count(*) from tjian_sfei_main"), 0);

    OutputCapture capture;
    dialogs.answer(true);
    w.BtnDjclClick();
    EXPECT_EQ(dialogs.last().text, "所选人员登记成功！");
    EXPECT_EQ(dialogs.last().caption, "提示信息");
    // The unit's maxtjhao was 7, so the first visit number is the unit id, a dash and 8.
    const QString number = SqlText::format("%d-8", unit);
    EXPECT_EQ(count(SqlText::format("select ryid from tjian_sfei_main where tjhao='%s'", number)), staff[1]);
    EXPECT_EQ(count(SqlText::format("select tcid from tjian_sfei_main where tjhao='%s'", number)), pkg);
    // The charges add up to the typed 240, not the package's 250 or the items' 300.
    EXPECT_EQ(db.scalar("select sum(ssje) from tjian_sfei_sub").toCurrency(), tj::db::Currency::fromInteger(240));
    // The list is reopened on the person, now drawn as registered.
    EXPECT_EQ(w.QryRyuan.field("id").asInteger(), staff[1]);
    EXPECT_TRUE(w.cxGrdRyuan->rowBackground(w.QryRyuan.recNo()).has_value());

    // With the preview box as it opened, the sheet goes to a preview. Page 0 must carry the
    // centre, the title, the number, the person, the unit and each of the three items.
    ASSERT_EQ(capture.sent.size(), 1u);
    EXPECT_EQ(capture.sent[0].how, Output::Preview);
    const QStringList texts = capture.sent[0].document.texts(0);
    for (const QString& t : {QString("岚川体检中心"), QString("导检单"), number, QString("李四"), QString("东方机械"),
                             QString("血常规"), QString("肝功能"), QString("血糖")})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    // The printed sheet is logged once against the visit number.
    EXPECT_EQ(count(SqlText::format("select count(*) from tjian_dy_djdan where tjhao='%s'", number)), 1);

    // A registered person is refused; a second person with the same price is
    // charged the same rows (nothing left to spread).
    dialogs.answer(true);
    // 李四 is still the selection and is now registered, so the press is refused.
    w.BtnDjclClick();
    EXPECT_EQ(dialogs.last().text, "所选人员有已经登记的人员，请去掉已经登记人员再登记！");
    // Unchecking the preview sends the next sheet straight to the printer without a dialog, as the
    // second capture shows.
    w.ChkPreview->setChecked(false);
    select(w, {staff[2]});
    dialogs.answer(true);
    w.BtnDjclClick();
    EXPECT_EQ(dialogs.last().text, "所选人员登记成功！");
    // 480 = 240 for each of the two persons: the second is charged from the rows already spread.
    EXPECT_EQ(db.scalar("select sum(ssje) from tjian_sfei_sub").toCurrency(), tj::db::Currency::fromInteger(480));
    ASSERT_EQ(capture.sent.size(), 2u);
    EXPECT_EQ(capture.sent[1].how, Output::PrintNoDialog);
    shot(&w, "TFTjDj_staff");
}

// The batch window shares the working table. Closed with 取消 after it
// loaded a package of its own, it leaves this window's items as they were:
// the typed package price, already spread, is what the next person is
// charged.
TEST_F(GroupWindow, TheBatchWindowCancelledKeepsTheTypedPriceAndItsSpreading)
{
    // The lowest item id serves as the member of the new 视力 item, which is priced 30 and put in a
    // second unit package.
    const int hb = int(db.scalar("select min(id) from tjian_xmu").toInteger());
    const int eye = db.addCombinedItem({.ksid = int(db.scalar("select ksid from tjian_xmu").toInteger()), .name = "视力",
                                        .price = 30, .members = {hb}});
    db.addPackage({.name = "简易套餐", .price = 30, .zhxmids = {eye}, .dwid = unit});
    TFTjDj w;
    openUnit(w);
    choosePackageAndCategory(w);
    type(w.EdtTcJge, "240");
    select(w, {staff[0]});
    dialogs.answer(false);
    // The confirmation answered No still leaves the typed 240 spread over the items.
    w.BtnDjclClick();  // spreads, then No
    ASSERT_EQ(w.EdtSsHji->text(), "240.00");

    select(w, {staff[1], staff[2]});
    // Inside the batch window a different package is loaded, then the window is rejected as 取消
    // would.
    modals.then([&](QDialog* d) {
        choose(static_cast<TFTjDj_Dj*>(d)->CmbTcan, "简易套餐");
        d->reject();
    });
    w.BBtnDjClick();
    // No modal left waiting shows the batch window was opened and its handler ran.
    EXPECT_FALSE(modals.pending());
    // The typed text is untouched and unformatted, and the spread amounts still read 240 and 60.
    EXPECT_EQ(w.EdtTcJge->text(), "240");
    EXPECT_EQ(w.EdtSsHji->text(), "240.00");
    EXPECT_EQ(w.EdtYhJe->text(), "60.00");

    select(w, {staff[0]});
    w.ChkPrintDjd->setChecked(false);
    dialogs.answer(true);
    w.BtnDjclClick();
    EXPECT_EQ(dialogs.last().text, "所选人员登记成功！");
    EXPECT_EQ(db.scalar("select sum(ssje) from tjian_sfei_sub").toCurrency(), tj::db::Currency::fromInteger(240));
    // None of the batch window's 视力 rows reached this visit.
    EXPECT_EQ(count(SqlText::format("select count(*) from tjian_sfei_sub where zhxmid=%d", eye)), 0);
}

TEST_F(GroupWindow, StaffEditorChecksInOrderAndSavesWithTheUnit)
{
    TFTjDj w;
    openUnit(w);
    // The editor is taken before it is shown, so both modal handlers work on the same dialog.
    TFTjDj_Add* e = w.editor();
    modals.then([&](QDialog*) {
        // The unit is cleared in the editor's record and the editors reloaded, so the first check,
        // the unit, can be reached.
        e->Maint->set().setField("dwid", tj::db::Value());
        // Fixture for the group window: one unit, 东方机械, with three staff and a package of three
        // combined items at 100 each, sold at 250 as a whole. It also adds a category, a zone and
        // a second unit, so the unit list has two rows.
        e->Maint->loadEditors();
        // Each press stops at the first empty required field, in the order unit, name, sex, age;
        // the name refusal also moves focus to the name box.
        e->BtnOkClick();
        EXPECT_EQ(dialogs.last().text, "所属单位不能为空！");
        choose(e->Edt.CmbDwid, "东方机械");
        e->BtnOkClick();
        EXPECT_EQ(dialogs.last().text, "姓名不能为空！");
        EXPECT_EQ(e->focusWidget(), e->Edt.EdtXming);
        type(e->Edt.EdtXming, "赵小六");
        e->BtnOkClick();
        EXPECT_EQ(dialogs.last().text, "性别不能为空！");
        choose(e->Edt.CmbXbie, "女");
        e->BtnOkClick();
        EXPECT_EQ(dialogs.last().text, "年龄不能为空！");
        type(e->Edt.EdtNling, "33");
        // Entering the initials box fills it from the name typed: 赵小六 gives ZXL.
        enter(e->Edt.EdtPyjma);
        EXPECT_EQ(e->Edt.EdtPyjma->text(), "ZXL");
        shot(e, "TFTjDj_Add");
        e->BtnOkClick();
    });
    w.BBtnAddClick();
    EXPECT_FALSE(modals.pending());
    // The new row is saved under the unit chosen in the editor, with the age typed.
    const auto rs = db.query("select dwid, xbie, nling, pyjma from tjian_ryuan where xming='赵小六'");
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.value(0, "dwid").toInteger(), unit);
    EXPECT_EQ(rs.value(0, "nling").toInteger(), 33);

    // Cancelling the editor leaves the row as it was.
    select(w, {staff[0]});
    // Rejecting the editor after a name change must write nothing and leave the staff query
    // browsing rather than editing.
    modals.then([&](QDialog* d) {
        type(e->Edt.EdtXming, "改掉");
        d->reject();
    });
    w.BBtnEditClick();
    EXPECT_EQ(db.scalar(SqlText::format("select xming from tjian_ryuan where id=%d", staff[0])).toString(), "张三");
    EXPECT_EQ(w.QryRyuan.state(), tj::db::Query::State::Browse);
}

TEST_F(GroupWindow, DeleteKeepsPersonsWithVisitsAndNamesThem)
{
    // Only 张三 has a visit, numbered like a unit visit.
    db.addVisit({.ryid = staff[0], .tjhao = SqlText::format("%d-1", unit), .zhxmids = {blood}});
    TFTjDj w;
    openUnit(w);
    select(w, {staff[0], staff[1]});
    dialogs.answer(true);
    w.BBtnDelClick();
    // One question, defaulting to Yes, covers all selected rows. Each person with a visit is then
    // named in a refusal, while the rest are deleted.
    EXPECT_EQ(dialogs.shown()[0].text, "是否删除所选记录？");
    EXPECT_TRUE(dialogs.shown()[0].defaultYes);
    EXPECT_EQ(dialogs.last().text, "张三 已经有体检记录，不能删除！");
    EXPECT_EQ(count(SqlText::format("select count(*) from tjian_ryuan where id=%d", staff[0])), 1);
    EXPECT_EQ(count(SqlText::format("select count(*) from tjian_ryuan where id=%d", staff[1])), 0);
    // The list is reread: three staff minus 李四 leaves two rows.
    EXPECT_EQ(w.QryRyuan.recordCount(), 2);
}

TEST_F(GroupWindow, DuplicateNamesAndTheUnitFilter)
{
    // With the fixture's staff this gives 张三 twice and 李四 four times.
    for (const char* n : {"张三", "李四", "李四", "李四"})
        db.addPerson({.name = n, .dwid = unit});
    // DuplicateNames joins one entry per repeated name with a full-width comma, so two names give
    // two parts.
    EXPECT_EQ(DuplicateNames(db.connection(), unit).split("，").size(), 2);
    TFTjDj w;
    openUnit(w);
    w.BBtnCmClick();
    EXPECT_EQ(dialogs.last().caption, "警告信息");
    // The order of the two entries is not fixed, so either is accepted.
    EXPECT_TRUE(dialogs.last().text == "发现重名：张三(重复2次)，李四(重复4次)"
                || dialogs.last().text == "发现重名：李四(重复4次)，张三(重复2次)")
        << dialogs.last().text.toStdString();
    // Only 王五 is left, so no name repeats and the message becomes a hint.
    db.execute("delete from tjian_ryuan where xming in ('张三', '李四')");
    w.BBtnCmClick();
    EXPECT_EQ(dialogs.last().text, "无重名！");
    EXPECT_EQ(dialogs.last().caption, "提示信息");

    w.PgCtrl->setCurrentWidget(w.TabDwei);
    // df matches the unit's initials DFJX; column 1 of the unit grid holds the names.
    type(w.EdtDwJm, "df");
    w.BtnDwCxClick();
    EXPECT_EQ(column(w.cxGrdDwei, 1), QStringList{"东方机械"});
    type(w.EdtDwJm, "");
    w.BtnDwCxClick();
    // An empty filter lists both units again.
    EXPECT_EQ(w.cxGrdDwei->rowCount(), 2);
}

TEST_F(GroupWindow, ImportFromTheWindowReloadsTheList)
{
    TFTjDj w;
    openUnit(w);
    // A cancelled file dialog writes nothing and shows no message.
    w.BBtnImportClick();  // the file dialog cancelled: nothing happens
    EXPECT_TRUE(dialogs.shown().empty());
    dialogs.chooseFile(QStringLiteral(TJ_TEST_DATA_DIR "/registration/staff_import.xls"));
    w.BBtnImportClick();
    EXPECT_EQ(dialogs.last().text, "全部人员导入成功！");
    // The staff list and the label's count are both reread after the import, going from 3 to 6.
    EXPECT_EQ(w.QryRyuan.recordCount(), 6);
    EXPECT_EQ(w.LblDwei->text(), "当前单位：东方机械(6人)");
}

// Today's registrations withdrawn person by person: a visit of another
// day or with an examined result stays, and one that fails to go leaves
// that person whole while the others are withdrawn.
TEST_F(GroupWindow, CancellingTodaysRegistrations)
{
    // Today is taken from the database clock, so visits dated with it count as today's
    // registrations.
    const QDateTime now = db.scalar("select getdate()").toDateTime();
    const QString today = now.toString("yyyy-MM-dd hh:mm:ss");
    const int a = staff[0], b = staff[1], c = staff[2];
    const int d = db.addPerson({.name = "赵六", .dwid = unit});
    // a has today's visit with two items; b a visit of another day; c today's visit with a result
    // marked examined; d today's visit whose removal the database refuses.
    db.addVisit({.ryid = a, .tjhao = "1-1", .zhxmids = {blood, liver}, .registeredAt = today});
    db.addVisit({.ryid = b, .tjhao = "1-2", .zhxmids = {blood}, .registeredAt = "2020-01-01 08:00:00"});
    db.addVisit({.ryid = c, .tjhao = "1-3", .zhxmids = {blood}, .registeredAt = today});
    db.execute("update tjian_jguo set jcbzhi=1 where tjhao='1-3'");
    db.addVisit({.ryid = d, .tjhao = "1-4", .zhxmids = {blood}, .registeredAt = today});

    // The database refuses to remove the visit of 1-4 (a lock, a lost line).
    db.refuse("delete", "tjian_sfei_main", "the row is locked",
              SqlText::format("old.id=%d", int(db.scalar("select id from tjian_sfei_main where tjhao='1-4'").toInteger())));

    // The persons are handled in the order given, their names used in the messages; only a is
    // withdrawn.
    const CancelOutcome out = CancelTodaysRegistrations(db.connection(), {{a, "张三"}, {b, "李四"}, {c, "王五"}, {d, "赵六"}}, now);
    EXPECT_EQ(out.cancelled, 1);
    ASSERT_EQ(out.refusals.size(), 3);
    // The refusals keep the input order b, c, d. The failed one carries the visit number and,
    // after the colon, the database's reason.
    EXPECT_EQ(out.refusals[0], "李四 当天未登记，不能取消登记！");
    EXPECT_EQ(out.refusals[1], "王五 已经参加体检（体检号：1-3），不能取消登记！");
    EXPECT_TRUE(out.refusals[2].startsWith("赵六 取消登记失败（体检号：1-4）：")) << out.refusals[2].toStdString();
    // For a, the visit, its results and the registered flag djbzhi are all gone.
    EXPECT_EQ(count("select count(*) from tjian_sfei_main where tjhao='1-1'"), 0);
    EXPECT_EQ(count("select count(*) from tjian_jguo where tjhao='1-1'"), 0);
    EXPECT_EQ(count(SqlText::format("select djbzhi from tjian_ryuan where id=%d", a)), 0);
    // The failed one is whole: visit, charges, results and flag.
    EXPECT_EQ(count("select count(*) from tjian_sfei_sub s inner join tjian_sfei_main m on m.id=s.sfid "
                    "where m.tjhao='1-4'"), 1);
    EXPECT_EQ(count("select count(*) from tjian_jguo where tjhao='1-4'"), 1);
    EXPECT_EQ(count(SqlText::format("select djbzhi from tjian_ryuan where id=%d", d)), 1);
    // The visits of b and c stay.
    EXPECT_EQ(count("select count(*) from tjian_sfei_main where tjhao in ('1-2', '1-3')"), 2);

    // From the window, the visit no longer refused: the question, then one
    // message listing the refusals.
    db.allow("tjian_sfei_main");
    TFTjDj w;
    openUnit(w);
    w.cxGrdRyuan->selectRows({});
    w.BBtnQxDjClick();
    EXPECT_EQ(dialogs.last().text, "没有选择要取消登记的人员！");
    select(w, {b, d});
    dialogs.answer(true);
    w.BBtnQxDjClick();
    // The question is the second-last message. The last lists only 李四, since d's withdrawal
    // succeeds this time.
    EXPECT_EQ(dialogs.shown()[dialogs.shown().size() - 2].text, "是否确定将选中人员取消当天的登记？");
    EXPECT_EQ(dialogs.last().text, "李四 当天未登记，不能取消登记！");
    EXPECT_EQ(dialogs.last().caption, "警告信息");
    EXPECT_EQ(count("select count(*) from tjian_sfei_main where tjhao='1-4'"), 0);
    // A new visit for a, dated today, makes a registered again; the refresh redraws the row as
    // registered.
    db.addVisit({.ryid = a, .tjhao = "1-5", .zhxmids = {blood}, .registeredAt = today});
    w.BBtnRefreshClick();
    select(w, {a});
    EXPECT_TRUE(w.cxGrdRyuan->rowBackground(w.QryRyuan.recNo()).has_value());
    dialogs.answer(true);
    w.BBtnQxDjClick();
    EXPECT_EQ(dialogs.last().text, "选中人员全部取消登记成功！");
    EXPECT_EQ(dialogs.last().caption, "提示信息");
    ASSERT_TRUE(w.QryRyuan.locate("id", a));
    // After a successful withdrawal the row loses its registered background.
    EXPECT_FALSE(w.cxGrdRyuan->rowBackground(w.QryRyuan.recNo()).has_value());
}

TEST_F(GroupWindow, PageTwoButtonsWaitForAStaffList)
{
    TFTjDj w;
    w.show();
    // Before a unit is opened these page-two actions are disabled and the unit list's print is
    // enabled; opening a staff list reverses both.
    for (QAction* a : {w.BBtnAdd, w.BBtnDel, w.BBtnImport, w.BBtnDj, w.BBtnQxDj, w.BBtnClose})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(w.BBtnPrintDwei->isEnabled());
    openUnit(w);
    for (QAction* a : {w.BBtnAdd, w.BBtnDel, w.BBtnImport, w.BBtnDj, w.BBtnQxDj, w.BBtnClose})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(w.BBtnPrintDwei->isEnabled());
}
