/*
 * Runs T-SQL against an SQLite file. A StatementCache turns each statement into a program of
 * steps. Control steps (begin, commit, rollback, truncate) are handled directly, and SQL steps are
 * prepared once and kept with the compiled program. The Impl holds all connection state: the
 * handle, the transaction nesting depth, the table-column cache (cleared whenever the schema may
 * change), and the last identity. Lock waits go through a busy handler that reports to one
 * process-wide observer, and a progress handler stops calls past the statement time limit.
 * CallScope brackets each public call, so timers start once and the observer hears once when the
 * call ends.
 */
#include "platform/db/SqliteConnection.h"

#include "platform/db/BusyWait.h"
#include "platform/db/SqlLexer.h"
#include "platform/db/SqliteFiles.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/db/StatementCache.h"
#include "platform/db/TsqlDialect.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

namespace tj::db {

namespace {

// An error of the database with its kind and extended result code.
SqlError sqliteError(int code, const QString& message)
{
    // The extended result code serves both as the native number and, as text, as the state.
    return SqlError(message, SqlError::kindOfSqlite(code, message), QString::number(code), code);
}

// A statement SQLite prepared for one step of a translation.
struct SqlitePrepared : PreparedStep {
    sqlite3_stmt* statement = nullptr;
    ~SqlitePrepared() override { sqlite3_finalize(statement); }
};

// One observer for every connection in the process; null means waits are not reported.
std::atomic<BusyWaitObserver*> g_busyObserver{nullptr};

}  // namespace

void setBusyWaitObserver(BusyWaitObserver* observer)
{
    g_busyObserver = observer;
}

BusyWaitObserver* busyWaitObserver()
{
    return g_busyObserver;
}

namespace {

bool isFilePath(const QString& path)
{
    // Only a real file path gets the file checks; ":memory:" and "file:" URIs go to SQLite as
    // given.
    return !path.isEmpty() && path != QLatin1String(":memory:") && !path.startsWith(QLatin1String("file:"));
}

}  // namespace

struct SqliteConnection::Impl {
    QString path;
    SqliteOptions options;
    QString readOnlyReason;
    sqlite3* db = nullptr;
    // Nesting of begin calls; only the outermost begins or commits a real transaction.
    int depth = 0;
    int ungroupedSync = -1;  // the synchronous setting before commits were grouped; -1: not grouped
    // The identity read back after an insert into a table with an identity column; null otherwise,
    // and after a failed insert.
    Value identity;
    StatementCache cache{TsqlTarget::Sqlite};
    // Keyed by the lowercased table name.
    QHash<QString, std::vector<ColumnInfo>> columns;

    // Waiting for another connection's write lock (see busyHandler).
    QElapsedTimer waitTimer;
    QElapsedTimer callTimer;    // since the outermost call began (the statement time limit)
    bool waitReported = false;  // the observer was told; it hears when the call ends
    bool gaveUp = false;        // the last wait reached the limit
    // Nesting of CallScope; only the outermost scope starts the clock and ends a reported wait.
    int callDepth = 0;

    // SQLite calls this with the number of earlier calls for the same lock; 0 makes it give up
    // with SQLITE_BUSY, and 1 retries. Naps run 1, 2, 4, 8, 16 and 32 ms, then 50 ms, each capped
    // by the time left: with a limit of 5000 and 4990 ms elapsed, the last nap is 10 ms.
    static int busyHandler(void* self, int count)
    {
        auto* d = static_cast<Impl*>(self);
        // Each wait is timed from its own first call.
        if (count == 0)
            d->waitTimer.start();
        const qint64 elapsed = d->waitTimer.elapsed();
        const int limit = d->options.busyTimeoutMs;
        if (elapsed >= limit) {
            // gaveUp lets error() add the seconds waited to the message.
            d->gaveUp = true;
            return 0;
        }
        // Short waits pass silently; the observer hears only after BusyWaitNoticeAfterMs.
        if (elapsed >= BusyWaitNoticeAfterMs) {
            if (BusyWaitObserver* o = g_busyObserver) {
                d->waitReported = true;
                o->waiting(int(elapsed), limit);
            }
        }
        // Short naps first: most locks are released within milliseconds.
        const int nap = count < 6 ? (1 << count) : 50;
        sqlite3_sleep(int(std::min<qint64>(nap, limit - elapsed)));
        return 1;
    }

