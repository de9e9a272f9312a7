// The round trips of the server connection. Every statement goes in
// pipeline mode with what it needs around it (its savepoint, its preparing)
// and with what was held back before it: BEGIN waits for the transaction's
// first statement, and a statement whose answer nobody waits for
// (executeDeferred) waits for the next one or for the COMMIT. A press of
// many statements thus costs the server a few round trips instead of one
// per statement, which is what keeps a counter row locked for a short time
// while twenty workstations share the server.
#include "platform/db/PgConnectionImpl.h"

#include <algorithm>

namespace tj::db {

namespace {

const QByteArray BeginCommand = QByteArrayLiteral("BEGIN");
constexpr size_t MaxHeldBack = 64;

}  // namespace

PgConnection::Impl::Result PgConnection::Impl::pipeline(std::vector<Queued>& items)
{
    requireOpen();
    dropSetAside();
    errorFromHeldBack = false;
    const StatementScope scope(*this);
    if (!PQenterPipelineMode(conn))
        throw connectionLost();
    // Which item each result answers, and whether it is the item's own.
    struct Expected {
        size_t item;
        bool own;
    };
    std::vector<Expected> expected;
    bool ok = true;
    const auto command = [&](const char* text, size_t item, bool own) {
        ok = ok && PQsendQueryParams(conn, text, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        expected.push_back({item, own});
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Queued& q = items[i];
        if (!q.command.isEmpty()) {
            command(q.command.constData(), i, true);
            continue;
        }
        const Params& p = *q.params;
        if (q.protect)
            command(Savepoint, i, false);
        if (q.prepare) {
            ok = ok && PQsendPrepare(conn, q.name.constData(), q.text.constData(), p.count(), p.types.data()) == 1;
            expected.push_back({i, false});
        }
        if (q.name.isEmpty())  // planned with its values
            ok = ok && PQsendQueryParams(conn, q.text.constData(), p.count(), p.types.data(), p.values.data(), p.lengths.data(),
                                         p.formats.data(), 0) == 1;
        else
            ok = ok && PQsendQueryPrepared(conn, q.name.constData(), p.count(), p.values.data(), p.lengths.data(),
                                           p.formats.data(), 0) == 1;
        expected.push_back({i, true});
        if (q.protect)
            command(ReleaseSavepoint, i, false);
    }
    ok = ok && PQpipelineSync(conn) == 1;

    Result last, error;
    size_t failedAt = items.size();
    bool lost = !ok;
    for (const Expected& e : expected) {
        PGresult* r = lost ? nullptr : nextResult();
        if (!r) {
            lost = true;
            break;
        }
        if (failed(r) && !error) {
            error.reset(r);
            failedAt = e.item;
        } else if (e.own && !error && items[e.item].answerWanted) {
            last.reset(r);
        } else {
            if (e.own && !error)
                heldBackDone(items[e.item], r);
            PQclear(r);  // a savepoint, a preparing, or skipped after an error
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
        pending.clear();
        throw connectionLost(error.get());
    }
    if (error) {
        // Statements prepared in this round trip from the failed one on
        // were not prepared after all (the caller's own is forgotten by the
        // caller).
        for (size_t i = failedAt; i < items.size(); ++i)
            if (items[i].prepare && items[i].prepared && !items[i].answerWanted)
                items[i].prepared->names.remove(items[i].params->signature);
        const Queued& f = items[failedAt];
        errorFromHeldBack = !f.answerWanted;
        if (f.step && f.step->isInsert)
            identity = Value();
        if (f.protect) {
            afterRefusal(error.get());
        } else if (errorFromHeldBack) {
            // A held-back statement has no savepoint of its own (its caller
            // rolls back on any error): the transaction is rolled back whole.
            if (PQtransactionStatus(conn) != PQTRANS_IDLE)
                Result(PQexec(conn, "ROLLBACK"));
            depth = 0;
            columns.clear();
            timeGeneration = -1;
        }
        throw this->error(error.get(), f.step ? &*f.step : nullptr);
    }
    return last;
}

void PgConnection::Impl::heldBackDone(const Queued& q, const PGresult* r)
{
    if (q.reservedIdentity) {
        identity = Value(*q.reservedIdentity);
        const int n = changedRows(r);
        if (n >= 0)
            lastChanges = n;
        return;
    }
    if (q.prepared && q.prepared->givesIdentity) {
        const int n = int(QByteArray(PQgetvalue(r, 0, 0)).toLongLong());
        identity = (n > 0 && !PQgetisnull(r, 0, 1)) ? Value(QByteArray(PQgetvalue(r, 0, 1)).toLongLong()) : Value();
        lastChanges = n;
        return;
    }
    if (q.step && q.step->isInsert)
        identity = Value();
    const int n = changedRows(r);
    if (n >= 0)
        lastChanges = n;
}

void PgConnection::Impl::flushPending()
{
    if (pending.empty())
        return;
    std::vector<Queued> items = std::move(pending);
    pending.clear();
    pipeline(items);
}

void PgConnection::Impl::flushHeldStatements()
{
    if (std::any_of(pending.begin(), pending.end(), [](const Queued& q) { return q.command.isEmpty(); }))
        flushPending();
}

PgConnection::Impl::Result PgConnection::Impl::extended(const QByteArray& name, bool prepare, const QByteArray& text, Params& p,
                                                        const TsqlStep* step)
{
    requireOpen();
    syncClock();
    p.finish();
    Queued q;
    q.name = name;
    q.prepare = prepare;
    q.text = text;
    q.protect = depth > 0;
    q.answerWanted = true;
    q.params = &p;
    if (step)
        q.step = *step;
    std::vector<Queued> items = std::move(pending);
    pending.clear();
    items.push_back(std::move(q));
    return pipeline(items);
}

void PgConnection::Impl::executeDeferred(const QString& sql)
{
    requireOpen();
    Output none;
    if (depth == 0) {
        execute(sql, nullptr, none);
        return;
    }
    if (cache.isFull())
        clearCache();
    StatementCache::Plan plan = cache.plan(sql, nullptr);
    CompiledStatement& c = *plan.compiled;
    const auto& steps = c.program.steps;
    // Only one plain statement whose shape is prepared is held back;
    // anything else runs at once, as execute() runs it.
    const bool plain = plan.numbered && steps.size() == 1 && steps[0].kind == TsqlStep::Kind::Sql && !steps[0].ddl
                       && std::none_of(steps[0].params.begin(), steps[0].params.end(), [](const TsqlParam& p) {
                              return p.kind == TsqlParam::Kind::RowCount || p.kind == TsqlParam::Kind::Identity;
                          });
    if (!plain) {
        execute(sql, nullptr, none);
        return;
    }
    try {
        prepareShape(c, plan.bound());
    } catch (const SqlError& e) {
        if (e.nativeState() != QLatin1String("tj-shape"))
            throw;
        execute(sql, nullptr, none);  // runs as the statement's own text
        return;
    }
    auto& prepared = static_cast<PgPrepared&>(*c.prepared[0]);
    if (prepared.text.isEmpty())
        prepareStep(steps[0], prepared);
    if (prepared.identityOnly || !prepared.identityColumn.isEmpty()) {
        execute(sql, nullptr, none);
        return;
    }
    // The answers of what is held back wait in the server's output until the
    // next round trip reads them: a bounded number keeps a long run of
    // statements from filling the connection both ways.
    if (pending.size() >= MaxHeldBack)
        flushPending();
    Queued q;
    q.owned = std::make_unique<Params>(stepParams(steps[0], plan.bound(), true));
    q.params = q.owned.get();
    // An insert whose identity was taken ahead names it (one more parameter,
    // so a prepared statement of its own) and gives it at once.
    auto reserved = reservedIdentities.find(steps[0].table.toLower());
    const bool withIdentity = !prepared.textWithIdentity.isEmpty() && reserved != reservedIdentities.end() && !reserved->empty();
    if (withIdentity) {
        q.reservedIdentity = reserved->front();
        reserved->pop_front();
        q.params->add(Value(*q.reservedIdentity));
    }
    q.params->finish();
    if (!prepared.customPlan) {
        q.name = statementName(prepared, q.params->signature, q.prepare);
    }
    q.text = (withIdentity ? prepared.textWithIdentity : prepared.text).toUtf8();
    // No savepoint: a refusal rolls the transaction back whole, which is
    // what the caller does on any error, and thousands of subtransactions
    // in a long batch would cost the server more than the statements.
    q.protect = false;
    q.prepared = &prepared;
    q.step = steps[0];
    // Given after anything above that sent what was held back, whose
    // answers set the identity of their own inserts.
    if (withIdentity) {
        identity = Value(*q.reservedIdentity);
        lastChanges = 1;
    }
    pending.push_back(std::move(q));
}

void PgConnection::Impl::reserveIdentities(const QString& table, int count)
{
    requireOpen();
    if (depth == 0 || count <= 0)
        return;
    QString column;
    for (const ColumnInfo& c : tableColumns(table))
        if (c.identity)
            column = c.name;
    if (column.isEmpty())
        return;
    const QString name = TsqlDialect::tableName(table).toLower();
    const Result r = simple(QStringLiteral("SELECT nextval(pg_get_serial_sequence(%1, %2)) FROM generate_series(1, %3)")
                                .arg(quoteLiteral(quoteIdent(name)), quoteLiteral(column.toLower()))
                                .arg(count),
                            false);
    std::deque<qint64>& ids = reservedIdentities[name];
    for (int i = 0; r && i < PQntuples(r.get()); ++i)
        ids.push_back(QByteArray(PQgetvalue(r.get(), i, 0)).toLongLong());
}

void PgConnection::Impl::begin()
{
    requireOpen();
    if (depth == 0) {
        Queued b;
        b.command = BeginCommand;
        pending.push_back(std::move(b));
        reservedIdentities.clear();
    }
    ++depth;
}

void PgConnection::Impl::commit()
{
    requireOpen();
    if (depth == 0)
        throw SqlError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    if (depth > 1) {
        --depth;
        return;
    }
    depth = 0;  // a failed COMMIT ends the transaction too
    reservedIdentities.clear();
    if (pending.size() == 1 && pending.front().command == BeginCommand) {
        pending.clear();  // nothing was sent: there is nothing to commit
        return;
    }
    std::vector<Queued> items = std::move(pending);
    pending.clear();
    Queued c;
    c.command = QByteArrayLiteral("COMMIT");
    c.answerWanted = true;
    items.push_back(std::move(c));
    try {
        pipeline(items);
    } catch (const SqlError&) {
        // A statement held back was refused, so the COMMIT did not run: the
        // transaction is rolled back whole, as every press expects of a
        // failed commit.
        if (conn && PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) != PQTRANS_IDLE)
            Result(PQexec(conn, "ROLLBACK"));
        columns.clear();
        timeGeneration = -1;
        throw;
    }
}

void PgConnection::Impl::rollback()
{
    requireOpen();
    if (depth == 0)
        throw SqlError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    depth = 0;
    columns.clear();
    reservedIdentities.clear();
    // With BEGIN still held back nothing of the transaction reached the server.
    const bool sent = pending.empty() || pending.front().command != BeginCommand;
    pending.clear();
    if (sent)
        simple(QStringLiteral("ROLLBACK"), false);
    timeGeneration = -1;  // a setting made inside the transaction went with it
}

}  // namespace tj::db
