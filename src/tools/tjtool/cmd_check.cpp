// tjtool check NAME|URI: looks at the embedded database data/NAME.db (or a
// PostgreSQL server's database) without changing it: for the embedded file
// its header and the integrity check of every page and index, then the
// tables and columns of the schema and the examination number counters
// against the numbers issued. Prints what it found; the exit code is 0 when
// all is sound and 1 when anything needs the administrator.
#include "Checks.h"
#include "Command.h"

#include "platform/db/ChineseMessage.h"
#include "platform/db/PgConnection.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteFiles.h"

namespace {

// Problems of one part, or "正常".
void report(const QString& part, const QStringList& problems, int& count)
{
    if (problems.isEmpty()) {
        tjtool::out(QStringLiteral("%1：正常").arg(part));
        return;
    }
    tjtool::out(QStringLiteral("%1：发现 %2 个问题").arg(part).arg(problems.size()));
    constexpr int Shown = 20;
    for (const QString& p : problems.mid(0, Shown))
        tjtool::out(QStringLiteral("  %1").arg(p));
    if (problems.size() > Shown)
        tjtool::out(QStringLiteral("  ……另有 %1 个问题").arg(problems.size() - Shown));
    count += int(problems.size());
}

// The schema and the counters of an open database.
int checkContents(tj::db::Connection& c, const QString& name, int problems)
{
    const QStringList schema = tjtool::schemaProblems(c);
    report(QStringLiteral("表结构"), schema, problems);
    if (schema.isEmpty())
        report(QStringLiteral("体检号计数器"), tjtool::counterProblems(c, name), problems);
    else
        tjtool::out(QStringLiteral("体检号计数器：表结构不全，未检查"));
    tjtool::out(problems == 0 ? QStringLiteral("检查完毕，没有发现问题。") : QStringLiteral("检查完毕，共发现 %1 个问题。").arg(problems));
    return problems == 0 ? 0 : 1;
}

// A server's database: its pages are the server's to keep sound.
int checkServer(const QString& uri)
{
    tjtool::checkServerTarget(uri);
    tj::db::PgConnection c(uri);
    try {
        c.open();
    } catch (const tj::db::SqlError& e) {
        tjtool::out(QStringLiteral("不能打开：%1").arg(tj::db::ChineseMessage(e)));
        return 1;
    }
    tjtool::out(QStringLiteral("检查数据库 %1").arg(tjtool::describeTarget(uri)));
    tjtool::out(QStringLiteral("完整性检查：服务器上的数据库由 PostgreSQL 保证，不在此检查"));
    return checkContents(c, uri, 0);
}

int run(const QStringList& args)
{
    if (args.size() != 1)
        return tjtool::usageError(QStringLiteral("check"));
    const QString name = args[0];
    if (tjtool::isServerDatabase(name))
        return checkServer(name);
    tj::db::SqliteOptions options;
    options.mustExist = true;
    options.readOnly = true;  // a check never writes, not even to a sound file
    std::unique_ptr<tj::db::SqliteConnection> c;
    try {
        c = tjtool::openDatabase(name, options);
    } catch (const tj::db::SqlError& e) {
        tjtool::out(QStringLiteral("不能打开：%1").arg(tj::db::ChineseMessage(e)));
        return 1;
    }
    tjtool::out(QStringLiteral("检查数据库 %1（%2）").arg(name, c->path()));
    int problems = 0;
    const QStringList integrity = c->checkIntegrity(false);
    report(QStringLiteral("完整性检查"), integrity, problems);
    if (!integrity.isEmpty()) {
        tjtool::out(tj::db::DatabaseFileAdvice());
        return 1;
    }
    return checkContents(*c, name, problems);
}

}  // namespace

TJTOOL_COMMAND("check", QStringLiteral("check NAME|URI"),
               QStringLiteral("check data/NAME.db (or the URI's database) without changing it: integrity, tables and columns, "
                              "number counters"),
               run);
