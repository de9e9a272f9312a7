// Guide sheets printed again: in batches for a unit's registered staff
// (团检导检单批量打印), recorded in the print log and shown in the printed
// colour from the next search on, or for one examination number
// (散检导检单打印).
#pragma once

#include "reports/VisitPrintWindow.h"

namespace tj::reports {

class TFPrint_Djd_Dwei : public VisitPrintWindow {
    Q_OBJECT
public:
    explicit TFPrint_Djd_Dwei(QWidget* parent = nullptr);
    bool Search() override;

protected:
    QString NothingSelectedMessage() const override;
    void PrintVisits(const std::vector<ListedVisit>& visits) override;
};

class TFPrint_Djd_Ryuan : public VisitPrintWindow {
    Q_OBJECT
public:
    explicit TFPrint_Djd_Ryuan(QWidget* parent = nullptr);
    bool Search() override;

protected:
    QString NothingSelectedMessage() const override;
    void PrintVisits(const std::vector<ListedVisit>& visits) override;
};

// Prints the guide sheets of the visits (preview one after another, or one
// print job); with `log`, each sheet printed is recorded in the print log.
// Errors are shown; the sheets printed before one stay printed and logged.
void PrintGuideSheets(const std::vector<ListedVisit>& visits, bool preview, bool log, QWidget* parent);

}  // namespace tj::reports