    // Called by SQLite every few thousand steps of a statement: a call past
    // the statement time limit is interrupted (SQLITE_INTERRUPT, kind
    // Timeout), as a server cancels a statement past its limit.
    static int progressHandler(void* self)
    {
        auto* d = static_cast<Impl*>(self);
        return d->callDepth > 0 && d->callTimer.isValid() && d->callTimer.elapsed() > d->options.statementTimeoutMs ? 1 : 0;
    }

    // Around every call that may wait: tells the observer when a reported
    // wait is over.
    struct CallScope {
        Impl& d;
        // Only the first scope of a nesting resets gaveUp and starts the statement clock, so a
        // begin inside execute shares the outer call's limit.
        explicit CallScope(Impl& impl) : d(impl)
        {
            if (d.callDepth++ == 0) {
                d.gaveUp = false;
                d.callTimer.start();
            }
        }
        ~CallScope()
        {
            // finished() is sent once per outermost call, and only if waiting() was sent.
            if (--d.callDepth == 0 && d.waitReported) {
                d.waitReported = false;
                if (BusyWaitObserver* o = g_busyObserver)
                    o->finished();
            }
        }
    };

    // An error of the database; a busy error says how long it waited, a
    // read-only refusal why the database is read-only.
    SqlError error(int code, const QString& message) const
    {
        QString text = message;
        // The seconds are rounded to the nearest whole: 5000 ms gives 5, and 2500 ms gives 3.
        if ((code & 0xFF) == SQLITE_BUSY && gaveUp)
            text += QStringLiteral(" (waited %1 s for another connection's write lock)").arg((options.busyTimeoutMs + 500) / 1000);
        else if ((code & 0xFF) == SQLITE_READONLY && !readOnlyReason.isEmpty())
            return SqlError(QStringLiteral("数据库只能读取，不能保存修改：%1。（数据库信息：%2）").arg(readOnlyReason, message),
                            SqlError::Kind::ReadOnly, QString::number(code), code);
        return sqliteError(code, text);
    }

    [[noreturn]] void fail() const
    {
        // Without a handle, requireOpen throws ConnectionLost, so the calls below never get a null
        // handle.
        if (!db)
            requireOpen();
        throw error(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
    }

    void requireOpen() const
    {
        if (!db)
            throw SqlError(QStringLiteral("The connection to the database is not open."), SqlError::Kind::ConnectionLost);
    }

    // Runs statement text without results. SQLite's own error text is preferred; it is freed after
    // being copied.
    void exec(const char* sql)
    {
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
            sqlite3_free(err);
            throw error(sqlite3_extended_errcode(db), msg);
        }
    }

