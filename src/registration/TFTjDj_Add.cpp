/*
 * A modal dialog that edits one person on the staff query's current row, which the caller has
 * already put into add or edit mode. Three group boxes of person fields share one maintenance
 * controller, so a single save writes all of them. The fields are reloaded on every show.
 * editCurrentRow runs the dialog and undoes the row's pending changes when the dialog is not
 * accepted.
 */
#include "registration/TFTjDj_Add.h"

#include "core/TDM.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/MaintenanceController.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tj::registration {

TFTjDj_Add::TFTjDj_Add(db::Query& staff, PersonLists& lists, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("个人信息"));
    Maint = new ui::MaintenanceController(this, staff, core::TDM::instance().QryCx());

    auto* layout = new QVBoxLayout(this);
    auto* basic = new QGroupBox(QStringLiteral("基本信息"), this);
    auto* contact = new QGroupBox(QStringLiteral("通讯信息"), this);
    auto* life = new QGroupBox(QStringLiteral("生活方式与既往史"), this);
    for (QGroupBox* g : {basic, contact, life})
        layout->addWidget(g);
    // Each builder fills one group box through the same controller, so all three boxes edit the
    // same row.
    ui::FormBuilder fb(Maint, basic, 3), fc(Maint, contact, 3), fl(Maint, life, 2);
    Edt = DeclarePersonFields(fb, fc, fl, lists);
    AddPersonChecks(*Maint, Edt, fb);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    // Tab order runs from the last editor of one box to the first editor of the next, then on to
    // the buttons.
    QWidget::setTabOrder(fb.editors().back(), fc.editors().front());
    QWidget::setTabOrder(fc.editors().back(), fl.editors().front());
    QWidget::setTabOrder(fl.editors().back(), BtnOk);
    QWidget::setTabOrder(BtnOk, BtnCancel);
    connect(BtnOk, &QPushButton::clicked, this, &TFTjDj_Add::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFTjDj_Add::~TFTjDj_Add() = default;

void TFTjDj_Add::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Reloading on every show makes a reused dialog show the current row, not the person edited
    // last time.
    Maint->loadEditors();
    Edt.EdtXming->setFocus(Qt::OtherFocusReason);
}

void TFTjDj_Add::BtnOkClick()
{
    // The dialog is accepted only after a successful save, so exec() in editCurrentRow reports
    // Accepted only for a saved row.
    if (Maint->BBtnSaveClick())
        accept();
}

bool TFTjDj_Add::editCurrentRow()
{
    const bool saved = exec() == QDialog::Accepted;
    // Cancel or closing the window leaves the row in edit mode. Cancelling it here keeps a
    // half-typed person out of the staff list.
    if (!saved && Maint->isEditing())
        Maint->set().cancel();
    return saved;
}

}  // namespace tj::registration
