// A centre's database on a bad day: the server stopped and started again
// under a working workstation, a workstation switched off in the middle of
// a batch or a department save, the server killed in the middle of a batch,
// a press waiting for another workstation's lock, and a statement that runs
// past its limit. Each leaves the database whole and tells the clerk what
// happened in Chinese.
//
// The tests that stop or kill the server start a private one of their own
// (scripts/pg-test-server), never the server the test run shares.
#include "app/BusyWaitDisplay.h"
#include "core/ConnectionConfig.h"
#include "core/TDM.h"
#include "platform/db/BusyWait.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorHandler.h"
#include "schema/Schema.h"
#include "support/CentreChecks.h"
#include "support/ChildProcess.h"
#include "support/DbFixture.h"
#include "support/WorkstationMix.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>

using namespace tj::test;
using tj::core::TDBConnectConfig;
using tj::core::TDM;
using tj::db::SqlText;

namespace {

const QString ReconnectQuestion = QStringLiteral("连接不到数据库，重新连接选“是”，退出选“否”");

bool isChinese(const QString& text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

// A PostgreSQL server of this test alone, with a demonstration centre in
// the database tj_faults.
class PrivateServer {
public:
    PrivateServer()
    {
        dir_.setAutoRemove(false);  // the script removes it
        const QString out = script(QStringLiteral("start"));
        static const QRegularExpression uri(QStringLiteral("TJ_TEST_PG='([^']*)'")), pass(QStringLiteral("PGPASSFILE='([^']*)'"));
        uri_ = uri.match(out).captured(1);
        passfile_ = pass.match(out).captured(1);
        if (uri_.isEmpty())
            throw std::runtime_error("the private server did not start: " + out.toStdString());
        tj::schema::createPostgresDatabase(conninfo());
        tj::db::PgConnection c(conninfo());
        c.open();
        tj::schema::loadDemoData(c);
    }
    ~PrivateServer() { script(QStringLiteral("stop")); }

    // The database's connection string, with the server's password file.
    QString conninfo() const
    {
        return tj::db::PgConnection::withDatabase(uri_, QStringLiteral("tj_faults"))
               + QStringLiteral(" passfile='%1'").arg(passfile_);
    }
    // The URI an administrator gives tjtool (the password from PGPASSFILE).
    QString uri() const { return uri_.left(uri_.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/tj_faults"); }
    QString passfile() const { return passfile_; }
    // The settings a workstation's ConnectDB.ini holds for it.
    TDBConnectConfig settings() const
    {
        TDBConnectConfig c;
        c.Provider = tj::core::PostgresProvider;
        c.Server = QStringLiteral("127.0.0.1");
        c.Port = tj::db::PgConnection::optionOf(conninfo(), QStringLiteral("port"));
        c.DBName = QStringLiteral("tj_faults");
        c.LoginMode = QStringLiteral("Sql server");
        c.UserName = QStringLiteral("tj_test");
        QFile f(passfile_);
        if (f.open(QIODevice::ReadOnly))
            c.PassWord = QString::fromUtf8(f.readAll()).trimmed().section(QLatin1Char(':'), 4);
        return c;
    }

    void halt() { script(QStringLiteral("halt")); }
    void crash() { script(QStringLiteral("crash")); }
    void resume() { script(QStringLiteral("resume")); }

private:
    QString script(const QString& command)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), {QStringLiteral(TJ_TESTS_DIR "/../scripts/pg-test-server"), command, dir_.path()});
        p.waitForFinished(120000);
        const QString out = QString::fromUtf8(p.readAll());
        if (p.exitCode() != 0 && command != QLatin1String("stop"))
            throw std::runtime_error(QStringLiteral("pg-test-server %1: %2").arg(command, out).toStdString());
        return out;
    }

    QTemporaryDir dir_;
    QString uri_, passfile_;
};

qint64 count(tj::db::Connection& c, const QString& sql)
{
    return c.scalar(sql).toInteger();
}

WorkstationPlan planFor(const QString& database, bool server, int station, std::map<QString, int> weights, int seconds = 1)
{
    WorkstationPlan p = WorkstationPlan::of(database, server, station, std::move(weights), seconds, 20);
    p.dailySettlement = false;
    return p;
}

// The workstation's connection stops after the `occurrence`-th statement
// that begins with `prefix` (inside its press's transaction), says
// "writing" and waits to be killed. Statements that could be held back are
// sent at once, so that the server has them when the process dies.
class StoppingConnection : public tj::core::SharedConnection {
public:
    QString prefix;
    int occurrence = 1;
    void executeDeferred(const QString& sql) override { execute(sql); }
    int execute(const QString& sql) override
    {
        const int n = SharedConnection::execute(sql);
        if (!prefix.isEmpty() && sql.startsWith(prefix) && --occurrence == 0) {
            std::printf("writing\n");
            std::fflush(stdout);
            QThread::sleep(60);
        }
        return n;
    }
    using SharedConnection::execute;
};

std::unique_ptr<QProcess> startStopping(const WorkstationPlan& plan, const QStringList& presses, const QString& prefix, int occurrence)
{
    return startSelf(QStringLiteral("Workstation.DISABLED_StopsInAPress"),
                     {{QStringLiteral("TJ_WORKSTATION_PLAN"), plan.toText()},
                      {QStringLiteral("TJ_WORKSTATION_PRESSES"), presses.join(QLatin1Char(','))},
                      {QStringLiteral("TJ_WORKSTATION_STOP"), prefix},
                      {QStringLiteral("TJ_WORKSTATION_STOP_AT"), QString::number(occurrence)}});
}

// The group window's unit with the on-account settlement (东方机械).
int accountUnit(tj::db::Connection& c)
{
    return int(c.scalar(QStringLiteral("select top 1 id from tjian_dwei where jzlxing=2 order by id")).toInteger());
}

}  // namespace

