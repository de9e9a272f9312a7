// What the print windows of guide sheets and laboratory forms share: a
// list of registered visits, found for a unit or by one examination
// number, of which the selected ones are printed (previewed one after
// another, or sent straight to the printer as one job).
#pragma once

#include "platform/ui/GridColumns.h"
#include "reports/QueryWindow.h"
#include "reports/VisitLabels.h"

#include <QString>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace tj::reports {

// One visit of the list as the printed sheets need it (without the centre).
using ListedVisit = VisitLabels;

class VisitPrintWindow : public QueryWindow {
    Q_OBJECT
public:
    // How the list is found: the visits of a unit, or those of one number.
    enum class Finder { Unit, Number };

    VisitPrintWindow(const QString& caption, Finder finder, QWidget* parent = nullptr);

    // The number box of a window that finds by number.
    QLineEdit* EdtTjhao = nullptr;
    // "预览" or "打印预览", checked when made.
    QCheckBox* ChkPreview = nullptr;

    // The selected visits in the grid's order.
    std::vector<ListedVisit> selectedVisits() const;

    // "请输入体检号！" for an empty number box; the search of a number.
    bool SearchNumber(const char* sql);

public slots:
    // With a list shown: the selection's message when no row is selected,
    // otherwise PrintVisits with the selected rows.
    void BtnPrintVisitsClick();

protected:
    // Adds the visit grid's columns (tjhao sorted, footer count under it).
    void addVisitColumns(const QStringList& fields);
    // Sets the preview check box's caption and places it.
    void addPreview(const QString& caption);
    virtual QString NothingSelectedMessage() const = 0;
    virtual void PrintVisits(const std::vector<ListedVisit>& visits) = 0;
    void FormShow() override;

    Finder finder_;
};

}  // namespace tj::reports
