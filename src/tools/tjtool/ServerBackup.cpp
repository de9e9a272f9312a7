/*
 * Backs up, checks and restores a database on a PostgreSQL server by running pg_dump and
 * pg_restore as child processes. A backup first opens the database to prove it is reachable and
 * the program's own, creates the output file readable by its owner only, then dumps in custom
 * format, removing the file if the dump fails. A check lists a dump's contents and compares its
 * public tables with the schema's. A restore checks the name and the file, renames an existing
 * unused database aside, creates an empty one and restores into it; on any failure the new
 * database is dropped and the kept one renamed back.
 */
#include "ServerBackup.h"

#include "Checks.h"

#include "platform/db/PgConnection.h"
#include "schema/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <stdexcept>

namespace tjtool {

namespace {

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// A PostgreSQL program: from the PATH, else from the newest server's
// folder of Debian's packages.
QString postgresProgram(const QString& name)
{
    // PATH comes first; the fallback folders are tried from the highest numeric version down, so
    // with folders "13" and "15" the one in 15 wins.
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty()) {
        QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        for (auto it = versions.crbegin(); it != versions.crend() && found.isEmpty(); ++it)
            found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it)});
    }
    if (found.isEmpty())
        fail(QStringLiteral("找不到 PostgreSQL 的程序 %1（Debian 软件包 postgresql-client）").arg(name));
    return found;
}

// Runs a PostgreSQL program; its standard output, or its own error text
// as the failure.
QByteArray runProgram(const QString& name, const QStringList& args, const QString& doing)
{
    QProcess p;
    p.start(postgresProgram(name), args);
    // Waits up to 30 seconds for the start and then without limit for the end; standard output is
    // read only once the program has finished.
    if (!p.waitForStarted(30000))
        fail(QStringLiteral("%1：不能启动 %2").arg(doing, name));
    p.waitForFinished(-1);
    const QByteArray out = p.readAllStandardOutput();
    // A crash or a nonzero exit code both count as failure; the message is `doing` followed by the
    // program's trimmed standard error.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        fail(QStringLiteral("%1：%2").arg(doing, QString::fromUtf8(p.readAllStandardError()).trimmed()));
    return out;
}

// An identifier in double quotes with inner quotes doubled: a"b becomes "a""b".
QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// A string literal with inner quotes doubled: it's becomes 'it''s'.
QString literal(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// Opens the server's "postgres" database, because PostgreSQL cannot rename a database from a
// session connected to it.
std::unique_ptr<tj::db::PgConnection> maintenance(const QString& uri)
{
    tj::db::PgOptions o;
    o.requireSupport = false;
    auto c = std::make_unique<tj::db::PgConnection>(tj::db::PgConnection::withDatabase(uri, QStringLiteral("postgres")), o);
    c->open();
    return c;
}

}  // namespace

