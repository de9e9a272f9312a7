// A connection to the database: the embedded SQLite backend and PostgreSQL
// (statements in T-SQL, translated) or SQL Server over ODBC (statements
// passed through).
#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace tj::db {

// A database error; what() is the UTF-8 text of the database's own message.
// The kind says what went wrong in terms a caller can act on (offer to
// reconnect, retry later, show a refused post); the native state and number
// are the database's own codes (ODBC: the SQLSTATE such as "08S01" and the
// server's error number; SQLite: the extended result code, as number and as
// decimal text; PostgreSQL: the SQLSTATE).
class SqlError : public std::runtime_error {
public:
    enum class Kind {
        Other,           // anything not below
        ConnectionLost,  // the connection is gone or could not be made
        Timeout,         // the statement or the login timed out
        Busy,            // another session holds the lock (SQLite busy, deadlock victim, lock time-out)
        Constraint,      // a key, NOT NULL, CHECK or foreign-key constraint refused the row
        Conversion,      // a value did not convert to the column's or the expression's type
        Truncation,      // text or binary data longer than its column
        DiskFull,        // the disk (or the database's size limit) is full
        ReadOnly,        // the database can only be read (file, folder or medium not writable)
        Damaged,         // the database file is damaged or not a database at all
    };

    explicit SqlError(const QString& message, Kind kind = Kind::Other, const QString& nativeState = QString(),
                      int nativeCode = 0);
    QString message() const { return message_; }
    Kind kind() const { return kind_; }
    QString nativeState() const { return nativeState_; }
    int nativeCode() const { return nativeCode_; }
    // Connection lost or timed out: the cases in which reconnecting may help.
    bool isConnectionProblem() const { return kind_ == Kind::ConnectionLost || kind_ == Kind::Timeout; }
    // Chosen as a deadlock's victim: the server rolled the whole transaction
    // back, and running it again may well succeed (PostgreSQL's 40P01 and
    // 40001, SQL Server's error 1205).
    bool isDeadlockVictim() const
    {
        return kind_ == Kind::Busy
               && (nativeState_ == QLatin1String("40P01") || nativeState_ == QLatin1String("40001") || nativeCode_ == 1205);
    }

    // The kind of an ODBC diagnostic: SQL Server's error numbers first
    // (2627/2601/547/515 constraint, 245/8114 conversion, 8152/2628
    // truncation, 1205/1222 busy, ...), then the SQLSTATE class (08 connection,
    // HYT00/HYT01 time-out, 23 constraint, 22001 truncation, other 22
    // conversion, 40001 busy).
    static Kind kindOfOdbc(const QString& sqlState, int nativeError);
    // The kind of an SQLite error: busy/locked, constraint, cannot-open and
    // I/O errors (the file is out of reach), disk full, read-only, damaged
    // file, and the dialect's own errors that carry SQL Server's texts
    // (conversion, truncation).
    static Kind kindOfSqlite(int extendedResultCode, const QString& message);
    // The kind of a PostgreSQL error by its SQLSTATE: 08 connection, 57014
    // cancelled (time-out), 40001/40P01/55P03 busy, 23 constraint, 22001
    // truncation, other 22 conversion, 53100 disk full, 25006 read-only.
    static Kind kindOfPostgres(const QString& sqlState);

private:
    QString message_;
    Kind kind_ = Kind::Other;
    QString nativeState_;
    int nativeCode_ = 0;
};

struct ResultSet {
    QStringList columns;
    std::vector<std::vector<Value>> rows;

    // Case-insensitive; -1 when there is no such column.
    int columnIndex(const QString& name) const;
    bool isEmpty() const { return rows.empty(); }
    // rows[row][column-by-name]; null Value when the column is missing.
    Value value(std::size_t row, const QString& column) const;
};

// What one statement of a batch gave: a result set, or the number of rows
// it changed.
struct StatementResult {
    bool hasResultSet = false;
    ResultSet resultSet;
    // Rows changed by an INSERT, UPDATE, DELETE or SELECT ... INTO, or the
    // rows of the result set; -1 when the statement does neither (CREATE,
    // DROP, SET, transaction control).
    int rowsAffected = -1;
};

// One column of a table as declared.
struct ColumnInfo {
    QString name;
    QString type;      // lower-case base type: int, bigint, bit, money, datetime, varchar, text, image, ...
    int width = 0;     // varchar(n): n; 0 otherwise
    bool identity = false;
    bool primaryKey = false;
    bool notNull = false;
};

