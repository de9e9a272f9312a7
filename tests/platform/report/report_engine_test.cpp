// The banded report engine: page breaks with repeated page headers, page
// numbers, memo growth and wrapping, groups and sub-details, bands taller
// than a page, and a golden listing of a small layout.
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "support/Golden.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tj::report;

namespace {

// Every item in these tests uses this one family, so size and weight are the only font
// differences; the default is 10 pt, not bold.
QFont font(double pt = 10, bool bold = false)
{
    return makeFont("宋体", pt, bold);
}

// Deterministic wrap for listings: a line every `n` characters.
WrapFn everyChars(int n)
{
    // Ignores the font and width it is given and cuts the text into chunks of n characters, so
    // line counts stay fixed whatever fonts are installed; twelve characters with n = 5 give lines
    // of 5, 5 and 2, and empty text gives no lines.
    return [n](const QString& text, const QFont&, double) {
        QStringList lines;
        for (int i = 0; i < text.size(); i += n) lines << text.mid(i, n);
        return lines;
    };
}

// Rows run from 1 to rows with names 人员1, 人员2 and so on, so a missing or repeated row shows up in
// the page texts.
TableDataSource numbered(int rows)
{
    TableDataSource src({"no", "name"});
    for (int i = 1; i <= rows; ++i) src.addRow({i, QString("人员%1").arg(i)});
    return src;
}

// Title of 20 mm on the first page only, an 8 mm page header with a rule along its bottom edge, a
// 10 mm footer with page numbers, and one 10 mm detail line per row of the source passed in by
// pointer.
ReportLayout listLayout(const DataSource* rows)
{
    ReportLayout L;
    L.name = "名单";
    L.marginsMm = QMarginsF(10, 10, 10, 10);
    L.title.height = 20;
    L.title.add(Item::label({0, 0, 190, 20}, "人员名单", font(18, true), Qt::AlignCenter));
    L.pageHeader.height = 8;
    L.pageHeader.add(Item::label({0, 0, 30, 8}, "序号", font(10, true)));
    L.pageHeader.add(Item::label({30, 0, 60, 8}, "姓名", font(10, true)));
    L.pageHeader.add(Item::line({0, 8}, {190, 8}));
    L.pageFooter.height = 10;
    // The test below expects the total (%2) on every page, the first included, so the footer text
    // depends on the final page count.
    L.pageFooter.add(Item::pageNumber({0, 2, 190, 8}, "第%1页 共%2页", font(9)));
    DataBand detail;
    detail.setSource(rows);
    detail.detail.height = 10;
    detail.detail.add(Item::field({0, 0, 30, 10}, "no", font()));
    detail.detail.add(Item::field({30, 0, 60, 10}, "name", font()));
    L.data.push_back(detail);
    return L;
}

}  // namespace

TEST(ReportEngine, DetailOverflowContinuesOnNextPageUnderRepeatedHeader)
{
    TableDataSource rows = numbered(60);
    Document doc = layoutReport(listLayout(&rows));
    // 297 - 20 margins - 10 footer = 267 mm of body: page 1 has the title,
    // header and 23 rows; later pages the header and 25 rows.
    ASSERT_EQ(doc.pageCount(), 3);
    // Page 1 has 267 − 20 − 8 = 239 mm, room for 23 rows of 10 mm; later pages have 267 − 8 = 259
    // mm, room for 25; 23 + 25 leaves 12 rows for page 3. Names are gathered in page order to show
    // that no row is lost or repeated at a break.
    QStringList all;
    for (int p = 0; p < doc.pageCount(); ++p) {
        QStringList t = doc.texts(p);
        EXPECT_EQ(t.count("序号"), 1) << "page " << p + 1;
        EXPECT_TRUE(t.contains(QString("第%1页 共3页").arg(p + 1)));
        EXPECT_EQ(t.contains("人员名单"), p == 0);
        // The title also starts with 人员, so it is excluded by name.
        for (const QString& s : t)
            if (s.startsWith("人员") && s != "人员名单") all << s;
        // No element may reach into the 10 mm bottom margin; the 0.01 mm slack absorbs
        // floating-point rounding.
        for (const Element& e : doc.pages[p].elements) EXPECT_LE(e.rect.bottom(), 297 - 10 + 0.01);
    }
    ASSERT_EQ(all.size(), 60);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(all[i], QString("人员%1").arg(i + 1));
    // The anchored pattern counts only row names on page 1, not the title.
    EXPECT_EQ(doc.texts(0).filter(QRegularExpression("^人员\\d+$")).size(), 23);
}

