// Where the program keeps its local files: beside the executable when it runs
// from a folder it may write, in the system's places when installed; which
// connection settings are read and where a save goes.
#include "core/ConnectionConfig.h"
#include "core/LocalFiles.h"
#include "core/TDM.h"
#include "support/DbFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tj::core;

namespace {

// An environment variable set for one test and put back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

void writeSettings(const QString& file, const QString& dbName)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(QStringLiteral("DataBase/DBName"), dbName);
    ini.setValue(QStringLiteral("DataBase/Server"), EmbeddedServer);
}

QString storedName(const QString& file)
{
    return QSettings(file, QSettings::IniFormat).value(QStringLiteral("DataBase/DBName")).toString();
}

void touch(const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    f.open(QIODevice::WriteOnly);
}

}  // namespace

// One row per situation: the program run from its build folder or
// installed; a first start, a workstation whose administrator wrote the
// connection settings, a user who saved his own. Expected paths name the
// folders of the row: {bin} the executable's, {share} the installed
// resources, {etc} the workstation's settings, {cfg} and {data} the user's
// configuration and data folders.
TEST(LocalFiles, WhereEachFileLivesAndWhichSettingsAreRead)
{
    enum Layout { BuildFolder, Installed };
    const struct Row {
        const char* situation;
        Layout layout;
        bool systemFiles;  // ConnectDB.ini (DBName "centre") and face.bmp in {etc}
        bool userFiles;    // ConnectDB.ini (DBName "own") and face.bmp in {cfg}
        const char* readName;  // DBName read at start-up
        const char* settingsRead;
        const char* settingsSaved;
        const char* splash;
        const char* localSettings;
        const char* database;
        const char* templateDb;
        const char* report;
        const char* capture;
        const char* pictures;
        const char* spreadsheets;
    } rows[] = {
        {"build folder, first start", BuildFolder, false, false, "",
         "{bin}/ConnectDB.ini", "{bin}/ConnectDB.ini", "{bin}/face.bmp", "{bin}/{exe}.ini", "{bin}/data/his.db",
         "{bin}/data/template.db", "{bin}/Report/报表.xlsx", "{bin}/Pic/capture.bmp", "{bin}", "{bin}"},
        // Files in the user's folders do not concern a program run from its
        // own folder.
        {"build folder, user files elsewhere", BuildFolder, false, true, "",
         "{bin}/ConnectDB.ini", "{bin}/ConnectDB.ini", "{bin}/face.bmp", "{bin}/{exe}.ini", "{bin}/data/his.db",
         "{bin}/data/template.db", "{bin}/Report/报表.xlsx", "{bin}/Pic/capture.bmp", "{bin}", "{bin}"},
        {"installed, first start", Installed, false, false, "",
         "{etc}/ConnectDB.ini", "{cfg}/ConnectDB.ini", "{etc}/face.bmp", "{cfg}/{exe}.ini", "{data}/data/his.db",
         "{share}/data/template.db", "{share}/Report/报表.xlsx", "{data}/Pic/capture.bmp", "{etc}", "{data}/Report"},
        {"installed, system file only", Installed, true, false, "centre",
         "{etc}/ConnectDB.ini", "{cfg}/ConnectDB.ini", "{etc}/face.bmp", "{cfg}/{exe}.ini", "{data}/data/his.db",
         "{share}/data/template.db", "{share}/Report/报表.xlsx", "{data}/Pic/capture.bmp", "{etc}", "{data}/Report"},
        {"installed, existing user files", Installed, true, true, "own",
         "{cfg}/ConnectDB.ini", "{cfg}/ConnectDB.ini", "{cfg}/face.bmp", "{cfg}/{exe}.ini", "{data}/data/his.db",
         "{share}/data/template.db", "{share}/Report/报表.xlsx", "{data}/Pic/capture.bmp", "{etc}", "{data}/Report"},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.situation);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString prefix = root.filePath(row.layout == Installed ? QStringLiteral("usr") : QStringLiteral("src/build"));
        const QString bin = prefix + QStringLiteral("/bin");
        const QString share = prefix + QStringLiteral("/share/tj");
        const QString etc = prefix + QStringLiteral("/etc/tj");
        const QString cfg = root.filePath(QStringLiteral("home/.config/tj"));
        const QString data = root.filePath(QStringLiteral("home/.local/share/tj"));
        const ScopedEnv configHome("XDG_CONFIG_HOME", root.filePath(QStringLiteral("home/.config")));
        const ScopedEnv dataHome("XDG_DATA_HOME", root.filePath(QStringLiteral("home/.local/share")));
        const QString resources = row.layout == Installed ? share : bin;
        QDir().mkpath(bin);
        QDir().mkpath(resources + QStringLiteral("/data"));
        ASSERT_TRUE(QFile::copy(tj::test::templateDatabasePath(), resources + QStringLiteral("/data/template.db")));
        if (row.systemFiles) {
            writeSettings(etc + QStringLiteral("/ConnectDB.ini"), QStringLiteral("centre"));
            touch(etc + QStringLiteral("/face.bmp"));
        }
        if (row.userFiles) {
            writeSettings(cfg + QStringLiteral("/ConnectDB.ini"), QStringLiteral("own"));
            touch(cfg + QStringLiteral("/face.bmp"));
        }

        SetProgramFolder(bin);
        const LocalFiles files = Local();
        const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        const auto expand = [&](const char* pattern) {
            return QString::fromUtf8(pattern)
                .replace(QStringLiteral("{bin}"), bin)
                .replace(QStringLiteral("{share}"), share)
                .replace(QStringLiteral("{etc}"), etc)
                .replace(QStringLiteral("{cfg}"), cfg)
                .replace(QStringLiteral("{data}"), data)
                .replace(QStringLiteral("{exe}"), exe);
        };
        EXPECT_EQ(files.installed(), row.layout == Installed);
        EXPECT_EQ(files.connectionSettings(), expand(row.settingsRead));
        EXPECT_EQ(files.connectionSettingsToSave(), expand(row.settingsSaved));
        EXPECT_EQ(files.splashPicture(), expand(row.splash));
        EXPECT_EQ(files.localSettings(), expand(row.localSettings));
        EXPECT_EQ(files.database(QStringLiteral("his")), expand(row.database));
        EXPECT_EQ(files.templateDatabase(), expand(row.templateDb));
        EXPECT_EQ(files.reportTemplate(), expand(row.report));
        EXPECT_EQ(files.captureFile(), expand(row.capture));
        EXPECT_EQ(files.pictureFolder(), expand(row.pictures));
        EXPECT_EQ(files.spreadsheetFolder(), expand(row.spreadsheets));
        // Analyser files go where the database goes.
        EXPECT_EQ(files.labInboxFolder(QStringLiteral("his")),
                  expand(row.layout == Installed ? "{data}/lis/his" : "{bin}/lis/his"));

        // The first start makes the user's folders that are missing, private
        // to him, and the user's database comes from the template wherever
        // that is.
        ASSERT_EQ(files.makeUserFolders(), QString());
        if (row.layout == Installed) {
            QStringList made{data, data + QStringLiteral("/data")};
            if (!row.userFiles)
                made << cfg;
            for (const QString& folder : made)
                EXPECT_EQ(QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions())
                    << folder.toStdString();
        } else {
            EXPECT_FALSE(QFileInfo::exists(data));
        }
        EXPECT_EQ(CreateDatabase(QStringLiteral("his"), bin), expand(row.database));

        // Start-up reads the settings the row says; saving in the dialog
        // writes the user's own copy (or the file beside the program) and
        // leaves the workstation's file as the administrator wrote it.
        TDM dm;
        TDBConnectConfig config = dm.baseConfig();
        ASSERT_TRUE(ReadConnectionSettings(config));
        EXPECT_EQ(config.DBName, QString::fromUtf8(row.readName));
        config.DBName = QStringLiteral("saved");
        ASSERT_TRUE(WriteConnectionSettings(config));
        EXPECT_EQ(storedName(expand(row.settingsSaved)), QStringLiteral("saved"));
        if (row.systemFiles) {
            EXPECT_EQ(storedName(etc + QStringLiteral("/ConnectDB.ini")), QStringLiteral("centre"));
        }
        TDBConnectConfig next = dm.baseConfig();
        EXPECT_EQ(next.IniFileName, expand(row.settingsSaved));
        ASSERT_TRUE(ReadConnectionSettings(next));
        EXPECT_EQ(next.DBName, QStringLiteral("saved"));
        SetProgramFolder(QString());
    }
}

