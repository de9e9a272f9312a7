/*
 * Reads and writes the connection section of ConnectDB.ini, builds connection strings for SQL
 * Server's provider, libpq and ODBC from it, and opens the matching backend.
 * ReadConnectionSettings fills a TDBConnectConfig, OpenBackend chooses embedded, PostgreSQL or
 * ODBC from isEmbedded and then isPostgres, and WriteConnectionSettings saves it back. The login
 * name and password are kept plain in the structure and enciphered as hex with ConnectIniKey in
 * the file.
 */
#include "core/ConnectionConfig.h"

#include "core/Session.h"
#include "common/DesCipher.h"
#include "platform/db/Connection.h"
#include "platform/db/OdbcConnection.h"
#include "platform/db/PgConnection.h"
#include "platform/db/SqliteConnection.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace tj::core {

namespace {
// A longer wait is taken for a typing error in the file.
constexpr int MaximumBusyTimeoutSeconds = 3600;

// Why a settings file cannot be read, said so that the operator knows whom
// to ask: a workstation's file is readable by the program's group only.
QString UnreadableSettingsReason(const QString& path)
{
    // A file that is readable but still failed gets only the short message; the permission advice
    // is for an unreadable file.
    const QFileInfo info(path);
    if (info.isReadable())
        return QStringLiteral("不能读取 %1").arg(path);
    QString reason = QStringLiteral("没有读取 %1 的权限。").arg(path);
    // The group advice is added only when the file has a group and that group may read it, so that
    // joining the group would help.
    if (!info.group().isEmpty() && info.permission(QFileDevice::ReadGroup))
        reason += QStringLiteral("这个文件只有 %1 组的用户可以读取：请系统管理员把您的账户加入 %1 组"
                                 "（adduser 账户名 %1），您重新登录后再启动本系统。")
                      .arg(info.group());
    return reason;
}
}  // namespace

QString ConnectionString(const TDBConnectConfig& c)
{
    // With Windows authentication no user name or password is put into the string.
    if (c.windowsAuthentication())
        return QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=%1;Data Source=%2;")
            .arg(c.DBName, c.Server);
    return QStringLiteral("Provider=SQLOLEDB.1;Password=%1;User ID=%2;Initial Catalog=%3;Data Source=%4;")
        .arg(c.PassWord, c.UserName, c.DBName, c.Server);
}

QString PostgresConnectionString(const TDBConnectConfig& c, const QString& database)
{
    // "(LOCAL)" is this machine, as for SQL Server.
    const QString host = c.Server.compare(QLatin1String("(LOCAL)"), Qt::CaseInsensitive) == 0 ? QStringLiteral("localhost") : c.Server;
    bool ok = false;
    const int port = c.Port.toInt(&ok);
    // An empty, non-numeric or non-positive Port falls back to 5432; an empty database argument
    // selects the configuration's own DBName.
    return db::PgConnection::connectionString(host, ok && port > 0 ? port : DefaultPostgresPort,
                                              database.isEmpty() ? c.DBName : database,
                                              c.windowsAuthentication() ? QString() : c.UserName,
                                              c.windowsAuthentication() ? QString() : c.PassWord, c.SslMode);
}

QString PipeNameForServer(const QString& server)
{
    // Example: "(local)" gives the local machine's pipe, "SRV" gives \\SRV\pipe\sql\query.
    if (server.toUpper() == QStringLiteral("(LOCAL)"))
        return QStringLiteral("\\\\.\\pipe\\sql\\query");
    return QStringLiteral("\\\\") + server + QStringLiteral("\\pipe\\sql\\query");
}

