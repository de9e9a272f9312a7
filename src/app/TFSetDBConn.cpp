/*
 * Runs the database connection dialog for SQL Server and PostgreSQL servers. setConfig pushes a
 * TDBConnectConfig into the controls, and the toggle handlers enable or hide fields. Validate
 * checks the form, and ControlsToConfig copies it back into config_. OpenConnection then connects
 * with config_, through the shared data module or a new backend when none exists, and saves the
 * settings when asked. The dialog can also rebuild a database: from a template file on the
 * embedded server, by creating it on PostgreSQL, or by restore or schema script on SQL Server.
 * filling_ marks the time when the controls are being filled, so the handlers do not move the
 * focus.
 */
#include "app/TFSetDBConn.h"

#include "platform/db/OdbcConnection.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "schema/Schema.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextStream>
#include <QVBoxLayout>

namespace tj::app {

using ui::Dialogs;
using ui::Icon;

TFSetDBConn::TFSetDBConn(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("设置数据库连接"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    CmbProvider = new QComboBox(this);
    // Index 0 is SQL Server and index 1 is PostgreSQL; postgres(), ProviderChanged and setConfig
    // all test for index 1.
    CmbProvider->addItem(QStringLiteral("SQL Server"), core::SqlServerProvider);
    CmbProvider->addItem(QStringLiteral("PostgreSQL"), core::PostgresProvider);
    LbPgPort = new QLabel(QStringLiteral("端口(&P)："), this);
    EdtPgPort = new QLineEdit(this);
    // Accepts one to five digits.
    EdtPgPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{1,5}")), EdtPgPort));
    LbPgPort->setBuddy(EdtPgPort);
    // The encryption of the connection to a PostgreSQL server (libpq's sslmode).
    LbPgSsl = new QLabel(QStringLiteral("加密(&E)："), this);
    CmbPgSsl = new QComboBox(this);
    // Each item's data is the sslmode value written to the config; the empty value means the
    // server's offer.
    CmbPgSsl->addItem(QStringLiteral("服务器提供时加密"), QString());
    CmbPgSsl->addItem(QStringLiteral("不加密"), QStringLiteral("disable"));
    CmbPgSsl->addItem(QStringLiteral("必须加密"), QStringLiteral("require"));
    CmbPgSsl->addItem(QStringLiteral("必须加密并验证服务器证书"), QStringLiteral("verify-full"));
    LbPgSsl->setBuddy(CmbPgSsl);

    CmbServer = new QComboBox(this);
    // The box is editable, so a server that is not in the list can be typed.
    CmbServer->setEditable(true);
    CmbServer->setMinimumWidth(220);
    BtnRefresh = new QPushButton(QStringLiteral("刷新"), this);
    EdtDatabase = new QLineEdit(this);

    RbWindows = new QRadioButton(QStringLiteral("Windows 身份验证"), this);
    RbSqlServer = new QRadioButton(QStringLiteral("Sql server身份验证"), this);
    LbUser = new QLabel(QStringLiteral("用户名："), this);
    EdtUser = new QLineEdit(this);
    LbPassword = new QLabel(QStringLiteral("密码："), this);
    EdtPassword = new QLineEdit(this);
    EdtPassword->setEchoMode(QLineEdit::Password);

    // The protocol choice is kept and saved but not shown to the operator.
    GrpProtocol = new QGroupBox(QStringLiteral("网络协议"), this);
    RbTcpIp = new QRadioButton(QStringLiteral("TCP/IP"), GrpProtocol);
    EdtPort = new QLineEdit(GrpProtocol);
    RbNamedPipes = new QRadioButton(QStringLiteral("Named Pipes"), GrpProtocol);
    EdtPipeName = new QLineEdit(GrpProtocol);
    auto* protocolLayout = new QFormLayout(GrpProtocol);
    protocolLayout->addRow(RbTcpIp, new QLabel(QStringLiteral("端口："), GrpProtocol));
    protocolLayout->addRow(QString(), EdtPort);
    protocolLayout->addRow(RbNamedPipes, new QLabel(QStringLiteral("名称："), GrpProtocol));
    protocolLayout->addRow(QString(), EdtPipeName);
    GrpProtocol->setVisible(false);

    BtnRebuild = new QPushButton(QStringLiteral("重建数据库"), this);
    BtnOk = new QPushButton(QStringLiteral("确定"), this);
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnOk->setDefault(true);

    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(CmbServer, 1);
    serverRow->addWidget(BtnRefresh);

    auto* form = new QFormLayout;
    auto* providerLabel = new QLabel(QStringLiteral("服务器类型(&K)："), this);
    providerLabel->setBuddy(CmbProvider);
    form->addRow(providerLabel, CmbProvider);
    form->addRow(QStringLiteral("服务器名："), serverRow);
    form->addRow(LbPgPort, EdtPgPort);
    form->addRow(LbPgSsl, CmbPgSsl);
    form->addRow(QStringLiteral("数据库名："), EdtDatabase);
    // Tab goes down the form as it reads.
    setTabOrder(CmbProvider, CmbServer);
    setTabOrder(CmbServer, BtnRefresh);
    setTabOrder(BtnRefresh, EdtPgPort);
    setTabOrder(EdtPgPort, CmbPgSsl);
    setTabOrder(CmbPgSsl, EdtDatabase);

    auto* authBox = new QGroupBox(QStringLiteral("身份验证"), this);
    auto* authLayout = new QFormLayout(authBox);
    authLayout->addRow(RbWindows);
    authLayout->addRow(RbSqlServer);
    authLayout->addRow(LbUser, EdtUser);
    authLayout->addRow(LbPassword, EdtPassword);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnRebuild);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(authBox);
    layout->addWidget(GrpProtocol);
    layout->addLayout(buttons);

    connect(BtnOk, &QPushButton::clicked, this, &TFSetDBConn::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnRebuild, &QPushButton::clicked, this, &TFSetDBConn::BtnRebuildClick);
    connect(BtnRefresh, &QPushButton::clicked, this, &TFSetDBConn::BtnRefreshClick);
    // toggled fires on both check and uncheck, so this one connection covers a switch in either
    // direction.
    connect(RbWindows, &QRadioButton::toggled, this, [this] { AuthenticationChanged(); });
    // Passing filling_ keeps the focus still while setConfig fills the controls.
    connect(RbTcpIp, &QRadioButton::toggled, this, [this] { ProtocolChanged(filling_); });
    connect(CmbServer, &QComboBox::editTextChanged, this, [this] { ServerTextChanged(); });
    connect(CmbProvider, &QComboBox::currentIndexChanged, this, [this] { ProviderChanged(); });

    ui::EnterMovesFocus::install(this);
    // config_ is default-constructed at this point, so the controls start from its defaults.
    setConfig(config_);
}

bool TFSetDBConn::LoadConnectionSettings(core::TDBConnectConfig& config)
{
    QString reason;
    // On failure, the reason, when one is given, follows the heading after a blank line.
    if (!core::ReadConnectionSettings(config, &reason)) {
        Dialogs::instance().message(QStringLiteral("读取INI文件出错") + (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason),
                                    QStringLiteral("错误"), Icon::Error);
        return false;
    }
    return true;
}

bool TFSetDBConn::SaveConnectionSettings(const core::TDBConnectConfig& config)
{
    if (!core::WriteConnectionSettings(config)) {
        Dialogs::instance().message(QStringLiteral("创建INI文件出错"), QStringLiteral("错误"), Icon::Error);
        return false;
    }
    return true;
}

void TFSetDBConn::setConfig(const core::TDBConnectConfig& config)
{
    // Everything below runs with filling_ set, so the handlers it triggers keep the focus still.
    config_ = config;
    filling_ = true;
    // An empty Caption keeps the title set in the constructor.
    if (!config_.Caption.isEmpty())
        setWindowTitle(config_.Caption);
    CmbServer->setEditText(config_.Server);
    EdtDatabase->setText(config_.DBName);
    if (config_.windowsAuthentication())
        RbWindows->setChecked(true);
    else
        RbSqlServer->setChecked(true);
    // Also called directly because setChecked emits no toggled when the button is already checked.
    AuthenticationChanged();
    EdtUser->setText(config_.UserName);
    EdtPassword->setText(config_.PassWord);
    if (config_.NetLib == QStringLiteral("TCP/IP"))
        RbTcpIp->setChecked(true);
    else
        RbNamedPipes->setChecked(true);
    // ProtocolChanged writes 1433 into the port box and derives a pipe name from the server, so
    // the stored port is written after it and wins.
    ProtocolChanged(true);
    EdtPort->setText(config_.Port);
    // A stored pipe name wins. With none and Named Pipes chosen, the derived name is kept; with
    // none and TCP/IP, the box is emptied.
    EdtPipeName->setText(config_.PipeName.isEmpty() && RbNamedPipes->isChecked() ? EdtPipeName->text()
                                                                                  : config_.PipeName);
    // Changing the index triggers ProviderChanged; the explicit call below covers an index that
    // does not change.
    CmbProvider->setCurrentIndex(config_.isPostgres() ? 1 : 0);
    // The stored Port fills the PostgreSQL box only for a PostgreSQL config; otherwise
    // DefaultPostgresPort is shown.
    EdtPgPort->setText(config_.isPostgres() && !config_.Port.isEmpty() ? config_.Port : QString::number(core::DefaultPostgresPort));
    // No mode and "prefer" are both the server's offer (the default); a mode
    // the list does not name (allow, verify-ca) is kept as it is.
    const QString ssl = config_.SslMode.trimmed().toLower() == QLatin1String("prefer") ? QString() : config_.SslMode.trimmed();
    // " Require " trims to "Require", whose lower case matches item 2. "prefer" maps to the empty
    // value, item 0. "verify-ca" matches nothing and is appended as an item of its own.
    int sslIndex = CmbPgSsl->findData(ssl.toLower());
    if (sslIndex < 0) {
        CmbPgSsl->addItem(ssl, ssl);
        sslIndex = CmbPgSsl->count() - 1;
    }
    CmbPgSsl->setCurrentIndex(sslIndex);
    ProviderChanged();
    filling_ = false;
}

bool TFSetDBConn::postgres() const
{
    // PostgreSQL chosen with the embedded server name counts as not PostgreSQL, so its port box
    // and sslmode are not used.
    return CmbProvider->currentIndex() == 1 && CmbServer->currentText().compare(core::EmbeddedServer, Qt::CaseInsensitive) != 0;
}

void TFSetDBConn::ProviderChanged()
{
    // A PostgreSQL server is reached by host and port with a login of its own.
    const bool pg = CmbProvider->currentIndex() == 1;
    for (QWidget* w : {static_cast<QWidget*>(LbPgPort), static_cast<QWidget*>(EdtPgPort), static_cast<QWidget*>(LbPgSsl),
                       static_cast<QWidget*>(CmbPgSsl)})
        w->setVisible(pg);
    // Windows authentication is not offered for PostgreSQL, and a checked Windows button is
    // switched to the server login.
    RbWindows->setEnabled(!pg);
    if (pg && RbWindows->isChecked())
        RbSqlServer->setChecked(true);
}

void TFSetDBConn::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show, unlike TFLogin's load on the first show only.
    FormShow();
}

