#include "platform/db/PgConnection.h"

#include "platform/db/BusyWait.h"
#include "platform/db/PgErrors.h"
#include "platform/db/PgValues.h"
#include "platform/db/StatementCache.h"
#include "platform/db/TsqlDialect.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <limits>

// Resources of a static library are registered explicitly.
static void initPgSupportResource()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(pgsupport);
        return true;
    }();
    (void)done;
}

namespace tj::db {

namespace {

using namespace pg;

// The oldest server whose features the translation relies on (ICU
// collations as database default, nondeterministic collations).
constexpr int MinimumServerVersion = 150000;

const char* const Savepoint = "SAVEPOINT tj_statement";
const char* const ReleaseSavepoint = "RELEASE SAVEPOINT tj_statement";
const char* const UndoStatement = "ROLLBACK TO SAVEPOINT tj_statement; RELEASE SAVEPOINT tj_statement";

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// What the connection prepared for one step: a statement on the server per
// kind of parameters, and for an INSERT into a table with an identity the
// form that also gives the new identity.
struct PgPrepared : PreparedStep {
    QHash<QByteArray, QByteArray> names;
    QString text;              // the statement as prepared
    bool givesIdentity = false;
    QString identityColumn;    // the identity column an INSERT names itself
    // "select SCOPE_IDENTITY()" alone: answered from the connection without
    // asking the server (the value is the connection's own); its column name.
    bool identityOnly = false;
    QString identityName;
};

QString quoteIdent(const QString& name)
{
    QString n = name.toLower();
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString quoteLiteral(const QString& v)
{
    QString s = v;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

int changedRows(const PGresult* r)
{
    const char* t = PQcmdTuples(const_cast<PGresult*>(r));
    return (t && *t) ? std::atoi(t) : -1;
}

bool failed(const PGresult* r)
{
    const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return s == PGRES_FATAL_ERROR || s == PGRES_BAD_RESPONSE || s == PGRES_NONFATAL_ERROR;
}

QString stateOf(const PGresult* r)
{
    const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return s ? QString::fromLatin1(s) : QString();
}

}  // namespace

struct PgConnection::Impl {
    QString conninfo;
    PgOptions options;
    PGconn* conn = nullptr;
    int depth = 0;
    Value identity;
    int lastChanges = 0;
    StatementCache cache{TsqlTarget::Postgres};
    QHash<QString, std::vector<ColumnInfo>> columns;
    int statementNumber = 0;
    int timeGeneration = -1;

    // Waiting for another session's lock, reported to the BusyWaitObserver
    // as the embedded backend reports its busy waits. Whether a statement
    // that runs long is waiting for a lock (and not simply working) is asked
    // of the server on a second connection, opened the first time a
    // statement runs past the notice time while the program has an observer.
    QElapsedTimer statementTimer;
    bool waitReported = false;
    PGconn* monitor = nullptr;
    bool monitorFailed = false;

    ~Impl() { closeMonitor(); }

    void closeMonitor()
    {
        if (monitor)
            PQfinish(monitor);
        monitor = nullptr;
        monitorFailed = false;
    }

    bool waitingForLock()
    {
        if (!monitor && !monitorFailed) {
            const QByteArray info = conninfo.toUtf8();
            const char* keys[] = {"dbname", "connect_timeout", "application_name", nullptr};
            const char* vals[] = {info.constData(), "2", "tj lock watch", nullptr};
            monitor = PQconnectdbParams(keys, vals, 1);
            if (PQstatus(monitor) != CONNECTION_OK) {
                PQfinish(monitor);
                monitor = nullptr;
                monitorFailed = true;  // not asked again on this connection
            }
        }
        if (!monitor)
            return false;
        const QByteArray pid = QByteArray::number(PQbackendPID(conn));
        const char* values[] = {pid.constData()};
        Result r(PQexecParams(monitor, "SELECT wait_event_type = 'Lock' FROM pg_stat_activity WHERE pid = $1::int", 1, nullptr,
                              values, nullptr, nullptr, 0));
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            if (PQstatus(monitor) != CONNECTION_OK)
                closeMonitor();
            return false;
        }
        return PQntuples(r.get()) == 1 && PQgetvalue(r.get(), 0, 0)[0] == 't';
    }

    // Called while the statement's answer is awaited.
    void stillWaiting()
    {
        BusyWaitObserver* o = busyWaitObserver();
        if (!o || !statementTimer.isValid())
            return;
        const qint64 elapsed = statementTimer.elapsed();
        if (elapsed < BusyWaitNoticeAfterMs || !waitingForLock())
            return;
        waitReported = true;
        o->waiting(int(elapsed), options.lockTimeoutMs);
    }

    // Around every statement sent: the wait is timed from the sending, and
    // the observer hears when a reported wait is over.
    struct StatementScope {
        Impl& d;
        explicit StatementScope(Impl& impl) : d(impl) { d.statementTimer.start(); }
        ~StatementScope()
        {
            d.statementTimer.invalidate();
            if (d.waitReported) {
                d.waitReported = false;
                if (BusyWaitObserver* o = busyWaitObserver())
                    o->finished();
            }
        }
    };

    using Output = PgConnection::Output;

    void requireOpen() const
    {
        if (!conn)
            throw SqlError(QStringLiteral("The connection to the database is not open."), SqlError::Kind::ConnectionLost);
    }

    // The error of a result (or of the connection when there is none). A
    // lost connection ends the transaction with it.
    SqlError error(const PGresult* r, const TsqlStep* step = nullptr)
    {
        if (PQstatus(conn) != CONNECTION_OK) {
            depth = 0;
            return connectionLost(r);
        }
        return PostgresError(r, step);
    }

    SqlError connectionLost(const PGresult* r = nullptr) const
    {
        QString detail = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
        if (detail.isEmpty())
            detail = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        return SqlError(QStringLiteral("与 PostgreSQL 服务器的连接已断开：%1").arg(detail), SqlError::Kind::ConnectionLost,
                        QStringLiteral("08006"));
    }

    // Waits for the next result of the connection.
    PGresult* nextResult()
    {
        while (PQisBusy(conn)) {
            pollfd p{PQsocket(conn), POLLIN, 0};
            if (p.fd < 0)
                return nullptr;
            const int rc = ::poll(&p, 1, 250);
            if (rc < 0 && errno != EINTR)
                return nullptr;
            if (rc == 0)
                stillWaiting();
            if (!PQconsumeInput(conn))
                return nullptr;
        }
        return PQgetResult(conn);
    }

    // Runs text through the simple protocol (several statements allowed);
    // the result of the last statement, or the first error. Inside a
    // transaction a refused statement is undone alone.
    Result simple(const QString& sql, bool guard = true, const TsqlStep* step = nullptr)
    {
        requireOpen();
        syncClock();
        const bool protect = guard && depth > 0;
        const QByteArray text = protect ? QByteArray(Savepoint) + "; " + sql.toUtf8() + "; " + ReleaseSavepoint : sql.toUtf8();
        const StatementScope scope(*this);
        if (!PQsendQuery(conn, text.constData()))
            throw connectionLost();
        std::vector<Result> results;
        Result error;
        while (PGresult* r = nextResult()) {
            if (failed(r) && !error)
                error.reset(r);
            else if (!error)
                results.emplace_back(r);
            else
                PQclear(r);
        }
        if (PQstatus(conn) != CONNECTION_OK) {
            depth = 0;
            throw connectionLost(error.get());
        }
        if (error) {
            if (protect)
                afterRefusal(error.get());
            throw this->error(error.get(), step);
        }
        // The statement's own result: before the savepoint's release.
        const size_t own = results.size() - (protect && results.size() >= 2 ? 2 : 1);
        return results.empty() ? Result() : std::move(results[own]);
    }

    // After a statement refused inside a transaction: the statement is
    // undone and the transaction goes on, as on the server; a deadlock
    // victim loses its whole transaction, as on the server.
    void afterRefusal(const PGresult* r)
    {
        const QString state = stateOf(r);
        if (state == QLatin1String("40P01") || state == QLatin1String("40001")) {
            Result(PQexec(conn, "ROLLBACK"));
            depth = 0;
            columns.clear();
            timeGeneration = -1;
            return;
        }
        undoStatement();
    }

    void undoStatement()
    {
        Result r(PQexec(conn, UndoStatement));
        if (failed(r.get())) {
            // The transaction cannot go on: it is rolled back whole.
            Result(PQexec(conn, "ROLLBACK"));
            depth = 0;
            columns.clear();
        }
    }

    // One statement through the extended protocol, prepared on the server
    // under `name` (sent for preparing first when `prepare` is set). Inside
    // a transaction a refused statement is undone alone.
    Result extended(const QByteArray& name, bool prepare, const QByteArray& text, Params& p, const TsqlStep* step)
    {
        requireOpen();
        syncClock();
        p.finish();
        const bool protect = depth > 0;
        const StatementScope scope(*this);
        if (!PQenterPipelineMode(conn))
            throw connectionLost();
        // Savepoint, preparing, the statement and the release go in one round trip.
        int queued = 0;
        bool ok = true;
        if (protect) {
            ok = PQsendQueryParams(conn, Savepoint, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
            ++queued;
        }
        if (prepare) {
            ok = ok && PQsendPrepare(conn, name.constData(), text.constData(), p.count(), p.types.data()) == 1;
            ++queued;
        }
        ok = ok && PQsendQueryPrepared(conn, name.constData(), p.count(), p.values.data(), p.lengths.data(), p.formats.data(), 0) == 1;
        const int executeAt = queued++;
        if (protect) {
            ok = ok && PQsendQueryParams(conn, ReleaseSavepoint, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
            ++queued;
        }
        ok = ok && PQpipelineSync(conn) == 1;
        Result executed, error;
        bool lost = !ok;
        for (int i = 0; i < queued && !lost; ++i) {
            PGresult* r = nextResult();
            if (!r) {
                lost = true;
                break;
            }
            if (failed(r) && !error) {
                error.reset(r);
            } else if (i == executeAt && !error) {
                executed.reset(r);
            } else {
                PQclear(r);
            }
            while (PGresult* extra = nextResult())  // the end of this query's results
                PQclear(extra);
        }
        if (!lost) {
            PGresult* sync = nextResult();
            if (!sync || PQresultStatus(sync) != PGRES_PIPELINE_SYNC)
                lost = true;
            PQclear(sync);
        }
        PQexitPipelineMode(conn);
        if (lost || PQstatus(conn) != CONNECTION_OK) {
            depth = 0;
            throw connectionLost(error.get());
        }
        if (error) {
            if (protect)
                afterRefusal(error.get());
            throw this->error(error.get(), step);
        }
        return executed;
    }

    // The fixed server time of the process, when it changed since this
    // connection last looked.
    void syncClock()
    {
        const int generation = fixedServerTimeGeneration();
        if (generation == timeGeneration)
            return;
        timeGeneration = generation;
        const QDateTime fixed = fixedServerTime();
        const QByteArray value = fixed.isValid() ? fixed.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1() : QByteArray();
        const char* values[] = {value.constData()};
        Result r(PQexecParams(conn, "SELECT set_config('tj.server_time', $1, false)", 1, nullptr, values, nullptr, nullptr, 0));
        if (failed(r.get()))
            throw error(r.get());
    }

    QByteArray newStatementName() { return "tj_" + QByteArray::number(++statementNumber); }

    void clearCache()
    {
        if (conn && !cache.isEmpty())
            Result(PQexec(conn, "DEALLOCATE ALL"));
        cache.clear();
    }

    std::vector<ColumnInfo> tableColumns(const QString& table);
    int execute(const QString& sql, const std::vector<Value>* params, const Output& out);
    int runProgram(CompiledStatement& c, const std::vector<Value>* params, bool numbered, const Output& out);
    int runStep(const TsqlStep& step, PgPrepared& prepared, const std::vector<Value>* values, bool numbered, ResultSet* rows,
                bool* hasRows);
    void selectInto(const TsqlStep& step);
    void prepareStep(const TsqlStep& step, PgPrepared& prepared);

    void begin()
    {
        requireOpen();
        if (depth == 0)
            simple(QStringLiteral("BEGIN"), false);
        ++depth;
    }
    void commit()
    {
        requireOpen();
        if (depth == 0)
            throw SqlError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
        if (depth == 1) {
            depth = 0;  // a failed COMMIT ends the transaction too
            simple(QStringLiteral("COMMIT"), false);
            return;
        }
        --depth;
    }
    void rollback()
    {
        requireOpen();
        if (depth == 0)
            throw SqlError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
        depth = 0;
        columns.clear();
        simple(QStringLiteral("ROLLBACK"), false);
        timeGeneration = -1;  // a setting made inside the transaction went with it
    }
};

std::vector<ColumnInfo> PgConnection::Impl::tableColumns(const QString& tableText)
{
    const QString table = TsqlDialect::tableName(tableText).toLower();
    auto it = columns.constFind(table);
    if (it != columns.constEnd())
        return it.value();
    static const char* const sql =
        "SELECT a.attname, t.typname, a.attnotnull, a.attidentity <> '', col_description(a.attrelid, a.attnum),"
        " EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = a.attrelid AND i.indisprimary AND a.attnum = ANY (i.indkey)),"
        " a.atttypmod"
        " FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid"
        " WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum";
    Params p;
    p.add(Value(quoteIdent(table)));
    p.finish();
    Result r(PQexecParams(conn, sql, 1, p.types.data(), p.values.data(), p.lengths.data(), p.formats.data(), 0));
    if (failed(r.get()))
        throw error(r.get());
    std::vector<ColumnInfo> cols;
    static const QRegularExpression declared(QStringLiteral("^\\w+\\((\\d+)\\)$"));
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        ColumnInfo c;
        c.name = QString::fromUtf8(PQgetvalue(r.get(), i, 0));
        const QString type = QString::fromUtf8(PQgetvalue(r.get(), i, 1));
        c.notNull = PQgetvalue(r.get(), i, 2)[0] == 't';
        c.identity = PQgetvalue(r.get(), i, 3)[0] == 't';
        const QString comment = QString::fromUtf8(PQgetvalue(r.get(), i, 4));
        c.primaryKey = PQgetvalue(r.get(), i, 5)[0] == 't';
        const int typmod = std::atoi(PQgetvalue(r.get(), i, 6));
        if (type == QLatin1String("int4")) {
            c.type = QStringLiteral("int");
        } else if (type == QLatin1String("int8")) {
            c.type = QStringLiteral("bigint");
        } else if (type == QLatin1String("int2")) {
            c.type = QStringLiteral("smallint");
        } else if (type == QLatin1String("tj_bit")) {
            c.type = QStringLiteral("bit");
        } else if (type == QLatin1String("tj_money")) {
            c.type = QStringLiteral("money");
        } else if (type == QLatin1String("tj_datetime") || type == QLatin1String("timestamp") || type == QLatin1String("date")) {
            c.type = QStringLiteral("datetime");
        } else if (type == QLatin1String("tj_varchar") || type == QLatin1String("tj_nvarchar") || type == QLatin1String("bpchar")
                   || type == QLatin1String("varchar") || type == QLatin1String("text")) {
            c.type = QStringLiteral("varchar");
            const auto m = declared.match(comment);
            if (m.hasMatch())
                c.width = m.captured(1).toInt();
            else if (type == QLatin1String("varchar") && typmod > 4)
                c.width = typmod - 4;
        } else if (type == QLatin1String("tj_text")) {
            c.type = QStringLiteral("text");
        } else if (type == QLatin1String("tj_image") || type == QLatin1String("bytea")) {
            c.type = QStringLiteral("image");
        } else if (type == QLatin1String("float8") || type == QLatin1String("float4")) {
            c.type = QStringLiteral("real");
        } else {
            c.type = type;
        }
        cols.push_back(c);
    }
    // A table without a declared key is written by its identity, as the
    // embedded backend's (whose identity is always the key).
    if (std::none_of(cols.begin(), cols.end(), [](const ColumnInfo& c) { return c.primaryKey; }))
        for (ColumnInfo& c : cols)
            if (c.identity)
                c.primaryKey = true;
    columns.insert(table, cols);
    return cols;
}

void PgConnection::Impl::prepareStep(const TsqlStep& step, PgPrepared& prepared)
{
    prepared.text = step.sql;
    static const QRegularExpression identityAlone(QStringLiteral("^select \\$1::bigint(?: AS \"([^\"]*)\")?$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    if (step.params.size() == 1 && step.params.front().kind == TsqlParam::Kind::Identity) {
        const auto m = identityAlone.match(step.sql);
        if (m.hasMatch()) {
            prepared.identityOnly = true;
            prepared.identityName = m.captured(1).isEmpty() ? QStringLiteral("?column?") : m.captured(1);
        }
    }
    if (!step.isInsert)
        return;
    // An INSERT into a table with an identity gives the number of rows and
    // the last identity in one row (SCOPE_IDENTITY() reads it).
    QString identity;
    for (const ColumnInfo& c : tableColumns(step.table))
        if (c.identity)
            identity = c.name;
    if (identity.isEmpty())
        return;
    prepared.givesIdentity = true;
    const QString col = quoteIdent(identity);
    prepared.text = QStringLiteral("WITH tj_inserted AS (%1 RETURNING %2) SELECT count(*), max(%2) FROM tj_inserted").arg(step.sql, col);
    for (const QString& c : step.insertColumns)
        if (c.compare(identity, Qt::CaseInsensitive) == 0)
            prepared.identityColumn = identity;
}

int PgConnection::Impl::runStep(const TsqlStep& step, PgPrepared& prepared, const std::vector<Value>* values, bool numbered,
                                ResultSet* rows, bool* hasRows)
{
    if (prepared.text.isEmpty())
        prepareStep(step, prepared);
    Params p;
    int positional = 0;
    for (const TsqlParam& param : step.params) {
        switch (param.kind) {
        case TsqlParam::Kind::Literal:
            if (!numbered || !values || param.index < 1 || param.index > int(values->size()))
                throw SqlError(QStringLiteral("internal error: parameter ?%1 has no value").arg(param.index));
            p.add((*values)[size_t(param.index - 1)]);
            break;
        case TsqlParam::Kind::Positional:
            ++positional;
            if (numbered || !values || param.index >= int(values->size()))
                throw SqlError(QStringLiteral("The statement has more parameters than the %1 values given.").arg(values ? values->size() : 0));
            p.add((*values)[size_t(param.index)]);
            break;
        case TsqlParam::Kind::Identity:
            p.add(identity);
            break;
        case TsqlParam::Kind::RowCount:
            p.add(Value(lastChanges));
            break;
        }
    }
    if (!numbered && values && positional != int(values->size()))
        throw SqlError(QStringLiteral("The statement has %1 parameters but %2 values were given.").arg(positional).arg(values->size()));
    if (prepared.identityOnly) {
        *hasRows = true;
        if (rows) {
            rows->columns = QStringList{prepared.identityName};
            rows->rows = {{identity}};
        }
        lastChanges = 1;
        return -1;
    }

    const QByteArray text = prepared.text.toUtf8();
    Result r;
    for (int attempt = 0;; ++attempt) {
        QByteArray& name = prepared.names[p.signature];
        const bool prepare = name.isEmpty();
        if (prepare)
            name = newStatementName();
        try {
            r = extended(name, prepare, text, p, &step);
            break;
        } catch (const SqlError& e) {
            if (prepare)
                prepared.names.remove(p.signature);  // not prepared after all
            // A statement prepared before a working table was made again with
            // other columns is prepared anew.
            if (attempt == 0 && !prepare && e.nativeState() == QLatin1String("0A000")) {
                Result(PQexec(conn, ("DEALLOCATE " + name).constData()));
                prepared.names.remove(p.signature);
                continue;
            }
            if (step.isInsert)
                identity = Value();
            throw;
        }
    }
    if (prepared.givesIdentity) {
        const int n = int(QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong());
        identity = (n > 0 && !PQgetisnull(r.get(), 0, 1)) ? Value(QByteArray(PQgetvalue(r.get(), 0, 1)).toLongLong()) : Value();
        if (n > 0 && !prepared.identityColumn.isEmpty()) {
            // Identities given by the statement itself: the next one the
            // table gives follows the highest.
            const QString table = quoteIdent(step.table);
            simple(QStringLiteral("SELECT setval(s, m) FROM (SELECT pg_get_serial_sequence(%1, %2)::regclass AS s,"
                                  " (SELECT max(%3) FROM %4) AS m) x WHERE m > coalesce(pg_sequence_last_value(s), 0)")
                       .arg(quoteLiteral(table), quoteLiteral(prepared.identityColumn.toLower()), quoteIdent(prepared.identityColumn), table));
        }
        *hasRows = false;
        lastChanges = n;
        return n;
    }
    if (step.isInsert)
        identity = Value();
    if (PQresultStatus(r.get()) == PGRES_TUPLES_OK) {
        *hasRows = true;
        if (rows)
            readRows(r.get(), *rows, -1);
        lastChanges = PQntuples(r.get());
        return -1;
    }
    *hasRows = false;
    const int n = changedRows(r.get());
    if (n >= 0)
        lastChanges = n;
    return n;
}

void PgConnection::Impl::selectInto(const TsqlStep& step)
{
    // The new table takes the select's columns; text columns get the text
    // type of every table (its collation).
    const QString table = quoteIdent(step.table);
    const bool temp = step.table.startsWith(QLatin1Char('#'));
    simple(QStringLiteral("CREATE %1TABLE %2 AS %3 WITH NO DATA").arg(temp ? QStringLiteral("TEMP ") : QString(), table, step.sql), true, &step);
    columns.clear();
    QStringList alter;
    Params p;
    p.add(Value(table));
    p.finish();
    Result r(PQexecParams(conn,
                          "SELECT a.attname FROM pg_attribute a WHERE a.attrelid = to_regclass($1) AND a.attnum > 0"
                          " AND a.atttypid IN ('text'::regtype, 'varchar'::regtype, 'bpchar'::regtype, 'unknown'::regtype)",
                          1, p.types.data(), p.values.data(), p.lengths.data(), p.formats.data(), 0));
    if (failed(r.get()))
        throw error(r.get());
    for (int i = 0; i < PQntuples(r.get()); ++i)
        alter << QStringLiteral("ALTER COLUMN %1 TYPE tj_varchar").arg(quoteIdent(QString::fromUtf8(PQgetvalue(r.get(), i, 0))));
    if (!alter.isEmpty())
        simple(QStringLiteral("ALTER TABLE %1 %2").arg(table, alter.join(QStringLiteral(", "))), true, &step);
    const Result filled = simple(QStringLiteral("INSERT INTO %1 %2").arg(table, step.sql), true, &step);
    lastChanges = changedRows(filled.get());
}

int PgConnection::Impl::execute(const QString& sql, const std::vector<Value>* params, const Output& out)
{
    requireOpen();
    if (cache.isFull())
        clearCache();
    StatementCache::Plan plan = cache.plan(sql, params);
    if (!plan.numbered)
        return runProgram(*plan.compiled, plan.bound(), false, out);
    try {
        return runProgram(*plan.compiled, plan.bound(), true, out);
    } catch (const SqlError& e) {
        // A shape the server cannot give types to (a parameter whose type
        // nothing around it tells) runs as the statement's own text.
        if (e.nativeState() != QLatin1String("tj-shape"))
            throw;
    }
    plan.compiled->shapeUsable = false;
    return runProgram(*cache.compile(sql), params, false, out);
}

int PgConnection::Impl::runProgram(CompiledStatement& c, const std::vector<Value>* params, bool numbered, const Output& out)
{
    const auto& steps = c.program.steps;
    // A shape is prepared whole before any of it runs, so that a shape the
    // server refuses can still run as text.
    if (numbered) {
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].ddl || c.prepared[i])
                continue;
            auto prepared = std::make_unique<PgPrepared>();
            prepareStep(steps[i], *prepared);
            if (prepared->identityOnly) {
                c.prepared[i] = std::move(prepared);
                continue;
            }
            Params p;
            for (const TsqlParam& param : steps[i].params)
                p.add(param.kind == TsqlParam::Kind::Literal && param.index >= 1 && param.index <= int(params->size())
                          ? (*params)[size_t(param.index - 1)]
                          : param.kind == TsqlParam::Kind::Identity ? identity
                                                                    : Value(lastChanges));
            p.finish();
            const QByteArray name = newStatementName();
            const bool protect = depth > 0;
            if (protect)
                simple(QString::fromLatin1(Savepoint), false);
            Result r(PQprepare(conn, name.constData(), prepared->text.toUtf8().constData(), p.count(), p.types.data()));
            if (failed(r.get())) {
                if (PQstatus(conn) != CONNECTION_OK)
                    throw error(r.get());
                if (protect)
                    undoStatement();
                throw SqlError(QString::fromUtf8(PQresultErrorMessage(r.get())), SqlError::Kind::Other, QStringLiteral("tj-shape"));
            }
            if (protect)
                simple(QString::fromLatin1(ReleaseSavepoint), false);
            prepared->names.insert(p.signature, name);
            c.prepared[i] = std::move(prepared);
        }
    }
    int changes = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const TsqlStep& step = steps[i];
        switch (step.kind) {
        case TsqlStep::Kind::Begin: begin(); continue;
        case TsqlStep::Kind::Commit: commit(); continue;
        case TsqlStep::Kind::Rollback: rollback(); continue;
        case TsqlStep::Kind::Truncate:
            simple(QStringLiteral("TRUNCATE TABLE %1 RESTART IDENTITY").arg(quoteIdent(step.table)), true, &step);
            continue;
        case TsqlStep::Kind::SelectInto:
            selectInto(step);
            changes = lastChanges;
            if (out.all)
                out.all->push_back({false, {}, changes});
            continue;
        case TsqlStep::Kind::Sql:
            break;
        }
        if (step.ddl) {
            try {
                simple(step.sql, true, &step);
            } catch (...) {
                columns.clear();
                throw;
            }
            columns.clear();
            continue;
        }
        if (!c.prepared[i])
            c.prepared[i] = std::make_unique<PgPrepared>();
        ResultSet scratch;
        bool hasRows = false;
        const int n = runStep(step, static_cast<PgPrepared&>(*c.prepared[i]), params, numbered,
                              (out.last || out.all) ? &scratch : nullptr, &hasRows);
        if (hasRows && out.firstRowOnly) {
            // The first result set decides, as the embedded backend's exists() reads it.
            if (scratch.rows.size() > 1)
                scratch.rows.resize(1);
            if (out.last)
                *out.last = std::move(scratch);
            return 0;
        }
        if (out.all) {
            if (hasRows)
                out.all->push_back({true, scratch, int(scratch.rows.size())});
            else if (n >= 0)
                out.all->push_back({false, {}, n});
        }
        if (hasRows && out.last)
            *out.last = std::move(scratch);
        if (n >= 0)
            changes = n;
    }
    return changes;
}

