// The statements of the query, statistics, workload and unit report windows
// over the whole range of a database's visits (a generated year, or a
// centre's own data), with the unit, department and doctors that give
// their reports the most lines. The benchmark times them; tools and tests
// read them on two databases and compare what the windows would show.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tj::queries {

struct YearWindow {
    QString name;
    double targetMs = 1000;   // the time the window must stay within at a year
    QStringList statements;   // run one after the other
    // Instead, for a window that does more than statements: runs it and
    // returns the lines it shows, which the statements `shown` then read.
    std::function<std::size_t(db::Connection&)> run;
    QStringList shown;
};

struct YearWindows {
    QString start, end;  // the range of the visits, as the windows' filters give it
    int bigUnit = 0;     // the unit with the most visits
    int chief = 0;       // a chief examiner
    int department = 0;  // the department with the most combined items
    int doctor = 0;      // a doctor of it
    std::vector<YearWindow> windows;
};

// The windows of the database's data. Creates the working tables the
// windows that run loops need on the connection.
YearWindows YearWindowsOf(db::Connection& c);

// The rows of a result as text, in order (numbers with four decimals, so
// that 12 and 12.0 agree; text without trailing blanks).
QStringList RowsText(const db::ResultSet& rs);

// What differs between two databases for the windows (both read with the
// same statements, made from a's data): one line per statement or window
// whose rows differ, with the first rows that differ; rows in another
// order count as the same where the statement leaves the order open.
// `same` and `reordered` count the statements that agree.
QStringList CompareYearWindows(const YearWindows& w, db::Connection& a, db::Connection& b, const QString& only = {},
                               int* same = nullptr, int* reordered = nullptr);

}  // namespace tj::queries
