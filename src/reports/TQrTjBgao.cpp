#include "reports/TQrTjBgao.h"

#include "common/TextHelpers.h"
#include "platform/report/StandardBands.h"
#include "schema/Names.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

// Resources of a static library are registered explicitly.
static void initReportResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(reports);
        return true;
    }();
    (void)done;
}

namespace tj::reports {

using report::Band;
using report::Context;
using report::DataBand;
using report::Item;
using report::makeFont;

namespace {

constexpr double kPageWidth = 210;
constexpr double kSideMargin = 15;
constexpr double kWidth = kPageWidth - 2 * kSideMargin;  // 180 mm between the margins

const QColor kBarGrey(218, 218, 218);

double pointsToMm(double points)
{
    return points * 25.4 / 72.0;
}

// The font made smaller, down to minPoints, until the text fits the width.
QFont fitted(const QString& text, QFont font, double widthMm, double minPoints)
{
    while (font.pointSizeF() > minPoints && report::textWidthMm(text, font) > widthMm)
        font.setPointSizeF(std::max(minPoints, font.pointSizeF() - 0.5));
    return font;
}

// A centred text that wraps when even the smallest font is too wide.
Item centredMemo(const QRectF& rect, const QString& text, const QFont& font, double lineHeightMm)
{
    Item i = Item::memo(rect, [text](const Context&) { return text; }, font, {}, lineHeightMm);
    i.flags = Qt::AlignHCenter | Qt::AlignTop;
    return i;
}

Item memo(const QRectF& rect, report::TextFn text, const QFont& font, double lineHeightMm, int align = Qt::AlignLeft,
          report::WrapFn wrap = {})
{
    Item i = Item::memo(rect, std::move(text), font, std::move(wrap), lineHeightMm);
    i.flags = align | Qt::AlignTop;
    return i;
}

const report::ResultSetDataSource& emptySource()
{
    static const report::ResultSetDataSource empty{db::ResultSet{}};
    return empty;
}

// The picture on white: a picture without transparency goes into each PDF
// file without a mask, which makes the files smaller and quicker to write.
QImage loadCoverPicture()
{
    initReportResources();
    const QImage picture(QStringLiteral(":/reports/report_cover.png"));
    QImage opaque(picture.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter p(&opaque);
    p.drawImage(0, 0, picture);
    p.end();
    return opaque;
}

const QString kStatement = QStringLiteral(
    "　　首先感谢您配合我们完成了这次医学检查，也衷心地感谢您对我们工作的信任，在此我们要提请您注意的是由于医学技术发展的局限，"
    "个体间可能存在的生物差异以及您选择的检查项目并未涵盖全身所有的脏器，因此医生所做的体检综述及医学建议仅仅是依据您的陈述和本次检查的结果而得出的，"
    "通常这对大多数人而言是确切的，但鉴于任何一次医学检查的手段和方法都不具备绝对的特异性和灵敏度（即不存在100%的可靠和准确）这一事实，"
    "我们建议您对异常的结果进行随访复查和其他相关检查，便于医生有更多更翔实的医学证据去建立医学判断。同时，为了您的健康，"
    "我们建议您至少每年进行一次系统检查。最后欢迎您再次来中心进行健康检查。");

}  // namespace

// ---- Cover ------------------------------------------------------------------

QImage TQrTjBgao_FirstPage::coverPicture()
{
    static const QImage picture = loadCoverPicture();
    return picture;
}

TQrTjBgao_FirstPage::TQrTjBgao_FirstPage(const ExamReportData& data) : person_(data.cover)
{
    layout_.name = QStringLiteral("体检报告封面");
    layout_.marginsMm = QMarginsF(kSideMargin, 15, kSideMargin, 15);

    DataBand cover;
    cover.setSource(&person_);
    Band& b = cover.detail;

    // The centre's name and the title.
    const QFont centreFont = fitted(data.centreName, makeFont(QStringLiteral("楷体"), 42, true), kWidth, 24);
    b.add(centredMemo({0, 8, kWidth, 19}, data.centreName, centreFont, pointsToMm(centreFont.pointSizeF()) * 1.3));
    b.add(Item::label({0, 34, kWidth, 17}, QStringLiteral("健康体检报告"), makeFont(QStringLiteral("楷体"), 36, true),
                      Qt::AlignCenter));
    b.add(Item::picture({15, 60, 150, 80}, [](const Context&) { return coverPicture(); }));

    // The label lines: a bold caption ending at a fixed column, the value
    // centred over an underline; the photo and the number's barcode beside them.
    const QFont captionFont = makeFont(QStringLiteral("宋体"), 16, true);
    const QFont valueFont = makeFont(QStringLiteral("宋体"), 16);
    const QString number = common::ExamNumberToDigitGroups(data.visit.tjhao);
    const db::Value examined = data.cover.isEmpty() ? db::Value() : data.cover.value(0, QStringLiteral("zjlrsjian"));
    auto coverText = [&data](const char* field) {
        return data.cover.isEmpty() ? QString() : data.cover.value(0, QString::fromLatin1(field)).toString();
    };
    const std::pair<QString, QString> lines[] = {
        {QStringLiteral("体检单位："), coverText("mcheng")},
        {QStringLiteral("体检代码："), number},
        {QStringLiteral("姓　　名："), coverText("xming")},
        {QStringLiteral("性　　别："), coverText("xbie")},
        {QStringLiteral("年　　龄："), coverText("nling")},
        {QStringLiteral("体检日期："), CoverDateText(examined.toDateTime())},
    };
    constexpr double top = 152, step = 12, valueLeft = 58, valueWidth = 72;
    for (int i = 0; i < 6; ++i) {
        const double y = top + i * step;
        const QString& value = lines[i].second;
        const QFont font = fitted(value, valueFont, valueWidth, 12);
        b.add(Item::label({0, y, valueLeft - 1, 9}, lines[i].first, captionFont, Qt::AlignRight | Qt::AlignVCenter));
        b.add(centredMemo({valueLeft, y, valueWidth, 9}, value, font, 9));
        b.add(Item::line({valueLeft, y + 9.3}, {valueLeft + valueWidth, y + 9.3}, 0.3));
    }
    b.add(Item::drawing({142, top, 38, 48}, [](const Context& c, const QRectF& r) {
        std::vector<report::Element> out;
        QImage photo;
        const QByteArray bytes = c.blob(QStringLiteral("zpian"));
        if (bytes.isEmpty() || !photo.loadFromData(bytes) || photo.isNull())
            return out;
        const QSizeF s = QSizeF(photo.size()).scaled(r.size(), Qt::KeepAspectRatio);
        // A camera's full frame is more than print needs: 300 dots per inch.
        const QSize print(int(std::ceil(s.width() / 25.4 * 300)), int(std::ceil(s.height() / 25.4 * 300)));
        if (photo.width() > print.width() || photo.height() > print.height())
            photo = photo.scaled(print, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        report::Element img;
        img.kind = report::Element::Kind::Image;
        img.rect = QRectF(r.left() + (r.width() - s.width()) / 2, r.top(), s.width(), s.height());
        img.image = photo;
        report::Element frame;
        frame.kind = report::Element::Kind::Rect;
        frame.rect = img.rect;
        frame.pen = QPen(QBrush(Qt::darkGray), 0.2);
        out.push_back(std::move(img));
        out.push_back(std::move(frame));
        return out;
    }));
    report::BarcodeOptions code;
    code.font = makeFont(QStringLiteral("宋体"), 9);
    const QString tjhao = data.visit.tjhao;
    b.add(Item::barcode({134, top + 52, 46, 15}, [tjhao](const Context&) { return tjhao; }, code));
    b.height = top + 6 * step + 2;
    layout_.data.push_back(std::move(cover));

    // The motto over a thick rule at the foot of the page.
    QFont motto = makeFont(QStringLiteral("楷体"), 18, true);
    motto.setItalic(true);
    layout_.pageFooter.add(Item::label({0, 0, kWidth, 10}, QStringLiteral("每年定期体检，享受健康人生！"), motto,
                                       Qt::AlignRight | Qt::AlignVCenter));
    layout_.pageFooter.add(Item::line({0, 12}, {kWidth, 12}, 1.2));
    layout_.pageFooter.height = 14;
}

// ---- Body -------------------------------------------------------------------

struct TQrTjBgao::Sources {
    report::TableDataSource summaryLines;  // the chief summary as printed, line by line
    report::TableDataSource adviceLines;
    report::ResultSetDataSource departments{db::ResultSet{}};
    std::map<qint64, report::ResultSetDataSource> combined;  // by department
    std::map<qint64, report::ResultSetDataSource> items;     // by combined item
    std::map<qint64, db::ResultSet> summaries;              // by department
    std::map<qint64, bool> specimenNote;                    // by department

    const report::DataSource* combinedOf(const Context& department) const
    {
        auto it = combined.find(department.value(QStringLiteral("id")).toLongLong());
        return it == combined.end() ? &emptySource() : &it->second;
    }
    const report::DataSource* itemsOf(const Context& combinedItem) const
    {
        auto it = items.find(combinedItem.value(QStringLiteral("id")).toLongLong());
        return it == items.end() ? &emptySource() : &it->second;
    }
    db::Value summaryField(const Context& department, const QString& field) const
    {
        auto it = summaries.find(department.value(QStringLiteral("id")).toLongLong());
        return it == summaries.end() || it->second.isEmpty() ? db::Value() : it->second.value(0, field);
    }
};

TQrTjBgao::~TQrTjBgao() = default;

QStringList TQrTjBgao::wrapSummary(const QString& text, const QFont& font, double widthMm)
{
    // Widths in hundredths of a millimetre: a Chinese character as wide as
    // the font draws it, any other character half that.
    const int charHeight = std::max(1, int(std::ceil(report::textWidthMm(QStringLiteral("中"), font) * 100)));
    const int width = int(std::floor(widthMm * 100));
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normalised.endsWith(QLatin1Char('\n')))
        normalised.chop(1);
    QStringList out;
    for (const QString& paragraph : normalised.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            out << QString();
            continue;
        }
        QStringList lines = common::WrapTextToWidth(paragraph, charHeight, width).split(QStringLiteral("\r\n"));
        lines.removeLast();  // after the last line break
        // Letters wider than half a Chinese character (W, M) can make a line
        // too wide: the paragraph is then broken by the font's own measure.
        const bool fits = std::all_of(lines.begin(), lines.end(),
                                      [&](const QString& l) { return report::textWidthMm(l, font) <= widthMm; });
        out << (fits ? lines : report::wrapToWidth(paragraph, font, widthMm));
    }
    return out;
}

TQrTjBgao::TQrTjBgao(const ExamReportData& data) : sources_(std::make_unique<Sources>())
{
    Sources& src = *sources_;
    src.departments = report::ResultSetDataSource(data.departments);
    for (const auto& [ksid, rows] : data.combinedItems) {
        src.combined.emplace(ksid, report::ResultSetDataSource(rows));
        // The note follows the department's last combined item.
        src.specimenNote[ksid] =
            !rows.isEmpty() && rows.rows.back()[rows.columnIndex(QStringLiteral("sfxybben"))].toString().trimmed() == schema::SpecimenYes;
    }
    for (const auto& [zhxmid, rows] : data.items)
        src.items.emplace(zhxmid, report::ResultSetDataSource(rows));
    src.summaries = data.summaries;

    layout_.name = QStringLiteral("体检报告");
    layout_.marginsMm = QMarginsF(kSideMargin, 15, kSideMargin, 12);

    const QFont body = makeFont(QStringLiteral("宋体"), 10.5);
    const QFont bold = makeFont(QStringLiteral("宋体"), 10.5, true);
    const QFont heading = makeFont(QStringLiteral("宋体"), 12, true);
    const QFont caption = makeFont(QStringLiteral("宋体"), 10, true);
    const double lh = 5.5;  // mm per line of the growing texts

    const QString name = data.visit.xming.trimmed().isEmpty() && !data.cover.isEmpty()
                             ? data.cover.value(0, QStringLiteral("xming")).toString()
                             : data.visit.xming;
    const QString reviewDate = data.hasChiefExamination ? ReviewDateText(data.reviewTime) : QString();

    // Title block.
    Band& t = layout_.title;
    t.add(Item::label({0, 0, kWidth, 13}, QStringLiteral("健康体检报告"), makeFont(QStringLiteral("楷体"), 24, true),
                      Qt::AlignCenter));
    QFont greetingFont = makeFont(QStringLiteral("宋体"), 11);
    greetingFont.setUnderline(true);
    t.add(Item::label({0, 16, 115, 7}, QStringLiteral("尊敬的　%1　您好：").arg(name), greetingFont));
    t.add(Item::label({115, 16, kWidth - 115, 7}, QStringLiteral("体检号：%1").arg(data.visit.tjhao), body,
                      Qt::AlignRight | Qt::AlignVCenter));
    const QString paragraph =
        QStringLiteral("　　感谢您来%1体检。现将您（%2）的体检结果汇总如下请您认真阅读。如对体检结果或我们的建议有疑问，"
                       "请您来我中心，我们将安排专业人员为您答疑解惑。欢迎您对我们的工作提出批评和建议。祝您健康！")
            .arg(data.centreName, reviewDate);
    t.add(memo({0, 25, kWidth, lh}, [paragraph](const Context&) { return paragraph; }, body, lh));
    t.add(Item::label({0, 33, kWidth, 8}, QStringLiteral("总检汇总分析"), heading, Qt::AlignCenter).filled(kBarGrey));
    t.height = 43;

    // 体检总结 and 医生建议, one band per printed line so that a long text
    // starts under the title block and runs on over the pages. The last
    // lines of the advice print in one band with the signature block, so
    // that the signature never stands alone at the top of a page; a new
    // page follows it.
    constexpr int kLinesWithSignature = 2;
    auto textLines = [&](DataBand& band, report::TableDataSource& source, const QString& caption, const QStringList& lines) {
        source.setFields({QStringLiteral("line")});
        for (const QString& l : lines)
            source.addRow({l});
        band.setSource(&source);
        band.printWhenEmpty = true;
        band.header.add(Item::label({0, 2, 40, 6}, caption, bold));
        band.header.height = 9;
        band.header.keepBelowMm = lh;  // the caption stays with the first line
        band.detail.add(Item::field({6, 0, kWidth - 6, lh}, QStringLiteral("line"), body));
        band.detail.height = lh;
    };
    auto wrapped = [&](const QString& text) {
        return text.isEmpty() ? QStringList() : report::wrapToWidth(text, body, kWidth - 6);
    };
    QStringList adviceLines = wrapped(data.advice);
    const QStringList lastAdviceLines = adviceLines.mid(std::max<qsizetype>(0, adviceLines.size() - kLinesWithSignature));
    adviceLines.resize(adviceLines.size() - lastAdviceLines.size());
    DataBand summary, advice;
    textLines(summary, src.summaryLines, QStringLiteral("体检总结："), wrapped(data.summary));
    textLines(advice, src.adviceLines, QStringLiteral("医生建议："), adviceLines);
    summary.footer.height = 2;
    const double sx = 100;
    Band& sign = advice.footer;
    for (int i = 0; i < lastAdviceLines.size(); ++i)
        sign.add(Item::label({6, i * lh, kWidth - 6, lh}, lastAdviceLines[i], body));
    const double sy = lastAdviceLines.size() * lh;
    sign.add(Item::label({sx, sy + 6, kWidth - sx, 7}, QStringLiteral("总检医生：____________________"), body));
    sign.add(Item::label({sx, sy + 14, kWidth - sx, 7}, QStringLiteral("医生电话：%1").arg(data.doctorPhone), body));
    sign.add(Item::label({sx, sy + 22, kWidth - sx, 7}, QStringLiteral("审核时间：%1").arg(reviewDate), body));
    sign.height = sy + 31;
    sign.newPageAfter = true;
    // Without lines of its own the caption goes with the lines and the signature.
    if (adviceLines.isEmpty())
        advice.header.keepBelowMm = sign.height;
    layout_.data.push_back(std::move(summary));
    layout_.data.push_back(std::move(advice));

    // Departments: combined items with their item lines, then the summary block.
    DataBand departments;
    departments.setSource(&src.departments);
    departments.detail.height = 2;  // a spacer

    DataBand combined;
    combined.source = [&src](const Context& department) { return src.combinedOf(department); };
    Band& head = combined.detail;
    head.add(Item::field({0, 3, kWidth, 6.5}, QStringLiteral("mcheng"), makeFont(QStringLiteral("宋体"), 11, true)));
    head.add(Item::box({0, 10, kWidth, 6.5}, 0, QBrush(kBarGrey)));
    // Columns of the item lines: name, result, unit, lower limit, "-", upper limit, tip.
    struct Column {
        double left, width;
    };
    const Column cName{1, 46}, cResult{48, 50}, cUnit{100, 22}, cLow{123, 16}, cDash{139, 4}, cHigh{143, 16}, cTip{161, 19};
    auto headCaption = [&](const Column& c, const QString& text, int align = Qt::AlignLeft) {
        head.add(Item::label({c.left, 10, c.width, 6.5}, text, caption, align | Qt::AlignVCenter));
    };
    headCaption(cName, QStringLiteral("检查项目名称"));
    headCaption(cResult, QStringLiteral("检查结果"));
    headCaption(cUnit, QStringLiteral("单位"));
    head.add(Item::label({cLow.left, 10, cHigh.left + cHigh.width - cLow.left, 6.5}, QStringLiteral("参考值"), caption,
                         Qt::AlignCenter));
    headCaption(cTip, QStringLiteral("提示"));
    head.height = 17;
    // The caption bar stays with the first item line; a first line taller
    // than this room takes the caption to the next page with it.
    head.keepBelowMm = 6;

    DataBand items;
    items.source = [&src](const Context& combinedItem) { return src.itemsOf(combinedItem); };
    Band& line = items.detail;
    auto cell = [&](const Column& c, const char* field, int align = Qt::AlignLeft) {
        const QString f = QString::fromLatin1(field);
        line.add(memo({c.left, 0.5, c.width, lh}, [f](const Context& ctx) { return ctx.text(f); }, body, lh, align));
    };
    cell(cName, "mcheng");
    cell(cResult, "jcjguo");
    cell(cUnit, "dwei");
    cell(cLow, "ckxxian", Qt::AlignRight);
    line.add(Item::label({cDash.left, 0.5, cDash.width, lh}, QStringLiteral("-"), body, Qt::AlignHCenter | Qt::AlignTop));
    cell(cHigh, "cksxian");
    cell(cTip, "tshi");
    line.height = 6;
    combined.children.push_back(std::move(items));
    departments.children.push_back(std::move(combined));

    // The department summary block.
    Band& sum = departments.detailFooter;
    sum.add(Item::label({0, 2, 13, lh}, QStringLiteral("小结："), bold, Qt::AlignLeft | Qt::AlignTop));
    sum.add(memo({13, 2, kWidth - 13, lh},
                 [&src](const Context& c) { return src.summaryField(c, QStringLiteral("xjie")).toString(); }, body, lh,
                 Qt::AlignLeft, &TQrTjBgao::wrapSummary));
    sum.add(Item::line({0, 9}, {kWidth, 9}, 0.2, Qt::DotLine));
    sum.add(Item::label({0, 10, 62, 6}, QStringLiteral("此结果仅对本次标本负责！"), body).showIf([&src](const Context& c) {
        auto it = src.specimenNote.find(c.value(QStringLiteral("id")).toLongLong());
        return it != src.specimenNote.end() && it->second;
    }));
    sum.add(Item::computed(
        {64, 10, 56, 6},
        [&src](const Context& c) { return QStringLiteral("体检医生：%1").arg(src.summaryField(c, QStringLiteral("xjysheng")).toString()); },
        body));
    sum.add(Item::computed(
        {120, 10, kWidth - 120, 6},
        [&src](const Context& c) {
            const QDateTime at = src.summaryField(c, QStringLiteral("xjsjian")).toDateTime();
            return QStringLiteral("体检时间：%1").arg(at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd")) : QString());
        },
        body));
    sum.height = 17;
    // Never at the top of a page without the department's last item line.
    sum.keepWithPrevious = true;
    layout_.data.push_back(std::move(departments));

    // The medical statement on a page of its own.
    Band& st = layout_.summary;
    st.newPageBefore = true;
    st.add(Item::label({0, 6, kWidth, 12}, QStringLiteral("医 学 声 明"), makeFont(QStringLiteral("宋体"), 20, true),
                       Qt::AlignCenter));
    st.add(Item::box({0, 24, kWidth, 25}, 0.3));
    const QFont statementFont = makeFont(QStringLiteral("宋体"), 11);
    st.add(Item::label({6, 28, kWidth - 12, 7}, QStringLiteral("敬爱的受检者："), makeFont(QStringLiteral("宋体"), 11, true)));
    st.add(memo({6, 37, kWidth - 12, 6.5}, [](const Context&) { return kStatement; }, statementFont, 6.5));
    st.height = 52;

    report::AddStandardFooter(layout_);
}

}  // namespace tj::reports