// ---- the connection -----------------------------------------------------------

PgConnection::PgConnection(const QString& conninfo, const PgOptions& options) : d(std::make_unique<Impl>())
{
    d->conninfo = conninfo;
    d->options = options;
}

PgConnection::~PgConnection()
{
    close();
}

void PgConnection::open()
{
    if (d->conn)
        return;
    // The program's own keywords come after the caller's connection string
    // and take precedence over it.
    QByteArray info = d->conninfo.toUtf8();
    const char* keys[] = {"dbname", "connect_timeout", "application_name", "client_encoding", nullptr};
    const QByteArray timeout = QByteArray::number(d->options.connectTimeoutSeconds);
    const char* vals[] = {info.constData(), timeout.constData(), "tj", "UTF8", nullptr};
    PGconn* conn = PQconnectdbParams(keys, vals, 1);
    if (!conn)
        throw SqlError(QStringLiteral("无法连接 PostgreSQL 服务器：内存不足"), SqlError::Kind::ConnectionLost);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = ConnectFailureMessage(QString::fromUtf8(PQerrorMessage(conn)), conn);
        PQfinish(conn);
        throw SqlError(message, SqlError::Kind::ConnectionLost, QStringLiteral("08001"));
    }
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    d->conn = conn;
    try {
        if (PQserverVersion(conn) < MinimumServerVersion)
            throw SqlError(QStringLiteral("PostgreSQL 服务器的版本（%1）太旧：本系统需要 PostgreSQL 15 或更新的版本。")
                               .arg(QString::fromLatin1(PQparameterStatus(conn, "server_version"))),
                           SqlError::Kind::ConnectionLost);
        const QString settings = QStringLiteral(
                                     "SET datestyle = 'ISO, YMD'; SET intervalstyle = 'postgres'; SET extra_float_digits = 1;"
                                     " SET standard_conforming_strings = on; SET client_min_messages = warning;"
                                     " SET lock_timeout = %1; SET statement_timeout = %2")
                                     .arg(d->options.lockTimeoutMs)
                                     .arg(d->options.statementTimeoutMs);
        d->simple(settings, false);
        if (d->options.requireSupport) {
            const int version = databaseSupportVersion();
            if (version == 0)
                throw SqlError(QStringLiteral("数据库 %1 不是本系统的数据库（缺少本系统在服务器上的函数）。请用 tjtool newdb 或连接设置中的“重建数据库”建立数据库。")
                                   .arg(databaseName()),
                               SqlError::Kind::ConnectionLost);
            if (version < supportVersion())
                installSupport();
        }
    } catch (...) {
        PQfinish(conn);
        d->conn = nullptr;
        throw;
    }
}

