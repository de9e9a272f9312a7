// Several workstations on one embedded database, as separate processes (not
// threads): registering at once, one of them killed in the middle of a
// batch, and a backup taken while another process registers.
//
// The registering workstation is this test program started again with the
// disabled test Workstation.Registers; the parent describes its work in the
// environment.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "core/SharedConnection.h"
#include "platform/db/SqlText.h"
#include "platform/db/SqliteFiles.h"
#include "registration/ExamNumber.h"
#include "registration/RegisterVisits.h"
#include "registration/WorkingItems.h"
#include "support/ChildProcess.h"
#include "support/DbFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <cstdio>

using namespace tj::registration;
using tj::test::waitForLine;
using tj::db::SqlText;

namespace {

const QDateTime T(QDate(2024, 5, 6), QTime(8, 30, 15));
const Operator Clerk{5, QStringLiteral("王")};
constexpr int BatchSize = 8;

// One registering workstation: its unit (0: walk-ins, one press each), its
// persons, and the database.
std::unique_ptr<QProcess> startWorkstation(const QString& database, int unitId, int packageId, int combinedItem,
                                           const QList<int>& persons, int pauseInBatch = -1,
                                            const QString& hold = QString())
{
    QStringList ids;
    for (int p : persons)
        ids << QString::number(p);
    return tj::test::startSelf(QStringLiteral("Workstation.DISABLED_Registers"),
                               {{QStringLiteral("TJ_WORKSTATION_DB"), database},
                                {QStringLiteral("TJ_WORKSTATION_UNIT"), QString::number(unitId)},
                                {QStringLiteral("TJ_WORKSTATION_PACKAGE"), QString::number(packageId)},
                                {QStringLiteral("TJ_WORKSTATION_ITEM"), QString::number(combinedItem)},
                                {QStringLiteral("TJ_WORKSTATION_PERSONS"), ids.join(QLatin1Char(','))},
                                {QStringLiteral("TJ_WORKSTATION_PAUSE"), QString::number(pauseInBatch)},
                                {QStringLiteral("TJ_WORKSTATION_HOLD"), hold}});
}

class Workstations : public tj::test::DbTest {
protected:
    void SetUp() override
    {
        TJ_EMBEDDED_ONLY("workstation processes on one embedded database file");
        const int ks = db.addDepartment("检验科");
        const int hb = db.addItem({.ksid = ks, .name = "血红蛋白", .normal = "135"});
        const int wbc = db.addItem({.ksid = ks, .name = "白细胞"});
        blood = db.addCombinedItem({.ksid = ks, .name = "血常规", .price = 20, .members = {hb, wbc}});
        pkg = db.addPackage({.name = "套餐", .price = 20, .zhxmids = {blood}});
        unitA = db.addUnit({.name = "东方机械"});
        unitB = db.addUnit({.name = "华信科技"});
    }

    QList<int> staff(int unit, int n)
    {
        QList<int> ids;
        for (int i = 0; i < n; ++i)
            ids << db.addPerson({.name = "职工", .dwid = unit});
        return ids;
    }
    qint64 count(const QString& sql) { return db.scalar(sql).toInteger(); }

    int blood = 0, pkg = 0, unitA = 0, unitB = 0;
};

}  // namespace

namespace {

// The workstation's connection: in the batch named by TJ_WORKSTATION_PAUSE
// it says "writing" after the second visit of the batch is written (inside
// the transaction) and pauses, so it can be killed right there.
class PausingConnection : public tj::core::SharedConnection {
public:
    int batch = 0;
    int pauseInBatch = -1;
    int visitsInBatch = 0;
    int execute(const QString& sql) override
    {
        const int n = SharedConnection::execute(sql);
        afterStatement(sql);
        return n;
    }
    void executeDeferred(const QString& sql) override
    {
        SharedConnection::executeDeferred(sql);
        afterStatement(sql);
    }
    using SharedConnection::execute;

private:
    void afterStatement(const QString& sql)
    {
        if (batch == pauseInBatch && sql.startsWith(QLatin1String("insert into tjian_sfei_main")) && ++visitsInBatch == 2) {
            std::printf("writing\n");
            std::fflush(stdout);
            QThread::msleep(3000);
        }
    }
};

}  // namespace

