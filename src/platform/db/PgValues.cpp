/*
 * Converts between the database layer's Values and libpq's text and binary forms. Params::add
 * turns each Value into a type number, a format flag, a length and a byte buffer, kept in parallel
 * vectors, and extends a signature string. finish() must run after the last add and before the
 * vectors go to libpq, because only then are the value pointers set. cellValue decodes one
 * text-format result cell by its column type, and readRows applies it to a whole result to fill a
 * ResultSet.
 */
#include "platform/db/PgValues.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace tj::db::pg {

namespace {

// "2024-01-05 08:00:00.5" as the stored shape of date-times "2024-01-05 08:00:00.500".
QString dateTimeText(const char* s, int len)
{
    // Text shorter than whole seconds, or not shaped like a date-time, passes through unchanged.
    // Otherwise the fraction is cut or padded to exactly three digits: "08:00:00" gains ".000" and
    // "08:00:00.123456" becomes ".123". Anything after the fraction, such as a zone offset, is not
    // kept.
    if (len < 19 || s[4] != '-' || s[10] != ' ')
        return QString::fromUtf8(s, len);
    QByteArray out(s, 19);
    QByteArray frac;
    if (len > 20 && s[19] == '.') {
        for (int i = 20; i < len && frac.size() < 3 && s[i] >= '0' && s[i] <= '9'; ++i)
            frac += s[i];
    }
    while (frac.size() < 3)
        frac += '0';
    return QString::fromLatin1(out + '.' + frac);
}

}  // namespace

void Params::add(const Value& v)
{
    Oid type = 0;
    int format = 0;
    QByteArray bytes;
    bool null = false;
    switch (v.type()) {
    case Value::Type::Null:
        null = true;
        break;
    case Value::Type::Integer: {
        const qint64 i = v.toInteger();
        // Values that fit in 32 bits go as int4 and larger ones as int8, so 3000000000 is sent as
        // int8.
        type = (i >= std::numeric_limits<qint32>::min() && i <= std::numeric_limits<qint32>::max()) ? Int4Oid : Int8Oid;
        bytes = QByteArray::number(i);
        break;
    }
    case Value::Type::Real: {
        const double d = v.toDouble();
        // Finite reals go as numeric in their shortest round-trip text, so 0.1 is sent as "0.1".
        // Non-finite reals go as float8 with the spellings PostgreSQL reads.
        if (std::isfinite(d)) {
            type = NumericOid;
            bytes = QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1();
        } else {
            type = Float8Oid;
            bytes = std::isnan(d) ? "NaN" : d > 0 ? "Infinity" : "-Infinity";
        }
        break;
    }
    case Value::Type::Text:
        bytes = v.toString().toUtf8();
        break;
    case Value::Type::Blob:
        type = ByteaOid;
        // Blobs are sent as raw bytes in binary format, so they need no bytea escaping.
        format = 1;
        bytes = v.toBlob();
        break;
    }
    types.push_back(type);
    formats.push_back(format);
    lengths.push_back(int(bytes.size()));
    data.push_back(null ? QByteArray() : bytes);
    values.push_back(nullptr);
    // A null and an empty text both leave empty data, so the sentinel is what tells them apart.
    if (null)
        values.back() = reinterpret_cast<const char*>(-1);  // marked; set to null in finish()
    // An int4, a text and a blob give "23,0,17b,", so statements whose parameters have the same
    // types share a signature.
    signature += QByteArray::number(type) + (format ? "b" : "") + ',';
}

void Params::finish()
{
    for (size_t i = 0; i < data.size(); ++i)
        values[i] = values[i] == reinterpret_cast<const char*>(-1) ? nullptr : data[i].constData();
}

Value cellValue(const PGresult* r, int row, int col, Oid type)
{
    if (PQgetisnull(r, row, col))
        return Value();
    const char* s = PQgetvalue(r, row, col);
    const int len = PQgetlength(r, row, col);
    switch (type) {
    case BoolOid:
        return Value(qint64(s[0] == 't' ? 1 : 0));
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return Value(QByteArray::fromRawData(s, len).toLongLong());
    case Float4Oid:
    case Float8Oid:
        return Value(QByteArray::fromRawData(s, len).toDouble());
    case NumericOid: {
        const QByteArray t = QByteArray::fromRawData(s, len);
        // Numerics without a point, an exponent or NaN come back as integers when they fit in 64
        // bits, so "42" gives 42. "42.50", or an integer too large for qint64, comes back as a
        // double.
        if (!t.contains('.') && !t.contains('e') && !t.contains('N')) {
            bool ok = false;
            const qint64 i = t.toLongLong(&ok);
            if (ok)
                return Value(i);
        }
        return Value(t.toDouble());
    }
    case TimestampOid:
    case TimestamptzOid:
        return Value(dateTimeText(s, len));
    case ByteaOid: {
        size_t n = 0;
        // Text-format bytea is unescaped into a libpq buffer, copied into the QByteArray and then
        // released with PQfreemem.
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(s), &n);
        QByteArray out(reinterpret_cast<const char*>(b), qsizetype(n));
        PQfreemem(b);
        return Value(out);
    }
    default:
        return Value(QString::fromUtf8(s, len));
    }
}

void readRows(const PGresult* r, ResultSet& rs, int maxRows)
{
    const int ncol = PQnfields(r);
    rs.columns.clear();
    rs.rows.clear();
    std::vector<Oid> types(ncol);
    for (int c = 0; c < ncol; ++c) {
        rs.columns << QString::fromUtf8(PQfname(r, c));
        types[c] = PQftype(r, c);
    }
    int n = PQntuples(r);
    // A negative maxRows keeps every row. Column types are read once per column, not once per
    // cell.
    if (maxRows >= 0 && n > maxRows)
        n = maxRows;
    rs.rows.reserve(size_t(n));
    for (int row = 0; row < n; ++row) {
        std::vector<Value> values;
        values.reserve(ncol);
        for (int c = 0; c < ncol; ++c)
            values.push_back(cellValue(r, row, c, types[c]));
        rs.rows.push_back(std::move(values));
    }
}

}  // namespace tj::db::pg
