/*
 * Backend-independent parts of a database connection: the error type, lookup by column name in a
 * result set, default helpers built on query(), and the process-wide fixed server time. The fixed
 * time is stored under a mutex for readers and handed to the SQLite functions as text. A
 * generation counter is raised after each change so that connections can notice it.
 */
#include "platform/db/Connection.h"

#include "platform/db/SqliteFunctions.h"

#include <atomic>
#include <mutex>

namespace tj::db {

SqlError::SqlError(const QString& message, Kind kind, const QString& nativeState, int nativeCode)
    : std::runtime_error(message.toStdString()), message_(message), kind_(kind), nativeState_(nativeState),
      nativeCode_(nativeCode)
{
}

int ResultSet::columnIndex(const QString& name) const
{
    // When names repeat, the first column that matches case-insensitively wins.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Value ResultSet::value(std::size_t row, const QString& column) const
{
    const int c = columnIndex(column);
    // A missing column and a row past the end both give a null Value instead of throwing.
    if (c < 0 || row >= rows.size())
        return Value();
    return rows[row][std::size_t(c)];
}

Connection::~Connection() = default;

Value Connection::scalar(const QString& sql)
{
    const ResultSet rs = query(sql);
    if (rs.rows.empty() || rs.rows.front().empty())
        return Value();
    return rs.rows.front().front();
}

bool Connection::exists(const QString& sql)
{
    return !query(sql).isEmpty();
}

void Connection::executeNative(const QString&)
{
    throw SqlError(QStringLiteral("%1 runs no native SQL text.").arg(backendName()));
}

ResultSet Connection::queryNative(const QString&)
{
    throw SqlError(QStringLiteral("%1 runs no native SQL text.").arg(backendName()));
}

namespace {
std::mutex fixedTimeMutex;
QDateTime fixedTime;
std::atomic<int> fixedTimeGeneration{0};
}  // namespace

void setFixedServerTime(const QDateTime& fixed)
{
    {
        std::lock_guard<std::mutex> lock(fixedTimeMutex);
        fixedTime = fixed;
    }
    // A valid moment is passed on as text to the millisecond; an invalid one passes an empty byte
    // array.
    sqlfn::setFixedNow(fixed.isValid() ? fixed.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8() : QByteArray());
    // Raised only after both the stored time and the SQLite text are set, so a connection that
    // sees the new generation finds both already changed.
    ++fixedTimeGeneration;
}

QDateTime fixedServerTime()
{
    std::lock_guard<std::mutex> lock(fixedTimeMutex);
    return fixedTime;
}

int fixedServerTimeGeneration()
{
    return fixedTimeGeneration;
}

std::vector<StatementResult> Connection::executeBatch(const QString& sql)
{
    StatementResult r;
    r.resultSet = query(sql);
    // A statement with no columns counts as no result set and gets -1, because query() does not
    // report how many rows changed.
    r.hasResultSet = !r.resultSet.columns.isEmpty();
    r.rowsAffected = r.hasResultSet ? int(r.resultSet.rows.size()) : -1;
    return {r};
}

}  // namespace tj::db
