// The front desk with the keyboard only, on the demonstration data: a unit
// found by its initials, a staff member registered with the unit package
// and a typed price, the guide sheet printed at once; a walk-in registered
// with a package and an extra item. Then a whole day: a unit's staff list
// imported, twenty registered at once with a discount typed per item, their
// guide sheets and laboratory forms printed and read back from PDF, and a
// photo taken and seen in the archive and by the doctor.
#include "platform/capture/CaptureViews.h"
#include "platform/db/SqlText.h"
#include "platform/report/Output.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/PhotoView.h"
#include "registration/TFDaWhu.h"
#include "registration/TFSjDj.h"
#include "registration/TFTjDj.h"
#include "registration/TFTjDj_Dj.h"
#include "registration/TFVideo.h"
#include "registration/WorkingItems.h"
#include "reports/TFPrint_Djd.h"
#include "reports/TFPrint_JySqd.h"
#include "results/TFTjJguo_Fklru.h"
#include "support/FakeCamera.h"
#include "support/PrintedOutput.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTest>
#include <tuple>

using namespace tj::registration;
using tj::db::Currency;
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
    static QWidget* focused() { return QApplication::focusWidget(); }
    static QString focusName()
    {
        QWidget* f = focused();
        return f ? QString::fromLatin1(f->metaObject()->className()) : QStringLiteral("none");
    }
    // Tab (or Shift+Tab) until the focus is in `target`; false after 15 presses.
    static bool tabTo(QWidget* target, bool back = false)
    {
        for (int i = 0; i < 15; ++i) {
            if (focused() == target || (focused() && target->isAncestorOf(focused())))
                return true;
            QTest::keyClick(focused(), back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        }
        return focused() == target;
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

TEST_F(Keyboard, RegistrationsOfAUnitImportedFromItsListAndAWalkIn)
{
    // The unit's list as its office sends it: GBK text, dates in Chinese.
    const QString sheet = db.programFolder() + "/东方机械职工名单.txt";
    {
        QString list = "序号\t部门\t工号\t姓名\t性别\t年龄\t身份证号\t婚姻状况\t分组\t家庭电话\t地址\t出生日期\t办公电话\t手机\r\n";
        const QString surnames = "赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨朱秦尤许何吕施张孔";
        for (int i = 0; i < 25; ++i)
            list += QString("%1\t车间\t%2\t%3\t%4\t%5\t\t已婚\t员工\t\t\t%6年%7月%8日\t\t1380000%9\r\n")
                        .arg(i + 1)
                        .arg(7000 + i)
                        .arg(surnames.mid(i, 1) + (i % 2 ? "建华" : "秀英"))
                        .arg(i % 2 ? "男" : "女")
                        .arg(54 - i)
                        .arg(1970 + i)
                        .arg(i % 12 + 1)
                        .arg(i % 27 + 1)
                        .arg(1000 + i);
        QFile f(sheet);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QStringEncoder gbk("GB18030");
        f.write(QByteArray(gbk(list)));
    }

    // The unit by its initials, its staff list on page 2, the list imported.
    TFTjDj w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(tabTo(w.EdtDwJm, true)) << focusName().toStdString();
    text("df");
    key(Qt::Key_Return);
    ASSERT_EQ(w.cxGrdDwei->rowCount(), 1);
    key(Qt::Key_Return);
    ASSERT_EQ(w.PgCtrl->currentWidget(), w.TabRyuan);
    const int unit = int(db.scalar("select id from tjian_dwei where pyjma like 'DF%'").toInteger());
    const int demoStaff = w.QryRyuan.recordCount();
    dialogs.chooseFile(sheet);
    alt(Qt::Key_I);
    EXPECT_EQ(dialogs.last().text, "全部人员导入成功！");
    ASSERT_EQ(w.QryRyuan.recordCount(), demoStaff + 25);
    EXPECT_EQ(db.scalar("select csrqi from tjian_ryuan where zdybhao='7024'").toDateTime().date(), QDate(1994, 1, 25));

    // The first of them with the unit package at a typed price; the guide
    // sheet comes up at once.
    key(Qt::Key_Home);
    for (int i = 0; i < demoStaff; ++i)
        key(Qt::Key_Down);
    ASSERT_EQ(w.selectedStaff().size(), 1u);
    const StaffRef first = w.selectedStaff().front();
    EXPECT_EQ(first.name, "赵秀英");
    ASSERT_TRUE(tabTo(w.CmbTcan)) << focusName().toStdString();
    key(Qt::Key_Down);
    EXPECT_EQ(w.CmbTcan->currentText(), "东方机械职工体检套餐");
    key(Qt::Key_Tab);
    key(Qt::Key_Down);
    EXPECT_EQ(w.CmbTjlb->currentText(), "健康体检");
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), w.EdtTcJge);
    text("170");
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w.BtnDjcl);
    tj::report::OutputCapture capture;
    dialogs.answer(true);
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.last().text, "所选人员登记成功！");
    const QString firstNumber = SqlText::format("%d-1", unit);
    EXPECT_EQ(db.scalar(SqlText::format("select ryid from tjian_sfei_main where tjhao='%s'", firstNumber)).toInteger(),
              first.id);
    EXPECT_EQ(db.scalar(SqlText::format("select sum(s.ssje) from tjian_sfei_sub s inner join tjian_sfei_main m on "
                                        "m.id=s.sfid where m.tjhao='%s'", firstNumber)).toCurrency(),
              Currency::fromInteger(170));
    ASSERT_EQ(capture.sent.size(), 1u);
    EXPECT_TRUE(capture.sent[0].document.texts(0).contains(firstNumber));
    EXPECT_EQ(count(SqlText::format("select count(*) from tjian_dy_djdan where tjhao='%s'", firstNumber)), 1);

    // The next twenty, selected with Shift+Down, in the batch window with a
    // discount on the first item and a received amount on the second.
    ASSERT_TRUE(tabTo(w.cxGrdRyuan->view(), true)) << focusName().toStdString();
    key(Qt::Key_Down);
    for (int i = 0; i < 19; ++i)
        key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(w.selectedStaff().size(), 20u);
    TFTjDj_Dj* b = w.batchWindow();
    Currency first2, second2, listTotal;
    modals.then([&](QDialog*) {
        QApplication::setActiveWindow(b);
        ASSERT_EQ(focused(), b->CmbTcan);
        key(Qt::Key_Down);
        const tj::db::Query& q = b->Items.query();
        ASSERT_EQ(q.recordCount(), 8);
        const int price = q.fieldIndex("sfjge"), zkou = q.fieldIndex("zkou"), ssje = q.fieldIndex("ssje");
        first2 = q.value(0, price).toCurrency();
        second2 = q.value(1, price).toCurrency();
        key(Qt::Key_Tab);     // into the grid
        key(Qt::Key_Return);  // on to 折扣 of the first item
        text("0.9");
        key(Qt::Key_Return);  // 实收 follows, the focus is on it
        EXPECT_EQ(q.value(0, ssje).toCurrency(), Times(first2, *Currency::fromString("0.9")));
        key(Qt::Key_Return);  // kept: on to the next item's 折扣
        key(Qt::Key_Return);  // 折扣 kept: on to its 实收
        text("8");
        key(Qt::Key_Return);
        EXPECT_EQ(q.value(1, zkou).toCurrency(), Divided(Currency::fromInteger(8), second2));
        EXPECT_EQ(b->cxGrdItems->currentRow(), 2);
        listTotal = b->ItemPriceTotal;
        // Out of the grid to the category, then the button.
        ASSERT_TRUE(tabTo(b->CmbTjlb)) << focusName().toStdString();
        key(Qt::Key_Down);
        ASSERT_TRUE(tabTo(b->BtnDjcl)) << focusName().toStdString();
        // The package price differs from the received total: No keeps everyone unregistered.
        dialogs.answer(false);
        key(Qt::Key_Space);
        EXPECT_EQ(dialogs.last().text, "套餐价格与实收合计不符，是否按套餐价格平均优惠到实收中？");
        EXPECT_FALSE(dialogs.last().defaultYes);
        EXPECT_EQ(count("select count(*) from tjian_sfei_main"), 1);
        dialogs.answer(true);
        dialogs.answer(true);
        key(Qt::Key_Space);
        EXPECT_EQ(dialogs.last().text, "所选人员批量登记成功！");
    });
    alt(Qt::Key_R);
    EXPECT_FALSE(modals.pending());
    EXPECT_FALSE(b->isVisible());
    const auto visits = db.query(SqlText::format(
        "select m.tjhao, count(*) as n, sum(s.ssje) as amount from tjian_sfei_main m inner join tjian_sfei_sub s on "
        "s.sfid=m.id where m.tjhao<>'%s' group by m.tjhao order by min(m.id)", firstNumber));
    ASSERT_EQ(visits.rows.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(visits.value(i, "tjhao").toString(), SqlText::format("%d-%d", unit, i + 2));
        EXPECT_EQ(visits.value(i, "n").toInteger(), 8);
        EXPECT_EQ(visits.value(i, "amount").toCurrency(), Currency::fromInteger(180));
    }
    EXPECT_EQ(db.scalar(SqlText::format("select maxtjhao from tjian_dwei where id=%d", unit)).toInteger(), 21);
    EXPECT_EQ(count(SqlText::format("select count(*) from tjian_ryuan where dwid=%d and djbzhi=1", unit)), 21);
    EXPECT_GT(count("select count(*) from tjian_jguo"), 20 * 8);
    shot(&w, "TFTjDj_day");

    // Their guide sheets and laboratory forms, straight to the printer as
    // one job each; a sheet and a form read back from PDF as a person and a
    // scanner read them.
    {
        tj::report::OutputCapture printed;
        tj::reports::TFPrint_Djd_Dwei g;
        g.show();
        QApplication::setActiveWindow(&g);
        ASSERT_TRUE(tabTo(g.CmbDwei)) << focusName().toStdString();
        key(Qt::Key_Down);
        alt(Qt::Key_S);
        ASSERT_EQ(g.Grid->selectedRows().size(), 21u);
        ASSERT_TRUE(tabTo(g.ChkPreview)) << focusName().toStdString();
        key(Qt::Key_Space);  // 预览 off
        alt(Qt::Key_P);
        ASSERT_EQ(printed.sent.size(), 21u);
        EXPECT_EQ(printed.sent[0].how, tj::report::Output::PrintNoDialog);
        EXPECT_EQ(count("select count(*) from tjian_dy_djdan"), 22);

        tj::reports::TFPrint_JySqd_Dwei l;
        l.show();
        QApplication::setActiveWindow(&l);
        ASSERT_TRUE(tabTo(l.CmbDwei)) << focusName().toStdString();
        key(Qt::Key_Down);  // the unit's visits, all selected
        ASSERT_EQ(l.Grid->selectedRows().size(), 21u);
        ASSERT_TRUE(tabTo(l.ChkPreview)) << focusName().toStdString();
        key(Qt::Key_Space);
        alt(Qt::Key_P);
        ASSERT_EQ(printed.sent.size(), 42u);

        // The second sheet and the second form are those of the list's second row.
        const QString number = column(g.Grid, g.Grid->columnIndex("tjhao")).value(1);
        const QString name = db.scalar(SqlText::format("select b.xming from tjian_sfei_main a inner join tjian_ryuan b "
                                                       "on b.id=a.ryid where a.tjhao='%s'", number)).toString();
        const QString dir = qEnvironmentVariable("TJ_SHOTS", db.programFolder());
        for (const auto& [index, file, heading] : {std::tuple{1, "day_guide_sheet", "导检单"},
                                                   std::tuple{22, "day_lab_form", "申请单"}}) {
            SCOPED_TRACE(file);
            const QString pdf = dir + "/" + file + ".pdf";
            tj::report::exportPdf(printed.sent[std::size_t(index)].document, pdf);
            const auto pdfText = tj::test::pdfText(pdf);
            if (!pdfText || !tj::test::popplerTool("pdftoppm", {"-r", "200", "-png", "-f", "1", "-l", "1", pdf,
                                                                dir + "/" + file}))
                GTEST_SKIP() << "poppler tools not installed";
            EXPECT_TRUE(pdfText->contains(heading));
            EXPECT_TRUE(pdfText->contains(name)) << pdfText->toStdString();
            EXPECT_TRUE(pdfText->contains(number));
            EXPECT_EQ(tj::test::decodeBarcode(QImage(dir + "/" + file + "-1.png")), number);
        }
    }

    // A walk-in: a new person, a package and an extra item.
    TFSjDj s;
    s.show();
    QApplication::setActiveWindow(&s);
    ASSERT_EQ(focused(), s.BtnSjDj);
    key(Qt::Key_Space);  // 首检登记
    ASSERT_EQ(focused(), s.EdtXming);
    text("孙小美");
    key(Qt::Key_Return);  // 所属单位 stays empty
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), s.CmbXbie);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(s.CmbXbie->currentText(), "女");
    ASSERT_TRUE(tabTo(s.EdtNling)) << focusName().toStdString();
    text("31");
    alt(Qt::Key_S);  // 保存(&S): the package list takes the keys
    ASSERT_FALSE(s.EdtDah->text().isEmpty());
    ASSERT_EQ(focused(), s.cxGrdTcan->view());
    while (s.cxGrdTcan->currentRow() < 0 || s.QryTcan.value(s.cxGrdTcan->currentRow(), s.QryTcan.fieldIndex("mcheng")).toString() != "标准体检套餐（女）")
        key(Qt::Key_Down);
    key(Qt::Key_Return);
    const int packageItems = s.Items.query().recordCount();
    EXPECT_GT(packageItems, 0);
    key(Qt::Key_Tab, Qt::ControlModifier);  // page 自选项目
    ASSERT_EQ(s.PgCtrl->currentIndex(), 1);
    for (int i = 0; i < 60 && (s.cxGrdZhxmu->currentRow() < 0 || s.QryZhxmu.value(s.cxGrdZhxmu->currentRow(), s.QryZhxmu.fieldIndex("mcheng")).toString() != "眼底检查"); ++i)
        key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(s.Items.query().recordCount(), packageItems + 1);
    ASSERT_TRUE(tabTo(s.CmbTjlb)) << focusName().toStdString();
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), s.CmbTjfq);
    key(Qt::Key_Down);
    dialogs.answer(true);
    alt(Qt::Key_O);  // 确定(&O)
    EXPECT_EQ(dialogs.last().text, "散检人员登记成功！");
    EXPECT_EQ(s.LblTjhao->text(), "本次体检号：0-1");
    EXPECT_EQ(count("select count(*) from tjian_sfei_sub s inner join tjian_sfei_main m on m.id=s.sfid where "
                    "m.tjhao='0-1'"), packageItems + 1);
}

