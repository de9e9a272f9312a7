// tjtool backup NAME|URI FILE: a consistent copy of data/NAME.db (or of a
// PostgreSQL server's database, through pg_dump) in the new file FILE, made
// while workstations keep working (the copy is the database as of one
// moment; their writes go on meanwhile). The copy is checked after it is
// written and is readable by its owner only.
#include "Checks.h"
#include "Command.h"
#include "ServerBackup.h"

#include "platform/db/ChineseMessage.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteFiles.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {

int run(const QStringList& args)
{
    if (args.size() != 2)
        return tjtool::usageError(QStringLiteral("backup"));
    const QString name = args[0];
    const QString target = QFileInfo(args[1]).absoluteFilePath();
    if (tjtool::isServerDatabase(name)) {
        tjtool::checkServerTarget(name);
        const qint64 size = tjtool::backupServerDatabase(name, target);
        const QStringList problems = tjtool::serverBackupProblems(target);
        if (!problems.isEmpty()) {
            tjtool::err(QStringLiteral("备份已写到 %1，但检查发现问题：").arg(QDir::toNativeSeparators(target)));
            for (const QString& p : problems)
                tjtool::err(QStringLiteral("  %1").arg(p));
            return 1;
        }
        tjtool::out(QStringLiteral("已备份数据库 %1 到 %2（%3 字节），备份检查正常。")
                        .arg(tjtool::describeTarget(name), QDir::toNativeSeparators(target))
                        .arg(size));
        return 0;
    }
    tj::db::SqliteOptions options = tjtool::defaultOpenOptions();
    options.verify = false;  // the copy is checked instead
    auto source = tjtool::openDatabase(name, options);
    if (QFileInfo(target) == QFileInfo(source->path()))
        throw std::runtime_error(QStringLiteral("备份文件不能是数据库文件本身").toStdString());
    tj::db::backupDatabase(*source, target);
    source->close();

    tj::db::SqliteConnection copy(target, tj::db::SqliteOptions::soundForReading());
    QStringList problems;
    try {
        copy.open();
        problems = tjtool::schemaProblems(copy);
    } catch (const tj::db::SqlError& e) {
        problems << tj::db::ChineseMessage(e);
    }
    if (!problems.isEmpty()) {
        tjtool::err(QStringLiteral("备份已写到 %1，但检查发现问题：").arg(QDir::toNativeSeparators(target)));
        for (const QString& p : problems)
            tjtool::err(QStringLiteral("  %1").arg(p));
        return 1;
    }
    const qint64 visits = copy.scalar(QStringLiteral("select count(*) from tjian_sfei_main")).toInteger();
    tjtool::out(QStringLiteral("已备份数据库 %1 到 %2（%3 字节，%4 个体检登记），备份检查正常。")
                    .arg(name, QDir::toNativeSeparators(target))
                    .arg(QFileInfo(target).size())
                    .arg(visits));
    return 0;
}

}  // namespace

TJTOOL_COMMAND("backup", QStringLiteral("backup NAME|URI FILE"),
               QStringLiteral("copy data/NAME.db (or the URI's database, with pg_dump) into the new file FILE while workstations "
                              "keep working, then check the copy"),
               run);
