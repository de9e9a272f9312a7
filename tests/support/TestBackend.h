// The database backend a test run asks for, and fresh databases on the test
// run's PostgreSQL server.
//
// CTest registers the database tests twice: as they are (the embedded
// backend) and with the prefix "pg." and TJ_TEST_BACKEND=postgresql, which
// puts every test database of the fixtures (TestDatabase, FreshDb) on the
// server named by TJ_TEST_PG, a libpq URI such as
// postgresql://tj_test@127.0.0.1:5433/postgres (scripts/test starts a
// private server and sets it; the password comes from PGPASSFILE). Without
// TJ_TEST_PG the server variants skip, saying why.
//
// Each test gets a database of its own, copied (CREATE DATABASE ... TEMPLATE)
// from a template database that the first test to need it builds: the
// support objects alone, the schema with its first rows, or those and the
// demonstration data. A template's name carries a digest of the scripts it
// is built from, so a changed script gets a new template.
#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace tj::db {
class Connection;
class PgConnection;
struct PgOptions;
}  // namespace tj::db

namespace tj::test {

enum class Backend { Embedded, Postgres };

// The backend of this test run (TJ_TEST_BACKEND).
Backend testBackend();
inline bool onServer() { return testBackend() == Backend::Postgres; }
// The server of the test run (TJ_TEST_PG); empty when none is set.
QString testServer();

// Skips the running test on the server, with the reason (a test about the
// embedded database file itself).
#define TJ_EMBEDDED_ONLY(reason)                                              \
    do {                                                                      \
        if (::tj::test::onServer())                                           \
            GTEST_SKIP() << "embedded backend only: " << (reason);            \
    } while (0)

// A database of its own on the test run's server, dropped when it goes.
class ServerDatabase {
public:
    enum class Content {
        Bare,      // the support objects of the translation only
        Template,  // the schema and the first rows, as tjtool newdb builds it
        Demo,      // and the demonstration data
    };
    explicit ServerDatabase(Content content);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    QString name() const { return name_; }
    // The libpq connection string of the database.
    QString conninfo() const { return conninfo_; }
    std::unique_ptr<db::PgConnection> connect() const;
    std::unique_ptr<db::PgConnection> connect(const db::PgOptions& options) const;

private:
    QString name_;
    QString conninfo_;
};

}  // namespace tj::test
