#include "app/BusyWaitDisplay.h"

#include <QApplication>
#include <QStatusBar>
#include <QThread>

namespace tj::app {

BusyWaitDisplay::BusyWaitDisplay(QStatusBar* statusBar, QObject* parent) : QObject(parent), bar_(statusBar)
{
    db::setBusyWaitObserver(this);
}

BusyWaitDisplay::~BusyWaitDisplay()
{
    finished();
    if (db::busyWaitObserver() == this)
        db::setBusyWaitObserver(nullptr);
}

QString BusyWaitDisplay::Text(int elapsedMs, int limitMs)
{
    return QStringLiteral("数据库正忙：其他工作站正在写入，正在等待……（已等待 %1 秒，最多等待 %2 秒）")
        .arg(elapsedMs / 1000)
        .arg((limitMs + 999) / 1000);
}

void BusyWaitDisplay::waiting(int elapsedMs, int limitMs)
{
    // Only the user-interface thread draws; no event loop runs here (the
    // connection is in the middle of a statement), so the line is painted
    // at once.
    if (!qApp || QThread::currentThread() != qApp->thread())
        return;
    if (!active_) {
        active_ = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    const int seconds = elapsedMs / 1000;
    if (seconds == shownSeconds_ || !bar_)
        return;
    shownSeconds_ = seconds;
    bar_->showMessage(Text(elapsedMs, limitMs));
    bar_->repaint();
}

void BusyWaitDisplay::finished()
{
    if (!active_ || !qApp || QThread::currentThread() != qApp->thread())
        return;
    active_ = false;
    shownSeconds_ = -1;
    QApplication::restoreOverrideCursor();
    if (bar_) {
        bar_->clearMessage();
        bar_->repaint();
    }
}

}  // namespace tj::app
