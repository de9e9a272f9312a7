/*
 * Runs the login dialog: it lists account sets and the users allowed into this system, and checks
 * the typed password. On success it fills the current session, writes a login record and syncs the
 * session clock to the server. The lists load once, on first show; choosing another account set
 * reconnects the shared connection to that set's database through TFSetDBConn and reloads the
 * users. Each combo box is backed by a parallel container indexed like the list, accountDatabases_
 * and userIds_. filling_ keeps the account handler quiet while the list is rebuilt.
 */
#include "app/TFLogin.h"

#include "app/TFSetDBConn.h"
#include "core/ServerClock.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "app/MenuTree.h"
#include "core/Passwords.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/Validators.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tj::app {

using db::SqlText;
using ui::Dialogs;
using ui::Icon;

TFLogin::TFLogin(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("系统登录"));
    // The window is frameless, so paintEvent draws its whole face.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(800, 600);

    CmbBxAccount = new QComboBox(this);
    CmbBxUser = new QComboBox(this);
    CmbBxUser->setMaxVisibleItems(20);
    EdtPassword = new QLineEdit(this);
    EdtPassword->setEchoMode(QLineEdit::Password);
    // Caps the typed password at core::MaxPasswordLength characters.
    ui::LimitChars(EdtPassword, core::MaxPasswordLength);
    ShpYearEnd = new QLabel(this);
    ShpYearEnd->setFixedSize(12, 12);
    LbYearEnd = new QLabel(this);
    btnOk = new QPushButton(QStringLiteral("登  录"), this);
    btnCancel = new QPushButton(QStringLiteral("取  消"), this);
    // With autoDefault off, Enter does not click a button; EnterMovesFocus, installed below, moves
    // the focus on instead.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    for (QPushButton* b : {btnOk, btnCancel}) {
        b->setFlat(true);
        b->setMinimumSize(96, 32);
        b->setStyleSheet(QStringLiteral(
            "QPushButton{color:white;background:rgba(255,255,255,40);border:1px solid rgba(255,255,255,120);"
            "border-radius:4px;font-size:15px}QPushButton:hover{background:rgba(255,255,255,80)}"));
    }
    // Starts in the open state (green, 未年结) until ShowYearEnd reads the database.
    SetIndicator(false);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(16);
    const QString labelStyle = QStringLiteral("color:white;font-size:15px");
    auto label = [&](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setStyleSheet(labelStyle);
        return l;
    };
    grid->addWidget(label(QStringLiteral("帐  套：")), 0, 0);
    grid->addWidget(CmbBxAccount, 0, 1);
    auto* yearEnd = new QHBoxLayout;
    yearEnd->addWidget(ShpYearEnd);
    yearEnd->addWidget(LbYearEnd);
    grid->addLayout(yearEnd, 0, 2);
    grid->addWidget(label(QStringLiteral("用  户：")), 1, 0);
    grid->addWidget(CmbBxUser, 1, 1);
    grid->addWidget(label(QStringLiteral("密  码：")), 2, 0);
    grid->addWidget(EdtPassword, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 3, 1);
    for (QWidget* w : {static_cast<QWidget*>(CmbBxAccount), static_cast<QWidget*>(CmbBxUser),
                       static_cast<QWidget*>(EdtPassword)})
        w->setMinimumSize(240, 28);

    auto* outer = new QVBoxLayout(this);
    // The margins place the fields inside the translucent band that paintEvent draws from (260,
    // 250): a left margin of 300 and a top margin of 290 leave 40 pixels of band on each of those
    // sides.
    outer->setContentsMargins(300, 290, 120, 90);
    outer->addLayout(grid);
    outer->addStretch();

    // activated fires only on the user's own choice, not on index changes made in code.
    connect(CmbBxAccount, &QComboBox::activated, this, &TFLogin::CmbBxAccountChange);
    connect(CmbBxUser, &QComboBox::activated, this, &TFLogin::CmbBxUserChange);
    connect(btnOk, &QPushButton::clicked, this, &TFLogin::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::EnterMovesFocus::install(this);
}

