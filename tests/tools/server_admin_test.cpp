// The administrator's work on a PostgreSQL server: a login for the program
// with no rights beyond its own database, connections encrypted with the
// server's certificate, and a backup taken while a workstation writes.
// These run in the server variant of the test run only.
#include "app/TFLogin.h"
#include "core/ConnectionConfig.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/PgConnection.h"
#include "platform/ui/Dialogs.h"
#include "registration/RegisterVisits.h"
#include "registration/WorkingItems.h"
#include "schema/Schema.h"
#include "support/DbFixture.h"
#include "tools/ToolRun.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using tj::db::PgConnection;

#define TJ_SERVER_ONLY()                                                                      \
    do {                                                                                      \
        if (!tj::test::onServer() || tj::test::testServer().isEmpty())                        \
            GTEST_SKIP() << "needs the test run's PostgreSQL server (the pg. variant)";      \
    } while (0)

using tj::test::ToolRun;

// tjtool with the given password in its environment only (PGPASSWORD), as
// an administrator's script gives it; the run's password file otherwise.
ToolRun tjtool(const QStringList& args, const QString& password = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!password.isEmpty()) {
        env.insert(QStringLiteral("PGPASSWORD"), password);
        env.remove(QStringLiteral("PGPASSFILE"));
    }
    return tj::test::tjtool(args, {}, 120000, env);
}

// The run's server with another login or database, as a URI.
QString serverUri(const QString& user, const QString& database)
{
    const QString uri = tj::test::testServer();
    const QString hostAndPort = uri.section(QStringLiteral("://"), 1).section(QLatin1Char('/'), 0, 0).section(QLatin1Char('@'), -1);
    return QStringLiteral("postgresql://%1@%2/%3").arg(user, hostAndPort, database);
}

QString randomPassword()
{
    return QString::number(QRandomGenerator::global()->generate64(), 36) + QStringLiteral("Zq9");
}

// The run's login, which may create roles and databases.
std::unique_ptr<PgConnection> testLogin()
{
    tj::db::PgOptions o;
    o.requireSupport = false;
    auto c = std::make_unique<PgConnection>(tj::test::testServer(), o);
    c->open();
    return c;
}

// A workstation's settings for a database on a PostgreSQL server.
tj::core::TDBConnectConfig serverSettings(const QString& host, int port, const QString& database, const QString& user,
                                          const QString& password, const QString& sslMode = {})
{
    tj::core::TDBConnectConfig c;
    c.Provider = tj::core::PostgresProvider;
    c.Server = host;
    c.Port = QString::number(port);
    c.DBName = database;
    c.LoginMode = QStringLiteral("Sql server");
    c.UserName = user;
    c.PassWord = password;
    c.SslMode = sslMode;
    return c;
}

}  // namespace

