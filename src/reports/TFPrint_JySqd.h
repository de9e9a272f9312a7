// Laboratory request forms: for a unit's registered staff
// (团检检验申请单批量打印) or for one examination number
// (散检检验申请单打印), limited to the categories selected in the grid on
// the right.
#pragma once

#include "reports/TQrJySqd.h"
#include "reports/VisitPrintWindow.h"

class QCheckBox;

namespace tj::ui {
class DataGrid;
}

namespace tj::reports {

class LabFormWindow : public VisitPrintWindow {
    Q_OBJECT
public:
    LabFormWindow(const QString& caption, Finder finder, QWidget* parent = nullptr);

    CategorySelection Categories;  // #tjian_zhxmlb
    ui::DataGrid* cxGrdLbie = nullptr;
    QCheckBox* ChkLbQxuan = nullptr;  // the categories' 全选

public slots:
    // Flips the current category's selection.
    void cxGrdLbieDblClick();
    void ChkLbQxuanClick(bool on);

protected:
    QString NothingSelectedMessage() const override;
    // Visits without a selected specimen category are left out; the
    // others print, and the numbers left out are named at the end.
    void PrintVisits(const std::vector<ListedVisit>& visits) override;
    void FormShow() override;
};

class TFPrint_JySqd_Dwei : public LabFormWindow {
    Q_OBJECT
public:
    explicit TFPrint_JySqd_Dwei(QWidget* parent = nullptr);
    bool Search() override;
};

class TFPrint_JySqd_Ryuan : public LabFormWindow {
    Q_OBJECT
public:
    explicit TFPrint_JySqd_Ryuan(QWidget* parent = nullptr);
    bool Search() override;
};

}  // namespace tj::reports