void TFLogin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(18, 92, 160));
    g.setColorAt(1, QColor(8, 48, 96));
    p.fillRect(rect(), g);
    // A band with the product title and a stylised cross.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 30));
    p.drawRoundedRect(QRect(260, 250, 460, 270), 12, 12);
    p.setBrush(QColor(230, 60, 60));
    p.drawRect(QRect(90, 120, 20, 60));
    p.drawRect(QRect(70, 140, 60, 20));
    QFont title(QStringLiteral("Noto Serif CJK SC"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(150, 110, 620, 80), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("岚川体检管理信息系统"));
    QFont sub = title;
    sub.setPixelSize(16);
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(200, 225, 250));
    p.drawText(QRect(152, 180, 620, 30), Qt::AlignLeft, QStringLiteral("健康体检中心  ·  系统登录"));
}

void TFLogin::SetIndicator(bool closed)
{
    const QString color = closed ? QStringLiteral("red") : QStringLiteral("#00c000");
    ShpYearEnd->setStyleSheet(QStringLiteral("background:%1;border:1px solid white").arg(color));
    LbYearEnd->setStyleSheet(QStringLiteral("color:%1;font-size:14px").arg(color));
    LbYearEnd->setText(closed ? QStringLiteral("已年结") : QStringLiteral("未年结"));
}

void TFLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The lists load only on the first show, so hiding and showing the dialog again keeps the
    // operator's choices.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFLogin::FormShow()
{
    db::Connection& conn = core::TDM::instance().Connection();
    filling_ = true;
    CmbBxAccount->clear();
    accountDatabases_.clear();
    // Index 0 is the current year, backed by the database "his". The other sets follow newest
    // first by scsjian, and each database name in accountDatabases_ sits at the same index as its
    // caption.
    CmbBxAccount->addItem(QStringLiteral("当前年度"));
    accountDatabases_ << QStringLiteral("his");
    const auto sets = conn.query(QStringLiteral("select * from his_ztao order by scsjian desc "));
    for (size_t r = 0; r < sets.rows.size(); ++r) {
        CmbBxAccount->addItem(sets.value(r, QStringLiteral("ztmcheng")).toString());
        accountDatabases_ << sets.value(r, QStringLiteral("sjkmcheng")).toString();
    }
    CmbBxAccount->setCurrentIndex(0);
    filling_ = false;

    FillUsers();

    // BeginUseYear is written only when missing, so the first recorded year stays; the value
    // written is the workstation's current year. The year-end indicator is not refreshed here.
    const auto begin = conn.query(QStringLiteral("select * from his_xtszhi where bzhu='BeginUseYear' "));
    if (begin.rows.empty())
        conn.execute(SqlText::format("insert into his_xtszhi(bzhu, zhi) values('%s', '%s')",
                                     QStringLiteral("BeginUseYear"), QString::number(QDate::currentDate().year())));
    EdtPassword->clear();
    EdtPassword->setFocus();
}

void TFLogin::FillUsers()
{
    db::Connection& conn = core::TDM::instance().Connection();
    CmbBxUser->clear();
    userIds_.clear();
    // Only users whose qxian contains "M1" anywhere in the field are offered.
    const auto users = conn.query(QStringLiteral("select * from pub_yhu where qxian like '%M1%' "));
    for (size_t r = 0; r < users.rows.size(); ++r) {
        CmbBxUser->addItem(users.value(r, QStringLiteral("xming")).toString());
        userIds_.push_back(int(users.value(r, QStringLiteral("id")).toInteger()));
    }
    // With no such user the list stays empty, and btnOkClick then refuses the login.
    if (CmbBxUser->count() > 0)
        CmbBxUser->setCurrentIndex(0);
}

