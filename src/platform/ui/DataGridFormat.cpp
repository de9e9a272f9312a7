#include "platform/ui/DataGridFormat.h"

#include "platform/db/TextOrder.h"

#include <QRegularExpression>

namespace tj::ui::grid {


bool isNumber(const db::Value& v)
{
    return v.type() == db::Value::Type::Integer || v.type() == db::Value::Type::Real;
}

QString formatNumber(const QString& format, const db::Value& v)
{
    if (format == QLatin1String("0"))
        return QString::number(qint64(v.toCurrency().rounded(0).toDouble()));
    if (format.contains(QLatin1String("%d"))) {
        QString f = format;
        f.replace(QLatin1String("%d"), QLatin1String("%lld"));
        return QString::asprintf(f.toUtf8().constData(), static_cast<long long>(v.toInteger()));
    }
    // "%.Nf" rounds half away from zero as money does.
    static const QRegularExpression fixed(QStringLiteral("^(.*)%\\.([0-4])f(.*)$"));
    const auto m = fixed.match(format);
    if (m.hasMatch())
        return m.captured(1) + v.toCurrency().toString(m.captured(2).toInt()) + m.captured(3);
    return QString::asprintf(format.toUtf8().constData(), v.toDouble());
}

QString formatCount(const QString& format, qint64 n)
{
    if (format.isEmpty() || format == QLatin1String("0"))
        return QString::number(n);
    QString f = format;
    f.replace(QLatin1String("%d"), QLatin1String("%lld"));
    return QString::asprintf(f.toUtf8().constData(), static_cast<long long>(n));
}

int compareNumbered(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a[i].isDigit() && a[i].unicode() < 128, digitB = b[j].isDigit() && b[j].unicode() < 128;
        if (digitA && digitB) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit() && a[ei].unicode() < 128)
                ++ei;
            while (ej < b.size() && b[ej].isDigit() && b[ej].unicode() < 128)
                ++ej;
            // Leading zeros aside, the longer run is the larger number.
            QStringView ra = QStringView(a).mid(i, ei - i), rb = QStringView(b).mid(j, ej - j);
            while (ra.size() > 1 && ra.front() == u'0')
                ra = ra.mid(1);
            while (rb.size() > 1 && rb.front() == u'0')
                rb = rb.mid(1);
            if (ra.size() != rb.size())
                return ra.size() < rb.size() ? -1 : 1;
            if (const int c = ra.compare(rb); c != 0)
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        // Up to the next digit on either side, the texts compare as text.
        qsizetype ei = i, ej = j;
        while (ei < a.size() && !(a[ei].isDigit() && a[ei].unicode() < 128))
            ++ei;
        while (ej < b.size() && !(b[ej].isDigit() && b[ej].unicode() < 128))
            ++ej;
        if (const int c = db::compareText(a.mid(i, ei - i), b.mid(j, ej - j)); c != 0)
            return c;
        i = ei;
        j = ej;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return db::compareText(a, b);
}

}  // namespace tj::ui::grid
