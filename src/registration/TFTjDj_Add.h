// The staff editor: one person of a unit's staff list, edited in place on
// the current row of the list (a row being added or edited).
#pragma once

#include "registration/PersonFields.h"

#include <QDialog>

class QPushButton;

namespace tj::ui {
class MaintenanceController;
}

namespace tj::registration {

class TFTjDj_Add : public QDialog {
    Q_OBJECT
public:
    // staff: the staff list, whose current row is being added or edited;
    // lists: the units and person categories the fields choose from.
    TFTjDj_Add(db::Query& staff, PersonLists& lists, QWidget* parent = nullptr);
    ~TFTjDj_Add() override;

    ui::MaintenanceController* Maint = nullptr;
    PersonEditors Edt;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    // Shows the editor for the row in editing; true when the row was saved,
    // otherwise its changes are cancelled.
    bool editCurrentRow();

public slots:
    // The four checks in their order, then the row is saved; a refused save
    // keeps the editor open with what was typed.
    void BtnOkClick();

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace tj::registration
