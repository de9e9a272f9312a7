// Start-up, login, menu registry and grants, navigation map, quit and
// password change against a fresh database of the test run's backend.
#include "core/LocalFiles.h"
#include "app/BusyWaitDisplay.h"
#include "app/MenuTree.h"
#include "app/StartUp.h"
#include "app/TFLogin.h"
#include "app/TFMain.h"
#include "app/TFNavigationMap.h"
#include "app/TFSetDBConn.h"
#include "app/TFSetPass.h"
#include "core/ConnectionConfig.h"
#include "core/Passwords.h"
#include "core/ServerClock.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "common/DesCipher.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"
#include "schema/Schema.h"
#include "support/DbFixture.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStatusBar>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace tj::app;
using namespace tj::core;
using tj::db::SqlText;
using tj::ui::ScriptedDialogs;

namespace {

// The baseline settings for the embedded server in a folder. Shell::settings passes them through
// db.configure for the run's backend.
TDBConnectConfig embeddedConfig(const QString& folder, const QString& dbName)
{
    TDBConnectConfig c;
    c.IniFileName = QDir(folder).filePath(QStringLiteral("ConnectDB.ini"));
    c.Server = EmbeddedServer;
    c.DBName = dbName;
    c.LoginMode = QStringLiteral("Sql server");
    c.NetLib = QStringLiteral("TCP/IP");
    c.Port = QStringLiteral("1433");
    return c;
}

// A workstation: the template database (in the program folder, or on the
// test run's server), ConnectDB.ini pointing at it, the data module
// connected.
class Shell : public ::testing::Test {
protected:
    // The order matters: the session is reset and the program folder set first, then settings
    // written so any code reading ConnectDB.ini finds them, then the data module connects.
    // DbConnected is set directly after connect.
    void SetUp() override
    {
        Session::reset();
        SetProgramFolder(db.programFolder());
        ASSERT_TRUE(WriteConnectionSettings(settings()));
        dm = std::make_unique<TDM>();
        dm->connect(settings());
        dm->DbConnected = true;
    }
    // The workstation's settings, naming another database when given.
    TDBConnectConfig settings(const QString& dbName = QString()) const
    {
        // db.configure may rewrite the fields for the run's backend. The dbName override comes
        // after it, so a given name always wins.
        TDBConnectConfig c = embeddedConfig(db.programFolder(), QStringLiteral("his"));
        db.configure(c);
        if (!dbName.isEmpty())
            c.DBName = dbName;
        return c;
    }
    // The database name as db.configure leaves it.
    QString dbName() const { return settings().DBName; }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, so the data module closes before the program folder and
        // session are cleared.
        dm.reset();
        SetProgramFolder(QString());
        Session::reset();
    }
    // Returns the first column of the first row as an int; it is used for counts and single stored
    // numbers.
    int count(const QString& sql) { return int(dm->Connection().scalar(sql).toInteger()); }

    tj::test::TestDatabase db;
    std::unique_ptr<TDM> dm;
    // Records each message shown and supplies the scripted answers to questions for the whole
    // test.
    ScriptedDialogs dialogs;
};

int indexOfUser(TFLogin& login, int id)
{
    // Returns the user's position in the login's id list, which matches the CmbBxUser index the
    // tests select, or -1 when the user is not listed.
    for (size_t i = 0; i < login.userIds().size(); ++i)
        if (login.userIds()[i] == id)
            return int(i);
    return -1;
}

}  // namespace