void PgConnection::close()
{
    if (!d->conn)
        return;
    d->cache.clear();
    d->columns.clear();
    d->depth = 0;
    d->timeGeneration = -1;
    d->closeMonitor();
    PQfinish(d->conn);
    d->conn = nullptr;
}

bool PgConnection::isOpen() const
{
    return d->conn && PQstatus(d->conn) == CONNECTION_OK;
}

int PgConnection::run(const QString& sql, const std::vector<Value>* params, const Output& out)
{
    return d->execute(sql, params, out);
}

void PgConnection::beginTransaction() { d->begin(); }
void PgConnection::commit() { d->commit(); }
void PgConnection::rollback() { d->rollback(); }
bool PgConnection::inTransaction() const { return d->depth > 0; }

std::vector<ColumnInfo> PgConnection::tableColumns(const QString& table)
{
    d->requireOpen();
    return d->tableColumns(table);
}

Value PgConnection::lastIdentity()
{
    return d->identity;
}

void PgConnection::executeNative(const QString& sql)
{
    d->columns.clear();
    d->simple(sql);
}

ResultSet PgConnection::queryNative(const QString& sql)
{
    const Result r = d->simple(sql);
    ResultSet rs;
    if (r && PQresultStatus(r.get()) == PGRES_TUPLES_OK)
        readRows(r.get(), rs, -1);
    return rs;
}

