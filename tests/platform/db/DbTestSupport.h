// Small helpers for the database layer tests: a fresh empty database of the
// test run's backend (an embedded file, or a database of its own on the
// test run's PostgreSQL server; see support/TestBackend.h) and the first
// cell of a statement as text.
#pragma once

#include "platform/db/PgConnection.h"
#include "support/QtPrinting.h"
#include "platform/db/SqliteConnection.h"
#include "support/TestBackend.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>


namespace tj::db::testing {

class FreshDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (tj::test::onServer()) {
            server = std::make_unique<tj::test::ServerDatabase>(tj::test::ServerDatabase::Content::Bare);
            db = server->connect();
            return;
        }
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("t.db"));
        db = std::make_unique<SqliteConnection>(path);
        db->open();
    }

    bool embedded() const { return !server; }
    // The embedded connection (embedded backend only).
    SqliteConnection& sqlite() { return static_cast<SqliteConnection&>(*db); }

    // Another connection to the same database, waiting up to the given
    // time for the other's locks.
    std::unique_ptr<Connection> openAnother(int busyTimeoutMs = DefaultBusyTimeoutMs)
    {
        if (server) {
            PgOptions o;
            o.lockTimeoutMs = busyTimeoutMs;
            return server->connect(o);
        }
        auto c = std::make_unique<SqliteConnection>(path, busyTimeoutMs);
        c->open();
        return c;
    }

    // First column of the first row as text ("NULL" for null, "<none>" when no row).
    QString cell(const QString& sql)
    {
        const ResultSet rs = db->query(sql);
        if (rs.rows.empty())
            return QStringLiteral("<none>");
        const Value& v = rs.rows.front().front();
        return v.isNull() ? QStringLiteral("NULL") : v.toString();
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<tj::test::ServerDatabase> server;
    std::unique_ptr<Connection> db;
};

}  // namespace tj::db::testing
