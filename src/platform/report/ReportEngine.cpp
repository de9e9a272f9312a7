/*
 * Lays a report definition out into pages of positioned elements, all in millimetres. Text is
 * measured against a fixed 600-dpi off-screen image, so widths and line heights do not depend on
 * any screen. renderBand turns one band's items into elements in band coordinates, growing memos
 * and pushing down what lies below them. Layouter walks the title, page header, data bands with
 * their groups and children, the summary and the footer, and puts each band's output on the
 * current page, carrying kept runs along or splitting bands too tall for a page. layoutReport runs
 * the Layouter again until page-count texts can see the final count.
 */
#include "platform/report/Report.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageReader>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace tj::report {

namespace {

constexpr double kMeasureDpi = 600.0;
// Tolerance in mm for position comparisons, so rounding noise does not turn "fits exactly" into
// "does not fit".
constexpr double kEps = 1e-6;

// A 1x1 image carrying only a resolution, built once on first call as a function-local static;
// QFontMetricsF and QTextLayout measure in its pixels. 600 / 0.0254 gives about 23622 dots per
// metre.
const QPaintDevice* measureDevice()
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(int(std::lround(kMeasureDpi / 0.0254)));
        img.setDotsPerMeterY(int(std::lround(kMeasureDpi / 0.0254)));
        return img;
    }();
    return &device;
}

// For example, 600 px gives 25.4 mm, and 10 mm gives about 236.2 px.
double pxToMm(double px) { return px / kMeasureDpi * 25.4; }
double mmToPx(double mm) { return mm / 25.4 * kMeasureDpi; }

}  // namespace