TEST_F(Shell, LoginChecksPasswordAndWritesTheLoginRecord)
{
    // A password stored in the old enciphered form, as older databases hold it.
    const QString oldForm = tj::common::DesEncryptToHex(QStringLiteral("Abc123"), PasswordKey);
    // The password is stored in the older DES hex form under PasswordKey; the login must still
    // accept it and then replace it.
    const int doctor = db.addUser({.account = QStringLiteral("wang"), .name = QStringLiteral("王医生"),
                                   .grants = {QStringLiteral("0201")}, .phone = QStringLiteral("6601"),
                                   .passwordCipher = oldForm});
    // A user with no grants must not appear in the user list at all.
    db.addUser({.account = QStringLiteral("nobody"), .name = QStringLiteral("无权限")});
    TFLogin login;
    login.FormShow();
    EXPECT_EQ(login.CmbBxAccount->itemText(0), QStringLiteral("当前年度"));
    EXPECT_EQ(login.accountDatabases().value(0), QStringLiteral("his"));  // whatever the settings name
    // A user added after FormShow is not listed, so the list holds what existed when the form was
    // filled.
    EXPECT_EQ(indexOfUser(login, db.addUser({.account = QStringLiteral("x"), .name = QStringLiteral("x")})), -1);
    ASSERT_GE(indexOfUser(login, doctor), 0);
    for (int i = 0; i < login.CmbBxUser->count(); ++i)
        EXPECT_NE(login.CmbBxUser->itemText(i), QStringLiteral("无权限"));

    login.CmbBxUser->setCurrentIndex(indexOfUser(login, doctor));
    // The wrong letter case must fail. The password box is cleared, no log row is written, the
    // dialog is not accepted, and the stored cipher is left untouched.
    login.EdtPassword->setText(QStringLiteral("abc123"));  // case matters
    login.btnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("输入密码错误！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
    EXPECT_TRUE(login.EdtPassword->text().isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from his_xtrzhi")), 0);
    EXPECT_NE(login.result(), QDialog::Accepted);
    EXPECT_EQ(db.scalar(SqlText::format("select mma from pub_yhu where id=%d", doctor)).toString(), oldForm);

    // The right password by keyboard: Enter in the password box moves to
    // 登 录, and Enter on 登 录 logs in.
    login.show();  // showing the window fills its lists again
    // Key clicks and focus reach the login only while it is the active window.
    QApplication::setActiveWindow(&login);
    login.CmbBxUser->setCurrentIndex(indexOfUser(login, doctor));
    login.EdtPassword->setFocus();
    login.EdtPassword->setText(QStringLiteral("Abc123"));
    // Return in the password box moves focus to btnOk instead of submitting, so the next Return on
    // btnOk does the login.
    QTest::keyClick(login.EdtPassword, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), login.btnOk);
    QTest::keyClick(login.btnOk, Qt::Key_Return);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_TRUE(login.EdtPassword->text().isEmpty());
    const Session& s = Session::current();
    EXPECT_EQ(s.CurrentUserId, doctor);
    EXPECT_EQ(s.CurrentUserAccount, QStringLiteral("wang"));
    EXPECT_EQ(s.CurrentUserName, QStringLiteral("王医生"));
    EXPECT_EQ(s.CurrentUserPhone, QStringLiteral("6601"));
    EXPECT_EQ(s.CurrentDatabaseName, QStringLiteral("his"));
    // The session keeps no password, in clear or otherwise.
    for (const QString& kept : {s.CurrentAccountSetName, s.CurrentDatabaseName, s.CurrentUserAccount, s.CurrentUserName,
                                s.CurrentUserPhone, s.CurrentDepartmentName, s.CentreName, s.MonthEndSetting})
        EXPECT_FALSE(kept.contains(QStringLiteral("Abc123")));
    // The old form was replaced by a salted hash at this login, which logs in next time.
    const QString stored = db.scalar(SqlText::format("select mma from pub_yhu where id=%d", doctor)).toString();
    // The correct login replaced the old cipher with a salted hash, which MatchPassword reports as
    // Current.
    EXPECT_TRUE(IsPasswordHash(stored)) << stored.toStdString();
    EXPECT_EQ(MatchPassword(QStringLiteral("Abc123"), stored), PasswordMatch::Current);
    // The row found by LoginLogId holds the account, a system name and a login time. Its logout
    // time stays null until a confirmed quit.
    const auto log = dm->Connection().query(SqlText::format("select * from his_xtrzhi where id=%d", s.LoginLogId));
    ASSERT_EQ(log.rows.size(), 1u);
    EXPECT_EQ(log.value(0, QStringLiteral("zhao")).toString(), QStringLiteral("wang"));
    EXPECT_FALSE(log.value(0, QStringLiteral("dlxtong")).toString().isEmpty());
    EXPECT_FALSE(log.value(0, QStringLiteral("dlsjian")).isNull());
    EXPECT_TRUE(log.value(0, QStringLiteral("tcsjian")).isNull());
    // No reminder for an account with a password.
    EXPECT_EQ(int(dialogs.shown().size()), 1);
}

TEST_F(Shell, AnAdministratorWithoutPasswordIsRemindedToSetOne)
{
    const int clerk = db.addUser({.account = QStringLiteral("li"), .name = QStringLiteral("李登记"), .grants = {QStringLiteral("0104")}});
    // Logs in with an empty password box and expects acceptance. The clerk has no password either,
    // yet gets no reminder: only the administrator does.
    auto logIn = [&](int user) {
        TFLogin login;
        login.FormShow();
        login.CmbBxUser->setCurrentIndex(indexOfUser(login, user));
        login.btnOkClick();
        EXPECT_EQ(login.result(), QDialog::Accepted);
    };
    logIn(clerk);
    EXPECT_EQ(int(dialogs.shown().size()), 0);
    logIn(db.administratorId());  // the template's administrator: every entry, empty password
    ASSERT_EQ(int(dialogs.shown().size()), 1);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("还没有设置密码"))) << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("更改密码")));
    // The empty password stays the empty text.
    EXPECT_TRUE(db.scalar(SqlText::format("select mma from pub_yhu where id=%d", db.administratorId())).toString().isEmpty());
}