TEST(ReportEngine, MemoGrowsItsBandAndPushesItemsBelowAndStretchesBoxes)
{
    ReportLayout L;
    // With no title or page header the summary starts at the 10 mm top margin, which is why every
    // expected top below adds 10.
    L.summary.height = 30;
    L.summary.add(Item::box({0, 0, 100, 20}));
    // Twelve characters cut every five give three lines of 5 mm (the last argument) in a field 5
    // mm tall.
    L.summary.add(Item::memo({2, 2, 96, 5}, [](const Context&) { return QString("一二三四五六七八九十一二"); }, font(), everyChars(5), 5));
    // A memo beside it with more lines: what lies below moves by the taller one.
    L.summary.add(Item::memo({60, 2, 30, 5}, [](const Context&) { return QString("甲乙丙丁"); }, font(), everyChars(1), 5));
    L.summary.add(Item::label({0, 10, 50, 5}, "体检医生：", font()));
    L.summary.add(Item::label({0, 25, 50, 5}, "以下", font()));
    // A memo below that keeps its one line moves down as well.
    L.summary.add(Item::memo({60, 25, 30, 5}, [](const Context&) { return QString("一行"); }, font(), everyChars(5), 5));
    L.data.clear();
    Document doc = layoutReport(L);
    ASSERT_EQ(doc.pageCount(), 1);
    // Items are looked up by their text, so every text in this layout is distinct.
    std::map<QString, QRectF> at;
    QRectF box;
    for (const Element& e : doc.pages[0].elements) {
        if (e.kind == Element::Kind::Text) at[e.text] = e.rect;
        if (e.kind == Element::Kind::Rect) box = e.rect;
    }
    // Three lines of 5 mm in a 5 mm field grow by 10 mm, four lines beside
    // them by 15 mm: everything below moves 15 mm and the box grows as much.
    EXPECT_EQ(at.count("一二三四五"), 1u);
    // The third memo line: field top 2 plus two lines of 5 mm = 12.
    EXPECT_NEAR(at["一二"].top(), 10 + 12, 0.01);
    // The fourth line of the one-character memo: 2 + 3 × 5 = 17.
    EXPECT_NEAR(at["丁"].top(), 10 + 17, 0.01);
    EXPECT_NEAR(at["体检医生："].top(), 10 + 25, 0.01);
    EXPECT_NEAR(at["以下"].top(), 10 + 40, 0.01);
    EXPECT_NEAR(at["一行"].top(), 10 + 40, 0.01);
    // The box spans the memos (0 to 20 mm) and grows by the same 15 mm, from 20 to 35.
    EXPECT_NEAR(box.height(), 35, 0.01);
}

TEST(ReportEngine, DefaultWrapBreaksAtMeasuredWidthWithoutLosingText)
{
    QFont f = font(10);
    QString text = "感谢您来本中心体检。现将您的体检结果汇总如下，请您认真阅读。Please read the report carefully.\n第二段";
    // The text mixes Chinese, punctuation and English words within 40 mm, and the explicit newline
    // must force a break of its own.
    QStringList lines = wrapToWidth(text, f, 40);
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines.last(), "第二段");
    QString joined = lines.join("");
    QString expected = text;
    // Spaces are stripped from both sides because a break between English words may drop one; any
    // other character lost, added or reordered fails the test.
    EXPECT_EQ(joined.remove(' '), expected.remove(' ').remove('\n'));
    // Each line, measured with the same font, must fit the 40 mm width, with slack for rounding.
    for (const QString& l : lines) EXPECT_LE(textWidthMm(l, f), 40.01) << l.toStdString();
}

