// The template database: script and built template agree, the defaults the
// windows rely on, unique numbers, the result trigger, the first
// administrator, the demonstration data and database creation.
#include "core/LocalFiles.h"
#include "support/DbFixture.h"

#include "common/DesCipher.h"
#include "common/PinyinCode.h"
#include "platform/db/PgConnection.h"
#include "platform/db/SqlText.h"
#include "schema/Names.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

using tj::db::SqlText;
using tj::test::DbTest;
using tj::test::DemoDbTest;

namespace {

// Shorthand for turning a database value into text for comparisons.
QString str(const tj::db::Value& v) { return v.toString(); }

// A default as written in the script or reported by SQLite, without
// parentheses, the N prefix of Unicode literals and quotes.
QString normalizedDefault(QString d)
{
    d = d.trimmed();
    // Nested parentheses are peeled one pair at a time, so ((0)) becomes 0 and (N'未检') becomes
    // N'未检' before the prefix and quotes go.
    while (d.startsWith(QLatin1Char('(')) && d.endsWith(QLatin1Char(')')))
        d = d.mid(1, d.size() - 2).trimmed();
    // Dropping only the N leaves '未检', which the quote step below strips to 未检.
    if (d.startsWith(QLatin1String("N'")))
        d = d.mid(1);
    // The size check keeps a lone quote from being taken as both opening and closing quote.
    if (d.size() >= 2 && d.startsWith(QLatin1Char('\'')) && d.endsWith(QLatin1Char('\'')))
        d = d.mid(1, d.size() - 2);
    return d;
}

// A column as parsed from one script line; width stays 0 when the type has no (n), and
// defaultValue is already normalized.
struct ScriptColumn {
    QString name;
    QString type;
    int width = 0;
    bool notNull = false;
    bool identity = false;
    bool hasDefault = false;
    QString defaultValue;
};

// Tables and columns as the T-SQL script declares them.
std::map<QString, std::vector<ScriptColumn>> tablesOfScript()
{
    // Anchored to a line start with the multiline option, so the table name comes from the first
    // CREATE TABLE line anywhere in a batch.
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE \\[dbo\\]\\.\\[(\\w+)\\]"),
                                          QRegularExpression::MultilineOption);
    // Captures name, type, optional width, optional IDENTITY (1, 1), NULL or NOT NULL and the text
    // of a named DEFAULT. A line such as [jgbzhi] [int] NOT NULL CONSTRAINT [DF_a] DEFAULT ((0)),
    // gives jgbzhi, int, width 0, not null and a captured (0), normalized to 0. Key and constraint
    // lines match nothing and are skipped.
    static const QRegularExpression column(QStringLiteral(
        "^\\s*\\[(\\w+)\\] \\[(\\w+)\\](?: \\((\\d+)\\))?( IDENTITY \\(1, 1\\))?(?: COLLATE \\w+)? (NOT NULL|NULL)"
        "(?: CONSTRAINT \\[\\w+\\] DEFAULT \\((.*)\\))?\\s*,?\\s*$"));
    std::map<QString, std::vector<ScriptColumn>> tables;
    for (const auto& batch : tj::schema::splitScript(tj::schema::schemaScript())) {
        const QStringList lines = batch.text.split(QLatin1Char('\n'));
        // Batches without a CREATE TABLE, such as triggers and inserts, add no entry.
        auto t = table.match(batch.text);
        if (!t.hasMatch())
            continue;
        // Columns are kept in script order because the template is compared with them position by
        // position.
        auto& cols = tables[t.captured(1)];
        for (const QString& line : lines) {
            auto c = column.match(line);
            if (!c.hasMatch())
                continue;
            ScriptColumn sc;
            sc.name = c.captured(1);
            // Lower-cased, so the case the script writes a type in does not matter.
            sc.type = c.captured(2).toLower();
            sc.width = c.captured(3).toInt();
            sc.identity = !c.captured(4).isEmpty();
            sc.notNull = c.captured(5) == QLatin1String("NOT NULL");
            // An unmatched group gives a null string, so hasDefault is false without a DEFAULT
            // clause, and defaultValue is then empty too.
            sc.hasDefault = c.hasCaptured(6) && !c.captured(6).isNull();
            sc.defaultValue = normalizedDefault(c.captured(6));
            cols.push_back(sc);
        }
    }
    return tables;
}

// One row of SQLite's table_info for a column; pk is set for key columns.
struct PragmaColumn {
    QString name;
    bool notNull = false;
    bool hasDefault = false;
    QString defaultValue;
    bool pk = false;
};

// Tables and columns of an SQLite file as SQLite itself reports them.
std::map<QString, std::vector<PragmaColumn>> tablesOfFile(const QString& path)
{
    std::map<QString, std::vector<PragmaColumn>> tables;
    sqlite3* h = nullptr;
    // The handle is closed on failure too, since SQLite may allocate one even when opening fails;
    // the caller then gets an empty map besides the reported failure.
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return tables;
    }
    QStringList names;
    sqlite3_stmt* st = nullptr;
    // Internal tables named sqlite_... are left out, so only the schema's own tables are compared.
    sqlite3_prepare_v2(h, "select name from sqlite_master where type='table' and name not like 'sqlite_%'", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString& name : names) {
        const QByteArray sql = "pragma table_info(\"" + name.toUtf8() + "\")";
        sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
        auto& cols = tables[name];
        while (sqlite3_step(st) == SQLITE_ROW) {
            PragmaColumn pc;
            pc.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            // table_info columns: 1 is the name, 3 the not-null flag, 4 the default text or NULL,
            // 5 the key position.
            pc.notNull = sqlite3_column_int(st, 3) != 0;
            pc.hasDefault = sqlite3_column_type(st, 4) != SQLITE_NULL;
            if (pc.hasDefault)
                pc.defaultValue = normalizedDefault(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 4))));
            pc.pk = sqlite3_column_int(st, 5) != 0;
            cols.push_back(pc);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return tables;
}

}  // namespace

// ---------------------------------------------------------------- script

