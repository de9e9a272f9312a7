// Examination number counters that went wrong: set back by hand below the
// numbers issued, or holding text that is no number. A press is refused with
// the number and the repair; the repair sets every counter to at least the
// highest number issued.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "platform/db/SqlText.h"
#include "registration/ExamNumber.h"
#include "registration/RegisterVisits.h"
#include "registration/WorkingItems.h"
#include "support/DbFixture.h"

using namespace tj::registration;
using tj::db::SqlText;

namespace {

// Every registration is given the same fixed time.
const QDateTime T(QDate(2024, 5, 6), QTime(8, 30, 15));
const Operator Clerk{5, QStringLiteral("王")};

// The fixture has one unit and a one-item package, with working tables ready for both unit staff
// and walk-ins.
class Counters : public tj::test::DbTest {
protected:
    void SetUp() override
    {
        const int ks = db.addDepartment("检验科");
        const int hb = db.addItem({.ksid = ks, .name = "血红蛋白", .normal = "135"});
        blood = db.addCombinedItem({.ksid = ks, .name = "血常规", .price = 20, .members = {hb}});
        pkg = db.addPackage({.name = "套餐", .price = 20, .zhxmids = {blood}});
        u = db.addUnit({.name = "东方机械"});
        // The package items are loaded before the individual working table is created and given
        // the combined item.
        LoadPackageItems(db.connection(), pkg);
        CreateWorkingTable(db.connection(), WorkingTable::Individual);
        AddCombinedItemToIndividualItems(db.connection(), blood);
    }

    RegistrationResult registerStaff()
    {
        // Each call adds a new staff member, so every press issues a fresh unit number.
        return RegisterVisits(db.connection(), SingleRegistration{u, db.addPerson({.name = "职工", .dwid = u}), 1, pkg, Clerk, T});
    }
    RegistrationResult registerWalkIn()
    {
        // A walk-in has no unit, so its numbers take the form 0-n, counted by the 散检最大体检号 setting.
        return RegisterVisits(db.connection(),
                              IndividualRegistration{QString::number(db.addPerson({.name = "散客"})), 0, 1, 1, 0, Clerk, T});
    }
    qint64 count(const QString& sql) { return db.scalar(sql).toInteger(); }
    qint64 visits() { return count(QStringLiteral("select count(*) from tjian_sfei_main")); }

    int blood = 0, pkg = 0, u = 0;
};

}  // namespace

TEST_F(Counters, ACounterSetBackIsRefusedWithTheNumberAndRepaired)
{
    // Three of each leaves both counters at 3.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(registerStaff().ok);
        ASSERT_TRUE(registerWalkIn().ok);
    }
    // Set back by hand, as after restoring the unit list from an old copy.
    db.execute(SqlText::format("update tjian_dwei set maxtjhao=1 where id=%d", u));
    db.execute(QStringLiteral("update tjian_csszhi set zhi='2' where jian='散检最大体检号'"));

    // With the counter at 1, the next staff number would be u-2, which was already issued.
    const RegistrationResult staff = registerStaff();
    EXPECT_FALSE(staff.ok);
    const QString number = SqlText::format("%d-2", u);
    EXPECT_TRUE(staff.message.startsWith(QStringLiteral("登记失败：体检号 ") + number + QStringLiteral(" 已经存在")))
        << staff.message.toStdString();
    EXPECT_TRUE(staff.message.contains(QStringLiteral("东方机械"))) << staff.message.toStdString();
    EXPECT_TRUE(staff.message.contains(QStringLiteral("tjtool repair-counters")));
    // The walk-in counter at 2 would issue 0-3, which was also issued.
    const RegistrationResult walkIn = registerWalkIn();
    EXPECT_FALSE(walkIn.ok);
    EXPECT_TRUE(walkIn.message.contains(QStringLiteral("体检号 0-3 已经存在"))) << walkIn.message.toStdString();
    EXPECT_TRUE(walkIn.message.contains(QStringLiteral("散检最大体检号")));
    EXPECT_EQ(visits(), 6);  // nothing of the refused presses was written

    // The check sees both; the repair sets them to the highest numbers issued.
    int lagging = 0;
    for (const CounterState& s : ReadCounters(db.connection()))
        lagging += s.needsRepair() ? 1 : 0;
    EXPECT_EQ(lagging, 2);
    const auto changed = RepairCounters(db.connection());
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(count(SqlText::format("select maxtjhao from tjian_dwei where id=%d", u)), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("select zhi from tjian_csszhi where jian='散检最大体检号'")).toString(), QStringLiteral("3"));
    // A second repair changes nothing.
    EXPECT_TRUE(RepairCounters(db.connection()).empty());

    // After the repair at 3, both sequences continue with 4.
    EXPECT_EQ(registerStaff().examNumbers, QStringList{SqlText::format("%d-4", u)});
    EXPECT_EQ(registerWalkIn().examNumbers, QStringList{QStringLiteral("0-4")});
}

TEST_F(Counters, ACounterThatIsNoNumberIsAnErrorNotZero)
{
    ASSERT_TRUE(registerWalkIn().ok);
    // Text, empty, negative and fractional values are each refused rather than read as 0.
    for (const char* stored : {"abc", "", "-3", "1.5"}) {
        SCOPED_TRACE(stored);
        db.execute(SqlText::format("update tjian_csszhi set zhi='%s' where jian='散检最大体检号'", stored));
        const RegistrationResult r = registerWalkIn();
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(QStringLiteral("不是有效的号码"))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("repair-counters")));
        EXPECT_EQ(visits(), 1);
    }
    // A negative unit counter is refused too.
    db.execute(SqlText::format("update tjian_dwei set maxtjhao=-1 where id=%d", u));
    EXPECT_FALSE(registerStaff().ok);

    // The repair takes the highest number issued; a unit counter NULL counts as 0.
    RepairCounters(db.connection());
    EXPECT_EQ(db.scalar(QStringLiteral("select zhi from tjian_csszhi where jian='散检最大体检号'")).toString(), QStringLiteral("1"));
    // No staff were registered in this test, so the -1 is raised to 0.
    EXPECT_EQ(count(SqlText::format("select maxtjhao from tjian_dwei where id=%d", u)), 0);
    db.execute(SqlText::format("update tjian_dwei set maxtjhao=NULL where id=%d", u));
    // A NULL counter counts as 0, so the first staff number is 1. The walk-in counter, repaired to
    // 1, issues 0-2.
    EXPECT_EQ(registerStaff().examNumbers, QStringList{SqlText::format("%d-1", u)});
    EXPECT_EQ(registerWalkIn().examNumbers, QStringList{QStringLiteral("0-2")});
}

TEST_F(Counters, NumbersIssuedWithoutAnIndividualCounterRowAreFound)
{
    // A database whose counter row was deleted by hand after numbers were issued.
    ASSERT_TRUE(registerWalkIn().ok);
    ASSERT_TRUE(registerWalkIn().ok);
    db.execute(QStringLiteral("delete from tjian_csszhi where jian='散检最大体检号'"));
    // The individual counter is listed first with unit id 0, and is reported missing with 2 as its
    // highest number issued.
    const auto states = ReadCounters(db.connection());
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front().unitId, 0);
    EXPECT_FALSE(states.front().exists);
    EXPECT_TRUE(states.front().needsRepair());
    EXPECT_EQ(states.front().highestIssued, 2);
    RepairCounters(db.connection());
    // The repair writes the missing row at 2, so the next walk-in gets 0-3.
    EXPECT_EQ(registerWalkIn().examNumbers, QStringList{QStringLiteral("0-3")});
}
