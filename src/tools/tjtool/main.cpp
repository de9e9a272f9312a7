// The administrator's command line: database creation, statements, password
// resets and text helpers, without starting the client.
#include "Command.h"
#include "ProgramVersion.h"

#include "core/LocalFiles.h"
#include "platform/db/PgConnection.h"
#include "platform/db/SqliteConnection.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace tjtool {

std::map<QString, Command>& registry()
{
    static std::map<QString, Command> commands;
    return commands;
}

void out(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

void err(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

int usageError(const QString& command)
{
    const auto it = registry().find(command);
    err(QStringLiteral("usage: tjtool %1").arg(it == registry().end() ? command : it->second.usage));
    return 2;
}

QString databaseFile(const QString& name)
{
    const QString path = tj::core::Local().database(name);
    if (!tj::schema::isValidDatabaseName(name) || !QFileInfo(path).isFile())
        throw std::runtime_error(
            QStringLiteral("数据库 %1 不存在（%2），请先用 tjtool newdb %1 建立").arg(name, path).toStdString());
    return path;
}

tj::db::SqliteOptions defaultOpenOptions()
{
    tj::db::SqliteOptions options;
    options.mustExist = true;
    options.verify = true;
    return options;
}

std::unique_ptr<tj::db::SqliteConnection> openDatabase(const QString& name, const tj::db::SqliteOptions& options)
{
    auto connection = std::make_unique<tj::db::SqliteConnection>(databaseFile(name), options);
    connection->open();
    if (connection->isReadOnly() && !options.readOnly)
        err(QStringLiteral("注意：数据库以只读方式打开（%1），不能修改。").arg(connection->readOnlyReason()));
    return connection;
}

bool isServerDatabase(const QString& target)
{
    return tj::db::PgConnection::isUri(target);
}

void checkServerTarget(const QString& uri)
{
    // postgresql://user:password@host/...: a password between the user and the host.
    const QString authority = uri.section(QStringLiteral("://"), 1).section(QLatin1Char('/'), 0, 0);
    if (authority.contains(QLatin1Char('@')) && authority.section(QLatin1Char('@'), 0, 0).contains(QLatin1Char(':')))
        throw std::runtime_error(QStringLiteral("不要把密码写在命令行上：请用环境变量 PGPASSWORD 或密码文件 ~/.pgpass 提供密码").toStdString());
    if (uri.contains(QLatin1String("password="), Qt::CaseInsensitive))
        throw std::runtime_error(QStringLiteral("不要把密码写在命令行上：请用环境变量 PGPASSWORD 或密码文件 ~/.pgpass 提供密码").toStdString());
    if (tj::db::PgConnection::databaseOf(uri).isEmpty())
        throw std::runtime_error(QStringLiteral("连接串 %1 没有写数据库名（postgresql://用户@服务器:端口/数据库名）").arg(uri).toStdString());
}

std::unique_ptr<tj::db::Connection> openAnyDatabase(const QString& target)
{
    if (!isServerDatabase(target))
        return openDatabase(target);
    checkServerTarget(target);
    auto c = std::make_unique<tj::db::PgConnection>(target);
    c->open();
    return c;
}

QString describeTarget(const QString& target)
{
    if (!isServerDatabase(target))
        return target;
    const QString host = target.section(QStringLiteral("://"), 1).section(QLatin1Char('/'), 0, 0).section(QLatin1Char('@'), -1);
    return QStringLiteral("%1（服务器 %2）").arg(tj::db::PgConnection::databaseOf(target), host.isEmpty() ? QStringLiteral("本机") : host);
}

}  // namespace tjtool

static int usage()
{
    tjtool::err(QStringLiteral("usage: tjtool COMMAND [ARGS...]\n\ncommands:"));
    for (const auto& [name, command] : tjtool::registry())
        tjtool::err(QStringLiteral("  tjtool %1\n      %2").arg(command.usage, command.summary));
    return 2;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(TJ_VERSION));
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    if (args[0] == QLatin1String("--version")) {
        tjtool::out(QStringLiteral("tjtool %1").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    // An installed program's user gets his own database folder at first use.
    if (const QString missing = tj::core::Local().makeUserFolders(); !missing.isEmpty())
        tjtool::err(QStringLiteral("注意：不能建立用户自己的文件夹 %1").arg(missing));
    const QString name = args.takeFirst();
    auto it = tjtool::registry().find(name);
    if (it == tjtool::registry().end())
        return usage();
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        tjtool::out(QStringLiteral("usage: tjtool %1\n  %2").arg(it->second.usage, it->second.summary));
        return 0;
    }
    try {
        return it->second.run(args);
    } catch (const std::exception& e) {
        tjtool::err(QStringLiteral("tjtool %1: %2").arg(name, QString::fromUtf8(e.what())));
        return 1;
    }
}