    sqlite3_stmt* prepare(const QString& sql, unsigned flags)
    {
        const QByteArray u = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        // A failed prepare finalizes whatever handle it left, then throws the connection's current
        // error.
        if (sqlite3_prepare_v3(db, u.constData(), int(u.size()), flags, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            fail();
        }
        return st;
    }

    // Binds value v to the 0-based parameter i.
    static void bindOne(sqlite3_stmt* st, int i, const Value& v)
    {
        // SQLite numbers parameters from 1. Text and blobs are copied (SQLITE_TRANSIENT) because
        // their QByteArray ends with this scope.
        switch (v.type()) {
        case Value::Type::Null: sqlite3_bind_null(st, i + 1); break;
        case Value::Type::Integer: sqlite3_bind_int64(st, i + 1, v.toInteger()); break;
        case Value::Type::Real: sqlite3_bind_double(st, i + 1, v.toDouble()); break;
        case Value::Type::Text: {
            const QByteArray u = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        case Value::Type::Blob: {
            const QByteArray b = v.toBlob();
            sqlite3_bind_blob(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }

    // Binds the lifted literals of a shape: "?N" takes value N.
    static void bindNumbered(sqlite3_stmt* st, const std::vector<Value>& values)
    {
        const int count = sqlite3_bind_parameter_count(st);
        for (int j = 1; j <= count; ++j) {
            const char* name = sqlite3_bind_parameter_name(st, j);
            if (!name)
                continue;  // numbers used by other statements of the batch
            // The name is "?N": name + 1 skips the '?', and N is 1-based, so "?3" binds values[2].
            const int index = std::atoi(name + 1) - 1;
            if (index < 0 || index >= int(values.size()))
                throw SqlError(QStringLiteral("internal error: parameter %1 has no value").arg(QString::fromUtf8(name)));
            bindOne(st, j - 1, values[std::size_t(index)]);
        }
    }

    static void bind(sqlite3_stmt* st, const std::vector<Value>& params)
    {
        const int expected = sqlite3_bind_parameter_count(st);
        // Positional binding needs exactly as many values as the statement has parameters.
        if (expected != int(params.size()))
            throw SqlError(QStringLiteral("The statement has %1 parameters but %2 values were given.").arg(expected).arg(params.size()));
        for (int i = 0; i < int(params.size()); ++i)
            bindOne(st, i, params[std::size_t(i)]);
    }

    // Runs one prepared statement to its end, or until maxRows rows are read
    // when maxRows >= 0; rows go to rs when given. Returns sqlite3_changes
    // for statements that write.
    int run(sqlite3_stmt* st, ResultSet* rs, int maxRows = -1)
    {
        const sqlfn::StatementClock clock;
        const int ncol = sqlite3_column_count(st);
        std::vector<char> money;
        // Columns and rows of rs are reset only for a statement with columns.
        if (ncol > 0 && rs) {
            rs->columns.clear();
            rs->rows.clear();
            money.resize(ncol);
            for (int c = 0; c < ncol; ++c) {
                rs->columns << QString::fromUtf8(sqlite3_column_name(st, c));
                const char* decl = sqlite3_column_decltype(st, c);
                // A MONEY column's float is passed through Currency::fromDouble before being kept.
                money[c] = decl && sqlite3_stricmp(decl, "MONEY") == 0;
            }
        }
        for (;;) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                // Rows nobody wants are still stepped through, so the statement runs to its end.
                if (!rs || ncol == 0)
                    continue;
                std::vector<Value> row;
                row.reserve(ncol);
                for (int c = 0; c < ncol; ++c) {
                    switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER: row.emplace_back(qint64(sqlite3_column_int64(st, c))); break;
                    case SQLITE_FLOAT: {
                        const double d = sqlite3_column_double(st, c);
                        row.emplace_back(money[c] ? Currency::fromDouble(d).toDouble() : d);
                        break;
                    }
                    case SQLITE_TEXT:
                        row.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                           sqlite3_column_bytes(st, c)));
                        break;
                    case SQLITE_BLOB: {
                        const void* p = sqlite3_column_blob(st, c);
                        row.emplace_back(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, c)));
                        break;
                    }
                    default: row.emplace_back(); break;
                    }
                }
                rs->rows.push_back(std::move(row));
                if (maxRows >= 0 && int(rs->rows.size()) >= maxRows)
                    break;
                continue;
            }
            if (rc == SQLITE_DONE)
                break;
            const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
            // Reset and cleared before throwing, so the cached statement can run again on the next
            // call.
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            throw error(rc, msg);
        }
        // -1 marks a statement that only reads, so callers can tell "no count" from zero rows
        // changed.
        const int changes = sqlite3_stmt_readonly(st) ? -1 : sqlite3_changes(db);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return changes;
    }

    bool hasIdentity(const QString& table);
    std::vector<ColumnInfo> tableColumns(const QString& table);
    void selectInto(const TsqlStep& step, sqlite3_stmt* select);
    void truncate(const QString& table);

    // BEGIN IMMEDIATE takes the write lock at once, so a busy wait happens here rather than at the
    // first write. depth grows only after it succeeds.
    void begin()
    {
        requireOpen();
        CallScope scope(*this);
        if (depth == 0)
            exec("BEGIN IMMEDIATE");
        ++depth;
    }
    void commit()
    {
        requireOpen();
        CallScope scope(*this);
        if (depth == 0)
            throw SqlError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
        // When SQLite is no longer inside a transaction, no COMMIT is sent, but the nesting still
        // unwinds.
        if (depth == 1 && !sqlite3_get_autocommit(db))
            exec("COMMIT");  // a failed commit (busy) keeps the transaction open
        --depth;
    }
    void rollback()
    {
        requireOpen();
        if (depth == 0)
            throw SqlError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
        // One rollback ends every nesting level. depth is zeroed before ROLLBACK, so a failing
        // rollback still leaves no open level. Columns are cleared because undone DDL may have
        // changed tables.
        depth = 0;
        if (!sqlite3_get_autocommit(db))
            exec("ROLLBACK");
        columns.clear();
    }

    using Output = SqliteConnection::Output;
    int execute(const QString& sql, const std::vector<Value>* params, const Output& out);
    int runProgram(CompiledStatement& c, const std::vector<Value>* params, bool numbered, const Output& out);
};

