/*
 * Shrinks and moves top-level windows so they lie on their screen's free area, allowing for a
 * frame. It does this on demand, or for every window through an application-wide event filter that
 * runs the fit on each Show. A panel can also be wrapped in a scroll area that scrolls only up and
 * down and follows the keyboard focus.
 */
#include "platform/ui/WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

namespace tj::ui {

namespace {

// The window manager's frame, as far as it is known; before a window was
// first mapped the frame is not known yet, and a title bar is allowed for.
QMargins frameOf(QWidget* window)
{
    // With no native window, or no known frame yet, the margins are zero and the 30-pixel top
    // still leaves room for a title bar. A known frame of 8, 31, 8, 8 is kept as it is.
    QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QMargins titleBar(0, 30, 0, 0);
    return QMargins(qMax(frame.left(), titleBar.left()), qMax(frame.top(), titleBar.top()),
                    qMax(frame.right(), titleBar.right()), qMax(frame.bottom(), titleBar.bottom()));
}

class Fitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false lets every event go on to its target. Only the Show of a Window or
        // Dialog type triggers a fit, so tool windows and popups are left alone.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog))
                FitToScreen(w);
        }
        return false;
    }
};

}  // namespace

void FitToScreen(QWidget* window)
{
    if (!window || window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QRect room = free.marginsRemoved(frame);
    // A minimum size larger than the room wins, so such a window can still overflow the screen.
    const QSize size = window->size().boundedTo(room.size()).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    // The window, its frame included, on the screen; its top left corner
    // stays on it whatever else does not fit.
    QPoint at = window->pos();
    // Example: a free area 1024 wide from 0, a frame of 8 left and right, and a window 1000 wide
    // at x 300. The right limit is 1024 − 16 − 1000 = 8, so x becomes 8. qMax is applied last, so
    // the left edge wins when the window cannot fit.
    at.setX(qMax(free.left(), qMin(at.x(), free.right() + 1 - frame.left() - frame.right() - window->width())));
    at.setY(qMax(free.top(), qMin(at.y(), free.bottom() + 1 - frame.top() - frame.bottom() - window->height())));
    if (at != window->pos())
        window->move(at);
}

QScrollArea* ScrollingPanel(QWidget* panel, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(panel);
    area->setMinimumWidth(panel->minimumSizeHint().width() + area->verticalScrollBar()->sizeHint().width());
    QObject::connect(qApp, &QApplication::focusChanged, area, [area, panel](QWidget*, QWidget* now) {
        if (now && panel->isAncestorOf(now))
            area->ensureWidgetVisible(now, 0, 8);
    });
    return area;
}

void KeepWindowsOnScreen()
{
    static Fitter* fitter = nullptr;
    if (fitter || !qApp)
        return;
    fitter = new Fitter(qApp);
    qApp->installEventFilter(fitter);
}

}  // namespace tj::ui