TEST_F(Shell, UserWhoseRightsWereWithdrawnCannotLogIn)
{
    const int user = db.addUser({.account = QStringLiteral("li"), .name = QStringLiteral("李护士"),
                                 .grants = {QStringLiteral("0104")}});
    TFLogin login;
    login.FormShow();
    login.CmbBxUser->setCurrentIndex(indexOfUser(login, user));
    // Grants are withdrawn after the list was filled. The press must still refuse, so the grant is
    // checked again at login time.
    db.execute(SqlText::format("update pub_yhu set qxian='' where id=%d", user));
    login.btnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您没有登录此系统的权限！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from his_xtrzhi")), 0);
}

TEST_F(Shell, BeginUseYearIsCreatedOnce)
{
    // Two forms shown one after the other must together create exactly one BeginUseYear row,
    // holding the current year.
    db.execute(QStringLiteral("delete from his_xtszhi where bzhu='BeginUseYear'"));
    TFLogin first;
    first.FormShow();
    TFLogin second;
    second.FormShow();
    EXPECT_EQ(count(QStringLiteral("select count(*) from his_xtszhi where bzhu='BeginUseYear'")), 1);
    EXPECT_EQ(dm->Connection().scalar(QStringLiteral("select zhi from his_xtszhi where bzhu='BeginUseYear'")).toString(),
              QString::number(QDate::currentDate().year()));
}

TEST_F(Shell, AccountSetSwitchConnectsToTheArchiveDatabase)
{
    const QString archiveName = db.addSiblingDatabase(QStringLiteral("his2023"));
    // Registers the archive database in his_ztao, which fills the second entry of the account-set
    // combo.
    db.execute(SqlText::format("insert into his_ztao(ztmcheng, sjkmcheng, scsjian) values('2023年度', '%s', '2024-01-01')",
                               archiveName));
    TFLogin login;
    login.FormShow();
    ASSERT_EQ(login.CmbBxAccount->count(), 2);
    EXPECT_EQ(login.CmbBxAccount->itemText(1), QStringLiteral("2023年度"));
    {
        // Mark the archive as closed for the year before switching to it.
        db.openSibling(archiveName)->execute(QStringLiteral("update his_xtszhi set zhi='1' where bzhu='YearEnd'"));
    }
    // Selecting the index alone is not relied on; the change handler is also called directly.
    login.CmbBxAccount->setCurrentIndex(1);
    login.CmbBxAccountChange(1);
    EXPECT_TRUE(dm->DbConnected);
    EXPECT_EQ(dm->activeConfig().DBName, archiveName);
    EXPECT_EQ(login.LbYearEnd->text(), QStringLiteral("已年结"));
    // Counted through dm, now connected to the archive, so this is the archive's YearEnd row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from his_xtszhi where bzhu='YearEnd'")), 1);
}

