/*
 * Turns a staff sheet into checked person records and writes them to one unit. ReadStaffSheet
 * walks the rows from the second one on and stops at the first row whose first five columns are
 * empty. It throws StaffImportError on an age or birth date it cannot read, and DateFromSheetText
 * does the date reading. ImportStaff reads every row before it opens a transaction, inserts one
 * row per person and commits only after all of them succeed; row and SQL failures both become a
 * result message. ImportStaffFile reads the file first and turns sheet errors into a result
 * message in the same way.
 */
#include "registration/StaffImport.h"

#include "common/PinyinCode.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/SqlText.h"
#include "platform/sheet/NumberFormat.h"

#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace tj::registration {

using db::SqlText;

const QString ImportSuccessMessage = QStringLiteral("全部人员导入成功！");
const QString ImportErrorPrefix = QStringLiteral("导入过程中出现错误：");

namespace {

// Columns of the file, counted from 1.
enum Col { ZdyBhao = 3, Xming, Xbie, Nling, Sfzhao, Hyzkuang, Fzu, Jtdhua, Dzhi, Csrqi, Bgdhua, Sji };

// The largest day serial spreadsheets show as a date (9999-12-31).
constexpr double LastSerial = 2958465;

// QDate itself decides validity, so an impossible date such as 1985-02-30 gives nothing instead of
// an invalid QDate.
std::optional<QDate> dateOf(int y, int m, int d)
{
    const QDate date(y, m, d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// A year of two digits as spreadsheets read it: 00-29 are 2000-2029.
int fullYear(const QString& digits)
{
    // The callers' patterns pass only digits, so toInt reads them all; a year of three or more
    // digits is kept as written.
    const int y = digits.toInt();
    if (digits.size() > 2)
        return y;
    // Example: "29" gives 2029, "30" gives 1930 and "85" gives 1985.
    return y < 30 ? 2000 + y : 1900 + y;
}

// Day and month around a year at the end: "21/6/1985" or "6/21/1985".
std::optional<QDate> dayMonthYear(int a, int b, int y)
{
    // Both orders are tried against QDate. For 21/6/1985 (a=21, b=6), day first gives 1985-06-21,
    // which is valid, while month first would need month 21, so day first wins. When a equals b,
    // both orders give the same date, so it is not refused.
    const bool dayFirst = QDate(y, b, a).isValid(), monthFirst = QDate(y, a, b).isValid();
    if (dayFirst && monthFirst && a != b)
        return std::nullopt;  // 5/6/1985: the order cannot be told
    if (dayFirst)
        return QDate(y, b, a);
    if (monthFirst)
        return QDate(y, a, b);
    return std::nullopt;
}

}  // namespace

// The patterns are tried in a fixed order: year first, year last, month name, eight digits, then a
// bare number. The first pattern that matches decides, so a text that matches with an impossible
// date gives nothing without trying the later patterns.
std::optional<QDate> DateFromSheetText(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A time after the date ("1985-06-21 00:00:00") does not matter here.
    static const QRegularExpression timePart(QStringLiteral("[ T]\\d{1,2}:\\d{2}(:\\d{2}(\\.\\d+)?)?$"));
    // Stripping the time first lets each later pattern anchor at the end: "1985-06-21T08:30:00"
    // becomes "1985-06-21".
    t.remove(timePart);
    t = t.trimmed();

    static const QRegularExpression yearFirst(
        QStringLiteral("^(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?$"));
    if (const auto m = yearFirst.match(t); m.hasMatch())
        return dateOf(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    static const QRegularExpression yearLast(QStringLiteral("^(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{2}|\\d{4})$"));
    if (const auto m = yearLast.match(t); m.hasMatch())
        return dayMonthYear(m.captured(1).toInt(), m.captured(2).toInt(), fullYear(m.captured(3)));
    // English month names of the built-in formats: 21-Jun-85, 21-Jun-1985.
    static const QRegularExpression monthName(
        QStringLiteral("^(\\d{1,2})[- ]([A-Za-z]{3})[A-Za-z]*[- ,]+(\\d{2}|\\d{4})$"));
    if (const auto m = monthName.match(t); m.hasMatch()) {
        static const QStringList months = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                           QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                           QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                           QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
        // Only the first three letters are compared, so "June" also reads as 6. An unknown
        // abbreviation makes indexOf return -1, so month becomes 0 and the text gives nothing.
        const int month = int(months.indexOf(m.captured(2).toLower())) + 1;
        if (month > 0)
            return dateOf(fullYear(m.captured(3)), month, m.captured(1).toInt());
        return std::nullopt;
    }
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    if (const auto m = compact.match(t); m.hasMatch())
        return dateOf(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // A day serial: a cell whose date format the file did not keep.
    static const QRegularExpression serial(QStringLiteral("^\\d{1,7}(\\.\\d+)?$"));
    if (serial.match(t).hasMatch()) {
        const double v = t.toDouble();
        // Serials below 1 or past the last displayable day are refused before conversion. floor
        // drops the time-of-day fraction, so 31219.5 gives the same day as 31219.
        if (v >= 1 && v <= LastSerial) {
            const QDate d = sheet::serialToDateTime(std::floor(v)).date();
            if (d.isValid())
                return d;
        }
    }
    return std::nullopt;
}

std::vector<ImportedPerson> ReadStaffSheet(const sheet::Sheet& sheet)
{
    std::vector<ImportedPerson> persons;
    // r is the 0-based sheet row, so starting at 1 skips the header; p.row = r + 1 is the 1-based
    // row that messages name.
    for (int r = 1; r < sheet.rowCount(); ++r) {
        // Col values count from 1, hence col - 1 for the sheet's 0-based columns.
        auto cell = [&](int col) { return sheet.text(r, col - 1).trimmed(); };
        bool empty = true;
        // Only columns 1 to 5 decide the end. A row filled only past column 5 still stops reading,
        // and rows after it are never read.
        for (int col = 1; col <= 5 && empty; ++col)
            empty = cell(col).isEmpty();
        if (empty)
            break;
        ImportedPerson p;
        p.row = r + 1;
        p.zdybhao = cell(ZdyBhao);
        p.xming = cell(Xming);
        p.xbie = cell(Xbie);
        p.sfzhao = cell(Sfzhao);
        p.hyzkuang = cell(Hyzkuang);
        p.fzu = cell(Fzu);
        p.jtdhua = cell(Jtdhua);
        p.dzhi = cell(Dzhi);
        p.bgdhua = cell(Bgdhua);
        p.sji = cell(Sji);
        if (const QString age = cell(Nling); !age.isEmpty()) {
            // "35" or "35.0" as sheets show whole numbers.
            bool ok = false;
            const double v = age.toDouble(&ok);
            // Accepts whole numbers from 0 to 200, such as "35" or "35.0". Text like "35.5", "-1"
            // or "abc" stops the whole read and names the row.
            if (!ok || v < 0 || v > 200 || v != std::floor(v))
                throw StaffImportError(SqlText::format("第 %d 行：年龄“%s”不是正确的数字！", p.row, age));
            p.nling = int(v);
        }
        if (const QString born = cell(Csrqi); !born.isEmpty()) {
            // An empty cell leaves csrqi unset, and the insert writes that as NULL. A non-empty
            // cell that cannot be read stops the read.
            p.csrqi = DateFromSheetText(born);
            if (!p.csrqi)
                throw StaffImportError(SqlText::format("第 %d 行：出生日期“%s”不是正确的日期，请写成如 1985-06-21 的形式！",
                                                  p.row, born));
        }
        persons.push_back(std::move(p));
    }
    return persons;
}

namespace {

QString textOrNull(const QString& text)
{
    // Empty cells are written as SQL NULL, not as an empty string.
    return text.isEmpty() ? QStringLiteral("NULL") : SqlText::quoted(text);
}

// A missing age or birth date is written as NULL. A birth date is otherwise written as midnight of
// that day in yyyy-MM-dd form.
void insertPerson(db::Connection& c, int unitId, const ImportedPerson& p)
{
    // The search column holds the initials of the name, as the staff editor fills it.
    const QString pyjma = common::PinyinCode(p.xming, common::kPinyinSearchCodeFlags, 50);
    c.execute(SqlText::format(
        "insert into tjian_ryuan(dwid, zdybhao, xming, xbie, nling, sfzhao, hyzkuang, fzu, jtdhua, dzhi, csrqi, "
        "bgdhua, sji, pyjma) values(%d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s) ",
        unitId, textOrNull(p.zdybhao), textOrNull(p.xming), textOrNull(p.xbie),
        p.nling ? QString::number(*p.nling) : QStringLiteral("NULL"), textOrNull(p.sfzhao), textOrNull(p.hyzkuang),
        textOrNull(p.fzu), textOrNull(p.jtdhua), textOrNull(p.dzhi),
        p.csrqi ? SqlText::quoted(p.csrqi->toString(QStringLiteral("yyyy-MM-dd 00:00:00"))) : QStringLiteral("NULL"),
        textOrNull(p.bgdhua), textOrNull(p.sji), textOrNull(pyjma)));
}

}  // namespace

StaffImportResult ImportStaff(db::Connection& c, int unitId, const sheet::Sheet& sheet)
{
    StaffImportResult result;
    // row holds the file row of the person being inserted, so an SQL error can name it. It stays 0
    // when the failure comes before the first insert, for example while opening the transaction.
    int row = 0;
    try {
        // Reading is done before the transaction exists, so a bad age or date throws before
        // anything is written.
        const std::vector<ImportedPerson> persons = ReadStaffSheet(sheet);
        db::Transaction tx(c);
        for (const ImportedPerson& p : persons) {
            row = p.row;
            insertPerson(c, unitId, p);
        }
        // commit is reached only after every insert of the file has succeeded.
        tx.commit();
        result.ok = true;
        result.imported = int(persons.size());
        result.message = ImportSuccessMessage;
    } catch (const StaffImportError& e) {
        result.message = ImportErrorPrefix + e.message;
    } catch (const db::SqlError& e) {
        result.message = ImportErrorPrefix + SqlText::format("第 %d 行：%s", row, db::ChineseMessage(e));
    }
    return result;
}

StaffImportResult ImportStaffFile(db::Connection& c, int unitId, const QString& path)
{
    try {
        // A sheet reading error becomes a failed result with the same prefix; row and SQL errors
        // already come back as results from ImportStaff.
        return ImportStaff(c, unitId, sheet::readSheet(path));
    } catch (const sheet::SheetError& e) {
        StaffImportResult result;
        result.message = ImportErrorPrefix + e.message();
        return result;
    }
}

}  // namespace tj::registration
