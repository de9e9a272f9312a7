// Local settings file naming, ConnectDB.ini round trip, menu codes, the
// connection dialog's validation and pipe names, the error handler.
#include "app/MenuTree.h"
#include "app/TFSetDBConn.h"
#include "core/ConnectionConfig.h"
#include "core/LocalSettings.h"
#include "core/Session.h"
#include "common/DesCipher.h"
#include "platform/db/Connection.h"
#include "platform/db/PgConnection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorHandler.h"
#include "support/HostileInput.h"
#include "support/TestBackend.h"

#include <QCoreApplication>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tj::app;
using namespace tj::core;
using tj::ui::ScriptedDialogs;

// Each row pairs an executable path with the ini name fileNameFor must give. The ini sits beside
// the executable and keeps only the part of the base name before the first dot, so "a.exe.b.exe"
// gives "a.ini". A name with no suffix just gains ".ini", and non-ASCII names pass through
// unchanged.
TEST(LocalSettings, FileNameFollowsTheExecutable)
{
    const struct {
        const char* exe;
        const char* ini;
    } cases[] = {
        {"/opt/tj/tj.exe", "/opt/tj/tj.ini"},
        {"/opt/tj/tj", "/opt/tj/tj.ini"},
        {"/opt/tj/体检.exe", "/opt/tj/体检.ini"},
        {"/opt/tj/a.exe.b.exe", "/opt/tj/a.ini"},
    };
    // Every case runs through the same assertion, so c.exe is streamed after it to name the
    // failing row in the gtest output.
    for (const auto& c : cases)
        EXPECT_EQ(LocalSettings::fileNameFor(QString::fromUtf8(c.exe)), QString::fromUtf8(c.ini)) << c.exe;
}

// Reading a file that does not exist yet must give a default BackgroundSettings, with both
// switches off and no picture, rather than fail. The second half checks that write stores the
// booleans under SysConf as the texts "1" and "0", and that read turns those texts back into the
// same values.
TEST(LocalSettings, MissingFileReadsDefaultsAndWriteRoundTrips)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tj.ini"));
    const BackgroundSettings none = LocalSettings::read(path);
    EXPECT_FALSE(none.ShowPic);
    EXPECT_FALSE(none.OnMusic);
    EXPECT_TRUE(none.PicFile.isEmpty());

    // The checks below fix the member order as ShowPic, PicFile, OnMusic, MusicFile. The picture
    // path holds non-ASCII characters, so the round trip also covers text encoding.
    BackgroundSettings s{true, QStringLiteral("/图片/背景.bmp"), false, QStringLiteral("/m.mp3")};
    ASSERT_TRUE(LocalSettings::write(s, path));
    // A separate QSettings on the same path shows what is actually on disk, independent of what
    // LocalSettings::read returns.
    QSettings raw(path, QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("SysConf/ShowPic")).toString(), QStringLiteral("1"));
    EXPECT_EQ(raw.value(QStringLiteral("SysConf/OnMusic")).toString(), QStringLiteral("0"));
    const BackgroundSettings back = LocalSettings::read(path);
    EXPECT_TRUE(back.ShowPic);
    EXPECT_EQ(back.PicFile, s.PicFile);
    EXPECT_FALSE(back.OnMusic);
    EXPECT_EQ(back.MusicFile, s.MusicFile);
}

