/*
 * Decides where each local file lives from a LocalFolders snapshot: of() probes the filesystem
 * once, the constructor derives installed_, and each path method chooses between the program
 * folder and the user's XDG folders or the workstation's configuration folder by installed_.
 * Local() and ProgramFolder() bind this to the running executable, with a folder that tests can
 * set. The snapshot is fixed, so files created later are seen only by a new LocalFiles.
 */
#include "core/LocalFiles.h"

#include "core/LocalSettings.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tj::core {

namespace {

const QString ConnectionFile = QStringLiteral("ConnectDB.ini");
const QString SplashFile = QStringLiteral("face.bmp");

QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

QString join(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

// The folder above the executable's: /usr for /usr/bin.
QString prefixOf(const QString& program)
{
    // Example: /usr/bin gives /usr; /opt/tj/bin gives /opt/tj.
    return QDir::cleanPath(program + QStringLiteral("/.."));
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    return join(QStandardPaths::writableLocation(location), QStringLiteral("tj"));
}

}  // namespace

LocalFiles::LocalFiles(LocalFolders folders) : f_(std::move(folders))
{
    // Example: /usr/bin, not writable, is installed; a writable build folder without ../share/tj
    // is not.
    installed_ = !f_.programWritable || f_.resourcesBeside;
}

LocalFiles LocalFiles::of(const QString& programFolder)
{
    LocalFolders f;
    f.program = QDir::cleanPath(programFolder);
    f.programWritable = QFileInfo(f.program).isWritable();
    f.resourcesBeside = QFileInfo(join(prefixOf(f.program), QStringLiteral("share/tj"))).isDir();
    // Without an application object the default executable name tj is kept.
    if (QCoreApplication::instance())
        f.executableName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    f.userConfig = userFolder(QStandardPaths::GenericConfigLocation);
    f.userData = userFolder(QStandardPaths::GenericDataLocation);
    // Whether the user's own files exist is checked only here, so a LocalFiles made before a first
    // save still points at the workstation's file.
    f.userConnectionSettings = QFileInfo::exists(join(f.userConfig, ConnectionFile));
    f.userSplashPicture = QFileInfo::exists(join(f.userConfig, SplashFile));
    return LocalFiles(f);
}

QString LocalFiles::resourceFolder() const
{
    // An installed program without resources beside it, one run from an unwritable folder, keeps
    // reading them from that folder.
    if (installed_ && f_.resourcesBeside)
        return join(prefixOf(f_.program), QStringLiteral("share/tj"));
    return f_.program;
}

QString LocalFiles::systemConfigFolder() const
{
    if (!installed_)
        return QString();
    const QString prefix = prefixOf(f_.program);
    // Example: /usr/bin and an unwritable folder without share/tj use /etc/tj, /opt/tj/bin with
    // its resources uses /opt/tj/etc/tj.
    if (!f_.resourcesBeside || prefix == QLatin1String("/usr"))
        return QStringLiteral("/etc/tj");
    return join(prefix, QStringLiteral("etc/tj"));
}

QString LocalFiles::connectionSettings() const
{
    if (!installed_)
        return join(f_.program, ConnectionFile);
    // The user's copy wins once it exists, otherwise the workstation's file is read.
    return f_.userConnectionSettings ? connectionSettingsToSave() : join(systemConfigFolder(), ConnectionFile);
}

QString LocalFiles::connectionSettingsToSave() const
{
    return join(installed_ ? f_.userConfig : f_.program, ConnectionFile);
}

QString LocalFiles::localSettings() const
{
    // Only the file name is taken from LocalSettings, the folder is decided here.
    const QString name = QFileInfo(LocalSettings::fileNameFor(f_.executableName)).fileName();
    return join(installed_ ? f_.userConfig : f_.program, name);
}

QString LocalFiles::splashPicture() const
{
    if (!installed_)
        return join(f_.program, SplashFile);
    return join(f_.userSplashPicture ? f_.userConfig : systemConfigFolder(), SplashFile);
}

QString LocalFiles::databaseFolder() const
{
    return join(installed_ ? f_.userData : f_.program, QStringLiteral("data"));
}

QString LocalFiles::database(const QString& name) const
{
    return join(databaseFolder(), name + QStringLiteral(".db"));
}

QString LocalFiles::templateDatabase() const
{
    return join(resourceFolder(), QStringLiteral("data/template.db"));
}

QString LocalFiles::serverTemplateBackup() const
{
    return join(resourceFolder(), QStringLiteral("data/template.bak"));
}

QString LocalFiles::reportTemplate() const
{
    return join(resourceFolder(), QStringLiteral("Report/报表.xlsx"));
}

QString LocalFiles::captureFile() const
{
    return join(installed_ ? f_.userData : f_.program, QStringLiteral("Pic/capture.bmp"));
}

QString LocalFiles::pictureFolder() const
{
    return installed_ ? systemConfigFolder() : f_.program;
}

QString LocalFiles::spreadsheetFolder() const
{
    return installed_ ? join(f_.userData, QStringLiteral("Report")) : f_.program;
}

QString LocalFiles::labInboxFolder(const QString& database) const
{
    // An empty database name uses the folder lis/his.
    return join(installed_ ? f_.userData : f_.program,
                QStringLiteral("lis/") + (database.isEmpty() ? QStringLiteral("his") : database));
}

QString LocalFiles::makeUserFolders() const
{
    if (!installed_)
        return QString();
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // The database folder is inside userData, so it is made after it; existing folders are skipped
    // and their permissions left as they are.
    for (const QString& folder : {f_.userConfig, f_.userData, databaseFolder()}) {
        if (QFileInfo(folder).isDir())
            continue;
        // Stops at the first folder that cannot be made or restricted and returns it.
        if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, ownerOnly))
            return folder;
    }
    return QString();
}

LocalFiles Local()
{
    return LocalFiles::of(ProgramFolder());
}

QString ProgramFolder()
{
    // A non-empty override takes precedence; setting an empty folder returns to the executable's
    // folder.
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder)
{
    programFolderOverride() = folder;
}

QString CreateDatabase(const QString& name, const QString& programFolder)
{
    const LocalFiles files = LocalFiles::of(programFolder);
    return schema::createDatabaseFromTemplate(name, files.templateDatabase(), files.database(name));
}

}  // namespace tj::core