TEST(SchemaScript, SplitsAtGoLinesAndReadsBackendMarkers)
{
    // A batch holding only a comment is dropped. GO is matched in any case and with blanks around
    // it, and a -- backend: line tags the batch it opens.
    const auto batches = tj::schema::splitScript(QStringLiteral(
        "-- header only\nGO\n"
        "create table a (x int)\n  go  \n"
        "-- backend: sqlserver\ncreate trigger t on a for insert as select 1\nGo\n"
        "\n-- backend: sqlite\ncreate trigger t after insert on a begin select 1; end;\nGO\n"
        "insert into a values (1)"));
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].backend, tj::schema::ScriptBatch::Backend::Any);
    EXPECT_EQ(batches[0].text.trimmed(), QStringLiteral("create table a (x int)"));
    EXPECT_EQ(batches[0].firstLine, 3);
    EXPECT_EQ(batches[1].backend, tj::schema::ScriptBatch::Backend::SqlServer);
    EXPECT_EQ(batches[2].backend, tj::schema::ScriptBatch::Backend::SqliteNative);
    EXPECT_EQ(batches[3].text.trimmed(), QStringLiteral("insert into a values (1)"));
    // An unknown backend name is an error, not an untagged batch.
    EXPECT_THROW(tj::schema::splitScript(QStringLiteral("-- backend: oracle\nselect 1\n")), tj::schema::SchemaError);

    // GO inside a string or a comment is text; line numbers count every line before the batch.
    const auto literal = tj::schema::splitScript(QStringLiteral(
        "insert into a values ('x\r\nGO\r\ny')\r\n/* GO\r\nGO */\r\nGO\r\n\r\ninsert into a values (2)\r\nGO"));
    ASSERT_EQ(literal.size(), 2u);
    EXPECT_TRUE(literal[0].text.contains(QStringLiteral("'x\nGO\ny'"))) << literal[0].text.toStdString();
    EXPECT_EQ(literal[0].firstLine, 1);
    EXPECT_EQ(literal[1].firstLine, 7);
    EXPECT_EQ(literal[1].text.trimmed(), QStringLiteral("insert into a values (2)"));
}

// The SQL Server script and the embedded template define the same tables,
// columns, types, widths, nullability, keys and defaults.
TEST(SchemaScript, TemplateMatchesTheScript)
{
    TJ_EMBEDDED_ONLY("the embedded template file data/template.db");
    const auto script = tablesOfScript();
    const auto file = tablesOfFile(tj::test::templateDatabasePath());
    // A lower bound on the table count keeps the comparisons below from passing because the
    // regular expressions matched nothing.
    ASSERT_GE(script.size(), 40u);
    QStringList scriptNames, fileNames;
    // std::map orders its keys, so both name lists come out in the same sorted order and can be
    // compared directly.
    for (const auto& [n, c] : script) scriptNames << n;
    for (const auto& [n, c] : file) fileNames << n;
    ASSERT_EQ(scriptNames, fileNames);

    tj::db::SqliteConnection conn(tj::test::templateDatabasePath());
    conn.open();
    for (const auto& [table, cols] : script) {
        SCOPED_TRACE(table.toStdString());
        const auto& fcols = file.at(table);
        const auto declared = conn.tableColumns(table);
        ASSERT_EQ(cols.size(), fcols.size());
        // All three views must list the same number of columns, since they are compared by index.
        ASSERT_EQ(cols.size(), declared.size());
        for (std::size_t i = 0; i < cols.size(); ++i) {
            SCOPED_TRACE(cols[i].name.toStdString());
            EXPECT_EQ(cols[i].name, fcols[i].name);
            EXPECT_EQ(cols[i].name, declared[i].name);
            // An identity is SQLite's 64-bit row id whatever its declared width.
            if (!cols[i].identity) {
                EXPECT_EQ(cols[i].type, declared[i].type);
            }
            EXPECT_EQ(cols[i].width, declared[i].width);
            EXPECT_EQ(cols[i].identity, declared[i].identity);
            // The file reports an identity column through its key flag rather than necessarily
            // through notnull, so either flag counts as not null on that side.
            EXPECT_EQ(cols[i].notNull || cols[i].identity, fcols[i].notNull || fcols[i].pk);
            // Exactly the column named id is the declared primary key in every table.
            EXPECT_EQ(cols[i].name == QLatin1String("id"), declared[i].primaryKey);
            EXPECT_EQ(cols[i].hasDefault, fcols[i].hasDefault);
            // Defaults of getdate() are checked for presence only; their text is not compared.
            if (cols[i].hasDefault && cols[i].defaultValue != QLatin1String("getdate()")) {
                EXPECT_EQ(cols[i].defaultValue, fcols[i].defaultValue);
            }
        }
    }
}

