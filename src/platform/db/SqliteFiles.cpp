#include "platform/db/SqliteFiles.h"

#include "platform/db/Connection.h"
#include "platform/db/SqliteConnection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace tj::db {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

quint32 bigEndian(const QByteArray& bytes, int at, int size)
{
    quint32 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | quint8(bytes[at + i]);
    return v;
}

[[noreturn]] void damaged(const QString& path, const QString& what)
{
    throw SqlError(DamagedFileMessage(path, what), SqlError::Kind::Damaged);
}

// A raw connection to a file, closed when it goes out of scope.
struct RawDb {
    sqlite3* db = nullptr;
    ~RawDb()
    {
        if (db)
            sqlite3_close_v2(db);
    }
    int open(const QString& path, int flags)
    {
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (db)
            sqlite3_extended_result_codes(db, 1);
        return rc;
    }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    SqlError error(const QString& context) const
    {
        const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
        const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        return SqlError(QStringLiteral("%1（数据库信息：%2）").arg(context, text), SqlError::kindOfSqlite(code, text),
                        QString::number(code), code);
    }
};

// Copies every page of one open database into another in one step, so the
// copy is one consistent moment of the source. A source being written by
// another connection is waited for (a few seconds) rather than failed.
void copyPages(sqlite3* from, sqlite3* to, const QString& context)
{
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        throw SqlError(QStringLiteral("%1（数据库信息：%2）").arg(context, QString::fromUtf8(sqlite3_errmsg(to))));
    QElapsedTimer waited;
    waited.start();
    int rc;
    for (;;) {
        rc = sqlite3_backup_step(b, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited.elapsed() < DefaultBusyTimeoutMs) {
            sqlite3_sleep(50);
            continue;
        }
        break;
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        const QString text = QString::fromUtf8(sqlite3_errstr(rc));
        throw SqlError(QStringLiteral("%1（数据库信息：%2）").arg(context, text), SqlError::kindOfSqlite(rc, text),
                       QString::number(rc), rc);
    }
}

void removeWithJournals(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// Copies the pages of `from` into the new file `target` (temporary name,
// then renamed).
void copyIntoNewFile(sqlite3* from, const QString& target)
{
    if (QFileInfo::exists(target))
        throw SqlError(QStringLiteral("文件 %1 已经存在，不能覆盖。请换一个文件名，或先移走原有的文件。").arg(shown(target)));
    const QString part = target + QStringLiteral(".part");
    removeWithJournals(part);
    {
        RawDb to;
        if (to.open(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK) {
            const SqlError e = to.error(QStringLiteral("不能建立文件 %1").arg(shown(part)));
            removeWithJournals(part);
            throw e;
        }
        try {
            copyPages(from, to.db, QStringLiteral("复制数据库到 %1 时出错").arg(shown(target)));
        } catch (...) {
            sqlite3_close_v2(to.db);
            to.db = nullptr;
            removeWithJournals(part);
            throw;
        }
    }
    QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!QFile::rename(part, target)) {
        removeWithJournals(part);
        throw SqlError(QStringLiteral("不能把 %1 改名为 %2").arg(shown(part), shown(target)));
    }
}

}  // namespace

QString DatabaseFileAdvice()
{
    return QStringLiteral("请用备份恢复数据库（tjtool restore 备份文件 数据库名），或重建数据库。");
}

QString DamagedFileMessage(const QString& path, const QString& what)
{
    return QStringLiteral("数据库文件 %1 已损坏（%2），程序没有改动它。").arg(shown(path), what) + DatabaseFileAdvice();
}

void checkDatabaseFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SqlError(QStringLiteral("数据库文件 %1 无法读取：%2").arg(shown(path), f.errorString()), SqlError::Kind::ConnectionLost);
    const qint64 size = f.size();
    if (size == 0)
        damaged(path, QStringLiteral("文件是空的，长度为 0 字节"));
    const QByteArray header = f.read(100);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (header.size() < 100 || !header.startsWith(magic))
        damaged(path, QStringLiteral("文件头不是数据库的文件头"));
    qint64 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        damaged(path, QStringLiteral("文件头中的页大小 %1 无效").arg(pageSize));
    // A log of unmerged changes beside the file may still complete it (after
    // a crash in the middle of merging), and a file being written by another
    // connection grows behind its header; the length is judged only when
    // neither log is there.
    const QFileInfo wal(path + QStringLiteral("-wal"));
    if ((wal.exists() && wal.size() > 0) || QFileInfo::exists(path + QStringLiteral("-journal")))
        return;
    if (size % pageSize != 0)
        damaged(path, QStringLiteral("文件长度 %1 字节不是整页，文件被截断或写坏").arg(size));
    const quint32 pages = bigEndian(header, 28, 4);
    const bool pagesValid = bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    if (pagesValid && pages > 0 && size < qint64(pages) * pageSize)
        damaged(path, QStringLiteral("文件被截断：文件头记录 %1 页，文件只有 %2 页").arg(pages).arg(size / pageSize));
}

void backupDatabase(SqliteConnection& source, const QString& target)
{
    if (!source.handle())
        throw SqlError(QStringLiteral("The connection to the database is not open."), SqlError::Kind::ConnectionLost);
    copyIntoNewFile(source.handle(), target);
}

void restoreDatabase(const QString& backup, const QString& target, const QString& keepPrevious)
{
    SqliteConnection source(backup, SqliteOptions::soundForReading());
    source.open();

    if (!QFileInfo::exists(target)) {
        removeWithJournals(target);  // journals of a database deleted by hand must not be replayed into the copy
        copyIntoNewFile(source.handle(), target);
        return;
    }
    if (QFileInfo::exists(keepPrevious))
        throw SqlError(QStringLiteral("文件 %1 已经存在，不能保存原数据库。").arg(shown(keepPrevious)));

    // An exclusive lock on the target can be had only while no other
    // connection has it open; it is kept until the copy is complete, so no
    // workstation can connect in the middle of it.
    RawDb to;
    bool readable = to.open(target, SQLITE_OPEN_READWRITE) == SQLITE_OK && to.exec("PRAGMA locking_mode=EXCLUSIVE") == SQLITE_OK;
    if (readable) {
        const int rc = to.exec("BEGIN EXCLUSIVE");
        const int primary = sqlite3_extended_errcode(to.db) & 0xFF;
        if (rc != SQLITE_OK && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED))
            throw SqlError(QStringLiteral("数据库 %1 正在使用中（有工作站或程序连接着它），不能恢复。请先让所有工作站退出程序，再执行恢复。")
                               .arg(shown(target)),
                           SqlError::Kind::Busy);
        readable = rc == SQLITE_OK && to.exec("COMMIT") == SQLITE_OK;
    }
    if (!readable) {
        // Too damaged to be read: the file itself is put aside whole.
        sqlite3_close_v2(to.db);
        to.db = nullptr;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const QString from = target + QLatin1String(suffix);
            if (QFileInfo::exists(from) && !QFile::rename(from, keepPrevious + QLatin1String(suffix)))
                throw SqlError(QStringLiteral("不能把损坏的数据库 %1 移到 %2").arg(shown(from), shown(keepPrevious)));
        }
        copyIntoNewFile(source.handle(), target);
        return;
    }
    copyIntoNewFile(to.db, keepPrevious);
    // Copied without the log of the WAL kind (the page size of the backup
    // may differ), which is switched on again afterwards.
    if (to.exec("PRAGMA journal_mode=DELETE") != SQLITE_OK)
        throw to.error(QStringLiteral("恢复数据库 %1 时出错").arg(shown(target)));
    copyPages(source.handle(), to.db, QStringLiteral("恢复数据库 %1 时出错").arg(shown(target)));
    if (to.exec("PRAGMA journal_mode=WAL") != SQLITE_OK)
        throw to.error(QStringLiteral("恢复数据库 %1 后设置日志方式时出错").arg(shown(target)));
    sqlite3_close_v2(to.db);
    to.db = nullptr;
    // With the exclusive lock the rollback journal of the copy is emptied
    // (its header zeroed) instead of deleted; it still holds the old pages.
    QFile journal(target + QStringLiteral("-journal"));
    if (journal.open(QIODevice::ReadOnly)) {
        const bool cold = journal.read(8) == QByteArray(8, '\0');
        journal.close();
        if (cold)
            journal.remove();
    }
}

}  // namespace tj::db
