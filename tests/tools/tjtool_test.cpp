// The administrator's command line as an operator runs it: results on
// standard output, refusals with a message and a non-zero exit code.
#include "ProgramVersion.h"
#include "platform/db/PgConnection.h"
#include "platform/db/SqliteConnection.h"
#include "support/DbFixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

// Starts the built tool from the runtime folder and writes the given input to its standard input.
// It waits up to 30 seconds, then collects the exit code and both outputs as UTF-8.
ToolRun tjtool(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(QStringLiteral(TJ_RUNTIME_DIR "/tjtool"), args);
    p.write(input);
    // Closing the write channel gives the tool end of input. A command that reads a script or
    // passwords until the end would otherwise wait out the whole 30 seconds.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A database of its own, removed afterwards: beside the executable, or in
// the PostgreSQL variant of the run a database on the test run's server,
// named to tjtool by its URI.
struct ScratchDatabase {
    // The name carries the process id, so runs side by side get distinct databases. For example,
    // prefix "checktest" and pid 4321 give base "checktest4321" and file
    // TJ_RUNTIME_DIR/data/checktest4321.db.
    explicit ScratchDatabase(const QString& prefix)
        : base(prefix + QString::number(QCoreApplication::applicationPid())),
          file(QStringLiteral(TJ_RUNTIME_DIR "/data/") + base + QStringLiteral(".db"))
    {
        if (tj::test::onServer()) {
            QString uri = tj::test::testServer();
            // Keeps the server URI up to and including its last slash and puts base after it, so a
            // URI ending in "/tj" becomes one ending in "/checktest4321".
            name = uri.left(uri.lastIndexOf(QLatin1Char('/')) + 1) + base;
        } else {
            // For an embedded database tjtool gets the bare base name, which it looks up in its
            // data folder.
            name = base;
        }
        // Clears anything left under the same name before the test creates it.
        remove();
    }
    // Removing again on destruction also cleans up after an ASSERT that leaves the test early.
    ~ScratchDatabase() { remove(); }
    void remove() const
    {
        if (tj::test::onServer()) {
            tj::db::PgOptions o;
            o.requireSupport = false;
            tj::db::PgConnection m(tj::test::testServer(), o);
            m.open();
            // Drops every server database whose name contains base, matched with LIKE '%base%'.
            // WITH (FORCE) ends sessions still connected, so a leftover connection does not keep a
            // database alive.
            for (const auto& row : m.queryNative(QStringLiteral("select datname from pg_database where datname like '%1%'").arg(base)).rows)
                m.executeNative(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(row[0].toString()));
            return;
        }
        // The file goes together with its write-ahead log, shared-memory and journal companions;
        // removing one that is missing does nothing.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(file + QLatin1String(suffix));
        // Also deletes copies named base.before-restore-*, such as the one the restore test
        // reports having kept beside the database.
        for (const QString& kept : QDir(QStringLiteral(TJ_RUNTIME_DIR "/data")).entryList({base + QStringLiteral(".before-restore-*")}))
            QFile::remove(QStringLiteral(TJ_RUNTIME_DIR "/data/") + kept);
    }
    // A workstation's connection to it.
    std::unique_ptr<tj::db::Connection> open() const
    {
        // Opens PostgreSQL by name or SQLite by file, so callers get the same kind of connection
        // tjtool would use; the caller owns it and the database stays in use while it is held.
        std::unique_ptr<tj::db::Connection> c;
        if (tj::test::onServer())
            c = std::make_unique<tj::db::PgConnection>(name);
        else
            c = std::make_unique<tj::db::SqliteConnection>(file);
        c->open();
        return c;
    }
    // Shared by the file name, the server database name and the LIKE pattern in remove().
    QString base;
    QString name;  // what tjtool is given
    QString file;  // the embedded file
};

// SHA-256 of the whole file, compared before and after a command to show the file was left byte
// for byte unchanged.
QByteArray checksum(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

TEST(Tjtool, SqlPrintsEveryResultOfAScript)
{
    const ScratchDatabase scratch(QStringLiteral("tjtooltest"));
    const QString& name = scratch.name;
    ASSERT_EQ(tjtool({"newdb", name}).code, 0);
    EXPECT_EQ(tjtool({"newdb", name}).code, 1);  // never over an existing database

    // The expected output is a header line of column names, one line per row, then the row count.
    // 0.1+0.2 must print as 0.3.
    const ToolRun sum = tjtool({"sql", name, "select 0.1+0.2 as s"});
    EXPECT_EQ(sum.code, 0) << sum.err.toStdString();
    EXPECT_EQ(sum.out, "s\n0.3\n(1 行受影响)\n");

    // With no statement argument the script is read from standard input.
    const ToolRun fromInput = tjtool({"sql", name}, "select zhao from pub_yhu where zhao='admin'");
    EXPECT_EQ(fromInput.code, 0) << fromInput.err.toStdString();
    EXPECT_EQ(fromInput.out, "zhao\nadmin\n(1 行受影响)\n");

    // Statements separated by line breaks only; GO inside a string and inside
    // a comment is text; every result set and row count is printed.
    const ToolRun script = tjtool({"sql", name},
                                  "create table #x (v varchar(20))\n"
                                  "insert into #x values('a\nGO\nb')\n"
                                  "/* a note\nGO\n*/\n"
                                  "insert into #x values('c')\n"
                                  "select v from #x order by v\n"
                                  "GO\n"
                                  "select count(*) as n from #x\n"
                                  "update #x set v = v where v = 'c'\n");
    EXPECT_EQ(script.code, 0) << script.err.toStdString();
    // Traced: the create prints nothing; each insert prints its count; the select shows 'a\nGO\nb'
    // as "a GO b" and then c, with 2 rows; the count and the update follow. A blank line separates
    // blocks, and the quoted and commented GO split nothing.
    EXPECT_EQ(script.out, "(1 行受影响)\n\n(1 行受影响)\n\nv\na GO b\nc\n(2 行受影响)\n\nn\n2\n(1 行受影响)\n\n(1 行受影响)\n");

    // The first error stops the script, named in the server's Chinese words.
    const ToolRun failing = tjtool({"sql", name}, "select 1 as a\nGO\nselect * from nosuch\nGO\nselect 2 as b\n");
    // Exit code 1, and only the first batch's result reaches standard output; the third batch
    // never runs.
    EXPECT_EQ(failing.code, 1);
    EXPECT_EQ(failing.out, "a\n1\n(1 行受影响)\n");
    EXPECT_TRUE(failing.err.contains("第 2 批") && failing.err.contains("对象名 'nosuch' 无效。")) << failing.err.toStdString();
}

TEST(Tjtool, RefusesMissingDatabasesAndNamesOutsideTheDataFolder)
{
    TJ_EMBEDDED_ONLY("names of embedded database files");
    // A missing name, a bare name, a relative path climbing out of the data folder and an absolute
    // path are all reported as not existing, with nothing on standard output.
    for (const char* name : {"no_such_database", "template", "../template", "/etc/passwd"}) {
        const ToolRun r = tjtool({"sql", name, "select 1"});
        EXPECT_EQ(r.code, 1) << name;
        EXPECT_TRUE(r.out.isEmpty()) << name;
        EXPECT_TRUE(r.err.contains("不存在")) << name << ": " << r.err.toStdString();
    }
    // Usage mistakes, a missing argument or an unknown command, exit with 2, apart from the 1 of
    // refusals.
    EXPECT_EQ(tjtool({"sql"}).code, 2);
    EXPECT_EQ(tjtool({"no-such-command"}).code, 2);
}

TEST(Tjtool, CipherAndPinyin)
{
    const ToolRun enc = tjtool({"cipher", "enc", "张三", "pvkoda"});
    ASSERT_EQ(enc.code, 0);
    // The encrypted text is trimmed of its newline before decryption with the same key must give
    // back the original.
    const ToolRun dec = tjtool({"cipher", "dec", enc.out.trimmed(), "pvkoda"});
    EXPECT_EQ(dec.out.trimmed(), "张三");
    // A ciphertext that does not decrypt is refused with code 1.
    EXPECT_EQ(tjtool({"cipher", "dec", "zz", "k"}).code, 1);
    EXPECT_EQ(tjtool({"pinyin", "体检中心"}).out.trimmed(), "TJZX");
}

// Both programs name the one version of the build, without a display for
// the client.
TEST(Tjtool, BothProgramsPrintTheVersionOfTheBuild)
{
    // The version line is the program name, one space, the version and a newline.
    EXPECT_EQ(tjtool({"--version"}).out, QStringLiteral("tjtool " TJ_VERSION "\n"));
    QProcess client;
    // An empty environment leaves no display, so the client must answer --version before it needs
    // one.
    client.setProcessEnvironment(QProcessEnvironment());  // no DISPLAY, no platform
    client.start(QStringLiteral(TJ_RUNTIME_DIR "/tj"), {QStringLiteral("--version")});
    ASSERT_TRUE(client.waitForFinished(30000));
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()), QStringLiteral("tj " TJ_VERSION "\n"));
    // Without this, an empty version would let both comparisons pass on the names alone.
    EXPECT_FALSE(QStringLiteral(TJ_VERSION).isEmpty());
}

