// Every window of the menu, opened as a clerk would on the demonstration
// data: made only when first chosen, whole on a 1024x768 screen and on a
// 1280x1024 one, and every tool-bar caption with "&" answers Alt+letter.
#include "app/StartUp.h"
#include "app/TFMain.h"
#include "app/WindowList.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using tj::app::TFMain;

namespace {

class ProgramWindows : public tj::test::DemoWindowTest {
protected:
    ProgramWindows()
    {
        tj::core::Session::current().CurrentUserId = db.administratorId();
        tj::core::Session::current().CurrentUserName = QStringLiteral("系统管理员");
        tj::app::RegisterWindows(main);
        // The print window and the editors some buttons open are closed again.
        modals.closeOthers();
    }
    TFMain main;
};

// Whether a shown window lies wholly on a screen, its title bar included,
// with all its layout needs; false with what is wrong.
::testing::AssertionResult FitsOn(QWidget* w, QScreen* screen)
{
    const QRect free = screen->availableGeometry();
    QRect frame = w->frameGeometry();
    if (frame == w->geometry())
        frame.adjust(0, 0, 0, 30);  // the title bar a window system adds (none here)
    const QSize needs = w->minimumSizeHint();
    if (w->screen() == screen && free.contains(frame) && needs.width() <= w->width() && needs.height() <= w->height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "on " << w->screen()->name().toStdString() << " at " << frame.x() << ","
                                         << frame.y() << " size " << w->width() << "x" << w->height() << " needs "
                                         << needs.width() << "x" << needs.height();
}

TEST_F(ProgramWindows, AreMadeOnFirstUseOnlyAndFitTheScreen)
{
    tj::app::PrepareApplication();
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_GE(screens.size(), 2u);
    ASSERT_EQ(screens[0]->availableGeometry().size(), QSize(1024, 768));
    ASSERT_EQ(screens[1]->availableGeometry().size(), QSize(1280, 1024));
    auto& registry = main.windows();
    for (const QString& name : registry.names())
        EXPECT_FALSE(registry.isCreated(name)) << name.toStdString();
    for (const QString& name : registry.names()) {
        SCOPED_TRACE(name.toStdString());
        QDialog* w = registry.window(name);
        if (!w) {
            // A dialog made for one use: looked at while it is open, on the
            // screen the program starts on.
            modals.then([&](QDialog* d) {
                EXPECT_TRUE(FitsOn(d, screens[0]));
                d->reject();
            });
            registry.open(name);
            continue;
        }
        EXPECT_TRUE(registry.isCreated(name));
        EXPECT_EQ(registry.window(name), w);
        // On the 1024x768 screen and on the 1280x1024 one, each time shown.
        for (QScreen* screen : screens) {
            w->move(screen->availableGeometry().topLeft() + QPoint(40, 40));
            w->show();
            EXPECT_TRUE(FitsOn(w, screen));
            if (screen == screens[0])
                shot(w, name);
            w->close();
        }
    }
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProgramWindows, ToolBarCaptionsAnswerAltLetter)
{
    auto& registry = main.windows();
    int fired = 0;
    for (const QString& name : registry.names()) {
        QDialog* w = registry.window(name);
        if (!w)
            continue;
        SCOPED_TRACE(name.toStdString());
        w->show();
        QApplication::setActiveWindow(w);
        for (QToolBar* bar : w->findChildren<QToolBar*>()) {
            for (QAction* a : bar->actions()) {
                const QKeySequence key = QKeySequence::mnemonic(a->text());
                if (key.isEmpty() || !a->isEnabled() || !a->isVisible())
                    continue;
                SCOPED_TRACE(a->text().toStdString());
                int triggered = 0;
                auto c = QObject::connect(a, &QAction::triggered, [&] { ++triggered; });
                // Answer any question the action asks with No; close any
                // window it opens modally (a dictionary opened from 类别).
                QTimer::singleShot(0, w, [w] {
                    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != w)
                        modal->close();
                });
                QTest::keyClick(w, Qt::Key(key[0].key()), key[0].keyboardModifiers());
                QObject::disconnect(c);
                EXPECT_EQ(triggered, 1);
                fired += triggered;
                if (!w->isVisible())
                    w->show();
                if (QApplication::activeWindow() != w)
                    QApplication::setActiveWindow(w);
            }
        }
        w->close();
    }
    EXPECT_GT(fired, 20);
}

}  // namespace