// The photo of a walk-in taken at the front desk with the keyboard (a fake
// camera gives the picture), then seen in the archive and by the doctor.
TEST_F(Keyboard, ThePhotoTakenIsShownInTheArchiveAndAtTheDoctor)
{
    tj::test::FakeCameras cameras({{"前台摄像头", {{640, 480}}}});
    const int person = int(db.scalar("select id from tjian_ryuan where dwid=0 order by id").toInteger());
    const int internal = int(db.scalar("select id from tjian_zhxmu_main where mcheng='内科检查'").toInteger());
    db.execute(SqlText::format("update tjian_ryuan set djbzhi=1 where id=%d", person));
    db.addVisit({.ryid = person, .tjhao = "0-5", .zhxmids = {internal},
                 .registeredAt = db.scalar("select getdate()").toDateTime().toString("yyyy-MM-dd hh:mm:ss")});
    const QString name = db.scalar(SqlText::format("select xming from tjian_ryuan where id=%d", person)).toString();

    TFVideo v;
    v.show();
    QApplication::setActiveWindow(&v);
    cameras.feed(tj::test::TestPicture());
    ASSERT_EQ(focused(), v.EdtTjhao);
    text("0-5");
    key(Qt::Key_Return);
    EXPECT_EQ(v.EdtXming->text(), name);
    ASSERT_TRUE(tabTo(v.BtnCapture)) << focusName().toStdString();
    key(Qt::Key_Space);  // 拍摄
    const QImage photo = QImage::fromData(
        db.scalar(SqlText::format("select zpian from tjian_ryuan where id=%d", person)).toBlob(), "BMP");
    EXPECT_EQ(photo.size(), tj::capture::CropFrameSize);
    shot(&v, "TFVideo_day");
    alt(Qt::Key_O);  // 确定(&O)
    EXPECT_FALSE(v.isVisible());

    TFDaWhu a;
    a.show();
    QApplication::setActiveWindow(&a);
    a.ChkTjhao->setFocus();
    key(Qt::Key_Space);
    ASSERT_EQ(focused(), a.EdtTjhao);
    text("0-5");
    key(Qt::Key_Return);
    ASSERT_EQ(a.QryRyuan.recordCount(), 1);
    EXPECT_TRUE(a.ImgZpian->hasPhoto());
    shot(&a, "TFDaWhu_photo");

    auto& s = tj::core::Session::current();
    s.CurrentDepartmentId = int(db.scalar("select id from pub_kshi where mcheng='内科'").toInteger());
    tj::results::TFTjJguo_Fklru d;
    d.show();
    QApplication::setActiveWindow(&d);
    d.Header->EdtTjhao->setFocus();
    text("0-5");
    key(Qt::Key_Return);
    EXPECT_EQ(d.Badge->number(), "0-5");
    EXPECT_TRUE(d.Badge->zpian->hasPhoto());
    shot(&d, "TFTjJguo_Fklru_photo");
}
