// The guide sheet and the laboratory request form: their pages, the
// examination number as a barcode a scanner reads back, and the print
// windows with their print log, batches and skipped visits.
#include "platform/db/SqlText.h"
#include "platform/report/Output.h"
#include "reports/TFPrint_Djd.h"
#include "reports/TFPrint_JySqd.h"
#include "reports/TQrDjd.h"
#include "reports/TQrJySqd.h"
#include "support/PrintedOutput.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include "platform/ui/DateEdit.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <map>

using namespace tj::reports;
using tj::db::SqlText;
using tj::report::Document;
using tj::report::Element;
using tj::report::Output;
using tj::report::OutputCapture;

namespace {

// The item boxes of a guide sheet page: how many on each line, top to bottom.
std::vector<int> boxesPerLine(const Document& doc, int page)
{
    std::map<int, int> lines;
    for (const Element& e : doc.pages[std::size_t(page)].elements)
        if (e.kind == Element::Kind::Rect && qAbs(e.rect.width() - 60) < 0.1 && qAbs(e.rect.height() - 11) < 0.1)
            ++lines[int(e.rect.top() * 10)];
    std::vector<int> out;
    for (const auto& [y, n] : lines)
        out.push_back(n);
    return out;
}

// The document as a PDF file in the folder named by TJ_SHOTS, to be looked at.
void keepPdf(const Document& doc, const QString& name)
{
    const QString dir = qEnvironmentVariable("TJ_SHOTS");
    if (!dir.isEmpty())
        tj::report::exportPdf(doc, dir + "/" + name + ".pdf");
}

TQrDjd sheetWith(int items)
{
    TQrDjd r;
    r.CentreName = "岚川体检中心";
    r.Tjhao = "12-35";
    r.Xming = "张三";
    r.Xbie = "男";
    r.Nling = "40";
    r.Dwmcheng = "东方机械";
    r.PrintTime = QDateTime(QDate(2024, 5, 6), QTime(9, 15, 0));
    for (int i = 1; i <= items; ++i)
        r.Items << QString("项目%1").arg(i);
    return r;
}

}  // namespace

TEST(GuideSheet, ItemsThreeToALineThenTheInstructionsAndThePrintTime)
{
    const Document seven = sheetWith(7).document();
    keepPdf(seven, "guide_sheet_7");
    ASSERT_EQ(seven.pageCount(), 1);
    EXPECT_EQ(boxesPerLine(seven, 0), (std::vector<int>{3, 3, 1}));
    const QStringList texts = seven.texts(0);
    for (const QString& t : {QString("岚川体检中心"), QString("导检单"), QString("体检号："), QString("12-35"),
                             QString("张三"), QString("东方机械"), QString("项目7"), QString("须"),
                             QString("打印时间：2024-05-06 09:15:00")})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    for (const QString& line : GuideSheetInstructions())
        EXPECT_TRUE(texts.contains(line)) << line.toStdString();

    // Every item removed: the title, no boxes, the instructions and the footer.
    const Document none = sheetWith(0).document();
    ASSERT_EQ(none.pageCount(), 1);
    EXPECT_TRUE(boxesPerLine(none, 0).empty());
    EXPECT_TRUE(none.texts(0).contains("打印时间：2024-05-06 09:15:00"));
    EXPECT_TRUE(none.texts(0).contains(GuideSheetInstructions().last()));

    // Many items run onto a second page; the instructions stay together.
    const Document many = sheetWith(70).document();
    ASSERT_EQ(many.pageCount(), 2);
    const QStringList last = many.texts(1);
    for (const QString& line : GuideSheetInstructions())
        EXPECT_TRUE(last.contains(line)) << line.toStdString();
    EXPECT_FALSE(last.contains("导检单"));  // the title is on the first page only
}

TEST(GuideSheet, TheBarcodeReadsBackAsTheNumber)
{
    for (const char* number : {"12-35", "0-7", "123-45678"}) {
        TQrDjd r = sheetWith(4);
        r.Tjhao = number;
        const Document doc = r.document();
        EXPECT_EQ(tj::test::decodeBarcode(doc.renderPage(0, 300)), number);
        EXPECT_EQ(tj::test::decodeBarcode(doc.renderPage(0, 150)), number);
    }

    // Read from the PDF file, as the sheet is printed, and from its text.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("导检单.pdf");
    tj::report::exportPdf(sheetWith(7).document(), pdf);
    const auto text = tj::test::pdfText(pdf);
    if (!text || !tj::test::popplerTool("pdftoppm", {"-r", "200", "-png", pdf, dir.filePath("page")}))
        GTEST_SKIP() << "poppler tools not installed";
    EXPECT_TRUE(text->contains("导检单")) << text->toStdString();
    EXPECT_TRUE(text->contains("部彩超检查。"));
    EXPECT_EQ(tj::test::decodeBarcode(QImage(dir.filePath("page-1.png"))), "12-35");
}

