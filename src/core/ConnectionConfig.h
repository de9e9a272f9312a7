// One database connection configuration: what ConnectDB.ini holds, the
// connection string formed from it, and opening the backend it names.
#pragma once

#include "core/LocalFiles.h"

#include <QString>
#include <memory>

namespace tj::db {
class Connection;
}

namespace tj::core {

class SharedConnection;

// Server name that selects the embedded database <DBName> of the program's
// database folder (core/LocalFiles.h) instead of a SQL Server.
inline const QString EmbeddedServer = QStringLiteral("(EMBEDDED)");

inline constexpr int DefaultBusyTimeoutSeconds = 30;

// The kind of server in key Provider for a PostgreSQL server (absent or
// SQL Server's "SQLOLEDB.1": a SQL Server), and its usual port.
inline const QString PostgresProvider = QStringLiteral("PostgreSQL");
inline const QString SqlServerProvider = QStringLiteral("SQLOLEDB.1");
inline constexpr int DefaultPostgresPort = 5432;

struct TDBConnectConfig {
    QString Caption;
    SharedConnection* Connection = nullptr;  // the shared connection; not owned
    QString IniFileName;
    // Where a save writes when that is not the file read (an installed
    // program reads the workstation's file until the user saves his own).
    QString SaveIniFileName;
    QString SectionName = QStringLiteral("DataBase");
    QString DataLogicalName = QStringLiteral("HIS_Data");
    QString LogLogicalName = QStringLiteral("HIS_Log");
    QString DBName;
    QString Server;
    QString LoginMode;
    QString UserName;  // plain text in memory
    QString PassWord;  // plain text in memory
    QString NetLib;
    QString Port;
    QString PipeName;
    // How long a statement waits for another workstation's write lock before
    // it fails (key BusyTimeout of the section, seconds; default 30).
    int BusyTimeoutSeconds = DefaultBusyTimeoutSeconds;
    // How long one statement may run on a PostgreSQL server or the embedded
    // database before it is cancelled (key CommandTimeout, seconds; 0, the
    // default: no limit, as the data module's connection has). The clerk
    // then gets the application-wide handler's reconnect question instead of
    // a window that waits for ever.
    int CommandTimeoutSeconds = 0;
    // The kind of server (key Provider): PostgresProvider, or SQL Server's
    // provider name / empty for a SQL Server.
    QString Provider;
    // A PostgreSQL server's SSL mode (key SslMode: disable, prefer, require,
    // verify-ca, verify-full); empty leaves libpq's default.
    QString SslMode;

    bool isEmbedded() const { return Server.compare(EmbeddedServer, Qt::CaseInsensitive) == 0; }
    bool isPostgres() const { return !isEmbedded() && Provider.compare(PostgresProvider, Qt::CaseInsensitive) == 0; }
    bool windowsAuthentication() const { return LoginMode == QStringLiteral("Windows"); }
};

// The provider connection string the settings describe.
QString ConnectionString(const TDBConnectConfig& config);

// The libpq connection string of a PostgreSQL server's settings, for the
// database `database` (the configuration's own when empty). It holds the
// password: it is given to libpq and never shown or written anywhere.
QString PostgresConnectionString(const TDBConnectConfig& config, const QString& database = QString());

// Pipe name derived from a server name.
QString PipeNameForServer(const QString& server);

// Reads / writes the eight keys of the configuration's section, the busy
// limit and the kind of server (Provider, with SslMode for PostgreSQL);
// login name and password are enciphered in the file, and the file is
// written readable by its owner only (to SaveIniFileName when set, its
// folder made when missing). The port defaults to 1433, or 5432 for
// PostgreSQL. Return false (with the cause in *error) when the file cannot
// be read or written.
bool ReadConnectionSettings(TDBConnectConfig& config, QString* error = nullptr);
bool WriteConnectionSettings(const TDBConnectConfig& config, QString* error = nullptr);

// Opens a new backend connection for the configuration; throws SqlError with
// the cause when it cannot be opened. An embedded database must exist, be
// sound (checked before anything is written to it) and be writable; the
// busy limit of the configuration applies to every backend. The embedded
// database is the one of the program in programFolder.
std::unique_ptr<db::Connection> OpenBackend(const TDBConnectConfig& config, const QString& programFolder);

}  // namespace tj::core
