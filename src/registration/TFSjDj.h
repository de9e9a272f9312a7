// Individual registration: a walk-in person (or a unit's staff member who
// comes alone) is recorded or found, given packages and single combined
// items at list price, and registered under a number of his own.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/WorkingWindow.h"
#include "registration/PersonFields.h"
#include "registration/WorkingItems.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tj::ui {
class DataGrid;
class DateEdit;
class LookupBox;
class MaintenanceController;
}  // namespace tj::ui

namespace tj::registration {

class TFRyCx;

class TFSjDj : public ui::WorkingWindow {
    Q_OBJECT
public:
    explicit TFSjDj(QWidget* parent = nullptr);
    ~TFSjDj() override;

    db::Query QryRyuan;   // the person
    db::Query QryTcan;    // packages
    db::Query QryZhxmu;   // combined items
    db::Query QryDwei;    // units
    db::Query QryTcDwei;  // units of the packages, personal ones (dwid 0) first
    db::Query QryKshi;    // departments
    db::Query QryTjlbie;  // examination categories
    db::Query QryTjfqu;   // examination zones
    WorkingItemTable Items;  // #tjian_sjdj
    // The visit's package: the one added first to an empty item table, else 0.
    int PackageId = 0;

    QPushButton* BtnSjDj = nullptr;  // 首检登记
    QPushButton* BtnFjDj = nullptr;  // 复检登记
    ui::MaintenanceController* Maint = nullptr;
    QLineEdit* EdtXming = nullptr;
    QComboBox* CmbDwid = nullptr;
    QComboBox* CmbXbie = nullptr;
    ui::DateEdit* DtpCsrqi = nullptr;
    QLineEdit* EdtSfzhao = nullptr;
    QLineEdit* EdtZdybhao = nullptr;
    QLineEdit* EdtJtdhua = nullptr;
    QLineEdit* EdtBgdhua = nullptr;
    QLineEdit* EdtSji = nullptr;
    QLineEdit* EdtDzhi = nullptr;
    QLineEdit* EdtNling = nullptr;
    QPushButton* BtnSave = nullptr;    // 保存(&S)
    QPushButton* BtnCancelEdit = nullptr;  // 取消(&N)
    QLineEdit* EdtDah = nullptr;       // 档案号
    QLineEdit* EdtSfy = nullptr;       // 收费员
    QTabWidget* PgCtrl = nullptr;
    ui::DataGrid* cxGrdTcan = nullptr;
    ui::DataGrid* cxGrdZhxmu = nullptr;
    ui::DataGrid* cxGrdItems = nullptr;
    ui::LookupBox* CmbTjlb = nullptr;
    ui::LookupBox* CmbTjfq = nullptr;
    QLabel* LblTjhao = nullptr;        // 体检号 / 本次体检号：%s
    QPushButton* BtnOk = nullptr;      // 确定(&O)
    QPushButton* BtnClose = nullptr;   // 取消(&C)

    TFRyCx* search();

    void FormShow() override;

public slots:
    void BtnSjDjClick();
    void BtnFjDjClick();
    void BtnSaveClick();
    void BtnCancelEditClick();
    void cxGrdTcanDblClick();
    void cxGrdZhxmuDblClick();
    void cxGrdItemsDblClick();
    void DeleteSelectedItems();
    void BtnOkClick();

private:
    bool requirePerson();
    void reopenItems();
    void forgetSavedPerson();
    void applyState();

    TFRyCx* search_ = nullptr;
};

}  // namespace tj::registration
