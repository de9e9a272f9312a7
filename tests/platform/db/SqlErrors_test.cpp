// What went wrong, in terms a window can act on: the kind of an error from
// either backend, and the words a Chinese SQL Server would show for it.
#include "DbTestSupport.h"

#include "platform/db/ChineseMessage.h"

#include <optional>
#include <thread>

using namespace tj::db;
using tj::db::testing::FreshDb;
using Kind = SqlError::Kind;

namespace {

// Each case is a SQLSTATE, a native number and the expected kind. The number can decide alone:
// HY000 gives Truncation with 2628 and Busy with 1222. With a native number of 0, the state
// decides, as 22003 becomes Conversion and HYT00 becomes Timeout.
TEST(SqlErrorKind, OdbcByServerNumberThenBySqlState)
{
    struct {
        const char* state;
        int native;
        Kind kind;
    } cases[] = {
        {"08S01", 0, Kind::ConnectionLost},    {"08001", 20009, Kind::ConnectionLost}, {"HYT00", 0, Kind::Timeout},
        {"HYT01", 0, Kind::Timeout},           {"23000", 2627, Kind::Constraint},      {"23000", 515, Kind::Constraint},
        {"42000", 547, Kind::Constraint},      {"22001", 8152, Kind::Truncation},      {"HY000", 2628, Kind::Truncation},
        {"22018", 245, Kind::Conversion},      {"37000", 8114, Kind::Conversion},      {"22003", 0, Kind::Conversion},
        {"40001", 1205, Kind::Busy},           {"HY000", 1222, Kind::Busy},            {"42S02", 208, Kind::Other},
        {"", 0, Kind::Other},
    };
    // The state and the number go to the failure message to identify the case.
    for (const auto& c : cases)
        EXPECT_EQ(SqlError::kindOfOdbc(QString::fromLatin1(c.state), c.native), c.kind) << c.state << " " << c.native;
}

// The driver prefixes such as "[23000] [FreeTDS][SQL Server]" are dropped. The quoted names and
// values are copied into the Chinese wording; the literal %1 in the conversion case passes through
// as it is. Unknown text comes back unchanged.
TEST(ChineseMessage, ServerTextsInTheServersChineseWording)
{
    struct {
        const char* message;
        Kind kind;
        const char* chinese;
    } cases[] = {
        {"[23000] [FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK_t'. Cannot insert duplicate key in object "
         "'dbo.t'. The duplicate key value is (1).",
         Kind::Constraint, "违反了 PRIMARY KEY 约束“PK_t”。不能在对象“dbo.t”中插入重复键。重复键值为 (1)。"},
        {"Violation of UNIQUE KEY constraint 'UX_t'. Cannot insert duplicate key in object 'dbo.t'.", Kind::Constraint,
         "违反了 UNIQUE KEY 约束“UX_t”。不能在对象“dbo.t”中插入重复键。"},
        {"Cannot insert the value NULL into column 'xm', table 'his.dbo.t'; column does not allow nulls. INSERT fails.",
         Kind::Constraint, "不能将值 NULL 插入列 'xm'，表 'his.dbo.t'；列不允许有 Null 值。INSERT 失败。"},
        {"String or binary data would be truncated.", Kind::Truncation, "将截断字符串或二进制数据。"},
        {"[22018] [FreeTDS][SQL Server]Conversion failed when converting the varchar value '%1' to data type int.",
         Kind::Conversion, "将 varchar 值 '%1' 转换成数据类型 int 时失败。"},
        // A Chinese server's own words stay as they are, without the driver's prefixes.
        {"[23000] [FreeTDS][SQL Server]违反了 PRIMARY KEY 约束“PK_x”。", Kind::Constraint, "违反了 PRIMARY KEY 约束“PK_x”。"},
        {"[HYT00] [FreeTDS][SQL Server]Query timeout expired", Kind::Timeout, "查询超时已过期。"},
        {"some text no one knows", Kind::Other, "some text no one knows"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChineseMessage(SqlError(QString::fromUtf8(c.message), c.kind)), QString::fromUtf8(c.chinese)) << c.message;
    // A plain std::exception, not a SqlError, is shown as its own text.
    EXPECT_EQ(ChineseMessage(std::runtime_error("普通错误")), QStringLiteral("普通错误"));
}

// PostgreSQL is mapped by SQLSTATE alone. Several states share a kind: 40P01, 40001 and 55P03 all
// become Busy, and an empty state becomes Other.
TEST(SqlErrorKind, PostgresBySqlState)
{
    struct {
        const char* state;
        Kind kind;
    } cases[] = {
        {"08006", Kind::ConnectionLost}, {"57P01", Kind::ConnectionLost}, {"57014", Kind::Timeout}, {"40P01", Kind::Busy},
        {"40001", Kind::Busy},           {"55P03", Kind::Busy},           {"23505", Kind::Constraint}, {"23502", Kind::Constraint},
        {"22001", Kind::Truncation},     {"22P02", Kind::Conversion},     {"22012", Kind::Conversion}, {"53100", Kind::DiskFull},
        {"25006", Kind::ReadOnly},       {"42P01", Kind::Other},          {"", Kind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SqlError::kindOfPostgres(QString::fromLatin1(c.state)), c.kind) << c.state;
}

// Every test starts with the one row '张三'. Its xm is declared varchar(4) and carries a unique
// index, so the same statements below can be refused for length, duplicate or null.
class BackendErrors : public FreshDb {
protected:
    void SetUp() override
    {
        FreshDb::SetUp();
        // The same SQL Server-style script runs on both backends, and its GO line splits it into
        // two statements.
        db->execute(QStringLiteral("CREATE TABLE [t] ([id] [int] IDENTITY (1, 1) NOT NULL, [xm] [varchar] (4) NOT NULL,"
                                   " [n] [int] NULL, CONSTRAINT [PK_t] PRIMARY KEY CLUSTERED ([id]))\n"
                                   "GO\nCREATE UNIQUE INDEX [UX_t_xm] ON [t]([xm])"));
        db->execute(QStringLiteral("insert into t(xm) values('张三')"));
    }

    // Returns the caught error. If the statement is accepted, it records a failure and returns an
    // empty SqlError, so the caller's checks still run and fail.
    SqlError refusal(const QString& sql)
    {
        try {
            db->execute(sql);
        } catch (const SqlError& e) {
            return e;
        }
        ADD_FAILURE() << "accepted: " << sql.toStdString();
        return SqlError(QString());
    }
};

// A case with no server text expects the embedded wording on both backends.
TEST_F(BackendErrors, RefusalsHaveKindsAndTheServersChineseWords)
{
    // The words of a Chinese SQL Server; a unique index the server names
    // where the embedded database can name only the column.
    struct {
        const char* sql;
        Kind kind;
        const char* embedded;
        const char* server;
    } cases[] = {
        {"insert into t(xm) values('张三李')", Kind::Truncation, "将截断字符串或二进制数据。（列：xm）", nullptr},
        {"insert into t(xm, n) values('a', 'abc')", Kind::Conversion, "将 varchar 值 'abc' 转换成数据类型 int 时失败。", nullptr},
        {"insert into t(xm) values('张三')", Kind::Constraint, "违反了 UNIQUE KEY 约束。不能在对象“t”中插入重复键。（列：xm）",
         "不能在具有唯一索引“ux_t_xm”的对象“dbo.t”中插入重复键的行。重复键值为 (张三)。"},
        {"insert into t(n) values(1)", Kind::Constraint, "不能将值 NULL 插入列 'xm'，表 't'；列不允许有 Null 值。",
         "不能将值 NULL 插入列 'xm'，表 't'；列不允许有 Null 值。INSERT 失败。"},
        {"select * from nosuch", Kind::Other, "对象名 'nosuch' 无效。", nullptr},
        {"select nosuch from t", Kind::Other, "列名 'nosuch' 无效。", nullptr},
    };
    for (const auto& c : cases) {
        const SqlError e = refusal(QString::fromUtf8(c.sql));
        EXPECT_EQ(e.kind(), c.kind) << c.sql << ": " << e.what();
        // The server wording is used only when the run is on the server and the case has one.
        EXPECT_EQ(ChineseMessage(e), QString::fromUtf8(!embedded() && c.server ? c.server : c.embedded)) << c.sql;
        EXPECT_FALSE(e.message().isEmpty());  // the original text is kept
    }
    // A fresh duplicate, to check the native details that differ by backend.
    const SqlError duplicate = refusal(QStringLiteral("insert into t(xm) values('张三')"));
    if (embedded())
        EXPECT_EQ(duplicate.nativeCode() & 0xFF, 19);  // SQLITE_CONSTRAINT
    else
        EXPECT_EQ(duplicate.nativeState(), QStringLiteral("23505"));
    // Still the one original row: none of the refused statements stored anything.
    EXPECT_EQ(cell(QStringLiteral("select count(*) from t")), QStringLiteral("1"));

    // A writer on another connection: busy, not a lost connection.
    auto other = openAnother(100);
    db->beginTransaction();
    db->execute(QStringLiteral("insert into t(xm) values('b')"));
    try {
        other->execute(QStringLiteral("insert into t(xm) values('b')"));
        ADD_FAILURE() << "wrote past the other connection's lock";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.kind(), Kind::Busy) << e.what();
    }
    // The rollback frees the lock before the close. After close, any statement must fail as a
    // connection problem.
    db->rollback();
    db->close();
    try {
        db->query(QStringLiteral("select 1"));
        ADD_FAILURE() << "ran on a closed connection";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.isConnectionProblem());
    }
}

TEST_F(BackendErrors, ARefusedStatementLeavesTheTransactionGoingAndRollbackUndoesAll)
{
    // As on the server: the refused statement is undone alone, the
    // statements after it are written, and the program's rollback takes
    // back everything of the transaction.
    db->beginTransaction();
    db->execute(QStringLiteral("insert into t(xm) values('a')"));
    EXPECT_THROW(db->execute(QStringLiteral("insert into t(xm) values('张三')")), SqlError);
    EXPECT_THROW(db->execute(QStringLiteral("insert into t(xm, n) values('x', 'abc')")), SqlError);
    EXPECT_THROW(db->query(QStringLiteral("select * from nosuch")), SqlError);
    db->execute(QStringLiteral("insert into t(xm) values('b')"));
    // Three rows: '张三', 'a' and 'b'. Each refused statement was undone alone.
    EXPECT_EQ(cell(QStringLiteral("select count(*) from t")), QStringLiteral("3"));
    db->commit();
    EXPECT_EQ(cell(QStringLiteral("select count(*) from t")), QStringLiteral("3"));

    db->beginTransaction();
    db->execute(QStringLiteral("update t set n = 1"));
    // Three characters, refused like '张三李' in the previous test, while the transaction goes on.
    EXPECT_THROW(db->execute(QStringLiteral("update t set xm = '一二三' where xm = 'a'")), SqlError);
    db->execute(QStringLiteral("delete from t where xm = 'b'"));
    // The rollback undoes both the update of n and the delete, so all three rows have n null
    // again.
    db->rollback();
    EXPECT_EQ(cell(QStringLiteral("select count(*) from t where n is null")), QStringLiteral("3"));
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(BackendErrors, ADeadlockVictimLosesItsWholeTransaction)
{
    if (embedded())
        GTEST_SKIP() << "one writer at a time: the embedded database waits instead of deadlocking";
    // A second row, so each connection can lock one row and then ask for the other's.
    db->execute(QStringLiteral("insert into t(xm) values('b')"));
    auto other = openAnother();
    db->beginTransaction();
    other->beginTransaction();
    db->execute(QStringLiteral("update t set n = 1 where xm = '张三'"));
    other->execute(QStringLiteral("update t set n = 2 where xm = 'b'"));
    // Each now waits for the other's row: the server picks one as the victim.
    std::optional<SqlError> mine, theirs;
    // Run on a thread because the other connection's update blocks until the server resolves the
    // deadlock, while this thread issues the crossing update.
    std::thread t([&] {
        try {
            other->execute(QStringLiteral("update t set n = 2 where xm = '张三'"));
        } catch (const SqlError& e) {
            theirs = e;
        }
    });
    try {
        db->execute(QStringLiteral("update t set n = 1 where xm = 'b'"));
    } catch (const SqlError& e) {
        mine = e;
    }
    t.join();
    // Exactly one side must have lost; two errors or none fail the test.
    ASSERT_TRUE(mine.has_value() != theirs.has_value());
    const SqlError& victim = mine ? *mine : *theirs;
    Connection& lost = mine ? *db : *other;
    Connection& won = mine ? *other : *db;
    EXPECT_EQ(victim.kind(), Kind::Busy);
    EXPECT_TRUE(ChineseMessage(victim).contains(QStringLiteral("死锁牺牲品"))) << ChineseMessage(victim).toStdString();
    // As on the server: the victim's transaction is gone whole, the other goes on.
    EXPECT_FALSE(lost.inTransaction());
    won.commit();
    // Only the winner's two updates remain, both with the same n. For example, if db won, both
    // rows have n = 1, which shows the victim's first update is gone too.
    EXPECT_EQ(cell(QStringLiteral("select count(*) from t where n is not null")), QStringLiteral("2"));
    EXPECT_EQ(cell(QStringLiteral("select count(distinct n) from t")), QStringLiteral("1"));
}

}  // namespace
