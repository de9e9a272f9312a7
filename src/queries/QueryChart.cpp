/*
 * A chart widget that shows a list of named values as bars or a pie, with buttons to print it or
 * export it. Each call to setPoints rebuilds the whole QChart and swaps it into the view; setTitle
 * only renames the chart that is already shown. Printing and export both go through document(). It
 * renders the chart into a picture with render() and places the picture above the grid given to
 * setList. When that grid is too wide for the page, its columns are printed in slices. Without a
 * grid, only the title, the subtitle and the chart are printed.
 */
#include "queries/QueryChart.h"

#include "platform/report/Report.h"
#include "platform/report/Output.h"
#include "platform/ui/Dialogs.h"
#include "reports/DataGridPrintSource.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>

namespace tj::queries {

namespace {
// Bars keep a label each up to this many; beyond it the axis names every n-th.
constexpr int LabelledBars = 31;
// With more than this many bars, the category names are turned upright.
constexpr int UprightLabelsFrom = 4;
// The narrowest a printed list column may be: a grid column of 100 pixels
// prints at least 20 mm wide, room for a date.
constexpr double MinMmPerPixel = 0.2;
// One font family is used for the chart's texts on screen and for every printed text.
const QString ChartFont = QStringLiteral("宋体");

// A chart font of the given size in points, in that family, bold when asked.
QFont chartFont(int points, bool bold = false)
{
    QFont f(ChartFont, points);
    f.setBold(bold);
    return f;
}
}  // namespace

// The view sits over a right-aligned row of two buttons. Neither button becomes a dialog's default
// button. The closing rebuild() gives the view a first, empty chart and disables both buttons.
QueryChart::QueryChart(const QString& title, Kind kind, QWidget* parent) : QWidget(parent), title_(title), kind_(kind)
{
    report::installFontSubstitutions();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QChartView(this);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(300, 220);
    layout->addWidget(view_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnPrintChart = new QPushButton(QStringLiteral("打印图表"), this);
    BtnExportChart = new QPushButton(QStringLiteral("导出图表"), this);
    for (QPushButton* b : {BtnPrintChart, BtnExportChart}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(BtnPrintChart, &QPushButton::clicked, this, &QueryChart::BtnPrintChartClick);
    connect(BtnExportChart, &QPushButton::clicked, this, &QueryChart::BtnExportChartClick);
    rebuild();
}

QueryChart::~QueryChart() = default;

// Only the current chart's title changes. The bar set keeps the name it was built with until the
// next setPoints.
void QueryChart::setTitle(const QString& title)
{
    title_ = title;
    view_->chart()->setTitle(title_);
}

// The points are copied and the chart is built again from scratch, so calling setTitle first and
// then setPoints leaves both in step.
void QueryChart::setPoints(const std::vector<Point>& points)
{
    points_ = points;
    rebuild();
}

// Only the grid pointer is kept, so the grid must still exist whenever document() runs. The two
// callbacks run at print time, so the texts match the window's state at that moment.
void QueryChart::setList(const ui::DataGrid* grid, std::function<QString()> title, std::function<QString()> subtitle)
{
    grid_ = grid;
    listTitle_ = std::move(title);
    listSubtitle_ = std::move(subtitle);
}

// A new QChart is built each time instead of editing the old series. Both buttons are enabled only
// while there is at least one point.
void QueryChart::rebuild()
{
    auto* chart = new QChart;
    chart->setTitle(title_);
    chart->setTitleFont(chartFont(11, true));
    chart->legend()->setFont(chartFont(9));
    chart->setAnimationOptions(QChart::NoAnimation);
    const bool enabled = !points_.empty();
    if (kind_ == Kind::Pie) {
        auto* series = new QPieSeries;
        double total = 0;
        for (const Point& p : points_)
            total += p.value;
        for (const Point& p : points_) {
            // Each slice's share of the total. For example, values 3 and 1 give 75.0% and 25.0%. A
            // total of zero or less gives 0 instead of dividing by it.
            const double share = total > 0 ? p.value * 100.0 / total : 0;
            QPieSlice* slice = series->append(QStringLiteral("%1 %2（%3%）").arg(p.label).arg(p.value).arg(share, 0, 'f', 1), p.value);
            // The legend carries the texts: labels around a small pie get cut.
            slice->setLabelVisible(false);
        }
        chart->addSeries(series);
        chart->legend()->setAlignment(Qt::AlignRight);
    } else {
        auto* set = new QBarSet(title_);
        for (const Point& p : points_)
            *set << p.value;
        auto* series = new QBarSeries;
        series->append(set);
        const int n = int(points_.size());
        // Values are printed above the bars only while every bar also gets a name, which means 31
        // bars or fewer.
        series->setLabelsVisible(n <= LabelledBars);
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        // Twelve significant digits, so whole counts are printed in full and not shortened.
        series->setLabelsPrecision(12);
        set->setLabelColor(Qt::black);
        set->setLabelFont(chartFont(8));
        chart->addSeries(series);
        // Narrow bars of a long range would show little but their light
        // border: the border takes the fill's colour.
        set->setBorderColor(set->color());
        // There is only one set, and the chart title already names it.
        chart->legend()->setVisible(false);
        double top = 0;
        for (const Point& p : points_)
            top = std::max(top, p.value);
        if (n <= LabelledBars) {
            auto* x = new QBarCategoryAxis;
            QStringList labels;
            for (const Point& p : points_)
                labels << p.label;
            x->append(labels);
            x->setLabelsFont(chartFont(8));
            // More than a few names stand upright: sideways they would be
            // cut to "…" under bars narrower than the name.
            if (n > UprightLabelsFrom)
                x->setLabelsAngle(-90);
            chart->addAxis(x, Qt::AlignBottom);
            series->attachAxis(x);
        } else {
            // A long range: every n-th bar named, the bars at their positions.
            auto* x = new QCategoryAxis;
            x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
            // At most about twelve names along the axis. For 365 bars, every = ceil(30.4) = 31, so
            // bars 0, 31, …, 341 are named, which is twelve labels. For 40 bars, every is 4,
            // giving ten labels.
            const int every = int(std::ceil(n / 12.0));
            for (int i = 0; i < n; i += every)
                x->append(points_[std::size_t(i)].label, i);
            // Half a step of room on each side puts bar i at axis value i, so each label sits
            // under its bar.
            x->setRange(-0.5, n - 0.5);
            x->setLabelsFont(chartFont(8));
            x->setLabelsAngle(-90);
            chart->addAxis(x, Qt::AlignBottom);
            series->attachAxis(x);
        }
        // Whole steps of 1, 2 or 5 times a power of ten, about five of them.
        auto* y = new QValueAxis;
        // Aims at about five steps with 15% headroom. For example, top 40 gives rough 9.2 and
        // power 1. Since 9.2 is above 5, the step becomes 10 and the axis runs from 0 to
        // ceil(46/10)·10 = 50. The floor of 1 keeps an all-zero chart at a step of 1 on the range
        // 0–1.
        const double rough = std::max(1.0, top * 1.15 / 5);
        const double power = std::pow(10.0, std::floor(std::log10(rough)));
        const double step = (rough <= power ? 1 : rough <= 2 * power ? 2 : rough <= 5 * power ? 5 : 10) * power;
        y->setTickType(QValueAxis::TicksDynamic);
        y->setTickAnchor(0);
        y->setTickInterval(step);
        // The range always covers at least one step, so an empty or all-zero chart still has an
        // axis.
        y->setRange(0, std::max(step, std::ceil(top * 1.15 / step) * step));
        y->setLabelFormat(QStringLiteral("%.0f"));
        y->setLabelsFont(chartFont(8));
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
    }
    // setChart does not delete the chart it replaces, so the old chart is deleted here, after the
    // view has let go of it.
    QChart* old = view_->chart();
    view_->setChart(chart);
    delete old;
    BtnPrintChart->setEnabled(enabled);
    BtnExportChart->setEnabled(enabled);
}

// Draws the scene's chart area onto a white picture. The chart is resized for the drawing and then
// set back, so the view on screen keeps its size even though this method is const.
QImage QueryChart::render(const QSize& size) const
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scene is drawn at the size asked for, whatever the view's size on screen.
    QChart* chart = view_->chart();
    const QSizeF shown = chart->size();
    chart->resize(size);
    view_->scene()->render(&painter, QRectF(QPointF(0, 0), size), QRectF(chart->pos(), QSizeF(size)));
    chart->resize(shown);
    return image;
}

// A single report layout holds everything. The title band carries the title, the subtitle and the
// chart picture on the first page. A page footer carries the page numbers. Then come one data band
// per column slice of the list.
report::Document QueryChart::document() const
{
    using report::Item;
    report::installFontSubstitutions();
    report::ReportLayout layout;
    layout.name = title_;
    // The printable width in millimetres between the page margins. The chart and every slice of
    // the list are scaled to this width.
    const double width = layout.pageSizeMm().width() - layout.marginsMm.left() - layout.marginsMm.right();
    const QFont titleFont = report::makeFont(ChartFont, 14, true);
    const QFont font = report::makeFont(ChartFont, 9);
    const QString title = listTitle_ ? listTitle_() : title_;
    const QString subtitle = listSubtitle_ ? listSubtitle_() : QString();

    // Title, subtitle and the chart on the first page.
    const double chartHeight = width * 0.55;
    // The picture is drawn in the same 0.55 proportion as the printed box it fills.
    const QImage picture = render(QSize(1600, int(1600 * 0.55)));
    // The title sits at 0–9 mm and the subtitle at 10–16 mm. The chart starts at 18 mm, and 4 mm
    // are left below it.
    layout.title.height = 18 + chartHeight + 4;
    layout.title.add(Item::label(QRectF(0, 0, width, 9), title, titleFont, Qt::AlignCenter));
    layout.title.add(Item::label(QRectF(0, 10, width, 6), subtitle, font, Qt::AlignLeft | Qt::AlignVCenter));
    layout.title.add(Item::picture(QRectF(0, 18, width, chartHeight), [picture](const report::Context&) { return picture; }));
    layout.pageFooter.height = 8;
    layout.pageFooter.add(Item::pageNumber(QRectF(0, 2, width, 5), QStringLiteral("第%1页/共%2页"), font));

    // The list as the grid shows it: visible columns, widths in proportion.
    auto rows = std::make_shared<report::TableDataSource>();
    if (grid_) {
        const reports::DataGridPrintSource source(*grid_);
        std::vector<int> columns;
        for (int c = 0; c < source.columnCount(); ++c)
            if (source.column(c).visible)
                columns.push_back(c);
        // A visible column's on-screen width. Anything narrower than 20 pixels counts as 20.
        const auto pixelsOf = [&](std::size_t k) { return double(std::max(source.column(columns[k]).width, 20)); };
        QStringList fields;
        for (int c : columns)
            fields << QStringLiteral("c%1").arg(c);
        rows->setFields(fields);
        for (int r = 0; r < source.rowCount(); ++r) {
            QVariantList values;
            for (int c : columns)
                values << (source.column(c).isBoolean ? QVariant(source.boolValue(r, c) ? QStringLiteral("√") : QString())
                                                      : QVariant(source.displayText(r, c)));
            rows->addRow(values);
        }
        // One footer text per printed column. A summary that belongs to a hidden column is
        // dropped.
        QStringList footer(int(columns.size()));
        for (const auto& s : source.footerSummaries())
            for (std::size_t k = 0; k < columns.size(); ++k)
                if (columns[k] == s.column)
                    footer[int(k)] = s.text;
        // The first printed column is labelled 合计 unless a summary already fills it.
        if (!columns.empty() && footer[0].isEmpty())
            footer[0] = QStringLiteral("合计");

        // A list too wide for the page (a day column for every day of a
        // year) is printed in slices of columns, each on pages of its own
        // and headed by the first column, as a wide sheet prints across
        // pages; squeezed onto one page width its texts could not be read.
        std::vector<std::vector<std::size_t>> slices(1);
        // A new slice starts when the next column would need more than the page width at
        // MinMmPerPixel, and only once the current slice holds at least two columns. Each new
        // slice begins with the first column again. For example, on a 180 mm page, with columns of
        // 100 pixels each, nine columns fit (900 px × 0.2 = 180 mm), and the tenth starts a second
        // slice.
        double pixels = 0, widest = 0;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            if (k > 0 && slices.back().size() > 1 && (pixels + pixelsOf(k)) * MinMmPerPixel > width) {
                slices.push_back({0});
                pixels = pixelsOf(0);
            }
            slices.back().push_back(k);
            pixels += pixelsOf(k);
            // The widest slice in pixels. Every slice is scaled by width / widest, so the widest
            // one fills the page and all slices share one scale. For example, 900 px on 180 mm
            // gives 20 mm per 100-pixel column.
            widest = std::max(widest, pixels);
        }
        for (std::size_t i = 0; i < slices.size(); ++i) {
            report::DataBand band;
            band.source = [rows](const report::Context&) { return rows.get(); };
            band.header.height = 6;
            // Each slice after the first starts on a new page.
            band.header.newPageBefore = i > 0;
            band.detail.height = 5;
            band.footer.height = 6;
            double x = 0;
            for (std::size_t k : slices[i]) {
                const auto look = source.column(columns[k]);
                const double w = width * pixelsOf(k) / widest;
                const QRectF cell(x, 0, w, 5);
                band.header.add(Item::label(QRectF(x, 0, w, 6), look.caption, report::makeFont(ChartFont, 9, true), Qt::AlignCenter).framed());
                band.detail.add(Item::field(cell, fields[int(k)], font, Qt::AlignLeft | Qt::AlignVCenter).framed());
                band.footer.add(Item::label(QRectF(x, 0, w, 6), footer[int(k)], font, Qt::AlignLeft | Qt::AlignVCenter).framed());
                x += w;
            }
            band.printWhenEmpty = true;
            layout.data.push_back(std::move(band));
        }
    }
    // The document's title is the chart title, even when the list callbacks supplied a different
    // printed title.
    report::Document doc = report::layoutReport(layout);
    doc.title = title_;
    return doc;
}

// A path ending in png, in any case, gives one picture per page. Page one goes to the path itself.
// Later pages get -2, -3 and so on after the complete base name, so a.b.PNG gives a.b-2.PNG. Any
// other suffix writes a single PDF. If a picture cannot be saved, a ReportError is thrown, and
// pages already written stay on disk.
QStringList QueryChart::exportTo(const QString& path) const
{
    const report::Document doc = document();
    QStringList written;
    const QFileInfo info(path);
    if (info.suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0) {
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QString file = p == 0 ? path
                                        : info.dir().filePath(QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(p + 1).arg(info.suffix()));
            if (!doc.renderPage(p, 150).save(file, "PNG"))
                throw report::ReportError(QStringLiteral("无法写入文件：%1").arg(file));
            written << file;
        }
    } else {
        report::outputDocument(doc, report::Output::Pdf, path);
        written << path;
    }
    return written;
}

// The slot can also be called directly, so it checks again for an empty chart even though the
// button is then disabled. Report errors are shown as a warning.
void QueryChart::BtnPrintChartClick()
{
    if (points_.empty())
        return;
    try {
        report::outputDocument(document(), report::Output::Print, {}, window());
    } catch (const report::ReportError& e) {
        ui::Dialogs::instance().warning(e.message());
    }
}

void QueryChart::BtnExportChartClick()
{
    if (points_.empty())
        return;
    QString path = ui::Dialogs::instance().saveFile(QStringLiteral("导出图表"), QString(),
                                                    QStringLiteral("PDF文件（*.PDF）|*.pdf|PNG图片（*.PNG）|*.png"));
    if (path.isEmpty())
        return;
    // A name without a suffix is saved as PDF. A name with any suffix other than png is also
    // written as PDF under that name.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    try {
        const QStringList files = exportTo(path);
        // Every file written is listed, which matters when a PNG export produced several pages.
        ui::Dialogs::instance().info(QStringLiteral("图表已导出：%1").arg(files.join(QStringLiteral("，"))));
    } catch (const report::ReportError& e) {
        ui::Dialogs::instance().warning(e.message());
    }
}

}  // namespace tj::queries
