// The examination report: the cover and the body as page models (their
// texts and positions), the Part's edge cases, and the rendered PDF read
// back as a recipient's viewer would.
#include "CompletedVisits.h"
#include "core/Session.h"
#include "platform/report/Output.h"
#include "reports/ExamReport.h"
#include "reports/TQrTjBgao.h"
#include "support/Golden.h"
#include "support/PrintedOutput.h"
#include "support/WindowFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tj;
using reports::ExamReportVisit;

namespace {

class ExamReportTest : public test::WindowTest {
protected:
    ExamReportTest()
    {
        core::Session::current().CentreName = QStringLiteral("岚川体检中心");
        core::Session::current().CurrentUserPhone = QStringLiteral("0731-8888");
        catalogue = test::addCatalogue(db);
    }

    report::Document cover(const QString& tjhao)
    {
        return reports::TQrTjBgao_FirstPage(reports::LoadExamReport(db.connection(), visit(tjhao))).prepare();
    }
    report::Document body(const QString& tjhao)
    {
        return reports::TQrTjBgao(reports::LoadExamReport(db.connection(), visit(tjhao))).prepare();
    }
    static ExamReportVisit visit(const QString& tjhao) { return {tjhao, QStringLiteral("张三"), QStringLiteral("男"), QStringLiteral("45"), QStringLiteral("岚川机械厂")}; }

    // The document as a PDF file in the folder named by TJ_SHOTS, to look
    // at its pages (nothing is written when it is not set).
    static void keepPdf(const report::Document& doc, const QString& name)
    {
        const QString dir = qEnvironmentVariable("TJ_SHOTS");
        if (!dir.isEmpty())
            report::exportPdf(doc, dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    }

    // Every text of the document, page by page, one per line.
    static QString allText(const report::Document& doc)
    {
        QStringList out;
        for (int p = 0; p < doc.pageCount(); ++p)
            out << doc.texts(p).join('\n');
        return out.join(QStringLiteral("\n\f\n"));
    }
    // The top (mm) of the first text element that starts with the text.
    static double topOf(const report::Document& doc, const QString& start, int* page = nullptr)
    {
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const auto& e : doc.pages[p].elements)
                if (e.kind == report::Element::Kind::Text && e.text.startsWith(start)) {
                    if (page)
                        *page = p;
                    return e.rect.top();
                }
        return -1;
    }

    test::Catalogue catalogue;
};

// Every text of every page stays inside its box and inside the paper's
// printable width: nothing is cut off or runs into the margin.
void expectNothingRunsOut(const report::Document& doc)
{
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const auto& e : doc.pages[p].elements) {
            if (e.kind != report::Element::Kind::Text)
                continue;
            SCOPED_TRACE(e.text.toStdString());
            EXPECT_LE(report::textWidthMm(e.text, e.font), e.rect.width() + 0.05);
            EXPECT_GE(e.rect.left(), 10.0);
            EXPECT_LE(e.rect.right(), doc.pageSizeMm.width() - 10.0);
            EXPECT_LE(e.rect.bottom(), doc.pageSizeMm.height() - 10.0);
        }
}