// The database the same script builds on the PostgreSQL server has exactly
// the tables, columns (types, widths, identities, keys, nullability),
// defaults and indexes of the embedded template.
TEST(SchemaScript, ServerDatabaseMatchesTheEmbeddedTemplate)
{
    if (!tj::test::onServer())
        GTEST_SKIP() << "compares the test run's PostgreSQL database with the embedded template";
    // The test run's PostgreSQL database and the embedded template are opened side by side.
    tj::test::TestDatabase server;
    tj::db::Connection& pg = server.connection();
    tj::db::SqliteConnection embedded(tj::test::templateDatabasePath());
    embedded.open();

    const auto file = tablesOfFile(tj::test::templateDatabasePath());
    QStringList fileTables, serverTables;
    // PostgreSQL returns the names in lower case, so the template's names are lowered and then
    // sorted before the comparison.
    for (const auto& [name, cols] : file)
        fileTables << name.toLower();
    for (const auto& row : pg.queryNative(QStringLiteral("select tablename from pg_tables where schemaname = 'public' order by tablename")).rows)
        serverTables << row[0].toString();
    fileTables.sort();
    ASSERT_EQ(serverTables, fileTables);

    // A default as either database reports it: without casts, parentheses and quotes.
    auto serverDefault = [](QString d) {
        // Casts such as ::character varying or ::numeric(10,2) are cut out, so '未检'::character
        // varying becomes '未检' and then 未检.
        static const QRegularExpression cast(QStringLiteral("::[a-z_ ]+(\\(\\d+(,\\d+)?\\))?"));
        d.remove(cast);
        return normalizedDefault(d);
    };
    for (const auto& [table, fcols] : file) {
        SCOPED_TRACE(table.toStdString());
        const auto mine = embedded.tableColumns(table);
        const auto theirs = pg.tableColumns(table);
        ASSERT_EQ(mine.size(), theirs.size());
        QMap<QString, QString> defaults;
        // The server's defaults of this table, keyed by column name; identity columns are left out
        // through attidentity = ''.
        for (const auto& row : pg.queryNative(SqlText::format(
                 "select a.attname, pg_get_expr(d.adbin, d.adrelid) from pg_attrdef d inner join pg_attribute a "
                 "on a.attrelid = d.adrelid and a.attnum = d.adnum where d.adrelid = '%s'::regclass and a.attidentity = ''",
                 table.toLower())).rows)
            defaults.insert(row[0].toString(), serverDefault(row[1].toString()));
        for (std::size_t i = 0; i < mine.size(); ++i) {
            SCOPED_TRACE(mine[i].name.toStdString());
            // The server reports lower-case names, so only the template's side is lowered.
            EXPECT_EQ(mine[i].name.toLower(), theirs[i].name);
            EXPECT_EQ(mine[i].type, theirs[i].type);
            EXPECT_EQ(mine[i].width, theirs[i].width);
            EXPECT_EQ(mine[i].identity, theirs[i].identity);
            EXPECT_EQ(mine[i].primaryKey, theirs[i].primaryKey);
            EXPECT_EQ(mine[i].notNull, theirs[i].notNull);
            // A column without a default expects an empty text, which is also what value() returns
            // for a column missing from the map. Blanks before an opening parenthesis are removed
            // from the template's text only, as the server's text is compared without them.
            const QString expected = fcols[i].hasDefault ? fcols[i].defaultValue : QString();
            EXPECT_EQ(QString(expected).replace(QStringLiteral(" ("), QStringLiteral("(")).toStdString(),
                      defaults.value(theirs[i].name).toStdString());
        }
    }

    // Indexes: name, table, uniqueness and columns (the primary keys are the tables' own).
    QStringList fileIndexes, serverIndexes;
    // Rows with non-null sql are the indexes written in the schema. The automatic ones SQLite
    // makes for UNIQUE and key constraints have no sql and are skipped.
    for (const auto& row : embedded.query(QStringLiteral("select name, tbl_name from sqlite_master where type = 'index' and sql is not null")).rows) {
        const QString name = row[0].toString();
        QStringList cols;
        // Key columns in index order, joined with commas to match the server side.
        for (const auto& c : embedded.query(QStringLiteral("select name from pragma_index_info('%1') order by seqno").arg(name)).rows)
            cols << c[0].toString();
        const bool unique = embedded.scalar(QStringLiteral("select \"unique\" from pragma_index_list('%1') where name = '%2'")
                                                .arg(row[1].toString(), name)).toInteger() != 0;
        // Each index becomes one line such as name on table (a,b) unique, lower-cased to meet the
        // server's names.
        fileIndexes << QStringLiteral("%1 on %2 (%3)%4").arg(name.toLower(), row[1].toString().toLower(), cols.join(QLatin1Char(',')),
                                                              unique ? QStringLiteral(" unique") : QString());
    }
    // The server's non-primary indexes of public tables, with their columns in key order through
    // unnest with ordinality.
    for (const auto& row : pg.queryNative(QStringLiteral(
             "select c.relname, t.relname, i.indisunique, (select string_agg(a.attname, ',' order by k.n) from "
             "unnest(i.indkey) with ordinality k(attnum, n) join pg_attribute a on a.attrelid = t.oid and a.attnum = k.attnum) "
             "from pg_index i join pg_class c on c.oid = i.indexrelid join pg_class t on t.oid = i.indrelid "
             "join pg_namespace s on s.oid = t.relnamespace where s.nspname = 'public' and not i.indisprimary")).rows)
        serverIndexes << QStringLiteral("%1 on %2 (%3)%4").arg(row[0].toString(), row[1].toString(), row[3].toString(),
                                                                row[2].toInteger() ? QStringLiteral(" unique") : QString());
    // Sorting both lists makes the comparison ignore the order in which the catalogues return
    // indexes.
    fileIndexes.sort();
    serverIndexes.sort();
    EXPECT_EQ(serverIndexes, fileIndexes);
}

// A server database made by an earlier version of the program (examination
// numbers under the case-insensitive collation, a CHECK constraint per text
// width) is brought up to date by the first workstation that opens it, its
// rows kept and its widths still checked.
TEST(SchemaScript, AServerDatabaseOfAnEarlierVersionIsBroughtUpToDateWhenOpened)
{
    if (!tj::test::onServer())
        GTEST_SKIP() << "a database on the test run's PostgreSQL server";
    tj::test::ServerDatabase server(tj::test::ServerDatabase::Content::Template);
    // Counts tjhao columns of ordinary tables in the current schema whose collation is not C; the
    // template has none.
    const QString notBytewise = QStringLiteral(
        "select count(*) from pg_attribute a inner join pg_class c on c.oid = a.attrelid where a.attname = 'tjhao' "
        "and c.relkind = 'r' and c.relnamespace = current_schema()::regnamespace and a.attcollation <> 'pg_catalog.\"C\"'::regcollation");
    {
        tj::db::PgOptions o;
        // The first connection has requireSupport cleared. The statements below then give the
        // database the earlier shape: two tjhao columns under a case-insensitive collation without
        // their width triggers, a row under 3-7, a CHECK in place of the width trigger of
        // tjian_dwei, and a support version of 2.
        o.requireSupport = false;
        auto old = server.connect(o);
        EXPECT_EQ(old->queryNative(notBytewise).rows[0][0].toInteger(), 0);
        old->executeNative(QStringLiteral(
            "DROP TRIGGER zz_tj_width ON tjian_jguo_zjian; DROP TRIGGER zz_tj_width ON tjian_dy_djdan;"
            " ALTER TABLE tjian_jguo_zjian ALTER COLUMN tjhao TYPE tj_varchar COLLATE chinese_prc_ci_as;"
            " ALTER TABLE tjian_dy_djdan ALTER COLUMN tjhao TYPE tj_varchar COLLATE chinese_prc_ci_as;"
            " INSERT INTO tjian_dy_djdan(tjhao) VALUES ('3-7');"
            " DROP TRIGGER zz_tj_width ON tjian_dwei;"
            " ALTER TABLE tjian_dwei ADD CHECK (octet_length(bzhu) <= 200 OR tj_width(bzhu, 200, 0, 'tjian_dwei', 'bzhu'));"
            " CREATE OR REPLACE FUNCTION tj_support_version() RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT 2 $$"));
        // Both altered columns now use the other collation.
        ASSERT_EQ(old->queryNative(notBytewise).rows[0][0].toInteger(), 2);
    }
    // A connection with default options plays the first workstation of the current version and is
    // expected to bring everything up to date.
    auto c = server.connect();
    EXPECT_EQ(c->queryNative(notBytewise).rows[0][0].toInteger(), 0);
    // The row inserted under the old collation survives the change.
    EXPECT_EQ(c->scalar(QStringLiteral("select count(*) from tjian_dy_djdan where tjhao = '3-7'")).toInteger(), 1);
    EXPECT_EQ(c->queryNative(QStringLiteral("select tj_support_version()")).rows[0][0].toInteger(),
              tj::db::PgConnection::supportVersion());
    // No CHECK constraint calling tj_width is left, yet the width of bzhi is still enforced below.
    EXPECT_EQ(c->queryNative(QStringLiteral("select count(*) from pg_constraint where pg_get_constraintdef(oid) like '%tj_width(%'"))
                  .rows[0][0].toInteger(),
              0);
    c->execute(QStringLiteral("insert into tjian_dwei(mcheng, bzhu) values('单位', '备注')"));
    try {
        // 101 copies of one character, counted as two bytes each, make 202 bytes, above the 200 of
        // bzhu. The update must therefore fail with the truncation message and leave 备注 in place.
        c->execute(SqlText::format("update tjian_dwei set bzhu = '%s' where mcheng = '单位'", QString(101, QChar(0x957F))));
        ADD_FAILURE() << "a remark of 202 bytes was stored";
    } catch (const tj::db::SqlError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("String or binary data would be truncated in table 'tjian_dwei', column 'bzhu'."));
    }
    EXPECT_EQ(c->scalar(QStringLiteral("select bzhu from tjian_dwei where mcheng = '单位'")).toString(), QStringLiteral("备注"));
}

