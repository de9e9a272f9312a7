// What the administrator's commands check of a database (embedded or on a
// PostgreSQL server): the tables and columns of the schema and the
// examination number counters against the numbers issued.
#pragma once

#include <QStringList>

namespace tj::db {
class Connection;
}

namespace tjtool {

// Tables and columns of the schema the database lacks, one line each;
// empty when it has them all.
QStringList schemaProblems(tj::db::Connection& connection);
// The tables of the schema (from the script, built in memory).
QStringList schemaTables();

// Counters below the numbers issued or unreadable, one line each with the
// repair to run; empty when none.
QStringList counterProblems(tj::db::Connection& connection, const QString& databaseName);

}  // namespace tjtool
