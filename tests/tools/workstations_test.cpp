// A centre's workstations at once, as processes of their own on one
// database (eight on the test run's PostgreSQL server, four on the embedded
// file): registering groups, batches and walk-ins, adding and removing
// items, saving results by department, the chief examination, the unit
// payment and the daily settlement, in a random mix for a few seconds.
// Afterwards every visit is whole, every number unique, every counter at
// the highest number issued, and every refused press told the clerk why in
// Chinese.
#include "support/CentreChecks.h"
#include "support/ChildProcess.h"
#include "support/DbFixture.h"
#include "support/WorkstationMix.h"

#include <QRegularExpression>

using namespace tj::test;

namespace {

bool isChinese(const QString& text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

class CentreWorkstations : public DemoDbTest {
protected:
    QString database() const { return db.backend() == Backend::Postgres ? db.conninfo() : db.path(); }
    qint64 count(const QString& sql) { return db.scalar(sql).toInteger(); }
};

}  // namespace

// One workstation (run only by the tests, in a process of its own).
TEST(Workstation, DISABLED_WorksAMorning)
{
    const WorkstationPlan plan = WorkstationPlan::fromText(qEnvironmentVariable("TJ_WORKSTATION_PLAN"));
    ASSERT_FALSE(plan.database.isEmpty());
    Workstation w(plan);
    w.connect();
    w.prepare();
    std::printf("ready\n");
    std::fflush(stdout);
    w.run();
    std::printf("finished\n");
    std::fflush(stdout);
}

TEST_F(CentreWorkstations, AMorningOfManyWorkstationsLeavesEveryVisitWholeAndEveryRefusalExplained)
{
    const int stations = onServer() ? 8 : 4;
    std::vector<std::unique_ptr<QProcess>> running;
    for (int s = 1; s <= stations; ++s) {
        WorkstationPlan plan = WorkstationPlan::of(database(), onServer(), s, MorningMix(), 12, 5);
        plan.seed = quint32(1000 + s);
        running.push_back(startSelf(QStringLiteral("Workstation.DISABLED_WorksAMorning"),
                                    {{QStringLiteral("TJ_WORKSTATION_PLAN"), plan.toText()}}));
    }
    std::map<QString, int> done, refused;
    int shownRefusals = 0;
    const std::vector<QByteArray> outputs = collectOutputs(running, 120000);
    for (std::size_t i = 0; i < running.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QString out = QString::fromUtf8(outputs[i]);
        EXPECT_TRUE(out.contains(QStringLiteral("finished\n"))) << out.right(3000).toStdString();
        EXPECT_EQ(running[i]->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(running[i]->exitCode(), 0);
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            PressRecord r;
            if (!PressRecord::parse(line, r))
                continue;
            ++(r.ok ? done : refused)[r.action];
            if (!r.ok) {
                if (++shownRefusals <= 5)
                    std::printf("refused %s: %s\n", qPrintable(r.action), r.message.toUtf8().constData());
                // Busy, a deadlock's victim, a lost race: said in Chinese, with the window's words.
                EXPECT_TRUE(isChinese(r.message)) << r.action.toStdString() << ": " << r.message.toStdString();
            }
        }
    }
    for (const QString& kind : {Press::Single, Press::Batch, Press::WalkIn, Press::AddItem, Press::RemoveItem,
                                Press::LoadResults, Press::SaveResults, Press::Chief, Press::Payment, Press::Daily}) {
        SCOPED_TRACE(kind.toStdString());
        EXPECT_GT(done[kind], 0);
        // A refusal is the exception of a busy moment, not the rule.
        EXPECT_LE(refused[kind] * 10, done[kind] + refused[kind]);
    }
    std::string summary;
    for (const auto& [kind, n] : done)
        summary += kind.toStdString() + "=" + std::to_string(n) + "/" + std::to_string(n + refused[kind]) + " ";
    std::printf("presses done/pressed: %s\n", summary.c_str());
    ExpectEveryVisitWhole(db.connection());
    // Each cashier settled his day once.
    EXPECT_EQ(count(QStringLiteral("select count(distinct yhid) from tjian_sfei_rjie")), stations);
}
