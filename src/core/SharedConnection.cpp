/*
 * Forwards each Connection call to a replaceable backend and watches the SQL it passes on for
 * temporary "#" tables. execute, executeDeferred and executeBatch record CREATE TABLE statements
 * under their lower-cased names and forget the tables that are dropped. After TDM reconnects,
 * remakeWorkingTables replays the recorded statements on the new backend. With no backend,
 * target() throws SqlError; close, isOpen, inTransaction and backendName answer without one.
 */
#include "core/SharedConnection.h"

#include <QRegularExpression>

namespace tj::core {

namespace {

// "CREATE TABLE [#name] (" or "create table #name (" at the start of a statement.
const QRegularExpression& CreateWorkingTable()
{
    // Anchored at the start, so only a statement that begins with CREATE TABLE #name counts,
    // because the whole statement text is what gets replayed.
    static const QRegularExpression re(QStringLiteral(R"(^\s*create\s+table\s+\[?(#\w+)\]?\s*\()"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// "drop table #name", "drop table [dbo].[#name]" anywhere in a statement or batch.
const QRegularExpression& DropWorkingTable()
{
    // Not anchored, so every drop in a batch is found; "[dbo].[#x]" and "#x" capture the same
    // name.
    static const QRegularExpression re(QStringLiteral(R"(\bdrop\s+table\s+(?:\[?dbo\]?\.)?\[?(#\w+)\]?)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

}  // namespace

void SharedConnection::noteWorkingTables(const QString& sql, bool single)
{
    // Text with no '#' cannot name a working table, so both scans are skipped.
    if (!sql.contains(QLatin1Char('#')))
        return;
    for (auto it = DropWorkingTable().globalMatch(sql); it.hasNext();)
        workingTables_.erase(it.next().captured(1).toLower());
    // A batch can hold other statements besides a CREATE, and replaying its whole text would run
    // them again, so only drops are taken from batches.
    if (!single)
        return;
    const QRegularExpressionMatch m = CreateWorkingTable().match(sql);
    if (m.hasMatch())
        workingTables_[m.captured(1).toLower()] = sql;
}

QStringList SharedConnection::workingTables() const
{
    QStringList names;
    for (const auto& [name, create] : workingTables_)
        names << name;
    return names;
}

void SharedConnection::remakeWorkingTables()
{
    // One that cannot be made (a server refusing it) is left to the window,
    // which makes its tables again when shown.
    for (auto it = workingTables_.begin(); it != workingTables_.end();) {
        try {
            target().execute(it->second);
            ++it;
        } catch (const db::SqlError&) {
            it = workingTables_.erase(it);
        }
    }
}

void SharedConnection::setBackend(std::unique_ptr<db::Connection> backend)
{
    reset();
    backend_ = std::move(backend);
}

void SharedConnection::reset()
{
    if (backend_) {
        // Errors from closing the old backend are swallowed so the backend is always dropped, even
        // when its server link is already gone.
        try {
            backend_->close();
        } catch (...) {
        }
    }
    backend_.reset();
}

db::Connection& SharedConnection::target() const
{
    if (!backend_)
        throw db::SqlError(QStringLiteral("数据库连接失败：没有打开的数据库连接"));
    return *backend_;
}

void SharedConnection::open() { target().open(); }
void SharedConnection::close()
{
    if (backend_)
        backend_->close();
}
bool SharedConnection::isOpen() const { return backend_ && backend_->isOpen(); }
int SharedConnection::execute(const QString& sql)
{
    const int n = target().execute(sql);
    noteWorkingTables(sql, true);
    return n;
}
int SharedConnection::execute(const QString& sql, const std::vector<db::Value>& params)
{
    return target().execute(sql, params);
}
void SharedConnection::executeDeferred(const QString& sql)
{
    target().executeDeferred(sql);
    noteWorkingTables(sql, true);
}
void SharedConnection::reserveIdentities(const QString& table, int count) { target().reserveIdentities(table, count); }
db::ResultSet SharedConnection::query(const QString& sql) { return target().query(sql); }
bool SharedConnection::exists(const QString& sql) { return target().exists(sql); }
std::vector<db::StatementResult> SharedConnection::executeBatch(const QString& sql)
{
    std::vector<db::StatementResult> results = target().executeBatch(sql);
    noteWorkingTables(sql, false);
    return results;
}
db::ResultSet SharedConnection::query(const QString& sql, const std::vector<db::Value>& params)
{
    return target().query(sql, params);
}
void SharedConnection::beginTransaction() { target().beginTransaction(); }
void SharedConnection::commit() { target().commit(); }
void SharedConnection::rollback() { target().rollback(); }
bool SharedConnection::inTransaction() const { return backend_ && backend_->inTransaction(); }
QString SharedConnection::backendName() const { return backend_ ? backend_->backendName() : QString(); }
void SharedConnection::executeNative(const QString& sql) { target().executeNative(sql); }
db::ResultSet SharedConnection::queryNative(const QString& sql) { return target().queryNative(sql); }
std::vector<db::ColumnInfo> SharedConnection::tableColumns(const QString& table)
{
    return target().tableColumns(table);
}
db::Value SharedConnection::lastIdentity() { return target().lastIdentity(); }

}  // namespace tj::core
