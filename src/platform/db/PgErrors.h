// PostgreSQL's errors as SQL Server words them. The kind comes from the
// SQLSTATE; the message is SQL Server's English text where one corresponds
// (ChineseMessage then gives the clerk the Chinese wording of a Chinese
// server, as for the other backends), the server's own text otherwise. Not
// for use outside the database layer.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/TsqlDialect.h"

typedef struct pg_result PGresult;
typedef struct pg_conn PGconn;

namespace tj::db {

// The error of a failed result; `step` (may be null) tells the statement
// (its verb names what failed, as on the server).
SqlError PostgresError(const PGresult* result, const TsqlStep* step);

// The same from the parts of an error (for tests and for results that are
// gone): SQLSTATE, primary message, detail, table, column, constraint.
struct PostgresErrorFields {
    QString state, message, detail, table, column, constraint;
    int backendPid = 0;
};
SqlError PostgresError(const PostgresErrorFields& fields, const TsqlStep* step);

// Why a connection could not be made, in Chinese for the operator, from
// libpq's message (the password is never part of it).
QString ConnectFailureMessage(const QString& libpqMessage, const PGconn* conn);

}  // namespace tj::db
