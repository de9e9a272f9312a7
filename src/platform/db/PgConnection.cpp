/*
 * Runs compiled T-SQL programs on PostgreSQL through libpq. execute takes a program from the
 * statement cache, and runProgram walks its steps: transaction steps, truncates, SELECT INTO, DDL,
 * and plain SQL through runStep. runStep prepares each step once with prepareStep, binds its
 * values with stepParams, and updates identity and lastChanges, which later steps read back as
 * parameters. Column lists are cached per lowercased table in columns. Working tables (#) created
 * outside a transaction are recorded in madeTables, so a drop followed by the identical create
 * becomes an emptying of the table through setAside. open connects, applies session settings and
 * checks the server and its support functions; close discards all of this state.
 */
#include "platform/db/PgConnection.h"

#include "platform/db/PgConnectionImpl.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

// Resources of a static library are registered explicitly.
static void initPgSupportResource()
{
    // The lambda runs once, on the first call, however many times the function is called.
    static const bool done = [] {
        Q_INIT_RESOURCE(pgsupport);
        return true;
    }();
    (void)done;
}

namespace tj::db {

// The oldest server whose features the translation relies on (ICU
// collations as database default, nondeterministic collations).
constexpr int MinimumServerVersion = 150000;

// Answers from the columns cache, keyed by the lowercased name. Otherwise it reads pg_attribute
// and maps each PostgreSQL type back to a T-SQL type name.
std::vector<ColumnInfo> PgConnection::Impl::tableColumns(const QString& tableText)
{
    const QString table = TsqlDialect::tableName(tableText).toLower();
    auto it = columns.constFind(table);
    if (it != columns.constEnd())
        return it.value();
    // A table set aside by reuseWorkingTable is dropped for real before the catalogue is read.
    dropSetAside();
    flushPending();  // the catalogue is read inside the transaction, after what it made
    static const char* const sql =
        "SELECT a.attname, t.typname, a.attnotnull, a.attidentity <> '', col_description(a.attrelid, a.attnum),"
        " EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = a.attrelid AND i.indisprimary AND a.attnum = ANY (i.indkey)),"
        " a.atttypmod"
        " FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid"
        " WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum";
    Params p;
    // to_regclass gives NULL for an unknown name, so a table that does not exist yields no rows
    // and an empty list, which is cached like any other.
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
        // atttypmod is -1 when no length was declared.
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
            // A column comment such as varchar(40) gives width 40. Otherwise a varchar's typmod
            // holds the length plus 4, so varchar(40) has typmod 44 and also gives 40.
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

// Fills a step's PgPrepared once: its text, whether runStep can answer it locally, whether it
// needs a plan made for its values, an optional key order and, for inserts, the forms that report
// the identity.
void PgConnection::Impl::prepareStep(const TsqlStep& step, PgPrepared& prepared)
{
    prepared.text = step.sql;
    static const QRegularExpression identityAlone(QStringLiteral("^select \\$1::bigint(?: AS \"([^\"]*)\")?$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    // A step that only selects the identity, such as select $1::bigint AS "id", never reaches the
    // server: runStep answers it from identity. When it is unnamed, the column is called ?column?,
    // the name PostgreSQL gives an unnamed expression.
    if (step.params.size() == 1 && step.params.front().kind == TsqlParam::Kind::Identity) {
        const auto m = identityAlone.match(step.sql);
        if (m.hasMatch()) {
            prepared.identityOnly = true;
            prepared.identityName = m.captured(1).isEmpty() ? QStringLiteral("?column?") : m.captured(1);
        }
    }
    // A parameter compared as a range (between $1, >= $2, $3 < …) gets a plan made for its actual
    // values instead of a reused named statement.
    static const QRegularExpression rangeOfValues(QStringLiteral("\\bbetween\\s+\\$\\d|[<>]=?\\s*\\$\\d|\\$\\d+\\s*[<>]"),
                                                  QRegularExpression::CaseInsensitiveOption);
    prepared.customPlan = rangeOfValues.match(step.sql).hasMatch();
    // Rows are ordered by the table's primary key columns, each prefixed with keyOrderQualifier; a
    // table without a key gets no ORDER BY.
    if (!step.keyOrderTable.isEmpty()) {
        QStringList keys;
        for (const ColumnInfo& c : tableColumns(step.keyOrderTable))
            if (c.primaryKey)
                keys << step.keyOrderQualifier + QLatin1Char('.') + quoteIdent(c.name);
        if (!keys.isEmpty())
            prepared.text += QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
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
    // The count and the highest identity come back as one row, which runStep reads as the step's
    // changed rows and its new identity.
    prepared.text = QStringLiteral("WITH tj_inserted AS (%1 RETURNING %2) SELECT count(*), max(%2) FROM tj_inserted").arg(step.sql, col);
    // An insert that names the identity column itself sets identityColumn, so runStep can move the
    // sequence past the values it gave.
    for (const QString& c : step.insertColumns)
        if (c.compare(identity, Qt::CaseInsensitive) == 0)
            prepared.identityColumn = identity;
    // "insert into t (a, b) values ($1, $2)", one row of plain values: the
    // form that names the identity too, for an identity taken ahead.
    static const QRegularExpression singleRow(QStringLiteral("^(insert into \\S+ \\()([^()]*)(\\) values \\()([^()]*)\\)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto m = singleRow.match(step.sql);
    // Worked: "insert into t (a, b) values ($1, $2)" with two parameters becomes "insert into t
    // (<identity>, a, b) values ($3, $1, $2)", where the added $3 carries the identity.
    if (prepared.identityColumn.isEmpty() && m.hasMatch())
        prepared.textWithIdentity = QStringLiteral("%1%2, %3%4$%5, %6)")
                                        .arg(m.captured(1), col, m.captured(2), m.captured(3))
                                        .arg(step.params.size() + 1)
                                        .arg(m.captured(4));
}

// Collects the values of a step's markers in marker order. In numbered mode only Literal markers
// take values, by 1-based index; otherwise only Positional markers do, by 0-based index, and their
// count must match the values given. Two markers with three values throws.
Params PgConnection::Impl::stepParams(const TsqlStep& step, const std::vector<Value>* values, bool numbered)
{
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
            // A pending identity is settled first, so the value bound is current.
            settleIdentity();
            p.add(identity);
            break;
        case TsqlParam::Kind::RowCount:
            // Held statements are flushed first, so lastChanges counts them.
            flushHeldStatements();
            p.add(Value(lastChanges));
            break;
        }
    }
    if (!numbered && values && positional != int(values->size()))
        throw SqlError(QStringLiteral("The statement has %1 parameters but %2 values were given.").arg(positional).arg(values->size()));
    return p;
}

// Returns the number of rows changed, or -1 with *hasRows set when the step gave rows. lastChanges
// and, for inserts, identity are updated either way.
int PgConnection::Impl::runStep(const TsqlStep& step, PgPrepared& prepared, const std::vector<Value>* values, bool numbered,
                                ResultSet* rows, bool* hasRows)
{
    if (prepared.text.isEmpty())
        prepareStep(step, prepared);
    Params p = stepParams(step, values, numbered);  // settles the identity it names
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
    if (prepared.customPlan) {
        try {
            r = extended(QByteArray(), false, text, p, &step);  // unnamed: planned with these values
        } catch (const SqlError&) {
            if (step.isInsert)
                identity = Value();
            throw;
        }
    }
    // Runs at most twice. A named statement rejected with 0A000 on the first try, unless the error
    // came from held-back statements, is deallocated and tried again. Any other error, or a second
    // failure, is thrown.
    for (int attempt = 0; !prepared.customPlan; ++attempt) {
        bool prepare = false;
        const QByteArray name = statementName(prepared, p.signature, prepare);
        try {
            r = extended(name, prepare, text, p, &step);
            break;
        } catch (const SqlError& e) {
            if (prepare)
                prepared.names.remove(p.signature);  // not prepared after all
            // A statement prepared before a working table was made again with
            // other columns is prepared anew.
            if (attempt == 0 && !prepare && !errorFromHeldBack && e.nativeState() == QLatin1String("0A000")) {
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
        // The CTE's row holds count(*) and max(identity); when nothing was inserted, max is NULL
        // and identity is cleared.
        const int n = int(QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong());
        identity = (n > 0 && !PQgetisnull(r.get(), 0, 1)) ? Value(QByteArray(PQgetvalue(r.get(), 0, 1)).toLongLong()) : Value();
        if (n > 0 && !prepared.identityColumn.isEmpty()) {
            // Identities given by the statement itself: the next one the
            // table gives follows the highest.
            const QString table = quoteIdent(step.table);
            // setval runs only when the table's highest value is above the sequence's last value;
            // a sequence never used counts as 0.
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
    // A step that returned rows records their number in lastChanges and returns -1, so callers
    // never take it for a count of changes.
    if (PQresultStatus(r.get()) == PGRES_TUPLES_OK) {
        *hasRows = true;
        if (rows)
            readRows(r.get(), *rows, -1);
        lastChanges = PQntuples(r.get());
        return -1;
    }
    *hasRows = false;
    const int n = changedRows(r.get());
    // A negative count from changedRows leaves lastChanges as it was.
    if (n >= 0)
        lastChanges = n;
    return n;
}

void PgConnection::Impl::truncate(const TsqlStep& step)
{
    const QString table = quoteIdent(step.table);
    if (!step.table.startsWith(QLatin1Char('#'))) {
        // Real tables use TRUNCATE … RESTART IDENTITY, which resets their sequences as well.
        simple(QStringLiteral("TRUNCATE TABLE %1 RESTART IDENTITY").arg(table), true, &step);
        return;
    }
    // A working table is emptied many times a day with a handful of rows in
    // it: deleting them, and starting its identity again, costs the server
    // far less than a TRUNCATE, which makes the table's files anew.
    QString sql = QStringLiteral("DELETE FROM %1").arg(table);
    for (const ColumnInfo& c : tableColumns(step.table))
        if (c.identity)
            sql += QStringLiteral("; SELECT setval(pg_get_serial_sequence(%1, %2), 1, false)")
                       .arg(quoteLiteral(table), quoteLiteral(c.name.toLower()));
    simple(sql, true, &step);
}

// Applies only to # tables outside transactions. Worked: CREATE TEMP TABLE #t is recorded by
// afterDdl; DROP TABLE #t then sends nothing and sets #t aside; the identical CREATE later empties
// #t and restarts its identity instead of making it again. Returns true when the step needs
// nothing more.
bool PgConnection::Impl::reuseWorkingTable(const TsqlStep& step)
{
    const QString key = step.table.toLower();
    if (depth > 0 || !key.startsWith(QLatin1Char('#')))
        return false;
    if (step.sql.startsWith(QLatin1String("DROP TABLE ")) && madeTables.contains(key)) {
        if (setAside == key && !step.sql.startsWith(QLatin1String("DROP TABLE IF EXISTS ")))
            return false;  // dropped twice: the second drop is refused, as the server refuses it
        // Only one table is set aside at a time, so an earlier one is dropped for real here.
        dropSetAside();
        setAside = key;
        return true;
    }
    // The create text must match the recorded one character for character; any other create goes
    // to the server.
    if (setAside == key && step.sql.startsWith(QLatin1String("CREATE TEMP TABLE ")) && madeTables.value(key) == step.sql) {
        setAside.clear();
        TsqlStep empty;
        empty.kind = TsqlStep::Kind::Truncate;
        empty.table = step.table;
        truncate(empty);
        return true;
    }
    return false;
}

void PgConnection::Impl::dropSetAside()
{
    if (setAside.isEmpty())
        return;
    const QString key = setAside;
    // The state is cleared before the DROP is sent, so a failed drop is not tried again.
    setAside.clear();
    madeTables.remove(key);
    columns.remove(key);
    // Sent on its own, before anything held back: a BEGIN that waits in
    // the queue came after the drop.
    const QByteArray sql = QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdent(key)).toUtf8();
    Result r(PQexec(conn, sql.constData()));
    if (failed(r.get()))
        throw error(r.get());
}

// After any DDL on a table, its cached columns and its recorded create are forgotten. A CREATE
// TEMP TABLE of a working table that ran outside a transaction is recorded again for
// reuseWorkingTable.
void PgConnection::Impl::afterDdl(const TsqlStep& step, bool ran)
{
    const QString key = step.table.toLower();
    if (key.isEmpty()) {
        // A step whose table is not known may have changed any.
        columns.clear();
        madeTables.clear();
        return;
    }
    columns.remove(key);
    madeTables.remove(key);
    if (ran && depth == 0 && key.startsWith(QLatin1Char('#')) && step.sql.startsWith(QLatin1String("CREATE TEMP TABLE ")))
        madeTables.insert(key, step.sql);
}

// Works in three steps: CREATE TABLE AS … WITH NO DATA takes the select's columns, text-like
// columns are altered to tj_varchar, and INSERT INTO … then runs the select to fill the table. The
// insert's row count becomes lastChanges.
void PgConnection::Impl::selectInto(const TsqlStep& step)
{
    // The new table takes the select's columns; text columns get the text
    // type of every table (its collation).
    const QString table = quoteIdent(step.table);
    const bool temp = step.table.startsWith(QLatin1Char('#'));
    simple(QStringLiteral("CREATE %1TABLE %2 AS %3 WITH NO DATA").arg(temp ? QStringLiteral("TEMP ") : QString(), table, step.sql), true, &step);
    // Forgets any cached columns of the table; ran is false, so nothing is recorded for reuse.
    afterDdl(step, false);
    QStringList alter;
    Params p;
    p.add(Value(table));
    p.finish();
    Result r(PQexecParams(conn,
                          "SELECT a.attname, a.atttypid = 'tj_varchar'::regtype FROM pg_attribute a"
                          " WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND a.atttypid IN"
                          " ('text'::regtype, 'varchar'::regtype, 'bpchar'::regtype, 'unknown'::regtype, 'tj_varchar'::regtype)",
                          1, p.types.data(), p.values.data(), p.lengths.data(), p.formats.data(), 0));
    if (failed(r.get()))
        throw error(r.get());
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        // Text of the table type keeps its collation, unless its name asks
        // for another (an examination number made from other text).
        const QString column = QString::fromUtf8(PQgetvalue(r.get(), i, 0));
        const QString collation = TsqlDialect::postgresCollation(column);
        // A column that is already tj_varchar and asks for no collation is left as it is.
        if (*PQgetvalue(r.get(), i, 1) == 't' && collation.isEmpty())
            continue;
        alter << QStringLiteral("ALTER COLUMN %1 TYPE tj_varchar%2")
                     .arg(quoteIdent(column), collation.isEmpty() ? QString() : QStringLiteral(" COLLATE ") + collation);
    }
    if (!alter.isEmpty())
        simple(QStringLiteral("ALTER TABLE %1 %2").arg(table, alter.join(QStringLiteral(", "))), true, &step);
    const Result filled = simple(QStringLiteral("INSERT INTO %1 %2").arg(table, step.sql), true, &step);
    lastChanges = changedRows(filled.get());
}

// Runs the plan's numbered shape when it has one. A tj-shape error from prepareShape marks the
// shape unusable; the statement is then compiled from its own text and run with the values as
// positional parameters.
int PgConnection::Impl::execute(const QString& sql, const std::vector<Value>* params, const Output& out)
{
    requireOpen();
    // A full cache is emptied whole before the next plan is made.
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

// Prepares each non-DDL step not yet prepared with PQprepare, typing its parameters from the
// values they will get; only the types of these values reach PQprepare.
void PgConnection::Impl::prepareShape(CompiledStatement& c, const std::vector<Value>* params)
{
    const auto& steps = c.program.steps;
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
        // Inside a transaction a failed PQprepare would abort the whole transaction. Each prepare
        // therefore runs under a savepoint, released on success and undone through undoStatement
        // on failure.
        const bool protect = depth > 0;
        if (protect)
            simple(QString::fromLatin1(Savepoint), false);
        Result r(PQprepare(conn, name.constData(), prepared->text.toUtf8().constData(), p.count(), p.types.data()));
        if (failed(r.get())) {
            // A broken connection is reported as such, not as a shape error.
            if (PQstatus(conn) != CONNECTION_OK)
                throw error(r.get());
            if (protect)
                undoStatement();
            // The tj-shape state is what execute catches in order to fall back to the statement's
            // own text.
            throw SqlError(QString::fromUtf8(PQresultErrorMessage(r.get())), SqlError::Kind::Other, QStringLiteral("tj-shape"));
        }
        if (protect)
            simple(QString::fromLatin1(ReleaseSavepoint), false);
        prepared->names[p.signature].name = name;
        c.prepared[i] = std::move(prepared);
    }
}

// Walks a compiled program step by step. Transaction, truncate and SELECT INTO steps go to their
// own methods, DDL goes to the server directly, and plain SQL goes through runStep with a
// PgPrepared created on first use. Returns the last non-negative count.
int PgConnection::Impl::runProgram(CompiledStatement& c, const std::vector<Value>* params, bool numbered, const Output& out)
{
    const auto& steps = c.program.steps;
    if (numbered)
        prepareShape(c, params);
    int changes = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const TsqlStep& step = steps[i];
        switch (step.kind) {
        case TsqlStep::Kind::Begin: begin(); continue;
        case TsqlStep::Kind::Commit: commit(); continue;
        case TsqlStep::Kind::Rollback: rollback(); continue;
        case TsqlStep::Kind::Truncate:
            truncate(step);
            continue;
        case TsqlStep::Kind::SelectInto:
            selectInto(step);
            changes = lastChanges;
            // SELECT INTO is listed as a changed-rows result.
            if (out.all)
                out.all->push_back({false, {}, changes});
            continue;
        case TsqlStep::Kind::Sql:
            break;
        }
        if (step.ddl) {
            if (reuseWorkingTable(step))
                continue;
            try {
                // A table touched by DDL loses its cached columns whether the DDL failed or not.
                simple(step.sql, true, &step);
            } catch (...) {
                afterDdl(step, false);
                throw;
            }
            afterDdl(step, true);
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
        // Row results give -1 and never replace the count.
        if (n >= 0)
            changes = n;
    }
    return changes;
}

// ---- the connection -----------------------------------------------------------

PgConnection::PgConnection(const QString& conninfo, const PgOptions& options) : d(std::make_unique<Impl>())
{
    // Stores the settings only; open connects.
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
    // expand_dbname is 1, so the whole conninfo passed as dbname is parsed as a connection string
    // or URI.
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
    // Server notices are dropped instead of going to libpq's default printer on stderr.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    // The connection is stored before the checks so simple() can use it; the catch below finishes
    // and clears it on any failure.
    d->conn = conn;
    try {
        if (PQserverVersion(conn) < MinimumServerVersion)
            throw SqlError(QStringLiteral("PostgreSQL 服务器的版本（%1）太旧：本系统需要 PostgreSQL 15 或更新的版本。")
                               .arg(QString::fromLatin1(PQparameterStatus(conn, "server_version"))),
                           SqlError::Kind::ConnectionLost);
        // All session settings go in one round trip, with the timeouts taken from PgOptions.
        const QString settings = QStringLiteral(
                                     "SET datestyle = 'ISO, YMD'; SET intervalstyle = 'postgres'; SET extra_float_digits = 1;"
                                     " SET standard_conforming_strings = on; SET client_min_messages = warning;"
                                     " SET lock_timeout = %1; SET statement_timeout = %2")
                                     .arg(d->options.lockTimeoutMs)
                                     .arg(d->options.statementTimeoutMs);
        d->simple(settings, false);
        if (d->options.requireSupport) {
            const int version = databaseSupportVersion();
            // A version of 0 means the support function is absent; such a database is refused, not
            // altered. An older version is upgraded by installSupport.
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
    d->madeTables.clear();
    d->setAside.clear();
    d->pending.clear();
    // The server ends any open transaction along with the session, so depth starts again from
    // zero.
    d->depth = 0;
    d->timeGeneration = -1;
    d->closeMonitor();
    PQfinish(d->conn);
    d->conn = nullptr;
}

bool PgConnection::isOpen() const
{
    // A connection that libpq marks as bad reads as closed even before close() is called.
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

void PgConnection::executeDeferred(const QString& sql)
{
    d->executeDeferred(sql);
}

void PgConnection::reserveIdentities(const QString& table, int count)
{
    d->reserveIdentities(table, count);
}

Value PgConnection::lastIdentity()
{
    // Without a connection, the last known identity is returned unsettled.
    if (d->conn)
        d->settleIdentity();
    return d->identity;
}

void PgConnection::executeNative(const QString& sql)
{
    // Native SQL may change any table, so all cached columns and recorded creates are forgotten.
    d->columns.clear();
    d->madeTables.clear();
    d->simple(sql);
}

ResultSet PgConnection::queryNative(const QString& sql)
{
    const Result r = d->simple(sql);
    ResultSet rs;
    // Only a statement that returns rows fills the result; anything else gives an empty ResultSet.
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
    // Read once from the script: the number in its tj_support_version() definition, or 0 when the
    // text does not match.
    static const int version = [] {
        static const QRegularExpression re(QStringLiteral("tj_support_version\\(\\) RETURNS integer LANGUAGE sql IMMUTABLE AS \\$\\$ SELECT (\\d+) \\$\\$"));
        return re.match(supportScript()).captured(1).toInt();
    }();
    return version;
}

int PgConnection::databaseSupportVersion()
{
    d->requireOpen();
    // The CASE has no ELSE, so it gives NULL exactly when the function exists. Only then is the
    // function called; a database without it answers 0 without an error.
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
    // Inside an open transaction the script joins that transaction and commits with it.
    d->simple(outer ? QStringLiteral("BEGIN; %1; COMMIT").arg(supportScript()) : supportScript());
    d->clearCache();
}

QString PgConnection::databaseName() const
{
    // With no connection, the name is read from the connection string.
    return d->conn ? QString::fromUtf8(PQdb(d->conn)) : databaseOf(d->conninfo);
}

QString PgConnection::serverName() const
{
    if (!d->conn)
        return QString();
    // Gives host:port of the live connection, as libpq reports them.
    return QStringLiteral("%1:%2").arg(QString::fromUtf8(PQhost(d->conn)), QString::fromUtf8(PQport(d->conn)));
}

QString PgConnection::userName() const
{
    return d->conn ? QString::fromUtf8(PQuser(d->conn)) : QString();
}

}  // namespace tj::db
