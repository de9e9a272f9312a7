// Connections: transactions, a second connection on the same database, and
// the statement caches.
#include "DbTestSupport.h"

#include "platform/db/SqlText.h"
#include "platform/db/StatementCache.h"

#include <sqlite3.h>

using namespace tj::db;
using tj::db::testing::FreshDb;

namespace {

class ConnectionTest : public FreshDb {
protected:
    void SetUp() override
    {
        FreshDb::SetUp();
        db->execute(QStringLiteral("CREATE TABLE [t] ([id] [int] IDENTITY (1, 1) NOT NULL, [v] [varchar] (10) NULL,"
                                   " CONSTRAINT [PK_t] PRIMARY KEY CLUSTERED ([id]))"));
    }

    // The first column of a statement's rows, in their order, joined by commas.
    QString column(const QString& sql)
    {
        QStringList out;
        for (const auto& row : db->query(sql).rows)
            out << row[0].toString();
        return out.join(QLatin1Char(','));
    }
};

TEST_F(ConnectionTest, RollbackLeavesTheDatabaseAsItWas)
{
    db->execute(QStringLiteral("insert into t(v) values('keep')"));
    {
        Transaction tr(*db);
        db->execute(QStringLiteral("insert into t(v) values('gone')"));
        db->execute(QStringLiteral("update t set v = 'changed' where id = 1"));
        EXPECT_THROW(db->execute(QStringLiteral("insert into t(v) values('much too long')")), SqlError);
        EXPECT_TRUE(db->inTransaction());
    }  // not committed
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(cell(QStringLiteral("select count(*) from t")), QStringLiteral("1"));
    EXPECT_EQ(cell(QStringLiteral("select v from t")), QStringLiteral("keep"));

    // Nested: only the outermost commit commits.
    db->beginTransaction();
    db->beginTransaction();
    db->execute(QStringLiteral("insert into t(v) values('n')"));
    db->commit();
    EXPECT_TRUE(db->inTransaction());
    db->commit();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_THROW(db->commit(), SqlError);
    // Transaction statements in text take the same path.
    db->execute(QStringLiteral("begin tran insert into t(v) values('x') rollback tran"));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from t")), QStringLiteral("2"));
}

TEST_F(ConnectionTest, SecondConnectionSeesCommittedDataAndWaitsForTheWriter)
{
    auto other = openAnother(200);
    db->execute(QStringLiteral("insert into t(v) values('a')"));
    db->beginTransaction();
    db->execute(QStringLiteral("insert into t(v) values('b')"));
    db->execute(QStringLiteral("update t set v = 'a2' where id = 1"));
    EXPECT_EQ(other->scalar(QStringLiteral("select count(*) from t")).toInteger(), 1);  // uncommitted, not seen
    // The writer holds the lock; the other connection gives up after its busy timeout.
    try {
        other->execute(QStringLiteral("update t set v = 'x' where id = 1"));
        ADD_FAILURE() << "wrote past the writer's lock";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.kind(), SqlError::Kind::Busy) << e.what();
    }
    db->commit();
    EXPECT_EQ(other->scalar(QStringLiteral("select count(*) from t")).toInteger(), 2);
    other->execute(QStringLiteral("update t set v = 'x' where id = 1"));
    EXPECT_EQ(cell(QStringLiteral("select v from t where id = 1")), QStringLiteral("x"));
    if (embedded()) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(sqlite().handle(), "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
        sqlite3_finalize(st);
    }
}