std::vector<ColumnInfo> SqliteConnection::Impl::tableColumns(const QString& tableText)
{
    const QString table = TsqlDialect::tableName(tableText);
    const QString key = table.toLower();
    auto it = columns.constFind(key);
    if (it != columns.constEnd())
        return it.value();
    const bool temp = table.startsWith(QLatin1Char('#'));
    QString escaped = table;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    sqlite3_stmt* st = prepare(QStringLiteral("PRAGMA %1.table_info(\"%2\")").arg(temp ? QLatin1String("temp") : QLatin1String("main"), escaped), 0);
    std::vector<ColumnInfo> cols;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ColumnInfo c;
        c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        const QString decl = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))).toLower();
        c.notNull = sqlite3_column_int(st, 3) != 0;
        c.primaryKey = sqlite3_column_int(st, 5) != 0;
        if (decl == QLatin1String("integer") && c.primaryKey) {
            c.type = QStringLiteral("int");
            c.identity = true;
            c.notNull = true;
        } else if (decl.startsWith(QLatin1String("varchar"))) {
            c.type = QStringLiteral("varchar");
            const int open = int(decl.indexOf(QLatin1Char('(')));
            // For "varchar(20)", open is 7 and mid(8, 2) gives "20".
            c.width = open > 0 ? decl.mid(open + 1, decl.size() - open - 2).toInt() : 0;
        } else if (decl == QLatin1String("blob")) {
            c.type = QStringLiteral("image");
        } else if (decl == QLatin1String("integer")) {
            c.type = QStringLiteral("int");
        } else {
            c.type = decl;
        }
        cols.push_back(c);
    }
    sqlite3_finalize(st);
    // A bigint identity is an INTEGER key marked with a comment in the table's text.
    for (ColumnInfo& c : cols) {
        if (!c.identity)
            continue;
        sqlite3_stmt* q = prepare(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?")
                                      .arg(temp ? QLatin1String("temp") : QLatin1String("main")), 0);
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(q, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(q) == SQLITE_ROW
            && QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))).contains(QLatin1String("AUTOINCREMENT /*bigint*/")))
            c.type = QStringLiteral("bigint");
        sqlite3_finalize(q);
    }
    // An unknown table is cached as an empty list, which has no identity column.
    columns.insert(key, cols);
    return cols;
}

bool SqliteConnection::Impl::hasIdentity(const QString& table)
{
    for (const ColumnInfo& c : tableColumns(table))
        if (c.identity)
            return true;
    return false;
}

