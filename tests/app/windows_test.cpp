// Every window of the menu, opened as a clerk would on the demonstration
// data: made only when first chosen, whole on a 1024x768 screen and on a
// 1280x1024 one, and every tool-bar caption with "&" answers Alt+letter.
#include "app/StartUp.h"
#include "app/TFLogin.h"
#include "app/TFMain.h"
#include "app/TFSetDBConn.h"
#include "app/WindowList.h"
#include "finance/SettlementPicker.h"
#include "platform/report/ReportPreview.h"
#include "registration/PersonFields.h"
#include "registration/TFDaWhu.h"
#include "registration/TFVideo.h"
#include "registration/TFZjXm.h"
#include "registration/TFZxTjhao.h"
#include "reports/TFPrint_TjbgCxun.h"
#include "reports/VisitPrintWindow.h"
#include "registration/TFRyCx.h"
#include "registration/TFTjDj_Add.h"
#include "registration/TFTjDj_Dj.h"
#include "registration/TFZjXm_Add.h"
#include "registration/TFZjXm_Dec.h"
#include "reports/TPrintForm.h"
#include "results/TFSelect_JcJguo.h"
#include "results/VisitHeader.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <memory>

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

// The windows other windows open (the batch registration, the item
// dialogs, the person search, the print window and the preview, the
// pickers, login and connection settings) fit the small screen as well.
TEST_F(ProgramWindows, WindowsOpenedFromOtherWindowsFitTheScreen)
{
    tj::app::PrepareApplication();
    QScreen* small = QGuiApplication::screens().at(0);
    tj::db::Query staff(tj::core::TDM::instance().Connection());
    staff.setSql(QStringLiteral("select * from tjian_ryuan where 1=0"));
    staff.open();
    tj::registration::PersonLists lists(tj::core::TDM::instance().Connection());
    tj::report::Document page;
    page.pages.emplace_back();
    const std::vector<std::function<QDialog*()>> windows = {
        [] { return new tj::registration::TFTjDj_Dj; },
        [] { return new tj::registration::TFZjXm_Add; },
        [] { return new tj::registration::TFZjXm_Dec; },
        [] { return new tj::registration::TFRyCx; },
        [&] { return new tj::registration::TFTjDj_Add(staff, lists); },
        [] { return new tj::reports::TPrintForm; },
        [&] { return new tj::report::ReportPreview(page); },
        [] { return new tj::results::TFSelect_JcJguo; },
        [] { return new tj::finance::TFRjRqCxun; },
        [] { return new tj::finance::TFYjRqCxun; },
        [] { return new tj::app::TFLogin; },
        [] { return new tj::app::TFSetDBConn; },
    };
    for (const auto& make : windows) {
        std::unique_ptr<QDialog> w(make());
        SCOPED_TRACE(w->windowTitle().toStdString());
        w->show();
        EXPECT_TRUE(FitsOn(w.get(), small));
        w->close();
    }
}

// A number scanned into a box that searches on Enter is selected after the
// search, found or not, so that the next scan replaces it.
TEST_F(ProgramWindows, AScanBoxSelectsItsNumberAfterASearch)
{
    using Box = std::function<QLineEdit*(QDialog*)>;
    auto header = [](QDialog* w) { return static_cast<tj::results::VisitWindow*>(w)->Header->EdtTjhao; };
    const std::pair<const char*, Box> boxes[] = {
        {"TFTjJguo_Fklru", header},
        {"TFTjJguo_Jzlru", header},
        {"TFZjlru", header},
        {"TFZjXm", [](QDialog* w) { return static_cast<tj::registration::TFZjXm*>(w)->EdtTjhao; }},
        {"TFZxTjhao", [](QDialog* w) { return static_cast<tj::registration::TFZxTjhao*>(w)->EdtTjhao; }},
        {"TFVideo", [](QDialog* w) { return static_cast<tj::registration::TFVideo*>(w)->EdtTjhao; }},
        {"TFPrint_Djd_Ryuan", [](QDialog* w) { return static_cast<tj::reports::VisitPrintWindow*>(w)->EdtTjhao; }},
        {"TFPrint_JySqd_Ryuan", [](QDialog* w) { return static_cast<tj::reports::VisitPrintWindow*>(w)->EdtTjhao; }},
        {"TFPrint_TjbgCxun", [](QDialog* w) {
             auto* reports = static_cast<tj::reports::TFPrint_TjbgCxun*>(w);
             reports->ChkTjhao->setChecked(true);
             return reports->EdtTjhao;
         }},
        {"TFDaWhu", [](QDialog* w) {
             auto* archive = static_cast<tj::registration::TFDaWhu*>(w);
             archive->ChkTjhao->setChecked(true);
             return archive->EdtTjhao;
         }},
    };
    const QString known = QStringLiteral("0-1");
    db.addVisit({.ryid = db.addPerson({.name = QStringLiteral("张三")}), .tjhao = known});
    for (const auto& [name, find] : boxes) {
        SCOPED_TRACE(name);
        QDialog* w = main.windows().window(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr);
        w->show();
        QApplication::setActiveWindow(w);
        QLineEdit* box = find(w);
        for (const QString& number : {QStringLiteral("9-99999"), known}) {
            box->setFocus();
            type(box, number);
            QTest::keyClick(box, Qt::Key_Return);
            QApplication::processEvents();
            // Found, some windows empty the box for the next number.
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->selectedText(), box->text());
            if (number != known) {
                EXPECT_EQ(box->text(), number);
            }
        }
        w->close();
    }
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
