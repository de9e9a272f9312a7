// Where the program keeps its local files. This is the one place that names
// a folder or a local file; everything else asks it.
//
// Run from a folder it may write (the build folder, a copy on a stick) the
// program keeps everything beside the executable: ConnectDB.ini, the local
// settings file named after the executable, face.bmp, data/ (template and
// databases), Report/ (the spreadsheet template) and Pic/ (the last frame).
//
// Installed (a program folder it may not write, or one with the package's
// resources in ../share/tj beside it, as /usr/bin has /usr/share/tj):
//
//   read-only resources      <prefix>/share/tj: data/template.db, Report/, images/, sql/
//   connection settings      the user's own $XDG_CONFIG_HOME/tj/ConnectDB.ini when it
//                            exists, else the workstation's /etc/tj/ConnectDB.ini
//                            (written by the administrator); saving in the dialog
//                            writes the user's own copy
//   local settings file      $XDG_CONFIG_HOME/tj/<executable>.ini
//   splash picture           $XDG_CONFIG_HOME/tj/face.bmp, else /etc/tj/face.bmp
//   embedded databases       $XDG_DATA_HOME/tj/data/<name>.db
//   captured frame           $XDG_DATA_HOME/tj/Pic/capture.bmp
//   saved spreadsheets       $XDG_DATA_HOME/tj/Report/ (where the save dialog starts)
//   pictures and music       the browse dialogs start in /etc/tj
//
// A program under a prefix other than /usr keeps its workstation files in
// <prefix>/etc/tj.
#pragma once

#include <QString>

namespace tj::core {

// What the decision starts from: the folders of this run and which of the
// files that may take precedence exist. LocalFiles::of fills it from the
// running system; tests fill it by hand.
struct LocalFolders {
    QString program;              // the executable's folder
    bool programWritable = true;  // whether this user may write it
    bool resourcesBeside = false; // <program>/../share/tj exists
    QString executableName = QStringLiteral("tj");
    QString userConfig;           // $XDG_CONFIG_HOME/tj
    QString userData;             // $XDG_DATA_HOME/tj
    bool userConnectionSettings = false;  // the user's own ConnectDB.ini exists
    bool userSplashPicture = false;       // the user's own face.bmp exists
};

class LocalFiles {
public:
    explicit LocalFiles(LocalFolders folders);
    // The files of a program in the given folder, as this system has it.
    static LocalFiles of(const QString& programFolder);

    // False: everything beside the executable.
    bool installed() const { return installed_; }

    QString programFolder() const { return f_.program; }
    // Read-only resources: the template database, Report/, images/, sql/.
    QString resourceFolder() const;
    // The workstation's own settings (installed only; empty otherwise).
    QString systemConfigFolder() const;

    // ConnectDB.ini to read, and the file a save writes.
    QString connectionSettings() const;
    QString connectionSettingsToSave() const;
    // The local settings file (background picture and music).
    QString localSettings() const;
    QString splashPicture() const;

    QString databaseFolder() const;
    QString database(const QString& name) const;
    QString templateDatabase() const;
    // The SQL Server backup the rebuild restores when present.
    QString serverTemplateBackup() const;
    QString reportTemplate() const;
    QString captureFile() const;
    // Where the picture and music browse dialogs start.
    QString pictureFolder() const;
    // Where the save dialog of the print window starts.
    QString spreadsheetFolder() const;
    // The default folder of analyser result files for a database.
    QString labInboxFolder(const QString& database) const;

    // Makes the user's own folders of an installed program (readable by the
    // user only) so that a first start can create its database; nothing to
    // do beside the executable. Returns the folder that cannot be made, or
    // an empty text.
    QString makeUserFolders() const;

private:
    LocalFolders f_;
    bool installed_ = false;
};

// The files of the running program (its folder or the one tests set).
LocalFiles Local();

// The program folder (beside the executable); tests may point it elsewhere.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// A new embedded database NAME made from the template, in the database
// folder of the program in programFolder; returns its path. Refusals and
// failures throw schema::SchemaError with the reason.
QString CreateDatabase(const QString& name, const QString& programFolder = ProgramFolder());

}  // namespace tj::core
