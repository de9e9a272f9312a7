// The PostgreSQL server a benchmark measures beside the embedded database:
// TJ_BENCH_PG, else TJ_TEST_PG, a libpq URI of the server's maintenance
// database (postgresql://user@host:port/postgres; the password from
// PGPASSWORD or the password file). scripts/pg-test-server start DIR prints
// the lines that set TJ_TEST_PG and PGPASSFILE for a private server.
#pragma once

#include "platform/db/PgConnection.h"
#include "schema/Schema.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace tj::bench {

inline QString benchServer()
{
    const QString s = qEnvironmentVariable("TJ_BENCH_PG");
    return s.isEmpty() ? qEnvironmentVariable("TJ_TEST_PG") : s;
}

// The connection string of the server's database NAME.
inline QString serverDatabase(const QString& name)
{
    return db::PgConnection::withDatabase(benchServer(), name);
}

// A fresh database NAME on the server (an earlier one of that name dropped)
// with the translation's support objects; with the schema and first rows
// too when `schema` is set. Returns its connection string.
inline QString freshServerDatabase(const QString& name, bool schema)
{
    db::PgOptions o;
    o.requireSupport = false;
    {
        db::PgConnection m(benchServer(), o);
        m.open();
        m.executeNative(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
    }
    const QString conninfo = serverDatabase(name);
    if (schema) {
        tj::schema::createPostgresDatabase(conninfo);
    } else {
        tj::schema::createEmptyPostgresDatabase(conninfo);
        db::PgConnection c(conninfo, o);
        c.open();
        c.installSupport();
    }
    return conninfo;
}

}  // namespace tj::bench
