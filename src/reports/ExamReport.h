// The examination report of one visit: what it prints, read from the
// database, and the one routine every window calls to print it.
//
//   reports::PrintExamReport("12-35", "张三", "男", "45", "岚川机械厂", preview, true, true, this);
//
// Batch runs (many visits to the printer or to PDF files) make the pages of
// each visit with ExamReportDocument and send them through report::BatchRunner.
#pragma once

#include "platform/db/Connection.h"
#include "platform/report/PageModel.h"

#include <QDateTime>
#include <QString>
#include <map>

class QWidget;

namespace tj::reports {

// The visit the report is for: its examination number and the person's
// header texts as the calling window shows them.
struct ExamReportVisit {
    QString tjhao;
    QString xming;
    QString xbie;
    QString nling;
    QString dwmcheng;
};

// Everything one report prints.
struct ExamReportData {
    ExamReportVisit visit;
    QString centreName;

    // Person, unit and chief examination date of the visit (first row);
    // empty when there is no such visit.
    db::ResultSet cover;

    // The chief examination; the texts stay empty without one.
    bool hasChiefExamination = false;
    QString summary;      // tjzjie
    QString advice;       // zjjyi
    QString doctorPhone;  // the chief examiner's, else the logged-in user's
    QDateTime reviewTime; // zjlrsjian; invalid when not set

    // The departments with result rows of the visit, in the order of their
    // order numbers (id, mcheng, xhao), and per department its combined
    // items (id, mcheng, sfxybben) and its summary row; per combined item its
    // item results (id, mcheng, jcjguo, dwei, ckxxian, cksxian, tshi).
    db::ResultSet departments;
    std::map<qint64, db::ResultSet> combinedItems;
    std::map<qint64, db::ResultSet> summaries;
    std::map<qint64, db::ResultSet> items;

    bool visitExists() const { return !cover.isEmpty(); }
};

// Reads the report of the visit: the cover rows always (they tell whether
// the visit exists), the body's rows when asked. The centre name comes from
// the session; so does the logged-in user's telephone, printed only when the
// chief examiner has none on record. Database errors reach the caller.
ExamReportData LoadExamReport(db::Connection& connection, const ExamReportVisit& visit, bool withBody = true);

// The review date as the body prints it: 2009年05月08日 (empty when not set).
QString ReviewDateText(const QDateTime& time);
// The examination date as the cover prints it: 2009 年 05 月 08 日.
QString CoverDateText(const QDateTime& time);

// The pages of the report: the cover, then the body, each laid out as its
// own document (the body's page numbers count the body's pages). Nothing
// when neither is asked for; throws report::ReportError "无此体检号！" when
// the visit does not exist.
report::Document ExamReportDocument(db::Connection& connection, const ExamReportVisit& visit, bool withCover,
                                    bool withBody);

// Prints the report of a visit on the shared connection: shown in the
// preview (returns when it is closed) or sent to the default printer, cover
// first, as one job so that no other job comes between cover and body.
// Does nothing when neither cover nor body is asked for. A visit that does
// not exist shows "无此体检号！"; database and printer errors reach the
// caller (the program's error handling shows them).
void PrintExamReport(const QString& tjhao, const QString& xming, const QString& xbie, const QString& nling,
                     const QString& dwmcheng, bool preview, bool withCover, bool withBody, QWidget* parent = nullptr);

}  // namespace tj::reports
