// Sub-commands of the administrator's command line. Each command lives in its
// own source file and registers itself with TJTOOL_COMMAND.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "platform/db/SqliteConnection.h"

namespace tjtool {

struct Command {
    QString usage;    // e.g. "sql NAME \"statement\""
    QString summary;  // one line of help
    std::function<int(const QStringList& args)> run;  // args after the command word
};

std::map<QString, Command>& registry();

struct Registrar {
    Registrar(const QString& name, Command command) { registry()[name] = std::move(command); }
};

// Prints UTF-8 text to standard output / standard error.
void out(const QString& text);
void err(const QString& text);

// Prints the command's usage line to standard error; returns the exit code
// of a usage error (2).
int usageError(const QString& command);

// The file of the embedded database NAME (where core/LocalFiles.h says).
// Throws (with a message for the operator) for a name that is not a plain
// database name or a database that does not exist: opening a missing file
// would silently create an empty one.
QString databaseFile(const QString& name);

// How commands open a database: it must exist, and a damaged file is
// refused before anything is written to it.
tj::db::SqliteOptions defaultOpenOptions();

// Opens the existing embedded database NAME (see databaseFile).
std::unique_ptr<tj::db::SqliteConnection> openDatabase(const QString& name,
                                                       const tj::db::SqliteOptions& options = defaultOpenOptions());

// A database named on the command line is either the embedded database NAME
// or a PostgreSQL server's database given as a libpq URI
// postgresql://user@host:port/dbname. The password of a server login comes
// from PGPASSWORD or the password file (~/.pgpass); one written into the
// URI is refused, since a command line is seen by every user of the machine.
bool isServerDatabase(const QString& target);
// Refuses a URI that carries a password (see above).
void checkServerTarget(const QString& uri);
// Opens either kind: the embedded one as openDatabase does, the server's one
// as the client opens it.
std::unique_ptr<tj::db::Connection> openAnyDatabase(const QString& target);
// The database's name for messages: NAME, or "dbname（服务器 host:port）".
QString describeTarget(const QString& target);

}  // namespace tjtool

#define TJTOOL_CAT2(a, b) a##b
#define TJTOOL_CAT(a, b) TJTOOL_CAT2(a, b)
#define TJTOOL_COMMAND(name, ...) \
    static ::tjtool::Registrar TJTOOL_CAT(tjtoolRegistrar_, __LINE__)(name, ::tjtool::Command{__VA_ARGS__})