QString PgConnection::supportScript()
{
    initPgSupportResource();
    QFile f(QStringLiteral(":/platform/db/PgSupport.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw SqlError(QStringLiteral("程序缺少资源 PgSupport.sql"));
    return QString::fromUtf8(f.readAll());
}

int PgConnection::supportVersion()
{
    static const int version = [] {
        static const QRegularExpression re(QStringLiteral("tj_support_version\\(\\) RETURNS integer LANGUAGE sql IMMUTABLE AS \\$\\$ SELECT (\\d+) \\$\\$"));
        return re.match(supportScript()).captured(1).toInt();
    }();
    return version;
}

int PgConnection::databaseSupportVersion()
{
    d->requireOpen();
    const Result r = d->simple(QStringLiteral("SELECT CASE WHEN to_regprocedure('tj_support_version()') IS NULL THEN 0 END"), true);
    if (r && PQntuples(r.get()) == 1 && PQgetisnull(r.get(), 0, 0)) {
        const Result v = d->simple(QStringLiteral("SELECT tj_support_version()"), true);
        return v ? std::atoi(PQgetvalue(v.get(), 0, 0)) : 0;
    }
    return 0;
}

void PgConnection::installSupport()
{
    d->requireOpen();
    // One transaction: either every object is there, or none changed.
    const bool outer = d->depth == 0;
    d->simple(outer ? QStringLiteral("BEGIN; %1; COMMIT").arg(supportScript()) : supportScript());
    d->clearCache();
}

QString PgConnection::databaseName() const
{
    return d->conn ? QString::fromUtf8(PQdb(d->conn)) : databaseOf(d->conninfo);
}

QString PgConnection::serverName() const
{
    if (!d->conn)
        return QString();
    return QStringLiteral("%1:%2").arg(QString::fromUtf8(PQhost(d->conn)), QString::fromUtf8(PQport(d->conn)));
}

QString PgConnection::userName() const
{
    return d->conn ? QString::fromUtf8(PQuser(d->conn)) : QString();
}

}  // namespace tj::db
