// The administrator's command line as an operator runs it: results on
// standard output, refusals with a message and a non-zero exit code.
#include "ProgramVersion.h"
#include "platform/db/SqliteConnection.h"
#include "support/DbFixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

ToolRun tjtool(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(QStringLiteral(TJ_RUNTIME_DIR "/tjtool"), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A database of its own beside the executable, removed afterwards.
struct ScratchDatabase {
    explicit ScratchDatabase(const QString& prefix)
        : name(prefix + QString::number(QCoreApplication::applicationPid())),
          file(QStringLiteral(TJ_RUNTIME_DIR "/data/") + name + QStringLiteral(".db"))
    {
        remove();
    }
    ~ScratchDatabase() { remove(); }
    void remove() const
    {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(file + QLatin1String(suffix));
        for (const QString& kept : QDir(QStringLiteral(TJ_RUNTIME_DIR "/data")).entryList({name + QStringLiteral(".before-restore-*")}))
            QFile::remove(QStringLiteral(TJ_RUNTIME_DIR "/data/") + kept);
    }
    QString name;
    QString file;
};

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

    const ToolRun sum = tjtool({"sql", name, "select 0.1+0.2 as s"});
    EXPECT_EQ(sum.code, 0) << sum.err.toStdString();
    EXPECT_EQ(sum.out, "s\n0.3\n(1 行受影响)\n");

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
    EXPECT_EQ(script.out, "(1 行受影响)\n\n(1 行受影响)\n\nv\na GO b\nc\n(2 行受影响)\n\nn\n2\n(1 行受影响)\n\n(1 行受影响)\n");

    // The first error stops the script, named in the server's Chinese words.
    const ToolRun failing = tjtool({"sql", name}, "select 1 as a\nGO\nselect * from nosuch\nGO\nselect 2 as b\n");
    EXPECT_EQ(failing.code, 1);
    EXPECT_EQ(failing.out, "a\n1\n(1 行受影响)\n");
    EXPECT_TRUE(failing.err.contains("第 2 批") && failing.err.contains("对象名 'nosuch' 无效。")) << failing.err.toStdString();
}

TEST(Tjtool, RefusesMissingDatabasesAndNamesOutsideTheDataFolder)
{
    for (const char* name : {"no_such_database", "template", "../template", "/etc/passwd"}) {
        const ToolRun r = tjtool({"sql", name, "select 1"});
        EXPECT_EQ(r.code, 1) << name;
        EXPECT_TRUE(r.out.isEmpty()) << name;
        EXPECT_TRUE(r.err.contains("不存在")) << name << ": " << r.err.toStdString();
    }
    EXPECT_EQ(tjtool({"sql"}).code, 2);
    EXPECT_EQ(tjtool({"no-such-command"}).code, 2);
}

TEST(Tjtool, CipherAndPinyin)
{
    const ToolRun enc = tjtool({"cipher", "enc", "张三", "pvkoda"});
    ASSERT_EQ(enc.code, 0);
    const ToolRun dec = tjtool({"cipher", "dec", enc.out.trimmed(), "pvkoda"});
    EXPECT_EQ(dec.out.trimmed(), "张三");
    EXPECT_EQ(tjtool({"cipher", "dec", "zz", "k"}).code, 1);
    EXPECT_EQ(tjtool({"pinyin", "体检中心"}).out.trimmed(), "TJZX");
}

// Both programs name the one version of the build, without a display for
// the client.
TEST(Tjtool, BothProgramsPrintTheVersionOfTheBuild)
{
    EXPECT_EQ(tjtool({"--version"}).out, QStringLiteral("tjtool " TJ_VERSION "\n"));
    QProcess client;
    client.setProcessEnvironment(QProcessEnvironment());  // no DISPLAY, no platform
    client.start(QStringLiteral(TJ_RUNTIME_DIR "/tj"), {QStringLiteral("--version")});
    ASSERT_TRUE(client.waitForFinished(30000));
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()), QStringLiteral("tj " TJ_VERSION "\n"));
    EXPECT_FALSE(QStringLiteral(TJ_VERSION).isEmpty());
}