void TFLogin::ShowYearEnd()
{
    const auto rs = core::TDM::instance().Connection().query(QStringLiteral("select zhi from his_xtszhi where bzhu='YearEnd' "));
    // When there is no YearEnd row, the indicator stays as it is; any value other than "0" counts
    // as closed.
    if (rs.rows.empty())
        return;
    SetIndicator(rs.rows[0][0].toString() != QStringLiteral("0"));
}

void TFLogin::CmbBxAccountChange(int index)
{
    // Ignores the event while FormShow refills the list, and for any index without a database
    // name.
    if (filling_ || index < 0 || index >= accountDatabases_.size())
        return;
    core::TDM& dm = core::TDM::instance();
    // The connection is marked as down before the attempt, so a failure leaves the flag false.
    dm.DbConnected = false;
    TFSetDBConn dialog(this);
    // Starts from the base configuration, overlays the stored settings, then swaps only the
    // database name for the chosen set's.
    core::TDBConnectConfig config = dm.baseConfig();
    dialog.LoadConnectionSettings(config);
    config.DBName = accountDatabases_[index];
    dialog.setConfig(config);
    // A silent attempt that does not save. On failure, OpenConnection shows its error and the
    // settings dialog then lets the operator correct the connection; accepting that dialog has
    // already connected and saved.
    dm.DbConnected = dialog.OpenConnection(false);
    if (!dm.DbConnected) {
        if (dialog.exec() != QDialog::Accepted) {
            // No usable database: the program ends.
            reject();
            QApplication::exit(0);
            return;
        }
        dm.DbConnected = true;
    }
    // The new database's year-end state and users replace the old ones, and any typed password is
    // cleared.
    ShowYearEnd();
    FillUsers();
    EdtPassword->clear();
    EdtPassword->setFocus();
}

void TFLogin::CmbBxUserChange(int)
{
    EdtPassword->clear();
    EdtPassword->setFocus();
}

bool TFLogin::HoldsAdministration(db::Connection& conn, int userId)
{
    // The entries that administer the system: parameters, users, grants.
    QStringList codes;
    // The codes are taken from the tree, so they follow the entries' positions. 参数设置, 用户管理 and
    // 用户授权 sit at positions 7/1, 7/3 and 7/4, which gives ('0701','0703','0704').
    for (const MenuCodeEntry& e : FlattenMenu(MainMenuTree()))
        if (e.opens == QLatin1String("TFCsSz") || e.opens == QLatin1String("TFYhu") || e.opens == QLatin1String("TFYhSquan"))
            codes << QLatin1Char('\'') + e.code + QLatin1Char('\'');
    // Without codes the list would read "in ()", which is not valid SQL.
    if (codes.isEmpty())
        return false;
    // One grant row for this user, this system and any one of those entries is enough.
    return conn.exists(SqlText::format("select * from pub_yhqxian where yhid=%d and qxzhi='%s' and qxcdan in (%s) ", userId,
                                       core::SystemCode, codes.join(QLatin1Char(','))));
}

