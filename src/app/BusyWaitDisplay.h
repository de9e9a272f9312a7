// While a statement waits for another workstation's write lock: a busy
// cursor and a line in the main window's status bar saying what is happening
// and how long the program will wait (the limit of ConnectDB.ini).
#pragma once

#include "platform/db/BusyWait.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QStatusBar;

namespace tj::app {

class BusyWaitDisplay : public QObject, public db::BusyWaitObserver {
public:
    // Registers itself as the program's observer; unregisters when destroyed
    // (with its parent, the main window).
    explicit BusyWaitDisplay(QStatusBar* statusBar, QObject* parent = nullptr);
    ~BusyWaitDisplay() override;
    BusyWaitDisplay(const BusyWaitDisplay&) = delete;
    BusyWaitDisplay& operator=(const BusyWaitDisplay&) = delete;

    void waiting(int elapsedMs, int limitMs) override;
    void finished() override;

    bool active() const { return active_; }
    // The status bar line for a wait of elapsedMs out of limitMs.
    static QString Text(int elapsedMs, int limitMs);

private:
    QPointer<QStatusBar> bar_;
    bool active_ = false;
    int shownSeconds_ = -1;
};

}  // namespace tj::app