TEST(Tjtool, CheckFindsCountersBehindAndRepairCountersMendsThem)
{
    ScratchDatabase db(QStringLiteral("checktest"));
    ASSERT_EQ(tjtool({"newdb", db.name}).code, 0);
    const ToolRun sound = tjtool({"check", db.name});
    EXPECT_EQ(sound.code, 0) << sound.out.toStdString();
    EXPECT_TRUE(sound.out.contains("完整性检查：正常") && sound.out.contains("表结构：正常") && sound.out.contains("体检号计数器：正常"))
        << sound.out.toStdString();

    // Numbers issued above the counters (set back by hand), and a counter that is no number.
    ASSERT_EQ(tjtool({"sql", db.name,
                      "insert into tjian_dwei(mcheng, maxtjhao) values('东方机械', 2)\n"
                      "insert into tjian_sfei_main(tjhao, ryid) values('1-7', 1)\n"
                      "insert into tjian_sfei_main(tjhao, ryid) values('0-4', 2)\n"
                      "insert into tjian_csszhi(jian, zhi) values('散检最大体检号', 'x')"}).code, 0);
    const ToolRun behind = tjtool({"check", db.name});
    EXPECT_EQ(behind.code, 1);
    EXPECT_TRUE(behind.out.contains("单位“东方机械”（编号 1）：计数器为 2，低于已发出的最大号码 7")) << behind.out.toStdString();
    EXPECT_TRUE(behind.out.contains("散检最大体检号：计数器的值“x”不是有效的号码")) << behind.out.toStdString();
    EXPECT_TRUE(behind.out.contains("tjtool repair-counters " + db.name));

    const ToolRun repair = tjtool({"repair-counters", db.name});
    EXPECT_EQ(repair.code, 0) << repair.err.toStdString();
    EXPECT_TRUE(repair.out.contains("2 → 7")) << repair.out.toStdString();
    EXPECT_EQ(tjtool({"sql", db.name, "select maxtjhao from tjian_dwei"}).out, "maxtjhao\n7\n(1 行受影响)\n");
    EXPECT_EQ(tjtool({"check", db.name}).code, 0);
    EXPECT_TRUE(tjtool({"repair-counters", db.name}).out.contains("无需修复"));

    // A damaged file: reported, never changed.
    QFile f(db.file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(4096 * 2 + 8);
    f.write(QByteArray(3000, '\xff'));
    f.close();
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
    const QString backup = dir.filePath("his-backup.db");
    const ToolRun made = tjtool({"backup", db.name, backup});
    EXPECT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains("备份检查正常")) << made.out.toStdString();
    EXPECT_EQ(tjtool({"backup", db.name, backup}).code, 1);  // never over an existing file
    ASSERT_EQ(tjtool({"sql", db.name, "insert into tjian_dwei(mcheng) values('备份后')"}).code, 0);

    {
        // A workstation has the database open.
        tj::db::SqliteConnection workstation(db.file);
        workstation.open();
        workstation.query("select count(*) from tjian_dwei");
        const ToolRun refused = tjtool({"restore", backup, db.name});
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.err.contains("正在使用")) << refused.err.toStdString();
        EXPECT_EQ(workstation.scalar("select count(*) from tjian_dwei").toInteger(), 2);
    }
    const ToolRun restored = tjtool({"restore", backup, db.name});
    EXPECT_EQ(restored.code, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.contains("原来的数据库保存在")) << restored.out.toStdString();
    EXPECT_EQ(tjtool({"sql", db.name, "select mcheng from tjian_dwei"}).out, "mcheng\n备份前\n(1 行受影响)\n");
    EXPECT_EQ(tjtool({"check", db.name}).code, 0);

    // Something that is no backup of this system is refused.
    QFile other(dir.filePath("other.db"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a database");
    other.close();
    EXPECT_EQ(tjtool({"restore", other.fileName(), db.name}).code, 1);
    EXPECT_EQ(tjtool({"sql", db.name, "select count(*) from tjian_dwei"}).out, "count (*)\n1\n(1 行受影响)\n");
}

TEST(Tjtool, PasswdStoresASaltedHash)
{
    ScratchDatabase db(QStringLiteral("passwdtest"));
    ASSERT_EQ(tjtool({"newdb", db.name}).code, 0);
    EXPECT_EQ(tjtool({"passwd", db.name, "admin"}, "Secret1\nSecret2\n").code, 1);
    const ToolRun set = tjtool({"passwd", db.name, "admin"}, "Secret1\nSecret1\n");
    EXPECT_EQ(set.code, 0) << set.err.toStdString();
    const QString stored = tjtool({"sql", db.name, "select mma from pub_yhu where zhao='admin'"}).out.section('\n', 1, 1);
    EXPECT_TRUE(stored.startsWith("$pbkdf2-sha256$")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("Secret1"));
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
    QStringList prefix;
    if (geteuid() == 0) {
        if (!QFile::exists("/usr/bin/setpriv"))
            GTEST_SKIP() << "running as root without setpriv to run as an ordinary user";
        prefix = {"--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    QTemporaryDir dir;
    const QString bin = dir.filePath("tjtool");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TJ_RUNTIME_DIR "/tjtool"), bin));
    const QString config = dir.filePath("config");
    const QString data = dir.filePath("share/tj/data");
    ASSERT_TRUE(QDir().mkpath(config + "/tj") && QDir().mkpath(data));
    const QString file = data + "/ro.db";
    ASSERT_TRUE(QFile::copy(tj::test::templateDatabasePath(), file));
    const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    for (const QString& folder : {data, dir.filePath("share/tj"), dir.filePath("share"), dir.path()})
        QFile::setPermissions(folder, readable);
    const QByteArray before = checksum(file);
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
    EXPECT_TRUE(read.err.contains("只读")) << read.err.toStdString();
    EXPECT_FALSE(read.err.contains("attempt to write"));
    EXPECT_EQ(run({"check", "ro"}).code, 0);

    const ToolRun write = run({"sql", "ro", "update pub_yhu set xming='x'"});
    EXPECT_EQ(write.code, 1);
    EXPECT_TRUE(write.err.contains("数据库只能读取，不能保存修改")) << write.err.toStdString();
    EXPECT_EQ(checksum(file), before);
    for (const QString& folder : {dir.path(), dir.filePath("share"), dir.filePath("share/tj"), data})
        QFile::setPermissions(folder, readable | QFile::WriteOwner);
}

TEST(Tjtool, GenFillsADatabaseOnceAndRefusesBadOptions)
{
    const ScratchDatabase scratch(QStringLiteral("tjtoolgen"));
    const QString& name = scratch.name;
    ASSERT_EQ(tjtool({"newdb", name}).code, 0);
    for (const QStringList& bad : {QStringList{"gen"}, QStringList{"gen", name, "--visits"}, QStringList{"gen", name, "--visits", "0"},
                                   QStringList{"gen", name, "--from", "2025-02-30"}, QStringList{"gen", name, "--colour", "red"}})
        EXPECT_EQ(tjtool(bad).code, 2) << bad.join(' ').toStdString();
    const ToolRun run = tjtool({"gen", name, "--seed", "5", "--visits", "30", "--units", "2", "--days", "10"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("完成")) << run.out.toStdString();
    const ToolRun again = tjtool({"gen", name, "--visits", "30"});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains("已有体检记录")) << again.err.toStdString();
}