// A workstation that presses and stops in the middle of its last press (run
// only by the tests below, in a process of its own).
TEST(Workstation, DISABLED_StopsInAPress)
{
    const WorkstationPlan plan = WorkstationPlan::fromText(qEnvironmentVariable("TJ_WORKSTATION_PLAN"));
    StoppingConnection c;
    Workstation w(plan, &c);
    if (plan.server)
        c.setBackend(std::make_unique<tj::db::PgConnection>(plan.database));
    else
        c.setBackend(std::make_unique<tj::db::SqliteConnection>(plan.database));
    c.open();
    w.prepare();
    const QStringList presses = qEnvironmentVariable("TJ_WORKSTATION_PRESSES").split(QLatin1Char(','));
    for (int i = 0; i < presses.size(); ++i) {
        if (i == presses.size() - 1) {
            c.prefix = qEnvironmentVariable("TJ_WORKSTATION_STOP");
            c.occurrence = qEnvironmentVariableIntValue("TJ_WORKSTATION_STOP_AT");
        }
        w.press(presses[i]);
    }
    std::printf("finished\n");
    std::fflush(stdout);
}

class WorkstationFaults : public DemoDbTest {
protected:
    QString database() const { return db.backend() == Backend::Postgres ? db.conninfo() : db.path(); }
};

