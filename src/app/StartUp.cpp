/*
 * Carries out the start-up steps: naming the application and setting its font and texts, and
 * opening the shared database connection for the first time. It also wires the main window's
 * registered windows, error hooks and quit dialog. Finally it runs the first show with login;
 * after a successful login it calls enableRegisteredEntries again.
 */
#include "app/StartUp.h"

#include "app/BusyWaitDisplay.h"
#include "app/SmallDialogs.h"
#include "app/TFLogin.h"
#include "app/TFMain.h"
#include "app/TFSetDBConn.h"
#include "app/WindowList.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "platform/ui/ChineseTexts.h"
#include "platform/ui/ErrorHandler.h"
#include "platform/ui/WindowFit.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QTimer>

namespace tj::app {

void ApplyProgramFont()
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(10);
    QApplication::setFont(font);
}

void PrepareApplication()
{
    // The name only: a display name would be appended to every caption.
    QApplication::setApplicationName(QStringLiteral("岚川体检管理信息系统"));
    ApplyProgramFont();
    ui::UseChineseTexts();
    ui::KeepWindowsOnScreen();
}

bool OpenDataModule(core::TDM& dm)
{
    // The factory hands openAtStartup a new connection-settings dialog each time it is called.
    return dm.openAtStartup([] { return std::make_unique<TFSetDBConn>(); });
}

void RegisterProgramWindows(TFMain& main)
{
    // Waits for another workstation's lock show in the status bar.
    new BusyWaitDisplay(main.statusBar(), &main);
    ui::ErrorHandler::setReconnect([] { core::TDM::instance().reconnect(); });
    // A fatal error ends the event loop with exit code 1.
    ui::ErrorHandler::setTerminate([] { QApplication::exit(1); });

    // Captures main by reference, so the hook must not outlive the window. It shows a modal TFQuit
    // and returns the flag set by that dialog's quit button.
    main.askQuit = [&main] {
        TFQuit quit(&main);
        quit.exec();
        return core::Session::current().QuitConfirmed;
    };
    RegisterWindows(main);
    main.enableRegisteredEntries();
}

bool RunFirstShow(TFMain& main)
{
    const bool ok = main.FormShowFirst([&main] {
        TFLogin login(&main);
        // Login counts as successful only when the dialog is accepted.
        return login.exec() == QDialog::Accepted;
    });
    if (!ok)
        return false;
    main.enableRegisteredEntries();
    // The navigation map follows once the window has been laid out.
    QTimer::singleShot(20, &main, [&main] {
        // Runs 20 ms later with the main window as the timer's context, so the call is dropped if
        // the window is gone. The map shows only when its action exists and is checked.
        if (main.navigationMapAction() && main.navigationMapAction()->isChecked())
            main.ShowNavigationMap(true);
    });
    return true;
}

}  // namespace tj::app