TEST_F(ConnectionTest, StatementsDifferingInValuesStillMeanWhatTheySay)
{
    // Values are lifted into parameters so texts share a prepared statement;
    // literals that shape the statement must keep their meaning.
    for (const char* v : {"b", "a", "c"})
        db->execute(SqlText::format("insert into t(v) values('%s')", v));
    EXPECT_EQ(cell(QStringLiteral("select id, v from t order by 2")), QStringLiteral("2"));
    EXPECT_EQ(cell(QStringLiteral("select id, v from t order by 2 desc")), QStringLiteral("3"));
    EXPECT_EQ(db->query(QStringLiteral("select top 2 * from t")).rows.size(), 2u);
    EXPECT_EQ(db->query(QStringLiteral("select top 1 * from t")).rows.size(), 1u);
    EXPECT_EQ(db->query(QStringLiteral("select 5, 'x' as k from t where id = 1")).columns,
              (QStringList{QStringLiteral("5"), QStringLiteral("k")}));
    EXPECT_EQ(cell(QStringLiteral("select v from t where id = 3")), QStringLiteral("c"));
    EXPECT_EQ(cell(QStringLiteral("select v from t where id = 1")), QStringLiteral("b"));
    EXPECT_EQ(cell(QStringLiteral("select convert(varchar(3), 'abcdef')")), QStringLiteral("abc"));
    EXPECT_EQ(cell(QStringLiteral("select convert(varchar(2), 'abcdef')")), QStringLiteral("ab"));
}

TEST_F(ConnectionTest, TableColumnsAsDeclared)
{
    db->execute(QStringLiteral("CREATE TABLE [#j] ([id] [bigint] IDENTITY (1, 1) NOT NULL, [tjhao] [varchar] (50) NOT NULL,"
                               " [je] [money] NULL, [sj] [datetime] NULL, [zp] [image] NULL)"));
    const std::vector<ColumnInfo> cols = db->tableColumns(QStringLiteral("[dbo].[#j]"));
    ASSERT_EQ(cols.size(), 5u);
    EXPECT_TRUE(cols[0].identity && cols[0].primaryKey);
    EXPECT_EQ(cols[0].type, QStringLiteral("bigint"));
    EXPECT_EQ(cols[1].type, QStringLiteral("varchar"));
    EXPECT_EQ(cols[1].width, 50);
    EXPECT_TRUE(cols[1].notNull);
    EXPECT_EQ(cols[2].type, QStringLiteral("money"));
    EXPECT_EQ(cols[3].type, QStringLiteral("datetime"));
    EXPECT_EQ(cols[4].type, QStringLiteral("image"));
    EXPECT_EQ(db->tableColumns(QStringLiteral("t"))[0].type, QStringLiteral("int"));
    EXPECT_TRUE(db->tableColumns(QStringLiteral("nosuch")).empty());
}

TEST_F(ConnectionTest, ParametersAndBlobsRoundTrip)
{
    db->execute(QStringLiteral("CREATE TABLE [p] ([id] [int] IDENTITY (1, 1) NOT NULL, [zpian] [image] NULL, [je] [money] NULL)"));
    const QByteArray jpeg("\xFF\xD8\x00\x01'--", 7);
    db->execute(QStringLiteral("insert into p(zpian, je) values(?, ?)"), {Value(jpeg), Value(0.1)});
    const ResultSet rs = db->query(QStringLiteral("select zpian, je from p where id = ?"), {Value(1)});
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.value(0, QStringLiteral("ZPIAN")).toBlob(), jpeg);
    EXPECT_EQ(rs.value(0, QStringLiteral("je")).type(), Value::Type::Real);
    EXPECT_THROW(db->execute(QStringLiteral("insert into p(je) values(?)"), {}), SqlError);
}

TEST_F(ConnectionTest, RepeatedStatementsReusePreparedStatements)
{
    // The same text many times: one translation and one prepared statement.
    for (int i = 0; i < 200; ++i)
        db->execute(QStringLiteral("insert into t(v) values('same')"));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from t")), QStringLiteral("200"));
    if (embedded()) {
        int current = 0, high = 0;
        sqlite3_db_status(sqlite().handle(), SQLITE_DBSTATUS_STMT_USED, &current, &high, 0);
        EXPECT_GT(current, 0);
        // Many different texts do not grow the cache without bound.
        for (int i = 0; i < 1000; ++i)
            db->execute(SqlText::format("update t set v = '%s' where id = %d", QString::number(i), i));
        int after = 0;
        sqlite3_db_status(sqlite().handle(), SQLITE_DBSTATUS_STMT_USED, &after, &high, 0);
        EXPECT_LT(after, 8 * 1024 * 1024);
        return;
    }
    // The server keeps one prepared statement per statement shape, and no
    // more than the cache holds however many texts come.
    const qint64 prepared = db->scalar(QStringLiteral("select count(*) from pg_prepared_statements")).toInteger();
    for (int i = 0; i < 50; ++i)
        db->execute(SqlText::format("update t set v = '%s' where id = %d", QString::number(i), i));
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from pg_prepared_statements")).toInteger(), prepared + 1);
    for (int i = 0; i < 1000; ++i)
        db->query(QStringLiteral("select count(*) as n%1 from t").arg(i));  // a shape of its own each
    EXPECT_LE(db->scalar(QStringLiteral("select count(*) from pg_prepared_statements")).toInteger(), StatementCache::Limit + 5);
}