// The workstation itself (run only by the tests below, in a process of its own).
TEST(Workstation, DISABLED_Registers)
{
    const QString path = qEnvironmentVariable("TJ_WORKSTATION_DB");
    ASSERT_FALSE(path.isEmpty());
    const int unit = qEnvironmentVariableIntValue("TJ_WORKSTATION_UNIT");
    std::vector<int> persons;
    for (const QString& id : qEnvironmentVariable("TJ_WORKSTATION_PERSONS").split(QLatin1Char(','), Qt::SkipEmptyParts))
        persons.push_back(id.toInt());
    PausingConnection c;
    c.pauseInBatch = qEnvironmentVariableIntValue("TJ_WORKSTATION_PAUSE");
    auto own = std::make_unique<tj::db::SqliteConnection>(path);
    own->open();
    c.setBackend(std::move(own));
    if (unit > 0) {
        LoadPackageItems(c, qEnvironmentVariableIntValue("TJ_WORKSTATION_PACKAGE"));
        // TJ_WORKSTATION_HOLD names a file: the workstation leaves a short
        // gap between batches and does not write its last batch before the
        // file exists, so that it is surely still at work when the test
        // acts on the database.
        const QString hold = qEnvironmentVariable("TJ_WORKSTATION_HOLD");
        for (std::size_t at = 0, batch = 0; at < persons.size(); at += BatchSize, ++batch) {
            if (!hold.isEmpty()) {
                QThread::msleep(20);
                while (at + BatchSize >= persons.size() && !QFile::exists(hold))
                    QThread::msleep(20);
            }
            const std::vector<int> chunk(persons.begin() + long(at), persons.begin() + long(std::min(persons.size(), at + BatchSize)));
            c.batch = int(batch);
            std::printf("begin %zu\n", batch);
            std::fflush(stdout);
            const RegistrationResult r = RegisterVisits(c, BatchRegistration{unit, chunk, 1, 0, Clerk, T});
            ASSERT_TRUE(r.ok) << r.message.toStdString();
            std::printf("done %zu\n", batch);
            std::fflush(stdout);
        }
    } else {
        CreateWorkingTable(c, WorkingTable::Individual);
        AddCombinedItemToIndividualItems(c, qEnvironmentVariableIntValue("TJ_WORKSTATION_ITEM"));
        for (std::size_t i = 0; i < persons.size(); ++i) {
            std::printf("begin %zu\n", i);
            std::fflush(stdout);
            const RegistrationResult r = RegisterVisits(c, IndividualRegistration{QString::number(persons[i]), 0, 1, 1, 0, Clerk, T});
            ASSERT_TRUE(r.ok) << r.message.toStdString();
        }
    }
    std::printf("finished\n");
    std::fflush(stdout);
}