QFont makeFont(const QString& family, double points, bool bold)
{
    // Substitutions are installed before the font is built, so a missing family resolves the same
    // way for every font. Hinting is off, so glyph advances scale with the point size instead of
    // snapping to device pixels.
    installFontSubstitutions();
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double lineHeightMm(const QFont& font)
{
    // Line spacing (ascent, descent and leading) at the measuring resolution, converted to mm;
    // memos use it as their default line pitch.
    return pxToMm(QFontMetricsF(font, measureDevice()).lineSpacing());
}

double textWidthMm(const QString& text, const QFont& font)
{
    return pxToMm(QFontMetricsF(font, measureDevice()).horizontalAdvance(text));
}

QStringList wrapToWidth(const QString& text, const QFont& font, double widthMm)
{
    // Splits text into lines no wider than widthMm. CR LF and lone CR become LF, and each
    // paragraph goes through QTextLayout, which breaks at word boundaries or, when a word is too
    // long for the line, anywhere. An empty paragraph gives an empty line.
    QStringList lines;
    QString normalized = text;
    normalized.replace("\r\n", "\n").replace('\r', '\n');
    // Keeps the layout width positive even when widthMm is zero or negative.
    const double width = std::max(1.0, mmToPx(widthMm));
    for (const QString& para : normalized.split('\n')) {
        if (para.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(para, font, measureDevice());
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width);
            // The slice of a wrapped line ends with the space it broke at; the trailing spaces are
            // dropped so alignment ignores them.
            QString part = para.mid(line.textStart(), line.textLength());
            while (part.endsWith(' ')) part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    // A text ending in a line feed does not print an empty last line.
    if (lines.size() > 1 && lines.last().isEmpty() && normalized.endsWith('\n')) lines.removeLast();
    // For example, "a\nb\n" splits into "a", "b" and "" and returns two lines, while "\n" alone
    // gives "" and "" and returns one empty line.
    return lines;
}

// ---- Context -------------------------------------------------------------

QString Context::text(const QString& field) const
{
    // Walks from this context up through its parents. The first context that has a source, a row
    // of 0 or more and the field answers, so a nested data band hides same-named fields of outer
    // ones. When no context matches, the result is an empty string.
    for (const Context* c = this; c; c = c->parent)
        if (c->source && c->row >= 0 && c->source->hasField(field)) return c->source->text(c->row, field);
    return {};
}

QVariant Context::value(const QString& field) const
{
    // Same lookup through the parent chain as text(), returning the raw value, or an invalid
    // QVariant when nothing matches.
    for (const Context* c = this; c; c = c->parent)
        if (c->source && c->row >= 0 && c->source->hasField(field)) return c->source->value(c->row, field);
    return {};
}

QByteArray Context::blob(const QString& field) const
{
    // Same lookup through the parent chain, returning the field's bytes, or an empty array when
    // nothing matches.
    for (const Context* c = this; c; c = c->parent)
        if (c->source && c->row >= 0 && c->source->hasField(field)) return c->source->blob(c->row, field);
    return {};
}

int Context::page() const
{
    // The first context up the chain that carries pageInfo answers. The Layouter's root holds it,
    // so every band context below the root reads the page being laid out; it is 0 when no context
    // has pageInfo.
    for (const Context* c = this; c; c = c->parent)
        if (c->pageInfo) return c->pageInfo->page;
    return 0;
}

int Context::pageCount() const
{
    // Found the same way as page(); it is 0 during the first layout pass, which does not yet know
    // the count.
    for (const Context* c = this; c; c = c->parent)
        if (c->pageInfo) return c->pageInfo->pageCount;
    return 0;
}

// ---- Items ---------------------------------------------------------------

Item Item::label(const QRectF& rect, const QString& text, const QFont& font, int flags)
{
    Item i;
    i.rect = rect;
    // The lambda ignores the context and returns the captured text on every page.
    i.text = [text](const Context&) { return text; };
    i.font = font;
    i.flags = flags;
    return i;
}

Item Item::field(const QRectF& rect, const QString& field, const QFont& font, int flags)
{
    // Looked up through Context::text each time the band renders, so the text is empty where no
    // context in the chain has the field.
    return computed(rect, [field](const Context& c) { return c.text(field); }, font, flags);
}

Item Item::computed(const QRectF& rect, TextFn text, const QFont& font, int flags)
{
    Item i;
    i.rect = rect;
    i.text = std::move(text);
    i.font = font;
    i.flags = flags;
    return i;
}

Item Item::memo(const QRectF& rect, TextFn text, const QFont& font, WrapFn wrap, double lineHeightMm)
{
    // Memos always get left/top flags here; renderBand keeps only the horizontal part and centres
    // each line in its own slot. An empty wrap falls back to wrapToWidth, and a line height of 0
    // or less falls back to the font's line spacing.
    Item i = computed(rect, std::move(text), font, Qt::AlignLeft | Qt::AlignTop);
    i.kind = Kind::Memo;
    i.wrap = std::move(wrap);
    i.lineHeight = lineHeightMm;
    return i;
}

Item Item::picture(const QRectF& rect, ImageFn image)
{
    Item i;
    i.kind = Kind::Image;
    i.rect = rect;
    i.image = std::move(image);
    return i;
}

Item Item::pictureField(const QRectF& rect, const QString& field)
{
    return picture(rect, [field](const Context& c) {
        // An empty blob or data that cannot be decoded leaves a null image, which renderBand skips
        // without drawing.
        QByteArray data = c.blob(field);
        QImage img;
        if (!data.isEmpty()) img.loadFromData(data);
        return img;
    });
}

Item Item::drawing(const QRectF& rect, DrawFn draw)
{
    Item i;
    i.kind = Kind::Drawing;
    i.rect = rect;
    i.draw = std::move(draw);
    return i;
}

Item Item::line(const QPointF& from, const QPointF& to, double widthMm, Qt::PenStyle style)
{
    Item i;
    i.kind = Kind::Line;
    // The rect is built straight from the two points and is not normalized, so it keeps the line's
    // direction; the pen width is in mm.
    i.rect = QRectF(from, to);
    i.pen = QPen(QBrush(Qt::black), widthMm, style);
    return i;
}

Item Item::box(const QRectF& rect, double widthMm, const QBrush& fill)
{
    Item i;
    i.kind = Kind::Box;
    i.rect = rect;
    // A width of 0 or less gives a box with no outline, only its fill.
    i.pen = widthMm > 0 ? QPen(QBrush(Qt::black), widthMm) : QPen(Qt::NoPen);
    i.brush = fill;
    return i;
}

Item Item::pageNumber(const QRectF& rect, const QString& format, const QFont& font, int flags)
{
    // "%1" becomes the page number and "%2" the page count. For example, "%1/%2" gives "3/7" on
    // page 3 of 7 in the final pass, and "3/0" in the first pass.
    return computed(
        rect, [format](const Context& c) { return QString(format).replace("%1", QString::number(c.page())).replace("%2", QString::number(c.pageCount())); },
        font, flags);
}

QSizeF ReportLayout::pageSizeMm() const
{
    // A custom size is used when it is non-empty, which QSizeF means as both sides above 0;
    // otherwise the standard paper size applies. Landscape swaps width and height.
    QSizeF s = customSizeMm.isEmpty() ? QPageSize(paper).size(QPageSize::Millimeter) : customSizeMm;
    return landscape ? s.transposed() : s;
}

// ---- Layout --------------------------------------------------------------

namespace {

// One band's output: the height it takes after memo growth, and its elements relative to the
// band's top-left corner.
struct BandOutput {
    double height = 0;
    std::vector<Element> elements;  // band coordinates
};

// Works in two passes. The first evaluates each item's visibility and wraps every visible memo,
// recording how far its lines overflow its rect. The second emits every visible item, moved down
// by the growth of the memos above it; boxes and vertical lines spanning a growing memo are
// stretched. The band's height is its declared height plus the largest total growth.
BandOutput renderBand(const Band& band, const Context& ctx)
{
    BandOutput out;
    // Memos first: how much each grows.
    struct Grower {
        // A memo whose lines overflow its rect: its edges, the overflow (extra), and the shift it
        // inherits from growers above it.
        double top, bottom, left, right, extra, shift = 0;
    };
    std::vector<Grower> growers;
    std::vector<QStringList> memoLines(band.items.size());
    std::vector<double> memoLineHeight(band.items.size(), 0);
    std::vector<char> shown(band.items.size(), 0);
    for (size_t k = 0; k < band.items.size(); ++k) {
        const Item& it = band.items[k];
        // An item without a visible predicate is always shown.
        shown[k] = !it.visible || it.visible(ctx);
        if (!shown[k] || it.kind != Item::Kind::Memo) continue;
        QString t = it.text ? it.text(ctx) : QString();
        // Empty text gives no lines, so such a memo keeps its declared height and never grows.
        QStringList lines = t.isEmpty() ? QStringList() : (it.wrap ? it.wrap(t, it.font, it.rect.width()) : wrapToWidth(t, it.font, it.rect.width()));
        double lh = it.lineHeight > 0 ? it.lineHeight : lineHeightMm(it.font);
        memoLines[k] = lines;
        memoLineHeight[k] = lh;
        // For example, 5 lines at 4 mm in a 12 mm rect overflow by 8 mm. Text that fits gives 0
        // and is not recorded.
        double extra = std::max(0.0, lines.size() * lh - it.rect.height());
        if (extra > kEps) growers.push_back({it.rect.top(), it.rect.bottom(), it.rect.left(), it.rect.right(), extra});
    }
    // Sorting by top lets each grower look only at the earlier ones.
    std::sort(growers.begin(), growers.end(), [](const Grower& a, const Grower& b) { return a.top < b.top; });
    // A grower moves down by the largest total growth (shift plus extra) of any grower that ends
    // at or above its top. Memos side by side do not push each other. For example, memo A grows 8;
    // memo B below it grows 5 and gets shift 8, so content under B moves 13.
    for (size_t i = 0; i < growers.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (growers[j].bottom <= growers[i].top + kEps)
                growers[i].shift = std::max(growers[i].shift, growers[j].shift + growers[j].extra);
    // Shift for any rect: the largest total growth among the growers ending at or above its top.
    // For example, with A (bottom 20, growth 8) and B (bottom 28, shift 8, extra 5), an item at
    // top 30 moves 13.
    auto shiftFor = [&](const QRectF& r) {
        double s = 0;
        for (const auto& g : growers)
            if (g.bottom <= r.top() + kEps) s = std::max(s, g.shift + g.extra);
        return s;
    };
    // Boxes and vertical lines that reach over a growing memo stretch with it.
    auto stretchFor = [&](const QRectF& r, double shift) {
        // A grower counts when it lies vertically inside r and ends below r's top. The stretch is
        // its total growth minus the shift r already gets: a box moved 8 around a memo whose
        // growth reaches 13 stretches by 5.
        double s = 0;
        for (const auto& g : growers)
            if (r.top() <= g.top + kEps && r.bottom() >= g.bottom - kEps && g.bottom > r.top() + kEps)
                s = std::max(s, g.shift + g.extra - shift);
        return std::max(0.0, s);
    };
    double growth = 0;
    // For example, a 30 mm band whose growers reach a total growth of 13 becomes 43 mm tall.
    for (const auto& g : growers) growth = std::max(growth, g.shift + g.extra);
    out.height = band.height + growth;

    for (size_t k = 0; k < band.items.size(); ++k) {
        if (!shown[k]) continue;
        const Item& it = band.items[k];
        QRectF r = it.rect.normalized();
        // Other kinds are normalized so that negative sizes do not matter; lines keep the from/to
        // order they were given.
        if (it.kind == Item::Kind::Line) r = it.rect;  // direction matters
        // Every item, memos that grow or not alike, moves down by the growth
        // of the memos that end above it.
        const double shift = shiftFor(it.rect.normalized());
        r.translate(0, shift);
        switch (it.kind) {
        case Item::Kind::Text: {
            // The background goes in before the text, so it is drawn under it.
            if (it.brush.style() != Qt::NoBrush) {
                Element bg;
                bg.kind = Element::Kind::Rect;
                bg.rect = r;
                bg.pen = Qt::NoPen;
                bg.brush = it.brush;
                out.elements.push_back(bg);
            }
            Element e;
            e.kind = Element::Kind::Text;
            e.rect = r;
            e.text = it.text ? it.text(ctx) : QString();
            e.font = it.font;
            e.flags = it.flags;
            // An empty text emits no text element, but the background and frame are still drawn.
            if (!e.text.isEmpty()) out.elements.push_back(e);
            if (it.frame) {
                Element f;
                f.kind = Element::Kind::Rect;
                f.rect = r;
                f.pen = it.pen;
                out.elements.push_back(f);
            }
            break;
        }
        case Item::Kind::Memo: {
            const QStringList& lines = memoLines[k];
            double lh = memoLineHeight[k];
            // The frame and background cover the declared height or all the lines, whichever is
            // taller.
            double h = std::max(r.height(), lines.size() * lh);
            if (it.brush.style() != Qt::NoBrush || it.frame) {
                Element f;
                f.kind = Element::Kind::Rect;
                f.rect = QRectF(r.left(), r.top(), r.width(), h);
                f.pen = it.frame ? it.pen : QPen(Qt::NoPen);
                f.brush = it.brush;
                out.elements.push_back(f);
            }
            // The vertical alignment is dropped, and each line is centred in its own slot of
            // height lh.
            int hflags = it.flags & Qt::AlignHorizontal_Mask;
            for (int i = 0; i < lines.size(); ++i) {
                // A blank line keeps its slot, so the following lines stay in place, but it emits
                // nothing.
                if (lines[i].isEmpty()) continue;
                Element e;
                e.kind = Element::Kind::Text;
                e.rect = QRectF(r.left(), r.top() + i * lh, r.width(), lh);
                e.text = lines[i];
                e.font = it.font;
                e.flags = hflags | Qt::AlignVCenter;
                out.elements.push_back(e);
            }
            break;
        }
        case Item::Kind::Image: {
            QImage img = it.image ? it.image(ctx) : QImage();
            if (img.isNull()) break;
            QRectF target = r;
            // Scales the image to fit inside the rect and centres it. For example, a 200x100 image
            // in a 40x40 mm rect becomes 40x20 mm, placed 10 mm below the rect's top.
            if (it.keepAspect && img.width() > 0 && img.height() > 0) {
                QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
            }
            Element e;
            e.kind = Element::Kind::Image;
            e.rect = target;
            e.image = img;
            out.elements.push_back(e);
            break;
        }
        case Item::Kind::Line: {
            Element e;
            e.kind = Element::Kind::Line;
            e.pen = it.pen;
            QRectF lr = it.rect;
            lr.translate(0, shift);
            // Only vertical lines (both ends at the same x) stretch. The lower end is extended,
            // whichever of the two it is, so the line keeps its direction.
            if (std::fabs(lr.left() - lr.right()) < kEps) {
                double s = stretchFor(it.rect.normalized(), shift);
                if (lr.bottom() >= lr.top()) lr.setBottom(lr.bottom() + s); else lr.setTop(lr.top() + s);
            }
            e.rect = lr;
            out.elements.push_back(e);
            break;
        }
        case Item::Kind::Drawing: {
            if (!it.draw) break;
            // The callback gets the shifted rect and returns elements in band coordinates, which
            // are moved into the output as they are.
            for (Element& e : it.draw(ctx, r)) out.elements.push_back(std::move(e));
            break;
        }
        case Item::Kind::Box: {
            Element e;
            e.kind = Element::Kind::Rect;
            e.rect = r;
            // The box keeps its top and grows by the stretch of the memos it encloses.
            e.rect.setHeight(r.height() + stretchFor(it.rect.normalized(), shift));
            e.pen = it.pen;
            e.brush = it.brush;
            out.elements.push_back(e);
            break;
        }
        }
    }
    return out;
}

// State for one layout pass. y is the current position on the page in mm. bodyTop lies below the
// title and page header, and bodyBottom above the footer and bottom margin. info is reached
// through root's pageInfo, so page texts in any band read the page being built.
class Layouter {
public:
    Layouter(const ReportLayout& layout, int knownPageCount) : L(layout)
    {
        // knownPageCount is 0 on the first pass and the previous pass's count afterwards.
        info.pageCount = knownPageCount;
        root.pageInfo = &info;
        size = layout.pageSizeMm();
        doc.pageSizeMm = size;
        doc.title = layout.name;
        // The footer's height is kept free on every page, even on a last page where finishPage
        // leaves the footer out.
        footerHeight = layout.pageFooter.isEmpty() ? 0 : layout.pageFooter.height;
        bodyBottom = size.height() - layout.marginsMm.bottom() - footerHeight;
        width = size.width() - layout.marginsMm.left() - layout.marginsMm.right();
    }

    Document run()
    {
        // Order of a pass: first page with title and header, each top-level data band, the
        // summary, then the last page's footer.
        startPage(true);
        for (const auto& db : L.data) runData(db, root);
        if (!L.summary.isEmpty()) place(L.summary, root);
        finishPage(true);
        return std::move(doc);
    }

private:
    void startPage(bool first)
    {
        doc.pages.emplace_back();
        // Pages are numbered from 1: the number is the count of pages so far.
        info.page = int(doc.pages.size());
        y = L.marginsMm.top();
        placed.clear();
        // The title goes before or after the page header depending on titleBeforePageHeader, and
        // only on the first page. The page header shows on the first page only when
        // pageHeaderOnFirstPage is set.
        if (first && L.titleBeforePageHeader && !L.title.isEmpty()) put(L.title, root);
        if (!L.pageHeader.isEmpty() && (!first || L.pageHeaderOnFirstPage)) put(L.pageHeader, root);
        if (first && !L.titleBeforePageHeader && !L.title.isEmpty()) put(L.title, root);
        // Body bands start here; keptRunStart and placeSplit treat this y as the top of the page.
        bodyTop = y;
        // A title counts as content: a band asking for a new page before it
        // then starts one, and a title asking for one after it gets it.
        bool titled = first && !L.title.isEmpty() && (!L.title.visible || L.title.visible(root));
        contentOnPage = titled;
        if (titled && L.title.newPageAfter) pendingBreak = true;
    }

    void finishPage(bool last)
    {
        // The footer is drawn at bodyBottom with y moved there for the moment and then restored.
        // Its visibility is checked against the root context.
        if (!L.pageFooter.isEmpty() && (!last || L.pageFooterOnLastPage)) {
            double saved = y;
            y = bodyBottom;
            if (!L.pageFooter.visible || L.pageFooter.visible(root)) emitOut(renderBand(L.pageFooter, root), 0);
            y = saved;
        }
    }

    void newPage()
    {
        finishPage(false);
        startPage(false);
    }

    // Puts a header/title band without page checks.
    void put(const Band& band, const Context& ctx)
    {
        // Skips the page-overflow checks of place(); used only for the title and page header at
        // the top of a page.
        if (band.visible && !band.visible(ctx)) return;
        BandOutput out = renderBand(band, ctx);
        emitOut(out, 0);
        y += out.height;
    }

    // Copies each element whose top lies in [fromY, toY) onto the current page. Each is moved
    // right by the left margin and down so that band position fromY lands at y. Every call in this
    // file passes 0, so elements with a negative top are dropped.
    void emitOut(const BandOutput& out, double fromY, double toY = 1e18)
    {
        for (Element e : out.elements) {
            double top = std::min(e.rect.top(), e.rect.bottom());
            if (top < fromY - kEps || top >= toY - kEps) continue;
            e.translate(L.marginsMm.left(), y - fromY);
            doc.pages.back().elements.push_back(std::move(e));
        }
    }

    void place(const Band& band, const Context& ctx)
    {
        if (band.isEmpty()) return;
        if (band.visible && !band.visible(ctx)) return;
        // A pending break, from the previous band's newPageAfter or the title, always starts a
        // page. newPageBefore does so only when the page already has content, so it never leaves a
        // blank page behind.
        if (pendingBreak || (band.newPageBefore && contentOnPage)) newPage();
        pendingBreak = false;
        BandOutput out = renderBand(band, ctx);
        // When the band plus its keepBelowMm space does not fit, it moves to a new page, taking
        // along any bands it is kept with. On a page still without content it stays and is split
        // instead.
        if (y + out.height + std::max(0.0, band.keepBelowMm) > bodyBottom + kEps && contentOnPage) {
            const size_t run = keptRunStart(band, out.height);
            if (run < placed.size())
                carryToNextPage(run);
            else
                newPage();
            // The band is rendered again on the new page so that page-number texts show the new
            // page.
            out = renderBand(band, ctx);  // page numbers may have changed
        }
        // Taken before emitting: the band's top and the index of its first element on the page,
        // which carryToNextPage needs.
        const Placed here{&band, y, doc.pages.back().elements.size()};
        if (y + out.height <= bodyBottom + kEps) {
            emitOut(out, 0);
            y += out.height;
            placed.push_back(here);
        } else {
            // Reached when the band is taller than the space left even after any move. After the
            // split it counts as starting at bodyTop of the page it ends on.
            placeSplit(out);
            placed.push_back({&band, bodyTop, doc.pages.back().elements.size()});
        }
        contentOnPage = true;
        // The break is taken when more follows, so no empty last page is made.
        if (band.newPageAfter) pendingBreak = true;
    }

    // The bands at the end of the page that go to the next page with a band
    // that does not fit under them: those it is kept with, walking back (see
    // Band::keepWithPrevious and keepBelowMm). Returns where they begin in
    // `placed`, or placed.size() when none go: none is kept with the band,
    // they start the page already (so nothing moves twice; a band split over
    // pages counts as starting its last page) or they would not fit on the
    // next page together with the band.
    size_t keptRunStart(const Band& band, double height) const
    {
        // Walks back over placed bands. The current band joins its predecessor when it has
        // keepWithPrevious, and a predecessor with keepBelowMm above 0 joins whatever follows it.
        // For example, with A, B (keepBelowMm) and C placed, and a new band D with
        // keepWithPrevious, the run starts at B.
        size_t k = placed.size();
        const Band* below = &band;
        while (k > 0 && (below->keepWithPrevious || placed[k - 1].band->keepBelowMm > 0))
            below = placed[--k].band;
        // Nothing moves when nothing is kept, or when the run already starts the page.
        if (k == placed.size() || placed[k].top <= bodyTop + kEps) return placed.size();
        double top = L.marginsMm.top();
        // The next page's body top is estimated as the top margin plus the page header, rendered
        // with the root context. The title appears only on the first page and is not counted.
        if (!L.pageHeader.isEmpty() && (!L.pageHeader.visible || L.pageHeader.visible(root)))
            top += renderBand(L.pageHeader, root).height;
        // The space needed is the run's height on this page, plus the new band, plus its
        // keepBelowMm. The run moves only if all of it fits on the next page.
        const double need = y - placed[k].top + height + std::max(0.0, band.keepBelowMm);
        return top + need <= bodyBottom + kEps ? k : placed.size();
    }

    // Takes the bands from placed[from] on off this page and puts them, as
    // they were laid out, at the top of the next page (body bands carry no
    // page numbers; those are in the page header and footer).
    void carryToNextPage(size_t from)
    {
        // The run is copied out before newPage() clears placed.
        const std::vector<Placed> run(placed.begin() + std::ptrdiff_t(from), placed.end());
        const size_t oldFirst = run.front().first;
        const double oldTop = run.front().top, height = y - oldTop;
        std::vector<Element>& old = doc.pages.back().elements;
        // The run's elements start at its first band's element index and reach the end of the
        // page; they are moved out and erased. This happens before newPage() so that the footer
        // goes onto the old page after them.
        std::vector<Element> moved(std::make_move_iterator(old.begin() + std::ptrdiff_t(oldFirst)), std::make_move_iterator(old.end()));
        old.erase(old.begin() + std::ptrdiff_t(oldFirst), old.end());
        newPage();
        // Moves the elements by the difference between where the run started and where the new
        // page's body starts, below its header.
        const double shift = y - oldTop;
        std::vector<Element>& now = doc.pages.back().elements;
        const size_t newFirst = now.size();
        for (Element& e : moved) {
            e.translate(0, shift);
            now.push_back(std::move(e));
        }
        for (Placed p : run) {
            p.top += shift;
            // Element indices are rebased to where the elements now sit after the new page's
            // header elements, so a later carry can move the run again.
            p.first = p.first - oldFirst + newFirst;
            placed.push_back(p);
        }
        y += height;
        contentOnPage = true;
    }

    // A band taller than a whole page: its elements go page by page; boxes
    // that cross a page end are cut there and continue on the next page.
    void placeSplit(BandOutput out)
    {
        // offset is the band coordinate at the top of the current page's slice. Each round keeps
        // the elements that end within the space left. Rects and lines crossing the cut are split
        // into a head and a tail; any other element crossing it goes whole to the next page.
        double offset = 0;
        std::vector<Element> rest = std::move(out.elements);
        double total = out.height;
        for (;;) {
            double avail = bodyBottom - y;
            double end = offset + avail;
            std::vector<Element> now, later;
            for (Element& e : rest) {
                double top = std::min(e.rect.top(), e.rect.bottom());
                double bottom = std::max(e.rect.top(), e.rect.bottom());
                if (bottom <= end + kEps) {
                    now.push_back(std::move(e));
                } else if (top < end - kEps && (e.kind == Element::Kind::Rect || e.kind == Element::Kind::Line)) {
                    Element head = e, tail = e;
                    if (e.kind == Element::Kind::Rect) {
                        head.rect.setBottom(end);
                        tail.rect.setTop(end);
                    } else {
                        (e.rect.bottom() > e.rect.top() ? head.rect.setBottom(end) : head.rect.setTop(end));
                        (e.rect.bottom() > e.rect.top() ? tail.rect.setTop(end) : tail.rect.setBottom(end));
                    }
                    now.push_back(std::move(head));
                    later.push_back(std::move(tail));
                } else {
                    later.push_back(std::move(e));
                }
            }
            // This rescue applies only while contentOnPage is false.
            if (now.empty() && !later.empty() && !contentOnPage) {
                // Nothing fits even on an empty page: take the topmost element anyway.
                auto it = std::min_element(later.begin(), later.end(), [](const Element& a, const Element& b) { return a.rect.top() < b.rect.top(); });
                now.push_back(*it);
                later.erase(it);
            }
            for (Element& e : now) {
                e.translate(L.marginsMm.left(), y - offset);
                doc.pages.back().elements.push_back(std::move(e));
            }
            if (later.empty()) {
                // The final y is this page's position plus the part of the band below offset, and
                // never past bodyBottom.
                y += total - offset;
                y = std::min(y, bodyBottom);
                return;
            }
            double next = end;
            // Tails start exactly at the cut, while a whole element moved over starts at its own
            // top. The next slice begins at the earliest of them, so for example a text from 45 to
            // 52 with a cut at 50 opens the next page.
            for (const Element& e : later) next = std::min(next, std::min(e.rect.top(), e.rect.bottom()));
            offset = next;
            rest = std::move(later);
            newPage();
            contentOnPage = true;
        }
    }

    // The data source is chosen from the parent context. With no rows, the row is -1, so fields
    // read nothing, but the header and footer still print when printWhenEmpty is set. For each row
    // the group bands are handled first, then the detail, the child data bands nested under this
    // row, and the detail footer. At the end come all group footers and the footer.
    void runData(const DataBand& db, const Context& parent)
    {
        const DataSource* src = db.source ? db.source(parent) : nullptr;
        int n = src ? src->rowCount() : 0;
        Context ctx;
        ctx.parent = &parent;
        ctx.source = src;
        ctx.row = n > 0 ? 0 : -1;
        if (n == 0 && !db.printWhenEmpty) return;
        place(db.header, ctx);
        std::vector<QString> keys(db.groups.size());
        for (int r = 0; r < n; ++r) {
            ctx.row = r;
            // On the first row, changed is 0, so every group header prints.
            int changed = r == 0 ? 0 : -1;
            std::vector<QString> now(db.groups.size());
            for (size_t g = 0; g < db.groups.size(); ++g) {
                now[g] = db.groups[g].key ? db.groups[g].key(ctx) : QString();
                // changed is the outermost group whose key differs from the previous row; every
                // inner group restarts with it.
                if (changed < 0 && r > 0 && now[g] != keys[g]) changed = int(g);
            }
            if (changed >= 0 && !db.groups.empty()) {
                if (r > 0) {
                    Context prev = ctx;
                    prev.row = r - 1;
                    // Footers close from the innermost group out to the changed one, reading the
                    // previous row. For example, with groups region and city, going from (N, A) to
                    // (N, B) prints A's city footer and then B's city header; going from (N, B) to
                    // (S, B) prints the city footer, the region footer, the region header and the
                    // city header.
                    for (int g = int(db.groups.size()) - 1; g >= changed; --g) place(db.groups[g].footer, prev);
                }
                for (size_t g = size_t(changed); g < db.groups.size(); ++g) place(db.groups[g].header, ctx);
            }
            keys = now;
            place(db.detail, ctx);
            for (const auto& child : db.children) runData(child, ctx);
            place(db.detailFooter, ctx);
        }
        if (n > 0) {
            // The closing group footers and the footer read the last row's values.
            ctx.row = n - 1;
            for (int g = int(db.groups.size()) - 1; g >= 0; --g) place(db.groups[g].footer, ctx);
        }
        place(db.footer, ctx);
    }

    const ReportLayout& L;
    Document doc;
    Context root;
    Context::PageInfo info;
    QSizeF size;
    // Positions are in mm on the current page; width is the body width between the side margins.
    double y = 0, bodyTop = 0, bodyBottom = 0, width = 0, footerHeight = 0;
    bool contentOnPage = false;
    bool pendingBreak = false;
    // The bands placed on the current page, in order, and where each starts
    // (mm, and its first element).
    struct Placed {
        const Band* band;
        double top;
        size_t first;
    };
    std::vector<Placed> placed;
};

}  // namespace

// The first pass runs with page count 0 and the second with the first pass's count. If the count
// texts change the page count, a third pass uses the second pass's count, and its result is
// returned without checking again.
Document layoutReport(const ReportLayout& layout)
{
    installFontSubstitutions();
    Document first = Layouter(layout, 0).run();
    // Second pass with the page count known, for "共 N 页".
    Document second = Layouter(layout, first.pageCount()).run();
    if (second.pageCount() != first.pageCount()) second = Layouter(layout, second.pageCount()).run();
    return second;
}

}  // namespace tj::report