// A list grouped by a day made of the time repeats the select list's
// expression in its GROUP BY: with its values lifted it is still one
// statement shape, which the server prepares once for every range (a
// shape it refused would run as each range's own text).
TEST_F(ConnectionTest, AGroupingByAnExpressionOfValuesIsOneShape)
{
    db->execute(QStringLiteral("CREATE TABLE [g] ([id] [int] IDENTITY (1, 1) NOT NULL, [sj] [datetime] NULL)"));
    for (const char* t : {"2026-03-01 08:00:00", "2026-03-01 17:30:00", "2026-03-02 09:00:00", "2026-03-04 10:00:00"})
        db->execute(SqlText::format("insert into g(sj) values('%s')", QString::fromLatin1(t)));
    const auto days = [&](const char* from, const char* to) {
        return column(SqlText::format("select convert(varchar(10), dateadd(day, datediff(day, 0, sj), 0), 120) + ':' + "
                                      "convert(varchar(10), count(*)) from g where sj between '%s' and '%s' group by "
                                      "dateadd(day, datediff(day, 0, sj), 0) order by dateadd(day, datediff(day, 0, sj), 0)",
                                      QString::fromLatin1(from), QString::fromLatin1(to)));
    };
    const auto prepared = [&] {
        return embedded() ? 0 : db->scalar(QStringLiteral("select count(*) from pg_prepared_statements")).toInteger();
    };
    EXPECT_EQ(days("2026-03-01 00:00:00", "2026-03-02 23:59:59"), QStringLiteral("2026-03-01:2,2026-03-02:1"));
    prepared();  // the count's own statement is prepared before it is counted
    const qint64 before = prepared();
    EXPECT_EQ(days("2026-03-02 00:00:00", "2026-03-31 23:59:59"), QStringLiteral("2026-03-02:1,2026-03-04:1"));
    EXPECT_EQ(prepared(), before);  // the second range ran the first one's statement
}

// Examination numbers in a table, in a working table and in copies made by
// select ... into (one taken over, one made from other text) are compared
// with each other, trailing blanks ignored, and sorted as text; the other
// text columns still ignore case.
TEST_F(ConnectionTest, ExaminationNumbersOfTablesWorkingTablesAndCopiesCompareAlike)
{
    db->execute(QStringLiteral("CREATE TABLE [v] ([id] [int] IDENTITY (1, 1) NOT NULL, [tjhao] [varchar] (50) COLLATE Chinese_PRC_CI_AS NULL)"));
    db->execute(QStringLiteral("CREATE TABLE [#w] ([tjhao] [varchar] (50) COLLATE Chinese_PRC_CI_AS NULL, [mcheng] [varchar] (20) NULL)"));
    for (const char* n : {"1-2", "1-10", "0-5"})
        db->execute(SqlText::format("insert into v(tjhao) values('%s')", QString::fromLatin1(n)));
    db->execute(QStringLiteral("insert into #w(tjhao, mcheng) values('1-10 ', 'AB')"));
    db->execute(QStringLiteral("insert into #w(tjhao, mcheng) values('0-5', 'cd')"));
    db->execute(QStringLiteral("select tjhao into #kept from v where id < 3"));
    db->execute(QStringLiteral("select '1-' + convert(varchar(10), id + 8) as tjhao into #made from v"));

    EXPECT_EQ(column(QStringLiteral("select a.tjhao from v a inner join #w b on b.tjhao = a.tjhao order by a.tjhao")),
              QStringLiteral("0-5,1-10"));
    EXPECT_EQ(column(QStringLiteral("select tjhao from v where tjhao in (select tjhao from #kept) order by tjhao")),
              QStringLiteral("1-10,1-2"));
    EXPECT_EQ(column(QStringLiteral("select m.tjhao from #made m inner join v a on a.tjhao = m.tjhao "
                                    "left join #w b on b.tjhao = m.tjhao order by m.tjhao")),
              QStringLiteral("1-10"));
    EXPECT_EQ(column(QStringLiteral("select tjhao from v where tjhao = '1-2  ' or tjhao between '0' and '0-9'")),
              QStringLiteral("1-2,0-5"));
    EXPECT_EQ(column(QStringLiteral("select tjhao from #w where mcheng = 'ab' and tjhao like '1-1%'")), QStringLiteral("1-10 "));
    // Other text of another length in bytes that the collation finds equal.
    db->execute(QStringLiteral("insert into #w(tjhao, mcheng) values('9-9', 'ＡＢ')"));
    EXPECT_EQ(column(QStringLiteral("select b.tjhao from #w a inner join #w b on b.mcheng = a.mcheng where a.tjhao = '1-10' order by b.tjhao")),
              QStringLiteral("1-10 ,9-9"));
}

