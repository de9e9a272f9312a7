// Examination numbers: "<unit id>-<sequence>", the sequence taken from the
// unit's counter (tjian_dwei.maxtjhao) or, for persons without a unit, from
// the centre parameter 散检最大体检号.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace tj::registration {

// Key of the individual counter row in tjian_csszhi.
extern const QString IndividualCounterKey;  // "散检最大体检号"

struct ExamNumber {
    int unitId = 0;
    int sequence = 0;
    // "%d-%d" of unit id and sequence, e.g. "12-35" or "0-5".
    QString text() const;
};

// The counter that numbers the visits of one unit (unit id > 0) or of the
// persons without a unit (unit id <= 0).
//
// Two workstations may register for the same counter at the same moment.
// The registration therefore calls lock() first thing inside its
// transaction: a no-op update of the counter row, which takes the row's write
// lock and holds it to the end of the transaction, so the other workstation
// waits before it reads the counter. The unique index on the examination
// number remains the last guard.
class ExamNumberCounter {
public:
    ExamNumberCounter(db::Connection& c, int unitId) : c_(c), unitId_(unitId) {}

    bool isIndividual() const { return unitId_ <= 0; }
    int unitId() const { return unitId_; }

    // Individual counter only: creates the row with "0" when it is missing.
    // Meant to run outside the registration transaction, so the row survives
    // a rolled-back registration. The key is unique in the database, so two
    // workstations doing this at once leave one row.
    void ensureRow();
    // Takes the counter row's write lock inside the current transaction.
    void lock();
    // The last sequence number issued (no row or NULL: 0). A value that is
    // not a number, or is negative, throws CounterError: numbering on from 0
    // would issue numbers that exist already.
    int read();
    // Stores the last sequence number issued.
    void write(int lastIssued);

private:
    db::Connection& c_;
    int unitId_;
};

// The next number of the counter, without advancing it: the caller writes
// the counter once the visit's rows are written. For persons without a unit
// the counter row is created first when missing.
ExamNumber AllocateExamNumber(db::Connection& c, int unitId);

// A counter that cannot be read as a number; what() is the message for the
// operator (UTF-8), naming the counter and the repair.
class CounterError : public std::runtime_error {
public:
    explicit CounterError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// One counter against the numbers issued from it.
struct CounterState {
    int unitId = 0;          // 0: the individual counter (persons without a unit)
    QString unitName;        // the unit's name; empty for the individual counter
    bool exists = true;      // the unit row / the individual counter row exists
    bool readable = true;    // the stored value is a number that is not negative
    QString storedText;      // the stored value as text ("" for NULL)
    int stored = 0;          // the stored value when readable
    int highestIssued = 0;   // highest sequence number among the visits' numbers
    // Below the numbers issued (or unreadable): the next number would exist already.
    bool needsRepair() const { return !readable || stored < highestIssued; }
    // The value a repair gives it: at least the highest number issued.
    int repairedValue() const { return std::max(highestIssued, readable ? stored : 0); }
    // "单位“名称”（编号 12）" or "散检最大体检号".
    QString name() const;
};

// Every unit counter and the individual counter, with the highest sequence
// number issued under each (numbers of cancelled visits count: they were
// issued). Numbers of units that no longer exist are reported with
// exists = false.
std::vector<CounterState> ReadCounters(db::Connection& c);

// The highest sequence number issued under one counter (0 when none).
int HighestIssued(db::Connection& c, int unitId);

// Sets every counter that is below its highest issued number, or unreadable,
// to that number, in one transaction (the individual counter row is created
// when numbers were issued without it). Returns the counters as they were
// before the repair, only those that were changed.
std::vector<CounterState> RepairCounters(db::Connection& c);

// The refusal of a press whose number exists already: which number, which
// counter is behind, and how to repair it.
QString NumberTakenMessage(db::Connection& c, const ExamNumber& number);

}  // namespace tj::registration
