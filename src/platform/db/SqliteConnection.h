// The embedded backend: one SQLite file (":memory:" allowed) spoken to in
// T-SQL through TsqlDialect. Opening sets WAL and a busy handler, registers
// the Chinese_PRC_CI_AS collation and the functions that give SQL Server's
// results (getdate, dateadd, datediff, convert, len, ...).
//
// Opening an existing file never changes a damaged one: an empty file, a
// file without a database header or shorter than its header says is refused
// before SQLite touches it (SqlError of kind Damaged, naming the file and
// what to do), and with `verify` a quick integrity check runs before
// anything is written. A file that cannot be written (read-only file or
// folder) is opened read-only, its reason in readOnlyReason(), or refused
// with `requireWritable`.
//
// A statement that meets another connection's write lock waits up to the
// busy limit (reported to the BusyWaitObserver after a moment), then fails
// with kind Busy and nothing written.
#pragma once

#include "platform/db/TranslatingConnection.h"

#include <memory>

struct sqlite3;

namespace tj::db {

// How long a statement waits for another connection's write lock.
constexpr int DefaultBusyTimeoutMs = 30000;

struct SqliteOptions {
    int busyTimeoutMs = DefaultBusyTimeoutMs;
    // A missing file is refused instead of being created as a new database.
    bool mustExist = false;
    // A quick integrity check when opening; a damaged file is refused unchanged.
    bool verify = false;
    // A file that can only be read is refused instead of opened read-only.
    bool requireWritable = false;
    // Opened for reading only, even when it could be written (checks, backups).
    bool readOnly = false;
    // A call (a statement or a batch) running longer is interrupted and
    // fails with kind Timeout, nothing of it written; 0: no limit.
    int statementTimeoutMs = 0;

    // An existing, sound file opened for reading only (backups to check or copy).
    static SqliteOptions soundForReading()
    {
        SqliteOptions o;
        o.mustExist = true;
        o.verify = true;
        o.readOnly = true;
        return o;
    }
};

class SqliteConnection : public TranslatingConnection {
public:
    // A missing file is created (building and test databases).
    explicit SqliteConnection(const QString& path, int busyTimeoutMs = DefaultBusyTimeoutMs);
    SqliteConnection(const QString& path, const SqliteOptions& options);
    ~SqliteConnection() override;

    void open() override;
    void close() override;
    bool isOpen() const override;

    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;

    QString backendName() const override { return QStringLiteral("SQLite"); }
    std::vector<ColumnInfo> tableColumns(const QString& table) override;
    Value lastIdentity() override;
    // PRAGMA synchronous=NORMAL while grouped (WAL: no sync at each commit),
    // the earlier setting after; the flush syncs the write-ahead log.
    void groupCommits(bool on) override;
    void flushCommits() override;

    // Runs native SQLite text unchanged (several statements allowed), for
    // the parts of a script written for this backend only (e.g. triggers).
    void executeNative(const QString& sql) override;
    ResultSet queryNative(const QString& sql) override;

    QString path() const;
    // Opened read-only (the file or its folder is not writable).
    bool isReadOnly() const;
    // Why it was opened read-only, in words for the operator; empty when writable.
    QString readOnlyReason() const;
    // PRAGMA quick_check (quick) or integrity_check: the problems found,
    // empty when the database is sound. A file too damaged to be read gives
    // the error as its one problem.
    QStringList checkIntegrity(bool quick = false);

    // The embedded server's clock, which getdate() reads: the workstation's
    // clock, or a fixed moment (tests of what happens at a given server
    // time); an invalid QDateTime restores the workstation's clock. It holds
    // for every connection of the process (setFixedServerTime).
    static void setServerTime(const QDateTime& fixed);

    // The raw handle (open connections only), for tools and benchmarks.
    sqlite3* handle() const;

    struct Impl;

protected:
    int run(const QString& sql, const std::vector<Value>* params, const Output& out) override;

private:
    std::unique_ptr<Impl> d;
};

}  // namespace tj::db