// The workstation's settings of a program installed under /usr are in
// /etc/tj; a program in a folder it may not write, without installed
// resources (a shared program folder), keeps its resources beside it.
TEST(LocalFiles, WorkstationFolderFollowsThePrefix)
{
    const struct {
        const char* program;
        bool writable;
        bool resourcesBeside;
        const char* systemConfig;
        const char* resources;
    } rows[] = {
        {"/usr/bin", false, true, "/etc/tj", "/usr/share/tj"},
        {"/usr/bin", true, true, "/etc/tj", "/usr/share/tj"},  // the administrator runs it
        {"/usr/local/bin", false, true, "/usr/local/etc/tj", "/usr/local/share/tj"},
        {"/srv/tj", false, false, "/etc/tj", "/srv/tj"},
        {"/home/u/tj/build/bin", true, false, "", "/home/u/tj/build/bin"},
    };
    for (const auto& row : rows) {
        LocalFolders f;
        f.program = QString::fromUtf8(row.program);
        f.programWritable = row.writable;
        f.resourcesBeside = row.resourcesBeside;
        f.userConfig = QStringLiteral("/home/u/.config/tj");
        f.userData = QStringLiteral("/home/u/.local/share/tj");
        const LocalFiles files(f);
        EXPECT_EQ(files.systemConfigFolder(), QString::fromUtf8(row.systemConfig)) << row.program;
        EXPECT_EQ(files.resourceFolder(), QString::fromUtf8(row.resources)) << row.program;
    }
}
