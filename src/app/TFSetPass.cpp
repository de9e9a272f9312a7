/*
 * Runs a two-step password change for the session's current user, with one OK button and the
 * askingNew_ flag deciding which step a click performs. The first click checks the typed old
 * password against the stored one. It then hides the old-password row and shows the two
 * new-password rows. The second click compares the two entries, stores the new password and closes
 * the dialog as accepted. Each local copy of a password is passed to WipeText once it has been
 * used.
 */
#include "app/TFSetPass.h"

#include "core/Session.h"
#include "core/TDM.h"
#include "core/Passwords.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/Validators.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tj::app {

using ui::Dialogs;
using ui::Icon;

// Only the old-password row is visible at first; the new-password rows are built here but hidden.
TFSetPass::TFSetPass(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("更改密码"));
    LbOld = new QLabel(QStringLiteral("请输入旧密码："), this);
    EdtOld = new QLineEdit(this);
    LbNew1 = new QLabel(QStringLiteral("请输入新密码："), this);
    EdtNew1 = new QLineEdit(this);
    LbNew2 = new QLabel(QStringLiteral("请重新输入新密码："), this);
    EdtNew2 = new QLineEdit(this);
    for (QLineEdit* e : {EdtOld, EdtNew1, EdtNew2}) {
        e->setEchoMode(QLineEdit::Password);
        // The login box takes at most this many characters: a longer new
        // password could never be typed there again.
        ui::LimitChars(e, core::MaxPasswordLength);
    }
    BtnOk = new QPushButton(QStringLiteral("确定(&Y)"), this);
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"), this);
    // With auto-default off, a focused button does not become the dialog's default, so Enter is
    // left to EnterMovesFocus rather than clicking OK or Exit.
    BtnOk->setAutoDefault(false);
    BtnExit->setAutoDefault(false);
    auto* grid = new QGridLayout;
    grid->addWidget(LbOld, 0, 0);
    grid->addWidget(EdtOld, 0, 1);
    grid->addWidget(LbNew1, 1, 0);
    grid->addWidget(EdtNew1, 1, 1);
    grid->addWidget(LbNew2, 2, 0);
    grid->addWidget(EdtNew2, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    for (QWidget* w : {static_cast<QWidget*>(LbNew1), static_cast<QWidget*>(EdtNew1),
                       static_cast<QWidget*>(LbNew2), static_cast<QWidget*>(EdtNew2)})
        w->hide();
    connect(BtnOk, &QPushButton::clicked, this, &TFSetPass::BtnOkClick);
    // Exit rejects the dialog at either step, and nothing is stored.
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    ui::EnterMovesFocus::install(this);
    EdtOld->setFocus();
}

// The first branch runs until the old password is accepted. After that, every click takes the
// second branch, because askingNew_ is never set back to false.
void TFSetPass::BtnOkClick()
{
    core::Session& s = core::Session::current();
    db::Connection& conn = core::TDM::instance().Connection();
    if (!askingNew_) {
        // The old password is checked against the stored value (the typed
        // password of the login is not kept).
        QString old = EdtOld->text();
        const bool ok = core::CheckUserPassword(conn, s.CurrentUserId, old);
        // The copy is wiped whether or not it matched, before the result is acted on.
        core::WipeText(old);
        if (!ok) {
            Dialogs::instance().message(QStringLiteral("密码错误，请重新输入！"), QStringLiteral("警告"), Icon::Warning);
            EdtOld->setFocus();
            return;
        }
        // After a correct old password, the field is emptied and its row is hidden, so the second
        // step works only with the new-password fields.
        EdtOld->clear();
        LbOld->hide();
        EdtOld->hide();
        for (QWidget* w : {static_cast<QWidget*>(LbNew1), static_cast<QWidget*>(EdtNew1),
                           static_cast<QWidget*>(LbNew2), static_cast<QWidget*>(EdtNew2)})
            w->show();
        askingNew_ = true;
        EdtNew1->setFocus();
        return;
    }
    // On a mismatch, both entries stay in place and focus returns to the first one, so the user
    // can retype.
    if (EdtNew1->text() != EdtNew2->text()) {
        Dialogs::instance().message(QStringLiteral("两次密码不一致，请重新输入！"), QStringLiteral("警告"), Icon::Warning);
        EdtNew1->setFocus();
        return;
    }
    QString password = EdtNew1->text();
    // The fields are emptied before storing, so the typed text is gone even if SetUserPassword
    // throws.
    EdtNew1->clear();
    EdtNew2->clear();
    // If storing fails, the local copy is wiped and the exception is rethrown to the caller; the
    // dialog is then neither accepted nor shown a success message.
    try {
        core::SetUserPassword(conn, s.CurrentUserId, password);
    } catch (...) {
        core::WipeText(password);
        throw;
    }
    core::WipeText(password);
    Dialogs::instance().message(QStringLiteral("密码已成功修改！"), QStringLiteral("提示"), Icon::Information);
    accept();
}

}  // namespace tj::app
