/*
 * Talks to a database through the ODBC C API. OdbcConnection keeps its environment handle,
 * connection handle and state in Impl, and every statement goes through Impl::run. run binds the
 * parameters, sends the text with SQLExecDirect and walks each result in turn. Scripts pass
 * through runScript, which splits them at GO lines with TsqlDialect and runs each batch. The
 * Output chosen by each public method decides whether rows are kept as the last result set, as a
 * list of every result, or only as the first row. open must succeed before any statement, and
 * depth counts nested transactions so that only the outermost begin and commit reach the driver.
 */
#include "platform/db/OdbcConnection.h"

#include "platform/db/TsqlDialect.h"

#include <QFile>
#include <QRegularExpression>
#include <optional>

#include <sql.h>
#include <sqlext.h>

namespace tj::db {

namespace {

// The library path driver() falls back to when no odbcinst.ini has a section named FreeTDS; it is
// used only if the file exists.
const char* const DriverLibrary = "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so";

// The diagnostic records of a handle: all of them as one text ("[state]
// text" per record) and the state and native number of the first record
// that is more than a warning.
struct Diagnostics {
    QString text;
    // Left empty, with native 0, when every record is a warning or there are no records at all.
    QString state;
    int native = 0;
};

// Asks SQLGetDiagRec for records 1, 2, … until it stops returning success. SQLSTATEs of class 01
// are warnings, so for the records 01000 then 42S02 the state and native number taken are those of
// 42S02.
Diagnostics diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    Diagnostics d;
    QStringList lines;
    bool chosen = false;
    for (SQLSMALLINT i = 1;; ++i) {
        // Five characters of SQLSTATE plus the terminating zero fit in eight bytes.
        SQLCHAR state[8] = {0};
        SQLINTEGER native = 0;
        // A longer message is cut to what fits in 1024 bytes; the loop still goes on to the next
        // record.
        SQLCHAR text[1024] = {0};
        SQLSMALLINT len = 0;
        const SQLRETURN rc = SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &len);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        const QString st = QString::fromLatin1(reinterpret_cast<const char*>(state));
        lines << QStringLiteral("[%1] %2").arg(st, QString::fromUtf8(reinterpret_cast<const char*>(text)));
        if (!chosen && !st.startsWith(QLatin1String("01"))) {
            d.state = st;
            d.native = int(native);
            chosen = true;
        }
    }
    d.text = lines.join(QLatin1Char('\n'));
    return d;
}

// The error of a handle. The SQLite ODBC driver's native numbers are SQLite
// result codes; SQL Server's are its error numbers.
SqlError odbcError(SQLSMALLINT type, SQLHANDLE handle, bool sqliteDriver = false, const QString& fallback = QString())
{
    const Diagnostics d = diagnostics(type, handle);
    // The fallback text only replaces an empty diagnostic list, as when the driver left no record.
    const QString text = d.text.isEmpty() ? fallback : d.text;
    // With the SQLite driver the native number is kept out of kindOfOdbc, because it is a SQLite
    // result code; it is read by kindOfSqlite only when the state alone gives Other.
    SqlError::Kind kind = SqlError::kindOfOdbc(d.state, sqliteDriver ? 0 : d.native);
    if (kind == SqlError::Kind::Other && sqliteDriver)
        kind = SqlError::kindOfSqlite(d.native, text);
    return SqlError(text, kind, d.state, d.native);
}

bool ok(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// Encloses a connection-string value in braces when it must be, or whenever always is set,
// doubling each '}' inside. The password a}b becomes {a}}b}, the server host;x becomes {host;x},
// and a plain host stays as it is.
QString braced(const QString& v, bool always)
{
    const bool need = always || v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('}'))
        || v.contains(QLatin1Char('=')) || (!v.isEmpty() && (v.front().isSpace() || v.back().isSpace()));
    if (!need)
        return v;
    QString s = v;
    s.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + s + QLatin1Char('}');
}

