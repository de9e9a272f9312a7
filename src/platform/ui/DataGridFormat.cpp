/*
 * Turns grid values and counts into display text by a column's printf-style format. Whole-number,
 * "%d" and fixed-decimal formats go through integer or currency conversions; any other format
 * prints the value as a double.
 */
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
    // Format "0" shows the value rounded to a whole number with no decimals.
    if (format == QLatin1String("0"))
        return QString::number(qint64(v.toCurrency().rounded(0).toDouble()));
    if (format.contains(QLatin1String("%d"))) {
        QString f = format;
        // "%d" is widened to "%lld" so the format matches the long long that is passed.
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
    // An empty format or "0" shows the count as plain digits.
    if (format.isEmpty() || format == QLatin1String("0"))
        return QString::number(n);
    QString f = format;
    f.replace(QLatin1String("%d"), QLatin1String("%lld"));
    return QString::asprintf(f.toUtf8().constData(), static_cast<long long>(n));
}

}  // namespace tj::ui::grid
