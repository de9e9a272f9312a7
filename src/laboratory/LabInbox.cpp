/*
 * Moves each message file through inbox/, work/, archive/ and error/ under one base folder by
 * renaming, and imports the files of a run as one batch. store() writes received bytes durably
 * into inbox/. claim() or adopt() puts a file into work/, and runClaimed() imports it with the
 * LabImporter. Batch::finish() then flushes the grouped commits before finish() moves each file to
 * archive/ or error/. At the start of runInbox(), recover() returns files that have sat in work/
 * too long to inbox/. The folders are the only state importers share, and a successful rename
 * decides which importer owns a file.
 */
#include "laboratory/LabInbox.h"

#include "core/CentreParameters.h"
#include "core/LocalFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "schema/Names.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace tj::laboratory {

namespace {

// Counts the messages this process has stored. Together with the millisecond stamp and the process
// id, it keeps two names stored in the same millisecond apart: the first two get 0001 and 0002.
QAtomicInt g_sequence;

// Local time to the millisecond, such as 20250106-083000-001. It leads names in inbox/ and work/,
// so sorting by name sorts by time.
QString stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
}

// The file's bytes reach the disk before its name does.
bool syncFolder(const QString& folder)
{
    // A folder opened read-only and then fsync'd makes a rename inside it durable, not only the
    // file's contents. Returns false when the folder cannot be opened or synced.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A name not yet taken in the folder: name, else name-1, name-2, ... before the suffix.
QString freeName(const QString& folder, const QString& name)
{
    QDir dir(folder);
    if (!dir.exists(name))
        return name;
    const QFileInfo fi(name);
    // completeSuffix takes everything after the first dot, so a.b.hl7 is tried as a-1.b.hl7,
    // a-2.b.hl7 and so on, while a name without a dot gets no suffix. The loop ends only at a free
    // name.
    const QString suffix = fi.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + fi.completeSuffix();
    for (int i = 1;; ++i) {
        const QString n = fi.baseName() + QLatin1Char('-') + QString::number(i) + suffix;
        if (!dir.exists(n))
            return n;
    }
}

}  // namespace

// cleanPath drops a trailing slash and doubled separators, so folder() can simply append /inbox
// and the like.
LabInbox::LabInbox(const QString& base) : base_(QDir::cleanPath(base)) {}

QString LabInbox::DefaultBase(db::Connection& c, const QString& database)
{
    // A parameter set to only blanks counts as not set and falls back to the local folder.
    const std::optional<QString> set = core::CentreParameters::value(c, schema::ParamLabInbox);
    if (set && !set->trimmed().isEmpty())
        return set->trimmed();
    return core::Local().labInboxFolder(database);
}

QString LabInbox::folder(Folder f) const
{
    switch (f) {
    case Folder::Inbox: return base_ + QStringLiteral("/inbox");
    case Folder::Work: return base_ + QStringLiteral("/work");
    case Folder::Archive: return base_ + QStringLiteral("/archive");
    case Folder::Error: return base_ + QStringLiteral("/error");
    }
    // Reached only for a value outside the four enumerators; it gives the base itself.
    return base_;
}

bool LabInbox::prepare(QString* error) const
{
    // Stops at the first folder that cannot be made; the folders made before it stay.
    for (Folder f : {Folder::Inbox, Folder::Work, Folder::Archive, Folder::Error}) {
        if (!QDir().mkpath(folder(f))) {
            if (error)
                *error = QStringLiteral("无法建立文件夹 %1").arg(folder(f));
            return false;
        }
    }
    return true;
}