TEST_F(Shell, StartupWithWrongSettingsUsesTheDialog)
{
    // Drops the fixture's module so only the TDM objects below open connections.
    dm.reset();
    ASSERT_TRUE(WriteConnectionSettings(settings(QStringLiteral("missing"))));

    // The operator corrects the database name in the dialog.
    struct Correcting : TFSetDBConn {
        QString name;
        // Stands in for the operator: puts the right name in the box and presses OK, returning
        // whether the dialog was accepted.
        bool execModal() override
        {
            EdtDatabase->setText(name);
            BtnOkClick();
            return result() == QDialog::Accepted;
        }
    };
    struct Cancelling : TFSetDBConn {
        bool execModal() override { return false; }
    };

    TDM corrected;
    // openAtStartup first fails on "missing", shows the cause, then opens the dialog the factory
    // makes.
    EXPECT_TRUE(corrected.openAtStartup([&] {
        auto dialog = std::make_unique<Correcting>();
        dialog->name = dbName();
        return dialog;
    }));
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("连接数据源失败！\r\r")));
    EXPECT_TRUE(corrected.Connection().isOpen());
    TDBConnectConfig saved = embeddedConfig(db.programFolder(), QString());
    // Reads into a fresh config to check that the corrected name was written back to
    // ConnectDB.ini.
    ReadConnectionSettings(saved);
    EXPECT_EQ(saved.DBName, dbName());  // the corrected settings were saved

    ASSERT_TRUE(WriteConnectionSettings(settings(QStringLiteral("missing"))));
    TDM cancelled;
    // A cancelled dialog makes start-up return false, with the module still unconnected.
    EXPECT_FALSE(cancelled.openAtStartup([] { return std::make_unique<Cancelling>(); }));
    EXPECT_FALSE(cancelled.DbConnected);
}

TEST_F(Shell, NotADatabaseFileFailsWithTheCause)
{
    TJ_EMBEDDED_ONLY("a damaged embedded database file");
    QFile f(tj::core::LocalFiles::of(db.programFolder()).database(QStringLiteral("broken")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database at all, just text that is long enough to look like a header");
    f.close();
    // Opening a damaged file may succeed; the error appears at the latest on the first query. An
    // absent file must throw SqlError at open.
    EXPECT_THROW(OpenBackend(embeddedConfig(db.programFolder(), QStringLiteral("broken")), db.programFolder())
                     .get()->query(QStringLiteral("select * from pub_yhu")),
                 std::exception);
    EXPECT_THROW(OpenBackend(embeddedConfig(db.programFolder(), QStringLiteral("absent")), db.programFolder()),
                 tj::db::SqlError);
}

TEST_F(Shell, RebuildCreatesANewEmbeddedDatabaseAndRefusesAnExistingOne)
{
    TJ_EMBEDDED_ONLY("the embedded rebuild (the server's is tested with the connection dialog)");
    TFSetDBConn dlg;
    dlg.setConfig(embeddedConfig(db.programFolder(), QStringLiteral("his")));
    // Even with yes preloaded, an existing name is refused with the exists message.
    dialogs.answer(true);
    dlg.BtnRebuildClick();
    EXPECT_TRUE(dialogs.wasShown(
        QStringLiteral("数据库已经存在！！！\r\n不能在已经存在的数据库上进行重建！\r\n请更改数据库名称后再试！")));

    dlg.EdtDatabase->setText(QStringLiteral("his2025"));
    // Answering no to the confirmation must leave no database file behind.
    dialogs.answer(false);
    dlg.BtnRebuildClick();
    EXPECT_FALSE(QFile::exists(tj::core::LocalFiles::of(db.programFolder()).database(QStringLiteral("his2025"))));

    dialogs.answer(true);
    dlg.BtnRebuildClick();
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("重建数据库成功！")));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // After the rebuild, dm works on the new database, which already holds users.
    EXPECT_EQ(dm->activeConfig().DBName, QStringLiteral("his2025"));
    EXPECT_GT(count(QStringLiteral("select count(*) from pub_yhu")), 0);
}