TEST_F(Workstations, FourProcessesRegisterAndOneIsKilledInTheMiddleOfABatch)
{
    constexpr int Batches = 6;
    const QList<int> a1 = staff(unitA, Batches * BatchSize), a2 = staff(unitA, Batches * BatchSize);
    const QList<int> b = staff(unitB, Batches * BatchSize), walkIns = staff(0, 30);
    std::unique_ptr<QProcess> stations[] = {
        startWorkstation(db.path(), unitA, pkg, blood, a1),
        startWorkstation(db.path(), unitA, pkg, blood, a2, 2),
        startWorkstation(db.path(), unitB, pkg, blood, b),
        startWorkstation(db.path(), 0, pkg, blood, walkIns),
    };
    // The second workstation dies while its third batch is being written:
    // two of its visits are in the database's log, uncommitted.
    ASSERT_TRUE(waitForLine(*stations[1], QStringLiteral("writing")));
    stations[1]->kill();  // SIGKILL
    stations[1]->waitForFinished(10000);
    for (int s : {0, 2, 3}) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(waitForLine(*stations[s], QStringLiteral("finished"), 90000));
        stations[s]->waitForFinished(10000);
        EXPECT_EQ(stations[s]->exitCode(), 0);
    }

    // The killed batch left nothing behind: the registered persons of the
    // killed workstation come in whole batches, and every visit is whole.
    QStringList ids;
    for (int p : a2)
        ids << QString::number(p);
    const qint64 killedDone = count(SqlText::format("select count(*) from tjian_ryuan where djbzhi=1 and id in (%s)", ids.join(QLatin1Char(','))));
    EXPECT_EQ(killedDone, 2 * BatchSize);
    const qint64 visits = count(QStringLiteral("select count(*) from tjian_sfei_main"));
    EXPECT_EQ(visits, a1.size() + b.size() + walkIns.size() + killedDone);
    EXPECT_EQ(count(QStringLiteral("select count(distinct tjhao) from tjian_sfei_main")), visits);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_ryuan where djbzhi=1")), visits);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_sfei_sub")), visits);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_jguo")), 2 * visits);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_sfei_main m where not exists (select * from tjian_jguo j where j.tjhao=m.tjhao)")), 0);

    // Every counter equals the highest number issued under it, and numbers run without gaps.
    for (const CounterState& s : ReadCounters(db.connection())) {
        SCOPED_TRACE(s.name().toStdString());
        EXPECT_TRUE(s.readable);
        EXPECT_EQ(s.stored, s.highestIssued);
    }
    EXPECT_EQ(HighestIssued(db.connection(), unitA), a1.size() + killedDone);
    EXPECT_EQ(HighestIssued(db.connection(), 0), 30);
    EXPECT_TRUE(db.sqlite().checkIntegrity().isEmpty());
}

TEST_F(Workstations, ABackupTakenWhileAnotherProcessRegistersOpensAndIsSound)
{
    const QList<int> persons = staff(unitA, 25 * BatchSize);
    const QString hold = QDir(db.programFolder()).filePath(QStringLiteral("hold"));
    std::unique_ptr<QProcess> station = startWorkstation(db.path(), unitA, pkg, blood, persons, -1, hold);
    ASSERT_TRUE(waitForLine(*station, QStringLiteral("done 3")));

    // The administrator's command on a database beside it, while the workstation writes.
    const QString name = QStringLiteral("backuptest%1").arg(QCoreApplication::applicationPid());
    const QString file = QDir(tj::test::runtimeDir()).filePath(QStringLiteral("data/%1.db").arg(name));
    QFile::remove(file);
    ASSERT_TRUE(QFile::link(db.path(), file)) << file.toStdString();
    const QString copy = QDir(db.programFolder()).filePath(QStringLiteral("copy.db"));
    QProcess tool;
    tool.start(QDir(tj::test::runtimeDir()).filePath(QStringLiteral("tjtool")), {QStringLiteral("backup"), name, copy});
    tool.waitForFinished(60000);
    const QString out = QString::fromUtf8(tool.readAllStandardOutput()) + QString::fromUtf8(tool.readAllStandardError());
    const bool stillRegistering = station->state() == QProcess::Running;
    QFile::remove(file);
    QFile(hold).open(QIODevice::WriteOnly);  // the workstation may finish
    EXPECT_EQ(tool.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("备份检查正常"))) << out.toStdString();
    EXPECT_TRUE(stillRegistering);  // the copy was taken in the middle of the work
    EXPECT_TRUE(waitForLine(*station, QStringLiteral("finished"), 90000));
    station->waitForFinished(10000);

    // The copy is one moment of the database: whole visits, counters in step.
    tj::db::SqliteConnection c(copy, tj::db::SqliteOptions::soundForReading());
    c.open();
    EXPECT_TRUE(c.checkIntegrity().isEmpty());
    const qint64 visits = c.scalar(QStringLiteral("select count(*) from tjian_sfei_main")).toInteger();
    EXPECT_GT(visits, 0);
    EXPECT_LT(visits, qint64(persons.size()));
    EXPECT_EQ(visits % BatchSize, 0);
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from tjian_jguo")).toInteger(), 2 * visits);
    EXPECT_EQ(c.scalar(SqlText::format("select maxtjhao from tjian_dwei where id=%d", unitA)).toInteger(), visits);
}
