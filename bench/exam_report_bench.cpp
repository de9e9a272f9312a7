// The examination report on a full-size visit: twelve departments, sixty
// items, long summaries and advice. One report read, laid out and written
// as a PDF file; then a unit's 500 reports exported to one PDF file each,
// with the memory the process holds measured along the way.
//
//   build/bin/exam_report_bench
#include "core/LocalFiles.h"
#include "core/Session.h"
#include "platform/db/SqlText.h"
#include "platform/db/SqliteConnection.h"
#include "platform/report/Batch.h"
#include "reports/ExamReport.h"
#include "reports/ReportOutput.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tj;
using db::SqlText;

namespace {

// 12 departments with 5 items each make 60 items. Each department also gets 2 combined items,
// covering items 1 to 3 and items 4 to 5.
constexpr int kDepartments = 12;
constexpr int kItemsPerDepartment = 5;
// Number of visits stored, and the number of files Export500ReportsToPdfFiles expects.
constexpr int kVisits = 500;

// Resident memory of the process in kB.
long residentKb()
{
    // Reads the VmRSS line of /proc/self/status and returns 0 when the file can't be opened or has
    // no such line.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmRSS:   12345 kB" becomes "12345 kB" after the tag, then 12345 after
    // splitting off the unit.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Numbers each copy, as in "1、text", and joins the copies. With times 12 the result is 12 numbered
// paragraphs.
QString repeat(const QString& text, int times, const QString& separator)
{
    QStringList parts;
    for (int i = 1; i <= times; ++i)
        parts << QStringLiteral("%1、%2").arg(i).arg(text);
    return parts.join(separator);
}

// A database with the catalogue and kVisits completed visits of one unit.
class ReportDatabase {
public:
    // Copies the template database into the temporary directory and stops the process with qFatal
    // if the copy fails. It then opens the copy and fills it.
    ReportDatabase()
    {
        const QString source = core::Local().templateDatabase();
        path_ = dir_.filePath(QStringLiteral("bench.db"));
        if (!QFile::copy(source, path_))
            qFatal("no template database at %s", qPrintable(source));
        conn_ = std::make_unique<db::SqliteConnection>(path_);
        conn_->open();
        fill();
    }
    db::Connection& connection() { return *conn_; }
    const std::vector<reports::ExamReportVisit>& visits() const { return visits_; }

private:
    // Must be called right after the insert whose id it returns.
    qint64 lastId() { return conn_->query(QStringLiteral("select SCOPE_IDENTITY()")).rows[0][0].toInteger(); }

    // All rows go in inside one transaction. Per visit that is 1 person, 1 visit, 60 results, 12
    // department summaries and 1 final summary.
    void fill()
    {
        db::Transaction t(*conn_);
        auto& c = *conn_;
        c.execute(QStringLiteral("insert into tjian_dwei(mcheng, pyjma, xhao, jzlxing, maxtjhao) values('岚川机械制造有限公司', '', 1, 1, 0)"));
        const qint64 unit = lastId();
        struct Combined {
            qint64 id, ksid;
            std::vector<qint64> items;
        };
        std::vector<Combined> combined;
        for (int d = 0; d < kDepartments; ++d) {
            // Department numbers run 1 to 12 while xhao runs the other way, so the first
            // department gets 12.
            c.execute(SqlText::format("insert into pub_kshi(mcheng, pyjma, kslbie, xhao) values('%s', '', 11, %d)",
                                      QStringLiteral("第%1检查科").arg(d + 1), kDepartments - d));
            const qint64 ksid = lastId();
            std::vector<qint64> items;
            for (int i = 0; i < kItemsPerDepartment; ++i) {
                c.execute(SqlText::format("insert into tjian_xmu(ksid, mcheng, pyjma, syxbie, xhao, dwei) values(%d, '%s', '', '不限', %d, 'mmol/L')",
                                          ksid, QStringLiteral("检查项目%1-%2（血液生化）").arg(d + 1).arg(i + 1), i + 1));
                items.push_back(lastId());
            }
            for (int z = 0; z < 2; ++z) {
                // The second combined item of each department is marked '是' in sfxybben and the
                // first is marked '否'.
                c.execute(SqlText::format("insert into tjian_zhxmu_main(ksid, mcheng, pyjma, xhao, sfjge, sfxybben) values(%d, '%s', '', %d, 20, '%s')",
                                          ksid, QStringLiteral("组合项目%1-%2").arg(d + 1).arg(z + 1), z + 1, z == 1 ? "是" : "否"));
                Combined zh{lastId(), ksid, {}};
                // z = 0 takes items[0..3) and z = 1 takes items[3..5), so the two together hold
                // all 5 items.
                zh.items.assign(items.begin() + (z == 0 ? 0 : 3), items.begin() + (z == 0 ? 3 : kItemsPerDepartment));
                combined.push_back(zh);
            }
        }
        const QString summary = repeat(QStringLiteral("检验科：血红蛋白偏低，建议进一步检查血清铁蛋白、叶酸及维生素B12水平，排除缺铁性贫血"), 12,
                                       QStringLiteral("\r\n"));
        const QString advice = repeat(QStringLiteral("注意饮食，适当补充含铁食物，避免饮浓茶及咖啡，三个月后复查血常规，如有头晕乏力请及时就诊"), 12,
                                      QStringLiteral("\r\n"));
        const QString departmentSummary =
            QStringLiteral("肝脏大小形态正常，包膜光整，实质回声均匀，肝内管道结构清晰；胆囊大小正常，壁光滑，腔内未见明显异常回声；"
                           "胰腺、脾脏未见明显异常；双肾大小形态正常，集合系统未见分离。");
        for (int v = 1; v <= kVisits; ++v) {
            c.execute(SqlText::format("insert into tjian_ryuan(xming, xbie, nling, dwid, pyjma) values('%s', '男', 45, %d, '')",
                                      QStringLiteral("职工%1").arg(v), unit));
            const qint64 person = lastId();
            // The visit number is "unit-v", for example "1-1" when the unit's id is 1.
            const QString tjhao = QStringLiteral("%1-%2").arg(unit).arg(v);
            c.execute(SqlText::format("insert into tjian_sfei_main(tjhao, ryid, jzlxing, sfsjian, tjztai, jgbzhi, zjbzhi) "
                                      "values('%s', %d, 1, '2024-05-06 08:30:00', '检完', 1, 1)",
                                      tjhao, person));
            // Results alternate by position: even positions get 5.2 with no hint, odd positions
            // get 6.8 with '偏高'.
            for (const Combined& zh : combined)
                for (std::size_t i = 0; i < zh.items.size(); ++i)
                    c.execute(SqlText::format("insert into tjian_jguo(tjhao, zhxmid, xmid, xhao, jcjguo, dwei, ckxxian, cksxian, tshi, jcbzhi) "
                                              "values('%s', %d, %d, %d, '%s', 'mmol/L', '3.9', '6.1', '%s', 1)",
                                              tjhao, zh.id, zh.items[i], int(i + 1), i % 2 ? QStringLiteral("6.8") : QStringLiteral("5.2"),
                                              i % 2 ? QStringLiteral("偏高") : QString()));
            // Combined items are pushed two per department in order, so combined[2*d].ksid is
            // department d's id.
            for (int d = 0; d < kDepartments; ++d)
                c.execute(SqlText::format("insert into tjian_jguo_xjie(ksid, tjhao, xjie, xjysheng, xjsjian, wcbzhi) "
                                          "values(%d, '%s', '%s', '李医生', '2024-05-06 11:00:00', 1)",
                                          combined[std::size_t(2 * d)].ksid, tjhao, departmentSummary));
            c.execute(SqlText::format("insert into tjian_jguo_zjian(tjhao, tjzjie, zjjyi, zjysheng, zjlrsjian) "
                                      "values('%s', '%s', '%s', '总检医生', '2024-05-08 10:20:00')",
                                      tjhao, summary, advice));
            visits_.push_back({tjhao, QStringLiteral("职工%1").arg(v), QStringLiteral("男"), QStringLiteral("45"),
                               QStringLiteral("岚川机械制造有限公司")});
        }
        t.commit();
    }

    // dir_ is declared before conn_, so on destruction the connection goes first and the directory
    // is removed after it.
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<db::SqliteConnection> conn_;
    std::vector<reports::ExamReportVisit> visits_;
};

// A function-local static: it is built on the first call, outside any timed loop, and all
// benchmarks share it.
ReportDatabase& database()
{
    static ReportDatabase db;
    return db;
}

// One complete report: read, cover and body laid out, written as a PDF file.
void RenderOneReportToPdf(benchmark::State& state)
{
    ReportDatabase& db = database();
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        // Builds both the cover and the body each iteration, then writes them to the same file.
        const report::Document doc = reports::ExamReportDocument(db.connection(), db.visits().front(), true, true);
        report::exportPdf(doc, dir.filePath(QStringLiteral("report.pdf")));
        pages = doc.pageCount();
    }
    // Page count of the last iteration's document.
    state.counters["pages"] = pages;
    // TJ_KEEP_PDF=path keeps one report to look at.
    if (qEnvironmentVariableIsSet("TJ_KEEP_PDF"))
        report::exportPdf(reports::ExamReportDocument(db.connection(), db.visits().front(), true, true),
                          qEnvironmentVariable("TJ_KEEP_PDF"));
}
BENCHMARK(RenderOneReportToPdf)->Unit(benchmark::kMillisecond);

// The same without writing the file: reading and laying out only.
void LayOutOneReport(benchmark::State& state)
{
    ReportDatabase& db = database();
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::ExamReportDocument(db.connection(), db.visits().front(), true, true).pageCount());
}
BENCHMARK(LayOutOneReport)->Unit(benchmark::kMillisecond);