namespace {
// The main window after a login of the given user.
std::unique_ptr<TFMain> loggedInMain(int userId)
{
    // Sets the user directly instead of logging in, then builds the menus that user's grants
    // allow.
    Session::current().CurrentUserId = userId;
    auto main = std::make_unique<TFMain>();
    main->RegisterAndApplyMenu();
    return main;
}
bool visible(TFMain& m, const char* code)
{
    // An action that does not exist counts as not visible.
    QAction* a = m.actionForCode(QString::fromLatin1(code));
    return a && a->isVisible();
}
}  // namespace

// Granting 0104 shows it and its parent 01 only. Granting 0608 alone shows nothing, not even 0608
// itself. Granting 060801 shows it with both parents 06 and 0608, but not its siblings.
TEST_F(Shell, MenuVisibilityFollowsGrants)
{
    const struct {
        QStringList grants;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    } cases[] = {
        {{QStringLiteral("0104")}, {"01", "0104"}, {"0101", "0103", "0105", "02", "08", "0802"}},
        {{QStringLiteral("0608")}, {}, {"0608", "060801", "0601"}},
        {{QStringLiteral("060801")}, {"06", "0608", "060801"}, {"060802", "060803", "0601", "01"}},
    };
    for (const auto& c : cases) {
        // The account name is built from the grants so that each case adds a distinct user.
        const int user = db.addUser({.account = c.grants.join(QString()), .name = QStringLiteral("用户"), .grants = c.grants});
        auto main = loggedInMain(user);
        for (const char* code : c.shown)
            EXPECT_TRUE(visible(*main, code)) << c.grants.join(QString()).toStdString() << " shows " << code;
        for (const char* code : c.hidden)
            EXPECT_FALSE(visible(*main, code)) << c.grants.join(QString()).toStdString() << " hides " << code;
    }
}

TEST_F(Shell, MenuRegistryIsRewrittenFromTheMenu)
{
    // Seeds the registry with a stale M1 code, a wrong M1 caption and an M2 row. The rewrite must
    // drop the first, correct the second and leave M2 alone.
    db.execute(QStringLiteral("delete from his_qxcdan"));
    db.execute(QStringLiteral("insert into his_qxcdan(qxzhi, qxcdan, cdmcheng, gxin) values('M1', '0999', '旧菜单', 1)"));
    db.execute(QStringLiteral("insert into his_qxcdan(qxzhi, qxcdan, cdmcheng, gxin) values('M1', '0104', '旧名称', 1)"));
    db.execute(QStringLiteral("insert into his_qxcdan(qxzhi, qxcdan, cdmcheng, gxin) values('M2', '0999', '别的系统', 1)"));
    auto main = loggedInMain(db.administratorId());
    const int entries = int(FlattenMenu(MainMenuTree()).size());
    // M1 ends with exactly one row per flattened menu entry.
    EXPECT_EQ(count(QStringLiteral("select count(*) from his_qxcdan where qxzhi='M1'")), entries);
    EXPECT_EQ(count(QStringLiteral("select count(*) from his_qxcdan where qxzhi='M1' and qxcdan='0999'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from his_qxcdan where qxzhi='M2'")), 1);
    EXPECT_EQ(dm->Connection().scalar(QStringLiteral("select cdmcheng from his_qxcdan where qxzhi='M1' and qxcdan='0104'")).toString(),
              QStringLiteral("团检登记"));
    EXPECT_EQ(dm->Connection().scalar(QStringLiteral("select cdmcheng from his_qxcdan where qxzhi='M1' and qxcdan='0503'")).toString(),
              QStringLiteral("收费员月结　"));
    // The first administrator sees every entry.
    for (const auto& [code, action] : main->menuEntries())
        EXPECT_TRUE(action->isVisible()) << code.toStdString();
}