void SqliteConnection::Impl::selectInto(const TsqlStep& step, sqlite3_stmt* select)
{
    // The new table takes the select's column names and declared types; text
    // columns get the text collation, as every table of the database has it.
    const bool temp = step.table.startsWith(QLatin1Char('#'));
    QString quotedTable = step.table;
    quotedTable.replace(QLatin1Char('"'), QLatin1String("\"\""));
    quotedTable = QLatin1Char('"') + quotedTable + QLatin1Char('"');
    QStringList defs;
    const int n = sqlite3_column_count(select);
    for (int c = 0; c < n; ++c) {
        QString name = QString::fromUtf8(sqlite3_column_name(select, c));
        name.replace(QLatin1Char('"'), QLatin1String("\"\""));
        QString decl = QString::fromUtf8(sqlite3_column_decltype(select, c));
        const QString low = decl.toLower();
        if (low == QLatin1String("integer"))
            decl = QStringLiteral("INT");
        // A column with no declared type, such as an expression, counts as text and gets the
        // collation.
        const bool text = decl.isEmpty() || low.contains(QLatin1String("char")) || low.contains(QLatin1String("text"));
        const bool date = low.contains(QLatin1String("date"));
        defs << QStringLiteral("\"%1\" %2%3").arg(name, decl,
                                                 text   ? QStringLiteral(" COLLATE ") + QLatin1String(TsqlDialect::Collation)
                                                 : date ? QStringLiteral(" COLLATE tj_datetime")
                                                        : QString());
    }
    const QString create = QStringLiteral("CREATE %1TABLE %2 (%3)")
                               .arg(temp ? QStringLiteral("TEMP ") : QString(), quotedTable, defs.join(QStringLiteral(", ")));
    exec(create.toUtf8().constData());
    // The new table makes the cached columns stale.
    columns.clear();
    // The rows are copied by re-running the select's own text inside INSERT ... SELECT; the
    // prepared select is never stepped here. The insert is finalized on both paths.
    sqlite3_stmt* ins = prepare(QStringLiteral("INSERT INTO %1 %2").arg(quotedTable, QString::fromUtf8(sqlite3_sql(select))), 0);
    try {
        run(ins, nullptr);
    } catch (...) {
        sqlite3_finalize(ins);
        throw;
    }
    sqlite3_finalize(ins);
}

void SqliteConnection::Impl::truncate(const QString& table)
{
    const bool temp = table.startsWith(QLatin1Char('#'));
    QString q = table;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    // q is quoted as a name and s as a literal.
    QString s = q;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    exec(QStringLiteral("DELETE FROM \"%1\"").arg(q).toUtf8().constData());
    // The identity restarts; the sequence table exists once any table has one.
    const QString seq = QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE name = 'sqlite_sequence'").arg(temp ? QLatin1String("temp") : QLatin1String("main"));
    sqlite3_stmt* st = prepare(seq, 0);
    const bool hasSeq = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    if (hasSeq)
        exec(QStringLiteral("DELETE FROM %1.sqlite_sequence WHERE name = '%2'").arg(temp ? QLatin1String("temp") : QLatin1String("main"), s).toUtf8().constData());
}

int SqliteConnection::Impl::execute(const QString& sql, const std::vector<Value>* params, const Output& out)
{
    requireOpen();
    CallScope scope(*this);
    // The scope covers the whole program, including any begin and commit steps inside it.
    const StatementCache::Plan plan = cache.plan(sql, params);
    return runProgram(*plan.compiled, plan.bound(), plan.numbered, out);
}

