// Embedded database files on a bad day: damaged, missing or full files,
// another connection holding the write lock, backups taken while others
// write and restores refused while the database is in use.
#include "DbTestSupport.h"

#include "platform/db/BusyWait.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/SqliteFiles.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

using namespace tj::db;
using Kind = SqlError::Kind;

namespace {

// Hashes the whole file with SHA-256 so a test can prove a refused open changed no byte. A file
// that cannot be opened gives an empty array, so two missing files compare equal.
QByteArray checksum(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Opened ReadWrite, which does not truncate, so only the given bytes change and the rest of the
// file stays as built. The ASSERT_TRUE calls leave only this helper, not the calling test.
void overwrite(const QString& path, qint64 at, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    f.write(bytes);
}

// Every refusal in these tests goes through these options. With mustExist set, a missing file is
// reported instead of created, as the last case of DamagedFilesAreRefusedAndLeftUnchanged checks.
SqliteOptions asTheClientOpens()
{
    SqliteOptions o;
    o.mustExist = true;
    o.verify = true;
    o.requireWritable = true;
    return o;
}

// A closed database file with a table of a few hundred rows (several pages).
// The embedded database file itself: on the server a test run has no file
// to damage, fill or lock (its faults are tested with the server).
class Files : public ::testing::Test {
protected:
    // Each test gets its own temporary directory and a freshly built his.db in it, so damage done
    // by one test never reaches another.
    void SetUp() override
    {
        TJ_EMBEDDED_ONLY("the database file of the embedded backend");
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("his.db"));
        makeDatabase();
    }

    // The file and its -wal and -shm companions are removed first, so nothing left by a damaged
    // copy mixes into the new file. The script uses SQL Server syntax, and its GO line splits it
    // into two statements.
    void makeDatabase()
    {
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        SqliteConnection c(path);
        c.open();
        c.execute(QStringLiteral("CREATE TABLE [t] ([id] [int] IDENTITY (1, 1) NOT NULL, [v] [varchar] (200) NULL,"
                                 " CONSTRAINT [PK_t] PRIMARY KEY CLUSTERED ([id]))\nGO\nCREATE INDEX [IX_t_v] ON [t]([v])"));
        // One transaction for all 400 inserts, so they commit together. Row i holds 150 copies of
        // the letter 'a' + i % 26. For example, i = 27 gives 27 % 26 = 1, so 150 'b's.
        Transaction t(c);
        for (int i = 0; i < 400; ++i)
            c.execute(QStringLiteral("insert into t(v) values('%1')").arg(QString(150, QChar(u'a' + i % 26))));
        t.commit();
    }

    // Opening as the client does fails with kind and words; the file is left as it was.
    void expectRefused(const char* what, Kind kind, const QString& words)
    {
        SCOPED_TRACE(what);
        // Taken before the open so the end of this helper can compare the file byte for byte.
        const QByteArray before = checksum(path);
        SqliteConnection c(path, asTheClientOpens());
        try {
            c.open();
            // The count runs after open so a refusal that only comes on the first read still
            // counts. Reaching ADD_FAILURE means neither step refused.
            c.query(QStringLiteral("select count(*) from t"));
            ADD_FAILURE() << "opened";
        } catch (const SqlError& e) {
            EXPECT_EQ(e.kind(), kind) << e.what();
            // The words are checked as substrings, so the rest of the wording may change. The
            // message must still name the file, the damage and the restore tool.
            const QString shown = ChineseMessage(e);
            EXPECT_TRUE(shown.contains(path)) << shown.toStdString();
            EXPECT_TRUE(shown.contains(words)) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("tjtool restore"))) << shown.toStdString();
        }
        EXPECT_FALSE(c.isOpen());
        EXPECT_EQ(checksum(path), before);
        // An absent or empty -wal passes; a non-empty one would mean the refused open wrote
        // something.
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")) && QFileInfo(path + QStringLiteral("-wal")).size() > 0);
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir dir;
    QString path;
};