TEST(ReportEngine, GroupsAndSubDetailsFollowTheirRows)
{
    // Departments 1 and 2 are kind A and 3 is kind B; department k gets k items, so the sub-detail
    // prints one, two and three lines.
    TableDataSource depts({"ksid", "kind", "mcheng"});
    depts.addRow({1, "A", "内科"});
    depts.addRow({2, "A", "外科"});
    depts.addRow({3, "B", "检验科"});
    std::map<int, std::unique_ptr<TableDataSource>> items;
    for (int k = 1; k <= 3; ++k) {
        items[k] = std::make_unique<TableDataSource>(QStringList{"xm"});
        for (int i = 0; i < k; ++i) items[k]->addRow({QString("项目%1-%2").arg(k).arg(i + 1)});
    }
    ReportLayout L;
    DataBand d;
    d.setSource(&depts);
    Group g;
    // As the expected order shows, the group header prints before the first row of each key and
    // the footer after the last row with that key.
    g.key = [](const Context& c) { return c.text("kind"); };
    g.header.height = 5;
    g.header.add(Item::computed({0, 0, 50, 5}, [](const Context& c) { return "组" + c.text("kind"); }, font()));
    g.footer.height = 5;
    g.footer.add(Item::computed({0, 0, 50, 5}, [](const Context& c) { return "组尾" + c.text("kind"); }, font()));
    d.groups.push_back(g);
    d.detail.height = 5;
    d.detail.add(Item::field({0, 0, 50, 5}, "mcheng", font()));
    DataBand sub;
    // The child source is chosen per parent row from its ksid; items is captured by reference, so
    // the map has to live until layoutReport returns. Child rows also read the parent's mcheng
    // through the Context.
    sub.source = [&](const Context& c) { return items[c.value("ksid").toInt()].get(); };
    sub.detail.height = 5;
    sub.detail.add(Item::computed({0, 0, 80, 5}, [](const Context& c) { return c.text("xm") + "/" + c.text("mcheng"); }, font()));
    d.children.push_back(sub);
    d.detailFooter.height = 5;
    d.detailFooter.add(Item::computed({0, 0, 50, 5}, [](const Context& c) { return "小结" + c.text("mcheng"); }, font()));
    // The label prints only while the current row is kind B, so 标本 appears once, after 小结检验科.
    d.detailFooter.add(Item::label({60, 0, 50, 5}, "标本", font()).showIf([](const Context& c) { return c.text("kind") == "B"; }));
    L.data.push_back(d);
    Document doc = layoutReport(L);
    QStringList expected{"组A", "内科", "项目1-1/内科", "小结内科", "外科", "项目2-1/外科", "项目2-2/外科", "小结外科", "组尾A",
                         "组B", "检验科", "项目3-1/检验科", "项目3-2/检验科", "项目3-3/检验科", "小结检验科", "标本", "组尾B"};
    // Everything fits one page, so the whole order is checked as the list of page-0 texts.
    EXPECT_EQ(doc.texts(0), expected);
}

TEST(ReportEngine, BandTallerThanAPageContinuesOnTheNextPages)
{
    ReportLayout L;
    L.pageHeader.height = 10;
    L.pageHeader.add(Item::label({0, 0, 100, 10}, "页眉", font()));
    L.summary.height = 10;
    QString text;
    // Padding to three digits makes each entry exactly four characters, so everyChars(4) puts one
    // entry on each line, 行000 to 行099.
    for (int i = 0; i < 100; ++i) text += QString("行%1").arg(i, 3, 10, QChar('0'));
    L.summary.add(Item::memo({0, 0, 100, 10}, [text](const Context&) { return text; }, font(), everyChars(4), 5));
    Document doc = layoutReport(L);
    // 100 lines of 5 mm; 267 mm per page under the header: 53 lines, then 47.
    ASSERT_EQ(doc.pageCount(), 2);
    // 53 lines take 265 mm of the 267; the rest go to page 2 after its repeated header, starting
    // at 行053.
    EXPECT_EQ(doc.texts(0).size(), 1 + 53);
    EXPECT_EQ(doc.texts(1).first(), "页眉");
    EXPECT_EQ(doc.texts(1)[1], "行053");
    EXPECT_EQ(doc.texts(1).last(), "行099");
}

TEST(ReportEngine, CaptionKeptWithTheLineBelowStartsANewPage)
{
    // Captions of 10 mm and lines of 10 mm: 277 mm of body hold 27 bands.
    TableDataSource rows = numbered(27);
    ReportLayout L;
    DataBand list;
    list.setSource(&rows);
    list.detail.height = 10;
    list.detail.add(Item::field({0, 0, 50, 10}, "name", font()));
    // keepBelowMm asks for 10 mm of room under the band on the same page, even under the last row.
    list.detail.keepBelowMm = 10;
    L.data.push_back(list);
    Document doc = layoutReport(L);
    // The 27th would fit, but not with a line under it: it goes over.
    ASSERT_EQ(doc.pageCount(), 2);
    // After 26 rows 260 mm of the 277 are used and 17 remain; the 27th needs 10 + 10 = 20, so it
    // moves.
    EXPECT_EQ(doc.texts(0).size(), 26);
    EXPECT_EQ(doc.texts(1), QStringList{"人员27"});
}

