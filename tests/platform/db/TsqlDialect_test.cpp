// T-SQL in, the results SQL Server gives out, on a fresh database of the test
// run's backend (embedded or the PostgreSQL server), and the translation
// each target gets.
#include "DbTestSupport.h"

#include "platform/db/SqlText.h"
#include "platform/db/TsqlDialect.h"

#include <QThread>

using namespace tj::db;
using tj::db::testing::FreshDb;

namespace {

// Pairs a T-SQL statement with the text that judges it: the expected first cell for result checks,
// or a fragment the error message must contain for refusal checks.
struct Case {
    const char* sql;
    // For result checks, a null cell is written as "NULL", as the expectations for len(null) and
    // the empty sum show.
    const char* expected;
};

// Each test starts from FreshDb's database plus the tjian_ryuan table and its three seeded rows.
// Identity hands out ids 1, 2 and 3 in insert order, and many expected values below depend on
// those ids.
class Dialect : public FreshDb {
protected:
    void SetUp() override
    {
        // Runs first because it provides db; the table must be created on that fresh database.
        FreshDb::SetUp();
        // The script has SQL Server's generated shape: named constraints, ON [PRIMARY],
        // TEXTIMAGE_ON, a collation and GO lines, all passed in one execute call. The unique index
        // on xming is what refuses the second '张三' insert in the identity test.
        db->execute(QStringLiteral(
            "CREATE TABLE [dbo].[tjian_ryuan] (\n"
            "  [id] [int] IDENTITY (1, 1) NOT NULL ,\n"
            "  [xming] [varchar] (50) COLLATE Chinese_PRC_CI_AS NOT NULL ,\n"
            "  [xbie] [varchar] (4) NULL ,\n"
            "  [dwid] [int] NOT NULL CONSTRAINT [DF_tjian_ryuan_dwid] DEFAULT (0),\n"
            "  [ztai] [varchar] (10) NOT NULL DEFAULT (N'启用'),\n"
            "  [djbzhi] [bit] NOT NULL DEFAULT ((0)),\n"
            "  [ssje] [money] NULL ,\n"
            "  [csrqi] [datetime] NULL ,\n"
            "  [zpian] [image] NULL ,\n"
            "  CONSTRAINT [PK_tjian_ryuan] PRIMARY KEY CLUSTERED ([id]) ON [PRIMARY]\n"
            ") ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]\n"
            "GO\n"
            "CREATE UNIQUE NONCLUSTERED INDEX [IX_ryuan_xming] ON [dbo].[tjian_ryuan]([xming]) ON [PRIMARY]\n"
            "GO\n"));
        // The rows are id 1 张三 男 dwid 1 ssje 0.1 at 08:00 on 2024-01-05; id 2 李四 女 dwid 1 ssje 0.2
        // at 23:59:59.500 the same day; id 3 abc 男 dwid 2 ssje 12.34565 with the short date
        // '2024-1-6'. They are separated by line breaks only.
        db->execute(QStringLiteral(
            "insert into tjian_ryuan(xming, xbie, dwid, ssje, csrqi) values('张三', '男', 1, 0.1, '2024-01-05 08:00:00')\n"
            "insert into tjian_ryuan(xming, xbie, dwid, ssje, csrqi) values('李四', '女', 1, 0.2, '2024-01-05 23:59:59.500')\n"
            "insert into tjian_ryuan(xming, xbie, dwid, ssje, csrqi) values('abc', '男', 2, 12.34565, '2024-1-6')\n"));
    }
};

// Each cell must equal what SQL Server returns for the same statement, whichever backend the run
// uses.
TEST_F(Dialect, ExpressionsGiveTheServersResults)
{
    // datediff counts boundaries crossed, not time elapsed: 23:00 to 01:00 the next day is 1 day,
    // and 10:59 to 11:01 is 1 hour. A date of 0 means 1900-01-01, so dateadd(day, datediff(day, 0,
    // x), 0) cuts x to midnight. Adding one month to 01-31 lands on 02-29. Comparisons ignore
    // case, width and trailing blanks, and 张三 < 李四 is false because 李 comes first in GBK. In like,
    // '%[%]%' needs a real percent sign. Money keeps four places, so 12.34565 reads 12.3457.
    const Case cases[] = {
        {"select convert(varchar(8), '2024-03-09 07:05:03.120', 108)", "07:05:03"},
        {"select convert(varchar(19), '2024-03-09 07:05:03.120', 120)", "2024-03-09 07:05:03"},
        {"select convert(varchar(10), '2024-03-09 07:05:03.120', 23)", "2024-03-09"},
        {"select convert(varchar(7), '2024-03-09 07:05:03.120', 120)", "2024-03"},
        {"select convert(datetime, '2024-3-9')", "2024-03-09 00:00:00.000"},
        {"select datediff(day, '2024-01-05 23:00', '2024-01-06 01:00')", "1"},
        {"select datediff(day, '2024-01-06 00:00', '2024-01-06 23:59')", "0"},
        {"select datediff(month, '2023-12-31', '2024-01-01')", "1"},
        {"select datediff(year, '2023-12-31 23:59:59', '2024-01-01')", "1"},
        {"select datediff(hour, '2024-01-05 10:59', '2024-01-05 11:01')", "1"},
        {"select datediff(day, 0, '1900-01-11')", "10"},
        {"select dateadd(day, datediff(day, 0, '2024-02-29 17:30:00'), 0)", "2024-02-29 00:00:00.000"},
        {"select dateadd(month, 1, '2024-01-31')", "2024-02-29 00:00:00.000"},
        {"select dateadd(year, -1, '2024-02-29 10:00:00')", "2023-02-28 10:00:00.000"},
        {"select dateadd(minute, 90, '2024-01-05 23:00:00')", "2024-01-06 00:30:00.000"},
        {"select datepart(weekday, '2024-01-07')", "1"},
        {"select year('2024-03-09') * 10000 + month('2024-03-09') * 100 + day('2024-03-09')", "20240309"},
        {"select len('ab  ')", "2"},
        {"select len('张三 ')", "2"},
        {"select len(null)", "NULL"},
        {"select isnull(null, 5)", "5"},
        {"select isnull(sum(ssje), 0) from tjian_ryuan where dwid = 99", "0"},
        {"select substring('abcdef', 2, 3)", "bcd"},
        {"select substring('abcdef', 0, 2)", "a"},
        {"select left('体检中心', 2) + right('abc', 1)", "体检c"},
        {"select charindex('C', 'abcabc')", "3"},
        {"select ltrim(rtrim('  x  '))", "x"},
        {"select N'中文' + 'x'", "中文x"},
        {"select case when 'abc' = 'ABC  ' then 1 else 0 end", "1"},
        {"select case when 'ａｂｃ' = 'ABC' then 1 else 0 end", "1"},
        {"select case when '张三' < '李四' then 1 else 0 end", "0"},
        {"select case when 'ab' like 'A_' then 1 else 0 end", "1"},
        {"select case when 'zs01' like '[x-z]s%' then 1 else 0 end", "1"},
        {"select count(*) from tjian_ryuan where xming like '%B%'", "1"},
        {"select count(*) from tjian_ryuan where xming like '[a-c]B%' or xming like '[张]%'", "2"},
        {"select count(*) from tjian_ryuan where xming like '%[%]%' or xming like '[^a]b_'", "0"},
        {"select xming from tjian_ryuan where xming = 'ABC '", "abc"},
        {"select sum(ssje) from tjian_ryuan where dwid = 1", "0.3"},
        {"select ssje from tjian_ryuan where xming = 'abc'", "12.3457"},
        {"select top 1 xming from tjian_ryuan order by id desc", "abc"},
        {"select count(*) from (select top 2 * from tjian_ryuan order by id) t", "2"},
        {"select xming from tjian_ryuan where id in (select top 1 id from tjian_ryuan where dwid = 1 order by id desc)", "李四"},
        {"select xming as [姓名] from [dbo].[tjian_ryuan] where [id] = 1", "张三"},
        {"select d.xm as 单位名称 from (select xming as xm from tjian_ryuan where id = 2) d", "李四"},
        {"select ztai from tjian_ryuan where id = 1", "启用"},
        {"select dwid from tjian_ryuan where xming = '李四'", "1"},
        {"select csrqi from tjian_ryuan where id = 3", "2024-01-06 00:00:00.000"},
        {"select count(*) from tjian_ryuan where csrqi between '2024-01-05 00:00:00' and '2024-01-05 23:59:59'", "1"},
        {"select count(*) from tjian_ryuan where csrqi between '2024-01-05' and '2024-01-06'", "3"},
        {"select xming from tjian_ryuan order by xming", "abc"},
        {"select xming from tjian_ryuan where xming <> 'abc' order by xming", "李四"},  // GBK: 李 (C0EE) before 张 (D5C5)
        {"select dwid from tjian_ryuan group by dwid having count(*) > 1", "1"},
        {"select count(distinct dwid) from tjian_ryuan", "2"},
        {"select case when exists (select * from tjian_ryuan where xbie = '女') then 'y' else 'n' end", "y"},
        {"select count(*) from tjian_ryuan a inner join tjian_ryuan b on b.dwid = a.dwid where a.id = 1", "2"},
    };
    // The statement text goes into the failure message, so the failing case is named among the
    // rest.
    for (const Case& c : cases)
        EXPECT_EQ(cell(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;

    // getdate(): local time, milliseconds, the stored shape.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    // The expected shape is 'yyyy-mm-dd hh:mm:ss.mmm': 10 + 1 + 8 + 1 + 3 = 23 characters.
    const QString now = cell(QStringLiteral("select getdate()"));
    EXPECT_EQ(now.size(), 23) << now.toStdString();
    // The text is read back through Value so it can be compared with the local clock readings
    // taken around the call.
    const QDateTime got = Value(now).toDateTime();
    EXPECT_TRUE(got >= before && got <= QDateTime::currentDateTime()) << now.toStdString();

    // One statement reads one time in all its rows, however long it runs.
    db->executeNative(embedded() ? QStringLiteral("CREATE TABLE many AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                                  "FROM n WHERE i < 200000) SELECT i FROM n")
                                 : QStringLiteral("CREATE TABLE many AS SELECT generate_series(1, 200000) AS i"));
    // The embedded backend builds the 200000 rows with a recursive CTE and PostgreSQL with
    // generate_series. One distinct getdate() over all of them shows that every row of a single
    // statement sees the same time.
    EXPECT_EQ(cell(QStringLiteral("select count(*) from (select distinct getdate() t from many) x")), QStringLiteral("1"));
}

// Within one transaction, a later statement must see a later time, and a fixed time overrides the
// clock on every connection.
TEST_F(Dialect, GetdateIsTheServersTimeOfEachStatement)
{
    // Inside a transaction it moves from statement to statement (as SQL
    // Server's does; PostgreSQL's now() would stand still).
    db->beginTransaction();
    // The first reading comes from a bare select, the second from a value written by an update.
    // Both run inside the transaction opened just before.
    const QDateTime first = Value(cell(QStringLiteral("select getdate()"))).toDateTime();
    // Sleeps 30 ms, while the check below asks for only 25 ms between the readings. The 5 ms of
    // slack covers timer coarseness.
    QThread::msleep(30);
    db->execute(QStringLiteral("update tjian_ryuan set csrqi = getdate() where id = 1"));
    const QDateTime second = Value(cell(QStringLiteral("select csrqi from tjian_ryuan where id = 1"))).toDateTime();
    db->commit();
    // On PostgreSQL, a now() held for the whole transaction would give a difference near zero and
    // fail here.
    EXPECT_GE(first.msecsTo(second), 25) << first.toString().toStdString() << " " << second.toString().toStdString();

    // Fixed for tests of what happens at a given time, on every connection
    // of the process; the column default reads it too.
    setFixedServerTime(QDateTime(QDate(2024, 5, 6), QTime(8, 30, 15, 250)));
    // The milliseconds of the fixed time (250) appear in the result exactly.
    EXPECT_EQ(cell(QStringLiteral("select getdate()")), QStringLiteral("2024-05-06 08:30:15.250"));
    // The midnight idiom from the expression cases, now applied to the fixed time.
    EXPECT_EQ(cell(QStringLiteral("select dateadd(day, datediff(day, 0, getdate()), 0)")), QStringLiteral("2024-05-06 00:00:00.000"));
    // A connection opened after the time was fixed sees the same value, so the setting belongs to
    // the process and not to db.
    EXPECT_EQ(openAnother()->scalar(QStringLiteral("select convert(varchar(19), getdate(), 120)")).toString(),
              QStringLiteral("2024-05-06 08:30:15"));
    // A null QDateTime clears the fixed time and brings back the real clock.
    setFixedServerTime(QDateTime());
    // Holds only when the run is not on 2024-05-06 itself.
    EXPECT_NE(cell(QStringLiteral("select convert(varchar(10), getdate(), 23)")), QStringLiteral("2024-05-06"));
}

// Constructs with no translation must raise SqlError, and the message must name the construct so
// the caller can find it.
TEST_F(Dialect, UntranslatableConstructsFailNamingThem)
{
    // The fragments are matched without regard to case. The second update is refused for its left
    // join, and its message must mention inner join.
    const Case cases[] = {
        {"declare @x int", "DECLARE"},
        {"select * from tjian_ryuan where id = @id", "@id"},
        {"exec sp_who", "EXEC"},
        {"select top 10 percent * from tjian_ryuan", "PERCENT"},
        {"update a set xming = 'x' from tjian_ryuan a inner join tjian_ryuan b on b.id = a.id inner join tjian_ryuan a2 on a2.id = a.id "
         "inner join tjian_ryuan a on 1 = 1", "UPDATE"},
        {"update tjian_ryuan set xming = 'x' from tjian_ryuan left join #w b on b.id = tjian_ryuan.id", "inner join"},
        {"if (select count(*) from tjian_ryuan) > 0 delete from tjian_ryuan", "IF"},
        {"select * from a, b where a.x *= b.x", "*="},
    };
    // Execution must throw. Reaching ADD_FAILURE means the statement was accepted.
    for (const Case& c : cases) {
        try {
            db->execute(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "no error for " << c.sql;
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected), Qt::CaseInsensitive)) << c.sql << " -> " << e.what();
        }
    }
    // Still three rows: the refused IF ... delete did not run in part.
    EXPECT_EQ(cell(QStringLiteral("select count(*) from tjian_ryuan")), QStringLiteral("3"));
}

// A '#' table belongs to its own connection. The tempdb drop idiom removes only that working
// table, never the permanent table with the same name.
TEST_F(Dialect, WorkingTablesArePrivateAndDroppedByTheIdiom)
{
    // A permanent table whose name matches the working table must stay untouched.
    db->execute(QStringLiteral("CREATE TABLE [tjian_sjdj] ([id] [int] IDENTITY (1, 1) NOT NULL, [mcheng] [varchar] (100) NULL)"));
    // The permanent table's single row, checked after the working table is dropped.
    db->execute(QStringLiteral("insert into tjian_sjdj(mcheng) values('permanent')"));
    // The drop idiom tests tempdb's sysobjects with object_id and then drops the '#' table.
    const QString drop = QStringLiteral(
        "if exists (select * from tempdb.dbo.sysobjects where id = object_id(N'tempdb.dbo.[#tjian_sjdj]')) drop table [dbo].[#tjian_sjdj] ");
    const QString create = QStringLiteral(
        "CREATE TABLE [#tjian_sjdj] (         [id] [int] IDENTITY (1, 1) NOT NULL ,         [zhxmid] [int] NOT NULL,"
        "         [mcheng] [varchar] (100) COLLATE Chinese_PRC_CI_AS NOT NULL ,         [sfjge] [money] NULL ) ON [PRIMARY]");
    // In the second round the drop must remove the first round's working table. Otherwise the
    // create fails, or the count becomes 4 instead of 2.
    for (int round = 0; round < 2; ++round) {
        db->execute(drop);
        db->execute(create);
        db->execute(QStringLiteral("insert into #tjian_sjdj(zhxmid, mcheng, sfjge) values(7, 'Xy', 10)"));
        // The [dbo].[#...] spelling must reach the same working table as the plain #name. It
        // copies the one permanent row, which makes 2 rows.
        db->execute(QStringLiteral("insert into [dbo].[#tjian_sjdj](zhxmid, mcheng, sfjge) select id, mcheng, 1 from tjian_sjdj"));
        EXPECT_EQ(cell(QStringLiteral("select count(*) from #tjian_sjdj")), QStringLiteral("2"));
        // 'XY' finds 'Xy' because the working table's column keeps the declared case-insensitive
        // collation.
        EXPECT_EQ(cell(QStringLiteral("select zhxmid from #tjian_sjdj where mcheng = 'XY'")), QStringLiteral("7"));  // collation on working tables
    }
    EXPECT_EQ(cell(QStringLiteral("select mcheng from tjian_sjdj")), QStringLiteral("permanent"));
    // Dropping once more with no working table present must leave the permanent table and its row
    // alone.
    db->execute(drop);
    EXPECT_EQ(cell(QStringLiteral("select count(*) from tjian_sjdj")), QStringLiteral("1"));

    // Another connection must not see the working table that db creates, so its query fails.
    auto other = openAnother();
    db->execute(create);
    EXPECT_THROW(other->query(QStringLiteral("select * from #tjian_sjdj")), SqlError);
}

// truncate resets the identity counter to its seed, while delete does not give ids back.
TEST_F(Dialect, TruncateRestartsIdentityAndDeletedIdsAreNotReused)
{
    db->execute(QStringLiteral("CREATE TABLE [#w] ([id] [int] IDENTITY (1, 1) NOT NULL, [v] [varchar] (10) NULL) ON [PRIMARY]"));
    db->execute(QStringLiteral("insert into #w(v) values('a') insert into #w(v) values('b')"));
    // Two rows were inserted before the truncate, so without the reset the next id would be 3, not
    // 1.
    db->execute(QStringLiteral("truncate table #w "));
    db->execute(QStringLiteral("insert into #w(v) values('c')"));
    EXPECT_EQ(cell(QStringLiteral("select id from #w")), QStringLiteral("1"));

    // Removing the highest id (3) still leaves the next insert at 4.
    db->execute(QStringLiteral("delete from tjian_ryuan where id = 3"));
    db->execute(QStringLiteral("insert into tjian_ryuan(xming) values('new')"));
    EXPECT_EQ(cell(QStringLiteral("SELECT SCOPE_IDENTITY()")), QStringLiteral("4"));
    // Truncating the permanent table resets it too: its next row is id 1 again.
    db->execute(QStringLiteral("truncate table tjian_ryuan"));
    db->execute(QStringLiteral("insert into tjian_ryuan(xming) values('first')"));
    EXPECT_EQ(cell(QStringLiteral("select id from tjian_ryuan")), QStringLiteral("1"));
}

// SCOPE_IDENTITY and @@identity follow this connection's own last insert only.
TEST_F(Dialect, ScopeIdentityFollowsTheLastInsertOfThisConnection)
{
    db->execute(QStringLiteral("insert into tjian_ryuan(xming) values('w')"));
    // 4, following the three seeded rows.
    EXPECT_EQ(cell(QStringLiteral("SELECT SCOPE_IDENTITY()")), QStringLiteral("4"));
    EXPECT_EQ(cell(QStringLiteral("select @@identity")), QStringLiteral("4"));
    // Another connection's insert does not change ours.
    auto other = openAnother();
    // The other connection takes id 5 for its own insert. Our value stays 4.
    other->execute(QStringLiteral("insert into tjian_ryuan(xming) values('other')"));
    EXPECT_EQ(cell(QStringLiteral("SELECT SCOPE_IDENTITY()")), QStringLiteral("4"));
    // An insert of no rows and a refused insert leave no identity.
    db->execute(QStringLiteral("insert into tjian_ryuan(xming) select xming from tjian_ryuan where 1 = 0"));
    EXPECT_EQ(cell(QStringLiteral("SELECT SCOPE_IDENTITY()")), QStringLiteral("NULL"));
    // Sets a fresh identity, so the following NULL can only come from the refused insert.
    db->execute(QStringLiteral("insert into tjian_ryuan(xming) values('again')"));
    // '张三' already exists, and the unique index on xming refuses it.
    EXPECT_THROW(db->execute(QStringLiteral("insert into tjian_ryuan(xming) values('张三')")), SqlError);  // unique index
    EXPECT_EQ(cell(QStringLiteral("SELECT SCOPE_IDENTITY()")), QStringLiteral("NULL"));
    // The statement pair in one batch. (A refused insert may have spent an
    // identity: SQL Server's and PostgreSQL's identities are not taken back.)
    const QString batch = cell(QStringLiteral("insert into tjian_ryuan(xming) values('batch'); SELECT SCOPE_IDENTITY()"));
    // The batch's identity is compared with the row found by name, not with a fixed number,
    // because the refused insert may have used up an id.
    EXPECT_EQ(batch, cell(QStringLiteral("select id from tjian_ryuan where xming = 'batch'")));
}

// varchar widths count GBK bytes, two per Chinese character. In xbie, varchar(4), '男女' takes 4
// bytes and fits.
TEST_F(Dialect, VarcharWidthsAreGbkBytesOnEveryWritePath)
{
    // xbie is varchar(4): two Chinese characters fit, three do not.
    db->execute(QStringLiteral("update tjian_ryuan set xbie = '男女' where id = 1"));
    // '男女男' is 6 bytes, 'abcde' 5, and 李四 repeated three times in the insert...select is 12. The
    // width is checked on update, on values and on insert...select.
    const QString refused[] = {
        QStringLiteral("update tjian_ryuan set xbie = '男女男' where id = 1"),
        QStringLiteral("insert into tjian_ryuan(xming, xbie) values('w', 'abcde')"),
        QStringLiteral("insert into tjian_ryuan(xming, xbie) select 'w2', xming + xming + xming from tjian_ryuan where id = 2"),
    };
    for (const QString& sql : refused) {
        try {
            db->execute(sql);
            ADD_FAILURE() << "accepted: " << sql.toStdString();
        } catch (const SqlError& e) {
            // The message begins with SQL Server's own wording and must name the column.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("String or binary data would be truncated"))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("xbie"))) << e.what();
        }
    }
    // The refused update leaves the earlier value in place, and no refused insert added a row.
    EXPECT_EQ(cell(QStringLiteral("select xbie from tjian_ryuan where id = 1")), QStringLiteral("男女"));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from tjian_ryuan")), QStringLiteral("3"));
}

// Bits, dates and money are stored in one canonical form, however the value was written.
TEST_F(Dialect, BitsDatesAndMoneyAreStoredInOneShape)
{
    // The server's bit column is a number: 'true' and 'false' as text (which
    // no statement of the program writes) are for the embedded backend only.
    db->execute(embedded() ? QStringLiteral("update tjian_ryuan set djbzhi = 'true', csrqi = '2024/2/3 4:05' where id = 1")
                           : QStringLiteral("update tjian_ryuan set djbzhi = 1, csrqi = '2024/2/3 4:05' where id = 1"));
    // 1.23456 in a money column must read back with four places: 1.2346.
    db->execute(embedded() ? QStringLiteral("update tjian_ryuan set djbzhi = 'false', ssje = 1.23456 where id = 2")
                           : QStringLiteral("update tjian_ryuan set djbzhi = 0, ssje = 1.23456 where id = 2"));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from tjian_ryuan where djbzhi = 1")), QStringLiteral("1"));
    // '2024/2/3 4:05' is stored and returned in the full millisecond form.
    EXPECT_EQ(cell(QStringLiteral("select csrqi from tjian_ryuan where id = 1")), QStringLiteral("2024-02-03 04:05:00.000"));
    EXPECT_EQ(cell(QStringLiteral("select ssje from tjian_ryuan where id = 2")), QStringLiteral("1.2346"));
    // Text that is not a date, or not a bit value, is refused.
    EXPECT_THROW(db->execute(QStringLiteral("update tjian_ryuan set csrqi = 'not a date' where id = 1")), SqlError);
    EXPECT_THROW(db->execute(QStringLiteral("update tjian_ryuan set djbzhi = 'maybe' where id = 1")), SqlError);
    // The refused 'maybe' leaves row 1's bit at 1.
    EXPECT_EQ(cell(QStringLiteral("select djbzhi from tjian_ryuan where id = 1")), QStringLiteral("1"));
}

// Non-numeric text sent to a number column fails as a Conversion error, with the server's message.
TEST_F(Dialect, TextThatIsNoNumberIsRefusedByNumberColumns)
{
    // The server names the type of a money column "numeric".
    const Case refused[] = {
        {"update tjian_ryuan set dwid = 'abc' where id = 1", "Conversion failed when converting the varchar value 'abc' to data type int."},
        {"insert into tjian_ryuan(xming, ssje) values('m', '12元')", embedded() ? "money" : "numeric"},
    };
    // Each case must throw. The error's kind and message text are both checked.
    for (const Case& c : refused) {
        try {
            db->execute(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "accepted: " << c.sql;
        } catch (const SqlError& e) {
            EXPECT_EQ(e.kind(), SqlError::Kind::Conversion) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected))) << e.what();
        }
    }
    // Text with blanks around a number, and a quoted decimal, are converted: dwid ' 7 ' becomes 7
    // and ssje '2.5' becomes 2.5.
    db->execute(QStringLiteral("update tjian_ryuan set dwid = ' 7 ', ssje = '2.5' where id = 1"));
    // 7 * 10 + 2.5 = 72.5.
    EXPECT_EQ(cell(QStringLiteral("select dwid * 10 + ssje from tjian_ryuan where id = 1")), QStringLiteral("72.5"));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from tjian_ryuan")), QStringLiteral("3"));
}

