/*
 * Lists the visits of a unit and/or a registration period whose rows have zxbzhi 0 and zjbzhi 1,
 * and sends the reports of the selected rows. Reports go one at a time through PrintExamReport, or
 * as one batch through report::BatchRunner, either to the default printer or to one PDF file each
 * in a chosen folder. Each visit handled is logged by tjhao in tjian_dy_tjbgao through
 * WritePrintLog. Search left-joins that log, so logged visits carry a non-empty dytjhao and are
 * coloured from the next search on. ReportRun ties the runner's document factory and its progress
 * bar to the caller's visit list.
 */
#include "reports/TFPrint_Tjbgao.h"

#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/report/Output.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/Progress.h"
#include "reports/ReportOutput.h"
#include "reports/VisitColumns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>

namespace tj::reports {

using db::SqlText;

namespace {

// Runs the reports of the visits through the batch runner with a progress
// bar and its cancel button.
class ReportRun {
public:
    // The factory builds the document for visit i on the shared connection, with the cover and
    // body flags fixed when the run is made. Both click handlers keep the visit vector on their
    // stack around the run, so visits_ stays valid while the runner calls this.
    ReportRun(QWidget* parent, const QString& label, const std::vector<ExamReportVisit>& visits, bool cover, bool body)
        : visits_(visits), progress_(parent, label, int(visits.size())),
          runner_(int(visits.size()), [this, cover, body](int i) {
              return ExamReportDocument(core::TDM::instance().Connection(), visits_[std::size_t(i)], cover, body);
          })
    {
        // While done < total, the label names the next visit and its 1-based place: done 2 of 5
        // shows "tjhao xming（3/5）". Once done reaches total there is no next visit to index, so
        // only the count is passed. The value progress_.step returns goes back to the runner.
        runner_.withProgress([this](int done, int total) {
            if (done >= total)
                return progress_.step(done);
            const ExamReportVisit& v = visits_[std::size_t(done)];
            return progress_.step(done, QStringLiteral("%1 %2（%3/%4）").arg(v.tjhao, v.xming).arg(done + 1).arg(total));
        });
    }
    report::BatchRunner& runner() { return runner_; }

private:
    // A reference to the caller's vector, not a copy; a ReportRun must not outlive the vector it
    // was built with.
    const std::vector<ExamReportVisit>& visits_;
    ui::Progress progress_;
    report::BatchRunner runner_;
};

}  // namespace

// The first filter row holds the unit and the date range; the second holds select-all and the
// three output options.
TFPrint_Tjbgao::TFPrint_Tjbgao(QWidget* parent) : QueryWindow(QStringLiteral("体检报告批量打印"), parent)
{
    ChkDwei = addCheckFilter(QStringLiteral("单位："), unitList(), true);
    ChkRqi = addCheckedDateRange(QStringLiteral("日期："), QStringLiteral("至"), true);
    newFilterRow();
    addSelectAll();
    ChkYlan = new QCheckBox(QStringLiteral("预览"), this);
    ChkFmian = new QCheckBox(QStringLiteral("打封面"), this);
    ChkNrong = new QCheckBox(QStringLiteral("打内容"), this);
    // All three options start ticked, so by default a batch previews both cover and body.
    for (QCheckBox* c : {ChkYlan, ChkFmian, ChkNrong}) {
        c->setChecked(true);
        addFilter(QString(), c);
    }
    emptyResultFocus = CmbDwei;

    // The grid print of the pattern is not offered here: 批量打印 prints reports.
    BtnPrint->hide();
    BtnBatchPrint = addButton(QStringLiteral("批量打印(&P)"));
    BtnExportPdf = addButton(QStringLiteral("导出PDF(&E)"));
    BtnExportPdf->setToolTip(QStringLiteral("每人一个PDF文件，以体检号和姓名命名"));
    connect(BtnBatchPrint, &QPushButton::clicked, this, &TFPrint_Tjbgao::BtnBatchPrintClick);
    connect(BtnExportPdf, &QPushButton::clicked, this, &TFPrint_Tjbgao::BtnExportPdfClick);

    // The hidden dytjhao column is what the highlight below reads; it is filled only for visits
    // found in the print log.
    AddReportVisitColumns(Grid);
    ui::AddColumns(*Grid, {{"dytjhao", "打印体检号", 100, ui::ColumnDef::Hidden}});
    // Reports already in the print log.
    Grid->setHighlight([this](int row) {
        // The field is looked up by name on each call because Search reopens Qry. If the field is
        // absent (index -1), no row is coloured.
        const int col = Qry.fieldIndex(QStringLiteral("dytjhao"));
        return col >= 0 && !Qry.value(row, col).toString().isEmpty();
    });
}

// With the unit box ticked but no unit chosen, requireUnit fails and the search is refused.
// Otherwise each ticked filter appends its clause: unit 12 plus a range gives " and b.dwid=12  and
// a.sfsjian between '…' and '…' ". The log subquery is grouped by tjhao, so a report printed three
// times still gives one row per visit.
bool TFPrint_Tjbgao::Search()
{
    if (ChkDwei->isChecked() && !requireUnit())
        return false;
    QString condition;
    if (ChkDwei->isChecked())
        condition += SqlText::format(" and b.dwid=%d ", unitId());
    if (ChkRqi->isChecked())
        condition += SqlText::format(" and a.sfsjian between '%s' and '%s' ", rangeStart(), rangeEnd());
    openResult(SqlText::format(
        "select a.tjztai, a.jgbzhi, zjbzhi, a.tjhao, b.zdybhao, b.xming, b.xbie, b.nling,   d.mcheng as rylbmcheng, "
        "c.mcheng as dwmcheng, a.sfsjian, a.tjsjian, e.tjhao as dytjhao from tjian_sfei_main a "
        "  inner join tjian_ryuan b on b.id=a.ryid   inner join tjian_dwei c on c.id=b.dwid "
        "  left join tjian_rylbie d on d.id=b.rylbid "
        "  left join (select tjhao from tjian_dy_tjbgao group by tjhao) e on e.tjhao=a.tjhao "
        "where a.zxbzhi=0 and a.zjbzhi=1 %s  ",
        condition));
    // Every found visit starts selected, so a batch covers the whole result unless the user
    // narrows it.
    selectAllRows();
    return true;
}

// Returns false silently when there is no open result or it is empty. The warning is shown only
// when rows exist but none is selected. The order is that of Grid->selectedRows().
bool TFPrint_Tjbgao::selectedVisits(std::vector<ExamReportVisit>& visits, const QString& none)
{
    visits.clear();
    if (!Qry.isOpen() || Qry.isEmpty())
        return false;
    auto text = [this](int row, const char* field) { return Qry.value(row, Qry.fieldIndex(QString::fromLatin1(field))).toString(); };
    for (int row : Grid->selectedRows())
        visits.push_back({text(row, "tjhao"), text(row, "xming"), text(row, "xbie"), text(row, "nling"), text(row, "dwmcheng")});
    if (visits.empty()) {
        ui::Dialogs::instance().warning(none);
        return false;
    }
    return true;
}

// One row is inserted per report handled, with no check for an earlier row; the grouped join in
// Search keeps repeated rows from multiplying the list.
void TFPrint_Tjbgao::WritePrintLog(const QString& tjhao)
{
    Qry.connection().execute(SqlText::format("insert into tjian_dy_tjbgao(tjhao) values('%s') ", tjhao));
}

// Each failure's index points into visits, the same vector the run was built from. The dialog
// shows the heading, then one line per failure, for example "tjhao xming：reason".
void TFPrint_Tjbgao::showFailures(const std::vector<ExamReportVisit>& visits,
                                  const std::vector<report::BatchFailure>& failures, const QString& heading)
{
    if (failures.empty())
        return;
    QStringList lines{heading};
    for (const auto& f : failures) {
        const ExamReportVisit& v = visits[std::size_t(f.index)];
        lines << QStringLiteral("%1 %2：%3").arg(v.tjhao, v.xming, f.reason);
    }
    ui::Dialogs::instance().warning(lines.join(QLatin1Char('\n')));
}

void TFPrint_Tjbgao::BtnBatchPrintClick()
{
    std::vector<ExamReportVisit> visits;
    if (!selectedVisits(visits, QStringLiteral("没有选择要打印的体检报告！")))
        return;
    const bool cover = ChkFmian->isChecked(), body = ChkNrong->isChecked();
    // Ticking neither cover nor body also takes this path, which hands the choice to
    // PrintExamReport instead of starting a batch.
    if (ChkYlan->isChecked() || (!cover && !body)) {
        // Report by report in the preview; the log row follows each visit,
        // also when neither cover nor body was chosen.
        for (const ExamReportVisit& v : visits) {
            PrintExamReport(v.tjhao, v.xming, v.xbie, v.nling, v.dwmcheng, ChkYlan->isChecked(), cover, body, this);
            WritePrintLog(v.tjhao);
        }
        return;
    }
    // Straight to the printer: the whole run as one job, with a progress bar.
    try {
        // The run is built inside the try, so a ReportError from building it or from running it
        // ends in one warning. The afterEach hook logs the visit at the index the runner reports.
        ReportRun run(this, QStringLiteral("正在打印体检报告……"), visits, cover, body);
        run.runner().afterEach([&](int i) { WritePrintLog(visits[std::size_t(i)].tjhao); });
        // The whole selection goes out as one print job named 体检报告. Visits that fail are listed
        // afterwards; the others are printed.
        const report::BatchResult result = run.runner().toDefaultPrinter(QStringLiteral("体检报告"));
        showFailures(visits, result.failures, QStringLiteral("以下体检报告没有打印："));
    } catch (const report::ReportError& e) {
        ui::Dialogs::instance().warning(e.message());
    }
}

// Unlike printing, export refuses when neither cover nor body is ticked. The folder chooser opens
// at the last folder used, or the home folder the first time. folder_ changes only after a folder
// is chosen, so cancelling keeps the previous one.
void TFPrint_Tjbgao::BtnExportPdfClick()
{
    std::vector<ExamReportVisit> visits;
    if (!selectedVisits(visits, QStringLiteral("没有选择要导出的体检报告！")))
        return;
    const bool cover = ChkFmian->isChecked(), body = ChkNrong->isChecked();
    if (!cover && !body) {
        ui::Dialogs::instance().warning(QStringLiteral("请勾选“打封面”或“打内容”后再导出！"));
        return;
    }
    const QString folder = ui::Dialogs::instance().chooseFolder(QStringLiteral("选择保存体检报告的文件夹"),
                                                                folder_.isEmpty() ? QDir::homePath() : folder_);
    if (folder.isEmpty())
        return;
    folder_ = folder;
    try {
        ReportRun run(this, QStringLiteral("正在导出体检报告……"), visits, cover, body);
        run.runner().afterEach([&](int i) { WritePrintLog(visits[std::size_t(i)].tjhao); });
        // Each file is named from the visit's tjhao and xming by ExamReportFileName.
        const report::BatchResult result = run.runner().toPdfFiles(folder, [&](int i) {
            return ExamReportFileName(visits[std::size_t(i)].tjhao, visits[std::size_t(i)].xming);
        });
        const QString where = QDir::toNativeSeparators(folder);
        // Cancelling reports how many files were written before the stop. A clean run reports the
        // count. With failures, the count and folder move into the heading of the failure list
        // instead. When a run is both cancelled and has failures, both messages appear.
        if (result.cancelled)
            ui::Dialogs::instance().info(QStringLiteral("导出已取消，已导出 %1 份体检报告到：\n%2").arg(result.files.size()).arg(where));
        else if (result.failures.empty())
            ui::Dialogs::instance().info(QStringLiteral("已导出 %1 份体检报告到：\n%2").arg(result.files.size()).arg(where));
        showFailures(visits, result.failures, QStringLiteral("已导出 %1 份体检报告到 %2，以下体检报告没有导出：")
                                                  .arg(result.files.size())
                                                  .arg(where));
    } catch (const report::ReportError& e) {
        ui::Dialogs::instance().warning(e.message());
    }
}

}  // namespace tj::reports
