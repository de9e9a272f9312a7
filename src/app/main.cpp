// Start-up of the health-examination centre client: title, settings file,
// splash picture, the main window and the data module, then the message loop.
#include "ProgramVersion.h"
#include "app/SmallDialogs.h"
#include "app/StartUp.h"
#include "app/TFMain.h"
#include "core/LocalFiles.h"
#include "core/LocalSettings.h"
#include "core/TDM.h"
#include "platform/ui/ErrorHandler.h"

#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // The one option: the version, answered without a display.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tj %s\n", TJ_VERSION);
            return 0;
        }

    tj::ui::Application app(argc, argv);
    tj::app::PrepareApplication();
    QApplication::setApplicationVersion(QStringLiteral(TJ_VERSION));
    // The desktop entry tj.desktop and its icon (installed in the icon theme)
    // stand for the program's windows in the desktop's task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("tj"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tj")));

    const tj::core::LocalFiles files = tj::core::Local();
    files.makeUserFolders();
    tj::core::LocalSettings::setPath(files.localSettings());

    {
        tj::app::TFSplash splash(files.splashPicture());
        if (splash.hasPicture())
            splash.exec();
    }

    tj::app::TFMain mainWindow;
    tj::core::TDM dm;
    if (!tj::app::OpenDataModule(dm))
        return 0;
    tj::app::RegisterProgramWindows(mainWindow);

    mainWindow.showMaximized();
    // The login and the rest of the first show run once the window is up.
    bool proceed = true;
    QTimer::singleShot(0, &mainWindow, [&] {
        if (!tj::app::RunFirstShow(mainWindow)) {
            proceed = false;
            QApplication::exit(0);
        }
    });
    const int rc = app.exec();
    return proceed ? rc : 0;
}