TEST_F(Shell, NavigationMapRefusesEntriesWithoutGrant)
{
    const int user = db.addUser({.account = QStringLiteral("a"), .name = QStringLiteral("前台"), .grants = {QStringLiteral("0104")}});
    auto main = loggedInMain(user);
    int opened = 0;
    // Both windows count into opened; which one 0104 opens is not distinguished.
    main->registerWindow(QStringLiteral("TFTjDj"), [&] { ++opened; });
    main->registerWindow(QStringLiteral("TFSjDj"), [&] { ++opened; });
    main->enableRegisteredEntries();
    // 0105 is not granted to this user: the refusal has an empty caption and opens nothing.
    main->navigationMap()->ButtonClick(QStringLiteral("0105"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("对不起，无此权限！"));
    EXPECT_TRUE(dialogs.last().caption.isEmpty());
    EXPECT_EQ(opened, 0);
    main->navigationMap()->ButtonClick(QStringLiteral("0104"));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(TFNavigationMap::Buttons().size(), 17);
}

TEST_F(Shell, QuitWritesTheLogoutTimeOnlyWhenConfirmed)
{
    db.execute(QStringLiteral("insert into his_xtrzhi(zhao, xming, dlxtong, dlsjian) values('admin', '管理员', '体检', getdate())"));
    // Points the session at the row just inserted, so ConfirmClose knows which log row to close.
    Session::current().LoginLogId = int(db.scalar(QStringLiteral("select max(id) from his_xtrzhi")).toInteger());
    TFMain main;
    // A declined quit returns false, leaves the logout time null and leaves QuitConfirmed false.
    main.askQuit = [] { return false; };
    EXPECT_FALSE(main.ConfirmClose());
    EXPECT_TRUE(db.scalar(QStringLiteral("select tcsjian from his_xtrzhi")).isNull());
    EXPECT_FALSE(Session::current().QuitConfirmed);
    main.askQuit = [] { return true; };
    EXPECT_TRUE(main.ConfirmClose());
    EXPECT_FALSE(db.scalar(QStringLiteral("select tcsjian from his_xtrzhi")).isNull());
}

TEST_F(Shell, PasswordChangeChecksTheStoredPassword)
{
    const int user = db.addUser({.account = QStringLiteral("z"), .name = QStringLiteral("张"), .grants = {QStringLiteral("0706")}});
    Session::current().CurrentUserId = user;
    TFSetPass dlg;
    // The new-password box takes no more characters than the login's password box.
    EXPECT_EQ(dlg.EdtNew1->maxLength(), TFLogin().EdtPassword->maxLength());  // never longer than the login takes
    dlg.EdtOld->setText(QStringLiteral("x"));
    dlg.BtnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("密码错误，请重新输入！"));
    // The new user's password is empty, so an empty old password passes and the dialog asks for
    // the new one.
    dlg.EdtOld->clear();
    dlg.BtnOkClick();
    ASSERT_TRUE(dlg.askingNew());
    // A paste longer than the login takes is cut, and the box says so.
    dlg.show();
    QToolTip::hideText();
    // A key press carrying 30 characters of text acts as a paste into the box.
    QKeyEvent paste(QEvent::KeyPress, 0, Qt::NoModifier, QString(30, QLatin1Char('p')));
    QApplication::sendEvent(dlg.EdtNew1, &paste);
    // The text is cut to MaxPasswordLength, and a tooltip says the excess was dropped.
    EXPECT_EQ(dlg.EdtNew1->text().size(), tj::core::MaxPasswordLength);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("最多 20 个字符，多出的内容没有输入。"));
    dlg.EdtNew1->setText(QStringLiteral("新密码1"));
    dlg.EdtNew2->setText(QStringLiteral("新密码2"));
    dlg.BtnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("两次密码不一致，请重新输入！"));
    dlg.EdtNew2->setText(QStringLiteral("新密码1"));
    dlg.BtnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("密码已成功修改！"));
    const QString stored = db.scalar(SqlText::format("select mma from pub_yhu where id=%d", user)).toString();
    EXPECT_EQ(MatchPassword(QStringLiteral("新密码1"), stored), PasswordMatch::Current);

    // The next change asks for the password now stored, also when it was
    // changed on another workstation meanwhile.
    SetUserPassword(db.connection(), user, QStringLiteral("别处改的"));
    TFSetPass again;
    again.EdtOld->setText(QStringLiteral("新密码1"));
    again.BtnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("密码错误，请重新输入！"));
    again.EdtOld->setText(QStringLiteral("别处改的"));
    again.BtnOkClick();
    EXPECT_TRUE(again.askingNew());
}

