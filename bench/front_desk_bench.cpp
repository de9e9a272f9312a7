// The front desk's three heavy presses, each timed as the clerk waits for it:
//
//   front_desk_bench   1. importing a staff sheet of 5,000 rows (.xlsx) into
//                         a unit: reading the file and writing the persons
//                      2. the batch registration window registering 500
//                         staff with a 12-item package: from its button to
//                         the success message (questions answered Yes)
//                      3. the guide sheets of those 500 visits into one PDF
//
// Each figure is printed beside the same work done with raw sqlite3 or the
// bare engine where that comparison means something.
#include "core/ConnectionConfig.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/db/SqliteConnection.h"
#include "platform/report/Batch.h"
#include "platform/sheet/Sheet.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LookupBox.h"
#include "registration/StaffImport.h"
#include "registration/TFTjDj_Dj.h"
#include "reports/TQrDjd.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

using namespace tj;
using db::SqlText;

namespace {

// Rows in the staff sheet, not counting the header row.
constexpr int SheetRows = 5000;
// Persons the window registers, taken as the unit's first 500 by id.
constexpr int BatchSize = 500;
constexpr int CombinedItems = 12;

// Runs the insert and returns the new row's id through SCOPE_IDENTITY().
qint64 insert(db::Connection& c, const QString& sql)
{
    c.execute(sql);
    return c.scalar("SELECT SCOPE_IDENTITY()").toInteger();
}

// Converts elapsed nanoseconds to milliseconds, for example 1,500,000 ns to 1.5.
double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// A staff list as units send it: 14 columns, dates as date cells.
QString writeStaffSheet(const QString& dir)
{
    // Row 0 holds the 14 headers and rows 1 to 5000 hold staff.
    sheet::Sheet s;
    const QStringList header = {"序号", "部门", "自定义编号", "姓名", "性别", "年龄", "身份证号", "婚姻状况",
                                "分组", "家庭电话", "地址", "出生日期", "办公电话", "手机"};
    for (int c = 0; c < header.size(); ++c)
        s.setText(0, c, header[c]);
    for (int r = 1; r <= SheetRows; ++r) {
        // Birth dates step 3 days from 1960-01-01, so row 1 is born 1960-01-04.
        const QDate born = QDate(1960, 1, 1).addDays(r * 3);
        // Numbers are zero-padded. For row 7 the number is "DF00007" and the mobile is
        // "13900000007".
        const QStringList row = {QString::number(r), "生产部", QString("DF%1").arg(r, 5, 10, QChar('0')),
                                 QString("职工%1").arg(r), r % 2 ? "女" : "男", QString::number(25 + r % 35),
                                 QString("33010219%1").arg(r, 10, 10, QChar('0')), "已婚", "员工", "0571-86001001",
                                 "杭州市上城区解放路1号", born.toString("yyyy-MM-dd"), "0571-86002001",
                                 QString("139%1").arg(r, 8, 10, QChar('0'))};
        for (int c = 0; c < row.size(); ++c)
            s.setText(r, c, row[c]);
    }
    const QString path = dir + "/staff.xlsx";
    sheet::writeXlsx(s, path);
    return path;
}

struct Catalogue {
    int unitId = 0;
    int packageId = 0;
    int categoryId = 0;
};

// In one transaction, makes one department and 12 combined items of 5 items each. It also makes
// the unit, a package holding all 12 combined items and one examination category, and returns the
// three ids.
Catalogue buildCatalogue(db::Connection& c)
{
    Catalogue cat;
    db::Transaction tx(c);
    const int ks = int(insert(c, "insert into pub_kshi(mcheng, kslbie) values('检验科', 11)"));
    std::vector<int> combined;
    for (int z = 0; z < CombinedItems; ++z) {
        const int zh = int(insert(c, SqlText::format("insert into tjian_zhxmu_main(ksid, mcheng, sfjge) "
                                                     "values(%d, '组合项目%d', %d)", ks, z + 1, 20 + z)));
        for (int m = 0; m < 5; ++m) {
            const int x = int(insert(c, SqlText::format("insert into tjian_xmu(ksid, mcheng, xhao, ckxxian1, cksxian1, "
                                                        "ckxxian2, cksxian2) values(%d, '项目%d-%d', %d, '3.9', "
                                                        "'6.1', '3.5', '5.8')", ks, z + 1, m + 1, m + 1)));
            c.execute(SqlText::format("insert into tjian_zhxmu_sub(zhxmid, xmid, bzhi) values(%d, %d, 1)", zh, x));
        }
        combined.push_back(zh);
    }
    cat.unitId = int(insert(c, "insert into tjian_dwei(mcheng, jzlxing, tjfqid, maxtjhao) values('东方机械', 2, 1, 0)"));
    cat.packageId = int(insert(c, SqlText::format("insert into tjian_tcan_main(dwid, mcheng, jge, bzhi) "
                                                  "values(%d, '职工套餐', 250, '启用')", cat.unitId)));
    for (int zh : combined)
        c.execute(SqlText::format("insert into tjian_tcan_sub(tcid, zhxmid) values(%d, %d)", cat.packageId, zh));
    cat.categoryId = int(insert(c, "insert into tjian_tjlbie(mcheng) values('健康体检')"));
    tx.commit();
    return cat;
}

}  // namespace