void TFSetDBConn::FormShow()
{
    CmbServer->setFocus();
}

void TFSetDBConn::AuthenticationChanged()
{
    // The user and password fields are enabled only for server login. Focus moves to the user name
    // only when the operator switched, not while the controls are being filled.
    const bool sql = !RbWindows->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(LbUser), static_cast<QWidget*>(EdtUser),
                       static_cast<QWidget*>(LbPassword), static_cast<QWidget*>(EdtPassword)})
        w->setEnabled(sql);
    if (sql && !filling_)
        EdtUser->setFocus();
}

void TFSetDBConn::ProtocolChanged(bool filling)
{
    const bool tcp = RbTcpIp->isChecked();
    EdtPort->setEnabled(tcp);
    EdtPipeName->setEnabled(!tcp);
    if (tcp) {
        // Choosing TCP/IP always puts 1433 in the port box, replacing what was there.
        EdtPort->setText(QStringLiteral("1433"));
        if (!filling)
            EdtPort->setFocus();
    } else {
        if (!filling)
            EdtPipeName->setFocus();
        // The pipe name is derived from the current server text whenever Named Pipes is chosen.
        EdtPipeName->setText(core::PipeNameForServer(CmbServer->currentText()));
    }
}

void TFSetDBConn::ServerTextChanged()
{
    // Derived again on every edit of the server text, even while TCP/IP is chosen.
    EdtPipeName->setText(core::PipeNameForServer(CmbServer->currentText()));
}

