// Importing a unit's staff list: the dates sheets show, the end of the list,
// rows that cannot be read, and the same list from .xls, .xlsx and text
// files in both encodings.
#include "platform/db/SqlText.h"
#include "platform/sheet/Sheet.h"
#include "registration/StaffImport.h"
#include "support/DbFixture.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

using namespace tj::registration;
using tj::db::SqlText;
using tj::sheet::Sheet;

namespace {

// Tests staff import: DateFromSheetText on the date texts that sheet cells show, ImportStaff on an
// in-memory Sheet, and ImportStaffFile on the same list stored as .xls, .xlsx, UTF-8 text with a
// byte-order mark and GB18030 text. Sheets are built from a header row plus 14-column person rows,
// and the order of those columns is what the importer reads. Each fixture test gets a fresh unit
// from SetUp. After importing, the tests check tjian_ryuan through scalar queries and the born
// helper. The failure tests also check that a bad row leaves no person behind.
const QStringList Header = {"序号", "部门", "自定义编号", "姓名", "性别", "年龄", "身份证号", "婚姻状况",
                            "分组", "家庭电话", "地址", "出生日期", "办公电话", "手机"};

// Row 0 of the vector becomes sheet row 0, so the header sits above the people. Rows may differ in
// length, and empty strings are still set as cell text.
Sheet sheetOf(const std::vector<QStringList>& rows)
{
    Sheet s;
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[std::size_t(r)].size(); ++c)
            s.setText(r, c, rows[std::size_t(r)][c]);
    return s;
}

// Columns follow Header: index 3 is the name, 5 the age and 11 the birth date. The custom number
// B01 and the id number are fixed values that later assertions read back.
QStringList person(const QString& name, const QString& born, const QString& age = "30")
{
    return {"1", "", "B01", name, "男", age, "330102198001010011", "已婚", "员工", "", "", born, "", "139"};
}

class StaffImport : public tj::test::DbTest {
protected:
    // Every test imports into this new unit, so counts filtered by dwid see only that test's rows.
    void SetUp() override { unit = db.addUnit({.name = "东方机械"}); }
    qint64 count(const QString& sql) { return db.scalar(sql).toInteger(); }
    // Compares only the date part, formatted yyyy-MM-dd, so a stored time of day does not affect
    // the checks.
    QString born(const QString& name)
    {
        return db.scalar(SqlText::format("select csrqi from tjian_ryuan where xming='%s'", name)).toDateTime()
            .date().toString("yyyy-MM-dd");
    }
    int unit = 0;
};

}  // namespace

TEST(DateFromSheetText, TheFormsSheetsShow)
{
    struct Case {
        const char* text;
        const char* date;  // empty: not a date
    };
    // A bare number such as 31219 is read as a day serial, and its fraction (31219.75) is dropped.
    // Two-digit years come out as 1985 for 85 and 2024 for 24. 21/6/1985 can only be day-first
    // because there is no month 21. 6/6/1985 reads the same either way, while 5/6/1985 is refused.
    const Case cases[] = {
        {"1985-06-21", "1985-06-21"}, {"1985/6/21", "1985-06-21"}, {"1985.6.21", "1985-06-21"},
        {"1985年6月21日", "1985-06-21"}, {"19850621", "1985-06-21"}, {"1985-06-21 00:00:00", "1985-06-21"},
        {" 1985-6-21 8:30 ", "1985-06-21"}, {"31219", "1985-06-21"}, {"31219.75", "1985-06-21"},
        {"21/6/1985", "1985-06-21"}, {"6/21/1985", "1985-06-21"}, {"6-21-85", "1985-06-21"},
        {"21-Jun-85", "1985-06-21"}, {"21-Jun-1985", "1985-06-21"}, {"5-Jan-24", "2024-01-05"},
        {"5/6/1985", ""},   // day and month cannot be told apart
        {"6/6/1985", "1985-06-06"},
        {"1985-02-30", ""}, {"19851321", ""}, {"三十五", ""}, {"abc", ""}, {"0", ""}, {"-5", ""},
        {"9999999", ""}, {"1985-06", ""}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto d = DateFromSheetText(QString::fromUtf8(c.text));
        // An empty expected date means no date at all. The streamed d-> is evaluated only when the
        // expectation fails, which is exactly when d holds a value.
        if (*c.date)
            EXPECT_EQ(d.value_or(QDate()).toString("yyyy-MM-dd"), QString::fromUtf8(c.date));
        else
            EXPECT_FALSE(d.has_value()) << d->toString("yyyy-MM-dd").toStdString();
    }
}

