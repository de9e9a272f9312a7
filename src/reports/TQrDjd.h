// The guide sheet (导检单) a person carries through the centre: the visit's
// examination number (also as a Code 128 barcode the departments scan into
// their number box), the person, the charged combined items in boxes three
// to a line, the centre's instructions and the time it was printed.
//
//   TQrDjd r;
//   r.CentreName = session.CentreName;
//   r.ReadVisit(conn, "12-35");        // person and items of the number
//   outputDocument(r.document(), preview ? Output::Preview : Output::PrintNoDialog);
#pragma once

#include "platform/report/Report.h"
#include "reports/VisitLabels.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace tj::db {
class Connection;
}

namespace tj::reports {

class TQrDjd : public VisitLabels {
public:
    // The names of the combined items charged and in force, in the order
    // the server returns them.
    QStringList Items;
    // 打印时间; the server's clock as the workstation keeps it when not set.
    QDateTime PrintTime;

    // Opens the item query for the number into Items.
    void OpenItems(db::Connection& c, const QString& tjhao);
    // The number, the person's name, sex and age and the unit's name of a
    // visit (left as they are when the number has no visit), and its items.
    void ReadVisit(db::Connection& c, const QString& tjhao);

    report::ReportLayout layout() const;
    report::Document document() const;
};

// The instructions printed under the items, line by line.
QStringList GuideSheetInstructions();

// Records a printed guide sheet in the print log.
void LogGuideSheet(db::Connection& c, const QString& tjhao);

// Prints documents one after another: with preview each is shown in turn;
// without, all go straight to the default printer as one job, with no
// dialog per document and a progress bar with 取消 for long runs. after(i)
// runs once document i was shown or sent (a print log). A failure (no
// printer, a refused log row) ends the run there and throws
// report::ReportError with its text; what was done before it stays.
// Returns how many documents were done.
int PrintDocuments(int count, const std::function<report::Document(int index)>& make, bool preview,
                   const std::function<void(int index)>& after, const QString& jobName, QWidget* parent = nullptr);

}  // namespace tj::reports
