// Centralised result entry: every examination department of a visit and
// its chief examination in one window, visits chosen by number or from a
// unit's registered persons.
#pragma once

#include "results/VisitHeader.h"

class QComboBox;
class QTabWidget;

namespace tj::ui {
class DataGrid;
class DateEdit;
}

namespace tj::results {

class ChiefExaminationPage;
class ResultEntryPage;

class TFTjJguo_Jzlru : public VisitWindow {
    Q_OBJECT
public:
    explicit TFTjJguo_Jzlru(QWidget* parent = nullptr);
    ~TFTjJguo_Jzlru() override;

    void FormShow() override;
    void BBtnSearchClick() override;
    void DBLkpCmbBx_DweiClick();
    void cxGrdDBTbVw_RyuanCellClick(int row);

    // QryRyuan is the person list as well as the header.
    db::Query QryRylbie;  // person categories
    db::Query QryLci;     // the chosen person's visits
    ResultEntryPage* Results = nullptr;
    ChiefExaminationPage* Chief = nullptr;
    QComboBox* DBLkpCmbBx_Dwei = nullptr;
    ui::DateEdit* dtpBegin = nullptr;
    ui::DateEdit* dtpEnd = nullptr;
    ui::DataGrid* cxGrdRyuan = nullptr;
    ui::DataGrid* cxGrdLci = nullptr;
    QTabWidget* TabsLeft = nullptr;
    QTabWidget* TabsRight = nullptr;

private:
    void OpenHistory(qint64 ryid);
    void NextDepartment();
};

}  // namespace tj::results
