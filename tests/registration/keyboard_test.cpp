// The front desk with the keyboard only, on the demonstration data: a unit
// found by its initials, a staff member registered with the unit package
// and a typed price, the guide sheet printed at once; a walk-in registered
// with a package and an extra item.
#include "platform/db/SqlText.h"
#include "platform/report/Output.h"
#include "platform/ui/LookupBox.h"
#include "registration/TFSjDj.h"
#include "registration/TFTjDj.h"
#include "support/WindowFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QKeyEvent>
#include <QTest>

using namespace tj::registration;
using tj::db::SqlText;

namespace {

class Keyboard : public tj::test::DemoWindowTest {
protected:
    void SetUp() override
    {
        auto& s = tj::core::Session::current();
        s.CurrentUserId = db.administratorId();
        s.CurrentUserName = "王红";
        s.CentreName = "市健康体检中心";
    }
    // A key to whatever has the focus, as the keyboard sends it.
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, k, m);
    }
    // Alt+letter on a button: the button shows itself pressed, then clicks.
    static void alt(Qt::Key k)
    {
        key(k, Qt::AltModifier);
        QTest::qWait(250);
    }
    // Typed text, Chinese as an input method sends it.
    static void text(const QString& t)
    {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        for (const QChar ch : t) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(f, &press);
        }
    }
};

}  // namespace

TEST_F(Keyboard, GroupRegistrationFromTheUnitsInitialsToTheGuideSheet)
{
    TFTjDj w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.EdtDwJm->setFocus();
    text("hx");
    key(Qt::Key_Return);  // runs the filter, the list takes the focus
    ASSERT_EQ(w.cxGrdDwei->rowCount(), 1);
    EXPECT_EQ(w.LblDwei->text(), "当前单位：华信科技有限公司(4人)");
    key(Qt::Key_Return);  // opens the unit's staff
    ASSERT_EQ(w.PgCtrl->currentWidget(), w.TabRyuan);
    key(Qt::Key_Down);    // the second staff member
    EXPECT_EQ(w.selectedStaff().size(), 1u);
    const StaffRef person = w.selectedStaff().front();
    key(Qt::Key_Tab);     // package box
    EXPECT_EQ(QApplication::focusWidget(), w.CmbTcan);
    key(Qt::Key_Down);
    EXPECT_EQ(w.CmbTcan->currentText(), "华信科技员工套餐（男）");
    key(Qt::Key_Tab);     // category box
    key(Qt::Key_Down);
    EXPECT_EQ(w.CmbTjlb->currentText(), "健康体检");
    key(Qt::Key_Tab);     // price box
    EXPECT_EQ(QApplication::focusWidget(), w.EdtTcJge);
    w.EdtTcJge->selectAll();
    text("260");
    key(Qt::Key_Return);  // on to 登记处理
    EXPECT_EQ(QApplication::focusWidget(), w.BtnDjcl);
    tj::report::OutputCapture capture;
    dialogs.answer(true);
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.last().text, "所选人员登记成功！");
    const auto visit = db.query(SqlText::format("select tjhao from tjian_sfei_main where ryid=%d", person.id));
    ASSERT_EQ(visit.rows.size(), 1u);
    EXPECT_EQ(db.scalar(SqlText::format("select sum(s.ssje) from tjian_sfei_sub s inner join tjian_sfei_main m on "
                                        "m.id=s.sfid where m.ryid=%d", person.id)).toCurrency(),
              tj::db::Currency::fromInteger(260));
    ASSERT_EQ(capture.sent.size(), 1u);
    EXPECT_TRUE(capture.sent[0].document.texts(0).contains(visit.rows[0][0].toString()));
    shot(&w, "TFTjDj_demo");
}

TEST_F(Keyboard, AWalkInWithAPackageAndAnExtraItem)
{
    TFSjDj w;
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(QApplication::focusWidget(), w.BtnSjDj);
    key(Qt::Key_Space);  // 首检登记
    EXPECT_EQ(QApplication::focusWidget(), w.EdtXming);
    text("孙小美");
    key(Qt::Key_Return);  // 所属单位: left empty
    key(Qt::Key_Return);  // 性别
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(w.CmbXbie->currentText(), "女");
    w.EdtNling->setFocus();
    text("31");
    alt(Qt::Key_S);  // 保存(&S)
    ASSERT_FALSE(w.EdtDah->text().isEmpty());
    // The package list has the focus: the women's package, then an extra item.
    w.cxGrdTcan->view()->setFocus();
    ASSERT_TRUE(w.QryTcan.locate("mcheng", "标准体检套餐（女）"));
    w.cxGrdTcan->setCurrentRow(w.QryTcan.recNo());
    key(Qt::Key_Return);
    const int packageItems = w.Items.query().recordCount();
    EXPECT_GT(packageItems, 0);
    w.PgCtrl->setCurrentIndex(1);
    w.cxGrdZhxmu->view()->setFocus();
    ASSERT_TRUE(w.QryZhxmu.locate("mcheng", "眼底检查"));
    w.cxGrdZhxmu->setCurrentRow(w.QryZhxmu.recNo());
    key(Qt::Key_Return);
    EXPECT_EQ(w.Items.query().recordCount(), packageItems + 1);
    w.CmbTjlb->setFocus();
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.CmbTjfq);
    key(Qt::Key_Down);
    dialogs.answer(true);
    alt(Qt::Key_O);  // 确定(&O)
    EXPECT_EQ(dialogs.last().text, "散检人员登记成功！");
    EXPECT_EQ(w.LblTjhao->text(), "本次体检号：0-1");
    shot(&w, "TFSjDj_demo");
}
