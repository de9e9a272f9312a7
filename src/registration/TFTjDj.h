// Group registration: the units, a unit's staff list (kept, imported,
// checked for duplicate names, printed), the registration of one staff
// member with a unit package and a typed package price, the hand-over of
// several staff to the batch registration, and withdrawing today's
// registrations.
#pragma once

#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/ui/WorkingWindow.h"
#include "registration/PersonFields.h"
#include "registration/StaffList.h"
#include "registration/WorkingItems.h"

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace tj::ui {
class DataGrid;
class LookupBox;
class SearchBar;
}  // namespace tj::ui

namespace tj::registration {

class TFTjDj_Add;
class TFTjDj_Dj;

class TFTjDj : public ui::WorkingWindow {
    Q_OBJECT
public:
    explicit TFTjDj(QWidget* parent = nullptr);
    ~TFTjDj() override;

    db::Query QryDwei;    // the units; its current row is the current unit
    db::Query QryRyuan;   // the staff of the unit opened on page 2
    db::Query QryTcan;    // that unit's enabled packages
    db::Query QryTjlbie;  // examination categories
    db::Query QryDwlbie, QryDwxzhi, QryKshi, QryTjfqu, QryRylbie, QryJzlx;  // names of coded columns
    PersonLists Lists;    // what the staff editor chooses from
    WorkingItemTable Items;  // #tjian_tjdj
    db::Currency ItemPriceTotal;

    QLabel* LblDwei = nullptr;  // 当前单位：%s(%d人)
    QTabWidget* PgCtrl = nullptr;
    QWidget* TabDwei = nullptr;
    QWidget* TabRyuan = nullptr;
    QToolBar* TbDwei = nullptr;
    QToolBar* TbRyuan = nullptr;
    QAction* BBtnPrintDwei = nullptr;
    QAction* BBtnCloseDwei = nullptr;
    QAction* BBtnAdd = nullptr;
    QAction* BBtnEdit = nullptr;
    QAction* BBtnDel = nullptr;
    QAction* BBtnImport = nullptr;
    QAction* BBtnDj = nullptr;
    QAction* BBtnQxDj = nullptr;
    QAction* BBtnRefresh = nullptr;
    QAction* BBtnCm = nullptr;
    QAction* BBtnPrint = nullptr;
    QAction* BBtnClose = nullptr;
    ui::SearchBar* DwSearch = nullptr;  // the units by initials
    QLineEdit* EdtDwJm = nullptr;       // its 单位简码 box
    QPushButton* BtnDwCx = nullptr;     // its 查询
    ui::DataGrid* cxGrdDwei = nullptr;
    ui::DataGrid* cxGrdRyuan = nullptr;
    ui::LookupBox* CmbTcan = nullptr;
    ui::LookupBox* CmbTjlb = nullptr;
    QLineEdit* EdtTcJge = nullptr;  // 套餐价格
    QLineEdit* EdtSsHji = nullptr;  // 实收合计
    QLineEdit* EdtYhJe = nullptr;   // 优惠金额
    QPushButton* BtnDjcl = nullptr;  // 登记处理
    QCheckBox* ChkPrintDjd = nullptr;  // 登记完打印导检单
    QCheckBox* ChkPreview = nullptr;   // 预览

    TFTjDj_Add* editor();
    TFTjDj_Dj* batchWindow();
    // The unit whose staff list page 2 shows (0 before one is opened).
    int staffUnitId() const { return staffUnitId_; }
    // The selected staff rows, in the grid's order.
    std::vector<StaffRef> selectedStaff() const;

    void FormShow() override;
    void FormClose() override;

public slots:
    void cxGrdDweiClick();
    void cxGrdDweiDblClick();
    void BtnDwCxClick();
    void BBtnPrintDweiClick();
    void BBtnAddClick();
    void BBtnEditClick();
    void BBtnDelClick();
    void BBtnImportClick();
    void BBtnDjClick();
    void BBtnQxDjClick();
    void BBtnRefreshClick();
    void BBtnCmClick();
    void BBtnPrintClick();
    void CmbTcanChange();
    void BtnDjclClick();

private:
    void openStaff(int unitId, int keepPersonId = 0);
    void showTotals(const ItemTotals& totals);
    void updateActions();
    bool staffRowRegistered(int row) const;
    void printGuideSheet(const QString& tjhao);

    int staffUnitId_ = 0;
    TFTjDj_Add* editor_ = nullptr;
    TFTjDj_Dj* batch_ = nullptr;
};

}  // namespace tj::registration