namespace {

class FrontDeskPrinting : public tj::test::WindowTest {
protected:
    void SetUp() override
    {
        tj::core::Session::current().CentreName = "岚川体检中心";
        const int lab = db.addDepartment("检验科");
        const int ks = db.addDepartment("内科");
        const int hb = db.addItem({.ksid = lab, .name = "血红蛋白"});
        blood = db.addCombinedItem({.ksid = lab, .name = "血常规", .price = 20, .members = {hb},
                                    .category = "血液检验", .specimen = "是"});
        liver = db.addCombinedItem({.ksid = lab, .name = "肝功能", .price = 60, .members = {hb},
                                    .category = "血液检验", .specimen = "是"});
        urine = db.addCombinedItem({.ksid = lab, .name = "尿常规", .price = 10, .members = {hb},
                                    .category = "尿液检验", .specimen = "是"});
        heart = db.addCombinedItem({.ksid = ks, .name = "内科检查", .price = 15, .members = {hb},
                                    .category = "临床检查"});
        for (const char* c : {"临床检查", "血液检验", "尿液检验"})
            db.execute(SqlText::format("insert into tjian_zhxmu_lbie(mcheng) values('%s')", c));
        unit = db.addUnit({.name = "东方机械"});
        const QString today = db.scalar("select getdate()").toDateTime().toString("yyyy-MM-dd hh:mm:ss");
        const int p1 = db.addPerson({.name = "张三", .dwid = unit});
        const int p2 = db.addPerson({.name = "李四", .sex = "女", .dwid = unit});
        const int p3 = db.addPerson({.name = "王五", .dwid = unit});
        const int walkIn = db.addPerson({.name = "散客"});
        u1 = SqlText::format("%d-1", unit);
        u2 = SqlText::format("%d-2", unit);
        u3 = SqlText::format("%d-3", unit);
        db.addVisit({.ryid = p1, .tjhao = u1, .zhxmids = {blood, liver, urine, heart}, .registeredAt = today});
        db.addVisit({.ryid = p2, .tjhao = u2, .zhxmids = {heart}, .registeredAt = today});
        db.addVisit({.ryid = p3, .tjhao = u3, .zhxmids = {urine, heart}, .registeredAt = today});
        db.addVisit({.ryid = walkIn, .tjhao = "0-9", .zhxmids = {blood}, .registeredAt = today});
    }

    // A window of one number: focused on its box, which must be filled and
    // must name a visit.
    void refusesAnEmptyOrUnknownNumber(VisitPrintWindow& w)
    {
        EXPECT_EQ(w.focusWidget(), w.EdtTjhao);
        w.BtnQueryClick();
        EXPECT_EQ(dialogs.last().text, "请输入体检号！");
        type(w.EdtTjhao, "9-9");
        w.BtnQueryClick();
        EXPECT_EQ(dialogs.last().text, "无查询结果！");
        EXPECT_EQ(w.focusWidget(), w.EdtTjhao);
    }

    int blood = 0, liver = 0, urine = 0, heart = 0, unit = 0;
    QString u1, u2, u3;
};

}  // namespace

TEST_F(FrontDeskPrinting, LabFormSectionsPerSelectedCategory)
{
    tj::db::Connection& c = tj::core::TDM::instance().Connection();
    CategorySelection selection(c);
    selection.reset();
    EXPECT_EQ(selection.query().recordCount(), 3);
    // A removed item is not listed.
    db.execute(SqlText::format("update tjian_sfei_sub set hsbzhi=0 where zhxmid=%d", liver));

    TQrJySqd form;
    form.CentreName = "岚川体检中心";
    form.Xming = "张三";
    form.OpenSections(c, u1);
    ASSERT_EQ(form.Sections.size(), 2u);
    const Document doc = form.document();
    keepPdf(doc, "lab_form");
    const QStringList texts = doc.texts(0);
    EXPECT_TRUE(texts.contains("（血液检验）申请单"));
    EXPECT_TRUE(texts.contains("（尿液检验）申请单"));
    EXPECT_FALSE(texts.contains("（临床检查）申请单"));  // needs no specimen
    EXPECT_TRUE(texts.contains("血常规"));
    EXPECT_TRUE(texts.contains("尿常规"));
    EXPECT_FALSE(texts.contains("肝功能"));
    EXPECT_EQ(texts.count("※"), 2);
    EXPECT_EQ(texts.count("标本号："), 2);
    EXPECT_EQ(tj::test::decodeBarcode(doc.renderPage(0, 300)).isEmpty(), false);

    // A category deselected leaves its section out.
    c.execute("update #tjian_zhxmlb set bzhi=0 where mcheng='尿液检验'");
    form.OpenSections(c, u1);
    ASSERT_EQ(form.Sections.size(), 1u);
    EXPECT_EQ(form.Sections[0].category, "血液检验");
    selection.selectAll(false);
    form.OpenSections(c, u1);
    EXPECT_TRUE(form.isEmpty());
}