QString LabInbox::store(const QByteArray& bytes, const QString& suffix) const
{
    const QString dir = folder(Folder::Inbox);
    if (!QDir().mkpath(dir))
        throw std::runtime_error(QStringLiteral("无法建立收件箱 %1").arg(dir).toStdString());
    // The name is stamp, pid and a four-digit sequence, followed by the suffix exactly as given,
    // e.g. 20250106-083000-001-4321-0007 and then the suffix.
    const QString name = QStringLiteral("%1-%2-%3%4")
                             .arg(stamp())
                             .arg(QCoreApplication::applicationPid())
                             .arg(g_sequence.fetchAndAddRelaxed(1) + 1, 4, 10, QLatin1Char('0'))
                             .arg(suffix);
    // The temporary name begins with a dot, so files() never offers a half-written message,
    // because it lists no hidden files. On any write, flush or sync failure the part file is
    // removed and an exception is thrown.
    const QString part = dir + QStringLiteral("/.") + name + QStringLiteral(".part");
    QFile f(part);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()
        || ::fsync(f.handle()) != 0) {
        const QString why = f.errorString();
        f.close();
        QFile::remove(part);
        throw std::runtime_error(QStringLiteral("无法保存消息到收件箱（%1）").arg(why).toStdString());
    }
    f.close();
    // The rename makes the complete file appear under its final name at once.
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(dir + QLatin1Char('/') + name).constData()) != 0) {
        QFile::remove(part);
        throw std::runtime_error(QStringLiteral("无法保存消息到收件箱（改名失败）").toStdString());
    }
    syncFolder(dir);
    return name;
}

QStringList LabInbox::files(Folder f) const
{
    return QDir(folder(f)).entryList(QDir::Files, QDir::Name);
}

QString LabInbox::claim(Folder from, const QString& name) const
{
    const QString source = folder(from) + QLatin1Char('/') + name;
    // The target in work/ gets a number when its name is already taken there, so a claim never
    // overwrites another file.
    const QString target = folder(Folder::Work) + QLatin1Char('/') + freeName(folder(Folder::Work), name);
    // rename() is atomic: of two importers only one takes the file.
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        return QString();
    // A rename keeps the old modification time. Setting it to now stops recover() from sending a
    // just-claimed file, received long ago, straight back to inbox/.
    QFile touched(target);
    if (touched.open(QIODevice::ReadWrite))
        touched.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    return target;
}

QString LabInbox::adopt(const QString& path) const
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = in.readAll();
    const QString dir = folder(Folder::Work);
    QDir().mkpath(dir);
    // The original stays where it is. The copy's name starts with the time, so files of the same
    // name from different folders do not collide in work/. The copy's full path is returned.
    const QString name = freeName(dir, stamp() + QLatin1Char('-') + QFileInfo(path).fileName());
    QFile out(dir + QLatin1Char('/') + name);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return QString();
    out.close();
    return out.fileName();
}

QString LabInbox::finish(const QString& workPath, bool imported) const
{
    // Only imported files go to archive/. When the rename fails, the file stays in work/ and its
    // path there is returned, so recover() can later put it back in inbox/.
    const QString dir = folder(imported ? Folder::Archive : Folder::Error);
    QDir().mkpath(dir);
    const QString target = dir + QLatin1Char('/') + freeName(dir, QFileInfo(workPath).fileName());
    if (::rename(QFile::encodeName(workPath).constData(), QFile::encodeName(target).constData()) != 0)
        return workPath;
    return target;
}

int LabInbox::recover(int minutes) const
{
    int n = 0;
    // With the default 10 minutes, a file in work/ last touched at 10:00 is returned by any run
    // from 10:10 on.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60 * minutes);
    for (const QFileInfo& fi : QDir(folder(Folder::Work)).entryInfoList(QDir::Files)) {
        if (fi.lastModified() > before)
            continue;
        const QString target = folder(Folder::Inbox) + QLatin1Char('/') + freeName(folder(Folder::Inbox), fi.fileName());
        if (::rename(QFile::encodeName(fi.filePath()).constData(), QFile::encodeName(target).constData()) == 0)
            ++n;
    }
    return n;
}

// ---------------------------------------------------------------- runner

InboxRunner::InboxRunner(db::Connection& c, const LabInbox& inbox) : c_(c), inbox_(inbox), importer_(c) {}

