// The folders the analysers' messages pass through, one file per message or
// per file received:
//
//   inbox/    received and stored, waiting to be imported
//   work/     being imported (taken out of inbox/ by one importer at a time)
//   archive/  imported: every result placed
//   error/    a result could not be placed or the file could not be read;
//             run again after the mapping is corrected
//
// No file is ever deleted. The listener stores each message durably in
// inbox/ before it acknowledges it, so a crash never loses one; a file left
// in work/ by a crash goes back to inbox/ at the next run.
#pragma once

#include "laboratory/LabImport.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tj::db {
class Connection;
}

namespace tj::laboratory {

class LabInbox {
public:
    enum class Folder { Inbox, Work, Archive, Error };

    explicit LabInbox(const QString& base);

    // The folder for a database: the centre parameter 检验收件箱 when set,
    // otherwise the local files' lis/<database> folder.
    static QString DefaultBase(db::Connection& c, const QString& database);

    const QString& base() const { return base_; }
    QString folder(Folder f) const;
    // Creates the four folders; false with the reason when it cannot.
    bool prepare(QString* error = nullptr) const;

    // Stores a received message in inbox/: written under a temporary name,
    // flushed to the disk, then renamed. Returns the file's name; throws
    // std::runtime_error (with the reason in Chinese) when it cannot.
    QString store(const QByteArray& bytes, const QString& suffix) const;

    // File names waiting in a folder, oldest first.
    QStringList files(Folder f) const;

    // Takes a file out of a folder into work/; the path in work/, or empty
    // when another importer took it first.
    QString claim(Folder from, const QString& name) const;
    // A copy of a file from elsewhere in work/ (the original stays), named
    // with the time before its own name; empty when it cannot be read.
    QString adopt(const QString& path) const;
    // Moves a file of work/ to archive/ or error/ (a name already there gets
    // a number); returns the new path.
    QString finish(const QString& workPath, bool imported) const;
    // Files left in work/ by an importer that stopped more than `minutes`
    // ago go back to inbox/.
    int recover(int minutes = 10) const;

private:
    QString base_;
};

// What became of one file.
struct FileResult {
    QString name;      // the file's name in the folders (the log's file)
    QString path;      // where it is now (archive/ or error/)
    bool imported = false;
    std::vector<MessageSummary> messages;
};

// Imports the files of the folders with an importer on a connection.
class InboxRunner {
public:
    InboxRunner(db::Connection& c, const LabInbox& inbox);

    // Every file waiting in inbox/, one after another.
    std::vector<FileResult> runInbox();
    // Every file of error/ again; its earlier failures in the log are marked
    // as run again.
    std::vector<FileResult> runFailed();
    // Files chosen by the user, copied into the folders first.
    std::vector<FileResult> importFiles(const QStringList& paths);
    // Each run is one batch: the messages' commits reach the disk together
    // (one flush), and only then do the files leave work/.

private:
    class Batch;
    // Imports a file of work/; it stays there until its batch is finished.
    FileResult runClaimed(const QString& workPath);

    db::Connection& c_;
    const LabInbox& inbox_;
    LabImporter importer_;
};

}  // namespace tj::laboratory
