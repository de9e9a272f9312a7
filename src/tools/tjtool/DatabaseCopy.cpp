#include "DatabaseCopy.h"

#include "Checks.h"

#include "platform/db/SqlText.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace tjtool {

namespace {

using tj::db::Connection;
using tj::db::SqlText;
using tj::db::Value;

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

bool onServer(Connection& c)
{
    return c.backendName() == QLatin1String("PostgreSQL");
}

// Rows read from the source at a time, and the most parameters one insert
// carries (both backends take far more; large batches cost memory only).
constexpr int ReadRows = 5000;
constexpr int MaxParameters = 20000;
constexpr int MaxInsertRows = 500;

// Reads a whole database as of one moment, also while workstations write:
// the embedded file's read transaction sees one snapshot, and so does the
// server's repeatable read. Begun natively, because the connection's own
// transactions are for writing.
class Snapshot {
public:
    explicit Snapshot(Connection& c) : c_(c)
    {
        c_.executeNative(onServer(c_) ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY") : QStringLiteral("BEGIN"));
    }
    ~Snapshot()
    {
        try {
            c_.executeNative(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

private:
    Connection& c_;
};

// The highest id a table's identity has handed out (ids of deleted rows
// included), 0 when none.
qint64 identityHighWater(Connection& c, const QString& table)
{
    if (onServer(c)) {
        const auto rs = c.queryNative(SqlText::format("select pg_get_serial_sequence('%s', 'id')", table.toLower()));
        const QString sequence = rs.rows.empty() ? QString() : rs.rows[0][0].toString();
        if (sequence.isEmpty())
            return 0;
        // A sequence that never gave a value says so with is_called false.
        const auto v = c.queryNative(QStringLiteral("select last_value, is_called from %1").arg(sequence));
        return v.rows[0][1].toBool() ? v.rows[0][0].toInteger() : 0;
    }
    const auto rs = c.queryNative(SqlText::format("select seq from sqlite_sequence where name = '%s'", table));
    return rs.rows.empty() ? 0 : rs.rows[0][0].toInteger();
}

// Makes the table's identity hand out highWater + 1 next.
void setIdentityHighWater(Connection& c, const QString& table, qint64 highWater)
{
    if (onServer(c)) {
        c.queryNative(SqlText::format("select setval(pg_get_serial_sequence('%s', 'id'), %d, %s) "
                                      "where pg_get_serial_sequence('%s', 'id') is not null",
                                      table.toLower(), std::max<qint64>(highWater, 1), highWater > 0 ? "true" : "false",
                                      table.toLower()));
        return;
    }
    c.executeNative(SqlText::format("delete from sqlite_sequence where name = '%s'", table));
    if (highWater > 0)
        c.executeNative(SqlText::format("insert into sqlite_sequence(name, seq) values('%s', %d)", table, highWater));
}

QString columnList(const std::vector<tj::db::ColumnInfo>& columns)
{
    QStringList names;
    for (const auto& c : columns)
        names << QLatin1Char('[') + c.name + QLatin1Char(']');
    return names.join(QStringLiteral(", "));
}

// The insert of n rows of the table's columns.
QString insertStatement(const QString& table, const std::vector<tj::db::ColumnInfo>& columns, int n)
{
    QStringList marks(int(columns.size()), QStringLiteral("?"));
    const QString row = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList rows(n, row);
    return QStringLiteral("insert into [%1] (%2) values %3").arg(table, columnList(columns), rows.join(QStringLiteral(", ")));
}

// A value as the insert binds it. The server is given numbers as text, as
// it is given text: it converts them to the column's type, and every batch
// of a table then has parameters of one kind (one prepared statement).
Value bound(const Value& v, bool server)
{
    if (!server || (v.type() != Value::Type::Integer && v.type() != Value::Type::Real))
        return v;
    return Value(v.toString());
}

// Copies one table; returns the rows copied.
qint64 copyTable(Connection& from, Connection& to, const QString& table)
{
    const std::vector<tj::db::ColumnInfo> columns = schemaColumns(table);
    const auto key = std::find_if(columns.begin(), columns.end(), [](const auto& c) { return c.primaryKey; });
    if (key == columns.end())
        fail(QStringLiteral("表 %1 没有主键，不能复制").arg(table));
    const bool server = onServer(to);
    const int perInsert = std::clamp(MaxParameters / int(columns.size()), 1, MaxInsertRows);
    const QString read = QStringLiteral("select top %1 %2 from [%3] where [%4] > ? order by [%4]")
                             .arg(ReadRows)
                             .arg(columnList(columns), table, key->name);
    const int keyColumn = int(key - columns.begin());
    const QString fullInsert = insertStatement(table, columns, perInsert);

    qint64 copied = 0;
    Value after(std::numeric_limits<qint64>::min());
    for (;;) {
        const tj::db::ResultSet rs = from.query(read, {after});
        if (rs.rows.empty())
            break;
        for (std::size_t first = 0; first < rs.rows.size(); first += std::size_t(perInsert)) {
            const int n = int(std::min(rs.rows.size() - first, std::size_t(perInsert)));
            std::vector<Value> params;
            params.reserve(std::size_t(n) * columns.size());
            for (std::size_t r = first; r < first + std::size_t(n); ++r)
                for (const Value& v : rs.rows[r])
                    params.push_back(bound(v, server));
            const int written = to.execute(n == perInsert ? fullInsert : insertStatement(table, columns, n), params);
            if (written != n)
                fail(QStringLiteral("表 %1：写入 %2 行时目标数据库只写入了 %3 行").arg(table).arg(n).arg(written));
            copied += n;
        }
        after = rs.rows.back()[std::size_t(keyColumn)];
        if (rs.rows.size() < std::size_t(ReadRows))
            break;
    }
    return copied;
}

}  // namespace

CopySummary copyDatabase(Connection& from, Connection& to, const std::function<void(const QString&)>& report)
{
    if (const QStringList p = schemaProblems(from); !p.isEmpty())
        fail(QStringLiteral("源数据库不是本系统完整的数据库（%1），未复制").arg(p.first()));
    if (const QStringList p = schemaProblems(to); !p.isEmpty())
        fail(QStringLiteral("目标数据库不是本系统完整的数据库（%1），未复制").arg(p.first()));
    if (const QStringList p = rowsBeyondTemplate(to); !p.isEmpty())
        fail(QStringLiteral("目标数据库已有数据（%1），未复制：只能复制到新建的数据库（tjtool newdb）中").arg(p.join(QStringLiteral("，"))));

    CopySummary summary;
    const QStringList tables = schemaTables();
    Snapshot snapshot(from);
    tj::db::Transaction t(to);
    // The first rows of the new database give way to the source's own.
    for (const QString& table : tables)
        to.execute(QStringLiteral("delete from [%1]").arg(table));
    std::vector<std::pair<QString, qint64>> identities;
    for (const QString& table : tables) {
        const qint64 rows = copyTable(from, to, table);
        const auto columns = schemaColumns(table);
        if (std::any_of(columns.begin(), columns.end(), [](const auto& c) { return c.identity; })) {
            const qint64 highest = to.scalar(QStringLiteral("select max(id) from [%1]").arg(table)).toInteger();
            identities.emplace_back(table, std::max(identityHighWater(from, table), highest));
        }
        summary.rows += rows;
        ++summary.tables;
        if (report)
            report(QStringLiteral("表 %1：%2 行").arg(table).arg(rows));
    }
    // Last, because a server's sequences do not go back with a rollback.
    for (const auto& [table, highWater] : identities)
        setIdentityHighWater(to, table, highWater);
    t.commit();
    return summary;
}

}  // namespace tjtool
