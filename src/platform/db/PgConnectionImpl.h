// The inside of PgConnection, shared by its source files: the connection's
// state and the ways it talks to the server.
#pragma once

#include "platform/db/BusyWait.h"
#include "platform/db/PgConnection.h"
#include "platform/db/PgErrors.h"
#include "platform/db/PgValues.h"
#include "platform/db/StatementCache.h"
#include "platform/db/TsqlDialect.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace tj::db {

namespace pg {

inline const char* const Savepoint = "SAVEPOINT tj_statement";
inline const char* const ReleaseSavepoint = "RELEASE SAVEPOINT tj_statement";
inline const char* const UndoStatement = "ROLLBACK TO SAVEPOINT tj_statement; RELEASE SAVEPOINT tj_statement";

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// What the connection prepared for one step: a statement on the server per
// kind of parameters, and for an INSERT into a table with an identity the
// form that also gives the new identity.
struct PgPrepared : PreparedStep {
    // The server's prepared statement per signature of parameter types.
    // The server keeps the plan it makes for any values (after five runs
    // planned with the values given), and that plan fits the tables as they
    // were: a batch writing thousands of rows in one transaction, or a new
    // centre's first days, outgrow it, and a plan that reads a table of a
    // few rows whole then reads thousands of rows for every statement. So
    // a statement is prepared again after 8 runs, then after 16 more, 32
    // more ... (twice as many each time): its plan follows the tables as
    // they grow, for a handful of plans in a day.
    struct Named {
        QByteArray name;
        int runs = 0;
        int replanAt = 8;
    };
    QHash<QByteArray, Named> names;
    QString text;              // the statement as prepared
    bool givesIdentity = false;
    QString identityColumn;    // the identity column an INSERT names itself
    // "select SCOPE_IDENTITY()" alone: answered from the connection without
    // asking the server (the value is the connection's own); its column name.
    bool identityOnly = false;
    QString identityName;
    // Compared with a range of the statement's values (a period, "id >= n"):
    // planned each time with its values, not once for any values. A plan
    // made for any period guesses a short one, and reads a year as if it
    // were a day.
    bool customPlan = false;
    // A single-row INSERT into a table with an identity, naming the
    // identity column too, with its value as the last parameter: the form
    // sent when the identity was taken ahead. Empty for other statements.
    QString textWithIdentity;
};

inline QString quoteIdent(const QString& name)
{
    QString n = name.toLower();
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

inline QString quoteLiteral(const QString& v)
{
    QString s = v;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

inline int changedRows(const PGresult* r)
{
    const char* t = PQcmdTuples(const_cast<PGresult*>(r));
    return (t && *t) ? std::atoi(t) : -1;
}

inline bool failed(const PGresult* r)
{
    const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return s == PGRES_FATAL_ERROR || s == PGRES_BAD_RESPONSE || s == PGRES_NONFATAL_ERROR;
}

inline QString stateOf(const PGresult* r)
{
    const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return s ? QString::fromLatin1(s) : QString();
}

}  // namespace pg

using namespace pg;

struct PgConnection::Impl {
    using Result = pg::Result;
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
        dropSetAside();
        flushPending();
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
    // under `name` (sent for preparing first when `prepare` is set), sent
    // in one round trip with the statements held back before it. Inside a
    // transaction a refused statement is undone alone.
    Result extended(const QByteArray& name, bool prepare, const QByteArray& text, Params& p, const TsqlStep* step);

    // ---- statements held back for the next round trip (PgPipeline.cpp) ----

    // A command (BEGIN, COMMIT) or a prepared statement waiting to be sent.
    struct Queued {
        QByteArray command;  // a command of its own, sent as it stands; else a statement:
        QByteArray name;     // the prepared statement
        QByteArray text;     // its text, for preparing
        bool prepare = false;
        bool protect = false;  // under a savepoint of its own (inside a transaction)
        bool answerWanted = false;  // the caller waits for this one's result
        std::unique_ptr<Params> owned;  // a held-back statement's parameters
        Params* params = nullptr;       // those, or the caller's
        PgPrepared* prepared = nullptr;  // of the statement cache (flushed before the cache is cleared)
        std::optional<TsqlStep> step;    // for the error's wording
        std::optional<qint64> reservedIdentity;  // an insert given an identity taken ahead (reserveIdentities)
    };
    std::vector<Queued> pending;
    // Whether the error last raised came from a statement held back.
    bool errorFromHeldBack = false;

    // Sends the items in one round trip (pipeline mode, one sync) and gives
    // the result of the last; the first error is raised (the items after it
    // did not run), after undoing the failed statement alone as simple()
    // does.
    Result pipeline(std::vector<Queued>& items);
    // Sends what is held back, if anything.
    void flushPending();
    // Sends what is held back when a statement is among it (a command alone,
    // BEGIN, may wait for the next statement).
    void flushHeldStatements();
    void executeDeferred(const QString& sql);
    // Identities taken ahead for the current transaction, per table (lower
    // case), in the order they are to be used.
    QHash<QString, std::deque<qint64>> reservedIdentities;
    void reserveIdentities(const QString& table, int count);
    // Makes the identity the connection holds the one of the last insert:
    // sends what is held back, unless the last insert among it was given
    // its identity ahead (the identity is then already that one).
    void settleIdentity()
    {
        for (auto it = pending.rbegin(); it != pending.rend(); ++it)
            if (it->step && it->step->isInsert) {
                if (!it->reservedIdentity)
                    flushHeldStatements();
                return;
            }
    }
    void begin();
    void commit();
    void rollback();

    // The fixed server time of the process, when it changed since this
    // connection last looked.
    void syncClock()
    {
        const int generation = fixedServerTimeGeneration();
        if (generation == timeGeneration)
            return;
        flushPending();
        timeGeneration = generation;
        const QDateTime fixed = fixedServerTime();
        const QByteArray value = fixed.isValid() ? fixed.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1() : QByteArray();
        const char* values[] = {value.constData()};
        Result r(PQexecParams(conn, "SELECT set_config('tj.server_time', $1, false)", 1, nullptr, values, nullptr, nullptr, 0));
        if (failed(r.get()))
            throw error(r.get());
    }

    QByteArray newStatementName() { return "tj_" + QByteArray::number(++statementNumber); }

    // The prepared statement that runs `prepared` with parameters of this
    // signature, made again when its runs call for a new plan; `prepare`
    // says that the name is new and must be prepared with this run.
    QByteArray statementName(PgPrepared& prepared, const QByteArray& signature, bool& prepare)
    {
        PgPrepared::Named& n = prepared.names[signature];
        if (!n.name.isEmpty() && ++n.runs >= n.replanAt) {
            const QByteArray old = n.name;
            n.name.clear();
            n.runs = 0;
            n.replanAt = std::min(n.replanAt * 2, 1 << 24);
            simple(QStringLiteral("DEALLOCATE %1").arg(QString::fromLatin1(old)), false);
        }
        prepare = n.name.isEmpty();
        if (prepare)
            n.name = newStatementName();
        return n.name;
    }

    void clearCache()
    {
        if (conn)
            flushPending();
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
    void truncate(const TsqlStep& step);

    // ---- working tables made again (PgConnection.cpp) ----
    // A window makes its working table afresh with the drop-and-create
    // idiom, often many times a day. On the server each making writes the
    // catalogue (the table, its columns, its identity's sequence, its width
    // trigger) and makes every workstation's catalogue larger. A table this
    // connection made outside a transaction, dropped and at once made again
    // by the same statement, is emptied instead (its identity started
    // again): the drop is set aside, and carried out before anything else
    // reaches the server.
    QHash<QString, QString> madeTables;  // working table (lower case) -> the statement that made it
    QString setAside;                    // the working table whose drop waits
    // A DDL step answered without the catalogue: true when it is a drop
    // that was set aside, or the making again of a table set aside, which
    // was emptied instead; false when the step is still to run.
    bool reuseWorkingTable(const TsqlStep& step);
    // Carries out the drop that waits, if any.
    void dropSetAside();
    // After a DDL step: what the connection knew of its table is forgotten.
    void afterDdl(const TsqlStep& step, bool ran);
    void prepareStep(const TsqlStep& step, PgPrepared& prepared);
    // Prepares each step of a numbered shape before any of it runs, so that
    // a shape the server refuses (error state "tj-shape") can still run as
    // text.
    void prepareShape(CompiledStatement& c, const std::vector<Value>* params);
    // The parameters of a step: the statement's lifted literals (numbered)
    // or the caller's positional values, the identity and the row count.
    Params stepParams(const TsqlStep& step, const std::vector<Value>* values, bool numbered);
    // What a held-back statement's result tells: its changed rows and the
    // identity it gave.
    void heldBackDone(const Queued& q, const PGresult* r);
};

}  // namespace tj::db