TEST(Tjtool, CheckFindsCountersBehindAndRepairCountersMendsThem)
{
    ScratchDatabase db(QStringLiteral("checktest"));
    ASSERT_EQ(tjtool({"newdb", db.name}).code, 0);
    const ToolRun sound = tjtool({"check", db.name});
    EXPECT_EQ(sound.code, 0) << sound.out.toStdString();
    // The integrity line is only required of the embedded file.
    EXPECT_TRUE((tj::test::onServer() || sound.out.contains("完整性检查：正常")) && sound.out.contains("表结构：正常")
                && sound.out.contains("体检号计数器：正常"))
        << sound.out.toStdString();

    // Numbers issued above the counters (set back by hand), and a counter that is no number.
    ASSERT_EQ(tjtool({"sql", db.name,
                      "insert into tjian_dwei(mcheng, maxtjhao) values('东方机械', 2)\n"
                      "insert into tjian_sfei_main(tjhao, ryid) values('1-7', 1)\n"
                      "insert into tjian_sfei_main(tjhao, ryid) values('0-4', 2)\n"
                      "insert into tjian_csszhi(jian, zhi) values('散检最大体检号', 'x')"}).code, 0);
    const ToolRun behind = tjtool({"check", db.name});
    EXPECT_EQ(behind.code, 1);
    // "1-7" is counted against unit 1, whose counter of 2 lies below the issued 7, so the check
    // fails with code 1.
    EXPECT_TRUE(behind.out.contains("单位“东方机械”（编号 1）：计数器为 2，低于已发出的最大号码 7")) << behind.out.toStdString();
    EXPECT_TRUE(behind.out.contains("散检最大体检号：计数器的值“x”不是有效的号码")) << behind.out.toStdString();
    // The report names the repair command together with this database.
    EXPECT_TRUE(behind.out.contains("tjtool repair-counters " + db.name));

    const ToolRun repair = tjtool({"repair-counters", db.name});
    EXPECT_EQ(repair.code, 0) << repair.err.toStdString();
    // The unit counter is raised from 2 to the highest number issued, 7.
    EXPECT_TRUE(repair.out.contains("2 → 7")) << repair.out.toStdString();
    EXPECT_EQ(tjtool({"sql", db.name, "select maxtjhao from tjian_dwei"}).out, "maxtjhao\n7\n(1 行受影响)\n");
    EXPECT_EQ(tjtool({"check", db.name}).code, 0);
    // A second repair finds nothing left to mend.
    EXPECT_TRUE(tjtool({"repair-counters", db.name}).out.contains("无需修复"));
    if (tj::test::onServer())
        return;  // the server keeps its own pages sound

    // A damaged file: reported, never changed.
    QFile f(db.file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Overwrites 3000 bytes with 0xFF, starting 8 bytes into the third 4096-byte block at offset
    // 8200. The first block stays intact, so the file is still recognised and the damage lies
    // inside.
    f.seek(4096 * 2 + 8);
    f.write(QByteArray(3000, '\xff'));
    f.close();
    // Taken after the damage, so the comparison at the end shows that check and sql both left the
    // damaged file alone.
    const QByteArray damaged = checksum(db.file);
    const ToolRun check = tjtool({"check", db.name});
    EXPECT_EQ(check.code, 1);
    EXPECT_TRUE(check.out.contains("完整性检查：发现")) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains("tjtool restore"));
    const ToolRun sql = tjtool({"sql", db.name, "select 1"});
    EXPECT_EQ(sql.code, 1);
    EXPECT_TRUE(sql.err.contains("已损坏")) << sql.err.toStdString();
    EXPECT_EQ(checksum(db.file), damaged);
}