// (b) A workstation switched off in the middle of a batch and of a
// department save: nothing of the press stays, and its locks go with it,
// so another workstation does the same at once.
TEST_F(WorkstationFaults, AWorkstationKilledInTheMiddleOfAPressLeavesNothingAndHoldsNoLock)
{
    const int unit = accountUnit(db.connection());
    // The department of the unit package's first item: the one the doctors save.
    const int department = int(count(db.connection(), SqlText::format(
        "select top 1 c.ksid from tjian_tcan_sub a   inner join tjian_tcan_main b on b.id=a.tcid   inner join "
        "tjian_zhxmu_main c on c.id=a.zhxmid where b.dwid=%d order by b.id, a.id",
        unit)));
    struct Case {
        const char* name;
        QStringList presses;
        const char* stopAfter;
        int occurrence;
    };
    const Case cases[] = {
        // After the results are written, before the summary and diagnoses.
        {"department save", {Press::Single, Press::SaveResults}, "update tjian_jguo set jcjguo=a.jcjguo", 1},
        // After the fifth visit of a batch of twenty, inside its transaction.
        {"batch", {Press::Batch}, "insert into tjian_sfei_main", 5},
    };
    int station = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const bool batch = k.presses.size() == 1;
        WorkstationPlan plan = planFor(database(), onServer(), station++, {});
        plan.unitId = unit;
        plan.departmentId = department;
        const QString visits = QStringLiteral("select count(*) from tjian_sfei_main");
        const QString checked = QStringLiteral("select count(*) from tjian_jguo where jcbzhi=1");
        const QString summaries = QStringLiteral("select count(*) from tjian_jguo_xjie");
        const qint64 visitsBefore = count(db.connection(), visits), checkedBefore = count(db.connection(), checked),
                     summariesBefore = count(db.connection(), summaries);
        auto p = startStopping(plan, k.presses, QString::fromUtf8(k.stopAfter), k.occurrence);
        ASSERT_TRUE(waitForLine(*p, QStringLiteral("writing"), 60000));
        p->kill();  // SIGKILL
        p->waitForFinished(10000);

        EXPECT_EQ(count(db.connection(), visits), visitsBefore + (batch ? 0 : 1));
        EXPECT_EQ(count(db.connection(), checked), checkedBefore);
        EXPECT_EQ(count(db.connection(), summaries), summariesBefore);
        ExpectEveryVisitWhole(db.connection());

        // Another workstation does the same thing (the same department of
        // the same visit, a batch of the same unit) without waiting for the
        // dead one.
        WorkstationPlan next = planFor(database(), onServer(), station++, {});
        next.unitId = unit;
        next.departmentId = department;
        Workstation other(next);
        other.connect();
        other.prepare();
        QElapsedTimer t;
        t.start();
        testing::internal::CaptureStdout();
        EXPECT_TRUE(other.press(batch ? Press::Batch : Press::SaveResults));
        testing::internal::GetCapturedStdout();
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_EQ(count(db.connection(), visits), visitsBefore + (batch ? 20 : 1));
        EXPECT_EQ(count(db.connection(), summaries), summariesBefore + (batch ? 0 : 1));
        ExpectEveryVisitWhole(db.connection());
    }
}

// (d) A press meeting another workstation's lock: the busy line of the
// status bar while it waits, then the Chinese refusal at the limit of the
// settings, nothing written; the same on both backends.
TEST_F(WorkstationFaults, APressWaitingForAnotherWorkstationsLockShowsTheWaitAndGivesUpAtTheLimit)
{
    TDBConnectConfig settings;
    db.configure(settings);
    settings.BusyTimeoutSeconds = 2;
    tj::core::SetProgramFolder(db.programFolder());
    TDM dm;
    dm.connect(settings);

    struct Watching : tj::app::BusyWaitDisplay {
        using BusyWaitDisplay::BusyWaitDisplay;
        QStatusBar* bar = nullptr;
        QStringList lines;
        void waiting(int elapsedMs, int limitMs) override
        {
            BusyWaitDisplay::waiting(elapsedMs, limitMs);
            if (lines.isEmpty() || lines.back() != bar->currentMessage())
                lines << bar->currentMessage();
        }
    };
    QStatusBar bar;
    Watching watching(&bar);
    watching.bar = &bar;

    // The group window's single registration, as its button runs it.
    const int unit = accountUnit(db.connection());
    const int package = int(count(db.connection(), SqlText::format("select top 1 id from tjian_tcan_main where dwid=%d", unit)));
    const int person = db.addPerson({.name = "王五", .dwid = unit});
    tj::registration::LoadPackageItems(dm.Connection(), package);
    const tj::registration::SingleRegistration single{unit, person, 0, package, {1, QStringLiteral("系统管理员")}, {}};

    // Another workstation registers for the same unit and has not committed yet.
    auto other = db.openAnother();
    other->beginTransaction();
    other->execute(SqlText::format("update tjian_dwei set maxtjhao=maxtjhao where id=%d", unit));
    const qint64 visits = count(db.connection(), QStringLiteral("select count(*) from tjian_sfei_main"));
    QElapsedTimer t;
    t.start();
    const tj::registration::RegistrationResult refused = tj::registration::RegisterVisits(dm.Connection(), single);
    EXPECT_GE(t.elapsed(), 2000);
    EXPECT_LT(t.elapsed(), 6000);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message.startsWith(QStringLiteral("登记失败：数据库正忙："))) << refused.message.toStdString();
    EXPECT_TRUE(refused.message.contains(QStringLiteral("没有写入任何数据")));
    ASSERT_FALSE(watching.lines.isEmpty());
    EXPECT_EQ(watching.lines.front(), tj::app::BusyWaitDisplay::Text(300, 2000));
    EXPECT_EQ(watching.lines.back(), tj::app::BusyWaitDisplay::Text(1000, 2000));
    EXPECT_TRUE(bar.currentMessage().isEmpty());  // over: the line is gone
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    other->rollback();
    EXPECT_EQ(count(db.connection(), QStringLiteral("select count(*) from tjian_sfei_main")), visits);
    EXPECT_EQ(count(db.connection(), SqlText::format("select djbzhi from tjian_ryuan where id=%d", person)), 0);

    // The lock gone, the same press goes through.
    EXPECT_TRUE(tj::registration::RegisterVisits(dm.Connection(), single).ok);
    tj::core::SetProgramFolder(QString());
}