// Runs the steps in order. SQL steps are prepared the first time and kept in prepared[i] for later
// calls. DDL is prepared without SQLITE_PREPARE_PERSISTENT.
int SqliteConnection::Impl::runProgram(CompiledStatement& compiled, const std::vector<Value>* params, bool numbered, const Output& out)
{
    CompiledStatement* c = &compiled;
    const auto& steps = c->program.steps;
    int changes = 0;
    ResultSet scratch;
    for (size_t i = 0; i < steps.size(); ++i) {
        const TsqlStep& step = steps[i];
        switch (step.kind) {
        case TsqlStep::Kind::Begin: begin(); continue;
        case TsqlStep::Kind::Commit: commit(); continue;
        case TsqlStep::Kind::Rollback: rollback(); continue;
        case TsqlStep::Kind::Truncate: truncate(step.table); continue;
        case TsqlStep::Kind::SelectInto:
        case TsqlStep::Kind::Sql: break;
        }
        if (!c->prepared[i]) {
            auto p = std::make_unique<SqlitePrepared>();
            p->statement = prepare(step.sql, step.ddl ? 0 : SQLITE_PREPARE_PERSISTENT);
            c->prepared[i] = std::move(p);
        }
        sqlite3_stmt* st = static_cast<SqlitePrepared&>(*c->prepared[i]).statement;
        if (step.kind == TsqlStep::Kind::SelectInto) {
            selectInto(step, st);
            // For SELECT INTO, the count is the number of rows inserted.
            changes = sqlite3_changes(db);
            if (out.all)
                out.all->push_back({false, {}, changes});
            continue;
        }
        if (params) {
            if (numbered)
                bindNumbered(st, *params);
            else
                bind(st, *params);
        }
        const bool hasColumns = sqlite3_column_count(st) > 0;
        // Rows are kept only when the caller asked for them. firstRowOnly ends the whole program
        // at the first statement that returns columns, and the call returns 0.
        const bool rowsWanted = (out.last || out.all) && hasColumns;
        const bool stopHere = out.firstRowOnly && hasColumns;
        int n;
        try {
            n = run(st, rowsWanted ? &scratch : nullptr, stopHere ? 1 : -1);
        } catch (...) {
            // A failed insert clears the identity, and failed DDL clears the column cache.
            if (step.isInsert)
                identity = Value();
            if (step.ddl)
                columns.clear();
            throw;
        }
        // all gets one entry for each statement with columns and for each writing statement that
        // is not DDL.
        if (out.all) {
            if (hasColumns)
                out.all->push_back({true, scratch, int(scratch.rows.size())});
            else if (!step.ddl && !sqlite3_stmt_readonly(st))
                out.all->push_back({false, {}, n});
        }
        if (rowsWanted && out.last)
            *out.last = std::move(scratch);
        if (stopHere)
            return 0;
        if (step.ddl) {
            columns.clear();
            // A statement prepared against the old schema is prepared again next time.
            c->prepared[i].reset();
        }
        if (step.isInsert)
            identity = (n > 0 && hasIdentity(step.table)) ? Value(qint64(sqlite3_last_insert_rowid(db))) : Value();
        // A read gives -1 and leaves the count unchanged, so an update of 3 rows followed by a
        // select returns 3.
        if (n >= 0)
            changes = n;
    }
    return changes;
}

// Constructing does not touch the file; open() must be called first.
SqliteConnection::SqliteConnection(const QString& path, int busyTimeoutMs) : d(std::make_unique<Impl>())
{
    d->path = path;
    d->options.busyTimeoutMs = busyTimeoutMs;
}

SqliteConnection::SqliteConnection(const QString& path, const SqliteOptions& options) : d(std::make_unique<Impl>())
{
    d->path = path;
    d->options = options;
}

SqliteConnection::~SqliteConnection()
{
    close();
}

namespace {

// Why a database file can only be read; empty when it can be written.
QString readOnlyCause(const QFileInfo& file)
{
    if (!file.isWritable())
        return QStringLiteral("数据库文件本身是只读的");
    const QFileInfo folder(file.absolutePath());
    if (!folder.isWritable())
        return QStringLiteral("数据库文件所在的目录 %1 不可写").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    return QString();
}

bool nonEmptyFile(const QString& path)
{
    const QFileInfo f(path);
    return f.exists() && f.size() > 0;
}

}  // namespace