QByteArray pngPhoto(int width = 90, int height = 120)
{
    QImage photo(width, height, QImage::Format_RGB32);
    photo.fill(QColor(70, 110, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    return bytes;
}

TEST_F(ExamReportTest, CoverCarriesLabelLinesNumberInDigitGroupsBarcodeAndPhoto)
{
    const QString tjhao = test::addCompletedVisit(db, catalogue, {.tjhao = QStringLiteral("7-15")});
    report::Document doc = cover(tjhao);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.texts(0);
    for (const char* t : {"岚川体检中心", "健康体检报告", "体检单位：", "岚川机械厂", "体检代码：", "00007 00015", "姓　　名：", "张三",
                          "性　　别：", "男", "年　　龄：", "45", "体检日期：", "2024 年 05 月 08 日", "每年定期体检，享受健康人生！"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // Scanned back, the barcode gives the number as it is typed.
    EXPECT_EQ(test::decodeBarcode(doc.renderPage(0, 300)), QStringLiteral("7-15"));
    auto images = [](const report::Document& d) {
        return std::count_if(d.pages[0].elements.begin(), d.pages[0].elements.end(),
                             [](const report::Element& e) { return e.kind == report::Element::Kind::Image; });
    };
    EXPECT_EQ(images(doc), 1);  // the picture; no photo on record

    db::Query person(db.connection());
    person.setSql(QStringLiteral("select id, zpian from tjian_ryuan where xming='张三'"));
    person.open();
    person.edit();
    person.setField(QStringLiteral("zpian"), db::Value(pngPhoto()));
    person.post();
    EXPECT_EQ(images(cover(tjhao)), 2);
    expectNothingRunsOut(doc);

    // A camera's full frame goes in at print resolution, not at its own.
    person.edit();
    person.setField(QStringLiteral("zpian"), db::Value(pngPhoto(1800, 2400)));
    person.post();
    int photos = 0;
    const report::Document withFrame = cover(tjhao);
    for (const auto& e : withFrame.pages[0].elements)
        if (e.kind == report::Element::Kind::Image && e.rect.width() < 50) {
            EXPECT_LE(e.image.width(), int(e.rect.width() / 25.4 * 300) + 1);
            ++photos;
        }
    EXPECT_EQ(photos, 1);
}

TEST_F(ExamReportTest, LongCentreAndUnitNamesStayInsideTheCover)
{
    core::Session::current().CentreName = QStringLiteral("岚川市第一人民医院健康管理中心（岚川市体检中心）暨职业健康检查所");
    const int unit = db.addUnit({.name = QStringLiteral("岚川市某某区人民政府办公室机关事务管理局后勤服务中心车辆管理科")});
    const QString tjhao = test::addCompletedVisit(db, catalogue, {.dwid = unit});
    report::Document doc = cover(tjhao);
    ASSERT_EQ(doc.pageCount(), 1);
    keepPdf(doc, QStringLiteral("cover_long_names"));
    expectNothingRunsOut(doc);
    EXPECT_TRUE(allText(doc).remove('\n').contains(QStringLiteral("后勤服务中心车辆管理科")));
}

TEST_F(ExamReportTest, BodyWithoutChiefExaminationPrintsEmptySummaryAdviceTelephoneAndDate)
{
    const QString tjhao = test::addCompletedVisit(db, catalogue, {.chief = false, .completed = false});
    report::Document doc = body(tjhao);
    QString text = allText(doc);
    EXPECT_TRUE(text.remove('\n').contains(QStringLiteral("现将您（）的体检结果")));
    const QStringList first = doc.texts(0);
    EXPECT_TRUE(first.contains(QStringLiteral("医生电话：")));
    EXPECT_TRUE(first.contains(QStringLiteral("审核时间：")));
    // The captions with nothing between them and the signature block.
    const int summary = int(first.indexOf(QStringLiteral("体检总结：")));
    EXPECT_EQ(first.at(summary + 1), QStringLiteral("医生建议："));
    EXPECT_EQ(first.at(summary + 2), QStringLiteral("总检医生：____________________"));
}

TEST_F(ExamReportTest, TelephoneIsTheChiefExaminersElseTheLoggedInUsers)
{
    const int withPhone = db.addUser({.account = "zj1", .name = "总检甲", .phone = "13800001111"});
    const int withoutPhone = db.addUser({.account = "zj2", .name = "总检乙"});
    const struct {
        int zjysid;
        const char* printed;
    } cases[] = {{withPhone, "医生电话：13800001111"}, {withoutPhone, "医生电话：0731-8888"}, {0, "医生电话：0731-8888"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zjysid);
        const QString tjhao = test::addCompletedVisit(db, catalogue, {.zjysid = c.zjysid});
        EXPECT_TRUE(body(tjhao).texts(0).contains(QString::fromUtf8(c.printed)));
    }
}

TEST_F(ExamReportTest, DepartmentsFollowTheirOrderNumbersWithItemLinesAndRanges)
{
    const QString tjhao = test::addCompletedVisit(db, catalogue, {});
    // A long unit keeps to one line in its column.
    db.execute(QStringLiteral("update tjian_jguo set dwei='×10^12/L' where xmid=%1").arg(catalogue.whiteCells));
    report::Document doc = body(tjhao);
    ASSERT_EQ(doc.pageCount(), 3);
    const QStringList p2 = doc.texts(1);
    auto pos = [&](const char* t) { return p2.indexOf(QString::fromUtf8(t)); };
    EXPECT_EQ(p2.mid(pos("白细胞"), 3), (QStringList{"白细胞", "6.2", "×10^12/L"}));
    // 检验科 (1), 外科 (2), 内科 (3), whatever order they were made in.
    EXPECT_LT(pos("血常规"), pos("肝功能"));
    EXPECT_LT(pos("肝功能"), pos("外科检查"));
    EXPECT_LT(pos("外科检查"), pos("内科检查"));
    // An item line: name, result, unit, range with the dash, tip; a blank
    // lower limit leaves the dash alone before the upper one.
    const int hb = int(pos("血红蛋白"));
    EXPECT_EQ(p2.mid(hb, 7), (QStringList{"血红蛋白", "112", "g/L", "130", "-", "175", "偏低"}));
    const int alt = int(pos("谷丙转氨酶"));
    EXPECT_EQ(p2.mid(alt, 5), (QStringList{"谷丙转氨酶", "25", "U/L", "-", "40"}));
    EXPECT_EQ(p2.mid(pos("血常规") + 1, 5), (QStringList{"检查项目名称", "检查结果", "单位", "参考值", "提示"}));
    // Each department ends with its summary block.
    EXPECT_EQ(p2.mid(alt + 5, 4), (QStringList{"小结：", "血红蛋白偏低", "体检医生：赵检验", "体检时间：2024-05-06"}));
    expectNothingRunsOut(doc);
}

TEST_F(ExamReportTest, SpecimenNoteFollowsTheDepartmentsLastCombinedItemOnly)
{
    const QString note = QStringLiteral("此结果仅对本次标本负责！");
    const QString tjhao = test::addCompletedVisit(db, catalogue, {});
    // 血常规 (first) needs a specimen, 肝功能 (last) does not.
    EXPECT_FALSE(allText(body(tjhao)).contains(note));

    db.execute(QStringLiteral("update tjian_zhxmu_main set sfxybben='否' where id=%1").arg(catalogue.bloodCount));
    db.execute(QStringLiteral("update tjian_zhxmu_main set sfxybben='是' where id=%1").arg(catalogue.liver));
    const QStringList p2 = body(tjhao).texts(1);
    EXPECT_EQ(p2.count(note), 1);
    EXPECT_EQ(p2.at(p2.indexOf(note) + 1), QStringLiteral("体检医生：赵检验"));
}

TEST_F(ExamReportTest, DepartmentWithoutSummaryRowStillPrintsItsBlock)
{
    const QString tjhao = test::addCompletedVisit(db, catalogue, {});
    db.execute(QStringLiteral("delete from tjian_jguo_xjie where ksid=%1").arg(catalogue.surgery));
    const QStringList p2 = body(tjhao).texts(1);
    const int skin = int(p2.indexOf(QStringLiteral("皮肤")));
    EXPECT_EQ(p2.mid(skin, 6), (QStringList{"皮肤", "未见异常", "-", "小结：", "体检医生：", "体检时间："}));
}

TEST_F(ExamReportTest, LongSummariesWrapInsideTheirFieldsAndPushWhatFollowsDown)
{
    const QString shortVisit = test::addCompletedVisit(db, catalogue, {});
    QString longSummary;
    for (int i = 0; i < 8; ++i)
        longSummary += QStringLiteral("血红蛋白偏低，建议进一步检查血清铁蛋白、叶酸及维生素B12水平，排除缺铁性贫血与巨幼细胞性贫血；");
    const QString longVisit =
        test::addCompletedVisit(db, catalogue, {.name = QStringLiteral("李四"), .summary = longSummary, .labSummary = longSummary});
    report::Document shortDoc = body(shortVisit), longDoc = body(longVisit);
    keepPdf(longDoc, QStringLiteral("body_long_summaries"));

    // The chief summary: more lines, so the signature block moves down by them.
    const auto lines = report::wrapToWidth(longSummary, report::makeFont(QStringLiteral("宋体"), 10.5), 174).size();
    EXPECT_GT(lines, 4);
    EXPECT_NEAR(topOf(longDoc, "总检医生：") - topOf(shortDoc, "总检医生："), double(lines - 2) * 5.5, 0.1);
    // The department summary: its doctor and time line below all its lines.
    int page = -1;
    const double doctor = topOf(longDoc, "体检医生：赵检验", &page);
    double lastLine = 0;
    for (const auto& e : longDoc.pages[page].elements)
        if (e.kind == report::Element::Kind::Text && e.text.contains(QStringLiteral("叶酸")) && e.rect.top() < doctor)
            lastLine = std::max(lastLine, e.rect.top());
    EXPECT_GT(doctor, lastLine);
    EXPECT_NEAR(doctor - topOf(shortDoc, "体检医生：赵检验"), topOf(longDoc, "体检医生：赵检验") - topOf(shortDoc, "体检医生：赵检验"), 1e-9);
    expectNothingRunsOut(longDoc);
}

TEST_F(ExamReportTest, SignatureBlockNeverStandsAloneAtTheTopOfAPage)
{
    // Summaries of growing length push the advice and the signature block
    // over the end of the first page at every possible line.
    const QString lastAdvice = QStringLiteral("2、低盐饮食，监测血压。");
    for (int lines = 28; lines <= 40; ++lines) {
        SCOPED_TRACE(lines);
        QString summary;
        for (int i = 1; i <= lines; ++i)
            summary += QStringLiteral("%1、第%1条总检结论。\r\n").arg(i);
        const QString tjhao = test::addCompletedVisit(db, catalogue, {.name = QStringLiteral("李%1").arg(lines), .summary = summary});
        const report::Document doc = body(tjhao);
        int page = -1;
        topOf(doc, "总检医生：", &page);
        ASSERT_GE(page, 0);
        const QStringList texts = doc.texts(page);
        const int signature = int(texts.indexOf(QStringLiteral("总检医生：____________________")));
        ASSERT_GT(signature, 0);
        EXPECT_EQ(texts.at(signature - 1), lastAdvice);
        // The department pages follow the signature's page.
        EXPECT_EQ(doc.texts(page + 1).first(), QStringLiteral("血常规"));
    }
}

TEST_F(ExamReportTest, NoCaptionEndsAPageAndNoSummaryBlockStartsOneWithoutItsItemLines)
{
    // A laboratory summary of growing length moves the departments after it
    // over the end of the department page 5.5 mm at a time, and at the end
    // pushes the laboratory's own summary block over it. The skin result
    // wraps to five lines, taller than the room the caption bar asks for.
    QString skin;
    for (int i = 0; i < 6; ++i)
        skin += QStringLiteral("左前臂陈旧性瘢痕，");
    for (int lines = 18; lines <= 36; ++lines) {
        SCOPED_TRACE(lines);
        QString labSummary;
        for (int i = 1; i <= lines; ++i)
            labSummary += QStringLiteral("%1、第%1条检验小结。\r\n").arg(i);
        const QString tjhao = test::addCompletedVisit(db, catalogue, {.name = QStringLiteral("王%1").arg(lines), .labSummary = labSummary});
        db.execute(QStringLiteral("update tjian_jguo set jcjguo='%1' where tjhao='%2' and xmid=%3").arg(skin, tjhao).arg(catalogue.skin));
        const report::Document doc = body(tjhao);
        keepPdf(doc, QStringLiteral("body_page_ends_%1").arg(lines));
        for (int p = 1; p < doc.pageCount(); ++p) {
            SCOPED_TRACE(p);
            const QStringList t = doc.texts(p);
            EXPECT_NE(t.first().toStdString(), "小结：");
            // After the last caption bar of the page an item line, not the page's foot.
            const int tip = int(t.lastIndexOf(QStringLiteral("提示")));
            if (tip >= 0) {
                EXPECT_FALSE(t.at(tip + 1).startsWith(QStringLiteral("第 "))) << t.at(tip + 1).toStdString();
            }
        }
    }
}

TEST_F(ExamReportTest, SummaryFieldWrapsLikeTheOldFieldButNeverRunsOut)
{
    const QFont font = report::makeFont(QStringLiteral("宋体"), 10.5);
    // Chinese: as many characters as fit by the font's height.
    const QStringList chinese = reports::TQrTjBgao::wrapSummary(QString(40, QChar(0x4E2D)), font, 75);
    EXPECT_EQ(chinese.size(), 2);
    // Wide Latin capitals take more than half a character: still inside.
    const QStringList latin = reports::TQrTjBgao::wrapSummary(QString(60, QChar('W')), font, 60);
    EXPECT_GT(latin.size(), 1);
    for (const QString& l : latin)
        EXPECT_LE(report::textWidthMm(l, font), 60.0);
    EXPECT_EQ(latin.join(QString()), QString(60, QChar('W')));
    // A Chinese summary a little longer than a line: no character left alone on a line of its own.
    const QString summary = QStringLiteral("肝脏大小形态正常，包膜光整，实质回声均匀，肝内管道结构清晰；胆囊大小正常，壁光滑，腔内未见明显异常回声。");
    const QStringList two = reports::TQrTjBgao::wrapSummary(summary, font, 167);
    ASSERT_EQ(two.size(), 2);
    EXPECT_GT(two[1].size(), 1);
    // Line breaks kept, an empty line stays an empty line.
    EXPECT_EQ(reports::TQrTjBgao::wrapSummary(QStringLiteral("甲\r\n\r\n乙"), font, 100), (QStringList{"甲", "", "乙"}));
}

TEST_F(ExamReportTest, FooterCountsTheBodysPagesAndTheStatementHasTheLastPage)
{
    QString longText;
    for (int i = 1; i <= 95; ++i)
        longText += QStringLiteral("%1、第%1条总检结论与建议。\r\n").arg(i);
    const QString tjhao = test::addCompletedVisit(db, catalogue, {.summary = longText});
    report::Document doc = body(tjhao);
    keepPdf(doc, QStringLiteral("body_five_pages"));
    ASSERT_EQ(doc.pageCount(), 5);
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(doc.texts(p).last(), QStringLiteral("第 %1 页 共 5 页").arg(p + 1));
    // The summary starts right under the title block and runs on.
    EXPECT_TRUE(doc.texts(0).contains(QStringLiteral("1、第1条总检结论与建议。")));
    EXPECT_TRUE(doc.texts(1).contains(QStringLiteral("95、第95条总检结论与建议。")) ||
                doc.texts(2).contains(QStringLiteral("95、第95条总检结论与建议。")));
    // The medical statement alone on the last page.
    const QStringList last = doc.texts(4);
    EXPECT_EQ(last.first(), QStringLiteral("医 学 声 明"));
    EXPECT_EQ(last.at(1), QStringLiteral("敬爱的受检者："));
    for (int p = 0; p < 4; ++p)
        EXPECT_FALSE(doc.texts(p).contains(QStringLiteral("医 学 声 明")));
    // A department's caption bar never ends a page without an item line under it.
    for (int p = 0; p < 5; ++p) {
        const QStringList t = doc.texts(p);
        const int tip = int(t.lastIndexOf(QStringLiteral("提示")));
        if (tip >= 0) {
            EXPECT_LT(tip + 2, t.size() - 1) << p;
        }
    }
}

TEST_F(ExamReportTest, ReportAsPdfCarriesItsChineseTextWithFontsEmbedded)
{
    const QString tjhao = test::addCompletedVisit(db, catalogue, {.tjhao = QStringLiteral("7-15")});
    QTemporaryDir dir;
    const report::Document coverDoc = cover(tjhao), bodyDoc = body(tjhao);
    const struct {
        const report::Document& doc;
        QString file;
        QStringList expected;
    } files[] = {
        {coverDoc, dir.filePath("cover.pdf"), {"岚川体检中心", "健康体检报告", "00007 00015", "2024 年 05 月 08 日", "每年定期体检，享受健康人生！"}},
        {bodyDoc, dir.filePath("body.pdf"), {"尊敬的", "体检号：7-15", "总检汇总分析", "一、检验科：血红蛋白偏低", "医生电话：0731-8888", "血红蛋白", "偏低",
                                             "小结：", "体检医生：赵检验", "医 学 声 明", "第 3 页 共 3 页"}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file.toStdString());
        report::exportPdf(f.doc, f.file);
        const auto text = test::pdfText(f.file);
        if (!text)
            GTEST_SKIP() << "pdftotext not installed";
        // The viewer's text, blanks aside (they are spacing, not characters).
        const QString found = QString(*text).remove(' ');
        for (const QString& t : f.expected)
            EXPECT_TRUE(found.contains(QString(t).remove(' '))) << t.toStdString();
        EXPECT_EQ(test::pdfPageCount(f.file), f.doc.pageCount());
        const QStringList fonts = test::pdfFonts(f.file)->split('\n', Qt::SkipEmptyParts).mid(2);
        ASSERT_FALSE(fonts.isEmpty());
        for (const QString& line : fonts)
            EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))))
                << line.toStdString();  // emb column
    }
}

