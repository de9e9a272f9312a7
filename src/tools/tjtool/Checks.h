// What the administrator's commands check of an embedded database: its
// integrity, the tables and columns of the schema, and the examination
// number counters against the numbers issued.
#pragma once

#include <QStringList>

namespace tj::db {
class SqliteConnection;
}

namespace tjtool {

// Tables and columns of the schema the database lacks, one line each;
// empty when it has them all.
QStringList schemaProblems(tj::db::SqliteConnection& connection);

// Counters below the numbers issued or unreadable, one line each with the
// repair to run; empty when none.
QStringList counterProblems(tj::db::SqliteConnection& connection, const QString& databaseName);

}  // namespace tjtool