class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    virtual ~Connection();

    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Runs a statement or a batch (several statements, GO separators
    // allowed); returns the rows affected by the last statement that changed
    // rows (0 when none did).
    virtual int execute(const QString& sql) = 0;
    // One statement with positional parameters '?' bound to values.
    virtual int execute(const QString& sql, const std::vector<Value>& params) = 0;
    // Runs one statement whose count of changed rows the caller does not
    // need, inside a transaction that the caller rolls back on any error. A
    // server backend may hold it back and send it with the connection's
    // next statement or commit, in one round trip; an error of it is then
    // raised there, the statements sent after it do not run, and the
    // transaction is rolled back whole. Outside a transaction, and on the
    // other backends, it is execute().
    virtual void executeDeferred(const QString& sql) { execute(sql); }
    // Inside a transaction, before `count` single-row inserts into `table`
    // that the caller sends with executeDeferred() and whose identities it
    // reads: a server backend takes the identities from the table's
    // numbering at once (one round trip), so that each insert can be held
    // back and SCOPE_IDENTITY() answered without waiting for it. Identities
    // not used by the end of the transaction are not given again, as those
    // of rolled-back inserts are not. Elsewhere it does nothing.
    virtual void reserveIdentities(const QString& table, int count) {}
    // The rows of the statement's result set (the last statement of a batch
    // that returns columns).
    virtual ResultSet query(const QString& sql) = 0;
    virtual ResultSet query(const QString& sql, const std::vector<Value>& params) = 0;
    // First column of the first row; null Value when there is no row.
    Value scalar(const QString& sql);
    // Whether the statement (one SELECT, sent as it stands) yields a row.
    // Fetches at most one row: the embedded backend steps once, ODBC fetches
    // once and closes the cursor. The default runs query().
    virtual bool exists(const QString& sql);
    // Runs a statement or a batch (GO separators allowed) and gives what each
    // statement gave, in order: every result set and the row count of every
    // statement that changed rows (as SQL Server's command-line client prints
    // them). The default runs query() and gives its result set alone.
    virtual std::vector<StatementResult> executeBatch(const QString& sql);

    // Transactions nest by count: only the outermost commit commits; a
    // rollback at any depth rolls back everything (as on SQL Server).
    virtual void beginTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // "SQLite", "PostgreSQL" or "SQL Server".
    virtual QString backendName() const = 0;

    // Runs text in the backend's own SQL, untranslated (several statements
    // allowed), for the parts of a script written for one backend only
    // (e.g. triggers). Refused by a backend without such text.
    virtual void executeNative(const QString& sql);
    // The rows of one statement in the backend's own SQL (catalogue
    // queries of tools and tests).
    virtual ResultSet queryNative(const QString& sql);

    // Columns of a table as declared (temporary tables "#x" included);
    // empty when there is no such table.
    virtual std::vector<ColumnInfo> tableColumns(const QString& table) = 0;
    // The identity produced by the last insert on this connection, as
    // SCOPE_IDENTITY() gives it; null after an insert of no rows.
    virtual Value lastIdentity() = 0;

    // Commits of a batch that reach the disk together: while grouped, a
    // commit survives a crash of the program at once and one of the machine
    // after flushCommits(). For batches whose input stays where it is until
    // they are flushed (so that a lost commit is simply done again). A
    // server's commits are durable as they are: the defaults do nothing.
    virtual void groupCommits(bool on) {}
    virtual void flushCommits() {}
};

// A fixed moment for getdate() on every connection of the process (tests
// of what happens at a given server time); an invalid QDateTime gives the
// server's own clock back.
void setFixedServerTime(const QDateTime& fixed);
QDateTime fixedServerTime();
// Raised by each change, so that connections notice one.
int fixedServerTimeGeneration();

// Called in a press's catch block: a lost connection or a time-out ends the
// press (its transaction is rolled back as the error leaves it) and goes on,
// rethrown, to the application-wide handler, which asks whether to
// reconnect, instead of the press's own failure message.
inline void PassOnConnectionProblem(const std::exception& e)
{
    if (const auto* s = dynamic_cast<const SqlError*>(&e); s && s->isConnectionProblem())
        throw;
}

// Rolls back on destruction unless committed.
class Transaction {
public:
    explicit Transaction(Connection& c) : c_(c) { c_.beginTransaction(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction()
    {
        if (!done_) {
            try { c_.rollback(); } catch (...) {}
        }
    }
    void commit() { c_.commit(); done_ = true; }
    void rollback() { done_ = true; c_.rollback(); }

private:
    Connection& c_;
    bool done_ = false;
};

}  // namespace tj::db