qint64 backupServerDatabase(const QString& uri, const QString& file)
{
    if (QFileInfo::exists(file))
        fail(QStringLiteral("文件 %1 已经存在，不能覆盖。请换一个文件名，或先移走原有的文件。").arg(QDir::toNativeSeparators(file)));
    // The database must be this program's (and reachable) before anything is written.
    tj::db::PgConnection(uri).open();
    // Made readable by its owner only before anything is written into it.
    {
        QFile created(file);
        // NewOnly makes the open fail if the file appeared after the check above; the file is
        // closed empty and pg_dump then writes into it.
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            fail(QStringLiteral("不能建立文件 %1：%2").arg(QDir::toNativeSeparators(file), created.errorString()));
    }
    try {
        runProgram(QStringLiteral("pg_dump"),
                   {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                    QStringLiteral("--file=") + file, QStringLiteral("--dbname=") + uri},
                   QStringLiteral("备份数据库出错"));
    } catch (...) {
        // A failed dump leaves no empty or partial file behind.
        QFile::remove(file);
        throw;
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return QFileInfo(file).size();
}

QStringList serverBackupProblems(const QString& file)
{
    QByteArray list;
    try {
        // A file pg_restore cannot read becomes the single problem returned instead of an
        // exception.
        list = runProgram(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, QStringLiteral("读取备份文件出错"));
    } catch (const std::exception& e) {
        return {QString::fromUtf8(e.what())};
    }
    // Lines such as "215; 1259 16390 TABLE public tjian_sfei_main tj".
    QSet<QString> tables;
    for (const QByteArray& line : list.split('\n')) {
        // simplified collapses runs of blanks, so each word is one field and the word after "TABLE
        // public" is the table name.
        const QList<QByteArray> parts = line.simplified().split(' ');
        for (int i = 0; i + 2 < parts.size(); ++i)
            if (parts[i] == "TABLE" && parts[i + 1] == "public")
                tables.insert(QString::fromUtf8(parts[i + 2]));
    }
    QStringList problems;
    for (const QString& t : schemaTables())
        if (!tables.contains(t.toLower()))
            problems << QStringLiteral("缺少表 %1").arg(t);
    return problems;
}

QString restoreServerDatabase(const QString& file, const QString& uri)
{
    const QString name = tj::db::PgConnection::databaseOf(uri);
    // The name is checked before the file or the server are touched.
    if (!tj::schema::isValidDatabaseName(name))
        fail(QStringLiteral("数据库名称“%1”不合法").arg(name));
    const QStringList problems = serverBackupProblems(file);
    if (!problems.isEmpty())
        fail(QStringLiteral("%1 不是本系统的数据库备份（%2），未恢复").arg(QDir::toNativeSeparators(file), problems.first()));

    auto m = maintenance(uri);
    QString kept;
    if (tj::schema::postgresDatabaseExists(uri, name)) {
        // Sessions of workstations and programs; the server's own vacuum
        // worker visiting the database is no user (the rename below stops it).
        const qint64 users = m->queryNative(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = %1 "
                                                           "AND backend_type = 'client backend'")
                                                .arg(literal(name)))
                                 .rows[0][0]
                                 .toInteger();
        if (users > 0)
            fail(QStringLiteral("数据库 %1 正在使用中（有 %2 个工作站或程序连接着它），不能恢复。请先让所有工作站退出程序，再执行恢复。")
                     .arg(name)
                     .arg(users));
        // The kept name is the name plus "_before_restore_" plus a yyyyMMdd_hhmmss timestamp, 31
        // characters in all, so it fits PostgreSQL's 63-byte identifier limit only for names of at
        // most 32 UTF-8 bytes, for example 10 Chinese characters (30 bytes).
        kept = QStringLiteral("%1_before_restore_%2").arg(name, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")));
        if (kept.toUtf8().size() > 63)
            fail(QStringLiteral("数据库名称 %1 太长，不能在服务器上保存原数据库，未恢复").arg(name));
        // Refused by the server when someone connected meanwhile.
        try {
            m->executeNative(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(name), quoted(kept)));
        } catch (const tj::db::SqlError& e) {
            // SQLSTATE 42501 is insufficient_privilege: the login may not rename databases, which
            // is reported with the login's name.
            if (e.nativeState() == QLatin1String("42501"))
                fail(tj::schema::NoRightToCreateDatabases(m->userName()));
            fail(QStringLiteral("数据库 %1 正在使用中，不能恢复（%2）").arg(name, e.message()));
        }
    }
    // Drops whatever now stands under the name, then gives the kept database its name back; its
    // own errors are swallowed so the caller sees the original failure.
    auto putBack = [&] {
        try {
            tj::schema::dropPostgresDatabase(uri);
            if (!kept.isEmpty())
                m->executeNative(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(kept), quoted(name)));
        } catch (...) {
        }
    };
    try {
        // The empty database gets the program's collation; pg_restore then loads everything in one
        // transaction and stops at the first error.
        tj::schema::createEmptyPostgresDatabase(uri);
        runProgram(QStringLiteral("pg_restore"),
                   {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--single-transaction"),
                    QStringLiteral("--exit-on-error"), QStringLiteral("--dbname=") + uri, file},
                   QStringLiteral("恢复数据库出错"));
        // The restored database opens as the client opens it.
        tj::db::PgConnection(uri).open();
    } catch (...) {
        putBack();
        throw;
    }
    // The renamed original stays on the server; the returned name is empty when no database of
    // that name existed before.
    return kept;
}

}  // namespace tjtool