TEST_F(Files, DamagedFilesAreRefusedAndLeftUnchanged)
{
    {
        // Scoped so this connection is closed before the file is damaged.
        SqliteConnection sound(path, asTheClientOpens());
        sound.open();
        EXPECT_TRUE(sound.checkIntegrity().isEmpty());
        EXPECT_FALSE(sound.isReadOnly());
    }
    // The sound file's length is the base for both truncations below.
    const qint64 size = QFileInfo(path).size();
    // More than eight 4096-byte blocks, so cutting 1000 bytes or three blocks, and the overwrite
    // at 4096 * 3 + 8, all land inside the file.
    ASSERT_GT(size, 4096 * 8);

    QFile::resize(path, 0);
    expectRefused("empty file", Kind::Damaged, QStringLiteral("0 字节"));

    // expectRefused leaves the damage in place, so each case starts from a newly built file.
    makeDatabase();
    overwrite(path, 0, "Not a database at all");
    expectRefused("damaged header", Kind::Damaged, QStringLiteral("文件头"));

    makeDatabase();
    // Cuts a length that is not a whole 4096-byte block. For example, 40960 bytes would become
    // 39960.
    QFile::resize(path, size - 1000);
    expectRefused("cut in a page", Kind::Damaged, QStringLiteral("截断"));

    makeDatabase();
    // Three whole 4096-byte blocks come off the end, so the length keeps any multiple of 4096 it
    // had.
    QFile::resize(path, size - 4096 * 3);
    expectRefused("whole pages cut", Kind::Damaged, QStringLiteral("截断"));

    makeDatabase();
    overwrite(path, 4096 * 3 + 8, QByteArray(2000, '\xff'));  // the inside of a table or index page
    expectRefused("damaged page", Kind::Damaged, QStringLiteral("已损坏"));

    // A missing file is refused, not created.
    QFile::remove(path);
    // The same client options; the checks after the catch require the open to throw and create no
    // file.
    SqliteConnection missing(path, asTheClientOpens());
    try {
        missing.open();
        ADD_FAILURE() << "opened a missing file";
    } catch (const SqlError& e) {
        EXPECT_TRUE(ChineseMessage(e).contains(QStringLiteral("不存在"))) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(Files, AWriterOnAnotherConnectionIsWaitedForUpToTheLimit)
{
    // Keeps the elapsed time of every reported wait and counts the finished calls, so the test can
    // tell whether a wait was announced at all.
    struct Recorder : BusyWaitObserver {
        std::vector<int> waits;
        int ends = 0;
        void waiting(int elapsedMs, int) override { waits.push_back(elapsedMs); }
        void finished() override { ++ends; }
    } recorder;
    // A process-wide observer; it is set back to nullptr at the end of the test.
    setBusyWaitObserver(&recorder);

    SqliteConnection writer(path);
    writer.open();
    // The second argument is the busy timeout in milliseconds, as openAnother passes it. This
    // connection waits up to 800 ms for the writer's lock.
    SqliteConnection other(path, 800);
    other.open();
    // The writer keeps its write transaction open, so the other connection's insert cannot get the
    // lock.
    writer.beginTransaction();
    writer.execute(QStringLiteral("insert into t(v) values('writer')"));
    // Started just before the blocked statement, so the elapsed time covers only the wait.
    QElapsedTimer waited;
    waited.start();
    try {
        other.execute(QStringLiteral("insert into t(v) values('other')"));
        ADD_FAILURE() << "wrote past the other connection's lock";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.kind(), Kind::Busy);
        const QString shown = ChineseMessage(e);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("数据库正忙"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("没有写入任何数据")));
        EXPECT_TRUE(shown.contains(QStringLiteral("database is locked")));  // the database's words, for the administrator
    }
    // At least the 800 ms limit. The 3000 ms upper bound shows the statement gave up instead of
    // waiting on.
    EXPECT_GE(waited.elapsed(), 800);
    EXPECT_LT(waited.elapsed(), 3000);
    ASSERT_FALSE(recorder.waits.empty());
    EXPECT_GE(recorder.waits.front(), BusyWaitNoticeAfterMs);
    // One finished call for the one reported wait.
    EXPECT_EQ(recorder.ends, 1);

    // A short wait is not reported, and the statement then goes through.
    recorder.waits.clear();
    // The commit frees the lock, so the next insert needs no reported wait, and finished is not
    // called again.
    writer.commit();
    other.execute(QStringLiteral("insert into t(v) values('other')"));
    EXPECT_TRUE(recorder.waits.empty());
    EXPECT_EQ(recorder.ends, 1);
    // Both rows are there: the writer's, now committed, and the other connection's.
    EXPECT_EQ(other.scalar(QStringLiteral("select count(*) from t where v in ('writer', 'other')")).toInteger(), 2);
    setBusyWaitObserver(nullptr);
}

TEST_F(Files, AFullDatabaseRefusesTheWriteInWordsTheClerkUnderstands)
{
    SqliteConnection c(path);
    c.open();
    // The file may not grow: a limit below its size is taken as its size.
    c.executeNative(QStringLiteral("PRAGMA max_page_count = 1"));
    // The Transaction lives inside the try, so the exception ends it before commit. The count of
    // 400 afterwards shows that none of the new rows stayed.
    try {
        Transaction t(c);
        for (int i = 0; i < 200; ++i)
            c.execute(QStringLiteral("insert into t(v) values('%1')").arg(QString(190, QLatin1Char('x'))));
        t.commit();
        ADD_FAILURE() << "wrote past the size limit";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.kind(), Kind::DiskFull) << e.what();
        EXPECT_TRUE(ChineseMessage(e).startsWith(QStringLiteral("磁盘空间已满"))) << ChineseMessage(e).toStdString();
    }
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from t")).toInteger(), 400);
}