// ---------------------------------------------------------------- defaults

class SchemaDefaults : public DbTest {};

// Rows inserted with only the columns the windows name get the values other
// windows select by.
TEST_F(SchemaDefaults, RowsInsertedWithTheNamedColumnsOnly)
{
    struct Case {
        const char* insert;
        const char* select;
        QStringList expected;
    };
    // Each insert names only the columns one window writes, and the select reads the defaulted
    // columns other windows filter on. The case expressions turn a null time into the text null so
    // it can be compared.
    const Case cases[] = {
        {"insert into tjian_sfei_main(tjhao, ryid, tjlbid, jzlxing, jzbzhi, jzsjian, tcid, sfyid, sfyuan, sfsjian, tjfqid) "
         "values('0-1', 1, 1, 2, 0, NULL, 0, 1, '王红', '2024-05-06 08:30:00', 1)",
         "select tjztai, jgbzhi, zjbzhi, zxbzhi, case when zxsjian is null then 'null' end, case when tjsjian is null then 'null' end "
         "from tjian_sfei_main where tjhao='0-1'",
         {"未检", "0", "0", "0", "null", "null"}},
        {"insert into tjian_sfei_sub(sfid, zhxmid, ysje, zkou, ssje) values(1, 1, 20, 1, 20)",
         "select hsbzhi, zjbzhi, case when zjsjian is null then 'null' end from tjian_sfei_sub", {"1", "0", "null"}},
        {"insert into tjian_ryuan(xming, xbie) values('张三', '男')",
         "select dwid, djbzhi from tjian_ryuan where xming='张三'", {"0", "0"}},
        {"insert into tjian_tcan_main(mcheng, jge) values('入职套餐', 150)",
         "select bzhi, dwid from tjian_tcan_main where mcheng='入职套餐'", {"启用", "0"}},
        {"insert into tjian_jguo(tjhao, zhxmid, xmid, xhao, jcjguo, dwei, ckxxian, cksxian, zcjguo, xxtshi, sxtshi) "
         "values('0-1', 1, 1, 1, '', 'g/L', '130', '175', '', '偏低', '偏高')",
         "select jcbzhi, ycbzhi, isnull(tjysid, -1) from tjian_jguo where tjhao='0-1'", {"0", "0", "-1"}},
        {"insert into tjian_dwei(mcheng) values('华信科技有限公司')",
         "select maxtjhao from tjian_dwei where mcheng='华信科技有限公司'", {"0"}},
        {"insert into tjian_zhxmu_sub(zhxmid, xmid) values(7, 8)", "select bzhi from tjian_zhxmu_sub where zhxmid=7", {"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insert);
        db.execute(QString::fromUtf8(c.insert));
        const auto rs = db.query(QString::fromUtf8(c.select));
        // Each select must find exactly the one row just inserted.
        ASSERT_EQ(rs.rows.size(), 1u);
        QStringList got;
        for (const auto& v : rs.rows[0])
            got << str(v);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(SchemaDefaults, PrintLogsRecordThePrintTime)
{
    // Only tjhao is given, so dysjian can come only from its default.
    db.execute(QStringLiteral("insert into tjian_dy_djdan(tjhao) values('12-37') "));
    const auto t = db.scalar(QStringLiteral("select dysjian from tjian_dy_djdan where tjhao='12-37'")).toDateTime();
    ASSERT_TRUE(t.isValid());
    // Allowing 60 seconds covers a server clock slightly apart from the test machine's.
    EXPECT_LE(qAbs(t.secsTo(QDateTime::currentDateTime())), 60);
}

// ---------------------------------------------------------------- uniqueness

class SchemaUniqueness : public DbTest {};

TEST_F(SchemaUniqueness, DuplicatesAreRefusedAndTheFirstRowStays)
{
    struct Case {
        const char* insert;
        const char* count;
    };
    // Each insert runs twice: the second must fail on a unique key and the count stays 1. The
    // cases cover examination numbers, accounts, item memberships, chief summaries and department
    // summaries.
    const Case cases[] = {
        {"insert into tjian_sfei_main(tjhao, ryid) values('3-15', 1)", "select count(*) from tjian_sfei_main where tjhao='3-15'"},
        {"insert into pub_yhu(zhao, xming) values('wangh', '王红')", "select count(*) from pub_yhu where zhao='wangh'"},
        {"insert into tjian_zhxmu_sub(zhxmid, xmid, bzhi) values(5, 9, 1)", "select count(*) from tjian_zhxmu_sub where zhxmid=5 and xmid=9"},
        {"insert into tjian_jguo_zjian(tjhao, tjzjie) values('3-15', '未见异常')", "select count(*) from tjian_jguo_zjian where tjhao='3-15'"},
        {"insert into tjian_jguo_xjie(ksid, tjhao, xjie) values(2, '3-15', '未见异常')", "select count(*) from tjian_jguo_xjie where tjhao='3-15'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insert);
        db.execute(QString::fromUtf8(c.insert));
        EXPECT_THROW(db.execute(QString::fromUtf8(c.insert)), tj::db::SqlError);
        EXPECT_EQ(db.scalar(QString::fromUtf8(c.count)).toInteger(), 1);
    }
    // The administrator's account is taken already.
    EXPECT_THROW(db.execute(QStringLiteral("insert into pub_yhu(zhao, xming) values('admin', '李四')")), tj::db::SqlError);
}

// Two workstations issuing the same number: the second registration fails
// as a whole and leaves nothing behind.
TEST_F(SchemaUniqueness, SecondRegistrationUnderTheSameNumberRollsBack)
{
    const int ks = db.addDepartment(QStringLiteral("检验科"), 12);
    const int hb = db.addItem({.ksid = ks, .name = QStringLiteral("血红蛋白"), .unit = QStringLiteral("g/L")});
    const int zh = db.addCombinedItem({.ksid = ks, .name = QStringLiteral("血常规"), .price = 20, .members = {hb}});
    const int a = db.addPerson({.name = QStringLiteral("张三")});
    const int b = db.addPerson({.name = QStringLiteral("李四")});
    db.addVisit({.ryid = a, .tjhao = QStringLiteral("0-1"), .zhxmids = {zh}});
    // A second connection stands for the other workstation and reads the outcome.
    auto other = db.openAnother();
    // The same number for a second person fails. The other connection sees only the first visit's
    // rows, one main row, one charged item and one result for the single member item. Person b's
    // djbzhi stays 0, so the whole registration rolled back.
    EXPECT_THROW(db.addVisit({.ryid = b, .tjhao = QStringLiteral("0-1"), .zhxmids = {zh}}), tj::db::SqlError);
    EXPECT_EQ(other->scalar(QStringLiteral("select count(*) from tjian_sfei_main")).toInteger(), 1);
    EXPECT_EQ(other->scalar(QStringLiteral("select count(*) from tjian_sfei_sub")).toInteger(), 1);
    EXPECT_EQ(other->scalar(QStringLiteral("select count(*) from tjian_jguo")).toInteger(), 1);
    EXPECT_EQ(other->scalar(SqlText::format("select djbzhi from tjian_ryuan where id=%d", b)).toInteger(), 0);
}

// ---------------------------------------------------------------- trigger

class ResultTrigger : public DbTest {
protected:
    // Two items in one combined item and two persons each registered for it, so every visit has
    // one result row per item.
    void SetUp() override
    {
        ks = db.addDepartment(QStringLiteral("一般检查"));
        const int sg = db.addItem({.ksid = ks, .name = QStringLiteral("身高"), .unit = QStringLiteral("cm")});
        const int tz = db.addItem({.ksid = ks, .name = QStringLiteral("体重"), .unit = QStringLiteral("kg")});
        zh = db.addCombinedItem({.ksid = ks, .name = QStringLiteral("一般检查"), .price = 10, .members = {sg, tz}});
        const int a = db.addPerson({.name = QStringLiteral("张三")});
        const int b = db.addPerson({.name = QStringLiteral("李四"), .sex = QStringLiteral("女")});
        db.addVisit({.ryid = a, .tjhao = QStringLiteral("0-1"), .zhxmids = {zh}});
        db.addVisit({.ryid = b, .tjhao = QStringLiteral("0-2"), .zhxmids = {zh}});
    }
    // Returns state, result flag and examination time, the time in style 120 (yyyy-mm-dd hh:mi:ss)
    // or the text null.
    QStringList visit(const char* tjhao)
    {
        const auto rs = db.query(SqlText::format(
            "select tjztai, jgbzhi, isnull(convert(varchar(19), tjsjian, 120), 'null') from tjian_sfei_main where tjhao='%s'", tjhao));
        return {str(rs.rows.at(0)[0]), str(rs.rows.at(0)[1]), str(rs.rows.at(0)[2])};
    }
    // Saves a result of 170 as examined by one doctor at the given time, for the item picked by
    // name.
    void save(const char* tjhao, const char* item, const char* time)
    {
        db.execute(SqlText::format(
            "update tjian_jguo set jcjguo='170', jcbzhi=1, tjysid=1, tjysheng='张毅', tjsjian='%s' "
            "where tjhao='%s' and xmid=(select id from tjian_xmu where mcheng='%s')", time, tjhao, item));
    }
    int ks = 0;
    int zh = 0;
};

TEST_F(ResultTrigger, FirstSavedResultPutsTheVisitUnderExamination)
{
    EXPECT_EQ(visit("0-1"), (QStringList{"未检", "0", "null"}));
    // A change that examines nothing (a refreshed limit) leaves the visit alone.
    db.execute(QStringLiteral("update tjian_jguo set cksxian='180' where tjhao='0-1'"));
    EXPECT_EQ(visit("0-1"), (QStringList{"未检", "0", "null"}));

    // The first examined result sets 检中, the flag and its own tjsjian on that visit only; the
    // other visit is untouched.
    save("0-1", "身高", "2024-05-06 09:15:00");
    EXPECT_EQ(visit("0-1"), (QStringList{"检中", "1", "2024-05-06 09:15:00"}));
    EXPECT_EQ(visit("0-2"), (QStringList{"未检", "0", "null"}));

    // Later results keep the time of the first one.
    save("0-1", "体重", "2024-05-06 10:40:00");
    EXPECT_EQ(visit("0-1"), (QStringList{"检中", "1", "2024-05-06 09:15:00"}));
}

TEST_F(ResultTrigger, CompletedVisitStaysCompleted)
{
    save("0-1", "身高", "2024-05-06 09:15:00");
    // The visit is marked finished as 检完 by hand, and the next saved result must not set it back
    // to 检中.
    db.execute(QStringLiteral("update tjian_sfei_main set zjbzhi=1, tjztai='检完' where tjhao='0-1'"));
    save("0-1", "体重", "2024-05-07 08:00:00");
    EXPECT_EQ(visit("0-1"), (QStringList{"检完", "1", "2024-05-06 09:15:00"}));
}

TEST_F(ResultTrigger, ResultInsertedAsExaminedCountsWithTheServerTime)
{
    // An insert with jcbzhi=1 but no time stamps the visit with the server's current time.
    db.execute(SqlText::format(
        "insert into tjian_jguo(tjhao, zhxmid, xmid, xhao, jcjguo, jcbzhi) values('0-2', %d, 1, 1, '165', 1)", zh));
    const QStringList v = visit("0-2");
    EXPECT_EQ(v.mid(0, 2), (QStringList{"检中", "1"}));
    // The style-120 text is parsed back into a time to compare with the test clock.
    const QDateTime t = QDateTime::fromString(v[2], QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(t.isValid()) << v[2].toStdString();
    EXPECT_LE(qAbs(t.secsTo(QDateTime::currentDateTime())), 60);
}

// ---------------------------------------------------------------- first rows

class FirstRows : public DbTest {};

TEST_F(FirstRows, AdministratorLogsInWithEmptyPasswordAndHoldsEveryMenuEntry)
{
    // The login list and the login check.
    const auto users = db.query(QStringLiteral("select * from pub_yhu where qxian like '%M1%' "));
    // The qxian filter must find the administrator alone.
    ASSERT_EQ(users.rows.size(), 1u);
    EXPECT_EQ(str(users.value(0, QStringLiteral("zhao"))), QStringLiteral("admin"));
    // The login check compares the stored mma with the encryption of the typed password, and the
    // encryption of an empty password is expected to be empty.
    const QString typed = tj::common::DesEncryptToHex(QString(), QStringLiteral("pvkoda"));
    EXPECT_EQ(str(users.value(0, QStringLiteral("mma"))), typed);
    EXPECT_TRUE(typed.isEmpty());
    const int admin = db.administratorId();
    // The administrator's kshi must point to a department with a non-blank name, and M1 must have
    // a name in his_qxzhi.
    const QString dept = str(db.scalar(SqlText::format("select mcheng from pub_kshi where id=%d", int(users.value(0, QStringLiteral("kshi")).toInteger()))));
    EXPECT_FALSE(dept.trimmed().isEmpty());
    EXPECT_FALSE(str(db.scalar(QStringLiteral("select mcheng from his_qxzhi where zhi='M1' "))).isEmpty());

    // The user windows list users of departments of categories 11 to 13.
    EXPECT_EQ(db.query(QStringLiteral("select * from pub_yhu a inner join pub_kshi b on b.id=a.kshi where b.kslbie in (11,12,13) order by a.kshi,a.xhao")).rows.size(), 1u);

    // Every menu entry of the registry is granted, and the registry holds the whole menu.
    const auto missing = db.query(SqlText::format(
        "select qxcdan from his_qxcdan c where qxzhi='M1' and not exists "
        "(select * from pub_yhqxian g where g.yhid=%d and g.qxzhi='M1' and g.qxcdan=c.qxcdan)", admin));
    // Any registry entry of M1 without a grant to the administrator would be listed here.
    EXPECT_TRUE(missing.rows.empty());
    // 79 entries in all, 8 of them top-level with two-character codes.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from his_qxcdan where qxzhi='M1'")).toInteger(), 79);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from his_qxcdan where qxzhi='M1' and len(qxcdan)=2")).toInteger(), 8);
    // Captions are compared exactly, including the full-width blank at the end of 0503.
    const struct { const char* code; const char* caption; } entries[] = {
        {"0104", "团检登记"}, {"0503", "收费员月结　"}, {"0608", "数据字典"}, {"060811", "人员类别"}, {"0704", "用户授权"}, {"0802", "退出"}};
    for (const auto& e : entries)
        EXPECT_EQ(str(db.scalar(SqlText::format("select cdmcheng from his_qxcdan where qxzhi='M1' and qxcdan='%s'", e.code))),
                  QString::fromUtf8(e.caption)) << e.code;
    // A sub-menu is shown through the grants below it.
    EXPECT_FALSE(db.query(SqlText::format("select * from pub_yhqxian where yhid=%d and qxzhi='%s' and qxcdan like '%s%%' and len(qxcdan)>%d ",
                                          admin, "M1", "0608", 4)).rows.empty());
}

TEST_F(FirstRows, CategoriesAndListsExist)
{
    // The three user categories must be named, the sex list holds two rows and the year-end
    // setting starts at 0.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from pub_kslbie where id in (11,12,13) and mcheng<>''")).toInteger(), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from pub_xbie")).toInteger(), 2);
    EXPECT_GE(db.scalar(QStringLiteral("select count(*) from pub_yhlbie")).toInteger(), 2);
    EXPECT_EQ(str(db.scalar(QStringLiteral("select zhi from his_xtszhi where bzhu='YearEnd' "))), QStringLiteral("0"));
    // The catalogue starts empty.
    for (const char* t : {"tjian_xmu", "tjian_zhxmu_main", "tjian_dwei", "tjian_ryuan", "tjian_sfei_main", "tjian_csszhi"})
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))).toInteger(), 0) << t;
}

// ---------------------------------------------------------------- demonstration data

class DemoData : public DemoDbTest {};

// The demonstration data is checked against rules the windows assume: membership rows per
// department item, names that other rows use as references, package prices, advice per automatic
// finding and settlement types.
TEST_F(DemoData, CatalogueIsConsistent)
{
    // All nine dictionaries are filled.
    for (const char* t : {"tjian_rylbie", "tjian_tjlbie", "tjian_tjfqu", "tjian_jblbie", "tjian_zcjguo", "tjian_dwxzhi",
                          "tjian_dwlbie", "tjian_fbie", "tjian_zhxmu_lbie"})
        EXPECT_GE(db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))).toInteger(), 3) << t;
    // Every combined item carries one membership row per item of its
    // department and at least one selected member of that department.
    EXPECT_TRUE(db.query(QStringLiteral(
        "select z.mcheng from tjian_zhxmu_main z where "
        " (select count(*) from tjian_zhxmu_sub s where s.zhxmid=z.id) <> (select count(*) from tjian_xmu x where x.ksid=z.ksid)"
        " or not exists (select * from tjian_zhxmu_sub s inner join tjian_xmu x on x.id=s.xmid where s.zhxmid=z.id and s.bzhi=1 and x.ksid=z.ksid)"))
        .rows.empty());
    // Names the catalogue refers to by name exist.
    EXPECT_TRUE(db.query(QStringLiteral(
        "select mcheng from tjian_zhxmu_main where lbie not in (select mcheng from tjian_zhxmu_lbie) or fbie not in (select mcheng from tjian_fbie)")).rows.empty());
    // Every row of tjian_zdjlyjyi names a jblbie present in tjian_jblbie.
    EXPECT_TRUE(db.query(QStringLiteral("select zyzduan from tjian_zdjlyjyi where jblbie not in (select mcheng from tjian_jblbie)")).rows.empty());
    // Packages cost less than their parts; the unit packages belong to units.
    EXPECT_TRUE(db.query(QStringLiteral(
        "select t.mcheng from tjian_tcan_main t where t.jge >= (select sum(z.sfjge) from tjian_tcan_sub s inner join tjian_zhxmu_main z on z.id=s.zhxmid where s.tcid=t.id)")).rows.empty());
    // At least two packages belong to units, and at least two packages without a unit are enabled.
    EXPECT_GE(db.scalar(QStringLiteral("select count(*) from tjian_tcan_main where dwid in (select id from tjian_dwei)")).toInteger(), 2);
    EXPECT_GE(db.scalar(QStringLiteral("select count(*) from tjian_tcan_main where dwid=0 and bzhi='启用'")).toInteger(), 2);
    // The findings produced automatically have an entry with advice.
    for (const char* d : {"肥胖", "超重", "体重偏低", "血压偏高", "血压偏低", "空腹血糖偏高", "脂肪肝"})
        EXPECT_EQ(db.scalar(SqlText::format("select count(*) from tjian_zdjlyjyi where zyzduan='%s' and jyi like '_%%'", d)).toInteger(), 1) << d;
    // Settlement types: one unit pays at registration, one on account; both have staff.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(distinct jzlxing) from tjian_dwei where id in (select dwid from tjian_ryuan)")).toInteger(), 2);
    // At least one person belongs to no unit (dwid 0).
    EXPECT_GE(db.scalar(QStringLiteral("select count(*) from tjian_ryuan where dwid=0")).toInteger(), 1);
}