bool TFSetDBConn::Validate()
{
    // Checks run in form order and stop at the first failure, which shows its message, focuses the
    // field and returns false.
    auto fail = [](QWidget* field, const QString& text) {
        Dialogs::instance().message(text, QStringLiteral("提示"), Icon::Warning);
        field->setFocus();
        return false;
    };
    if (CmbServer->currentText().isEmpty())
        return fail(CmbServer, QStringLiteral("服务器名不能为空！"));
    if (EdtDatabase->text().isEmpty())
        return fail(EdtDatabase, QStringLiteral("数据库不能为空！"));
    // The embedded server needs no user name.
    if (RbSqlServer->isChecked() && EdtUser->text().isEmpty()
        && CmbServer->currentText().compare(core::EmbeddedServer, Qt::CaseInsensitive) != 0)
        return fail(EdtUser, QStringLiteral("登录名不能为空！"));
    // For PostgreSQL only its own port is checked, and the protocol checks below are skipped.
    if (postgres())
        return EdtPgPort->text().isEmpty() ? fail(EdtPgPort, QStringLiteral("端口不能为空！")) : true;
    if (RbTcpIp->isChecked() && EdtPort->text().isEmpty())
        return fail(EdtPort, QStringLiteral("端口不能为空！"));
    if (RbNamedPipes->isChecked() && EdtPipeName->text().isEmpty())
        return fail(EdtPipeName, QStringLiteral("管道名称不能为空！"));
    return true;
}

