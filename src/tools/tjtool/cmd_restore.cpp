// tjtool restore FILE NAME|URI: puts the backup FILE in place of
// data/NAME.db (or of a PostgreSQL server's database, through pg_restore).
// Refused while any workstation or program has the database open. The
// database replaced is kept beside it as data/NAME.before-restore-<time>.db
// (on the server: NAME_before_restore_<time>), a name the client does not
// offer, so it is never opened by mistake.
#include "Checks.h"
#include "Command.h"
#include "ServerBackup.h"

#include "core/LocalFiles.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteFiles.h"
#include "schema/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {

int run(const QStringList& args)
{
    if (args.size() != 2)
        return tjtool::usageError(QStringLiteral("restore"));
    const QString backup = QFileInfo(args[0]).absoluteFilePath();
    const QString name = args[1];
    if (tjtool::isServerDatabase(name)) {
        tjtool::checkServerTarget(name);
        if (!QFileInfo(backup).isFile())
            throw std::runtime_error(QStringLiteral("备份文件 %1 不存在").arg(QDir::toNativeSeparators(backup)).toStdString());
        const QString kept = tjtool::restoreServerDatabase(backup, name);
        tjtool::out(QStringLiteral("已用备份 %1 恢复数据库 %2。").arg(QDir::toNativeSeparators(backup), tjtool::describeTarget(name)));
        if (!kept.isEmpty())
            tjtool::out(QStringLiteral("原来的数据库保存在服务器上，名为 %1。").arg(kept));
        return 0;
    }
    if (!tj::schema::isValidDatabaseName(name))
        throw std::runtime_error(QStringLiteral("数据库名称“%1”不合法").arg(name).toStdString());
    if (!QFileInfo(backup).isFile())
        throw std::runtime_error(QStringLiteral("备份文件 %1 不存在").arg(QDir::toNativeSeparators(backup)).toStdString());
    const QString target = tj::core::Local().database(name);
    if (QFileInfo(backup) == QFileInfo(target))
        throw std::runtime_error(QStringLiteral("备份文件就是数据库文件本身").toStdString());

    // Only a sound backup of an examination database is put in place.
    {
        tj::db::SqliteConnection copy(backup, tj::db::SqliteOptions::soundForReading());
        copy.open();
        const QStringList problems = tjtool::schemaProblems(copy);
        if (!problems.isEmpty())
            throw std::runtime_error(QStringLiteral("%1 不是本系统的数据库备份（%2），未恢复")
                                         .arg(QDir::toNativeSeparators(backup), problems.first())
                                         .toStdString());
    }

    const QString kept = QDir(QFileInfo(target).absolutePath())
                             .filePath(QStringLiteral("%1.before-restore-%2.db")
                                           .arg(name, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"))));
    const bool replacing = QFileInfo::exists(target);
    tj::db::restoreDatabase(backup, target, kept);

    // The restored database opens as the client opens it.
    tjtool::openDatabase(name)->close();
    tjtool::out(QStringLiteral("已用备份 %1 恢复数据库 %2（%3）。").arg(QDir::toNativeSeparators(backup), name, QDir::toNativeSeparators(target)));
    if (replacing)
        tjtool::out(QStringLiteral("原来的数据库保存在 %1。").arg(QDir::toNativeSeparators(kept)));
    return 0;
}

}  // namespace

TJTOOL_COMMAND("restore", QStringLiteral("restore FILE NAME|URI"),
               QStringLiteral("put the backup FILE in place of data/NAME.db or of the URI's database (refused while the database "
                              "is in use)"),
               run);