TEST(Tjtool, BackupAndRestoreRefusedWhileTheDatabaseIsInUse)
{
    ScratchDatabase db(QStringLiteral("backuptest"));
    QTemporaryDir dir;
    ASSERT_EQ(tjtool({"newdb", db.name}).code, 0);
    ASSERT_EQ(tjtool({"sql", db.name, "insert into tjian_dwei(mcheng) values('备份前')"}).code, 0);
    // A server backup is a dump file; an embedded backup is a database file.
    const QString backup = dir.filePath(tj::test::onServer() ? "his-backup.dump" : "his-backup.db");
    const ToolRun made = tjtool({"backup", db.name, backup});
    EXPECT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains("备份检查正常")) << made.out.toStdString();
    EXPECT_EQ(tjtool({"backup", db.name, backup}).code, 1);  // never over an existing file
    // This row comes after the backup, so a successful restore must take it away again.
    ASSERT_EQ(tjtool({"sql", db.name, "insert into tjian_dwei(mcheng) values('备份后')"}).code, 0);

    {
        // A workstation has the database open.
        auto workstation = db.open();
        // The query makes the workstation actually use the database before restore is tried.
        workstation->query("select count(*) from tjian_dwei");
        const ToolRun refused = tjtool({"restore", backup, db.name});
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.err.contains("正在使用")) << refused.err.toStdString();
        // Still both rows: the refused restore changed nothing under the open connection.
        EXPECT_EQ(workstation->scalar("select count(*) from tjian_dwei").toInteger(), 2);
    }
    // The workstation connection was dropped at the end of the block, so the same restore now goes
    // ahead.
    const ToolRun restored = tjtool({"restore", backup, db.name});
    EXPECT_EQ(restored.code, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.contains("原来的数据库保存在")) << restored.out.toStdString();
    // Only the row from before the backup is left.
    EXPECT_EQ(tjtool({"sql", db.name, "select mcheng from tjian_dwei"}).out, "mcheng\n备份前\n(1 行受影响)\n");
    EXPECT_EQ(tjtool({"check", db.name}).code, 0);

    // Something that is no backup of this system is refused.
    QFile other(dir.filePath("other.db"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a database");
    other.close();
    EXPECT_EQ(tjtool({"restore", other.fileName(), db.name}).code, 1);
    // Still the one row of the restored database: the refused file replaced nothing.
    EXPECT_EQ(tjtool({"sql", db.name, "select count(*) from tjian_dwei"}).out, "count (*)\n1\n(1 行受影响)\n");
}

TEST(Tjtool, PasswdStoresASaltedHash)
{
    ScratchDatabase db(QStringLiteral("passwdtest"));
    ASSERT_EQ(tjtool({"newdb", db.name}).code, 0);
    // The new password is read twice from standard input, and a mismatch is refused with code 1.
    EXPECT_EQ(tjtool({"passwd", db.name, "admin"}, "Secret1\nSecret2\n").code, 1);
    const ToolRun set = tjtool({"passwd", db.name, "admin"}, "Secret1\nSecret1\n");
    EXPECT_EQ(set.code, 0) << set.err.toStdString();
    // Section 1 of the output is the first data row, under the header line.
    const QString stored = tjtool({"sql", db.name, "select mma from pub_yhu where zhao='admin'"}).out.section('\n', 1, 1);
    EXPECT_TRUE(stored.startsWith("$pbkdf2-sha256$")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("Secret1"));
    // Two empty lines clear the password, leaving mma null or empty.
    ASSERT_EQ(tjtool({"passwd", db.name, "admin"}, "\n\n").code, 0);
    EXPECT_EQ(tjtool({"sql", db.name, "select count(*) from pub_yhu where zhao='admin' and isnull(mma, '')=''"}).out,
              "count (*)\n1\n(1 行受影响)\n");
}

// A database in a folder the user may not write (run as an ordinary user:
// the administrator may write anywhere). The command line lies in a folder
// the user may not write either, as an installed one does, so its databases
// are those of the user's data folder.
TEST(Tjtool, ADatabaseInAReadOnlyFolderIsReadButNeverWritten)
{
    TJ_EMBEDDED_ONLY("an embedded database file in a folder that cannot be written");
    QStringList prefix;
    // Root ignores permission bits, so as root the tool is started through setpriv as user and
    // group 65534 with no supplementary groups.
    if (geteuid() == 0) {
        if (!QFile::exists("/usr/bin/setpriv"))
            GTEST_SKIP() << "running as root without setpriv to run as an ordinary user";
        prefix = {"--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    QTemporaryDir dir;
    // The tool's copy lives in the temporary folder, which is made unwritable below.
    const QString bin = dir.filePath("tjtool");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TJ_RUNTIME_DIR "/tjtool"), bin));
    const QString config = dir.filePath("config");
    // With XDG_DATA_HOME set to share, the tool's data folder is share/tj/data, where "ro" is
    // resolved to ro.db.
    const QString data = dir.filePath("share/tj/data");
    ASSERT_TRUE(QDir().mkpath(config + "/tj") && QDir().mkpath(data));
    const QString file = data + "/ro.db";
    ASSERT_TRUE(QFile::copy(tj::test::templateDatabasePath(), file));
    // Read and enter for everyone, applied to each folder from the data folder up to the temporary
    // root.
    const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    for (const QString& folder : {data, dir.filePath("share/tj"), dir.filePath("share"), dir.path()})
        QFile::setPermissions(folder, readable);
    const QByteArray before = checksum(file);
    // Runs the tool like tjtool(), but with XDG_DATA_HOME and XDG_CONFIG_HOME pointing into the
    // temporary folder, and through setpriv when running as root.
    auto run = [&](const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", dir.filePath("share"));
        env.insert("XDG_CONFIG_HOME", config);
        p.setProcessEnvironment(env);
        if (prefix.isEmpty())
            p.start(bin, args);
        else
            p.start("/usr/bin/setpriv", prefix + QStringList{bin} + args);
        p.waitForFinished(30000);
        return ToolRun{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    };

    const ToolRun read = run({"sql", "ro", "select zhao from pub_yhu"});
    EXPECT_EQ(read.code, 0) << read.err.toStdString();
    EXPECT_EQ(read.out, "zhao\nadmin\n(1 行受影响)\n");
    // Reading succeeds, with a notice on standard error that the database is read only, and
    // without the database library's raw write error.
    EXPECT_TRUE(read.err.contains("只读")) << read.err.toStdString();
    EXPECT_FALSE(read.err.contains("attempt to write"));
    EXPECT_EQ(run({"check", "ro"}).code, 0);

    const ToolRun write = run({"sql", "ro", "update pub_yhu set xming='x'"});
    EXPECT_EQ(write.code, 1);
    EXPECT_TRUE(write.err.contains("数据库只能读取，不能保存修改")) << write.err.toStdString();
    // The refused update left the file byte for byte as before.
    EXPECT_EQ(checksum(file), before);
    // Write permission comes back from the root down, so QTemporaryDir can delete the tree when it
    // goes out of scope.
    for (const QString& folder : {dir.path(), dir.filePath("share"), dir.filePath("share/tj"), data})
        QFile::setPermissions(folder, readable | QFile::WriteOwner);
}

// A server's database is named by its URI; the password never on the command line.
TEST(Tjtool, ServerDatabasesByUriWithoutPasswords)
{
    if (!tj::test::onServer())
        GTEST_SKIP() << "needs the test run's PostgreSQL server";
    ScratchDatabase db(QStringLiteral("uritest"));
    QString withPassword = db.name;
    // The password is put into the URI's user part; the third case passes it as a query parameter
    // instead.
    withPassword.replace(QStringLiteral("tj_test@"), QStringLiteral("tj_test:secret@"));
    for (const QStringList& args : {QStringList{"newdb", withPassword}, QStringList{"sql", withPassword, "select 1"},
                                    QStringList{"check", db.name + "?password=secret"}}) {
        const ToolRun r = tjtool(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("不要把密码写在命令行上")) << r.err.toStdString();
        // The refusal never echoes the password on either output.
        EXPECT_FALSE(r.err.contains("secret") || r.out.contains("secret"));
    }
    // Before newdb the database does not exist on the server, and sql says so.
    const ToolRun missing = tjtool({"sql", db.name, "select 1"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("没有数据库")) << missing.err.toStdString();
    ASSERT_EQ(tjtool({"newdb", db.name}).code, 0);
    const ToolRun again = tjtool({"newdb", db.name});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains("已经存在")) << again.err.toStdString();
}

TEST(Tjtool, GenFillsADatabaseOnceAndRefusesBadOptions)
{
    const ScratchDatabase scratch(QStringLiteral("tjtoolgen"));
    const QString& name = scratch.name;
    ASSERT_EQ(tjtool({"newdb", name}).code, 0);
    // Exit code 2 for each of these: no database, --visits without a value, zero visits, an
    // impossible date of 30 February and an unknown option.
    for (const QStringList& bad : {QStringList{"gen"}, QStringList{"gen", name, "--visits"}, QStringList{"gen", name, "--visits", "0"},
                                   QStringList{"gen", name, "--from", "2025-02-30"}, QStringList{"gen", name, "--colour", "red"}})
        EXPECT_EQ(tjtool(bad).code, 2) << bad.join(' ').toStdString();
    const ToolRun run = tjtool({"gen", name, "--seed", "5", "--visits", "30", "--units", "2", "--days", "10"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("完成")) << run.out.toStdString();
    // A second fill is refused with 1 because the database already holds visits.
    const ToolRun again = tjtool({"gen", name, "--visits", "30"});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains("已有体检记录")) << again.err.toStdString();
}

TEST(Tjtool, LisImportPrintsALinePerMessageAndTheTotals)
{
    const ScratchDatabase scratch(QStringLiteral("tjtoollis"));
    ASSERT_EQ(tjtool({"newdb", scratch.name}).code, 0);
    // A laboratory, its item mapped to the analyser's code, one visit.
    const ToolRun setup = tjtool({"sql", scratch.name},
                                 "insert into pub_kshi(mcheng, kslbie) values('检验科', 12)\n"
                                 "insert into tjian_xmu(ksid, mcheng, xhao, ckxxian1, cksxian1, xxtshi, sxtshi, szjgbzhi) "
                                 "select id, '白细胞计数', 1, '3.5', '9.5', '偏低', '偏高', 1 from pub_kshi where mcheng='检验科'\n"
                                 "insert into tjian_zhxmu_main(ksid, mcheng, xhao) select id, '血常规', 1 from pub_kshi where mcheng='检验科'\n"
                                 "insert into tjian_ryuan(xming, xbie) values('张三', '男')\n"
                                 "insert into tjian_sfei_main(tjhao, ryid) select '0-1', max(id) from tjian_ryuan\n"
                                 "insert into tjian_jguo(tjhao, zhxmid, xmid, xhao, ckxxian, cksxian, xxtshi, sxtshi) "
                                 "select '0-1', b.id, a.id, 1, '3.5', '9.5', '偏低', '偏高' from tjian_xmu a, tjian_zhxmu_main b\n"
                                 "insert into tjian_jyan_dzhao(lyuan, dma, xmid) select 'BC-5390', 'WBC', id from tjian_xmu\n");
    ASSERT_EQ(setup.code, 0) << setup.err.toStdString();

    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // Segments end in carriage returns; the message id in MSH is filled in per file; OBR names
    // visit 0-1.
    const QByteArray head = "MSH|^~\\&|BC-5390|LAB|||||ORU^R01|%1|P|2.3.1\rOBR|1||0-1\r";
    const QString good = write("good.hl7", QByteArray(head).replace("%1", "M1") + "OBX|1|NM|WBC||12.5||||||F\r");
    // RBC has no mapping for this source, so this result fails to be written.
    const QString bad = write("bad.hl7", QByteArray(head).replace("%1", "M2") + "OBX|1|NM|RBC||4.5||||||F\r");
    const QString inbox = dir.filePath("lis");

    const ToolRun run = tjtool({"lis-import", scratch.name, good, bad, "--inbox", inbox});
    // Exit code 1 because one result could not be written, even though the other was imported.
    EXPECT_EQ(run.code, 1) << run.err.toStdString();  // a result could not be placed
    const QStringList lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    // One line per message in command-line order, then the totals.
    EXPECT_TRUE(lines[0].endsWith("消息 M1 来源 BC-5390 体检号 0-1：写入 1 条，未改变 0 条，未写入 0 条，失败 0 条"));
    EXPECT_TRUE(lines[1].endsWith("消息 M2 来源 BC-5390 体检号 0-1：写入 0 条，未改变 0 条，未写入 0 条，失败 1 条"));
    EXPECT_EQ(lines[2], "导入 1 条，未导入 1 条");
    // 12.5 lies above the upper limit of 9.5, so ycbzhi is 1 and tshi takes the item's upper text
    // 偏高.
    EXPECT_EQ(tjtool({"sql", scratch.name, "select jcjguo, ycbzhi, tshi, jcbzhi from tjian_jguo"}).out,
              "jcjguo\tycbzhi\ttshi\tjcbzhi\n12.5\t1\t偏高\t0\n(1 行受影响)\n");
    // The files were copied into the folders; the originals stay.
    EXPECT_TRUE(QFile::exists(good));
    // Each message was copied once: the good one to archive, the failed one to error.
    EXPECT_EQ(QDir(inbox + "/archive").entryList(QDir::Files).size(), 1);
    EXPECT_EQ(QDir(inbox + "/error").entryList(QDir::Files).size(), 1);
    // With no files to import, the command is a usage error.
    EXPECT_EQ(tjtool({"lis-import", scratch.name}).code, 2);
}

TEST(Tjtool, LisListenAcknowledgesStoredMessagesAndStopsWhenTold)
{
    const ScratchDatabase scratch(QStringLiteral("tjtoollisten"));
    ASSERT_EQ(tjtool({"newdb", scratch.name}).code, 0);
    QTemporaryDir dir;
    QProcess listener;
    // Port 0 lets the system pick a free port, which the tool prints in its start line.
    listener.start(QStringLiteral(TJ_RUNTIME_DIR "/tjtool"), {"lis-listen", scratch.name, "--port", "0", "--inbox", dir.path()});
    QString out;
    const QRegularExpression started(QStringLiteral("在 127\\.0\\.0\\.1:(\\d+) 接收检验结果"));
    QRegularExpressionMatch m;
    // Polls standard output up to 100 times for 100 ms each, about ten seconds in all, until the
    // start line with the port appears.
    for (int i = 0; i < 100 && !(m = started.match(out)).hasMatch(); ++i) {
        listener.waitForReadyRead(100);
        out += QString::fromUtf8(listener.readAllStandardOutput());
    }
    ASSERT_TRUE(m.hasMatch()) << out.toStdString() << listener.readAllStandardError().toStdString();

    QTcpSocket analyser;
    analyser.connectToHost(QHostAddress::LocalHost, quint16(m.captured(1).toInt()));
    ASSERT_TRUE(analyser.waitForConnected(3000));
    // The message is framed by 0x0B before and 0x1C with a carriage return after, as HL7's minimal
    // lower layer protocol frames it.
    analyser.write("\x0bMSH|^~\\&|BC-5390|LAB|||||ORU^R01|M9|P|2.3.1\rOBR|1||9-9\rOBX|1|NM|WBC||5.0||||||F\r\x1c\r");
    QByteArray ack;
    // Reads until the closing frame arrives or three seconds pass with no data.
    while (!ack.contains("\x1c\r") && analyser.waitForReadyRead(3000))
        ack += analyser.readAll();
    // An application-accept acknowledgement carrying the message id M9.
    EXPECT_TRUE(ack.contains("\rMSA|AA|M9\r")) << ack.constData();
    // Imported on its own thread: the visit is unknown, so the file waits in error/.
    for (int i = 0; i < 50 && QDir(dir.path() + "/error").entryList(QDir::Files).isEmpty(); ++i)
        QThread::msleep(100);
    // Waits up to five seconds, 50 polls of 100 ms, for the error folder to receive the file.
    EXPECT_EQ(QDir(dir.path() + "/error").entryList(QDir::Files).size(), 1);

    listener.terminate();  // SIGTERM, as systemd stops the service
    ASSERT_TRUE(listener.waitForFinished(10000));
    // A stop by SIGTERM still ends with exit code 0.
    EXPECT_EQ(listener.exitCode(), 0);
    out += QString::fromUtf8(listener.readAllStandardOutput());
    // Either the unknown visit or the failed total shows that the import ran before the stop.
    EXPECT_TRUE(out.contains("体检号 9-9 不存在") || out.contains("失败 1 条")) << out.toStdString();
    EXPECT_TRUE(out.contains("已停止")) << out.toStdString();
}