TEST_F(DemoData, NumericLimitsArePlausible)
{
    const auto rs = db.query(QStringLiteral(
        "select mcheng, ckxxian1, cksxian1, ckxxian2, cksxian2, dwei from tjian_xmu where szjgbzhi=1"));
    // At least 20 items with szjgbzhi=1, so the loop checks real data.
    ASSERT_GE(rs.rows.size(), 20u);
    for (const auto& row : rs.rows) {
        SCOPED_TRACE(row[0].toString().toStdString());
        // Columns 1 and 2 are the first pair of limits, 3 and 4 the second. A missing lower limit
        // counts as 0 and a missing upper limit as 1e9, so 130 and 175 pass and an empty pair
        // passes, but equal limits fail.
        for (int pair : {1, 3}) {
            const QString lo = row[pair].toString(), hi = row[pair + 1].toString();
            bool okLo = true, okHi = true;
            const double l = lo.isEmpty() ? 0 : lo.toDouble(&okLo);
            const double h = hi.isEmpty() ? 1e9 : hi.toDouble(&okHi);
            EXPECT_TRUE(okLo && okHi);
            EXPECT_LT(l, h);
        }
    }
    // Sex-specific limits, as a laboratory prints them.
    const auto hb = db.query(QStringLiteral("select ckxxian1, cksxian1, ckxxian2, cksxian2, dwei from tjian_xmu where mcheng='血红蛋白'"));
    ASSERT_EQ(hb.rows.size(), 1u);
    QStringList got;
    for (const auto& v : hb.rows[0]) got << str(v);
    EXPECT_EQ(got, (QStringList{"130", "175", "115", "150", "g/L"}));
}