// N'...' literals must work inside the select list and a subquery of an insert...select.
TEST_F(Dialect, UnicodeLiteralsInInsertSelect)
{
    // The first rows and demonstration data insert with N'...' in select lists and subqueries.
    db->execute(QStringLiteral("INSERT INTO [dbo].[tjian_ryuan] ([xming], [dwid], [xbie]) SELECT N'王五', 3, "
                               "(SELECT [xbie] FROM [dbo].[tjian_ryuan] WHERE [xming] = N'张三');"));
    // The new row copies 张三's xbie (男) through the subquery and has dwid 3, which gives '男3'.
    EXPECT_EQ(cell(QStringLiteral("select xbie + convert(varchar(5), dwid) from tjian_ryuan where xming = N'王五'")), QStringLiteral("男3"));
    // A doubled quote inside an N literal gives one quote, and the lowercase n prefix works too.
    EXPECT_EQ(cell(QStringLiteral("select N'a''b' + n'c'")), QStringLiteral("a'bc"));
}

// Money is summed exactly. Ten 0.1 values give 1, where adding binary doubles gives
// 0.9999999999999999.
TEST_F(Dialect, MoneySumsAreExact)
{
    db->execute(QStringLiteral("CREATE TABLE [#m] ([id] [int] IDENTITY (1, 1) NOT NULL, [je] [money] NULL)"));
    for (int i = 0; i < 10; ++i)
        db->execute(QStringLiteral("insert into #m(je) values(0.1)"));
    // The text reads 1, without trailing zeros.
    EXPECT_EQ(cell(QStringLiteral("select sum(je) from #m")), QStringLiteral("1"));
    // Read as Currency, the same sum equals the integer 1.
    EXPECT_EQ(db->scalar(QStringLiteral("select sum(je) from #m")).toCurrency(), Currency::fromInteger(1));
    // The ids are 1 to 10, so the sum is 55.
    EXPECT_EQ(cell(QStringLiteral("select sum(id) from #m")), QStringLiteral("55"));
    // A sum over no rows is NULL.
    EXPECT_EQ(cell(QStringLiteral("select sum(je) from #m where id > 100")), QStringLiteral("NULL"));
}

