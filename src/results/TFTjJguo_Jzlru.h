// Centralised result entry: every examination department of a visit and
// its chief examination in one window, visits chosen by number or from a
// unit's registered persons.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/WorkingWindow.h"

class QComboBox;
class QDateEdit;
class QTabWidget;

namespace tj::ui {
class DataGrid;
}

namespace tj::results {

class ChiefExaminationPage;
class ResultEntryPage;
class VisitBadge;
class VisitHeader;

class TFTjJguo_Jzlru : public ui::WorkingWindow {
    Q_OBJECT
public:
    explicit TFTjJguo_Jzlru(QWidget* parent = nullptr);
    ~TFTjJguo_Jzlru() override;

    void FormShow() override;
    void BBtnSearchClick();
    void DBLkpCmbBx_DweiClick();
    void cxGrdDBTbVw_RyuanCellClick(int row);

    db::Query QryDwei;    // units
    db::Query QryRylbie;  // person categories
    db::Query QryRyuan;   // the person list, also the header
    db::Query QryLci;     // the chosen person's visits
    VisitHeader* Header = nullptr;
    VisitBadge* Badge = nullptr;
    ResultEntryPage* Results = nullptr;
    ChiefExaminationPage* Chief = nullptr;
    QComboBox* DBLkpCmbBx_Dwei = nullptr;
    QDateEdit* dtpBegin = nullptr;
    QDateEdit* dtpEnd = nullptr;
    ui::DataGrid* cxGrdRyuan = nullptr;
    ui::DataGrid* cxGrdLci = nullptr;
    QTabWidget* TabsLeft = nullptr;
    QTabWidget* TabsRight = nullptr;

private:
    void LoadVisit(const QString& tjhao);
    void OpenHistory(qint64 ryid);
    void NextDepartment();
};

}  // namespace tj::results