// Owns one statement handle for the length of a call. Because the constructor throws when
// allocation fails, the destructor only ever frees a handle that was allocated, and every return
// or throw in run frees it.
struct Stmt {
    SQLHSTMT h = SQL_NULL_HSTMT;
    explicit Stmt(SQLHDBC dbc)
    {
        if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h)))
            throw odbcError(SQL_HANDLE_DBC, dbc);
    }
    ~Stmt() { SQLFreeHandle(SQL_HANDLE_STMT, h); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
};

}  // namespace

struct OdbcConnection::Impl {
    QString connectionString;
    // Seconds handed to SQL_ATTR_LOGIN_TIMEOUT before connecting.
    int loginTimeout = 15;
    // Both handles are allocated by open and freed by close, the connection before the environment
    // it belongs to; they are null while closed.
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    // True only between a successful SQLDriverConnect and close; requireOpen checks it before
    // every statement.
    bool connected = false;
    bool sqliteDriver = false;  // the SQLite ODBC driver (tests): native numbers are SQLite result codes
    // The nesting count of beginTransaction calls. Autocommit is turned off when it leaves zero,
    // and back on when the outermost commit or any rollback ends the transaction.
    int depth = 0;

    void requireOpen() const
    {
        if (!connected)
            throw SqlError(QStringLiteral("The connection to the database is not open."), SqlError::Kind::ConnectionLost,
                           QStringLiteral("08003"));
    }

    // Statement and connection errors after open go through here, so the error mapping chosen by
    // open for the driver applies to them.
    SqlError error(SQLSMALLINT type, SQLHANDLE handle) const { return odbcError(type, handle, sqliteDriver); }

    // Where the results of a statement go.
    struct Output {
        ResultSet* last = nullptr;                    // the last result set
        std::vector<StatementResult>* all = nullptr;  // every result set and row count, in order
        bool firstRowOnly = false;  // the first result set decides: one row into `last`, then close
    };
    int run(const QString& sql, const std::vector<Value>* params, const Output& out);
    // A statement or a script: batches between GO lines are sent one after
    // the other, as the server's tools send them (GO is no T-SQL).
    int runScript(const QString& sql, const Output& out);
    // Milliseconds for the SET LOCK_TIMEOUT that open sends; -1 sends nothing.
    int lockTimeoutMs = -1;
    // Reads the rows of the current result set; at most maxRows when >= 0.
    void fetch(SQLHSTMT st, SQLSMALLINT ncol, ResultSet* rs, int maxRows = -1);
    // The whole value of column c as binary data or as text (cType
    // SQL_C_BINARY or SQL_C_CHAR), read piece by piece; nullopt for NULL.
    std::optional<QByteArray> getLongData(SQLHSTMT st, SQLUSMALLINT c, SQLSMALLINT cType) const;
    // Autocommit is restored before the result is checked, so the connection leaves transaction
    // mode even when the commit or rollback fails.
    void endTran(SQLSMALLINT how)
    {
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc, how);
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        if (!ok(rc))
            throw error(SQL_HANDLE_DBC, dbc);
    }
};

// Each SQLGetData call goes on where the last one stopped. For a 10000-byte text, the first call
// fills 8191 bytes plus the zero and returns SQL_SUCCESS_WITH_INFO with ind 10000, so 8191 bytes
// are kept. The second call returns SQL_SUCCESS with ind 1809, which is appended whole and ends
// the loop.
std::optional<QByteArray> OdbcConnection::Impl::getLongData(SQLHSTMT st, SQLUSMALLINT c, SQLSMALLINT cType) const
{
    // A text piece ends in a terminating zero that is not part of the value.
    const SQLLEN terminator = cType == SQL_C_CHAR ? 1 : 0;
    QByteArray data;
    char buf[8192];
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN r = SQLGetData(st, c, cType, buf, sizeof buf, &ind);
        // SQL_NO_DATA means no piece is left to read.
        if (r == SQL_NO_DATA)
            break;
        if (!ok(r))
            throw error(SQL_HANDLE_STMT, st);
        if (ind == SQL_NULL_DATA)
            return std::nullopt;
        const SQLLEN room = SQLLEN(sizeof buf) - terminator;
        // SQL_NO_TOTAL, or a length beyond the buffer, means the buffer was filled to the brim, so
        // only room bytes are real.
        const SQLLEN got = (ind == SQL_NO_TOTAL || ind > room) ? room : ind;
        data.append(buf, int(got));
        // SQL_SUCCESS marks the last piece; SQL_SUCCESS_WITH_INFO means the value was cut and more
        // follows.
        if (r == SQL_SUCCESS)
            break;
    }
    return data;
}