// select into creates a working table, and update...from can read working tables and derived
// tables.
TEST_F(Dialect, SelectIntoAndUpdateFromWorkingTables)
{
    // #r takes ids 1 and 2, the dwid 1 rows.
    db->execute(QStringLiteral("select id, xming, ssje into #r from tjian_ryuan where dwid = 1"));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from #r where xming = '张三'")), QStringLiteral("1"));
    db->execute(QStringLiteral("update #r set xming = xming + '改', ssje = 5"));
    // Writes #r's changed names and ssje 5 back to ids 1 and 2, matching on id.
    db->execute(QStringLiteral("update tjian_ryuan set xming = a.xming, ssje = a.ssje from #r a where tjian_ryuan.id = a.id"));
    EXPECT_EQ(cell(QStringLiteral("select xming from tjian_ryuan where id = 2")), QStringLiteral("李四改"));
    // The counts per dwid are 2 for dwid 1 and 1 for dwid 2, so the rows' dwid become 2, 2 and 1.
    // Their sum is 5.
    db->execute(QStringLiteral("update tjian_ryuan set dwid = t.n from (select dwid, count(*) as n from tjian_ryuan group by dwid) t "
                               "where tjian_ryuan.dwid = t.dwid"));
    EXPECT_EQ(cell(QStringLiteral("select sum(dwid) from tjian_ryuan")), QStringLiteral("5"));

    // The target named again in FROM, plain or by alias, is the row being updated, not a second copy.
    db->execute(QStringLiteral("update tjian_ryuan set ssje = t.n from tjian_ryuan inner join "
                               "(select dwid, count(*) as n from tjian_ryuan group by dwid) t on t.dwid = tjian_ryuan.dwid "
                               "where tjian_ryuan.xbie = '男'"));
    // Regrouped, dwid 2 has 2 rows and dwid 1 has 1. The 男 rows get id 1 → 2 and id 3 → 1, and id
    // 2 keeps 5, for a total of 8.
    EXPECT_EQ(cell(QStringLiteral("select sum(ssje) from tjian_ryuan")), QStringLiteral("8"));  // 2 + 1 + 5 (unchanged 女 row)
    // a is the target. b is the row with id 2, whose 女 is copied to id 1.
    db->execute(QStringLiteral("update a set a.xbie = b.xbie from tjian_ryuan a inner join #r r on r.id = a.id "
                               "inner join tjian_ryuan b on b.id = 2 where a.id = 1"));
    EXPECT_EQ(cell(QStringLiteral("select xbie from tjian_ryuan where id = 1")), QStringLiteral("女"));
    // Only id 1 changed, which makes two 女 rows.
    EXPECT_EQ(cell(QStringLiteral("select count(*) from tjian_ryuan where xbie = '女'")), QStringLiteral("2"));
    // FROM naming the target alone, plain or by alias, joins nothing.
    db->execute(QStringLiteral("update #r set xming = 'p' from #r where id = 1"));
    // Each form must change exactly one row of #r, not cross #r with itself.
    db->execute(QStringLiteral("update r set r.ssje = 9 from #r r where r.id = 2"));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from #r where xming = 'p'")), QStringLiteral("1"));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from #r where ssje = 9")), QStringLiteral("1"));
}