// The search codes are those the maintenance windows would compute.
TEST_F(DemoData, SearchCodesMatchThePinyinInitials)
{
    // Each entry names a table and its name column; every row's pyjma must equal PinyinCode of
    // that name with the arguments 4 and 255.
    const char* tables[][2] = {{"pub_kshi", "mcheng"}, {"tjian_xmu", "mcheng"}, {"tjian_zhxmu_main", "mcheng"},
                               {"tjian_tcan_main", "mcheng"}, {"tjian_dwei", "mcheng"}, {"tjian_ryuan", "xming"},
                               {"pub_yhu", "xming"}, {"tjian_cjjguo", "jguo"}, {"tjian_zdjlyjyi", "zyzduan"},
                               {"tjian_rylbie", "mcheng"}, {"tjian_zcjguo", "mcheng"}};
    for (const auto& t : tables) {
        const auto rs = db.query(QStringLiteral("select %1, pyjma from %2").arg(QLatin1String(t[1]), QLatin1String(t[0])));
        for (const auto& row : rs.rows)
            EXPECT_EQ(str(row[1]), tj::common::PinyinCode(str(row[0]), 4, 255)) << t[0] << " " << str(row[0]).toStdString();
    }
}

// A demo person registered with a package gets result rows with the limits of her sex.
TEST_F(DemoData, RegisteringAStaffMemberUsesHerLimits)
{
    // The unit's women's package supplies at least ten combined items for the demonstration
    // person.
    const int ry = int(db.scalar(QStringLiteral("select id from tjian_ryuan where xming='孙婷'")).toInteger());
    const auto zh = db.query(QStringLiteral(
        "select s.zhxmid from tjian_tcan_sub s inner join tjian_tcan_main t on t.id=s.tcid where t.mcheng='华信科技员工套餐（女）'"));
    std::vector<int> ids;
    for (const auto& r : zh.rows) ids.push_back(int(r[0].toInteger()));
    ASSERT_GE(ids.size(), 10u);
    db.addVisit({.ryid = ry, .tjhao = QStringLiteral("2-1"), .zhxmids = ids});
    const auto hb = db.query(QStringLiteral(
        "select a.ckxxian, a.cksxian, a.jcjguo from tjian_jguo a inner join tjian_xmu b on b.id=a.xmid where a.tjhao='2-1' and b.mcheng='血红蛋白'"));
    ASSERT_EQ(hb.rows.size(), 1u);
    // Her 血红蛋白 row takes 115 to 150, the second pair of limits, rather than 130 to 175, and the
    // 心电图 row starts with a preset result text.
    EXPECT_EQ(str(hb.rows[0][0]), QStringLiteral("115"));
    EXPECT_EQ(str(hb.rows[0][1]), QStringLiteral("150"));
    EXPECT_EQ(str(db.scalar(QStringLiteral(
                  "select a.jcjguo from tjian_jguo a inner join tjian_xmu b on b.id=a.xmid where a.tjhao='2-1' and b.mcheng='心电图'"))),
              QStringLiteral("窦性心律，正常心电图"));
}