// Clears rs, names its columns from SQLDescribeCol, then reads one row per SQLFetch. Each column
// is converted by its SQL type: integer types to qint64, floating types to double, binary types to
// bytes, and everything else through text.
void OdbcConnection::Impl::fetch(SQLHSTMT st, SQLSMALLINT ncol, ResultSet* rs, int maxRows)
{
    rs->columns.clear();
    rs->rows.clear();
    // The SQL type of each column, read once and used for every row.
    std::vector<SQLSMALLINT> types(std::size_t(ncol), 0);
    for (SQLSMALLINT c = 1; c <= ncol; ++c) {
        SQLCHAR name[512] = {0};
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(st, c, name, sizeof name, &nameLen, &type, &size, &digits, &nullable);
        rs->columns << QString::fromUtf8(reinterpret_cast<const char*>(name));
        types[std::size_t(c - 1)] = type;
    }
    // A maxRows of -1 reads to the end; run passes 1 for exists(), which stops after the first row
    // without touching the rest.
    while (maxRows < 0 || int(rs->rows.size()) < maxRows) {
        const SQLRETURN rc = SQLFetch(st);
        if (rc == SQL_NO_DATA)
            break;
        if (!ok(rc))
            throw error(SQL_HANDLE_STMT, st);
        std::vector<Value> row;
        row.reserve(std::size_t(ncol));
        for (SQLSMALLINT c = 1; c <= ncol; ++c) {
            const SQLSMALLINT type = types[std::size_t(c - 1)];
            SQLLEN ind = 0;
            switch (type) {
            case SQL_BIT:
            case SQL_TINYINT:
            case SQL_SMALLINT:
            case SQL_INTEGER:
            case SQL_BIGINT: {
                SQLBIGINT v = 0;
                // Fixed-size C types ignore the buffer length, so 0 is passed.
                if (!ok(SQLGetData(st, c, SQL_C_SBIGINT, &v, 0, &ind)))
                    throw error(SQL_HANDLE_STMT, st);
                row.emplace_back(ind == SQL_NULL_DATA ? Value() : Value(qint64(v)));
                break;
            }
            case SQL_REAL:
            case SQL_FLOAT:
            case SQL_DOUBLE: {
                double v = 0;
                if (!ok(SQLGetData(st, c, SQL_C_DOUBLE, &v, 0, &ind)))
                    throw error(SQL_HANDLE_STMT, st);
                row.emplace_back(ind == SQL_NULL_DATA ? Value() : Value(v));
                break;
            }
            case SQL_BINARY:
            case SQL_VARBINARY:
            case SQL_LONGVARBINARY: {
                const std::optional<QByteArray> data = getLongData(st, c, SQL_C_BINARY);
                row.emplace_back(data ? Value(*data) : Value());
                break;
            }
            default: {
                // Text, decimals (money) and date-times come as text.
                const std::optional<QByteArray> data = getLongData(st, c, SQL_C_CHAR);
                if (!data) {
                    row.emplace_back();
                } else if (type == SQL_DECIMAL || type == SQL_NUMERIC) {
                    if (!data->contains('.')) {
                        row.emplace_back(qint64(data->trimmed().toLongLong()));
                    } else {
                        const auto cur = Currency::fromString(QString::fromLatin1(*data));
                        row.emplace_back(cur ? cur->toDouble() : data->toDouble());
                    }
                } else {
                    row.emplace_back(QString::fromUtf8(*data));
                }
                break;
            }
            }
        }
        rs->rows.push_back(std::move(row));
    }
}