void TFSetDBConn::ControlsToConfig()
{
    config_.LoginMode = RbWindows->isChecked() ? QStringLiteral("Windows") : QStringLiteral("Sql server");
    config_.NetLib = RbTcpIp->isChecked() ? QStringLiteral("TCP/IP") : QStringLiteral("Named Pipes");
    config_.DBName = EdtDatabase->text();
    config_.Server = CmbServer->currentText();
    config_.UserName = EdtUser->text();
    config_.PassWord = EdtPassword->text();
    // Both server types share the one Port field; postgres() decides which box feeds it.
    config_.Port = postgres() ? EdtPgPort->text() : EdtPort->text();
    config_.PipeName = EdtPipeName->text();
    // A config that was PostgreSQL and is now set up for SQL Server gets an empty Provider; one
    // that was never PostgreSQL keeps its Provider.
    config_.Provider = postgres() ? core::PostgresProvider : (config_.isPostgres() ? QString() : config_.Provider);
    // SslMode stays as it was unless PostgreSQL is chosen.
    if (postgres())
        config_.SslMode = CmbPgSsl->currentData().toString();
}

bool TFSetDBConn::OpenConnection(bool save)
{
    // An empty database name fails without a message.
    if (config_.DBName.isEmpty())
        return false;
    try {
        // With the data module alive, the shared connection is reconnected; otherwise a backend is
        // opened with these settings and the returned object is not kept.
        if (core::TDM::exists())
            core::TDM::instance().connect(config_);
        else
            core::OpenBackend(config_, core::ProgramFolder());
    } catch (const std::exception& e) {
        // Any std::exception from either path becomes the 连接数据源失败 message and a false result.
        Dialogs::instance().message(QStringLiteral("连接数据源失败！\r\r") + QString::fromUtf8(e.what()),
                                    QStringLiteral("错误"), Icon::Error);
        return false;
    }
    // Settings are saved only after a successful open; a failed save shows its own message, but
    // the result stays true.
    if (save)
        SaveConnectionSettings(config_);
    return true;
}

void TFSetDBConn::BtnOkClick()
{
    if (!Validate())
        return;
    ControlsToConfig();
    // The dialog closes only when the connection opened.
    if (OpenConnection(true))
        accept();
}

QStringList TFSetDBConn::KnownServers()
{
    // The embedded server always comes first in the list.
    QStringList servers{core::EmbeddedServer};
    QStringList files{QStringLiteral("/etc/freetds/freetds.conf"), QDir::homePath() + QStringLiteral("/.freetds.conf")};
    const QByteArray env = qgetenv("FREETDSCONF");
    // A file named by FREETDSCONF is read before the system file and the home file; a file that
    // cannot be opened is skipped.
    if (!env.isEmpty())
        files.prepend(QString::fromLocal8Bit(env));
    // Matches a bracketed name at the start of a line, so "  [srv1]" gives "srv1".
    static const QRegularExpression section(QStringLiteral("^\\s*\\[([^\\]]+)\\]"));
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const auto m = section.match(in.readLine());
            if (!m.hasMatch())
                continue;
            const QString name = m.captured(1).trimmed();
            // The "global" section, in any letter case, and names already listed are skipped.
            if (name.compare(QStringLiteral("global"), Qt::CaseInsensitive) != 0 && !servers.contains(name))
                servers << name;
        }
    }
    return servers;
}

