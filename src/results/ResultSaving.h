// What the doctor's and the chief examiner's save buttons write, without the
// windows: loading one department's result rows of a visit into the working
// copies, saving them back with the summary and diagnoses, and saving the
// chief examination with the visit's completion. Each save is one
// transaction; an error rolls it back whole and reaches the caller.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/WorkingTable.h"

#include <QString>
#include <vector>

namespace tj::results {

// The working copy #tjian_jguo of the result grid: its columns and the
// statement that opens it.
extern const QString ResultWorkingTableName;  // "#tjian_jguo"
std::vector<db::WorkingColumn> ResultWorkingColumns();
extern const QString ResultWorkingSelect;

// Fills the working copies with one department's result rows of a visit
// and the department's stored diagnoses. #tjian_jguo must be empty and
// #tjian_jguo_zdjlun must exist (it is emptied here).
void LoadDepartmentRows(db::Connection& c, const QString& tjhao, int ksid);

// Writes the working result rows back (with the doctor and the server's
// time), the department summary (marked complete) and the working
// diagnoses of the department, in one transaction (run once more when the
// server rolled it back as a deadlock's victim).
void SaveDepartmentResults(db::Connection& c, const QString& tjhao, int ksid, int doctorId, const QString& doctor,
                           const QString& summary);

// Whether the visit still has a result row nobody checked.
bool HasUncheckedItems(db::Connection& c, const QString& tjhao);
// The visit completed ("检完", chief examination flag set, the person no
// longer shown as registered) or back under examination.
void WriteChiefStatus(db::Connection& c, const QString& tjhao, bool completed);
// Writes the overall summary and advice of the visit (inserted or updated)
// and completes the visit, in one transaction. day: "yyyy-mm-dd 00:00:00".
void SaveChiefExamination(db::Connection& c, const QString& tjhao, const QString& summary, const QString& advice,
                          int examinerId, const QString& examiner, const QString& day);

}  // namespace tj::results