TEST(ReportEngine, BandsKeptWithTheBandBeforeThemGoToTheNextPageTogether)
{
    // Bands one after another on pages with 100 mm of body, less a title on
    // the first; `c` marks a caption (keepBelowMm 5), `k` a band kept with
    // the one before it.
    struct Case {
        const char* what;
        std::vector<std::pair<double, const char*>> bands;  // height, flags
        std::vector<int> pages;                             // of each band
        double title = 0;
    } cases[] = {
        {"nothing kept", {{60, ""}, {30, ""}, {20, ""}}, {1, 1, 2}},
        {"fits under the band before", {{60, ""}, {30, ""}, {10, "k"}}, {1, 1, 1}},
        {"kept with the band before", {{60, ""}, {30, ""}, {20, "k"}}, {1, 2, 2}},
        {"a chain of kept bands", {{50, ""}, {30, ""}, {10, "k"}, {20, "k"}}, {1, 2, 2, 2}},
        {"caption with a band taller than its room", {{70, ""}, {10, "c"}, {25, ""}}, {1, 2, 2}},
        {"caption with a band that fits its room", {{70, ""}, {10, "c"}, {10, ""}, {15, ""}}, {1, 1, 1, 2}},
        {"caption over a caption that goes over", {{70, ""}, {10, "c"}, {20, "c"}}, {1, 2, 2}},
        {"caption goes along with its line", {{60, ""}, {10, "c"}, {10, ""}, {25, "k"}}, {1, 2, 2, 2}},
        {"two lines under the caption", {{50, ""}, {10, "c"}, {10, ""}, {10, ""}, {25, "k"}}, {1, 1, 1, 2, 2}},
        // Guards: nothing moves when the pair does not fit a page, or when
        // the band before starts its page (the next page would have room,
        // but the first would be left empty), or was split over pages.
        {"pair taller than a page", {{50, ""}, {40, ""}, {70, "k"}}, {1, 1, 2}},
        {"band before starts the page", {{60, ""}, {20, "k"}}, {1, 2}, 30},
        {"band before split over pages", {{50, ""}, {120, ""}, {40, "k"}}, {1, 2, 3}},
    };
    // Each band reads this one-row source, so each DataBand prints once and its label 带i marks
    // where it landed.
    TableDataSource one({"x"});
    one.addRow({1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportLayout L;
        // A 120 mm page less 10 mm margins leaves the 100 mm body the cases assume; in the case of
        // a band kept with the band before, 60 + 30 fill 90 mm, the 20 mm band cannot fit in the
        // last 10, and because it keeps with the 30 mm band, both start page 2.
        L.customSizeMm = QSizeF(100, 120);
        L.marginsMm = QMarginsF(10, 10, 10, 10);
        L.title.height = c.title;
        for (size_t i = 0; i < c.bands.size(); ++i) {
            DataBand d;
            d.setSource(&one);
            d.detail.height = c.bands[i].first;
            // k in the flags sets keepWithPrevious; c sets a 5 mm keepBelowMm.
            d.detail.keepWithPrevious = QByteArray(c.bands[i].second).contains('k');
            d.detail.keepBelowMm = QByteArray(c.bands[i].second).contains('c') ? 5 : 0;
            d.detail.add(Item::label({0, 0, 80, 5}, QString("带%1").arg(i), font()));
            L.data.push_back(d);
        }
        const Document doc = layoutReport(L);
        std::vector<int> pages;
        double bottom = 0;  // where the band before ends on its page
        // Each label sits at y 0 of its band, so the label's top is the band's top.
        for (size_t i = 0; i < c.bands.size(); ++i)
            for (int p = 0; p < doc.pageCount(); ++p)
                for (const Element& e : doc.pages[p].elements)
                    if (e.text == QString("带%1").arg(i)) {
                        // Each band starts where the one before it ends, or at the top of a page.
                        if (!pages.empty()) {
                            EXPECT_NEAR(e.rect.top(), pages.back() == p + 1 ? bottom : 10, 0.01) << i;
                        }
                        pages.push_back(p + 1);
                        bottom = e.rect.top() + c.bands[i].first;
                    }
        // In the chain case 50 + 30 + 10 fill 90 mm, the 20 mm band does not fit, and as it keeps
        // with the 10 mm band, which keeps with the 30 mm band, all three move to page 2.
        EXPECT_EQ(pages, c.pages);
    }
}

TEST(ReportEngine, BreaksBeforeAndAfterBandsMakeNoEmptyPages)
{
    ReportLayout L;
    L.title.height = 10;
    L.title.add(Item::label({0, 0, 50, 10}, "封面", font()));
    L.title.newPageAfter = true;
    L.summary.height = 10;
    L.summary.newPageBefore = true;
    L.summary.newPageAfter = true;
    L.summary.add(Item::label({0, 0, 50, 10}, "医学声明", font()));
    // The break after the title and the one before the summary fall at the same point and give one
    // new page; the break after the summary, the last band, opens none.
    Document doc = layoutReport(L);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.texts(0), QStringList{"封面"});
    EXPECT_EQ(doc.texts(1), QStringList{"医学声明"});
}

