#include "Checks.h"

#include "platform/db/SqliteConnection.h"
#include "registration/ExamNumber.h"
#include "schema/Schema.h"

#include <QSet>

namespace tjtool {

namespace {

// Table names of a database (temporary and internal tables left out).
QStringList tables(tj::db::SqliteConnection& c)
{
    QStringList names;
    for (const auto& row : c.query(QStringLiteral("select name from sqlite_master where type='table' order by name")).rows) {
        const QString name = row[0].toString();
        if (!name.startsWith(QLatin1String("sqlite_")))
            names << name;
    }
    return names;
}

}  // namespace

QStringList schemaProblems(tj::db::SqliteConnection& connection)
{
    // The reference is the schema script of this program, built in memory.
    tj::db::SqliteConnection reference(QStringLiteral(":memory:"));
    reference.open();
    tj::schema::buildTemplate(reference);

    QStringList problems;
    QSet<QString> present;
    for (const QString& t : tables(connection))
        present.insert(t.toLower());
    for (const QString& table : tables(reference)) {
        if (!present.contains(table.toLower())) {
            problems << QStringLiteral("缺少表 %1").arg(table);
            continue;
        }
        QSet<QString> columns;
        for (const tj::db::ColumnInfo& c : connection.tableColumns(table))
            columns.insert(c.name.toLower());
        for (const tj::db::ColumnInfo& c : reference.tableColumns(table))
            if (!columns.contains(c.name.toLower()))
                problems << QStringLiteral("表 %1 缺少列 %2").arg(table, c.name);
    }
    return problems;
}

QStringList counterProblems(tj::db::SqliteConnection& connection, const QString& databaseName)
{
    QStringList problems;
    for (const tj::registration::CounterState& s : tj::registration::ReadCounters(connection)) {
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
