// tjtool copy FROM TO: moves a centre's data from the database FROM to the
// database TO, each an embedded database NAME or a PostgreSQL server's URI
// (typically the embedded file of a single workstation to the centre's new
// server). Every row keeps its id, every identity and examination number
// counter goes on where it stood. TO is made (as tjtool newdb makes it) when
// it does not exist; an existing TO must hold nothing beyond what newdb put
// there. TO is written in one transaction; a TO made by this command is
// removed again when the copy fails.
#include "Command.h"
#include "DatabaseCopy.h"

#include "core/LocalFiles.h"
#include "platform/db/PgConnection.h"
#include "schema/Schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

// Makes the database TO when it does not exist; true when it was made.
bool makeTarget(const QString& to)
{
    if (tjtool::isServerDatabase(to)) {
        if (tj::schema::postgresDatabaseExists(to, tj::db::PgConnection::databaseOf(to)))
            return false;
        tj::schema::createPostgresDatabase(to);
        return true;
    }
    if (QFileInfo::exists(tj::core::Local().database(to)))
        return false;
    tj::core::CreateDatabase(to);
    return true;
}

void removeTarget(const QString& to)
{
    try {
        if (tjtool::isServerDatabase(to)) {
            tj::schema::dropPostgresDatabase(to);
            return;
        }
        const QString file = tj::core::Local().database(to);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(file + QLatin1String(suffix));
    } catch (...) {
    }
}

QString identityOf(const QString& target)
{
    return tjtool::isServerDatabase(target) ? tjtool::describeTarget(target) : QFileInfo(tj::core::Local().database(target)).absoluteFilePath();
}

int run(const QStringList& args)
{
    if (args.size() != 2)
        return tjtool::usageError(QStringLiteral("copy"));
    const QString& from = args[0];
    const QString& to = args[1];
    for (const QString& target : args)
        if (tjtool::isServerDatabase(target))
            tjtool::checkServerTarget(target);
    if (identityOf(from) == identityOf(to))
        throw std::runtime_error(QStringLiteral("源数据库和目标数据库是同一个数据库").toStdString());
    auto source = tjtool::openAnyDatabase(from);

    const bool made = makeTarget(to);
    if (made)
        tjtool::out(QStringLiteral("已建立数据库 %1").arg(tjtool::describeTarget(to)));
    QElapsedTimer clock;
    clock.start();
    try {
        auto target = tjtool::openAnyDatabase(to);
        const tjtool::CopySummary s = tjtool::copyDatabase(*source, *target, [](const QString& line) { tjtool::out(line); });
        tjtool::out(QStringLiteral("已把数据库 %1 的数据复制到 %2：%3 个表，共 %4 行，用时 %5 秒。")
                        .arg(tjtool::describeTarget(from), tjtool::describeTarget(to))
                        .arg(s.tables)
                        .arg(s.rows)
                        .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    } catch (...) {
        if (made)
            removeTarget(to);
        throw;
    }
    return 0;
}

}  // namespace

TJTOOL_COMMAND("copy", QStringLiteral("copy FROM TO"),
               QStringLiteral("copy every row, id and counter of the database FROM (NAME or URI) into TO (NAME or URI), "
                              "which is made when missing and must otherwise be as tjtool newdb left it"),
               run);
