// What the administrator's commands check of a database (embedded or on a
// PostgreSQL server): the tables and columns of the schema and the
// examination number counters against the numbers issued.
#pragma once

#include <QStringList>

#include "platform/db/Connection.h"

namespace tjtool {

// Tables and columns of the schema the database lacks, one line each;
// empty when it has them all.
QStringList schemaProblems(tj::db::Connection& connection);
// The tables of the schema (from the script, built in memory).
QStringList schemaTables();
// The columns of a table of the schema, as the script declares them.
std::vector<tj::db::ColumnInfo> schemaColumns(const QString& table);

// Tables that hold more rows than a newly built database has in them (the
// first rows of the template), one line each; empty when the database holds
// nothing beyond what tjtool newdb put there.
QStringList rowsBeyondTemplate(tj::db::Connection& connection);

// Counters below the numbers issued or unreadable, one line each with the
// repair to run; empty when none.
QStringList counterProblems(tj::db::Connection& connection, const QString& databaseName);

}  // namespace tjtool