namespace {

class ServerFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onServer())
            GTEST_SKIP() << "faults of a PostgreSQL server (the server variant of the test run)";
    }
};

}  // namespace

// (a) The server stopped and started while a workstation works: the
// workstation's next press gets the reconnect question, reconnecting works
// and the work goes on; the presses of another workstation that was
// pressing at that moment are whole or absent.
TEST_F(ServerFaults, AServerRestartedUnderTheWorkstationsAsksToReconnectAndTheWorkGoesOn)
{
    PrivateServer server;
    TDM dm;
    dm.connect(server.settings());
    bool ended = false;
    tj::ui::ErrorHandler::setReconnect([&] { dm.reconnect(); });
    tj::ui::ErrorHandler::setTerminate([&] { ended = true; });
    tj::ui::ScriptedDialogs dialogs;

    Workstation w(planFor(server.conninfo(), true, 1, {}), &dm.Connection());
    w.passOnConnectionProblems = true;
    w.prepare();
    ASSERT_TRUE(w.press(Press::Single));
    const int unit = accountUnit(dm.Connection());
    const int package = int(count(dm.Connection(), SqlText::format("select top 1 id from tjian_tcan_main where dwid=%d", unit)));
    dm.Connection().execute(SqlText::format("insert into tjian_ryuan(xming, xbie, dwid) values('赵六', '男', %d)", unit));
    const int person = int(count(dm.Connection(), QStringLiteral("SELECT SCOPE_IDENTITY()")));
    tj::registration::LoadPackageItems(dm.Connection(), package);
    const tj::registration::SingleRegistration single{unit, person, 0, package, {1, QStringLiteral("系统管理员")}, {}};

    // Another workstation presses its morning's mix meanwhile.
    auto busy = startSelf(QStringLiteral("Workstation.DISABLED_WorksAMorning"),
                          {{QStringLiteral("TJ_WORKSTATION_PLAN"), planFor(server.conninfo(), true, 2, MorningMix(), 8).toText()}});
    ASSERT_TRUE(waitForLine(*busy, QStringLiteral("press\t"), 60000));
    QThread::msleep(1500);
    server.halt();
    QThread::msleep(500);
    server.resume();

    // The next press (the group window's single registration, as its
    // button runs it): the reconnect question instead of the window's
    // failure message; Yes reconnects.
    dialogs.answer(true);
    bool answered = false;
    tj::ui::guarded([&] {
        tj::registration::RegisterVisits(dm.Connection(), single);
        answered = true;
    });
    EXPECT_FALSE(answered);
    EXPECT_EQ(dialogs.last().text, ReconnectQuestion);
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
    EXPECT_FALSE(ended);
    // The reconnect made the working tables of the session again (empty):
    // the work goes on without opening the windows anew.
    tj::registration::LoadPackageItems(dm.Connection(), package);
    EXPECT_TRUE(tj::registration::RegisterVisits(dm.Connection(), single).ok);
    EXPECT_TRUE(w.press(Press::Single));
    EXPECT_TRUE(w.press(Press::SaveResults));

    QStringList lines;
    waitForLine(*busy, QStringLiteral("finished"), 60000, &lines);
    busy->waitForFinished(10000);
    int refused = 0;
    for (const QString& line : lines) {
        PressRecord r;
        if (PressRecord::parse(line, r) && !r.ok) {
            ++refused;
            EXPECT_TRUE(isChinese(r.message)) << r.message.toStdString();
        }
    }
    EXPECT_GT(refused, 0);  // its presses after the stop were refused
    ExpectEveryVisitWhole(dm.Connection());
}

