// Batch registration: several staff members of one unit registered in one
// transaction with the same unit package, with a discount or a received
// amount typed per combined item.
#pragma once

#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/ui/WorkingWindow.h"
#include "registration/WorkingItems.h"

#include <vector>

class QLineEdit;
class QPushButton;

namespace tj::ui {
class DataGrid;
class LookupBox;
class WorkingTableEditor;
}  // namespace tj::ui

namespace tj::registration {

class TFTjDj_Dj : public ui::WorkingWindow {
    Q_OBJECT
public:
    explicit TFTjDj_Dj(QWidget* parent = nullptr);
    ~TFTjDj_Dj() override;

    // Given by the group window before the window is shown: the unit and
    // the persons in the group window's grid order.
    void setPersons(int unitId, std::vector<int> personIds);
    int unitId() const { return unitId_; }
    const std::vector<int>& personIds() const { return personIds_; }

    db::Query QryTcan;    // the unit's enabled packages
    db::Query QryTjlbie;  // examination categories
    WorkingItemTable Items;  // #tjian_tjdj
    db::Currency ItemPriceTotal;

    ui::LookupBox* CmbTcan = nullptr;
    ui::DataGrid* cxGrdItems = nullptr;
    ui::WorkingTableEditor* Editor = nullptr;
    ui::LookupBox* CmbTjlb = nullptr;
    QLineEdit* EdtTcJge = nullptr;  // 套餐价格
    QLineEdit* EdtSsHji = nullptr;  // 实收合计
    QLineEdit* EdtYhJe = nullptr;   // 优惠金额
    QLineEdit* EdtSfy = nullptr;    // 收费员
    QPushButton* BtnDjcl = nullptr;  // 批量登记处理
    QPushButton* BtnCancel = nullptr;

    void FormShow() override;

public slots:
    void CmbTcanChange();
    void BtnDjclClick();
    void RecomputeTotals();

private:
    bool enterOnCell(int row, const QString& field, const QString& text);
    // The rows' check; on a fault the row's 折扣 cell gets the focus.
    bool validateRows();

    int unitId_ = 0;
    std::vector<int> personIds_;
};

}  // namespace tj::registration