// A list read without an order of its own comes in the order of the
// table's key, also after a row was changed (the server moves a changed row
// to the end of its table); statements with an order, a grouping or a join
// of their own keep it and still run.
TEST_F(ConnectionTest, APlainListKeepsTheKeyOrderAfterARowIsChanged)
{
    for (const char* v : {"a", "b", "c"})
        db->execute(SqlText::format("insert into t(v) values('%s')", QString::fromLatin1(v)));
    db->execute(QStringLiteral("update t set v = 'a2' where id = 1"));
    db->execute(QStringLiteral("update t set v = 'b2' where id = 2"));
    const std::pair<const char*, const char*> cases[] = {
        {"select * from t", "1,2,3"},
        {"select id, v from [dbo].[t] x with (nolock) where x.id > 0", "1,2,3"},
        {"select id from t as x where v <> 'c' or x.id = 3", "1,2,3"},
        {"select id from t order by id desc", "3,2,1"},
        {"select count(*) from t", "3"},
        {"select distinct len(v) / 100 from t", "0"},
        {"select max(id) from t where id < 3", "2"},
        {"select a.id from t a inner join t b on b.id = 4 - a.id order by b.id", "3,2,1"},
        {"select id from t where id = 2 union select 1", "1,2"},
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(column(QString::fromUtf8(sql)), QString::fromLatin1(expected)) << sql;
}

// A statement first run while its table was nearly empty (and the server's
// statistics said so) gets a new plan as the table grows inside one long
// transaction, instead of reading the whole table at every run.
TEST_F(ConnectionTest, AStatementIsPlannedAgainAsItsTableGrows)
{
    if (embedded())
        GTEST_SKIP() << "the server's plans for prepared statements";
    db->execute(QStringLiteral("CREATE TABLE [g] ([id] [int] IDENTITY (1, 1) NOT NULL, [k] [varchar] (20) NULL, "
                               "CONSTRAINT [PK_g] PRIMARY KEY CLUSTERED ([id]))"));
    db->execute(QStringLiteral("CREATE INDEX [ix_g_k] ON [g]([k])"));
    db->executeNative(QStringLiteral("ANALYZE g"));
    Transaction tr(*db);
    for (int i = 0; i < 400; ++i) {
        for (int j = 0; j < 10; ++j)
            db->executeDeferred(SqlText::format("insert into g(k) values('k%d')", i * 10 + j));
        EXPECT_EQ(db->scalar(SqlText::format("select count(*) from g where k = 'k%d'", i * 10)).toInteger(), 1);
    }
    // Reading the table whole at every run would read 800,000 rows.
    EXPECT_LT(db->queryNative(QStringLiteral("select coalesce(seq_tup_read, 0) from pg_stat_xact_user_tables where relname = 'g'"))
                  .rows[0][0].toInteger(),
              100000);
    tr.commit();
}

// A window makes its working table again with the drop-and-create idiom
// many times a day; whatever the server does to make that cheap, the table
// made again is empty, its identity starts at 1, another definition gives
// other columns, and a dropped table is gone, also when the making was
// rolled back.
TEST_F(ConnectionTest, AWorkingTableMadeAgainIsANewTable)
{
    const QString drop = QStringLiteral("if exists (select * from tempdb.dbo.sysobjects where id = object_id(N'tempdb.dbo.[#w]')) "
                                        "drop table [dbo].[#w] ");
    const QString make = QStringLiteral("CREATE TABLE [#w] ([id] [int] IDENTITY (1, 1) NOT NULL, [v] [varchar] (4) NULL)");
    const auto rows = [&] { return column(QStringLiteral("select cast(id as varchar(10)) + ':' + v from #w order by id")); };
    const auto gone = [&] {
        EXPECT_THROW(db->query(QStringLiteral("select * from #w")), SqlError);
    };
    const auto oid = [&] {
        return embedded() ? 0 : db->queryNative(QStringLiteral("select to_regclass('\"#w\"')::oid")).rows[0][0].toInteger();
    };

    db->execute(drop);
    db->execute(make);
    db->execute(QStringLiteral("insert into #w(v) values('a')"));
    db->execute(QStringLiteral("insert into #w(v) values('b')"));
    const qint64 first = oid();
    db->execute(drop);
    db->execute(make);
    EXPECT_EQ(rows(), QString());
    db->execute(QStringLiteral("insert into #w(v) values('c')"));
    EXPECT_EQ(rows(), QStringLiteral("1:c"));
    EXPECT_THROW(db->execute(QStringLiteral("insert into #w(v) values('abcde')")), SqlError);  // still its width
    if (!embedded()) {
        EXPECT_EQ(oid(), first) << "the server's catalogue is not written again";
    }

    db->execute(drop);
    gone();
    db->execute(make);
    EXPECT_EQ(rows(), QString());

    db->execute(drop);
    db->execute(QStringLiteral("CREATE TABLE [#w] ([id] [int] IDENTITY (1, 1) NOT NULL, [v] [varchar] (4) NULL, [n] [int] NULL)"));
    db->execute(QStringLiteral("insert into #w(v, n) values('d', 5)"));
    EXPECT_EQ(column(QStringLiteral("select n from #w")), QStringLiteral("5"));

    db->execute(drop);
    db->execute(make);
    db->execute(drop);
    {
        Transaction tr(*db);
        db->execute(make);
        db->execute(QStringLiteral("insert into #w(v) values('e')"));
        tr.rollback();
    }
    gone();

    db->execute(make);
    db->execute(QStringLiteral("drop table #w"));
    EXPECT_THROW(db->execute(QStringLiteral("drop table #w")), SqlError);
    gone();
}

}  // namespace