TEST_F(FrontDeskPrinting, GuideSheetBatchOfAUnitIsLoggedAndShownPrinted)
{
    TFPrint_Djd_Dwei w;
    w.show();
    EXPECT_FALSE(w.ChkQxuan->isChecked());
    EXPECT_TRUE(w.ChkPreview->isChecked());
    w.BtnQueryClick();
    EXPECT_EQ(dialogs.last().text, "请选择团检单位！");
    choose(w.CmbDwei, "东方机械");
    w.BtnQueryClick();
    ASSERT_EQ(w.Qry.recordCount(), 3);  // the walk-in is never listed here
    EXPECT_EQ(w.Grid->selectedRows().size(), 3u);
    EXPECT_FALSE(w.Grid->rowBackground(0).has_value());

    w.Grid->selectRows({});
    w.BtnPrint->click();
    EXPECT_EQ(dialogs.last().text, "没有选择要打印的导检单！");

    // Without preview: the sheets go to the printer as one job, no dialog each.
    OutputCapture capture;
    w.ChkPreview->setChecked(false);
    const std::vector<int> listed = w.Grid->displayRows();
    w.Grid->selectRows({listed[0], listed[2]});
    w.BtnPrint->click();
    ASSERT_EQ(capture.sent.size(), 2u);
    EXPECT_EQ(capture.sent[0].how, Output::PrintNoDialog);
    EXPECT_TRUE(capture.sent[0].document.texts(0).contains(u1));
    EXPECT_TRUE(capture.sent[0].document.texts(0).contains("东方机械"));
    EXPECT_TRUE(capture.sent[1].document.texts(0).contains(u3));
    EXPECT_EQ(count("select count(*) from tjian_dy_djdan"), 2);

    // Printed again with preview: one preview each, two more log rows.
    w.ChkPreview->setChecked(true);
    w.BtnPrint->click();
    ASSERT_EQ(capture.sent.size(), 4u);
    EXPECT_EQ(capture.sent[2].how, Output::Preview);
    EXPECT_EQ(count(SqlText::format("select count(*) from tjian_dy_djdan where tjhao='%s'", u1)), 2);

    // The next search shows them in the printed colour.
    w.BtnQueryClick();
    std::vector<bool> printed;
    for (int row : w.Grid->displayRows())
        printed.push_back(w.Grid->rowBackground(row).has_value());
    EXPECT_EQ(printed, (std::vector<bool>{true, false, true}));
    shot(&w, "TFPrint_Djd_Dwei_printed");

    // A day range without visits finds nothing.
    w.DtpBegin->setDate(QDate(2001, 1, 1));
    w.DtpEnd->setDate(QDate(2001, 1, 2));
    w.BtnQueryClick();
    EXPECT_EQ(dialogs.last().text, "无查询结果！");
}

TEST_F(FrontDeskPrinting, GuideSheetOfOneNumberFindsWalkInsAndLogsNothing)
{
    TFPrint_Djd_Ryuan w;
    w.show();
    refusesAnEmptyOrUnknownNumber(w);
    type(w.EdtTjhao, "0-9");
    w.BtnQueryClick();
    ASSERT_EQ(w.Qry.recordCount(), 1);
    OutputCapture capture;
    w.BtnPrint->click();
    ASSERT_EQ(capture.sent.size(), 1u);
    EXPECT_EQ(capture.sent[0].how, Output::Preview);
    EXPECT_TRUE(capture.sent[0].document.texts(0).contains("散客"));
    EXPECT_EQ(count("select count(*) from tjian_dy_djdan"), 0);
}

