// The libpq connection strings of the server connection: made from the
// settings, another database on the same server, and options read back.
#include "platform/db/PgConnection.h"

#include <libpq-fe.h>

namespace tj::db {

// Both schemes libpq accepts as a URI; anything else is read as keyword=value text.
bool PgConnection::isUri(const QString& text)
{
    return text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"));
}

namespace {

// Quotes a value for libpq's keyword=value syntax: backslashes and single quotes are escaped, so
// O'Brien becomes 'O\'Brien', and spaces stay inside the value.
QString quoteConnValue(const QString& v)
{
    QString s = v;
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

struct ConnOptions {
    QList<QPair<QString, QString>> pairs;
    QString error;
};

// PQconninfoParse lists every keyword libpq knows; only those with a non-empty value are kept, in
// libpq's order. A parse failure leaves pairs empty and sets error.
ConnOptions parseConninfo(const QString& conninfo)
{
    ConnOptions out;
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(conninfo.toUtf8().constData(), &err);
    if (!opts) {
        out.error = err ? QString::fromUtf8(err).trimmed() : QStringLiteral("invalid connection string");
        PQfreemem(err);
        return out;
    }
    for (PQconninfoOption* o = opts; o->keyword; ++o)
        if (o->val && *o->val)
            out.pairs.append({QString::fromUtf8(o->keyword), QString::fromUtf8(o->val)});
    PQconninfoFree(opts);
    return out;
}

}  // namespace

// Empty values, and a port of 0 or less, are left out so that libpq's defaults apply.
QString PgConnection::connectionString(const QString& host, int port, const QString& database, const QString& user,
                                       const QString& password, const QString& sslmode)
{
    QStringList parts;
    auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty())
            parts << QStringLiteral("%1=%2").arg(QLatin1String(key), quoteConnValue(value));
    };
    add("host", host);
    if (port > 0)
        add("port", QString::number(port));
    add("dbname", database);
    add("user", user);
    add("password", password);
    add("sslmode", sslmode);
    return parts.join(QLatin1Char(' '));
}

// Rewrites the options in keyword=value form, even when the input is a URI. dbname is replaced
// where it stood, or appended when absent.
QString PgConnection::withDatabase(const QString& conninfo, const QString& database)
{
    const ConnOptions o = parseConninfo(conninfo);
    if (!o.error.isEmpty())
        throw SqlError(QStringLiteral("连接串有误：%1").arg(o.error), SqlError::Kind::ConnectionLost);
    QStringList parts;
    bool named = false;
    for (const auto& [key, value] : o.pairs) {
        if (key == QLatin1String("dbname")) {
            parts << QStringLiteral("dbname=%1").arg(quoteConnValue(database));
            named = true;
        } else {
            parts << QStringLiteral("%1=%2").arg(key, quoteConnValue(value));
        }
    }
    if (!named)
        parts << QStringLiteral("dbname=%1").arg(quoteConnValue(database));
    return parts.join(QLatin1Char(' '));
}

QString PgConnection::databaseOf(const QString& conninfo)
{
    return optionOf(conninfo, QStringLiteral("dbname"));
}

// Parse errors are ignored: an unparseable string gives an empty result, just as an absent keyword
// does.
QString PgConnection::optionOf(const QString& conninfo, const QString& keyword)
{
    for (const auto& [key, value] : parseConninfo(conninfo).pairs)
        if (key == keyword)
            return value;
    return QString();
}

}  // namespace tj::db
