// Batch printing of examination reports: the completed visits of a unit or
// a registration period, printed or previewed report by report, or written
// as one PDF file per person into a folder; every report sent is written
// to the print log, and logged visits are coloured from the next search on.
#pragma once

#include "platform/report/Batch.h"
#include "reports/ExamReport.h"
#include "reports/QueryWindow.h"

#include <vector>

class QCheckBox;
class QPushButton;

namespace tj::reports {

class TFPrint_Tjbgao : public QueryWindow {
    Q_OBJECT
public:
    explicit TFPrint_Tjbgao(QWidget* parent = nullptr);

    bool Search() override;

    QCheckBox* ChkDwei = nullptr;   // 单位：
    QCheckBox* ChkRqi = nullptr;    // 日期：
    QCheckBox* ChkYlan = nullptr;   // 预览
    QCheckBox* ChkFmian = nullptr;  // 打封面
    QCheckBox* ChkNrong = nullptr;  // 打内容
    QPushButton* BtnBatchPrint = nullptr;
    QPushButton* BtnExportPdf = nullptr;

public slots:
    void BtnBatchPrintClick();
    void BtnExportPdfClick();

private:
    // The selected visits in the order the list shows them; a warning when none.
    bool selectedVisits(std::vector<ExamReportVisit>& visits, const QString& none);
    void WritePrintLog(const QString& tjhao);
    // Tells of the visits whose report could not be made or sent.
    void showFailures(const std::vector<ExamReportVisit>& visits, const std::vector<report::BatchFailure>& failures,
                      const QString& heading);

    QString folder_;  // where the last PDF files went
};

}  // namespace tj::reports