// Statements whose answer is not needed may wait for the next round trip
// (the server backend holds them back): what the program reads afterwards,
// the identity, a refusal and a rollback must be as if each had run at once.
TEST_F(ConnectionTest, HeldBackStatementsAreSeenRefusedAndRolledBackAsIfRunAtOnce)
{
    // Read after written, identity of the last insert, commit.
    db->beginTransaction();
    db->executeDeferred(QStringLiteral("insert into t(v) values('a')"));
    db->executeDeferred(QStringLiteral("insert into t(v) values('b')"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT SCOPE_IDENTITY()")).toInteger(), 2);
    db->executeDeferred(QStringLiteral("update t set v='a2' where id=1"));
    EXPECT_EQ(cell(QStringLiteral("select v from t where id=1")), QStringLiteral("a2"));
    db->executeDeferred(QStringLiteral("insert into t(v) values('c')"));
    db->commit();
    EXPECT_EQ(cell(QStringLiteral("select count(*) from t")), QStringLiteral("3"));

    // A refused statement among them fails the press by the time it
    // commits at the latest; the press's rollback leaves nothing of it.
    try {
        Transaction tr(*db);
        db->executeDeferred(QStringLiteral("insert into t(v) values('d')"));
        db->executeDeferred(QStringLiteral("insert into t(v) values('much too long')"));
        db->executeDeferred(QStringLiteral("insert into t(v) values('e')"));
        tr.commit();
        ADD_FAILURE() << "the refused insert was not reported";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.kind(), SqlError::Kind::Truncation) << e.message().toStdString();
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(cell(QStringLiteral("select count(*) from t")), QStringLiteral("3"));

    // Reported by the next statement at the latest, which did not run.
    {
        Transaction tr(*db);
        db->executeDeferred(QStringLiteral("insert into t(v) values('f')"));
        EXPECT_THROW(
            {
                db->executeDeferred(QStringLiteral("insert into t(v) values('much too long')"));
                db->execute(QStringLiteral("insert into t(v) values('g')"));
            },
            SqlError);
    }
    EXPECT_EQ(cell(QStringLiteral("select count(*) from t")), QStringLiteral("3"));

    // Rolled back before anything was sent; an empty transaction; outside
    // a transaction a statement runs at once, for every connection to see.
    db->beginTransaction();
    db->executeDeferred(QStringLiteral("delete from t"));
    db->rollback();
    db->beginTransaction();
    db->commit();
    db->executeDeferred(QStringLiteral("insert into t(v) values('h')"));
    EXPECT_EQ(openAnother()->scalar(QStringLiteral("select count(*) from t")).toInteger(), 4);

    // A long run of them (more than are held back at once) arrives whole.
    db->beginTransaction();
    for (int i = 0; i < 150; ++i)
        db->executeDeferred(SqlText::format("insert into t(v) values('%d')", i));
    db->commit();
    EXPECT_EQ(cell(QStringLiteral("select count(*) from t")), QStringLiteral("154"));
}

// Identities taken ahead for held-back inserts: SCOPE_IDENTITY() gives each
// insert's own at once, the rows keep them, inserts beyond those taken get
// theirs as usual, and a refused insert still fails the press as a whole
// (on the server only at the commit: it was not waited for).
TEST_F(ConnectionTest, IdentitiesTakenAheadAreThoseTheRowsGet)
{
    // More inserts than identities taken, and than a statement runs before
    // it is prepared again; each followed by inserts into another table,
    // as a visit is by its charge lines.
    db->execute(QStringLiteral("CREATE TABLE [u] ([id] [int] IDENTITY (1, 1) NOT NULL, [tid] [int] NULL)"));
    db->beginTransaction();
    db->reserveIdentities(QStringLiteral("t"), 10);
    QStringList given, values;
    for (int i = 0; i < 12; ++i) {
        db->executeDeferred(SqlText::format("insert into t(v) values('%d')", i));
        given << db->scalar(QStringLiteral("SELECT SCOPE_IDENTITY()")).toString();
        db->executeDeferred(SqlText::format("update t set v = v + '+' where id = %s", given.back()));
        db->executeDeferred(SqlText::format("insert into u(tid) select id from t where id <= %s", given.back()));
        values << QString::number(i) + QLatin1Char('+');
    }
    db->commit();
    EXPECT_EQ(column(QStringLiteral("select id from t order by id")), given.join(QLatin1Char(',')));
    EXPECT_EQ(column(QStringLiteral("select v from t order by id")), values.join(QLatin1Char(',')));

    {
        Transaction tr(*db);
        db->reserveIdentities(QStringLiteral("t"), 1);
        const QString refused = QStringLiteral("insert into t(v) values('much too long')");
        if (embedded()) {
            EXPECT_THROW(db->executeDeferred(refused), SqlError);
        } else {
            db->executeDeferred(refused);
            qint64 id = 0;
            EXPECT_NO_THROW(id = db->scalar(QStringLiteral("SELECT SCOPE_IDENTITY()")).toInteger())
                << "the identity taken ahead is given without waiting for the insert";
            EXPECT_GT(id, given.back().toLongLong());
            try {
                tr.commit();
                ADD_FAILURE() << "the refused insert was not reported";
            } catch (const SqlError& e) {
                EXPECT_EQ(e.kind(), SqlError::Kind::Truncation) << e.message().toStdString();
            }
        }
    }
    EXPECT_EQ(cell(QStringLiteral("select count(*) from t")), QStringLiteral("12"));
}
