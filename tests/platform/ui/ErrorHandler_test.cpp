// The application-wide error handler: the reconnect question by the kind of
// a database error, Chinese wording for the rest, and handlers run outside
// notify() that still end up there.
#include "support/QtPrinting.h"
#include "platform/db/Connection.h"
#include "platform/db/OdbcConnection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorHandler.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

using tj::db::SqlError;
using tj::ui::ErrorHandler;
using tj::ui::ScriptedDialogs;


namespace {

const QString Reconnect = QStringLiteral("连接不到数据库，重新连接选“是”，退出选“否”");

class ErrorHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each reconnect attempt is counted, and while failReconnects is positive the attempt
        // throws an 08001 SqlError as an unreachable server would. With failReconnects = 2 the
        // post-decrement gives 2>0 throw, 1>0 throw, then 0>0 passes, so the third attempt
        // succeeds.
        ErrorHandler::setReconnect([this] {
            ++reconnects;
            if (failReconnects-- > 0)
                throw SqlError(QStringLiteral("[08001] [FreeTDS][SQL Server]Unable to connect to data source"),
                               SqlError::kindOfOdbc(QStringLiteral("08001"), 0), QStringLiteral("08001"));
        });
        // Terminate is only counted here, so a "no" answer ends the test's count rather than the
        // process.
        ErrorHandler::setTerminate([this] { ++terminates; });
    }
    void TearDown() override
    {
        // Empty hooks are installed again so a later test never calls into this fixture's counters
        // after it is destroyed.
        ErrorHandler::setReconnect({});
        ErrorHandler::setTerminate({});
    }

    // The kind comes from kindOfOdbc on the state and native code, so the tests exercise that
    // classification rather than a kind chosen by hand.
    static SqlError odbc(const char* state, int native, const char* text)
    {
        return SqlError(QString::fromUtf8(text), SqlError::kindOfOdbc(QString::fromLatin1(state), native),
                        QString::fromLatin1(state), native);
    }

    ScriptedDialogs dialogs;
    int reconnects = 0;
    int terminates = 0;
    // Number of reconnect attempts still to fail; zero makes the first attempt succeed.
    int failReconnects = 0;
};

TEST_F(ErrorHandlerTest, AsksToReconnectByKindNotByWording)
{
    struct Case {
        const char* what;
        SqlError error;
        bool asks;
        const char* shown;  // the plain message when no question is asked
    } cases[] = {
        {"link failure", odbc("08S01", 20006, "[08S01] [FreeTDS][SQL Server]Write to the server failed"), true, ""},
        {"time-out", odbc("HYT00", 0, "[HYT00] [FreeTDS][SQL Server]Query timeout expired"), true, ""},
        // A refused duplicate whose value happens to hold the time-out word.
        {"constraint",
         odbc("23000", 2627,
              "[23000] [FreeTDS][SQL Server]Violation of UNIQUE KEY constraint 'UX_t'. Cannot insert duplicate key in "
              "object 'dbo.t'. The duplicate key value is (连接超时)."),
         false, "出错信息：\r\r违反了 UNIQUE KEY 约束“UX_t”。不能在对象“dbo.t”中插入重复键。重复键值为 (连接超时)。"},
        {"busy", SqlError(QStringLiteral("database is locked"), SqlError::Kind::Busy, QStringLiteral("5"), 5), false,
         "出错信息：\r\r数据库正忙：其他工作站正在写入，本机等待超时。本次操作没有写入任何数据，请稍后重试。"
         "（数据库信息：database is locked）"},
        // Errors of no known kind keep the old judgement by their text.
        {"plain connection text", SqlError(QStringLiteral("数据库连接失败：没有打开的数据库连接")), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        // A yes is queued only for cases expected to ask, so each of them runs the reconnect hook
        // exactly once.
        if (c.asks)
            dialogs.answer(true);
        const int before = reconnects;
        ErrorHandler::handle(c.error);
        // Every error gives exactly one dialog: either the reconnect question or the plain
        // message, never both.
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().wasQuestion, c.asks);
        if (c.asks) {
            EXPECT_EQ(dialogs.last().text, Reconnect);
            EXPECT_EQ(reconnects, before + 1);
        } else {
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.shown));
            EXPECT_EQ(reconnects, before);
        }
    }
    // Yes answers and plain messages never reach terminate.
    EXPECT_EQ(terminates, 0);

    // The queued no leads to one terminate call, so this runtime_error, which has no kind, is
    // expected to be met by the reconnect question because of its time-out wording.
    dialogs.answer(false);
    ErrorHandler::handle(std::runtime_error("查询超时"));
    EXPECT_EQ(terminates, 1);
}

TEST_F(ErrorHandlerTest, AsksAgainWhileTheServerStaysOutOfReach)
{
    // Two failing attempts and then a success: each failure asks again, giving three questions,
    // three reconnect calls and no terminate.
    failReconnects = 2;
    dialogs.answer(true);
    dialogs.answer(true);
    dialogs.answer(true);
    ErrorHandler::handle(odbc("08S01", 0, "[08S01] Communication link failure"));
    EXPECT_EQ(reconnects, 3);
    EXPECT_EQ(dialogs.texts(), (QStringList{Reconnect, Reconnect, Reconnect}));
    EXPECT_EQ(terminates, 0);
}

// The error as the SQL Server driver really reports it (a server that does
// not answer gives an 08xxx state), not one made up by the test.
TEST_F(ErrorHandlerTest, AsksToReconnectForTheDriversOwnConnectionError)
{
    if (tj::db::OdbcConnection::driver().isEmpty())
        GTEST_SKIP() << "no FreeTDS driver installed";
    // Port 1 on the local host, where no server is expected to answer, so open() fails with the
    // driver's own error.
    tj::db::OdbcConnection unreachable(tj::db::OdbcConnection::buildConnectionString(
                                           QStringLiteral("127.0.0.1"), 1, QStringLiteral("his"), QStringLiteral("sa"),
                                           QStringLiteral("x")),
                                       3);
    dialogs.answer(true);
    // guarded runs the lambda and hands whatever it throws to the error handler instead of letting
    // it escape.
    tj::ui::guarded([&] { unreachable.open(); });
    EXPECT_EQ(dialogs.texts(), QStringList{Reconnect});
    EXPECT_EQ(reconnects, 1);
}

TEST_F(ErrorHandlerTest, GuardedHandlersNeverLetExceptionsOut)
{
    tj::ui::guarded([] {
        throw SqlError(QStringLiteral("Conversion failed when converting the varchar value 'abc' to data type int."),
                       SqlError::Kind::Conversion);
    });
    EXPECT_EQ(dialogs.last().text, QStringLiteral("出错信息：\r\r将 varchar 值 'abc' 转换成数据类型 int 时失败。"));

    // A timer slot outside any event handler of ours.
    int ran = 0;
    // guard wraps the lambda into a callable the timer can run, and the logic_error it throws
    // still ends in the handler's dialog.
    QTimer::singleShot(0, tj::ui::guard([&] {
                           ++ran;
                           throw std::logic_error("坏的状态");
                       }));
    // The zero-delay timer fires only from the event loop, so events are pumped at most five times
    // until the slot has run.
    for (int i = 0; i < 5 && ran == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("出错信息：\r\r坏的状态"));
}

}  // namespace