// Allocates a statement, binds each parameter to a '?' marker in order, sends the text and then
// visits every result with SQLMoreResults. It returns the row count of the last result that had
// one, or 0.
int OdbcConnection::Impl::run(const QString& sql, const std::vector<Value>* params, const Output& out)
{
    requireOpen();
    Stmt st(dbc);
    const QByteArray text = sql.toUtf8();
    // Parameter buffers stay alive until the statement has run.
    std::vector<QByteArray> buffers;
    std::vector<SQLBIGINT> ints;
    std::vector<double> reals;
    std::vector<SQLLEN> inds;
    if (params) {
        // Each vector is reserved to the full count first, so push_back never reallocates. The
        // pointers from back() given to SQLBindParameter therefore stay valid until SQLExecDirect
        // runs.
        buffers.reserve(params->size());
        ints.reserve(params->size());
        reals.reserve(params->size());
        inds.reserve(params->size());
        // ODBC numbers parameters from 1.
        SQLUSMALLINT n = 1;
        for (const Value& v : *params) {
            SQLRETURN rc = SQL_SUCCESS;
            switch (v.type()) {
            case Value::Type::Null:
                inds.push_back(SQL_NULL_DATA);
                // A NULL still needs a type, so it is sent as a one-character VARCHAR whose
                // indicator is SQL_NULL_DATA, and no buffer is read.
                rc = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &inds.back());
                break;
            case Value::Type::Integer:
                ints.push_back(v.toInteger());
                inds.push_back(0);
                rc = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &ints.back(), 0, &inds.back());
                break;
            case Value::Type::Real:
                reals.push_back(v.toDouble());
                inds.push_back(0);
                rc = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &reals.back(), 0, &inds.back());
                break;
            case Value::Type::Text:
                buffers.push_back(v.toString().toUtf8());
                inds.push_back(SQLLEN(buffers.back().size()));
                // Text goes as UTF-8 bytes with their byte length. An empty string still declares
                // a column size of 1 while its length indicator is 0.
                rc = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                      SQLULEN(std::max<qsizetype>(1, buffers.back().size())), 0,
                                      buffers.back().data(), SQLLEN(buffers.back().size()), &inds.back());
                break;
            case Value::Type::Blob:
                buffers.push_back(v.toBlob());
                inds.push_back(SQLLEN(buffers.back().size()));
                rc = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                                      SQLULEN(std::max<qsizetype>(1, buffers.back().size())), 0,
                                      buffers.back().data(), SQLLEN(buffers.back().size()), &inds.back());
                break;
            }
            if (!ok(rc))
                throw error(SQL_HANDLE_STMT, st.h);
            ++n;
        }
    }
    // The length passed is the UTF-8 byte count, so the text needs no terminating zero.
    SQLRETURN rc = SQLExecDirect(st.h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.constData())), SQLINTEGER(text.size()));
    // SQL_NO_DATA here means a statement that touched no rows and gave no result; the loop below
    // is then skipped and 0 is returned.
    if (!ok(rc) && rc != SQL_NO_DATA)
        throw error(SQL_HANDLE_STMT, st.h);
    int changes = 0;
    while (rc != SQL_NO_DATA) {
        SQLSMALLINT ncol = 0;
        SQLNumResultCols(st.h, &ncol);
        // Each result is either a result set (more than zero columns) or a row count.
        if (ncol > 0) {
            // For exists(), the first result set ends the call whether or not it has a row, and
            // later results of the batch are never read.
            if (out.firstRowOnly) {
                fetch(st.h, ncol, out.last, 1);
                SQLFreeStmt(st.h, SQL_CLOSE);  // the rest is never fetched
                return 0;
            }
            if (out.last || out.all) {
                ResultSet rs;
                fetch(st.h, ncol, &rs);
                if (out.all)
                    out.all->push_back({true, rs, int(rs.rows.size())});
                if (out.last)
                    *out.last = std::move(rs);
            } else {
                while (ok(SQLFetch(st.h))) {
                }
            }
        } else {
            SQLLEN count = -1;
            // A result without a count leaves -1 and is neither returned nor listed. With two
            // counts, 3 then 5, the call returns 5.
            SQLRowCount(st.h, &count);
            if (count >= 0) {
                changes = int(count);
                if (out.all)
                    out.all->push_back({false, {}, int(count)});
            }
        }
        rc = SQLMoreResults(st.h);
        if (!ok(rc) && rc != SQL_NO_DATA)
            throw error(SQL_HANDLE_STMT, st.h);
    }
    return changes;
}