// Files of one run: their messages' commits reach the disk together, and
// only then do the files leave work/ (a commit lost with the machine is
// done again from the file, which changes nothing that was kept).
class InboxRunner::Batch {
public:
    // Commits from every message of the run are grouped from construction until finish() flushes
    // them.
    Batch(db::Connection& c, const LabInbox& inbox) : c_(c), inbox_(inbox) { c_.groupCommits(true); }
    ~Batch()
    {
        // Grouping is switched off even when finish() was never reached. Exceptions are swallowed
        // because a destructor must not throw.
        try {
            c_.groupCommits(false);
        } catch (const std::exception&) {
        }
    }
    void add(FileResult r) { files_.push_back(std::move(r)); }
    std::vector<FileResult> finish()
    {
        // Flushing first means a file leaves work/ only after its messages' commits are on disk.
        // If the flush throws, no file is moved, and recover() later returns them all to inbox/.
        c_.flushCommits();
        for (FileResult& r : files_)
            r.path = inbox_.finish(r.path, r.imported);
        return std::move(files_);
    }

private:
    db::Connection& c_;
    const LabInbox& inbox_;
    std::vector<FileResult> files_;
};

FileResult InboxRunner::runClaimed(const QString& workPath)
{
    FileResult r;
    r.name = QFileInfo(workPath).fileName();
    r.path = workPath;
    QFile f(workPath);
    // An unreadable file keeps imported false and its work/ path, so the batch moves it to error/
    // with one message carrying the reason.
    if (!f.open(QIODevice::ReadOnly)) {
        MessageSummary s;
        s.file = r.name;
        s.error = QStringLiteral("无法读取文件：") + f.errorString();
        r.messages.push_back(s);
        return r;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    r.messages = importer_.importBytes(bytes, r.name);
    // A file counts as imported only when it held at least one message and every message is ok();
    // one failed result sends the whole file to error/.
    r.imported = !r.messages.empty();
    for (const MessageSummary& m : r.messages)
        r.imported = r.imported && m.ok();
    return r;
}

std::vector<FileResult> InboxRunner::runInbox()
{
    // Files stranded in work/ by an earlier stop rejoin inbox/ before it is listed, so this run
    // takes them.
    inbox_.recover();
    Batch batch(c_, inbox_);
    for (const QString& name : inbox_.files(LabInbox::Folder::Inbox)) {
        // An empty path means another importer renamed the file first, so it is skipped.
        const QString work = inbox_.claim(LabInbox::Folder::Inbox, name);
        if (!work.isEmpty())
            batch.add(runClaimed(work));
    }
    return batch.finish();
}

std::vector<FileResult> InboxRunner::runFailed()
{
    Batch batch(c_, inbox_);
    for (const QString& name : inbox_.files(LabInbox::Folder::Error)) {
        const QString work = inbox_.claim(LabInbox::Folder::Error, name);
        if (work.isEmpty())
            continue;
        // The log's earlier failures for this file name are marked as run again before the file is
        // imported anew.
        c_.execute(db::SqlText::format("update tjian_jyan_rzhi set clztai=%d where wjian='%s' and clztai=%d",
                                       schema::LabRerun, name, schema::LabFailed));
        batch.add(runClaimed(work));
    }
    return batch.finish();
}

std::vector<FileResult> InboxRunner::importFiles(const QStringList& paths)
{
    Batch batch(c_, inbox_);
    // Files that cannot be copied never enter work/ and are never moved. They follow the batch's
    // results, keeping their original path.
    std::vector<FileResult> unread;
    for (const QString& p : paths) {
        const QString work = inbox_.adopt(p);
        if (!work.isEmpty()) {
            batch.add(runClaimed(work));
            continue;
        }
        FileResult r;
        r.name = QFileInfo(p).fileName();
        r.path = p;
        MessageSummary s;
        s.file = r.name;
        s.error = QStringLiteral("无法读取文件 %1").arg(p);
        r.messages.push_back(s);
        unread.push_back(r);
    }
    std::vector<FileResult> out = batch.finish();
    out.insert(out.end(), unread.begin(), unread.end());
    return out;
}

}  // namespace tj::laboratory
