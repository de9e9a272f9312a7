// Backups of a PostgreSQL server's database with PostgreSQL's own tools
// (pg_dump, pg_restore), under the same rules as the embedded file's: a
// backup never overwrites a file and is checked after it is written; a
// restore is refused while anyone is connected to the database, takes only
// a sound backup of this program's database, and keeps the database it
// replaces. The password reaches the tools as it reaches tjtool itself
// (PGPASSWORD, ~/.pgpass), never on their command line.
#pragma once

#include <QString>
#include <QStringList>

namespace tjtool {

// Writes the backup FILE (PostgreSQL's custom format, readable by its owner
// only) of the database of the URI; returns its size in bytes.
qint64 backupServerDatabase(const QString& uri, const QString& file);

// What is wrong with a backup file: not a backup PostgreSQL can read, or
// not one of this program's database (tables of the schema missing); empty
// when it is sound.
QStringList serverBackupProblems(const QString& file);

// Puts the backup FILE in place of the database of the URI. The database
// replaced is kept under the name returned (empty when there was none).
QString restoreServerDatabase(const QString& file, const QString& uri);

}  // namespace tjtool
