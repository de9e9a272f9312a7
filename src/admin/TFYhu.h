// Users: the operators of the program, each in an examination department.
#pragma once

#include "platform/ui/WorkingWindow.h"
#include "admin/UserList.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tj::ui {
class DataGrid;
class MaintenanceController;
}

namespace tj::admin {

// Window for adding, changing and deleting users; each show reapplies the controller state.
class TFYhu : public ui::WorkingWindow {
    Q_OBJECT
public:
    explicit TFYhu(QWidget* parent = nullptr);
    ~TFYhu() override;

    void FormShow() override;

    // This window's own user data sets, separate from the authorisation window's.
    UserList Users;
    // Created in the constructor as a child of the window and bound to Users.QryYhu.
    ui::MaintenanceController* Maint = nullptr;
    ui::DataGrid* cxGrdYhu = nullptr;
    QLineEdit* EdtXming = nullptr;
    QLineEdit* EdtXhao = nullptr;
    QLineEdit* EdtZhao = nullptr;
    QComboBox* CmbXbie = nullptr;
    QLineEdit* EdtPyjma = nullptr;
    // Required; its list holds only departments of categories 11, 12 and 13.
    QComboBox* CmbKshi = nullptr;
    QLineEdit* EdtDhua = nullptr;
    QComboBox* CmbYhlbie = nullptr;
    QPlainTextEdit* MemJjie = nullptr;
    QPlainTextEdit* MemBzhu = nullptr;
};

}  // namespace tj::admin
