// A connection that speaks T-SQL by translating it for its database (the
// embedded SQLite backend and PostgreSQL): the ways of running a statement
// meet in one run(), which a backend implements once.
#pragma once

#include "platform/db/Connection.h"

namespace tj::db {

class TranslatingConnection : public Connection {
public:
    int execute(const QString& sql) override;
    int execute(const QString& sql, const std::vector<Value>& params) override;
    ResultSet query(const QString& sql) override;
    ResultSet query(const QString& sql, const std::vector<Value>& params) override;
    bool exists(const QString& sql) override;
    std::vector<StatementResult> executeBatch(const QString& sql) override;

protected:
    // Where the rows of a statement or batch go.
    struct Output {
        ResultSet* last = nullptr;                    // the last result set
        std::vector<StatementResult>* all = nullptr;  // every result set and row count, in order
        bool firstRowOnly = false;  // the first result set decides: one row into `last`, then stop
    };
    // Runs a statement or batch (params: the caller's, or null); returns the
    // rows changed by the last statement that changed rows.
    virtual int run(const QString& sql, const std::vector<Value>* params, const Output& out) = 0;
};

}  // namespace tj::db
