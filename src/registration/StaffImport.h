// Importing a unit's staff list from a spreadsheet or tab-separated text
// file. Row 1 is a header; from row 2 on each row is one person, until the
// first row whose columns 1 to 5 are all empty. Columns 3 to 14 hold
// 自定义编号, 姓名, 性别, 年龄, 身份证号, 婚姻状况, 分组, 家庭电话, 地址,
// 出生日期, 办公电话 and 手机; columns 1 and 2 only count for the end test.
//
// Every row is checked before anything is written, and the persons are
// written in one transaction: a file with a bad row adds nobody, so that
// importing it again once corrected does not add the rows before it twice.
#pragma once

#include "platform/db/Connection.h"
#include "platform/sheet/Sheet.h"

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tj::registration {

// A birth date as a sheet shows it: a date text (2024-01-05, 2024/1/5,
// 2024.1.5, 2024年1月5日, 20240105, 5-Jan-24, with or without a time, or
// day and month around the year when only one order is possible) or a
// spreadsheet day serial (31219, 31219.5). Nothing for anything else.
std::optional<QDate> DateFromSheetText(const QString& text);

// One person of the file (trimmed texts; NULL where the cell is empty).
struct ImportedPerson {
    int row = 0;  // 1-based row of the file
    QString zdybhao, xming, xbie, sfzhao, hyzkuang, fzu, jtdhua, dzhi, bgdhua, sji;
    std::optional<int> nling;
    std::optional<QDate> csrqi;
};

struct StaffImportResult {
    bool ok = false;
    int imported = 0;
    // "全部人员导入成功！" or "导入过程中出现错误：" followed by the cause
    // (with the file's row number where one row is at fault).
    QString message;
};

// A row of the file the import cannot take; the message names the row.
struct StaffImportError : std::runtime_error {
    explicit StaffImportError(const QString& text) : std::runtime_error(text.toStdString()), message(text) {}
    QString message;
};

// The persons of the sheet, checked: StaffImportError for an age or a
// birth date that cannot be read.
std::vector<ImportedPerson> ReadStaffSheet(const sheet::Sheet& sheet);

// Adds the persons of the file to the unit in one transaction.
StaffImportResult ImportStaff(db::Connection& c, int unitId, const sheet::Sheet& sheet);
// The same, reading the file first (.xls, .xlsx, .txt).
StaffImportResult ImportStaffFile(db::Connection& c, int unitId, const QString& path);

extern const QString ImportSuccessMessage;  // "全部人员导入成功！"
extern const QString ImportErrorPrefix;     // "导入过程中出现错误："

}  // namespace tj::registration
