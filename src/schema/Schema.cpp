/*
 * Builds and fills the program's databases from SQL scripts compiled in as resources. splitScript
 * cuts a script into GO-separated batches and reads an optional "-- backend:" marker on each
 * batch's first non-blank line. runScript then runs each batch only on the backend it names.
 * buildTemplate and loadDemoData run whole scripts inside one transaction. For SQLite a database
 * is a copy of a template file; for PostgreSQL the database is created, built, and dropped again
 * on any failure. Failures surface as SchemaError with a Chinese message.
 */
#include "schema/Schema.h"

#include "platform/db/ChineseMessage.h"
#include "platform/db/Connection.h"
#include "platform/db/PgConnection.h"
#include "platform/db/SqlLexer.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/TsqlDialect.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// Resources of a static library are registered explicitly.
static void initSchemaResources()
{
    // The static local runs the registration once, on first use.
    static const bool done = [] {
        Q_INIT_RESOURCE(schema);
        return true;
    }();
    (void)done;
}

namespace tj::schema {

SchemaError::SchemaError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

namespace {

QString readResource(const QString& path)
{
    initSchemaResources();
    QFile f(path);
    // A missing resource is reported as SchemaError naming the path.
    if (!f.open(QIODevice::ReadOnly))
        throw SchemaError(QStringLiteral("程序缺少脚本资源 %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

// Blanks and comments only (a batch of notes between two GO lines).
bool onlyComments(const QString& text)
{
    db::sql::Lexer lexer(text);
    db::sql::Lexeme l;
    // Any token other than whitespace or a comment makes the batch real SQL.
    while (lexer.next(l))
        if (l.kind != db::sql::Lexeme::Space && l.kind != db::sql::Lexeme::Comment)
            return false;
    return true;
}

}  // namespace

std::vector<ScriptBatch> splitScript(const QString& script)
{
    // Matches a whole trimmed line such as "-- backend: sqlite", in any letter case.
    static const QRegularExpression marker(QStringLiteral("^--\\s*backend:\\s*(\\w+)\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    std::vector<ScriptBatch> batches;
    // Carriage returns are removed, so CRLF and LF scripts give the same batch texts and lines.
    const QString text = QString(script).remove(QLatin1Char('\r'));
    // GO lines are found by the database layer's splitter, so a GO inside a
    // string or a comment of the script stays text.
    for (const db::TsqlDialect::BatchSpan& span : db::TsqlDialect::batchSpans(text)) {
        ScriptBatch batch;
        batch.text = text.mid(span.begin, span.end - span.begin);
        // Comment-only batches are dropped and reach no backend.
        if (onlyComments(batch.text))
            continue;
        batch.firstLine = span.firstLine;
        // Only the first non-blank line is inspected. The loop stops there whether or not it is a
        // marker, so a marker further down is plain comment and the batch keeps the ScriptBatch
        // default.
        for (const QString& line : batch.text.split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            if (t.isEmpty())
                continue;
            const auto m = marker.match(t);
            if (m.hasMatch()) {
                // Lowercased, so "SQLite" and "SQLITE" both match. An unknown name stops the whole
                // split, naming the batch's first line.
                const QString b = m.captured(1).toLower();
                if (b == QLatin1String("sqlserver"))
                    batch.backend = ScriptBatch::Backend::SqlServer;
                else if (b == QLatin1String("sqlite"))
                    batch.backend = ScriptBatch::Backend::SqliteNative;
                else if (b == QLatin1String("postgresql"))
                    batch.backend = ScriptBatch::Backend::PostgresNative;
                else
                    throw SchemaError(QStringLiteral("脚本第 %1 行：未知的数据库类型 %2").arg(batch.firstLine).arg(b));
            }
            break;
        }
        batches.push_back(std::move(batch));
    }
    return batches;
}

QString schemaScript()
{
    return readResource(QStringLiteral(":/schema/sql/schema.sql"));
}

QString firstRowsScript()
{
    return readResource(QStringLiteral(":/schema/sql/firstrows.sql"));
}

QString demoScript()
{
    return readResource(QStringLiteral(":/schema/sql/demo.sql"));
}

void runScript(db::Connection& connection, const QString& script, const QString& scriptName)
{
    // A backend that is neither SQLite nor PostgreSQL is treated as SQL Server.
    const QString backend = connection.backendName();
    const bool sqlite = backend == QLatin1String("SQLite");
    const bool postgres = backend == QLatin1String("PostgreSQL");
    for (const ScriptBatch& batch : splitScript(script)) {
        try {
            // SqlServer batches go through execute only on that remaining backend. Native batches
            // run through executeNative only on their own backend. Any batches run through execute
            // everywhere.
            switch (batch.backend) {
            case ScriptBatch::Backend::SqlServer:
                if (!sqlite && !postgres)
                    connection.execute(batch.text);
                break;
            case ScriptBatch::Backend::SqliteNative:
                if (sqlite)
                    connection.executeNative(batch.text);
                break;
            case ScriptBatch::Backend::PostgresNative:
                if (postgres)
                    connection.executeNative(batch.text);
                break;
            case ScriptBatch::Backend::Any:
                connection.execute(batch.text);
                break;
            }
        } catch (const db::SqlError& e) {
            // The first failing batch stops the run. The message names the script and the batch's
            // first line, and the caller's transaction is left uncommitted.
            throw SchemaError(QStringLiteral("%1 第 %2 行起的语句出错：%3")
                                  .arg(scriptName).arg(batch.firstLine).arg(db::ChineseMessage(e)));
        }
    }
}

void buildTemplate(db::Connection& connection)
{
    // Both scripts are read before the transaction begins, so a missing resource throws before
    // anything starts.
    const QString schema = schemaScript();
    const QString firstRows = firstRowsScript();
    // One transaction covers both scripts. If a batch throws out of runScript, t.commit is never
    // reached.
    db::Transaction t(connection);
    runScript(connection, schema, QStringLiteral("schema.sql"));
    runScript(connection, firstRows, QStringLiteral("firstrows.sql"));
    t.commit();
}

void loadDemoData(db::Connection& connection)
{
    const QString demo = demoScript();
    try {
        // The three department categories 11, 12 and 13 must all be present (count exactly 3), and
        // no examination item may exist yet. A SQL error here means the tables themselves are
        // missing.
        if (connection.scalar(QStringLiteral("select count(*) from pub_kslbie where id in (11,12,13)")).toInteger() != 3)
            throw SchemaError(QStringLiteral("数据库缺少初始数据（科室类别 11、12、13），不是由模板建立的体检数据库"));
        if (connection.scalar(QStringLiteral("select count(*) from tjian_xmu")).toInteger() > 0)
            throw SchemaError(QStringLiteral("数据库中已有体检项目，不能再装入演示数据"));
    } catch (const db::SqlError& e) {
        throw SchemaError(QStringLiteral("不是体检数据库：%1").arg(e.message()));
    }
    db::Transaction t(connection);
    runScript(connection, demo, QStringLiteral("demo.sql"));
    t.commit();
}

bool isValidDatabaseName(const QString& name)
{
    // Names may have at most 100 characters. "template" in any letter case, such as "Template", is
    // refused.
    if (name.isEmpty() || name.size() > 100)
        return false;
    if (name.compare(QLatin1String("template"), Qt::CaseInsensitive) == 0)
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('_') || c == QLatin1Char('-'))
            continue;
        // ASCII characters must be letters or digits. Above ASCII, only CJK Unified Ideographs
        // (U+4E00 to U+9FFF) pass, so full-width letters fail. For example, "体检_2" passes and "a
        // b" fails on the blank.
        if (c.unicode() < 128 ? !c.isLetterOrNumber() : !(c.isLetterOrNumber() && c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF))
            return false;
    }
    return true;
}

QString createDatabaseFromTemplate(const QString& name, const QString& templateFile, const QString& databaseFile)
{
    if (!isValidDatabaseName(name))
        throw SchemaError(QStringLiteral("数据库名称“%1”不合法：只能使用字母、汉字、数字、下划线和减号").arg(name));
    const QString target = databaseFile;
    // An existing target file is never overwritten; the name itself is only validated, and the
    // caller chooses the path.
    if (QFileInfo::exists(target))
        throw SchemaError(QStringLiteral("数据库 %1 已经存在（%2），不能在已经存在的数据库上重建").arg(name, target));
    const QString source = templateFile;
    if (!QFileInfo::exists(source))
        throw SchemaError(QStringLiteral("模板数据库 %1 不存在，不能建立数据库").arg(source));
    // Journal files left behind by a database file that was deleted by hand
    // would be replayed into the fresh copy and corrupt it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QString leftover = target + QLatin1String(suffix);
        if (QFileInfo::exists(leftover) && !QFile::remove(leftover))
            throw SchemaError(QStringLiteral("不能删除遗留的日志文件 %1").arg(leftover));
    }
    // QFile::copy does not overwrite, and the check above has already refused an existing target.
    if (!QFile::copy(source, target))
        throw SchemaError(QStringLiteral("不能建立数据库文件 %1").arg(target));
    // Owner read-write; group and others read only.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ReadOther);
    return target;
}

namespace {

// A connection to the server's maintenance database ("postgres", or
// "template1" where that one is missing), for creating and listing databases.
std::unique_ptr<db::PgConnection> maintenance(const QString& conninfo)
{
    db::PgOptions o;
    // requireSupport is off here, as in createPostgresDatabase before installSupport runs.
    o.requireSupport = false;
    QString last;
    // Tries "postgres", then "template1", and returns the first that opens. If both fail, the last
    // error is thrown.
    for (const char* name : {"postgres", "template1"}) {
        auto c = std::make_unique<db::PgConnection>(db::PgConnection::withDatabase(conninfo, QLatin1String(name)), o);
        try {
            c->open();
            return c;
        } catch (const db::SqlError& e) {
            last = e.message();
        }
    }
    throw SchemaError(last);
}

QString quotedName(const QString& name)
{
    // Doubles embedded quotes: a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

}  // namespace

bool postgresDatabaseExists(const QString& conninfo, const QString& name)
{
    const auto m = maintenance(conninfo);
    // The name goes into a single-quoted literal with its single quotes doubled.
    return m->queryNative(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(QString(name).replace(QLatin1Char('\''), QLatin1String("''"))))
               .rows.size() > 0;
}

void createEmptyPostgresDatabase(const QString& conninfo)
{
    const QString name = db::PgConnection::databaseOf(conninfo);
    if (!isValidDatabaseName(name))
        throw SchemaError(QStringLiteral("数据库名称“%1”不合法：只能使用字母、汉字、数字、下划线和减号").arg(name));
    // Text sorts in GBK (pinyin) order also where no column collation applies.
    maintenance(conninfo)->executeNative(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu "
                                                        "ICU_LOCALE 'zh-u-co-gb2312' LC_COLLATE 'C' LC_CTYPE 'C'")
                                             .arg(quotedName(name)));
}

void createPostgresDatabase(const QString& conninfo)
{
    const QString name = db::PgConnection::databaseOf(conninfo);
    if (!isValidDatabaseName(name))
        throw SchemaError(QStringLiteral("数据库名称“%1”不合法：只能使用字母、汉字、数字、下划线和减号").arg(name));
    // An existing database is refused, so the drop in the catch below targets only a database this
    // call has just created.
    if (postgresDatabaseExists(conninfo, name))
        throw SchemaError(QStringLiteral("数据库 %1 已经存在，不能在已经存在的数据库上重建").arg(name));
    // CREATE DATABASE runs on the maintenance connection. The schema is then built through a new
    // connection to the created database.
    createEmptyPostgresDatabase(conninfo);
    try {
        db::PgOptions o;
        o.requireSupport = false;
        db::PgConnection c(conninfo, o);
        c.open();
        // installSupport and both scripts run under this outer transaction, with buildTemplate
        // opening its own Transaction inside it.
        db::Transaction t(c);
        c.installSupport();
        buildTemplate(c);
        t.commit();
    } catch (...) {
        // Any exception, not only SQL errors, drops the half-built database. Errors from the drop
        // are ignored so that the original exception is rethrown.
        try {
            maintenance(conninfo)->executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(name)));
        } catch (...) {
        }
        throw;
    }
}

}  // namespace tj::schema