// Does nothing when already open. The order is: file checks, then the SQLite open flags, then
// handle settings, then an optional integrity check, then WAL.
void SqliteConnection::open()
{
    if (d->db)
        return;
    const SqliteOptions& o = d->options;
    d->readOnlyReason.clear();
    const bool file = isFilePath(d->path);
    bool existing = false;
    bool readOnly = false;
    QByteArray name = d->path.toUtf8();
    // With NOMUTEX, SQLite adds no locking of its own, so one connection must not be used by two
    // threads at once.
    int flags = SQLITE_OPEN_NOMUTEX;
    if (file) {
        const QFileInfo info(d->path);
        const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
        existing = info.exists();
        // A missing file is refused before SQLite could create it.
        if (!existing && (o.mustExist || o.readOnly))
            throw SqlError(QStringLiteral("数据库文件 %1 不存在。%2").arg(shown, DatabaseFileAdvice()), SqlError::Kind::ConnectionLost);
        if (existing) {
            // Refused before SQLite opens it: SQLite would take an empty file
            // for a new database and write a header into it.
            checkDatabaseFile(d->path);
            const QString cause = readOnlyCause(info);
            if (!cause.isEmpty() && o.requireWritable)
                throw SqlError(QStringLiteral("数据库文件 %1 不能写入：%2。请把数据库放到可以写入的位置，或给当前用户写权限。")
                                   .arg(shown, cause),
                               SqlError::Kind::ReadOnly);
            if (!cause.isEmpty() || o.readOnly) {
                readOnly = true;
                d->readOnlyReason = cause.isEmpty() ? QStringLiteral("以只读方式打开") : cause;
                QString uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro");
                // Reading a database of the WAL kind needs its shared-memory
                // file; in a folder that cannot be written it cannot be made.
                // Without a log of unmerged changes the file is read as it
                // stands; with one, it cannot be read correctly at all.
                if (!QFileInfo(info.absolutePath()).isWritable() && !QFileInfo::exists(d->path + QStringLiteral("-shm"))) {
                    if (nonEmptyFile(d->path + QStringLiteral("-wal")))
                        throw SqlError(QStringLiteral("数据库文件 %1 不能打开：%2，而它还有未合并的日志文件 %1-wal，只读方式读不到其中的数据。"
                                                      "请给该目录写权限后再打开。")
                                           .arg(shown, cause),
                                       SqlError::Kind::ReadOnly);
                    // immutable=1 tells SQLite the file cannot change, so it takes no locks and
                    // needs no shared-memory file.
                    uri += QStringLiteral("&immutable=1");
                }
                name = uri.toUtf8();
                flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            }
        }
    }
    // CREATE is added only when the file need not exist already.
    if (!readOnly)
        flags |= SQLITE_OPEN_READWRITE | (o.mustExist ? 0 : SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A null handle means SQLite could not allocate one.
        const QString msg = QStringLiteral("%1: %2").arg(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"), d->path);
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        throw sqliteError(code, msg);
    }
    // The handle is stored before setup so checkIntegrity passes requireOpen; any setup failure
    // closes it and clears it again.
    d->db = db;
    Impl::CallScope scope(*d);
    try {
        sqlite3_extended_result_codes(db, 1);
        // A join may test its rows against a Bloom filter first, which
        // SQLite keys by the text's length in bytes: text that the
        // collation finds equal with another length ("1-10" and "1-10 ",
        // full-width and half-width letters) would never meet. The filter
        // is switched off (its bit among SQLite's optimizations).
        constexpr int BloomFilterOptimization = 0x00080000;
        sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db, BloomFilterOptimization);
        sqlite3_busy_handler(db, &Impl::busyHandler, d.get());
        // The progress handler runs every 10000 virtual-machine steps, and is set only with a
        // positive limit.
        if (o.statementTimeoutMs > 0)
            sqlite3_progress_handler(db, 10000, &Impl::progressHandler, d.get());
        // The check reads indexes in the text order and CHECK constraints
        // call the dialect's functions.
        sqlfn::registerAll(db, &d->identity);
        if (o.verify && existing) {
            // Nothing is written while the file is checked: not even the
            // merge of its log at closing, should the check fail.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            const QStringList problems = checkIntegrity(true);
            if (!problems.isEmpty())
                throw SqlError(DamagedFileMessage(d->path, problems.first()), SqlError::Kind::Damaged);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        }
        // Only writable files switch to WAL.
        if (file && !readOnly)
            d->exec("PRAGMA journal_mode=WAL");
    } catch (...) {
        sqlite3_close(db);
        d->db = nullptr;
        throw;
    }
}

// Returns one entry per problem found, or an empty list when SQLite answers "ok"; quick selects
// quick_check.
QStringList SqliteConnection::checkIntegrity(bool quick)
{
    d->requireOpen();
    Impl::CallScope scope(*d);
    QStringList problems;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d->db, quick ? "PRAGMA quick_check" : "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
        problems << QString::fromUtf8(sqlite3_errmsg(d->db));
        sqlite3_finalize(st);
        return problems;
    }
    int rc;
    // One problem a line; the heading naming the schema is left out.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        for (const QString& line : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1String("*** in database")))
                problems << line.trimmed();
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_extended_errcode(d->db);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(d->db));
        sqlite3_finalize(st);
        // Another connection's lock is not damage.
        if ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED)
            throw d->error(code, msg);
        problems << msg;
        return problems;
    }
    sqlite3_finalize(st);
    if (problems == QStringList{QStringLiteral("ok")})
        problems.clear();
    return problems;
}

