/*
 * Each public entry point calls run() once, and the Output it passes says where rows go. execute
 * discards them; query collects the last result set; exists asks for only the first row;
 * executeBatch gathers every result set and row count.
 */
#include "platform/db/TranslatingConnection.h"

namespace tj::db {

int TranslatingConnection::execute(const QString& sql)
{
    return run(sql, nullptr, {});
}

int TranslatingConnection::execute(const QString& sql, const std::vector<Value>& params)
{
    return run(sql, &params, {});
}

ResultSet TranslatingConnection::query(const QString& sql)
{
    ResultSet rs;
    run(sql, nullptr, {&rs});
    return rs;
}

ResultSet TranslatingConnection::query(const QString& sql, const std::vector<Value>& params)
{
    ResultSet rs;
    run(sql, &params, {&rs});
    return rs;
}

bool TranslatingConnection::exists(const QString& sql)
{
    ResultSet rs;
    run(sql, nullptr, {&rs, nullptr, true});
    return !rs.isEmpty();
}

std::vector<StatementResult> TranslatingConnection::executeBatch(const QString& sql)
{
    std::vector<StatementResult> all;
    run(sql, nullptr, {nullptr, &all});
    return all;
}

}  // namespace tj::db