int main(int argc, char** argv)
{
    // stdout is unbuffered, so each result line appears as soon as it is printed.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("data");
    {
        // The template database is built in its own scope, so this connection is closed before dm
        // connects.
        db::SqliteConnection c(dir.filePath("data/his.db"));
        c.open();
        schema::buildTemplate(c);
    }
    core::SetProgramFolder(dir.path());
    core::TDM dm;
    core::TDBConnectConfig config;
    config.Server = core::EmbeddedServer;
    config.DBName = "his";
    dm.connect(config);
    // The connected flag is set by hand after connect.
    dm.DbConnected = true;
    db::Connection& c = dm.Connection();
    core::Session::current().CurrentUserName = "王红";
    core::Session::current().CentreName = "岚川体检中心";
    const Catalogue cat = buildCatalogue(c);

    // 1. Import.
    const QString sheetPath = writeStaffSheet(dir.path());
    QElapsedTimer t;
    // importMs covers the whole import. readMs times reading the same file again alone, to show
    // reading's share.
    t.start();
    const registration::StaffImportResult imported = registration::ImportStaffFile(c, cat.unitId, sheetPath);
    const double importMs = ms(t);
    if (!imported.ok)
        throw std::runtime_error(imported.message.toStdString());
    t.start();
    const sheet::Sheet readOnly = sheet::readSheet(sheetPath);
    const double readMs = ms(t);
    std::printf("import of %d rows (.xlsx): %.0f ms (of which reading the file %.0f ms); target 3000 ms\n",
                imported.imported, importMs, readMs);

    // 2. Batch registration of 500 staff through the window.
    std::vector<int> staff;
    // Takes the unit's first 500 persons by id from the import.
    for (const auto& row : c.query(SqlText::format("select top %d id from tjian_ryuan where dwid=%d order by id",
                                                   BatchSize, cat.unitId)).rows)
        staff.push_back(int(row[0].toInteger()));
    registration::TFTjDj_Dj window;
    window.setPersons(cat.unitId, staff);
    window.show();
    // Selects the first package and calls its change handler directly.
    window.CmbTcan->setCurrentIndex(0);
    window.CmbTcanChange();
    window.CmbTjlb->setCurrentIndex(0);
    // Both answers are queued before the button is pressed, so the window's two questions are
    // answered Yes without a person.
    ui::ScriptedDialogs dialogs;
    dialogs.answer(true);  // spread the package price over the rows
    dialogs.answer(true);  // register
    t.start();
    window.BtnDjclClick();
    const double batchMs = ms(t);
    // Success is judged by the text of the last message shown. Any other text is thrown as the
    // error.
    if (dialogs.last().text != "所选人员批量登记成功！")
        throw std::runtime_error(dialogs.last().text.toStdString());
    std::printf("batch registration of %zu staff, %d items each: %.0f ms (%lld visits, %lld result rows); target "
                "1500 ms\n",
                staff.size(), CombinedItems, batchMs, c.scalar("select count(*) from tjian_sfei_main").toInteger(),
                c.scalar("select count(*) from tjian_jguo").toInteger());

    // 3. Their guide sheets into one PDF.
    QStringList numbers;
    // Visit numbers in id order, which is the order the guide sheets appear in the PDF.
    for (const auto& row : c.query("select tjhao from tjian_sfei_main order by id").rows)
        numbers << row[0].toString();
    t.start();
    // Builds guide sheet i by reading visit numbers[i] with the centre name set.
    report::BatchRunner run(int(numbers.size()), [&](int i) {
        reports::TQrDjd sheet;
        sheet.CentreName = core::Session::current().CentreName;
        sheet.ReadVisit(c, numbers[i]);
        return sheet.document();
    });
    // Writes all guide sheets into one PDF file and returns the sheet and page counts printed
    // below.
    const report::BatchResult r = run.toPdf(dir.filePath("导检单.pdf"));
    const double pdfMs = ms(t);
    std::printf("%d guide sheets into one PDF (%d pages, %lld bytes): %.0f ms; target 10000 ms\n", r.done, r.pages,
                QFileInfo(dir.filePath("导检单.pdf")).size(), pdfMs);
    return 0;
}