// Covers the whole ConnectDB.ini cycle: login fields stored enciphered, an owner-only file kept
// across rewrites, the busy-timeout limit and its fallback, and the defaults read from an absent
// file.
TEST(ConnectionSettings, IniRoundTripKeepsLoginEnciphered)
{
    QTemporaryDir dir;
    TDBConnectConfig c;
    c.IniFileName = dir.filePath(QStringLiteral("ConnectDB.ini"));
    c.DBName = QStringLiteral("his");
    c.Server = QStringLiteral("SRV1");
    c.LoginMode = QStringLiteral("Sql server");
    c.UserName = QStringLiteral("sa");
    // The password mixes non-ASCII text, a semicolon and a quote, so both the cipher and the ini
    // escaping meet characters that could split or end a value.
    c.PassWord = QStringLiteral("密码;1'");
    c.NetLib = QStringLiteral("TCP/IP");
    c.Port = QStringLiteral("1433");
    ASSERT_TRUE(WriteConnectionSettings(c));

    QSettings raw(c.IniFileName, QSettings::IniFormat);
    // The stored user name must equal DesEncryptToHex of the clear name under ConnectIniKey. This
    // pins the file's form to that function and key, not merely to something different from the
    // clear text.
    EXPECT_EQ(raw.value(QStringLiteral("DataBase/UserName")).toString(), tj::common::DesEncryptToHex(QStringLiteral("sa"), ConnectIniKey));
    // Only inequality with the clear text is checked for the password; the exact clear value is
    // compared after the read below.
    EXPECT_NE(raw.value(QStringLiteral("DataBase/PassWord")).toString(), c.PassWord);

    TDBConnectConfig back;
    back.IniFileName = c.IniFileName;
    ASSERT_TRUE(ReadConnectionSettings(back));
    EXPECT_EQ(back.UserName, c.UserName);
    EXPECT_EQ(back.PassWord, c.PassWord);
    EXPECT_EQ(back.Server, c.Server);
    EXPECT_EQ(back.NetLib, c.NetLib);
    // c never set BusyTimeoutSeconds, so the value read back is expected to be
    // DefaultBusyTimeoutSeconds.
    EXPECT_EQ(back.BusyTimeoutSeconds, DefaultBusyTimeoutSeconds);
    // The login is in the file: only its owner may read it, also after a
    // rewrite of a file that others could read.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Masking with the group and other bits must leave nothing set after WriteConnectionSettings.
    EXPECT_EQ(QFile::permissions(c.IniFileName) & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(c.IniFileName) & QFileDevice::ReadOwner);
    // Widening the permissions by hand checks that the next write narrows them again rather than
    // keeping whatever mode it finds.
    QFile::setPermissions(c.IniFileName, QFile::permissions(c.IniFileName) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    // A new limit gives the rewrite something to store, and the read below then shows the file
    // really was written again.
    c.BusyTimeoutSeconds = 5;
    ASSERT_TRUE(WriteConnectionSettings(c));
    EXPECT_EQ(QFile::permissions(c.IniFileName) & others, QFileDevice::Permissions());
    ASSERT_TRUE(ReadConnectionSettings(back));
    EXPECT_EQ(back.BusyTimeoutSeconds, 5);
    // A limit that is not a number of seconds falls back to the default.
    raw.setValue(QStringLiteral("DataBase/BusyTimeout"), QStringLiteral("abc"));
    raw.sync();
    ASSERT_TRUE(ReadConnectionSettings(back));
    EXPECT_EQ(back.BusyTimeoutSeconds, DefaultBusyTimeoutSeconds);

    // An absent file reads as empty settings with the default port.
    TDBConnectConfig empty;
    // The file is never created, yet ReadConnectionSettings still returns true and fills in port
    // 1433 with an empty database name.
    empty.IniFileName = dir.filePath(QStringLiteral("none.ini"));
    ASSERT_TRUE(ReadConnectionSettings(empty));
    EXPECT_TRUE(empty.DBName.isEmpty());
    EXPECT_EQ(empty.Port, QStringLiteral("1433"));
}

// Whatever is typed into the connection dialog comes back from the file as
// typed, the login enciphered or not.
TEST(ConnectionSettings, HostileTextsComeBackFromTheFileAsTyped)
{
    QTemporaryDir dir;
    // Each corpus text goes into all five text fields at once, always in the same file, so each
    // write replaces the last and the read must return that text exactly. error carries the reason
    // into the failure message if either call fails.
    for (const QString& text : tj::test::HostileCorpus()) {
        TDBConnectConfig c;
        c.IniFileName = dir.filePath(QStringLiteral("ConnectDB.ini"));
        c.Server = text;
        c.DBName = text;
        c.UserName = text;
        c.PassWord = text;
        c.PipeName = text;
        QString error;
        ASSERT_TRUE(WriteConnectionSettings(c, &error)) << error.toStdString();
        TDBConnectConfig back;
        back.IniFileName = c.IniFileName;
        ASSERT_TRUE(ReadConnectionSettings(back, &error)) << error.toStdString();
        // Pointers to the five fields let one assertion cover them all. The failure message cuts
        // the text to 20 characters to keep the output short.
        for (const QString* value : {&back.Server, &back.DBName, &back.UserName, &back.PassWord, &back.PipeName})
            EXPECT_EQ(*value, text) << text.left(20).toStdString();
    }
}

// The embedded database named in the settings is a file of the data folder:
// a name that would reach another file is refused before anything is opened.
TEST(ConnectionSettings, AnEmbeddedDatabaseNameThatIsNoPlainNameIsRefused)
{
    QTemporaryDir dir;
    // Creates the data folder under the temporary directory. An empty outside.db is placed one
    // level above it, where a traversal such as "../outside" would aim.
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QFile outside(dir.filePath(QStringLiteral("outside.db")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // The names cover a parent step, an absolute path, a separator, the word template and a quote.
    // Each must make OpenBackend throw a SqlError whose message contains "不合法".
    for (const char* name : {"../outside", "/tmp/x", "a/b", "template", "a'b"}) {
        TDBConnectConfig c;
        c.Server = EmbeddedServer;
        c.DBName = QString::fromUtf8(name);
        try {
            OpenBackend(c, dir.path());
            // This line is reached only if OpenBackend returned normally, which counts as a
            // failure for that name.
            ADD_FAILURE() << "opened " << name;
        } catch (const tj::db::SqlError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("不合法"))) << e.what();
        }
    }
    // The size is still zero, so no attempt wrote into the file outside the data folder.
    EXPECT_EQ(QFileInfo(outside.fileName()).size(), 0);  // not made into a database
}

// A PostgreSQL server is one kind of server in the same section: its port
// defaults to 5432, its SSL mode is kept, and a SQL Server's file gains no key.
TEST(ConnectionSettings, PostgresKindPortAndSslModeRoundTrip)
{
    QTemporaryDir dir;
    TDBConnectConfig c;
    c.IniFileName = dir.filePath(QStringLiteral("ConnectDB.ini"));
    c.Server = QStringLiteral("srv1");
    c.DBName = QStringLiteral("his");
    c.LoginMode = QStringLiteral("Sql server");
    c.UserName = QStringLiteral("tj");
    c.PassWord = QStringLiteral("p'w\\1 x");
    ASSERT_TRUE(WriteConnectionSettings(c));
    // Provider was left unset, so a SQL Server file carries no DataBase/Provider entry at all.
    EXPECT_FALSE(QSettings(c.IniFileName, QSettings::IniFormat).contains(QStringLiteral("DataBase/Provider")));

    c.Provider = PostgresProvider;
    c.SslMode = QStringLiteral("require");
    // The port is cleared here and removed from the file below. The 5432 read back can therefore
    // only come from the PostgreSQL default in ReadConnectionSettings.
    c.Port.clear();
    ASSERT_TRUE(WriteConnectionSettings(c));
    // raw is opened after the second write, so it also sees the Provider value checked at the end.
    QSettings raw(c.IniFileName, QSettings::IniFormat);
    raw.remove(QStringLiteral("DataBase/Port"));
    raw.sync();
    TDBConnectConfig back;
    back.IniFileName = c.IniFileName;
    ASSERT_TRUE(ReadConnectionSettings(back));
    EXPECT_TRUE(back.isPostgres());
    EXPECT_EQ(back.Port, QStringLiteral("5432"));
    EXPECT_EQ(back.SslMode, QStringLiteral("require"));
    EXPECT_EQ(back.PassWord, c.PassWord);
    EXPECT_EQ(raw.value(QStringLiteral("DataBase/Provider")).toString(), QStringLiteral("PostgreSQL"));

    // The libpq connection string quotes every value; the embedded server stays embedded.
    EXPECT_EQ(PostgresConnectionString(back),
              QStringLiteral("host='srv1' port='5432' dbname='his' user='tj' password='p\\'w\\\\1 x' sslmode='require'"));
    // The expected string above shows the quoting: the password p'w\1 x is written as 'p\'w\\1 x',
    // with each quote and backslash escaped by a backslash. Next, "(local)" becomes host
    // 'localhost', Windows mode drops user and password, and the second argument replaces the
    // database name.
    back.Server = QStringLiteral("(local)");
    back.LoginMode = QStringLiteral("Windows");
    EXPECT_EQ(PostgresConnectionString(back, QStringLiteral("postgres")),
              QStringLiteral("host='localhost' port='5432' dbname='postgres' sslmode='require'"));
    // Even with Provider still PostgreSQL, the embedded server name makes isPostgres false.
    back.Server = EmbeddedServer;
    EXPECT_FALSE(back.isPostgres());
}

TEST(ConnectionSettings, ConnectionStringsAndPipeNames)
{
    TDBConnectConfig c;
    c.DBName = QStringLiteral("his");
    c.Server = QStringLiteral("SRV1");
    c.UserName = QStringLiteral("sa");
    c.PassWord = QStringLiteral("pw");
    // LoginMode is unset, which is not "Windows", so the user and password go into the string in
    // this order.
    EXPECT_EQ(ConnectionString(c), QStringLiteral("Provider=SQLOLEDB.1;Password=pw;User ID=sa;Initial Catalog=his;Data Source=SRV1;"));
    c.LoginMode = QStringLiteral("Windows");
    // Windows mode swaps the user and password for Integrated Security=SSPI and keeps the catalog
    // and source.
    EXPECT_EQ(ConnectionString(c), QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=his;Data Source=SRV1;"));

    // The literal reads \\.\pipe\sql\query: "(local)" in any letter case maps to the local machine
    // ".", and any other server puts its own name there.
    EXPECT_EQ(PipeNameForServer(QStringLiteral("(local)")), QStringLiteral("\\\\.\\pipe\\sql\\query"));
    EXPECT_EQ(PipeNameForServer(QStringLiteral("(LOCAL)")), QStringLiteral("\\\\.\\pipe\\sql\\query"));
    EXPECT_EQ(PipeNameForServer(QStringLiteral("SRV1")), QStringLiteral("\\\\SRV1\\pipe\\sql\\query"));
}

TEST(ConnectionDialog, FirstStartShowsDefaultsAndValidatesInOrder)
{
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    TFSetDBConn dlg;
    TDBConnectConfig none;
    none.IniFileName = dir.filePath(QStringLiteral("ConnectDB.ini"));
    // The ini does not exist, but loading still succeeds without a message. The dialog then shows
    // SQL Server login, named pipes and port 1433.
    EXPECT_TRUE(dlg.LoadConnectionSettings(none));
    dlg.setConfig(none);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(dlg.RbSqlServer->isChecked());
    EXPECT_TRUE(dlg.RbNamedPipes->isChecked());
    EXPECT_EQ(dlg.EdtPort->text(), QStringLiteral("1433"));

    // Each press shows the first failing check only.
    dlg.BtnOkClick();
    // An empty server is checked first. These notices use the caption "提示".
    EXPECT_EQ(dialogs.last().text, QStringLiteral("服务器名不能为空！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
    dlg.CmbServer->setEditText(QStringLiteral("srv1"));
    // Typing a server name rewrites the pipe box with that server's pipe, in the same form
    // PipeNameForServer gives.
    EXPECT_EQ(dlg.EdtPipeName->text(), QStringLiteral("\\\\srv1\\pipe\\sql\\query"));
    dlg.BtnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("数据库不能为空！"));
    dlg.EdtDatabase->setText(QStringLiteral("his"));
    dlg.BtnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("登录名不能为空！"));
    dlg.EdtUser->setText(QStringLiteral("sa"));
    // The user is filled before the pipe is cleared, so only the pipe check can fail on this
    // press.
    dlg.EdtPipeName->clear();
    dlg.BtnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("管道名称不能为空！"));
    // With TCP/IP selected, the pipe check is skipped: the pipe box is still empty, yet the next
    // message concerns the port.
    dlg.RbTcpIp->setChecked(true);
    dlg.EdtPort->clear();
    dlg.BtnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("端口不能为空！"));

    // Windows authentication greys out the login fields.
    dlg.RbWindows->setChecked(true);
    EXPECT_FALSE(dlg.EdtUser->isEnabled());
    EXPECT_FALSE(dlg.EdtPassword->isEnabled());
}

