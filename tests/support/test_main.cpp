// Test entry point: every suite runs inside a QApplication (offscreen
// platform), so window tests and report tests can create widgets and fonts.
// The offscreen platform is given two screens: first the smallest screen the
// program is made for, 1024×768, on which windows open; beside it one of
// 1280×1024 (tests move a window there to see it at that size).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray offscreenWithScreens()
{
    const QString path = QDir::temp().filePath(QStringLiteral("tj-test-screens-%1.json").arg(QCoreApplication::applicationPid()));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "offscreen";
    f.write(R"({"screens": [
        {"name": "1024x768", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "1280x1024", "x": 1024, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    return "offscreen:configfile=" + QFile::encodeName(path);
}

}  // namespace

int main(int argc, char** argv)
{
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    const QByteArray platform = asked.isEmpty() || asked == "offscreen" ? offscreenWithScreens() : asked;
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    // Processes the tests start (other workstations) make their own screens.
    qputenv("QT_QPA_PLATFORM", asked.isEmpty() ? QByteArray("offscreen") : asked);
    if (platform.startsWith("offscreen:configfile="))
        QFile::remove(QFile::decodeName(platform.mid(int(qstrlen("offscreen:configfile=")))));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