TEST(ReportEngine, SmallLayoutMatchesGoldenListing)
{
    TableDataSource rows({"tjhao", "xming", "photo"});
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        photo.save(&b, "PNG");
    }
    rows.addRow({"1-1", "张三", png});
    // The second row has empty picture bytes, so the listing also covers an empty picture field.
    rows.addRow({"1-2", "李四", QByteArray()});
    ReportLayout L;
    L.marginsMm = QMarginsF(15, 15, 15, 15);
    L.title.height = 15;
    L.title.add(Item::label({0, 0, 180, 15}, "体检报告", font(20, true), Qt::AlignCenter));
    L.pageFooter.height = 10;
    L.pageFooter.add(Item::line({0, 0}, {180, 0}));
    L.pageFooter.add(Item::pageNumber({0, 2, 180, 6}, "第 %1 页 共 %2 页", font(9)));
    DataBand d;
    d.setSource(&rows);
    d.detail.height = 45;
    d.detail.add(Item::label({0, 0, 20, 6}, "体检号：", font(), Qt::AlignRight | Qt::AlignVCenter));
    d.detail.add(Item::field({20, 0, 40, 6}, "tjhao", font(12, true)).framed());
    d.detail.add(Item::pictureField({140, 0, 30, 40}, "photo"));
    // Each name plus the suffix is 13 characters, so everyChars(8) gives two 5 mm lines in a 5 mm
    // field and the band grows, moving the box below it.
    d.detail.add(Item::memo({0, 8, 60, 5}, [](const Context& c) { return c.text("xming") + "的体检总结很长需要换行"; }, font(), everyChars(8), 5));
    d.detail.add(Item::box({0, 30, 60, 10}, 0.2, QBrush(Qt::lightGray)));
    L.data.push_back(d);
    EXPECT_TRUE(tj::test::MatchesGolden(layoutReport(L).dump(), "print/report_small.txt"));
}

TEST(ReportEngine, PdfExportWritesEveryPage)
{
    TableDataSource rows = numbered(60);
    Document doc = layoutReport(listLayout(&rows));
    QTemporaryDir dir;
    QString path = dir.filePath("名单.pdf");
    // The 60-row list makes three pages, as the first test shows.
    exportPdf(doc, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Counting /Type /Page only when a newline, carriage return or space follows leaves out /Type
    // /Pages, the page tree.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 3);
    // When TJ_KEEP_PDF names a folder, the file is copied there as report.pdf before the temporary
    // directory is removed.
    if (qEnvironmentVariableIsSet("TJ_KEEP_PDF")) QFile::copy(path, qEnvironmentVariable("TJ_KEEP_PDF") + "/report.pdf");
}

TEST(ReportEngine, PreviewNavigatesAndZoomsWithinBounds)
{
    TableDataSource rows = numbered(60);
    ReportPreview preview(layoutReport(listLayout(&rows)));
    // Pages count from 0, so 2 is the last of three; 99 leaves the view there and −1 goes to the
    // first, keeping requests within 0 to 2.
    preview.showPage(2);
    EXPECT_EQ(preview.currentPage(), 2);
    preview.showPage(99);
    EXPECT_EQ(preview.currentPage(), 2);
    preview.showPage(-1);
    EXPECT_EQ(preview.currentPage(), 0);
    preview.setZoom(100);
    // A zoom of 100 is held at or below 5.0.
    EXPECT_LE(preview.zoom(), 5.0);
}