// The dialog with a PostgreSQL server: the kind of server, its port, the
// rebuild that creates the database on the server, the connection test and
// the settings saved.
TEST(ConnectionDialog, BuildsAndOpensADatabaseOnAPostgresServer)
{
    // Skipped when no PostgreSQL server is configured for the run.
    const QString server = tj::test::testServer();
    if (server.isEmpty())
        GTEST_SKIP() << "needs a PostgreSQL server (TJ_TEST_PG, set by scripts/test)";
    using tj::db::PgConnection;
    // The process id in the name keeps simultaneous runs from sharing or dropping each other's
    // database.
    const QString name = QStringLiteral("dialogtest%1").arg(QCoreApplication::applicationPid());
    // drop connects with the server's own connection string, requireSupport off, and force-drops
    // the test database. It runs first to clear leftovers and again at the end.
    auto drop = [&] {
        tj::db::PgOptions o;
        o.requireSupport = false;
        PgConnection m(server, o);
        m.open();
        m.executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    };
    drop();

    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    TFSetDBConn dlg;
    TDBConnectConfig config;
    config.IniFileName = dir.filePath(QStringLiteral("ConnectDB.ini"));
    dlg.setConfig(config);
    // isVisibleTo(&dlg) checks visibility relative to the dialog, which is never shown. The
    // PostgreSQL port and SSL fields stay hidden until that provider is chosen.
    EXPECT_FALSE(dlg.EdtPgPort->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.CmbPgSsl->isVisibleTo(&dlg));
    dlg.CmbProvider->setCurrentIndex(dlg.CmbProvider->findText(QStringLiteral("PostgreSQL")));
    EXPECT_TRUE(dlg.EdtPgPort->isVisibleTo(&dlg));
    EXPECT_TRUE(dlg.CmbPgSsl->isVisibleTo(&dlg));
    // The test server offers no encryption: the connection is asked for none.
    dlg.CmbPgSsl->setCurrentIndex(dlg.CmbPgSsl->findText(QStringLiteral("不加密")));
    EXPECT_EQ(dlg.EdtPgPort->text(), QStringLiteral("5432"));
    // Windows login is disabled once PostgreSQL is selected.
    EXPECT_FALSE(dlg.RbWindows->isEnabled());
    // Host, user and later port are taken from the test server's connection string through
    // optionOf.
    dlg.CmbServer->setEditText(PgConnection::optionOf(server, QStringLiteral("host")));
    // Clearing the PostgreSQL port shows that its box is validated with the same message as the
    // TCP/IP port.
    dlg.EdtPgPort->clear();
    dlg.EdtDatabase->setText(name);
    dlg.EdtUser->setText(PgConnection::optionOf(server, QStringLiteral("user")));
    dlg.BtnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("端口不能为空！"));
    dlg.EdtPgPort->setText(PgConnection::optionOf(server, QStringLiteral("port")));

    // No such database yet: the connection test fails and says so.
    dlg.BtnOkClick();
    // The failure text is followed by the server's cause, which names the missing database.
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("连接数据源失败！"))) << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().text.contains(name)) << dialogs.last().text.toStdString();

    // Preloads a yes for the confirmation the rebuild asks before creating anything.
    dialogs.answer(true);
    dlg.BtnRebuildClick();
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("重建数据库成功！"))) << dialogs.texts().join('\n').toStdString();
    // A successful rebuild accepts the dialog and saves the settings read back below.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    TDBConnectConfig saved;
    saved.IniFileName = config.IniFileName;
    ASSERT_TRUE(ReadConnectionSettings(saved));
    EXPECT_TRUE(saved.isPostgres());
    EXPECT_EQ(saved.DBName, name);
    // The "不加密" choice is stored as sslmode "disable".
    EXPECT_EQ(saved.SslMode, QStringLiteral("disable"));
    auto opened = OpenBackend(saved, dir.path());
    EXPECT_EQ(opened->backendName(), QStringLiteral("PostgreSQL"));
    // The rebuilt database is usable: pub_yhu holds a row whose zhao is admin.
    EXPECT_EQ(opened->scalar(QStringLiteral("select zhao from pub_yhu")).toString(), QStringLiteral("admin"));
    // Closes this connection before the second rebuild and the final drop.
    opened.reset();

    // Never over an existing database.
    dialogs.clear();
    // A second rebuild under the same name must stop at the exists message.
    dialogs.answer(true);
    dlg.BtnRebuildClick();
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("数据库已经存在！！！"))) << dialogs.last().text.toStdString();
    drop();
}