void TFSetDBConn::BtnRefreshClick()
{
    const QString typed = CmbServer->currentText();
    CmbServer->clear();
    CmbServer->addItems(KnownServers());
    // The typed text survives the refill.
    CmbServer->setEditText(typed);
}

void TFSetDBConn::BtnRebuildClick()
{
    if (!Validate())
        return;
    // The rebuild uses what the form holds now, not the stored settings.
    ControlsToConfig();
    if (!Dialogs::instance().question(
            QStringLiteral("重建数据库功能只能在进行系统初化时才能使用！！！\r\n你确定要重建数据库吗？"),
            QStringLiteral("警告"), Icon::Warning, false))
        return;
    const QString dbName = config_.DBName;
    // The embedded check comes first, so an embedded config is rebuilt from the template whatever
    // its provider says.
    const bool ok = config_.isEmbedded() ? RebuildEmbedded(dbName)
                    : config_.isPostgres() ? RebuildPostgres(dbName)
                                           : RebuildSqlServer(dbName);
    if (!ok)
        return;
    Dialogs::instance().message(QStringLiteral("重建数据库成功！"), QStringLiteral("提示"), Icon::Warning);
    // After a rebuild, the OK path validates the form again, connects, saves and closes the
    // dialog.
    BtnOkClick();
}

bool TFSetDBConn::AcceptDatabaseName(const QString& dbName)
{
    if (schema::isValidDatabaseName(dbName))
        return true;
    Dialogs::instance().message(QStringLiteral("数据库名称只能由字母、汉字、数字、“_”和“-”组成！"), QStringLiteral("提示"),
                                Icon::Warning);
    EdtDatabase->setFocus();
    return false;
}

// Checks run in this order: name, existing target, missing template, missing folder. An existing
// file stops the rebuild, so it is never overwritten.
bool TFSetDBConn::RebuildEmbedded(const QString& dbName)
{
    // A database name becomes a file name: refuse anything that would leave
    // the data folder.
    if (!AcceptDatabaseName(dbName))
        return false;
    const core::LocalFiles files = core::Local();
    const QString folder = files.databaseFolder();
    const QString templatePath = files.templateDatabase();
    const QString target = files.database(dbName);
    if (QFileInfo::exists(target)) {
        Dialogs::instance().message(
            QStringLiteral("数据库已经存在！！！\r\n不能在已经存在的数据库上进行重建！\r\n请更改数据库名称后再试！"),
            QStringLiteral("警告"), Icon::Warning);
        return false;
    }
    if (!QFileInfo::exists(templatePath)) {
        Dialogs::instance().message(QStringLiteral("文件") + QDir::toNativeSeparators(templatePath)
                                        + QStringLiteral("不存在，不能重建！"),
                                    QStringLiteral("错误"), Icon::Warning);
        return false;
    }
    if (!QFileInfo(folder).isDir()) {
        Dialogs::instance().message(QStringLiteral("目录") + QDir::toNativeSeparators(folder)
                                        + QStringLiteral("不存在，不能重建！"),
                                    QStringLiteral("错误"), Icon::Warning);
        return false;
    }
    try {
        schema::createDatabaseFromTemplate(dbName, templatePath, target);
    } catch (const std::exception& e) {
        Dialogs::instance().message(QStringLiteral("恢复数据时出错！\r\r") + QString::fromUtf8(e.what()),
                                    QStringLiteral("提示"), Icon::Error);
        return false;
    }
    return true;
}

