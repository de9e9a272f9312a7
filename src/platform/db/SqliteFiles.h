// Embedded database files: the check made before a file is opened, online
// backups and restoring a backup over a database no one is using.
#pragma once

#include <QString>

namespace tj::db {

class SqliteConnection;

// What the operator can do about a missing or damaged database file.
QString DatabaseFileAdvice();
// "数据库文件 <file> 已损坏（<what>），程序没有改动它。" followed by the advice.
QString DamagedFileMessage(const QString& path, const QString& what);

// Looks at an existing file without opening it as a database: an empty
// file, a file without the database header or with an impossible page size,
// and a file shorter than its header says (when no log of changes lies
// beside it) throw SqlError of kind Damaged; a file that cannot be read
// throws kind ConnectionLost. The file is only read.
void checkDatabaseFile(const QString& path);

// Copies the database of an open connection into the new file `target`
// (which must not exist), consistently even while other connections keep
// writing: the copy is the database as of one moment. The copy is written
// under a temporary name and renamed when complete, and is readable by its
// owner only. Throws SqlError when the copy cannot be made (nothing is left
// at `target` then).
void backupDatabase(SqliteConnection& source, const QString& target);

// Replaces the database file `target` by the backup `backup`.
//
// Refused (SqlError of kind Busy) while any connection, of any process, has
// the target open. The database being replaced is first copied to
// `keepPrevious` (which must not exist); a target too damaged to be read
// is moved there instead. A missing target is simply created. The backup
// is checked first (header and integrity) and never changed.
void restoreDatabase(const QString& backup, const QString& target, const QString& keepPrevious);

}  // namespace tj::db