// A batch with no GO and no ';' splits into statements at SELECTs that start a new statement.
TEST_F(Dialect, StatementsSeparatedByLineBreaksOnlyRunOneAfterAnother)
{
    // No GO, no ';': each SELECT starts a statement of its own unless it
    // continues a query (UNION, INSERT ... SELECT, a subquery).
    db->execute(QStringLiteral("CREATE TABLE [#n] ([v] [int] NULL)"));
    // dwid 2 gives one row with value 2, then 7 is added. The count result is dropped, because
    // query returns the last statement's rows. That statement keeps v = 2 (dwid values are 1 and
    // 2, and 7 is not among them), adds 9 by union, and orders them.
    const ResultSet last = db->query(QStringLiteral(
        "insert into #n(v) select dwid from tjian_ryuan where dwid = 2\n"
        "insert into #n(v) values(7)\n"
        "select count(*) from tjian_ryuan\n"
        "select v from #n where v in (select dwid from tjian_ryuan) union all select 9 order by v"));
    ASSERT_EQ(last.rows.size(), 2u);
    EXPECT_EQ(last.rows[0][0].toInteger(), 2);
    EXPECT_EQ(last.rows[1][0].toInteger(), 9);
    // Both inserts ran: 2 + 7 = 9.
    EXPECT_EQ(cell(QStringLiteral("select sum(v) from #n")), QStringLiteral("9"));
}