TEST_F(Files, BackupIsOneMomentOfTheDatabaseWhileAnotherConnectionWrites)
{
    SqliteConnection source(path);
    source.open();
    SqliteConnection writer(path);
    writer.open();
    // The writer holds an uncommitted row while the backup runs.
    writer.beginTransaction();
    writer.execute(QStringLiteral("insert into t(v) values('not yet committed')"));

    const QString copy = dir.filePath(QStringLiteral("backup.db"));
    // The copy has 400 rows, so the writer's uncommitted row is not in it.
    backupDatabase(source, copy);
    writer.commit();
    EXPECT_THROW(backupDatabase(source, copy), SqlError);  // never over an existing file
    // The copy may not be read by the group or by others.
    EXPECT_FALSE(QFileInfo(copy).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup));

    // soundForReading opens the copy read-only, so the insert below is refused.
    SqliteConnection c(copy, SqliteOptions::soundForReading());
    c.open();
    EXPECT_TRUE(c.isReadOnly());
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from t")).toInteger(), 400);
    EXPECT_TRUE(c.checkIntegrity().isEmpty());
    EXPECT_THROW(c.execute(QStringLiteral("insert into t(v) values('x')")), SqlError);
}

TEST_F(Files, RestoreIsRefusedWhileTheDatabaseIsInUseAndKeepsThePreviousOne)
{
    const QString backup = dir.filePath(QStringLiteral("backup.db"));
    {
        SqliteConnection c(path);
        c.open();
        // The backup holds all 400 rows. The delete then leaves rows 1 to 100 in his.db.
        backupDatabase(c, backup);
        c.execute(QStringLiteral("delete from t where id > 100"));
    }
    const QString kept = dir.filePath(QStringLiteral("his.before.db"));
    {
        SqliteConnection inUse(path);
        inUse.open();
        // A query on an open connection, so the database counts as in use when the restore is
        // tried.
        inUse.query(QStringLiteral("select count(*) from t"));
        const QByteArray before = checksum(path);
        try {
            restoreDatabase(backup, path, kept);
            ADD_FAILURE() << "restored over a database in use";
        } catch (const SqlError& e) {
            EXPECT_EQ(e.kind(), Kind::Busy);
            EXPECT_TRUE(ChineseMessage(e).contains(QStringLiteral("正在使用"))) << e.what();
        }
        // The open connection still sees its 100 rows, and the file's checksum is unchanged.
        EXPECT_EQ(inUse.scalar(QStringLiteral("select count(*) from t")).toInteger(), 100);
        EXPECT_EQ(checksum(path), before);
        // A refused restore does not create the file for the previous database.
        EXPECT_FALSE(QFileInfo::exists(kept));
    }
    // With inUse closed, the restore goes through: his.db gets the backup's 400 rows, and the old
    // 100-row database goes to kept.
    restoreDatabase(backup, path, kept);
    SqliteConnection restored(path, asTheClientOpens());
    restored.open();
    EXPECT_EQ(restored.scalar(QStringLiteral("select count(*) from t")).toInteger(), 400);
    SqliteConnection previous(kept);
    previous.open();
    EXPECT_EQ(previous.scalar(QStringLiteral("select count(*) from t")).toInteger(), 100);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    // Closed before the header is overwritten, so nothing else has the target open.
    restored.close();

    // A target too damaged to be read is put aside whole.
    const QString kept2 = dir.filePath(QStringLiteral("his.damaged.db"));
    overwrite(path, 0, "garbage garbage garbage");
    const QByteArray damaged = checksum(path);
    // The target's header is unreadable, yet the restore goes through, and the damaged file is
    // kept byte for byte in kept2.
    restoreDatabase(backup, path, kept2);
    EXPECT_EQ(checksum(kept2), damaged);
    SqliteConnection again(path, asTheClientOpens());
    again.open();
    EXPECT_EQ(again.scalar(QStringLiteral("select count(*) from t")).toInteger(), 400);
}

}  // namespace

// A batch's commits wait for one sync: visible to other connections at once,
// synced when flushed, and the usual setting back after the batch.
TEST_F(Files, GroupedCommitsAreSyncedWhenFlushed)
{
    SqliteConnection c(path);
    c.open();
    auto level = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(c.handle(), "PRAGMA synchronous", -1, &st, nullptr);
        const int l = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return l;
    };
    const int usual = level();
    EXPECT_EQ(usual, 2);  // every commit synced on its own
    c.groupCommits(true);
    c.groupCommits(true);  // asked twice: still one batch
    // 1 is NORMAL: commits inside the batch are no longer synced one by one.
    EXPECT_EQ(level(), 1);
    for (int i = 0; i < 3; ++i) {
        Transaction t(c);
        c.execute(QStringLiteral("insert into t(v) values('grouped')"));
        t.commit();
    }
    SqliteConnection other(path);
    other.open();
    // The three grouped commits are already visible to another connection before any flush.
    EXPECT_EQ(other.scalar(QStringLiteral("select count(*) from t where v='grouped'")).toInteger(), 3);
    EXPECT_NO_THROW(c.flushCommits());
    c.groupCommits(false);
    // Ending the batch sets the level back to the usual one read before.
    EXPECT_EQ(level(), usual);
}