bool SqliteConnection::isReadOnly() const
{
    // SQLite's own view, which is also true for a file opened with mode=ro.
    return d->db && sqlite3_db_readonly(d->db, "main") == 1;
}

QString SqliteConnection::readOnlyReason() const
{
    return d->readOnlyReason;
}

void SqliteConnection::close()
{
    if (!d->db)
        return;
    // Cached statements are dropped before the handle closes; close_v2 defers the close while any
    // statement remains.
    d->cache.clear();
    d->columns.clear();
    d->depth = 0;
    sqlite3_close_v2(d->db);
    d->db = nullptr;
}

bool SqliteConnection::isOpen() const
{
    return d->db != nullptr;
}

int SqliteConnection::run(const QString& sql, const std::vector<Value>* params, const Output& out)
{
    return d->execute(sql, params, out);
}

// Raw SQLite text, with no translation and no CallScope. The column cache is cleared because the
// text may change the schema.
void SqliteConnection::executeNative(const QString& sql)
{
    d->requireOpen();
    d->columns.clear();
    d->exec(sql.toUtf8().constData());
}

// Raw SQLite text; all rows are returned, and the statement is finalized on both paths.
ResultSet SqliteConnection::queryNative(const QString& sql)
{
    d->requireOpen();
    Impl::CallScope scope(*d);
    sqlite3_stmt* st = d->prepare(sql, 0);
    ResultSet rs;
    try {
        d->run(st, &rs);
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    sqlite3_finalize(st);
    return rs;
}

void SqliteConnection::beginTransaction() { d->begin(); }
void SqliteConnection::commit() { d->commit(); }
void SqliteConnection::rollback() { d->rollback(); }
bool SqliteConnection::inTransaction() const { return d->depth > 0; }

std::vector<ColumnInfo> SqliteConnection::tableColumns(const QString& table)
{
    d->requireOpen();
    Impl::CallScope scope(*d);
    return d->tableColumns(table);
}

Value SqliteConnection::lastIdentity()
{
    return d->identity;
}

QString SqliteConnection::path() const
{
    return d->path;
}

void SqliteConnection::setServerTime(const QDateTime& fixed)
{
    setFixedServerTime(fixed);
}

// While grouped, ungroupedSync holds the earlier synchronous level (2 if it could not be read),
// and the level is NORMAL. Turning grouping off restores the earlier level. Repeating the current
// setting does nothing.
void SqliteConnection::groupCommits(bool on)
{
    d->requireOpen();
    if (on == (d->ungroupedSync >= 0))
        return;
    if (on) {
        sqlite3_stmt* st = nullptr;
        int level = 2;
        if (sqlite3_prepare_v2(d->db, "PRAGMA synchronous", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            level = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        d->exec("PRAGMA synchronous=NORMAL");
        d->ungroupedSync = level;
    } else {
        const int level = d->ungroupedSync;
        d->ungroupedSync = -1;
        d->exec(QStringLiteral("PRAGMA synchronous=%1").arg(level).toUtf8().constData());
    }
}

// Syncs the WAL file through its own file methods, making commits made under NORMAL durable. It
// returns quietly when nothing has been written through the log yet.
void SqliteConnection::flushCommits()
{
    d->requireOpen();
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(d->db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods)
        return;  // nothing written through the log yet
    const int rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    if (rc != SQLITE_OK)
        throw SqlError(QStringLiteral("无法把数据库写入磁盘（%1）").arg(QString::fromUtf8(sqlite3_errstr(rc))),
                       SqlError::kindOfSqlite(rc, QString()), QString::number(rc), rc);
}

sqlite3* SqliteConnection::handle() const
{
    return d->db;
}

}  // namespace tj::db
