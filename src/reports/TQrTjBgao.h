// The two layouts of the examination report, A4 portrait.
//
// TQrTjBgao_FirstPage, the cover: the centre's name, the title, the cover
// picture, the label lines (unit, number in digit groups, name, sex, age,
// examination date) with the person's photo beside them and the number as a
// barcode under it, and at the foot the motto over a thick rule.
//
// TQrTjBgao, the body: the title block with the greeting and the paragraph,
// 体检总结 and 医生建议 growing with their text, the signature block and a
// page break; each department with its combined items (name, caption bar,
// one line per item with the reference range) and its summary block; the
// medical statement on a page of its own; "第 N 页 共 M 页" at every foot.
//
//   ExamReportData data = LoadExamReport(conn, visit);
//   report::Document cover = TQrTjBgao_FirstPage(data).prepare();
//   report::Document body = TQrTjBgao(data).prepare();
#pragma once

#include "platform/report/DbDataSource.h"
#include "platform/report/Report.h"
#include "reports/ExamReport.h"

#include <memory>

namespace tj::reports {

class TQrTjBgao_FirstPage {
public:
    explicit TQrTjBgao_FirstPage(const ExamReportData& data);
    TQrTjBgao_FirstPage(const TQrTjBgao_FirstPage&) = delete;
    TQrTjBgao_FirstPage& operator=(const TQrTjBgao_FirstPage&) = delete;

    const report::ReportLayout& layout() const { return layout_; }
    report::Document prepare() const { return report::layoutReport(layout_); }

    // The decorative picture that ships with the program.
    static QImage coverPicture();

private:
    report::ResultSetDataSource person_;
    report::ReportLayout layout_;
};

class TQrTjBgao {
public:
    explicit TQrTjBgao(const ExamReportData& data);
    ~TQrTjBgao();
    TQrTjBgao(const TQrTjBgao&) = delete;
    TQrTjBgao& operator=(const TQrTjBgao&) = delete;

    const report::ReportLayout& layout() const { return layout_; }
    report::Document prepare() const { return report::layoutReport(layout_); }

    // The lines a department summary prints in a field of the width: broken
    // as the summary field always broke them (a Chinese character as wide as
    // the font is high, any other character half that), and a line the
    // font's own measure finds too wide broken again, so nothing runs out of
    // the field.
    static QStringList wrapSummary(const QString& text, const QFont& font, double widthMm);

private:
    struct Sources;
    std::unique_ptr<Sources> sources_;
    report::ReportLayout layout_;
};

}  // namespace tj::reports
