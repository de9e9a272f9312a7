/*
 * Owns the shared connection and seven queries bound to it, and registers itself as the
 * program-wide instance. It opens or reopens the connection from a configuration, and reconnect
 * also remakes the working tables.
 */
#include "core/TDM.h"

namespace tj::core {

namespace {
TDM* g_instance = nullptr;
}

TDM::TDM(QObject* parent) : QObject(parent)
{
    // Slot 0 is QryCx and slots 1 to 6 are ADOQuery(1..6), so ADOQuery indexes the vector without
    // an offset.
    for (int i = 0; i < 7; ++i)
        scratch_.push_back(std::make_unique<db::Query>(connection_));
    g_instance = this;
}

TDM::~TDM()
{
    // The queries, which were built on connection_, are released before its backend is closed.
    scratch_.clear();
    connection_.reset();
    if (g_instance == this)
        g_instance = nullptr;
}

TDM& TDM::instance()
{
    Q_ASSERT(g_instance);
    return *g_instance;
}

bool TDM::exists()
{
    return g_instance != nullptr;
}

db::Query& TDM::ADOQuery(int n)
{
    Q_ASSERT(n >= 1 && n <= 6);
    return *scratch_[size_t(n)];
}

TDBConnectConfig TDM::baseConfig()
{
    TDBConnectConfig config;
    config.Connection = &connection_;
    const LocalFiles files = Local();
    config.IniFileName = files.connectionSettings();
    config.SaveIniFileName = files.connectionSettingsToSave();
    config.SectionName = QStringLiteral("DataBase");
    config.DataLogicalName = QStringLiteral("HIS_Data");
    config.LogLogicalName = QStringLiteral("HIS_Log");
    return config;
}

void TDM::connect(const TDBConnectConfig& config)
{
    // If OpenBackend throws, the connection is left without a backend and active_ still holds the
    // previous configuration.
    connection_.reset();
    connection_.setBackend(OpenBackend(config, ProgramFolder()));
    active_ = config;
}

void TDM::reconnect()
{
    connect(active_);
    connection_.remakeWorkingTables();
}

bool TDM::openAtStartup(const SettingsDialogFactory& createDialog)
{
    DbConnected = false;
    std::unique_ptr<SettingsDialog> dialog = createDialog();
    TDBConnectConfig config = baseConfig();
    dialog->LoadConnectionSettings(config);
    dialog->setConfig(config);
    // The stored settings are tried first, without saving; the dialog opens only when that attempt
    // fails.
    if (dialog->OpenConnection(false))
        DbConnected = true;
    else if (dialog->execModal())
        DbConnected = true;
    return DbConnected;
}

}  // namespace tj::core