TEST(ConnectionDialog, RefreshOffersTheEmbeddedDatabaseFirst)
{
    const QStringList servers = TFSetDBConn::KnownServers();
    ASSERT_FALSE(servers.isEmpty());
    // The embedded server must head the list KnownServers returns.
    EXPECT_EQ(servers.first(), EmbeddedServer);
}

TEST(MenuTree, CodesFollowPositions)
{
    // Flattening gives one code per entry, two digits per level taken from positions, so
    // MenuCode({6, 8, 1}) is "060801". Separators get codes too, like "0103".
    const auto entries = FlattenMenu(MainMenuTree());
    QMap<QString, QString> byCode;
    for (const auto& e : entries)
        byCode.insert(e.code, e.caption);
    const struct {
        const char* code;
        const char* caption;
    } expected[] = {
        {"01", "前台工作"},   {"0103", "-"},          {"0104", "团检登记"},     {"0117", "注销体检号"},
        {"0202", "医生工作站（集中录入）"}, {"0302", "报告批量打印"}, {"0408", "体检数据查询"}, {"0409", "单位回款查询"},
        {"0503", "收费员月结　"}, {"0510", "总检医生工作量报表"}, {"0608", "数据字典"},
        {"060801", "组合项目类别"}, {"060811", "人员类别"}, {"0708", "显示导航图"}, {"0802", "退出"},
        // Entries added later go at the end of their menu, so the codes before them stay.
        {"0203", "检验结果导入"}, {"0609", "检验项目对照"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(byCode.value(QString::fromUtf8(e.code)), QString::fromUtf8(e.caption)) << e.code;
    // QMap::insert overwrites duplicates, so equal sizes prove no two entries share a code.
    EXPECT_EQ(entries.size(), size_t(byCode.size()));  // codes are unique
    // No ninth top-level menu exists.
    EXPECT_FALSE(byCode.contains(QStringLiteral("09")));
    EXPECT_EQ(MenuCode({6, 8, 1}), QStringLiteral("060801"));
}

TEST(ErrorHandler, PlainErrorOrReconnectQuestion)
{
    ScriptedDialogs dialogs;
    int reconnects = 0, terminates = 0;
    // The counting lambdas capture locals by reference, so both hooks are cleared at the end
    // before those locals go away.
    tj::ui::ErrorHandler::setReconnect([&] { ++reconnects; });
    tj::ui::ErrorHandler::setTerminate([&] { ++terminates; });

    tj::ui::ErrorHandler::handle(QStringLiteral("列名无效"));
    // A plain error is shown as information with a prefix and two carriage returns before the
    // text.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("出错信息：\r\r列名无效"));
    EXPECT_FALSE(dialogs.last().wasQuestion);

    dialogs.answer(true);
    // A timeout counts as a lost connection. The preloaded yes calls the reconnect hook once.
    tj::ui::ErrorHandler::handle(QStringLiteral("查询超时"));
    EXPECT_TRUE(dialogs.last().wasQuestion);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("连接不到数据库，重新连接选“是”，退出选“否”"));
    EXPECT_EQ(reconnects, 1);

    dialogs.answer(false);
    // The DBNETLIB network error takes the same path. Answering no calls terminate and leaves the
    // reconnect count at 1.
    tj::ui::ErrorHandler::handle(QStringLiteral("[DBNETLIB]一般性网络错误 连接失败"));
    EXPECT_EQ(terminates, 1);
    EXPECT_EQ(reconnects, 1);
    tj::ui::ErrorHandler::setReconnect({});
    tj::ui::ErrorHandler::setTerminate({});
}