bool TFSetDBConn::RebuildPostgres(const QString& dbName)
{
    // As on SQL Server the name is checked on the server first; the database
    // is then created on the server and built by the schema script.
    if (!AcceptDatabaseName(dbName))
        return false;
    const QString conninfo = core::PostgresConnectionString(config_);
    try {
        // The existence check and the creation sit in separate try blocks, so a failed connection
        // and a failed creation get different headings.
        if (schema::postgresDatabaseExists(conninfo, dbName)) {
            Dialogs::instance().message(
                QStringLiteral("数据库已经存在！！！\r\n不能在已经存在的数据库上进行重建！\r\n请更改数据库名称后再试！"),
                QStringLiteral("警告"), Icon::Warning);
            return false;
        }
    } catch (const std::exception& e) {
        Dialogs::instance().message(QStringLiteral("连接数据源失败！\r\r") + db::ChineseMessage(e), QStringLiteral("错误"), Icon::Error);
        return false;
    }
    try {
        schema::createPostgresDatabase(conninfo);
    } catch (const std::exception& e) {
        Dialogs::instance().message(QStringLiteral("恢复数据时出错！\r\r") + db::ChineseMessage(e), QStringLiteral("提示"), Icon::Error);
        return false;
    }
    return true;
}

bool TFSetDBConn::RebuildSqlServer(const QString& dbName)
{
    // OpenConnection reads config_, so config_ is swapped for a copy pointing at master and put
    // back straight away, whatever the result; the form's settings stay as they were. With the
    // data module alive, this leaves the shared connection on master. No settings are saved.
    core::TDBConnectConfig master = config_;
    master.DBName = QStringLiteral("master");
    const core::TDBConnectConfig keep = config_;
    config_ = master;
    const bool opened = OpenConnection(false);
    config_ = keep;
    if (!opened) {
        Dialogs::instance().message(QStringLiteral("恢复数据时出错！"), QStringLiteral("提示"), Icon::Error);
        return false;
    }
    const QString folder = core::Local().databaseFolder() + QLatin1Char('/');
    const QString templatePath = core::Local().serverTemplateBackup();

    // The existence check and the restore run on a second connection to master.
    std::unique_ptr<db::Connection> second;
    try {
        // second owns the returned connection and releases it when the function returns.
        second = core::OpenBackend(master, core::ProgramFolder());
    } catch (const std::exception& e) {
        Dialogs::instance().message(QStringLiteral("连接数据源失败！\r\r") + QString::fromUtf8(e.what()),
                                    QStringLiteral("错误"), Icon::Error);
        return false;
    }
    try {
        // Any row with the name in SQL Server's sysdatabases means the database exists.
        const auto rs = second->query(db::SqlText::format("select * from sysdatabases where name='%s'", dbName));
        if (!rs.rows.empty()) {
            Dialogs::instance().message(
                QStringLiteral("数据库已经存在！！！\r\n不能在已经存在的数据库上进行重建！\r\n请更改数据库名称后再试！"),
                QStringLiteral("警告"), Icon::Warning);
            return false;
        }
        if (QFileInfo::exists(templatePath)) {
            // The folder is checked only for a restore; the create path below leaves the placement
            // of files to the server.
            if (!QFileInfo(folder).isDir()) {
                Dialogs::instance().message(QStringLiteral("目录") + folder + QStringLiteral("不存在，不能重建！"),
                                            QStringLiteral("错误"), Icon::Warning);
                return false;
            }
            // The backup's logical data and log files, named in the config, are moved to
            // <folder><name>.mdf and <folder><name>_log.ldf. A name such as "a]b" is bracketed as
            // "[a]]b]", so it stays one identifier.
            second->execute(db::SqlText::format(
                "use master RESTORE DATABASE %s FROM DISK = '%s' WITH  MOVE '%s' TO '%s', MOVE '%s' TO '%s',REPLACE",
                QStringLiteral("[") + QString(dbName).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']'),
                templatePath, config_.DataLogicalName, folder + dbName + QStringLiteral(".mdf"), config_.LogLogicalName,
                folder + dbName + QStringLiteral("_log.ldf")));
        } else {
            // No backup beside the program: create the database and run the
            // schema script in it.
            const QString bracketed =
                QStringLiteral("[") + QString(dbName).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
            second->execute(QStringLiteral("create database ") + bracketed);
            second->execute(QStringLiteral("use ") + bracketed);
            // buildTemplate runs in the new database because of the "use" just before it.
            schema::buildTemplate(*second);
        }
    } catch (const std::exception& e) {
        // A refused restore is said, with the server's reason: without a word
        // the administrator would take the database for built.
        Dialogs::instance().message(QStringLiteral("恢复数据时出错！\r\r") + db::ChineseMessage(e), QStringLiteral("提示"),
                                    Icon::Error);
        return false;
    }
    return true;
}

}  // namespace tj::app
