// A PostgreSQL server spoken to in T-SQL through TsqlDialect (target
// Postgres), over libpq.
//
// The statements are the program's T-SQL; their literals are lifted into
// parameters and each statement shape is prepared once per connection. The
// database holds the functions, operators, domains and collations that the
// translation uses (PgSupport.sql, installed by installSupport() when a
// database is built); opening a database without them is refused, one with
// an older version of them is brought up to date.
//
// Errors are reported as SQL Server reports them: a refused statement
// inside a transaction is undone alone (each statement runs under a
// savepoint) and the transaction goes on, as on the server; a deadlock
// victim's transaction is rolled back whole, as on the server. The message
// is SQL Server's English text where one corresponds (ChineseMessage gives
// the clerk the Chinese wording), the kind comes from the SQLSTATE.
#pragma once

#include "platform/db/TranslatingConnection.h"

#include <memory>

namespace tj::db {

struct PgOptions {
    // How long a statement waits for another session's lock before it fails
    // (kind Busy, nothing written); the embedded backend's busy limit.
    int lockTimeoutMs = 30000;
    // A statement running longer is cancelled (kind Timeout); 0: no limit.
    int statementTimeoutMs = 0;
    int connectTimeoutSeconds = 15;
    // A database without this program's support objects is refused (it was
    // not made by this program); false for building one.
    bool requireSupport = true;
};

class PgConnection : public TranslatingConnection {
public:
    // conninfo: a libpq connection string ("host=... dbname=...") or URI
    // ("postgresql://user@host:port/dbname"). A password not in it comes
    // from PGPASSWORD or the password file (~/.pgpass), as for every
    // PostgreSQL program.
    explicit PgConnection(const QString& conninfo, const PgOptions& options = {});
    ~PgConnection() override;

    void open() override;
    void close() override;
    bool isOpen() const override;

    // Held back until the next statement or commit (one round trip).
    void executeDeferred(const QString& sql) override;
    void reserveIdentities(const QString& table, int count) override;

    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;

    QString backendName() const override { return QStringLiteral("PostgreSQL"); }
    std::vector<ColumnInfo> tableColumns(const QString& table) override;
    Value lastIdentity() override;
    void executeNative(const QString& sql) override;
    ResultSet queryNative(const QString& sql) override;

    // Creates the support objects in the database, or brings them up to
    // date (one transaction).
    void installSupport();
    // The version of the support objects this program brings, and the
    // version the open database holds (0: none).
    static int supportVersion();
    int databaseSupportVersion();
    static QString supportScript();

    // The name of the database, the server ("host:port") and the user of
    // the connection (never the password), for messages.
    QString databaseName() const;
    QString serverName() const;
    QString userName() const;

    // ---- connection strings --------------------------------------------------

    // Whether the text is a PostgreSQL URI (postgresql:// or postgres://).
    static bool isUri(const QString& text);
    // A connection string of keyword/value pairs, each value quoted. Empty
    // values are left out; port 0 means the default port.
    static QString connectionString(const QString& host, int port, const QString& database, const QString& user,
                                    const QString& password = QString(), const QString& sslmode = QString());
    // The same connection string with another database (e.g. "postgres" to
    // create a database); a URI is turned into keyword/value pairs.
    static QString withDatabase(const QString& conninfo, const QString& database);
    // The database a connection string names; empty when none.
    static QString databaseOf(const QString& conninfo);
    // The value of one keyword of a connection string ("host", "port",
    // "user", ...); empty when it is not given.
    static QString optionOf(const QString& conninfo, const QString& keyword);

    struct Impl;

protected:
    int run(const QString& sql, const std::vector<Value>* params, const Output& out) override;

private:
    std::unique_ptr<Impl> d;
};

}  // namespace tj::db