// The login of the README: no superuser, no right to create databases or
// roles, owner of its one database. The administrator lends it the right to
// create a database for newdb; afterwards the program and tjtool do all
// their work with it, and no password is shown anywhere.
TEST(ServerAdministration, TheProgramsLoginNeedsOnlyItsOwnDatabase)
{
    TJ_SERVER_ONLY();
    const QString role = QStringLiteral("tj_role%1").arg(QCoreApplication::applicationPid());
    const QString database = QStringLiteral("roledb%1").arg(QCoreApplication::applicationPid());
    const QString password = randomPassword();
    const QString uri = serverUri(role, database);
    auto admin = testLogin();
    struct Cleanup {
        PgConnection& admin;
        QString role, database;
        void run()
        {
            try {
                admin.executeNative(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(database));
                admin.executeNative(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
            } catch (...) {
            }
        }
        ~Cleanup() { run(); }
    } cleanup{*admin, role, database};
    cleanup.run();  // a role left by an earlier run of this process id
    admin->executeNative(QStringLiteral("CREATE ROLE \"%1\" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE PASSWORD '%2'").arg(role, password));
    // The run's login may then drop what the role owns.
    admin->executeNative(QStringLiteral("GRANT \"%1\" TO CURRENT_USER").arg(role));

    // Without the right to create databases newdb says how to lend it.
    const ToolRun refused = tjtool({"newdb", uri}, password);
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("ALTER ROLE %1 CREATEDB").arg(role))) << refused.err.toStdString();
    admin->executeNative(QStringLiteral("ALTER ROLE \"%1\" CREATEDB").arg(role));
    const ToolRun made = tjtool({"newdb", uri}, password);
    admin->executeNative(QStringLiteral("ALTER ROLE \"%1\" NOCREATEDB").arg(role));
    ASSERT_EQ(made.code, 0) << made.err.toStdString();

    std::vector<ToolRun> runs{refused, made, tjtool({"demo", uri}, password)};
    EXPECT_EQ(runs.back().code, 0) << runs.back().err.toStdString();

    // A workstation logs in with the login and registers a visit.
    {
        const int port = PgConnection::optionOf(tj::test::testServer(), QStringLiteral("port")).toInt();
        tj::core::Session::reset();
        QTemporaryDir folder;
        tj::core::TDBConnectConfig config = serverSettings(QStringLiteral("127.0.0.1"), port, database, role, password);
        config.IniFileName = folder.filePath(QStringLiteral("ConnectDB.ini"));
        tj::core::SetProgramFolder(folder.path());
        tj::ui::ScriptedDialogs dialogs;
        auto dm = std::make_unique<tj::core::TDM>();
        dm->connect(config);
        dm->DbConnected = true;
        tj::app::TFLogin login;
        login.FormShow();
        const int admin_ = int(dm->Connection().scalar(QStringLiteral("select id from pub_yhu where zhao='admin'")).toInteger());
        const auto& ids = login.userIds();
        const auto at = std::find(ids.begin(), ids.end(), admin_);
        ASSERT_NE(at, ids.end());
        login.CmbBxUser->setCurrentIndex(int(at - ids.begin()));
        login.EdtPassword->clear();
        login.btnOkClick();
        EXPECT_EQ(login.result(), QDialog::Accepted);
        EXPECT_EQ(dm->Connection().scalar(QStringLiteral("select count(*) from his_xtrzhi")).toInteger(), 1);

        tj::db::Connection& c = dm->Connection();
        const int package = int(c.scalar(QStringLiteral("select top 1 id from tjian_tcan_main order by id")).toInteger());
        const int unit = int(c.scalar(QStringLiteral("select top 1 dwid from tjian_ryuan where dwid>0 order by id")).toInteger());
        const int person = int(c.scalar(QStringLiteral("select top 1 id from tjian_ryuan where dwid=%1 order by id").arg(unit)).toInteger());
        ASSERT_GT(package * unit * person, 0);
        tj::registration::LoadPackageItems(c, package);
        const auto r = tj::registration::RegisterVisits(c, tj::registration::SingleRegistration{unit, person, 0, package, {admin_, QStringLiteral("系统管理员")}, {}});
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from tjian_sfei_main")).toInteger(), 1);
        EXPECT_GT(c.scalar(QStringLiteral("select count(*) from tjian_jguo")).toInteger(), 0);
        dm.reset();
        tj::core::SetProgramFolder(QString());
        tj::core::Session::reset();
    }

    QTemporaryDir dir;
    runs.push_back(tjtool({"check", uri}, password));
    EXPECT_EQ(runs.back().code, 0) << runs.back().all().toStdString();
    runs.push_back(tjtool({"repair-counters", uri}, password));
    EXPECT_EQ(runs.back().code, 0) << runs.back().all().toStdString();
    runs.push_back(tjtool({"backup", uri, dir.filePath("role.dump")}, password));
    EXPECT_EQ(runs.back().code, 0) << runs.back().all().toStdString();
    runs.push_back(tjtool({"sql", uri, "select count(*) as n from tjian_sfei_main"}, password));
    EXPECT_EQ(runs.back().out, "n\n1\n(1 行受影响)\n");
    // A wrong password: refused in Chinese, the password typed not repeated.
    const ToolRun wrong = tjtool({"sql", uri, "select 1"}, QStringLiteral("Wrong") + password);
    EXPECT_EQ(wrong.code, 1);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("密码不对"))) << wrong.err.toStdString();
    runs.push_back(wrong);
    for (const ToolRun& r : runs)
        EXPECT_FALSE(r.all().contains(password)) << r.all().toStdString();

    // What the login is and owns.
    const auto rights = admin->queryNative(
        QStringLiteral("select rolsuper, rolcreatedb, rolcreaterole from pg_roles where rolname = '%1'").arg(role));
    ASSERT_EQ(rights.rows.size(), 1u);
    for (const auto& v : rights.rows[0])
        EXPECT_FALSE(v.toBool());
    const auto owned = admin->queryNative(
        QStringLiteral("select datname from pg_database where datdba = (select oid from pg_roles where rolname = '%1')").arg(role));
    ASSERT_EQ(owned.rows.size(), 1u);
    EXPECT_EQ(owned.rows[0][0].toString(), database);
}