TEST_F(FrontDeskPrinting, LabFormBatchSkipsVisitsWithoutSpecimensAndNamesThem)
{
    TFPrint_JySqd_Dwei w;
    w.show();
    EXPECT_TRUE(w.ChkLbQxuan->isChecked());
    EXPECT_EQ(w.Categories.query().recordCount(), 3);
    choose(w.CmbDwei, "东方机械");
    ASSERT_EQ(w.Qry.recordCount(), 3);
    EXPECT_EQ(w.Grid->selectedRows().size(), 3u);

    OutputCapture capture;
    w.ChkPreview->setChecked(false);
    w.BtnPrint->click();
    // The second person has nothing for the laboratory: the others still print.
    ASSERT_EQ(capture.sent.size(), 2u);
    EXPECT_TRUE(capture.sent[0].document.texts(0).contains("（血液检验）申请单"));
    EXPECT_TRUE(capture.sent[1].document.texts(0).contains("（尿液检验）申请单"));
    EXPECT_EQ(dialogs.last().text, "以下体检号无检验项目申请单可以打印：" + u2);
    EXPECT_EQ(dialogs.last().caption, "警告信息");

    // The category grid: a double click flips a category, 全选 sets them all.
    ASSERT_TRUE(w.Categories.query().locate("mcheng", "尿液检验"));
    w.cxGrdLbie->setCurrentRow(w.Categories.query().recNo());
    w.cxGrdLbieDblClick();
    EXPECT_FALSE(w.cxGrdLbie->rowBackground(w.Categories.query().recNo()).has_value());
    w.Grid->selectRows({2});
    w.BtnPrint->click();
    EXPECT_EQ(dialogs.last().text, "无检验项目申请单可以打印！");
    EXPECT_EQ(capture.sent.size(), 2u);
    w.ChkLbQxuan->click();  // off
    w.ChkLbQxuan->click();  // on again
    EXPECT_EQ(count("select count(*) from tjian_zhxmu_lbie"), 3);
    w.BtnPrint->click();
    EXPECT_EQ(capture.sent.size(), 3u);
    shot(&w, "TFPrint_JySqd_Dwei_list");
}

// The laboratory form of one examination number: the number typed (Enter
// searches), found whoever the person belongs to, printed with the sections
// of its categories; a blank age stays blank; a visit with nothing for the
// laboratory or a cancelled one is said so.
TEST_F(FrontDeskPrinting, LabFormOfOneNumberIsFoundByTheBoxAndPrintsItsSections)
{
    TFPrint_JySqd_Ryuan w;
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(w.ChkPreview->isChecked());
    refusesAnEmptyOrUnknownNumber(w);

    type(w.EdtTjhao, u1);
    QTest::keyClick(w.EdtTjhao, Qt::Key_Return);
    ASSERT_EQ(w.Qry.recordCount(), 1);
    EXPECT_EQ(w.Grid->selectedRows().size(), 1u);
    OutputCapture capture;
    w.BtnPrint->click();
    ASSERT_EQ(capture.sent.size(), 1u);
    EXPECT_EQ(capture.sent[0].how, Output::Preview);
    const QStringList texts = capture.sent[0].document.texts(0);
    for (const QString& t : {QString("（血液检验）申请单"), QString("（尿液检验）申请单"), QString("张三"), u1,
                             QString("血常规"), QString("肝功能"), QString("尿常规")})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    EXPECT_FALSE(texts.contains("内科检查"));  // needs no specimen
    EXPECT_EQ(texts.value(texts.indexOf("年龄：") + 1), "40");

    db.execute("update tjian_ryuan set nling=null where xming='散客'");
    type(w.EdtTjhao, "0-9");
    w.BtnQueryClick();
    w.ChkPreview->setChecked(false);
    w.BtnPrint->click();
    ASSERT_EQ(capture.sent.size(), 2u);
    EXPECT_EQ(capture.sent[1].how, Output::PrintNoDialog);
    const QStringList walkIn = capture.sent[1].document.texts(0);
    EXPECT_TRUE(walkIn.contains("散客"));
    EXPECT_TRUE(walkIn.contains("（血液检验）申请单"));
    EXPECT_NE(walkIn.value(walkIn.indexOf("年龄：") + 1), "0");

    type(w.EdtTjhao, u2);
    w.BtnQueryClick();
    w.BtnPrint->click();
    EXPECT_EQ(dialogs.last().text, "无检验项目申请单可以打印！");
    EXPECT_EQ(capture.sent.size(), 2u);

    db.execute(SqlText::format("update tjian_sfei_main set zxbzhi=1 where tjhao='%s'", u3));
    type(w.EdtTjhao, u3);
    w.BtnQueryClick();
    EXPECT_EQ(dialogs.last().text, "无查询结果！");
}
