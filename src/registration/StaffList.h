// What the group registration window does to a unit's staff list besides
// registering: the duplicate-name check, withdrawing today's registrations
// and deleting staff members.
#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace tj::registration {

// A selected staff row: its archive number and name.
struct StaffRef {
    int id = 0;
    QString name;
};

// The names that occur more than once in the unit, in the order the
// database returns them: "张三(重复2次)，李四(重复3次)"; empty when none.
QString DuplicateNames(db::Connection& c, int unitId);

// Withdraws each person's latest visit registered on the server's day of
// `now`, unless one of its results has been examined. Each person's visit,
// charges and unexamined results go in one transaction with the person's
// registered flag, so a failure leaves that person as he was; the others
// are withdrawn all the same. One line per person that was not withdrawn.
struct CancelOutcome {
    int cancelled = 0;
    QStringList refusals;  // "%s 已经参加体检（体检号：%s），不能取消登记！", "%s 当天未登记，不能取消登记！", failures
};
CancelOutcome CancelTodaysRegistrations(db::Connection& c, const std::vector<StaffRef>& persons, const QDateTime& now);

// Deletes the persons that have no visit; a person with visits stays (the
// visits would point at nobody) and gets a line "%s 已经有体检记录，不能删除！".
struct DeleteOutcome {
    int deleted = 0;
    QStringList refusals;
};
DeleteOutcome DeleteStaff(db::Connection& c, const std::vector<StaffRef>& persons);

}  // namespace tj::registration
