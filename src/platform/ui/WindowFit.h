// Windows that fit the screen they open on: a window larger than the
// screen's free area (the screen less its task bar) is made smaller, down to
// what its layout needs, and every window is moved so that it lies wholly on
// the screen, its title bar included. The program's windows are designed for
// 1280×1024 and laid out to shrink to 1024×768; this keeps them on a
// 1024×768 screen without a window of its own code.
#pragma once

class QScrollArea;
class QWidget;

namespace tj::ui {

// Fits one window to its screen now.
void FitToScreen(QWidget* window);

// Fits every window of the application each time it is shown.
void KeepWindowsOnScreen();

// A tall panel (an edit form) in a scroll area without a frame, for a
// window that may be shorter than the panel: it scrolls up and down, is as
// wide as the panel needs, and a control the focus moves to (Tab, Enter) is
// scrolled into view.
QScrollArea* ScrollingPanel(QWidget* panel, QWidget* parent);

}  // namespace tj::ui
