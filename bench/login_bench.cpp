// From pressing OK at login to a usable main window (login record written,
// menu registered, grants applied) on the demonstration database.
#include "app/TFLogin.h"
#include "app/TFMain.h"
#include "core/ConnectionConfig.h"
#include "core/LocalFiles.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "platform/ui/Dialogs.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tj::app;
using namespace tj::core;

// Setup runs once, before the timed loop: a temporary program folder gets the template database,
// and a database named his is created there, connected on the embedded server and filled with
// demonstration data.
static void LoginToUsableMainWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir().mkpath(tj::core::LocalFiles::of(dir.path()).databaseFolder());
    QFile::copy(tj::core::Local().templateDatabase(), tj::core::LocalFiles::of(dir.path()).templateDatabase());
    tj::core::CreateDatabase(QStringLiteral("his"), dir.path());
    SetProgramFolder(dir.path());
    TDBConnectConfig config;
    config.Server = EmbeddedServer;
    config.DBName = QStringLiteral("his");
    TDM dm;
    dm.connect(config);
    dm.DbConnected = true;
    tj::schema::loadDemoData(dm.Connection());
    tj::ui::ScriptedDialogs dialogs;

    // Each iteration resets the session and builds fresh login and main windows with timing
    // paused. Only the steps from pressing OK through registering and applying the menu are
    // measured.
    for (auto _ : state) {
        state.PauseTiming();
        Session::reset();
        TFLogin login;
        login.FormShow();
        TFMain main;
        state.ResumeTiming();

        login.btnOkClick();
        main.UpdateStatusBar();
        main.ReadCentreParameters();
        main.RegisterAndApplyMenu();
        // Reading the menu size gives the registered entries a use, so the work is not optimised
        // away.
        benchmark::DoNotOptimize(main.menuEntries().size());
    }
    // The program folder is cleared before the temporary directory goes out of scope.
    SetProgramFolder(QString());
}
BENCHMARK(LoginToUsableMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    // The platform has to be set before QApplication is constructed, since that is when Qt picks
    // it; offscreen lets the windows exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
