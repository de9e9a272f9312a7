// tjtool newdb NAME | URI: a new database. NAME: a new embedded database
// NAME made from the program's template. URI: the database named by
// postgresql://user@host:port/dbname created on that PostgreSQL server and
// built by the schema script. An existing database is never touched.
#include "Command.h"

#include "core/LocalFiles.h"
#include "schema/Schema.h"

namespace {

int run(const QStringList& args)
{
    if (args.size() != 1)
        return tjtool::usageError(QStringLiteral("newdb"));
    if (tjtool::isServerDatabase(args[0])) {
        tjtool::checkServerTarget(args[0]);
        tj::schema::createPostgresDatabase(args[0]);
        tjtool::out(QStringLiteral("已建立数据库 %1").arg(tjtool::describeTarget(args[0])));
        return 0;
    }
    const QString path = tj::core::CreateDatabase(args[0]);
    tjtool::out(QStringLiteral("已建立数据库 %1").arg(path));
    return 0;
}

}  // namespace

TJTOOL_COMMAND("newdb", QStringLiteral("newdb NAME|URI"),
               QStringLiteral("create the embedded database data/NAME.db from data/template.db, or the database of the URI "
                              "postgresql://user@host:port/dbname on that server (refuses an existing one)"),
               run);