// A text without the letters "go" anywhere can hold no GO line, so it is sent whole. Otherwise
// splitBatches cuts it, and a script of one batch (or none) is sent as that batch or as the
// original text.
int OdbcConnection::Impl::runScript(const QString& sql, const Output& out)
{
    if (!sql.contains(QLatin1String("go"), Qt::CaseInsensitive))
        return run(sql, nullptr, out);
    const QStringList batches = TsqlDialect::splitBatches(sql);
    if (batches.size() <= 1)
        return run(batches.isEmpty() ? sql : batches.front(), nullptr, out);
    int changes = 0;
    for (const QString& batch : batches) {
        // changes keeps only the last batch's count, and for queries a result set from a later
        // batch replaces an earlier one.
        changes = run(batch, nullptr, out);
        // For exists(), the loop stops at the first batch that puts a row into last; a batch whose
        // first result set is empty lets the next batch try.
        if (out.firstRowOnly && out.last && !out.last->isEmpty())
            break;
    }
    return changes;
}

// Only stores the settings; nothing touches ODBC until open.
OdbcConnection::OdbcConnection(const QString& connectionString, int loginTimeoutSeconds) : d(std::make_unique<Impl>())
{
    d->connectionString = connectionString;
    d->loginTimeout = loginTimeoutSeconds;
}

// close rolls back any transaction still open before disconnecting.
OdbcConnection::~OdbcConnection()
{
    close();
}

QString OdbcConnection::installedDriver(const QString& name, const QString& library)
{
    // A driver registered under the name wins; else the library itself.
    QStringList inis;
    // The odbcinst.ini in the ODBCSYSINI directory, when that variable is set, is read before the
    // one in /etc.
    const QByteArray sysini = qgetenv("ODBCSYSINI");
    if (!sysini.isEmpty())
        inis << QString::fromLocal8Bit(sysini) + QStringLiteral("/odbcinst.ini");
    inis << QStringLiteral("/etc/odbcinst.ini");
    // Matches a section header of exactly that name on a line of its own, in any case and with
    // blanks around it. The name is escaped so that regex characters in it count literally.
    const QRegularExpression section(QStringLiteral("^\\s*\\[%1\\]\\s*$").arg(QRegularExpression::escape(name)),
                                     QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    for (const QString& path : inis) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        // The name is returned as it was given, not as the file spells it.
        if (QString::fromUtf8(f.readAll()).contains(section))
            return name;
    }
    if (!library.isEmpty() && QFile::exists(library))
        return library;
    return QString();
}

QString OdbcConnection::driver()
{
    return installedDriver(QStringLiteral("FreeTDS"), QLatin1String(DriverLibrary));
}

QString OdbcConnection::buildConnectionString(const QString& server, int port, const QString& database,
                                              const QString& login, const QString& password)
{
    QString drv = driver();
    if (drv.isEmpty())
        drv = QStringLiteral("FreeTDS");  // opening then fails with the driver manager's own message
    QStringList parts;
    // The driver and the password are always braced, so any character in them passes. Example:
    // DRIVER={FreeTDS};SERVER=db1;PORT=1433;UID=sa;PWD={x;y};TDS_Version=7.3;ClientCharset=UTF-8;
    // with the database left out because it is empty.
    parts << QStringLiteral("DRIVER=") + braced(drv, true);
    parts << QStringLiteral("SERVER=") + braced(server, false);
    if (port > 0)
        parts << QStringLiteral("PORT=%1").arg(port);
    if (!database.isEmpty())
        parts << QStringLiteral("DATABASE=") + braced(database, false);
    parts << QStringLiteral("UID=") + braced(login, false);
    parts << QStringLiteral("PWD=") + braced(password, true);
    parts << QStringLiteral("TDS_Version=7.3");
    parts << QStringLiteral("ClientCharset=UTF-8");
    return parts.join(QLatin1Char(';')) + QLatin1Char(';');
}