// Writing the PDF file alone: the cover (argument 0) or the body (1).
void WritePdfOfCoverOrBody(benchmark::State& state)
{
    ReportDatabase& db = database();
    // Argument 1 selects the body and anything else the cover. The document is built once before
    // the loop, so only the export is timed.
    const bool body = state.range(0) == 1;
    const report::Document doc = reports::ExamReportDocument(db.connection(), db.visits().front(), !body, body);
    QTemporaryDir dir;
    for (auto _ : state)
        report::exportPdf(doc, dir.filePath(QStringLiteral("part.pdf")));
    state.SetLabel(body ? "body" : "cover");
}
BENCHMARK(WritePdfOfCoverOrBody)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A unit's 500 reports, one PDF file each, as 导出PDF writes them. The
// resident memory after the first 100 files and after all 500 shows
// whether it grows with the count.
void Export500ReportsToPdfFiles(benchmark::State& state)
{
    ReportDatabase& db = database();
    const auto& visits = db.visits();
    long after100 = 0, afterAll = 0;
    // Registered with Iterations(1), so the 500 files are written once.
    for (auto _ : state) {
        QTemporaryDir dir;
        // Builds document i from visit i when the runner asks for it by index.
        report::BatchRunner run(int(visits.size()), [&](int i) {
            return reports::ExamReportDocument(db.connection(), visits[std::size_t(i)], true, true);
        });
        // Takes the memory reading once 100 reports are done. The callback returns true every
        // time.
        run.withProgress([&](int done, int) {
            if (done == 100)
                after100 = residentKb();
            return true;
        });
        const report::BatchResult r = run.toPdfFiles(dir.path(), [&](int i) {
            return reports::ExamReportFileName(visits[std::size_t(i)].tjhao, visits[std::size_t(i)].xming);
        });
        afterAll = residentKb();
        // Fewer or more than 500 files marks the run as an error.
        if (r.files.size() != kVisits)
            state.SkipWithError("not every file was written");
    }
    state.counters["rss_after_100_kB"] = double(after100);
    state.counters["rss_after_500_kB"] = double(afterAll);
    // Growth is the reading after all 500 minus the reading after 100. A value near zero means
    // memory is not piling up per report.
    state.counters["growth_kB"] = double(afterAll - after100);
}
BENCHMARK(Export500ReportsToPdfFiles)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is already set, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The centre name is set before any report is built.
    core::Session::current().CentreName = QStringLiteral("岚川体检中心");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