// (c) The server killed in the middle of a batch and started again: the
// database passes tjtool check, and the batch is absent.
TEST_F(ServerFaults, AServerKilledInTheMiddleOfABatchComesBackWholeAndPassesTheCheck)
{
    PrivateServer server;
    tj::db::PgConnection c(server.conninfo());
    c.open();
    const int unit = accountUnit(c);
    const qint64 visits = count(c, QStringLiteral("select count(*) from tjian_sfei_main"));
    const int counter = int(count(c, SqlText::format("select isnull(maxtjhao, 0) from tjian_dwei where id=%d", unit)));
    c.close();

    WorkstationPlan plan = planFor(server.conninfo(), true, 1, {});
    plan.unitId = unit;
    auto p = startStopping(plan, {Press::Batch}, QStringLiteral("insert into tjian_sfei_main"), 12);
    ASSERT_TRUE(waitForLine(*p, QStringLiteral("writing"), 60000));
    server.crash();
    p->kill();
    p->waitForFinished(10000);
    server.resume();

    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSFILE"), server.passfile());
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QDir(runtimeDir()).filePath(QStringLiteral("tjtool")), {QStringLiteral("check"), server.uri()});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString out = QString::fromUtf8(tool.readAll());
    EXPECT_EQ(tool.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("检查完毕，没有发现问题。"))) << out.toStdString();

    c.open();
    EXPECT_EQ(count(c, QStringLiteral("select count(*) from tjian_sfei_main")), visits);
    EXPECT_EQ(count(c, SqlText::format("select isnull(maxtjhao, 0) from tjian_dwei where id=%d", unit)), counter);
    ExpectEveryVisitWhole(c);
    // And a workstation registers the batch now.
    Workstation w(plan);
    w.connect();
    w.prepare();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(w.press(Press::Batch));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(count(c, QStringLiteral("select count(*) from tjian_sfei_main")), visits + 20);
}

// (e) A statement running past the limit of the settings is cancelled (by
// the server, or by the embedded database itself): the press ends with the
// reconnect question (a time-out), not a window that waits for ever, and
// the connection works on.
TEST_F(WorkstationFaults, AStatementPastItsLimitIsCancelledWithTheTimeOutQuestion)
{
    TDBConnectConfig settings;
    db.configure(settings);
    settings.CommandTimeoutSeconds = 1;
    tj::core::SetProgramFolder(db.programFolder());
    TDM dm;
    dm.connect(settings);
    tj::ui::ErrorHandler::setReconnect([&] { dm.reconnect(); });
    tj::ui::ScriptedDialogs dialogs;
    dialogs.answer(true);

    QElapsedTimer t;
    t.start();
    bool finished = false;
    // A statistic over far more rows than a centre has.
    tj::ui::guarded([&] {
        dm.Connection().query(QStringLiteral("select count(*) from tjian_xmu a, tjian_xmu b, tjian_xmu c, tjian_xmu d, tjian_xmu e"));
        finished = true;
    });
    EXPECT_FALSE(finished);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(dialogs.last().text, ReconnectQuestion);
    EXPECT_GT(dm.Connection().scalar(QStringLiteral("select count(*) from tjian_xmu")).toInteger(), 0);
    tj::core::SetProgramFolder(QString());
}