// Allocates the environment, declares ODBC 3 behaviour, allocates the connection, sets the login
// timeout and connects without any prompt. Any failure frees what was allocated through close
// before the error is thrown, and a call while connected does nothing.
void OdbcConnection::open()
{
    if (d->connected)
        return;
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &d->env)))
        throw SqlError(QStringLiteral("The ODBC driver manager could not be initialised."));
    // The ODBC version must be set on the environment before a connection handle is allocated from
    // it.
    SQLSetEnvAttr(d->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, d->env, &d->dbc))) {
        const SqlError e = odbcError(SQL_HANDLE_ENV, d->env);
        close();
        throw e;
    }
    // The login timeout only applies when it is set before SQLDriverConnect.
    SQLSetConnectAttr(d->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(d->loginTimeout)), 0);
    const QByteArray cs = d->connectionString.toUtf8();
    // SQLDriverConnect writes the completed connection string here.
    SQLCHAR out[2048];
    SQLSMALLINT outLen = 0;
    const SQLRETURN rc = SQLDriverConnect(d->dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(cs.constData())),
                                          SQLSMALLINT(cs.size()), out, sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
    if (!ok(rc)) {
        SqlError e = odbcError(SQL_HANDLE_DBC, d->dbc, false,
                               QStringLiteral("The connection to the server failed without a message from the driver."));
        // A failure with no SQLSTATE at all is rebuilt with kind ConnectionLost and an empty
        // state.
        if (e.nativeState().isEmpty())
            e = SqlError(e.message(), SqlError::Kind::ConnectionLost);
        close();
        throw e;
    }
    SQLCHAR name[256] = {0};
    SQLSMALLINT nameLen = 0;
    SQLGetInfo(d->dbc, SQL_DRIVER_NAME, name, sizeof name, &nameLen);
    // A driver name containing lowercase "sqlite" switches on the SQLite error mapping, and the
    // T-SQL lock setting below is skipped.
    d->sqliteDriver = QByteArray(reinterpret_cast<const char*>(name)).contains("sqlite");
    // This is set before the SET below, because run refuses a connection that is not marked open.
    d->connected = true;
    // A statement that meets another session's lock waits this long, then
    // fails as busy (error 1222) instead of waiting without end.
    if (d->lockTimeoutMs >= 0 && !d->sqliteDriver) {
        try {
            d->run(QStringLiteral("SET LOCK_TIMEOUT %1").arg(d->lockTimeoutMs), nullptr, {});
        } catch (...) {
            close();
            throw;
        }
    }
}

void OdbcConnection::setLockTimeout(int milliseconds)
{
    d->lockTimeoutMs = milliseconds;
}

// Can be called at any stage: each handle is freed only when present and is then set back to null.
// open's failure paths and the destructor therefore both call it.
void OdbcConnection::close()
{
    if (d->connected) {
        if (d->depth > 0) {
            // An open transaction is rolled back before disconnecting; the result of that rollback
            // is not checked.
            SQLEndTran(SQL_HANDLE_DBC, d->dbc, SQL_ROLLBACK);
            d->depth = 0;
        }
        SQLDisconnect(d->dbc);
        d->connected = false;
    }
    if (d->dbc != SQL_NULL_HDBC) {
        SQLFreeHandle(SQL_HANDLE_DBC, d->dbc);
        d->dbc = SQL_NULL_HDBC;
    }
    if (d->env != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, d->env);
        d->env = SQL_NULL_HENV;
    }
}

bool OdbcConnection::isOpen() const
{
    return d->connected;
}

int OdbcConnection::execute(const QString& sql)
{
    // Without parameters the text may be a script with GO lines; none of its rows are kept, and
    // the count of the last batch is returned.
    return d->runScript(sql, {});
}

int OdbcConnection::execute(const QString& sql, const std::vector<Value>& params)
{
    // With parameters the text is sent as one batch, with no GO splitting.
    return d->run(sql, &params, {});
}

ResultSet OdbcConnection::query(const QString& sql)
{
    ResultSet rs;
    // Returns the last result set of the script, or an empty ResultSet when none came.
    d->runScript(sql, {&rs});
    return rs;
}