TEST_F(ExamReportTest, PrintExamReportPreviewsOrPrintsCoverThenBodyAsOneDocument)
{
    const QString tjhao = test::addCompletedVisit(db, catalogue, {});
    report::OutputCapture capture;
    const struct {
        bool preview, cover, body;
        report::Output how;
        int pages;
    } cases[] = {{true, true, true, report::Output::Preview, 4},
                 {false, true, true, report::Output::PrintNoDialog, 4},
                 {false, true, false, report::Output::PrintNoDialog, 1},
                 {true, false, true, report::Output::Preview, 3}};
    for (const auto& c : cases) {
        capture.sent.clear();
        reports::PrintExamReport(tjhao, "张三", "男", "45", "岚川机械厂", c.preview, c.cover, c.body);
        ASSERT_EQ(capture.sent.size(), 1u);
        EXPECT_EQ(capture.sent[0].how, c.how);
        EXPECT_EQ(capture.sent[0].document.pageCount(), c.pages);
    }
    EXPECT_EQ(capture.sent[0].document.texts(0).first(), QStringLiteral("健康体检报告"));

    capture.sent.clear();
    reports::PrintExamReport(tjhao, "张三", "男", "45", "岚川机械厂", true, false, false);
    EXPECT_TRUE(capture.sent.empty());
    // A number that is no visit (a quote in it changes no statement).
    reports::PrintExamReport("9'9-1", "张三", "男", "45", "", true, true, true);
    EXPECT_TRUE(capture.sent.empty());
    EXPECT_EQ(dialogs.texts(), QStringList{"无此体检号！"});
}

TEST_F(ExamReportTest, ReportMatchesGoldenListing)
{
    const QString tjhao = test::addCompletedVisit(db, catalogue, {.tjhao = QStringLiteral("7-15")});
    EXPECT_TRUE(test::MatchesGolden(reports::ExamReportDocument(db.connection(), visit(tjhao), true, true).dump(),
                                    QStringLiteral("print/exam_report.txt")));
    keepPdf(reports::ExamReportDocument(db.connection(), visit(tjhao), true, true), QStringLiteral("exam_report"));
}

}  // namespace
