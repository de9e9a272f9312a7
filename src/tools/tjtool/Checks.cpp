/*
 * Compares a database's tables and columns against a reference built in memory from the program's
 * own schema script, and reports examination number counters that are unreadable or behind the
 * numbers already issued. The reference is one function-local SQLite connection, opened and built
 * on its first use and reused by every later call. Table lists come from pg_tables on a PostgreSQL
 * connection and from sqlite_master otherwise. Names of tables and columns are matched
 * case-insensitively, so a server's lowercase names still match the script's.
 */
#include "Checks.h"

#include "platform/db/SqliteConnection.h"
#include "registration/ExamNumber.h"
#include "schema/Schema.h"

#include <QSet>

namespace tjtool {

namespace {

// Table names of a database (temporary and internal tables left out).
QStringList tables(tj::db::Connection& c)
{
    QStringList names;
    // The backend is told apart by its name alone; any backend not named "PostgreSQL" is read
    // through sqlite_master.
    const bool server = c.backendName() == QLatin1String("PostgreSQL");
    const auto rs = server ? c.queryNative(QStringLiteral("select tablename from pg_tables where schemaname = 'public' order by tablename"))
                           : c.query(QStringLiteral("select name from sqlite_master where type='table' order by name"));
    for (const auto& row : rs.rows) {
        const QString name = row[0].toString();
        // Leaves out SQLite's internal tables such as sqlite_sequence, which exist only once an
        // identity has handed out ids.
        if (!name.startsWith(QLatin1String("sqlite_")))
            names << name;
    }
    return names;
}

tj::db::SqliteConnection& reference()
{
    // The reference is the schema script of this program, built in memory.
    static tj::db::SqliteConnection built(QStringLiteral(":memory:"));
    // The isOpen check makes the script run once per process; later calls return the same built
    // database.
    if (!built.isOpen()) {
        built.open();
        tj::schema::buildTemplate(built);
    }
    return built;
}

}  // namespace

QStringList schemaTables()
{
    return tables(reference());
}

QStringList schemaProblems(tj::db::Connection& connection)
{
    QStringList problems;
    QSet<QString> present;
    for (const QString& t : tables(connection))
        present.insert(t.toLower());
    // A missing table yields one line and its columns are not asked for, so no column lines follow
    // for that table.
    for (const QString& table : tables(reference())) {
        if (!present.contains(table.toLower())) {
            problems << QStringLiteral("缺少表 %1").arg(table);
            continue;
        }
        QSet<QString> columns;
        for (const tj::db::ColumnInfo& c : connection.tableColumns(table))
            columns.insert(c.name.toLower());
        for (const tj::db::ColumnInfo& c : reference().tableColumns(table))
            if (!columns.contains(c.name.toLower()))
                problems << QStringLiteral("表 %1 缺少列 %2").arg(table, c.name);
    }
    return problems;
}

QStringList counterProblems(tj::db::Connection& connection, const QString& databaseName)
{
    QStringList problems;
    for (const tj::registration::CounterState& s : tj::registration::ReadCounters(connection)) {
        // Skips counters that need no repair, and counters of a unit above zero that have no
        // stored row yet.
        if ((!s.exists && s.unitId > 0) || !s.needsRepair())
            continue;
        const QString repair = QStringLiteral("（修复：tjtool repair-counters %1）").arg(databaseName);
        if (!s.readable)
            problems << QStringLiteral("%1：计数器的值“%2”不是有效的号码").arg(s.name(), s.storedText) + repair;
        else
            problems << QStringLiteral("%1：计数器为 %2，低于已发出的最大号码 %3").arg(s.name()).arg(s.stored).arg(s.highestIssued)
                    + repair;
    }
    return problems;
}

}  // namespace tjtool