TEST_F(Shell, ServerClockHelpersAskTheServer)
{
    const QDateTime now = ServerNow(dm->Connection());
    // The server's time must be within 5 seconds of the local clock, which holds when both run on
    // the same machine.
    EXPECT_LT(std::abs(now.secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(ServerToday(dm->Connection()).time(), QTime(0, 0));
    EXPECT_EQ(ServerToday(dm->Connection()).date(), now.date());
    EXPECT_TRUE(ServerTimeOfDay(dm->Connection()).isValid());
    // Syncing to an hour ahead gives an offset of about 3600000 ms, allowing 5000 ms of slack.
    // reset restores it for later tests.
    SessionClock::syncTo(now.addSecs(3600));
    EXPECT_NEAR(double(SessionClock::offsetMs()), 3600000.0, 5000.0);
    SessionClock::reset();
}

TEST_F(Shell, APressMeetingAnotherWorkstationsLockWaitsUpToTheLimitOfTheSettings)
{
    // The limit comes from ConnectDB.ini.
    TDBConnectConfig limited = settings();
    // The limit goes through the file and a fresh read, then reconnects, so the wait below uses
    // the value from ConnectDB.ini.
    limited.BusyTimeoutSeconds = 1;
    ASSERT_TRUE(WriteConnectionSettings(limited));
    TDBConnectConfig read = dm->baseConfig();
    ASSERT_TRUE(ReadConnectionSettings(read));
    dm->connect(read);

    // What the clerk sees while the press waits.
    struct Watching : BusyWaitDisplay {
        using BusyWaitDisplay::BusyWaitDisplay;
        QStatusBar* bar = nullptr;
        QStringList lines;
        bool busyCursor = false;
        // After the base class updates the display, records the status-bar text and whether the
        // wait cursor is set on each call.
        void waiting(int elapsedMs, int limitMs) override
        {
            BusyWaitDisplay::waiting(elapsedMs, limitMs);
            lines << bar->currentMessage();
            busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        }
    };
    TFMain main;
    Watching watching(main.statusBar());
    watching.bar = main.statusBar();

    // Both change the same unit: the other workstation first, in a
    // transaction it keeps open.
    const int unit = db.addUnit({.name = QStringLiteral("单位")});
    auto other = db.openAnother();
    other->beginTransaction();
    // The other connection's open transaction holds the unit's row, so this workstation's update
    // must wait on it.
    other->execute(SqlText::format("update tjian_dwei set maxtjhao=maxtjhao+1 where id=%d", unit));
    QElapsedTimer waited;
    waited.start();
    try {
        // The insert comes first; the update then meets the lock, so commit is never reached.
        tj::db::Transaction t(dm->Connection());
        dm->Connection().execute(QStringLiteral("insert into tjian_dwei(mcheng) values('本工作站')"));
        dm->Connection().execute(SqlText::format("update tjian_dwei set maxtjhao=maxtjhao+1 where id=%d", unit));
        t.commit();
        ADD_FAILURE() << "wrote past the other workstation's lock";
    } catch (const tj::db::SqlError& e) {
        EXPECT_EQ(e.kind(), tj::db::SqlError::Kind::Busy);
        // The same words on every backend, the server's own after them.
        EXPECT_TRUE(tj::db::ChineseMessage(e).startsWith(QStringLiteral("数据库正忙"))) << e.what();
    }
    // With a 1-second limit, the wait lasts at least 1000 ms and gives up well under 5000 ms.
    EXPECT_GE(waited.elapsed(), 1000);
    EXPECT_LT(waited.elapsed(), 5000);
    // The wait shown while it lasts.
    ASSERT_FALSE(watching.lines.isEmpty());
    EXPECT_TRUE(watching.lines.front().contains(QStringLiteral("最多等待 1 秒"))) << watching.lines.front().toStdString();
    EXPECT_TRUE(watching.busyCursor);
    // Over: the cursor and the status bar are back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(main.statusBar()->currentMessage().isEmpty());
    other->rollback();
    // Nothing written by either.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_dwei where mcheng='本工作站'")), 0);
    // maxtjhao is still 0 because the other connection rolled back its increment.
    EXPECT_EQ(count(SqlText::format("select maxtjhao from tjian_dwei where id=%d", unit)), 0);
}
