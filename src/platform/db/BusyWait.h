// Waiting for another workstation's write lock. A statement of the embedded
// backend that meets the lock waits up to its connection's limit; while it
// waits longer than a moment the program's observer hears of it (the client
// shows a busy cursor and a line in the status bar), and hears again when
// the statement has finished, whether it got the lock or gave up.
//
// The observer is called on the thread that runs the statement, from inside
// the database call: it may draw, but must not use the database or run an
// event loop.
#pragma once

namespace tj::db {

class BusyWaitObserver {
public:
    virtual ~BusyWaitObserver() = default;
    // Called repeatedly while waiting: milliseconds waited so far and the limit.
    virtual void waiting(int elapsedMs, int limitMs) = 0;
    // The statement that waited has finished (successfully or not).
    virtual void finished() = 0;
};

// The process-wide observer; nullptr (the default) for none. Not owned.
void setBusyWaitObserver(BusyWaitObserver* observer);
BusyWaitObserver* busyWaitObserver();

// Waits shorter than this are not reported (a usual commit of another
// workstation takes a few milliseconds).
constexpr int BusyWaitNoticeAfterMs = 300;

}  // namespace tj::db