ResultSet OdbcConnection::query(const QString& sql, const std::vector<Value>& params)
{
    ResultSet rs;
    d->run(sql, &params, {&rs});
    return rs;
}

bool OdbcConnection::exists(const QString& sql)
{
    ResultSet rs;
    // firstRowOnly reads at most one row of the first result set.
    d->runScript(sql, {&rs, nullptr, true});
    return !rs.isEmpty();
}

std::vector<StatementResult> OdbcConnection::executeBatch(const QString& sql)
{
    std::vector<StatementResult> all;
    // Unlike runScript, every text goes through splitBatches, and the results of all batches land
    // in one list, in order.
    for (const QString& batch : TsqlDialect::splitBatches(sql))
        d->run(batch, nullptr, {nullptr, &all});
    return all;
}

void OdbcConnection::beginTransaction()
{
    d->requireOpen();
    // Only the outermost begin turns autocommit off; nested begins just count.
    if (d->depth == 0
        && !ok(SQLSetConnectAttr(d->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        throw d->error(SQL_HANDLE_DBC, d->dbc);
    ++d->depth;
}

void OdbcConnection::commit()
{
    d->requireOpen();
    if (d->depth == 0)
        throw SqlError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    // Worked: begin, begin, commit takes depth from 2 to 1 with nothing sent. The next commit
    // reaches SQLEndTran at depth 1 and leaves depth at 0.
    if (d->depth == 1)
        d->endTran(SQL_COMMIT);
    --d->depth;
}

void OdbcConnection::rollback()
{
    d->requireOpen();
    if (d->depth == 0)
        throw SqlError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    // A rollback at any depth undoes the whole transaction and clears the count, so later commits
    // of inner levels fail as unmatched.
    d->depth = 0;
    d->endTran(SQL_ROLLBACK);
}

bool OdbcConnection::inTransaction() const
{
    return d->depth > 0;
}

std::vector<ColumnInfo> OdbcConnection::tableColumns(const QString& tableText)
{
    const QString table = TsqlDialect::tableName(tableText);
    // Temporary tables (#name) live in tempdb, so the catalogue views are read there and object_id
    // is given tempdb..#name.
    const bool temp = table.startsWith(QLatin1Char('#'));
    const QString db = temp ? QStringLiteral("tempdb.") : QString();
    const QString object = temp ? QStringLiteral("tempdb..") + table : table;
    const ResultSet rs = query(
        QStringLiteral("select c.name, t.name, c.max_length, c.is_identity, c.is_nullable, "
                       "case when k.column_id is null then 0 else 1 end "
                       "from %1sys.columns c inner join %1sys.types t on t.user_type_id = c.user_type_id "
                       "left join (select ic.object_id, ic.column_id from %1sys.indexes i inner join %1sys.index_columns ic "
                       "on ic.object_id = i.object_id and ic.index_id = i.index_id where i.is_primary_key = 1) k "
                       "on k.object_id = c.object_id and k.column_id = c.column_id "
                       "where c.object_id = object_id(?) order by c.column_id").arg(db),
        {Value(object)});
    std::vector<ColumnInfo> cols;
    for (const auto& r : rs.rows) {
        ColumnInfo c;
        c.name = r[0].toString();
        c.type = r[1].toString().toLower();
        // max_length is in bytes and is kept only for char types. The n-types store two bytes per
        // character, so nvarchar(20) reports 40 and gets width 20; a max_length of -1 is not
        // halved.
        c.width = c.type.contains(QLatin1String("char")) ? int(r[2].toInteger()) : 0;
        if (c.type.startsWith(QLatin1Char('n')) && c.width > 0)
            c.width /= 2;
        c.identity = r[3].toBool();
        // is_nullable is inverted to give notNull.
        c.notNull = !r[4].toBool();
        c.primaryKey = r[5].toBool();
        cols.push_back(c);
    }
    return cols;
}

Value OdbcConnection::lastIdentity()
{
    // SCOPE_IDENTITY() is bound to the batch that inserted; from a later
    // batch of the same session @@IDENTITY gives the same value.
    return scalar(QStringLiteral("select @@IDENTITY"));
}

}  // namespace tj::db
