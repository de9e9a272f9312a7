// The laboratory request form (检验申请单) that goes with a person's
// specimens: one section per laboratory category of the visit's charged
// items that need a specimen, each with the centre, the person, the
// examination number (also as a Code 128 barcode), a specimen-number line
// and the category's items with a blank for each result.
//
// The categories printed are those selected in the connection's working
// table #tjian_zhxmlb, which both print windows show and edit.
#pragma once

#include "platform/db/Query.h"
#include "platform/db/WorkingTable.h"
#include "platform/report/Report.h"
#include "reports/VisitLabels.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tj::reports {

class TQrJySqd : public VisitLabels {
public:

    struct Section {
        QString category;     // lbie
        QStringList items;    // the combined items of the category
    };
    std::vector<Section> Sections;

    // The master query (selected categories of the visit's specimen items in
    // force) and, for each category, the detail query of its items.
    void OpenSections(db::Connection& c, const QString& tjhao);
    bool isEmpty() const { return Sections.empty(); }

    report::ReportLayout layout() const;
    report::Document document() const;
};

// The category selection #tjian_zhxmlb (mcheng, bzhi): every combined-item
// category, selected. Made afresh each time a print window is shown.
class CategorySelection : public db::WorkingTable {
public:
    explicit CategorySelection(db::Connection& c);
    // Drops and creates the table and fills it with every category, selected.
    void reset();
    // Selects or deselects every category ("update #tjian_zhxmlb set bzhi=%d ").
    void selectAll(bool on);
};

}  // namespace tj::reports