void TFLogin::btnOkClick()
{
    const int index = CmbBxUser->currentIndex();
    // Covers an empty user list as well as an index with no id behind it.
    if (index < 0 || size_t(index) >= userIds_.size()) {
        Dialogs::instance().message(QStringLiteral("您没有登录此系统的权限！"), QStringLiteral("提示"), Icon::Warning);
        return;
    }
    db::Connection& conn = core::TDM::instance().Connection();
    const int userId = userIds_[size_t(index)];
    // The typed password lives only for the check: the box is emptied and
    // the copy overwritten whatever happens.
    struct Typed {
        QString text;
        ~Typed() { core::WipeText(text); }
    } typed{EdtPassword->text()};
    // Taken before the box is cleared, for the reminder at the end.
    const bool emptyPassword = typed.text.isEmpty();

    // The user is read again with the same M1 filter, so a right withdrawn since the list was
    // filled stops the login. "%%" yields a literal percent sign in the format.
    const auto user = conn.query(SqlText::format("select * from pub_yhu where qxian like '%%M1%%' and id = %d", userId));
    if (user.rows.empty()) {
        Dialogs::instance().message(QStringLiteral("您没有登录此系统的权限！"), QStringLiteral("提示"), Icon::Warning);
        return;
    }
    // The box is emptied before the check, so it is clear whether the password passes or fails.
    EdtPassword->clear();
    // The stored value from column mma goes to CheckUserPassword together with the typed text, and
    // that call alone decides.
    if (!core::CheckUserPassword(conn, userId, typed.text, user.value(0, QStringLiteral("mma")).toString())) {
        Dialogs::instance().message(QStringLiteral("输入密码错误！"), QStringLiteral("提示"), Icon::Warning);
        EdtPassword->setFocus();
        return;
    }

    core::Session& s = core::Session::current();
    s.CurrentAccountSetName = CmbBxAccount->currentText();
    // Falls back to "his" when the account index has no database name.
    s.CurrentDatabaseName = accountDatabases_.value(CmbBxAccount->currentIndex(), QStringLiteral("his"));
    s.CurrentUserId = int(user.value(0, QStringLiteral("id")).toInteger());
    s.CurrentUserAccount = user.value(0, QStringLiteral("zhao")).toString();
    s.CurrentUserName = user.value(0, QStringLiteral("xming")).toString();
    s.CurrentUserPhone = user.value(0, QStringLiteral("dhua")).toString();
    s.CurrentDepartmentId = int(user.value(0, QStringLiteral("kshi")).toInteger());

    const auto dept = conn.query(SqlText::format("select * from pub_kshi where id=%d ", s.CurrentDepartmentId));
    // A department id with no matching row gives an empty name instead of failing.
    s.CurrentDepartmentName = dept.rows.empty() ? QString() : dept.value(0, QStringLiteral("mcheng")).toString().trimmed();

    const auto system = conn.query(SqlText::format("select * from his_qxzhi where zhi='%s' ", core::SystemCode));
    const QString systemName = system.rows.empty() ? QString() : system.value(0, QStringLiteral("mcheng")).toString();

    // The login record: written in one transaction, so a failure leaves no
    // half-written row behind.
    {
        db::Transaction t(conn);
        conn.execute(SqlText::format("insert into his_xtrzhi(zhao, xming, dlxtong) values('%s', '%s', '%s')",
                                     s.CurrentUserAccount, s.CurrentUserName, systemName));
        // SCOPE_IDENTITY returns the id generated by the insert just above in the same scope. The
        // login time is then stamped with the server's getdate.
        s.LoginLogId = int(conn.scalar(QStringLiteral("SELECT SCOPE_IDENTITY()")).toInteger());
        conn.execute(SqlText::format("update his_xtrzhi set dlsjian=getdate() where id=%d ", s.LoginLogId));
        t.commit();
    }

    // The workstation keeps the server's time for the rest of the session;
    // the operating system's clock is left alone.
    const auto now = conn.query(QStringLiteral("select getdate() "));
    if (!now.rows.empty())
        core::SessionClock::syncTo(now.rows[0][0].toDateTime());

    // The reminder comes only after a successful login, and only for an empty password on an
    // account that holds an administration entry.
    if (emptyPassword && HoldsAdministration(conn, s.CurrentUserId))
        Dialogs::instance().message(QStringLiteral("您的帐号拥有系统管理权限，但还没有设置密码。\r\n"
                                                   "请尽快在“系统设置”菜单的“更改密码”中设置密码。"),
                                    QStringLiteral("提示"), Icon::Warning);
    // Each refusal above returns with the dialog still open; the dialog is accepted only once the
    // session is filled and the record written.
    accept();
}

}  // namespace tj::app