TEST_F(DemoData, UsersLogInAndSeeTheirEntries)
{
    const auto rs = db.query(QStringLiteral("select * from pub_yhu where qxian like '%M1%' "));
    // At least five users can log in to M1.
    EXPECT_GE(rs.rows.size(), 5u);
    // Every grant names a registered entry, and every user has a department the windows show.
    EXPECT_TRUE(db.query(QStringLiteral("select * from pub_yhqxian g where not exists (select * from his_qxcdan c where c.qxzhi=g.qxzhi and c.qxcdan=g.qxcdan)")).rows.empty());
    EXPECT_TRUE(db.query(QStringLiteral("select zhao from pub_yhu where kshi not in (select id from pub_kshi where kslbie in (11,12,13))")).rows.empty());
    // The doctor account queried here is granted 0201 but no entry under 06.
    const int doctor = int(db.scalar(QStringLiteral("select id from pub_yhu where zhao='zhangy'")).toInteger());
    EXPECT_EQ(db.scalar(SqlText::format("select count(*) from pub_yhqxian where yhid=%d and qxcdan like '06%%'", doctor)).toInteger(), 0);
    EXPECT_EQ(db.scalar(SqlText::format("select count(*) from pub_yhqxian where yhid=%d and qxcdan='0201'", doctor)).toInteger(), 1);
}

