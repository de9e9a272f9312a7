// Draws the decorative picture of the examination report's cover: a soft
// green-blue field with leaves, a heart and a heartbeat line. Not part of the
// ordinary build: the picture it writes (resources/images/report_cover.png)
// is committed. Regenerate with
//   cmake --build <build dir> --target tj_regenerate_cover_picture
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

namespace {

// Drawn on a 1200 x 640 canvas, written at 960 x 512 pixels: about 160
// dots per inch at the 150 mm the cover gives it.
constexpr int W = 1200;
constexpr int H = 640;
constexpr double kScale = 0.8;

// A leaf from its stem point, pointing along the angle (degrees), with its vein.
void leaf(QPainter& p, QPointF at, double angle, double length, const QColor& colour)
{
    p.save();
    p.translate(at);
    p.rotate(angle);
    QPainterPath shape;
    shape.moveTo(0, 0);
    shape.cubicTo(length * 0.30, -length * 0.34, length * 0.75, -length * 0.30, length, 0);
    shape.cubicTo(length * 0.75, length * 0.30, length * 0.30, length * 0.34, 0, 0);
    QLinearGradient fill(0, -length * 0.3, 0, length * 0.3);
    fill.setColorAt(0, colour.lighter(130));
    fill.setColorAt(1, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
    p.setPen(QPen(colour.darker(140), length * 0.025, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(length * 0.92, 0));
    for (int i = 1; i <= 3; ++i) {
        const double x = length * 0.22 * i;
        p.drawLine(QPointF(x, 0), QPointF(x + length * 0.12, -length * 0.12));
        p.drawLine(QPointF(x, 0), QPointF(x + length * 0.12, length * 0.12));
    }
    p.restore();
}

QPainterPath heart(QPointF centre, double size)
{
    QPainterPath h;
    const double s = size;
    h.moveTo(centre.x(), centre.y() + s * 0.62);
    h.cubicTo(centre.x() - s * 0.95, centre.y() + s * 0.02, centre.x() - s * 0.62, centre.y() - s * 0.78, centre.x(),
              centre.y() - s * 0.32);
    h.cubicTo(centre.x() + s * 0.62, centre.y() - s * 0.78, centre.x() + s * 0.95, centre.y() + s * 0.02, centre.x(),
              centre.y() + s * 0.62);
    return h;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QImage img(int(W * kScale), int(H * kScale), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);

    // The field: an oval of pale green fading into white.
    QRadialGradient glow(W / 2.0, H / 2.0, W * 0.55);
    glow.setColorAt(0.0, QColor(226, 244, 236));
    glow.setColorAt(0.7, QColor(236, 247, 250));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QRectF(20, 20, W - 40, H - 40));

    // Rolling hills at the bottom, inside the oval.
    QPainterPath oval;
    oval.addEllipse(QRectF(20, 20, W - 40, H - 40));
    p.save();
    p.setClipPath(oval);
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hill;
        const double base = H * (0.70 + layer * 0.08);
        hill.moveTo(0, H);
        hill.lineTo(0, base);
        for (int x = 0; x <= W; x += 10)
            hill.lineTo(x, base - 34 * std::sin((x + layer * 170) / 160.0) - 18 * std::sin((x + layer * 90) / 61.0));
        hill.lineTo(W, H);
        hill.closeSubpath();
        const QColor c[] = {QColor(168, 214, 178, 150), QColor(120, 190, 150, 170), QColor(80, 160, 120, 190)};
        p.setBrush(c[layer]);
        p.drawPath(hill);
    }
    // The hills fade into the page at both sides.
    for (bool left : {true, false}) {
        QLinearGradient fade(left ? 20 : W - 20, 0, left ? 320 : W - 320, 0);
        fade.setColorAt(0, QColor(255, 255, 255, 255));
        fade.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(fade);
        p.drawRect(left ? QRectF(0, 0, 320, H) : QRectF(W - 320, 0, 320, H));
    }
    p.restore();

    // The heart with a heartbeat line through it.
    const QPointF centre(W / 2.0, H * 0.43);
    QLinearGradient red(centre.x(), centre.y() - 160, centre.x(), centre.y() + 150);
    red.setColorAt(0, QColor(244, 118, 110));
    red.setColorAt(1, QColor(204, 52, 62));
    p.setBrush(red);
    p.drawPath(heart(centre, 250));
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QRectF(centre.x() - 120, centre.y() - 110, 70, 44));

    QPainterPath beat;
    const double y = centre.y() + 10;
    beat.moveTo(150, y);
    beat.lineTo(centre.x() - 150, y);
    beat.lineTo(centre.x() - 115, y - 40);
    beat.lineTo(centre.x() - 80, y);
    beat.lineTo(centre.x() - 50, y);
    beat.lineTo(centre.x() - 20, y - 120);
    beat.lineTo(centre.x() + 20, y + 90);
    beat.lineTo(centre.x() + 55, y - 20);
    beat.lineTo(centre.x() + 80, y);
    beat.lineTo(W - 150, y);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255), 20, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(beat);
    p.setPen(QPen(QColor(22, 128, 106), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(beat);

    // Leaves on both sides of the heart.
    const QColor green(64, 158, 92), light(122, 190, 84);
    leaf(p, QPointF(centre.x() - 170, centre.y() + 150), -150, 150, green);
    leaf(p, QPointF(centre.x() - 170, centre.y() + 150), -115, 120, light);
    leaf(p, QPointF(centre.x() - 170, centre.y() + 150), -185, 110, light);
    leaf(p, QPointF(centre.x() + 170, centre.y() + 150), -30, 150, green);
    leaf(p, QPointF(centre.x() + 170, centre.y() + 150), -65, 120, light);
    leaf(p, QPointF(centre.x() + 170, centre.y() + 150), 5, 110, light);

    // A few bubbles rising.
    p.setPen(QPen(QColor(110, 180, 200, 160), 4));
    const QPointF bubbles[] = {{250, 170}, {300, 110}, {340, 200}, {880, 140}, {940, 90}, {965, 190}};
    const double radius[] = {22, 14, 10, 18, 12, 24};
    for (int i = 0; i < 6; ++i) {
        p.setBrush(QColor(200, 235, 245, 110));
        p.drawEllipse(bubbles[i], radius[i], radius[i]);
    }
    p.end();
    return img.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