TEST_F(StaffImport, RowsUpToTheFirstWithColumnsOneToFiveEmpty)
{
    // Fourteen empty cells, matching Header's width.
    QStringList onlyFirst(14);
    onlyFirst[0] = "7";
    QStringList endRow(14);
    endRow[5] = "40";  // beyond column 5: the list still ends here
    // Sheet rows: the header, 张三, a row with only its first cell, the end row, then a row after
    // the end that must be skipped.
    const Sheet s = sheetOf({Header, person("张三", "1985-06-21"), onlyFirst, endRow, person("不导入", "")});
    const StaffImportResult r = ImportStaff(db.connection(), unit, s);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // 张三 and the first-cell-only row are both imported; the end row and everything after it are
    // not.
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(r.message, "全部人员导入成功！");
    EXPECT_EQ(count(SqlText::format("select count(*) from tjian_ryuan where dwid=%d", unit)), 2);
    EXPECT_EQ(count("select count(*) from tjian_ryuan where xming='不导入'"), 0);

    // Ordering by id makes row 0 张三 and row 1 the near-empty row.
    const auto rs = db.query(SqlText::format(
        "select zdybhao, xming, xbie, nling, sfzhao, hyzkuang, fzu, sji, pyjma, djbzhi from tjian_ryuan "
        "where dwid=%d order by id", unit));
    EXPECT_EQ(rs.value(0, "zdybhao").toString(), "B01");
    EXPECT_EQ(rs.value(0, "nling").toInteger(), 30);
    EXPECT_EQ(rs.value(0, "sfzhao").toString(), "330102198001010011");
    // The expected ZS are the initials of the pinyin for 张三.
    EXPECT_EQ(rs.value(0, "pyjma").toString(), "ZS");
    EXPECT_EQ(rs.value(0, "djbzhi").toInteger(), 0);
    EXPECT_EQ(born("张三"), "1985-06-21");
    // Only column 1 filled: a staff row whose imported fields are all empty.
    for (const char* f : {"zdybhao", "xming", "xbie", "nling", "sfzhao", "hyzkuang", "fzu", "sji"})
        EXPECT_TRUE(rs.value(1, f).isNull()) << f;

    // A sheet whose second row is empty in columns 1 to 5 imports nobody and says so as success.
    const StaffImportResult none = ImportStaff(db.connection(), unit, sheetOf({Header, endRow, person("李四", "")}));
    // The end row directly after the header stops the import before any person is added, yet the
    // result is still ok.
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.imported, 0);
    EXPECT_EQ(none.message, "全部人员导入成功！");
}

TEST_F(StaffImport, ARowThatCannotBeReadAddsNobodyAndNamesTheRow)
{
    struct Case {
        const char* what;
        QStringList bad;
        const char* message;
    };
    // Row 3 counts from the header as row 1, so the good row is 2 and the bad row is 3. For the
    // overlong name only the message prefix is checked.
    const Case cases[] = {
        {"unreadable date", person("王五", "1985-13-01"),
         "导入过程中出现错误：第 3 行：出生日期“1985-13-01”不是正确的日期，请写成如 1985-06-21 的形式！"},
        {"age that is no number", person("王五", "", "三十"), "导入过程中出现错误：第 3 行：年龄“三十”不是正确的数字！"},
        {"name longer than its column", person(QString(30, QChar(0x738B)), ""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StaffImportResult r = ImportStaff(db.connection(), unit, sheetOf({Header, person("张三", ""), c.bad}));
        EXPECT_FALSE(r.ok);
        if (*c.message)
            EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        else
            EXPECT_TRUE(r.message.startsWith("导入过程中出现错误：第 3 行：")) << r.message.toStdString();
        // The good row before it is not left behind to be imported twice.
        EXPECT_EQ(count("select count(*) from tjian_ryuan where dwid<>0"), 0);
    }
}

TEST_F(StaffImport, TheSameListFromEveryKindOfFile)
{
    // The program folder doubles as the place where the generated files are written.
    const QString dir = db.programFolder();
    // The .xls a unit sends: a date cell, a bare day serial and a text date.
    const QString xls = QStringLiteral(TJ_TEST_DATA_DIR "/registration/staff_import.xls");
    // .xlsx written here: dates typed as text become date cells, a number stays a number.
    Sheet x = sheetOf({Header, person("王小明", "1989-01-01"), person("O'Neil 李", "34773"),
                       person("赵六", "1983/7/9")});
    tj::sheet::writeXlsx(x, dir + "/staff.xlsx");
    // Tab-separated text, UTF-8 with a byte-order mark and GBK.
    QString text;
    // The text files hold plain dates, with tab-separated cells and CRLF line ends.
    for (const auto& row : {Header, person("王小明", "1989-01-01"), person("O'Neil 李", "1995-03-15"),
                            person("赵六", "1983-07-09")})
        text += row.join('\t') + "\r\n";
    // Returns the full path that is then handed to ImportStaffFile. EXPECT is used here, so a
    // failed open is reported but the test goes on.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // GB18030 encodes every character the GBK file needs.
    QStringEncoder gbk("GB18030");
    const QString utf8 = write("staff_utf8.txt", "\xEF\xBB\xBF" + text.toUtf8());
    const QString gbkFile = write("staff_gbk.txt", QByteArray(gbk(text)));

    for (const QString& path : {xls, dir + "/staff.xlsx", utf8, gbkFile}) {
        SCOPED_TRACE(path.toStdString());
        // Emptying the table makes each file's import count alone and keeps born()'s name lookups
        // unique.
        db.execute("delete from tjian_ryuan");
        const StaffImportResult r = ImportStaffFile(db.connection(), unit, path);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.imported, 3);
        EXPECT_EQ(born("王小明"), "1989-01-01");
        EXPECT_EQ(born("O'Neil 李"), "1995-03-15");
        EXPECT_EQ(born("赵六"), "1983-07-09");
        // Here count() returns the nling value itself, not a row count. The quote is doubled
        // inside the SQL literal, and the .xls file carries age 29 for this person.
        EXPECT_EQ(count("select nling from tjian_ryuan where xming='O''Neil 李'"), path == xls ? 29 : 30);
    }
    // After the loop the table holds only the rows from the last file, the GBK text.
    const auto rs = db.query("select zdybhao, sfzhao, dzhi, fzu from tjian_ryuan order by id");
    EXPECT_EQ(rs.value(0, "sfzhao").toString(), "330102198001010011");

    // A file that does not exist comes back as a failed result with the usual error prefix.
    const StaffImportResult missing = ImportStaffFile(db.connection(), unit, dir + "/none.xls");
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.message.startsWith("导入过程中出现错误：")) << missing.message.toStdString();
}