TEST_F(DemoData, LoadsOnlyOnce)
{
    const qint64 before = db.scalar(QStringLiteral("select count(*) from tjian_xmu")).toInteger();
    // A second load is refused with SchemaError and changes no rows, leaving the two demonstration
    // units.
    EXPECT_THROW(tj::schema::loadDemoData(db.connection()), tj::schema::SchemaError);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tjian_xmu")).toInteger(), before);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tjian_dwei")).toInteger(), 2);
}

// A centre that set its parameters before loading the demonstration data
// keeps them; the missing ones are added.
TEST(DemoDataOnASetUpCentre, KeepsParametersAlreadySet)
{
    tj::test::TestDatabase db;
    // A parameter set before loading keeps its value; the load adds only missing keys, ending with
    // three rows.
    db.connection().execute(QStringLiteral("insert into tjian_csszhi(jian, zhi) values('体检中心名称', '滨江体检中心')"));
    tj::schema::loadDemoData(db.connection());
    EXPECT_EQ(str(db.connection().scalar(QStringLiteral("select zhi from tjian_csszhi where jian='体检中心名称'"))),
              QStringLiteral("滨江体检中心"));
    EXPECT_EQ(db.connection().scalar(QStringLiteral("select count(*) from tjian_csszhi")).toInteger(), 3);
}

// ---------------------------------------------------------------- creating databases

TEST(CreateDatabase, CopiesTheTemplateAndNeverOverwrites)
{
    TJ_EMBEDDED_ONLY("embedded database files made from the template file");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    // With no template file in data, creation throws.
    EXPECT_THROW(tj::core::CreateDatabase(QStringLiteral("his"), dir.path()), tj::schema::SchemaError);  // no template
    ASSERT_TRUE(QFile::copy(tj::test::templateDatabasePath(), tj::core::LocalFiles::of(dir.path()).templateDatabase()));

    // The new database is data/his.db under the given directory, a copy of the template with its
    // admin user.
    const QString path = tj::core::CreateDatabase(QStringLiteral("his"), dir.path());
    EXPECT_EQ(path, QDir(dir.path()).filePath(QStringLiteral("data/his.db")));
    {
        tj::db::SqliteConnection c(path);
        c.open();
        EXPECT_EQ(str(c.scalar(QStringLiteral("select zhao from pub_yhu"))), QStringLiteral("admin"));
        c.execute(QStringLiteral("insert into tjian_dwei(mcheng) values('东方机械制造有限公司')"));
        c.close();
    }
    // A second creation under the same name is refused and the data stays.
    EXPECT_THROW(tj::core::CreateDatabase(QStringLiteral("his"), dir.path()), tj::schema::SchemaError);
    tj::db::SqliteConnection c(path);
    c.open();
    // The unit inserted before the refused second creation is still there.
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from tjian_dwei")).toInteger(), 1);
}

// A database file deleted by hand leaves its journal files behind; a new
// database of the same name must not replay them.
TEST(CreateDatabase, IgnoresJournalFilesOfADeletedDatabase)
{
    TJ_EMBEDDED_ONLY("journal files of an embedded database file");
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    ASSERT_TRUE(QFile::copy(tj::test::templateDatabasePath(), tj::core::LocalFiles::of(dir.path()).templateDatabase()));
    const QString path = tj::core::CreateDatabase(QStringLiteral("his"), dir.path());
    QByteArray wal;
    {
        tj::db::SqliteConnection c(path);
        c.open();
        c.execute(QStringLiteral("insert into tjian_dwei(mcheng) values('东方机械制造有限公司')"));
        // Right after the insert the write-ahead log holds data, and its bytes are kept to be
        // written back later.
        QFile f(path + QStringLiteral("-wal"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        wal = f.readAll();
        ASSERT_FALSE(wal.isEmpty());
    }
    // Deleting only the main file and writing the saved log back under the same name imitates a
    // database deleted by hand.
    ASSERT_TRUE(QFile::remove(path));
    QFile f(path + QStringLiteral("-wal"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wal);
    f.close();

    tj::core::CreateDatabase(QStringLiteral("his"), dir.path());
    tj::db::SqliteConnection c(path);
    c.open();
    // The new database has no unit yet has the admin user, so the stale log was not applied to it.
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from tjian_dwei")).toInteger(), 0);
    EXPECT_EQ(str(c.scalar(QStringLiteral("select zhao from pub_yhu"))), QStringLiteral("admin"));
}

TEST(CreateDatabase, RefusesNamesThatAreNotPlainFileNames)
{
    // Empty names, paths, an extension, the name template in any case, blanks and semicolons are
    // refused; letters, digits, Chinese characters, underscores and hyphens are accepted.
    for (const char* bad : {"", "../his", "a/b", "a\\b", "his.db", "template", "TEMPLATE", "a b", "x;drop"})
        EXPECT_FALSE(tj::schema::isValidDatabaseName(QString::fromUtf8(bad))) << bad;
    for (const char* good : {"his", "his2023", "his_2023", "体检2023", "Test-1"})
        EXPECT_TRUE(tj::schema::isValidDatabaseName(QString::fromUtf8(good))) << good;
}

// ---------------------------------------------------------------- statements of the windows

// Every statement the windows send (outside their working tables) runs on
// the schema: table and column names, types and implicit conversions agree.
TEST_F(DemoData, StatementsOfTheWindowsRun)
{
    // The statements file lies beside this test in the source tree.
    QFile f(QStringLiteral(TJ_TESTS_DIR "/schema/statements.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    int count = 0;
    // Each non-empty line not starting with -- is one statement run as a query; a failing line is
    // reported with its error and the loop goes on.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        ++count;
        try {
            db.connection().query(line);
        } catch (const std::exception& e) {
            ADD_FAILURE() << line.toStdString() << "\n  -> " << e.what();
        }
    }
    // More than 100 statements shows the file was found and read in full.
    EXPECT_GT(count, 100);
}
