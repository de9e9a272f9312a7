/*
 * Rewords PostgreSQL errors as T-SQL style messages and explains failed connections in Chinese.
 * The PGresult overload of PostgresError copies the result's diagnostic fields into a
 * PostgresErrorFields and hands it to the fields overload. That overload builds the SqlError from
 * serverText's wording, the kind derived from the SQLSTATE, and the SQLSTATE itself. serverText
 * chooses a case by SQLSTATE, then picks values out of the message or detail with regular
 * expressions. When no case applies, it returns the server's own primary message.
 * ConnectFailureMessage works separately: it matches libpq's connection text and prefixes the
 * server's host:port.
 */
#include "platform/db/PgErrors.h"

#include <QRegularExpression>
#include <libpq-fe.h>

namespace tj::db {

namespace {

// Gives an empty string both for a null result and for an absent field, so callers test isEmpty
// rather than null pointers.
QString field(const PGresult* r, int code)
{
    const char* v = r ? PQresultErrorField(r, code) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

// The statement's verb (INSERT, UPDATE, DELETE, ...).
QString verbOf(const TsqlStep* step)
{
    // With no step, or for an insert, the verb is INSERT. Otherwise it is the first
    // space-separated word upper-cased, e.g. "update t set a=1" gives "UPDATE". SQL starting with
    // a space yields an empty word and falls back to INSERT.
    if (!step)
        return QStringLiteral("INSERT");
    if (step->isInsert)
        return QStringLiteral("INSERT");
    const QString first = step->sql.section(QLatin1Char(' '), 0, 0).toUpper();
    return first.isEmpty() ? QStringLiteral("INSERT") : first;
}

// SQL Server's name of a PostgreSQL type in its messages.
QString serverType(const QString& pgType)
{
    // Names not listed pass through unchanged, e.g. "numeric" stays "numeric", which the
    // conversion case tests for. Any "timestamp ..." variant becomes "datetime".
    const QString t = pgType.trimmed();
    if (t == QLatin1String("integer"))
        return QStringLiteral("int");
    if (t == QLatin1String("double precision"))
        return QStringLiteral("float");
    if (t == QLatin1String("boolean"))
        return QStringLiteral("bit");
    if (t.startsWith(QLatin1String("timestamp")) || t == QLatin1String("date"))
        return QStringLiteral("datetime");
    return t;
}

// The pattern is compiled on every call with no options, so matching of the server's English text
// is case-sensitive.
QRegularExpressionMatch match(const char* pattern, const QString& text)
{
    return QRegularExpression(QString::fromUtf8(pattern)).match(text);
}

QString serverText(const PostgresErrorFields& f, const TsqlStep* step)
{
    const QString& s = f.state;
    const QString& m = f.message;
    // Unique violation: a detail of "Key (id)=(5) already exists." adds " The duplicate key value
    // is (5).". A constraint named pk_... or ..._pkey is reported as a primary key, any other as a
    // unique index.
    if (s == QLatin1String("23505")) {
        const auto k = match("^Key \\((.*)\\)=\\((.*)\\) already exists", f.detail);
        const QString value = k.hasMatch() ? QStringLiteral(" The duplicate key value is (%1).").arg(k.captured(2)) : QString();
        const QString c = f.constraint.toLower();
        if (c.startsWith(QLatin1String("pk_")) || c.endsWith(QLatin1String("_pkey")))
            return QStringLiteral("Violation of PRIMARY KEY constraint '%1'. Cannot insert duplicate key in object 'dbo.%2'.%3")
                .arg(f.constraint, f.table, value);
        return QStringLiteral("Cannot insert duplicate key row in object 'dbo.%1' with unique index '%2'.%3").arg(f.table, f.constraint, value);
    }
    // Column and table come from the diagnostic fields and are empty when the server did not send
    // them.
    if (s == QLatin1String("23502"))
        return QStringLiteral("Cannot insert the value NULL into column '%1', table '%2'; column does not allow nulls. %3 fails.")
            .arg(f.column, f.table, verbOf(step));
    if (s == QLatin1String("23514"))
        return QStringLiteral("The %1 statement conflicted with the CHECK constraint \"%2\". The conflict occurred in table \"%3\".")
            .arg(verbOf(step), f.constraint, f.table);
    if (s == QLatin1String("23503"))
        return QStringLiteral("The %1 statement conflicted with the FOREIGN KEY constraint \"%2\". The conflict occurred in table \"%3\".")
            .arg(verbOf(step), f.constraint, f.table);
    // A message already in the target wording is left to the final fallback, which returns it
    // unchanged; the overflow case uses the same guard.
    if (s == QLatin1String("22001") && !m.startsWith(QLatin1String("String or binary data")))
        return QStringLiteral("String or binary data would be truncated.");
    // For example, "invalid input syntax for type integer: \"abc\"" becomes "Conversion failed
    // when converting the varchar value 'abc' to data type int."
    if (s == QLatin1String("22P02") || s == QLatin1String("22007") || s == QLatin1String("22008")) {
        const auto t = match("^invalid input syntax for type ([\\w ]+): \"(.*)\"$", m);
        if (t.hasMatch()) {
            const QString type = serverType(t.captured(1));
            if (type == QLatin1String("numeric") || type == QLatin1String("float") || type == QLatin1String("real"))
                return QStringLiteral("Error converting data type varchar to %1.").arg(type);
            if (type == QLatin1String("datetime"))
                return QStringLiteral("Conversion failed when converting date and/or time from character string.");
            return QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.").arg(t.captured(2), type);
        }
        // An unmatched 22007 or 22008 gets the date conversion text. An unmatched 22P02 falls
        // through to the server's message.
        if (s != QLatin1String("22P02") && !m.startsWith(QLatin1String("Conversion failed")))
            return QStringLiteral("Conversion failed when converting date and/or time from character string.");
    }
    if (s == QLatin1String("22003") && !m.startsWith(QLatin1String("Arithmetic overflow"))) {
        // The first alternative captures "smallint out of range"; the second captures the type of
        // "out of range for type real". Without a match the type is numeric.
        const auto t = match("(smallint|integer|bigint) out of range|out of range for type (\\w+)", m);
        const QString type = t.hasMatch() ? serverType(t.captured(1).isEmpty() ? t.captured(2) : t.captured(1)) : QStringLiteral("numeric");
        return QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(type);
    }
    if (s == QLatin1String("22012"))
        return QStringLiteral("Divide by zero error encountered.");
    // backendPid is only ever set by callers of the fields overload; the PGresult overload leaves
    // it at 0.
    if (s == QLatin1String("40P01"))
        return QStringLiteral("Transaction (Process ID %1) was deadlocked on lock resources with another process and has been chosen "
                              "as the deadlock victim. Rerun the transaction.")
            .arg(f.backendPid);
    if (s == QLatin1String("55P03"))
        return QStringLiteral("Lock request time out period exceeded.");
    if (s == QLatin1String("57014"))
        return QStringLiteral("Query timeout expired");
    if (s == QLatin1String("42P01")) {
        const auto t = match("^relation \"(.*)\" does not exist", m);
        if (t.hasMatch())
            return QStringLiteral("Invalid object name '%1'.").arg(t.captured(1));
    }
    if (s == QLatin1String("42703")) {
        // The name is quoted, or unquoted and possibly qualified. For unquoted "t.x" only the last
        // segment "x" is kept.
        const auto t = match("^column (?:\"([^\"]*)\"|(\\S+)) (?:of relation \"[^\"]*\" )?does not exist", m);
        if (t.hasMatch()) {
            const QString name = t.captured(1).isEmpty() ? t.captured(2).section(QLatin1Char('.'), -1) : t.captured(1);
            return QStringLiteral("Invalid column name '%1'.").arg(name);
        }
    }
    if (s == QLatin1String("42601")) {
        const auto t = match("^syntax error at or near \"(.*)\"$", m);
        if (t.hasMatch())
            return QStringLiteral("Incorrect syntax near '%1'.").arg(t.captured(1));
        if (m.startsWith(QLatin1String("syntax error at end of input")))
            return QStringLiteral("Incorrect syntax near the end of the statement.");
    }
    if (s == QLatin1String("42883")) {
        // Only \w+ names match, so a schema-qualified function name goes on to the operator test
        // and then to the fallback.
        const auto f1 = match("^function (\\w+)\\(.*\\) does not exist", m);
        if (f1.hasMatch())
            return QStringLiteral("'%1' is not a recognized built-in function name.").arg(f1.captured(1));
        const auto o = match("^operator does not exist: (.+) (\\S+) (.+)$", m);
        if (o.hasMatch())
            return QStringLiteral("The data types %1 and %2 are incompatible in the %3 operator.")
                .arg(serverType(o.captured(1)), serverType(o.captured(3)), o.captured(2));
    }
    // Every SQLSTATE without a matching case, and every case whose pattern failed, ends here with
    // the primary message.
    return m;
}

}  // namespace

SqlError PostgresError(const PostgresErrorFields& f, const TsqlStep* step)
{
    // The kind depends on the SQLSTATE alone. The SQLSTATE is also kept as the native state.
    return SqlError(serverText(f, step), SqlError::kindOfPostgres(f.state), f.state);
}

SqlError PostgresError(const PGresult* r, const TsqlStep* step)
{
    PostgresErrorFields f;
    f.state = field(r, PG_DIAG_SQLSTATE);
    f.message = field(r, PG_DIAG_MESSAGE_PRIMARY);
    // A result that carries no primary-message field still has its full error text, trimmed of its
    // trailing newline.
    if (f.message.isEmpty() && r)
        f.message = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    f.detail = field(r, PG_DIAG_MESSAGE_DETAIL);
    f.table = field(r, PG_DIAG_TABLE_NAME);
    f.column = field(r, PG_DIAG_COLUMN_NAME);
    f.constraint = field(r, PG_DIAG_CONSTRAINT_NAME);
    return PostgresError(f, step);
}

QString ConnectFailureMessage(const QString& libpqMessage, const PGconn* conn)
{
    const QString text = libpqMessage.trimmed();
    QString where;
    // where stays empty without a connection or with an empty host. An absent port gives "host:".
    if (conn) {
        const char* host = PQhost(const_cast<PGconn*>(conn));
        const char* port = PQport(const_cast<PGconn*>(conn));
        if (host && *host)
            where = QStringLiteral("%1:%2").arg(QString::fromUtf8(host), QString::fromUtf8(port ? port : ""));
    }
    // The checks run in order and the first match wins. Unrecognised failures keep libpq's whole
    // text.
    auto m = match("password authentication failed for user \"([^\"]*)\"", text);
    if (m.hasMatch())
        return QStringLiteral("用户 %1 登录 PostgreSQL 服务器 %2 失败：密码不对，或服务器上没有这个用户。").arg(m.captured(1), where);
    m = match("database \"([^\"]*)\" does not exist", text);
    if (m.hasMatch())
        return QStringLiteral("PostgreSQL 服务器 %1 上没有数据库 %2。").arg(where, m.captured(1));
    m = match("role \"([^\"]*)\" does not exist", text);
    if (m.hasMatch())
        return QStringLiteral("PostgreSQL 服务器 %1 上没有用户 %2。").arg(where, m.captured(1));
    if (text.contains(QLatin1String("no password supplied")))
        return QStringLiteral("登录 PostgreSQL 服务器 %1 需要密码：请在连接设置中填写密码（或用 PGPASSWORD、~/.pgpass 提供）。").arg(where);
    if (text.contains(QLatin1String("permission denied for database")) || text.contains(QLatin1String("no pg_hba.conf entry")))
        return QStringLiteral("PostgreSQL 服务器 %1 不允许这个用户从本机连接这个数据库（服务器信息：%2）").arg(where, text);
    // The space before where is added only when where is known, so an unknown server leaves no
    // stray space.
    return QStringLiteral("无法连接 PostgreSQL 服务器%1：%2").arg(where.isEmpty() ? QString() : QLatin1Char(' ') + where, text);
}

}  // namespace tj::db