bool ReadConnectionSettings(TDBConnectConfig& c, QString* error)
{
    try {
        QSettings ini(c.IniFileName, QSettings::IniFormat);
        // An unreadable or malformed file is reported before any field of the configuration is
        // changed.
        if (ini.status() != QSettings::NoError) {
            if (error)
                *error = UnreadableSettingsReason(c.IniFileName);
            return false;
        }
        ini.beginGroup(c.SectionName);
        c.DBName = ini.value(QStringLiteral("DBName")).toString();
        c.Server = ini.value(QStringLiteral("Server")).toString();
        c.LoginMode = ini.value(QStringLiteral("LoginMode")).toString();
        c.UserName = common::DesDecryptFromHex(ini.value(QStringLiteral("UserName")).toString(), ConnectIniKey);
        c.PassWord = common::DesDecryptFromHex(ini.value(QStringLiteral("PassWord")).toString(), ConnectIniKey);
        c.NetLib = ini.value(QStringLiteral("NetLib")).toString();
        // Provider must be read before Port, because the default port depends on isPostgres, which
        // tests Provider.
        c.Provider = ini.value(QStringLiteral("Provider")).toString();
        c.SslMode = ini.value(QStringLiteral("SslMode")).toString();
        c.Port = ini.value(QStringLiteral("Port"), c.isPostgres() ? QString::number(DefaultPostgresPort) : QStringLiteral("1433")).toString();
        c.PipeName = ini.value(QStringLiteral("PipeName")).toString();
        bool ok = false;
        const int busy = ini.value(QStringLiteral("BusyTimeout")).toInt(&ok);
        // A missing, non-numeric, negative or too large value falls back to the default: "7200" or
        // "-5" give 30 seconds, "0" is kept.
        c.BusyTimeoutSeconds = ok && busy >= 0 && busy <= MaximumBusyTimeoutSeconds ? busy : DefaultBusyTimeoutSeconds;
        const int command = ini.value(QStringLiteral("CommandTimeout")).toInt(&ok);
        // Out-of-range or missing command limits fall back to 0, meaning no limit.
        c.CommandTimeoutSeconds = ok && command >= 0 && command <= MaximumBusyTimeoutSeconds ? command : 0;
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

bool WriteConnectionSettings(const TDBConnectConfig& c, QString* error)
{
    // An installed program reads the workstation's file but writes to the user's own file named in
    // SaveIniFileName.
    const QString file = c.SaveIniFileName.isEmpty() ? c.IniFileName : c.SaveIniFileName;
    try {
        // The user's own copy of an installed program goes to a folder that
        // a first save makes.
        QDir().mkpath(QFileInfo(file).absolutePath());
        // A new file is made readable by its owner only before anything is
        // written into it; the rewrite keeps the permissions of the file.
        if (!QFileInfo::exists(file)) {
            QFile created(file);
            // NewOnly creates the file without opening an existing one, with owner-only
            // permissions from the start; the QFile closes when the block ends, before QSettings
            // writes.
            created.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(c.SectionName);
        ini.setValue(QStringLiteral("DBName"), c.DBName);
        ini.setValue(QStringLiteral("Server"), c.Server);
        ini.setValue(QStringLiteral("LoginMode"), c.LoginMode);
        ini.setValue(QStringLiteral("UserName"), common::DesEncryptToHex(c.UserName, ConnectIniKey));
        ini.setValue(QStringLiteral("PassWord"), common::DesEncryptToHex(c.PassWord, ConnectIniKey));
        ini.setValue(QStringLiteral("NetLib"), c.NetLib);
        ini.setValue(QStringLiteral("Port"), c.Port);
        ini.setValue(QStringLiteral("PipeName"), c.PipeName);
        ini.setValue(QStringLiteral("BusyTimeout"), c.BusyTimeoutSeconds);
        // The kind of server is written once it is not the default one.
        if (!c.Provider.isEmpty() || ini.contains(QStringLiteral("Provider")))
            ini.setValue(QStringLiteral("Provider"), c.Provider);
        if (!c.SslMode.isEmpty() || ini.contains(QStringLiteral("SslMode")))
            ini.setValue(QStringLiteral("SslMode"), c.SslMode);
        if (c.CommandTimeoutSeconds != 0 || ini.contains(QStringLiteral("CommandTimeout")))
            ini.setValue(QStringLiteral("CommandTimeout"), c.CommandTimeoutSeconds);
        ini.endGroup();
        // sync flushes the values to disk now, so that a write failure shows in status() and the
        // permissions below apply to the finished file.
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(file);
            return false;
        }
        // The login to the server is in the file: only its owner may read it.
        if (!QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (error)
                *error = QStringLiteral("cannot restrict the permissions of %1").arg(file);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

std::unique_ptr<db::Connection> OpenBackend(const TDBConnectConfig& c, const QString& programFolder)
{
    std::unique_ptr<db::Connection> conn;
    // The one busy limit becomes the embedded busy timeout, PostgreSQL's lock timeout and ODBC's
    // lock timeout.
    const int busyMs = c.BusyTimeoutSeconds * 1000;
    if (c.isEmbedded()) {
        // Opening never creates an empty database by accident, never writes
        // to a damaged one, and refuses one it could only read (the login
        // and every window write).
        // The name is a file of the data folder, never a path elsewhere.
        if (!schema::isValidDatabaseName(c.DBName))
            throw db::SqlError(QStringLiteral("数据库名称“%1”不合法：内置数据库的名称只能由字母、汉字、数字、“_”和“-”组成。")
                                   .arg(c.DBName),
                               db::SqlError::Kind::ConnectionLost);
        db::SqliteOptions options;
        options.busyTimeoutMs = busyMs;
        options.mustExist = true;
        options.verify = true;
        options.requireWritable = true;
        options.statementTimeoutMs = c.CommandTimeoutSeconds * 1000;
        conn = std::make_unique<db::SqliteConnection>(LocalFiles::of(programFolder).database(c.DBName), options);
    } else if (c.isPostgres()) {
        db::PgOptions options;
        options.lockTimeoutMs = busyMs;
        options.statementTimeoutMs = c.CommandTimeoutSeconds * 1000;
        conn = std::make_unique<db::PgConnection>(PostgresConnectionString(c), options);
    } else {
        // The port is used only with the TCP/IP network library: with another NetLib and Port
        // "1500", 1433 is passed.
        QString port = c.NetLib == QStringLiteral("TCP/IP") ? c.Port : QString();
        if (port.isEmpty())
            port = QStringLiteral("1433");
        const QString odbc = db::OdbcConnection::buildConnectionString(
            c.Server, port.toInt(), c.DBName, c.windowsAuthentication() ? QString() : c.UserName,
            c.windowsAuthentication() ? QString() : c.PassWord);
        auto odbcConnection = std::make_unique<db::OdbcConnection>(odbc);
        odbcConnection->setLockTimeout(busyMs);
        conn = std::move(odbcConnection);
    }
    // The connection is opened before it is returned, so the caller receives either an open
    // connection or the exception from open().
    conn->open();
    return conn;
}

}  // namespace tj::core
