// The workstation's one connection. Windows and queries hold this object for
// the whole run; behind it the backend connection can be replaced (account
// set switch, reconnect, rebuild) without any of them noticing.
#pragma once

#include "platform/db/Connection.h"

#include <QStringList>

#include <map>
#include <memory>

namespace tj::core {

class SharedConnection : public db::Connection {
public:
    SharedConnection() = default;

    // Puts a freshly opened backend connection behind this one; the previous
    // one is closed.
    void setBackend(std::unique_ptr<db::Connection> backend);
    // Closes and drops the backend.
    void reset();
    bool hasBackend() const { return backend_ != nullptr; }
    db::Connection* backend() const { return backend_.get(); }

    void open() override;
    void close() override;
    bool isOpen() const override;
    int execute(const QString& sql) override;
    int execute(const QString& sql, const std::vector<db::Value>& params) override;
    void executeDeferred(const QString& sql) override;
    void reserveIdentities(const QString& table, int count) override;
    db::ResultSet query(const QString& sql) override;
    db::ResultSet query(const QString& sql, const std::vector<db::Value>& params) override;
    bool exists(const QString& sql) override;
    std::vector<db::StatementResult> executeBatch(const QString& sql) override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    QString backendName() const override;
    void executeNative(const QString& sql) override;
    db::ResultSet queryNative(const QString& sql) override;
    std::vector<db::ColumnInfo> tableColumns(const QString& table) override;
    db::Value lastIdentity() override;

    // The working tables (#name) made on this connection with CREATE TABLE
    // and not dropped since. A new server session has none of them, so a
    // reconnect makes them again, empty: the windows left open keep their
    // working tables, as they would on a connection that never broke.
    QStringList workingTables() const;
    void remakeWorkingTables();

private:
    db::Connection& target() const;
    void noteWorkingTables(const QString& sql, bool single);
    std::unique_ptr<db::Connection> backend_;
    std::map<QString, QString> workingTables_;  // lower-case name -> its CREATE TABLE
};

}  // namespace tj::core