// SslMode=require: encrypted against a server with a certificate (a private
// server made for this test), refused in Chinese by one without.
TEST(ServerAdministration, RequiredEncryptionNeedsAServerWithACertificate)
{
    TJ_SERVER_ONLY();
    const QString script = QStringLiteral(TJ_TESTS_DIR "/../scripts/pg-test-server");
    // An empty folder the script gives to the server's user (postgres, when run as root).
    QTemporaryDir folderOfServer;
    const QString dir = folderOfServer.path();
    QProcess start;
    start.start(script, {QStringLiteral("start"), QStringLiteral("--ssl"), dir});
    ASSERT_TRUE(start.waitForFinished(120000));
    struct Stop {
        QString script, dir;
        ~Stop() { QProcess::execute(script, {QStringLiteral("stop"), dir}); }
    } stop{script, dir};
    ASSERT_EQ(start.exitCode(), 0) << start.readAllStandardError().toStdString();
    const QString lines = QString::fromUtf8(start.readAllStandardOutput());
    const auto port = QRegularExpression(QStringLiteral("@127\\.0\\.0\\.1:(\\d+)/")).match(lines);
    const auto passfile = QRegularExpression(QStringLiteral("PGPASSFILE='([^']+)'")).match(lines);
    ASSERT_TRUE(port.hasMatch() && passfile.hasMatch()) << lines.toStdString();
    QFile pass(passfile.captured(1));
    ASSERT_TRUE(pass.open(QIODevice::ReadOnly));
    const QString password = QString::fromUtf8(pass.readAll()).trimmed().section(QLatin1Char(':'), 4);

    tj::core::TDBConnectConfig config =
        serverSettings(QStringLiteral("127.0.0.1"), port.captured(1).toInt(), QStringLiteral("sslhis"), QStringLiteral("tj_test"), password,
                       QStringLiteral("require"));
    tj::schema::createPostgresDatabase(tj::core::PostgresConnectionString(config));
    QTemporaryDir folder;
    auto c = tj::core::OpenBackend(config, folder.path());
    const auto ssl = c->queryNative(QStringLiteral("select ssl, version from pg_stat_ssl where pid = pg_backend_pid()"));
    ASSERT_EQ(ssl.rows.size(), 1u);
    EXPECT_TRUE(ssl.rows[0][0].toBool());
    EXPECT_TRUE(ssl.rows[0][1].toString().startsWith(QStringLiteral("TLS"))) << ssl.rows[0][1].toString().toStdString();
    EXPECT_EQ(c->scalar(QStringLiteral("select zhao from pub_yhu")).toString(), QStringLiteral("admin"));
    c.reset();

    // The run's own server has no certificate.
    tj::test::TestDatabase plain;
    tj::core::TDBConnectConfig noSsl = serverSettings(QStringLiteral("127.0.0.1"),
                                                      PgConnection::optionOf(tj::test::testServer(), QStringLiteral("port")).toInt(),
                                                      PgConnection::databaseOf(plain.conninfo()), QStringLiteral("tj_test"),
                                                      QStringLiteral("NeverShown1"), QStringLiteral("require"));
    try {
        tj::core::OpenBackend(noSsl, folder.path());
        ADD_FAILURE() << "connected without encryption";
    } catch (const tj::db::SqlError& e) {
        EXPECT_EQ(e.kind(), tj::db::SqlError::Kind::ConnectionLost);
        EXPECT_TRUE(e.message().contains(QStringLiteral("不接受加密连接"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("NeverShown1")));
    }
}

// pg_dump's copy is the database as of one moment while a workstation goes
// on registering: restored elsewhere, every visit has all its charge lines
// and the counter equals the highest number issued.
TEST(ServerAdministration, ABackupTakenWhileAWorkstationWritesIsWhole)
{
    TJ_SERVER_ONLY();
    tj::test::TestDatabase db;
    const int unit = db.addUnit({.name = QStringLiteral("东方机械")});
    const QString name = PgConnection::databaseOf(db.conninfo());
    const QString uri = serverUri(QStringLiteral("tj_test"), name);
    const QString restored = serverUri(QStringLiteral("tj_test"), name + QStringLiteral("_r"));
    struct Drop {
        QString uri;
        ~Drop()
        {
            try {
                tj::schema::dropPostgresDatabase(uri);
            } catch (...) {
            }
        }
    } drop{restored};

    // A workstation: each visit with three charge lines and the counter, in one transaction.
    std::atomic<bool> stopWriting{false};
    std::atomic<int> written{0};
    std::string writerError;
    std::thread writer([&] {
        try {
            auto c = db.openAnother();
            while (!stopWriting) {
                tj::db::Transaction t(*c);
                c->execute(QStringLiteral("update tjian_dwei set maxtjhao=isnull(maxtjhao, 0)+1 where id=%1").arg(unit));
                const qint64 n = c->scalar(QStringLiteral("select maxtjhao from tjian_dwei where id=%1").arg(unit)).toInteger();
                c->execute(QStringLiteral("insert into tjian_sfei_main(tjhao, ryid) values('%1-%2', 1)").arg(unit).arg(n));
                const qint64 visit = c->scalar(QStringLiteral("select SCOPE_IDENTITY()")).toInteger();
                for (int line = 1; line <= 3; ++line)
                    c->execute(QStringLiteral("insert into tjian_sfei_sub(sfid, zhxmid, ysje, ssje) values(%1, %2, 10, 10)").arg(visit).arg(line));
                t.commit();
                ++written;
            }
        } catch (const std::exception& e) {
            writerError = e.what();
        }
    });
    while (written < 20 && writerError.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int before = written;
    QTemporaryDir dir;
    const ToolRun backup = tjtool({"backup", uri, dir.filePath("busy.dump")});
    const int during = written;
    while (written < during + 20 && writerError.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stopWriting = true;
    writer.join();
    ASSERT_TRUE(writerError.empty()) << writerError;
    ASSERT_EQ(backup.code, 0) << backup.all().toStdString();
    EXPECT_GT(during, before);  // the workstation wrote while the backup ran

    const ToolRun restore = tjtool({"restore", dir.filePath("busy.dump"), restored});
    ASSERT_EQ(restore.code, 0) << restore.all().toStdString();
    auto copy = std::make_unique<PgConnection>(restored);
    copy->open();
    const qint64 visits = copy->scalar(QStringLiteral("select count(*) from tjian_sfei_main")).toInteger();
    EXPECT_GE(visits, before);
    EXPECT_LE(visits, written.load());
    EXPECT_EQ(copy->scalar(QStringLiteral("select count(*) from tjian_sfei_sub")).toInteger(), 3 * visits);
    EXPECT_EQ(copy->scalar(QStringLiteral("select maxtjhao from tjian_dwei")).toInteger(), visits);
    copy.reset();
    const ToolRun check = tjtool({"check", restored});
    EXPECT_EQ(check.code, 0) << check.all().toStdString();
}