// Values passed through SqlText::format's %s must be stored and found exactly as typed, whatever
// quotes, backslashes, wildcards or SQL-like text they contain.
TEST_F(Dialect, QuotedTextIsStoredAsTyped)
{
    const QString values[] = {QStringLiteral("O'Neil"), QStringLiteral("50% off_"), QStringLiteral("C:\\path\\n"),
                              QStringLiteral("'); drop table tjian_ryuan; --"), QStringLiteral("张三\"李四")};
    for (const QString& v : values) {
        db->execute(SqlText::format("insert into tjian_ryuan(xming) values('%s')", v));
        // Each value must be found by equality and by like.
        EXPECT_EQ(cell(SqlText::format("select xming from tjian_ryuan where xming = '%s'", v)), v);
        EXPECT_EQ(cell(SqlText::format("select count(*) from tjian_ryuan where xming like '%%%s%%'", v)), QStringLiteral("1"));
    }
    // 3 seeded rows plus 5 inserts. The value holding drop-table text stayed plain text.
    EXPECT_EQ(cell(QStringLiteral("select count(*) from tjian_ryuan")), QStringLiteral("8"));
}

// Each rewrite, once per target: the SQLite text the embedded backend runs
// and the PostgreSQL text the server runs (literals become $n there).
TEST(TsqlDialectText, RewritesPerTarget)
{
    // One T-SQL input and the first statement expected for each target.
    struct Target {
        const char* tsql;
        const char* sqlite;
        const char* postgres;
    };
    // TOP moves to a trailing LIMIT. PostgreSQL names an unnamed column after the original
    // expression text. Text comparisons carry the collation on SQLite and the tj_varchar type on
    // PostgreSQL. Date arguments are wrapped in tj_dt on PostgreSQL only. 'dd' becomes 'day'.
    // SCOPE_IDENTITY becomes a bound parameter there. PostgreSQL lowercases the working table name
    // #W.
    const Target cases[] = {
        {"select top 2 xming from [dbo].[tjian_ryuan] where id in (select top 1 id from t order by id desc) order by xming",
         "select xming from \"tjian_ryuan\" where id in (select id from t order by id desc LIMIT 1) order by xming LIMIT 2",
         "select xming from \"tjian_ryuan\" where id in (select id from t order by id desc LIMIT 1) order by xming LIMIT 2"},
        {"select isnull(len(a), 0) from t", "select ifnull (tj_len (a), 0) from t",
         "select coalesce (tj_len (a), 0) AS \"isnull (len (a), 0)\" from t"},
        {"select a + b from t", "select tj_plus (a, b) from t", "select a + b AS \"a + b\" from t"},
        {"select x from t where a like 'z%' and b not like c + '%'",
         "select x from t where a like 'z%' COLLATE Chinese_PRC_CI_AS and b not like tj_plus (c, '%' COLLATE Chinese_PRC_CI_AS)",
         "select x from t where tj_like (a, 'z%') and NOT tj_like (b, c + '%')"},
        {"select x from t where d between dateadd(dd, -1, getdate()) and datediff(day, 0, e)",
         "select x from t where d between tj_dateadd ('day', - 1, tj_getdate ()) and tj_datediff ('day', 0, e)",
         "select x from t where d between tj_dateadd ('day', - 1, tj_dt (tj_getdate ())) and tj_datediff ('day', tj_dt (0), tj_dt (e))"},
        {"select year(d) from t", "select tj_datepart ('year', d) from t",
         "select tj_datepart ('year', tj_dt (d)) AS \"year (d)\" from t"},
        {"select convert(varchar(10), d, 120) as s from t", "select tj_convert ('varchar', 10, d, 120) as s from t",
         "select tj_cvt_varchar (10, 0, d, 120) as s from t"},
        {"select convert(int, s) as n from t", "select tj_convert ('int', -1, s) as n from t",
         "select tj_cvt_int (s) as n from t"},
        {"select x from t where 'a' = 'A'",
         "select x from t where 'a' COLLATE Chinese_PRC_CI_AS = 'A' COLLATE Chinese_PRC_CI_AS",
         "select x from t where CAST('a' AS tj_varchar) = CAST('A' AS tj_varchar)"},
        {"select SCOPE_IDENTITY()", "select tj_scope_identity ()", "select $1::bigint AS \"SCOPE_IDENTITY ()\""},
        {"update a set a.x = b.y from t a inner join u b on b.id = a.id where b.z = 1",
         "update \"t\" AS \"a\" set x = b.y from u b WHERE (b.id = a.id) AND (b.z = 1)",
         "update \"t\" AS \"a\" set x = b.y from u b WHERE (b.id = a.id) AND (b.z = 1)"},
        {"if exists (select * from tempdb.dbo.sysobjects where id = object_id(N'tempdb.dbo.[#W]')) drop table [dbo].[#W]",
         "DROP TABLE IF EXISTS \"#W\"", "DROP TABLE IF EXISTS \"#w\""},
        {"CREATE TABLE [#W] ([id] [int] IDENTITY (1, 1) NOT NULL, [mc] [varchar] (10) COLLATE Chinese_PRC_CI_AS NULL, [je] [money] NULL)",
         "CREATE TEMP TABLE \"#W\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, \"mc\" VARCHAR(10) COLLATE Chinese_PRC_CI_AS "
         "CHECK (tj_width(\"mc\", 10, 0, '#W', 'mc')), \"je\" MONEY)",
         "CREATE TEMP TABLE \"#w\" (\"id\" integer GENERATED BY DEFAULT AS IDENTITY NOT NULL, \"mc\" tj_varchar, \"je\" tj_money); "
         "COMMENT ON COLUMN \"#w\".\"mc\" IS 'varchar(10)'; SELECT tj_width_trigger('\"#w\"')"},
        {"insert into t(a) values(0x0A1F)", "insert into t (a) values (X'0A1F')", "insert into t (a) values ('\\x0A1F'::bytea)"},
    };
    // Only the first step of each program is compared. A create on PostgreSQL keeps its COMMENT
    // and trigger call inside that same text.
    for (const Target& c : cases) {
        const TsqlProgram s = TsqlDialect::translate(QString::fromUtf8(c.tsql), TsqlTarget::Sqlite);
        const TsqlProgram p = TsqlDialect::translate(QString::fromUtf8(c.tsql), TsqlTarget::Postgres);
        ASSERT_FALSE(s.steps.empty() || p.steps.empty()) << c.tsql;
        EXPECT_EQ(s.steps.front().sql, QString::fromUtf8(c.sqlite)) << c.tsql;
        EXPECT_EQ(p.steps.front().sql, QString::fromUtf8(c.postgres)) << c.tsql;
    }
    // PostgreSQL numbers the parameters of each statement and says what
    // each stands for: the statement's literals (?N), the caller's (?), the
    // connection's last identity.
    const TsqlProgram p = TsqlDialect::translate(QStringLiteral("insert into t(a, b) values(?2, ?1) select @@identity, ?"),
                                                 TsqlTarget::Postgres);
    // The line break before select splits the input into two steps.
    ASSERT_EQ(p.steps.size(), 2u);
    // Parameters are numbered per statement in order of appearance, so ?2 becomes $1 and ?1
    // becomes $2.
    EXPECT_EQ(p.steps[0].sql, QStringLiteral("insert into t (a, b) values ($1, $2)"));
    EXPECT_EQ(p.steps[0].insertColumns, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    ASSERT_EQ(p.steps[0].params.size(), 2u);
    // The first $n comes from the literal ?2, so it keeps 2 as the caller's index.
    EXPECT_EQ(p.steps[0].params[0].index, 2);
    ASSERT_EQ(p.steps[1].params.size(), 2u);
    // @@identity becomes a parameter filled from the connection's last identity, and a bare ?
    // takes the next caller argument.
    EXPECT_EQ(p.steps[1].params[0].kind, TsqlParam::Kind::Identity);
    EXPECT_EQ(p.steps[1].params[1].kind, TsqlParam::Kind::Positional);
    // A datepart unit that is not known is refused during translation, before anything runs.
    EXPECT_THROW(TsqlDialect::translate(QStringLiteral("select dateadd(fortnight, 1, d) from t"), TsqlTarget::Postgres), SqlError);
}

// Only a line holding nothing but GO (blanks, ';' and a trailing comment allowed) ends a batch.
// The match ignores case.
TEST(TsqlDialectText, BatchesSplitAtGoLinesOnly)
{
    // 'GO' as the start of the word "going" inside a comment does not split, ' go ' with blanks
    // does, and 'GO' in quotes does not, which makes 3 batches.
    const QStringList b = TsqlDialect::splitBatches(QStringLiteral("create table a (x int)\nGO\ninsert into a values(1) -- going\n go \nselect 'GO'\n"));
    ASSERT_EQ(b.size(), 3);
    EXPECT_TRUE(b[2].contains(QStringLiteral("'GO'")));
    // GO on a line of its own inside a string or a block comment is text;
    // "go;" with a comment after it still ends a batch.
    const QStringList quoted = TsqlDialect::splitBatches(QStringLiteral(
        "insert into a values('line one\nGO\nline three')\n/* a note\n  go\n/* nested */ still a note\nGO\n*/\nselect 1\ngo; -- end\nselect 2"));
    ASSERT_EQ(quoted.size(), 2);
    EXPECT_TRUE(quoted[0].contains(QStringLiteral("'line one\nGO\nline three'")));
    EXPECT_TRUE(quoted[0].contains(QStringLiteral("select 1")));
    EXPECT_EQ(quoted[1].trimmed(), QStringLiteral("select 2"));
    // tableName drops the schema and brackets, and also the tempdb..-style prefix.
    EXPECT_EQ(TsqlDialect::tableName(QStringLiteral("[dbo].[#x]")), QStringLiteral("#x"));
    EXPECT_EQ(TsqlDialect::tableName(QStringLiteral("tempdb..#x")), QStringLiteral("#x"));
}

}  // namespace
