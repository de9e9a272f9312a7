// Grid printing: the sheet laid out from a grid, the template, and the print
// window's save, open, print and desktop-spreadsheet commands.
#include "platform/sheet/ReportTemplate.h"
#include "platform/sheet/SheetPrinter.h"
#include "platform/ui/Dialogs.h"
#include "reports/PrintGridView.h"
#include "reports/TPrintForm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tj;
using namespace tj::reports;
using sheet::CellRange;
using sheet::HAlign;

namespace {

QString templatePath()
{
    return QString(TJ_RUNTIME_DIR) + "/Report/报表.xlsx";
}

// A staff list: 体检号, 姓名, 已检 (boolean), 内部编号 (hidden), 金额.
struct StaffGrid {
    // grid keeps a pointer to model, so model is declared first: members are destroyed in reverse
    // order, so the grid source goes before the model it reads.
    QStandardItemModel model{0, 5};
    std::unique_ptr<ModelGridSource> grid;

    // Row r holds 体检号 "1-(r+1)", 已检 true on even r, 内部编号 9000+r and 金额 10.5*(r+1) with two
    // decimals; for example, r=2 gives "1-3", checked, "9002", "31.50". The summaries are handed
    // on to the grid source unchanged.
    explicit StaffGrid(int rows, std::vector<PrintGridSummary> summaries = {})
    {
        for (int r = 0; r < rows; ++r) {
            QList<QStandardItem*> items;
            items << new QStandardItem(QString("1-%1").arg(r + 1)) << new QStandardItem(QString("姓名%1").arg(r + 1));
            auto* done = new QStandardItem;
            // The boolean sits in EditRole; the expected sheet shows it written as "√" for true
            // and left empty for false.
            done->setData(r % 2 == 0, Qt::EditRole);
            items << done << new QStandardItem(QString::number(9000 + r)) << new QStandardItem(QString::asprintf("%.2f", 10.5 * (r + 1)));
            model.appendRow(items);
        }
        // Each entry maps a model column to its caption, width and two flags; the third flag is
        // false only for 内部编号, which comes out hidden with width 0, and the fourth is set only on
        // the boolean 已检 column.
        grid = std::make_unique<ModelGridSource>(
            &model,
            std::vector<ModelGridSource::Column>{{0, {"体检号", 80, true, false}},
                                                 {1, {"姓名", 60, true, false}},
                                                 {2, {"已检", 40, true, true}},
                                                 {3, {"内部编号", 50, false, false}},
                                                 {4, {"金额", 70, true, false}}},
            std::move(summaries));
    }
};

}  // namespace

TEST(PrintGridView, SheetLayoutFollowsTheGrid)
{
    // The 金额 summary "63.00" is the sum 10.50+21.00+31.50 of the three rows.
    StaffGrid g(3, {{0, "共 3 条"}, {4, "63.00"}});
    sheet::Sheet s = sheet::readSheet(templatePath());
    FillSheetFromGrid(s, *g.grid, "单位个人列表", "当前单位：测试公司");

    // Rows run title (0), subtitle (1), captions (2), data from 3, then the totals row at 3+rows,
    // here row 6.
    std::vector<QStringList> expected{
        {"单位个人列表", "", "", "", ""},
        {"当前单位：测试公司", "", "", "", ""},
        {"体检号", "姓名", "已检", "内部编号", "金额"},
        {"1-1", "姓名1", "√", "9000", "10.50"},
        {"1-2", "姓名2", "", "9001", "21.00"},
        {"1-3", "姓名3", "√", "9002", "31.50"},
        {"共 3 条", "", "", "", "63.00"},  // a summary on the first column overwrites 合计
    };
    EXPECT_EQ(s.texts(), expected);
    // Asking any cell of the title or subtitle row returns the same merge across all five grid
    // columns.
    EXPECT_EQ(s.mergeAt(0, 4), CellRange::of(0, 0, 0, 4));
    EXPECT_EQ(s.mergeAt(1, 3), CellRange::of(1, 0, 1, 4));
    EXPECT_EQ(s.format(0, 0).align, HAlign::Center);
    EXPECT_EQ(s.format(1, 0).align, HAlign::Left);
    // Grid widths are scaled by 35, so 80 becomes 2800; the hidden column gets 0 whatever its grid
    // width.
    EXPECT_EQ(s.columnWidth(0), 80 * 35);
    EXPECT_EQ(s.columnWidth(2), 40 * 35);
    EXPECT_EQ(s.columnWidth(3), 0);
    EXPECT_TRUE(s.isColumnHidden(3));
    // The print area covers exactly the filled block, rows 0 to 6 and columns 0 to 4.
    EXPECT_EQ(s.printArea(), CellRange::of(0, 0, 6, 4));
    EXPECT_EQ(s.rowCount(), 7);
    EXPECT_EQ(s.columnCount(), 5);
}

TEST(PrintGridView, EmptyGridPutsTotalsUnderTheCaptions)
{
    // With no rows and no summaries, the totals row falls straight under the captions at row 3 and
    // keeps its 合计 text.
    StaffGrid g(0);
    sheet::Sheet s = sheet::readSheet(templatePath());
    FillSheetFromGrid(s, *g.grid, "单位列表", QString());
    EXPECT_EQ(s.text(3, 0), "合计");
    EXPECT_EQ(s.rowCount(), 4);
    EXPECT_EQ(s.printArea(), CellRange::of(0, 0, 3, 4));
}

TEST(PrintGridView, MissingTemplateFailsBeforeTheWindowShows)
{
    TPrintForm form;
    // A missing template throws SheetError from loadTemplate, and the window is never shown.
    EXPECT_THROW(form.loadTemplate("/nonexistent/Report/报表.xlsx"), sheet::SheetError);
    EXPECT_FALSE(form.isVisible());
}

TEST(PrintGridView, ShippedTemplateIsTheGeneratedOne)
{
    // The shipped workbook is compared field by field with the one makeReportTemplate builds; the
    // left margin in millimetres is a double, hence the 0.01 tolerance.
    sheet::Sheet shipped = sheet::readSheet(QString(TJ_TEST_DATA_DIR) + "/../../resources/Report/报表.xlsx");
    sheet::Sheet made = sheet::makeReportTemplate();
    EXPECT_EQ(shipped.pageSetup().paper, made.pageSetup().paper);
    EXPECT_EQ(shipped.pageSetup().landscape, made.pageSetup().landscape);
    EXPECT_EQ(shipped.pageSetup().footer, made.pageSetup().footer);
    EXPECT_EQ(shipped.pageSetup().centerHorizontally, made.pageSetup().centerHorizontally);
    EXPECT_NEAR(shipped.pageSetup().marginsMm.left(), made.pageSetup().marginsMm.left(), 0.01);
    EXPECT_EQ(shipped.printTitleRows(), made.printTitleRows());
    EXPECT_EQ(shipped.format(0, 0), made.format(0, 0));
    EXPECT_EQ(shipped.format(2, 7), made.format(2, 7));
    EXPECT_EQ(shipped.texts(), made.texts());
}

TEST(PrintForm, SaveAppendsTheExtensionOfTheChosenFilter)
{
    QTemporaryDir dir;
    StaffGrid g(2);
    TPrintForm form;
    form.loadTemplate(templatePath());
    FillSheetFromGrid(form.sheet(), *g.grid, "列表", "");
    // Filter 0 writes .xlsx, 1 tab text and 2 HTML; the extension is added only when the typed
    // name has none, so "e.dat" keeps its name but is still written as text by its filter.
    struct Case {
        const char* typed;
        int filter;
        const char* written;
    } cases[] = {{"a", 1, "a.txt"}, {"b", 2, "b.html"}, {"c", 0, "c.xlsx"}, {"d.xlsx", 0, "d.xlsx"}, {"e.dat", 1, "e.dat"}};
    for (const auto& c : cases) {
        QString typed = dir.filePath(c.typed);
        // The save dialog is replaced by a lambda returning path and filter; it captures typed by
        // reference, so each pass sets typed before the click.
        form.saveDialog = [&] { return std::pair{typed, c.filter}; };
        form.BtnSaveClick();
        EXPECT_TRUE(QFile::exists(dir.filePath(c.written))) << c.written;
    }
    // Adding the extension means nothing is ever written under the bare typed name.
    EXPECT_FALSE(QFile::exists(dir.filePath("a")));
    EXPECT_EQ(sheet::readSheet(dir.filePath("a.txt")).texts(), form.sheet().texts());
    EXPECT_EQ(sheet::readSheet(dir.filePath("c.xlsx")).texts(), form.sheet().texts());
    EXPECT_EQ(sheet::readSheet(dir.filePath("e.dat")).texts(), form.sheet().texts());  // text, by its filter
    QFile html(dir.filePath("b.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    // The HTML export carries the sheet's title "列表" as the page title.
    EXPECT_TRUE(QString::fromUtf8(html.readAll()).contains("<title>列表</title>"));
}

TEST(PrintForm, SavingOverAnExistingFileAfterAddingTheExtensionAsksFirst)
{
    QTemporaryDir dir;
    // ScriptedDialogs answers the overwrite question in place of a real dialog; answer(false)
    // declines it.
    ui::ScriptedDialogs dialogs;
    TPrintForm form;
    form.sheet().setText(0, 0, "新");
    QFile old(dir.filePath("a.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("旧");
    old.close();
    dialogs.answer(false);
    // A declined overwrite returns an empty path and leaves the old file as it was; an accepted
    // one returns the path with the extension added.
    EXPECT_TRUE(form.SaveAs(dir.filePath("a"), 1).isEmpty());
    EXPECT_EQ(sheet::readSheet(dir.filePath("a.txt")).text(0, 0), "旧");
    dialogs.answer(true);
    EXPECT_EQ(form.SaveAs(dir.filePath("a"), 1), dir.filePath("a.txt"));
    EXPECT_EQ(sheet::readSheet(dir.filePath("a.txt")).text(0, 0), "新");
}

TEST(PrintForm, ExcelCopiesAreTemporaryAndRemovedOnClose)
{
    StaffGrid g(2);
    TPrintForm form;
    form.loadTemplate(templatePath());
    FillSheetFromGrid(form.sheet(), *g.grid, "列表", "");
    QStringList opened;
    // openExternally is replaced so each copy is recorded instead of launched.
    form.openExternally = [&](const QString& p) {
        opened << p;
        return true;
    };
    form.BtnExcelClick();
    form.BtnExcelClick();
    ASSERT_EQ(opened.size(), 2);
    // Each click writes a fresh copy, and tempFileName names the latest one.
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_EQ(form.tempFileName(), opened[1]);
    for (const QString& p : opened) {
        // Copies are named Rep….xlsx in the system temp folder and hold the same texts as the
        // sheet.
        EXPECT_TRUE(QFileInfo(p).fileName().startsWith("Rep"));
        EXPECT_TRUE(p.endsWith(".xlsx"));
        EXPECT_EQ(QFileInfo(p).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_EQ(sheet::readSheet(p).texts(), form.sheet().texts());
        EXPECT_FALSE(QFile::exists(p.chopped(5)));  // no file left under the name without extension
    }
    // Closing the window deletes every copy it made and empties its list of temp files.
    form.reject();
    for (const QString& p : opened) EXPECT_FALSE(QFile::exists(p)) << p.toStdString();
    EXPECT_TRUE(form.tempFiles().isEmpty());
}

// Without a program for spreadsheets the desktop's opener does nothing;
// the clerk is told so, and how to save the sheet instead.
TEST(PrintForm, ExcelWithoutASpreadsheetProgramSaysHowToSave)
{
    ui::ScriptedDialogs dialogs;
    StaffGrid g(1);
    TPrintForm form;
    form.loadTemplate(templatePath());
    FillSheetFromGrid(form.sheet(), *g.grid, "列表", "");
    // The desktop's table of programs, empty: nothing is installed.
    QTemporaryDir desktop;
    // Pointing the XDG folders at an empty temporary directory leaves the desktop opener with no
    // program for .xlsx; XDG_CURRENT_DESKTOP is put back after the click only if it had a value.
    for (const char* var : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
        qputenv(var, desktop.path().toLocal8Bit());
    const QByteArray session = qgetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("XDG_CURRENT_DESKTOP");
    form.BtnExcelClick();
    for (const char* var : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
        qunsetenv(var);
    if (!session.isEmpty())
        qputenv("XDG_CURRENT_DESKTOP", session);
    // Exactly one message, the form's NoSpreadsheetProgramMessage, which tells the clerk to use
    // 另存为.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().text, TPrintForm::NoSpreadsheetProgramMessage);
    EXPECT_EQ(dialogs.last().caption, "提示信息");
    EXPECT_TRUE(dialogs.last().text.contains("另存为"));
    // The copy made for the program is still removed with the window.
    ASSERT_FALSE(form.tempFileName().isEmpty());
    form.reject();
    EXPECT_FALSE(QFile::exists(form.tempFileName()));

    // A program that opens it: nothing to say.
    TPrintForm opened;
    opened.openExternally = [](const QString&) { return true; };
    dialogs.clear();
    opened.BtnExcelClick();
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(PrintForm, PrintErrorsShowTheMessageExceptCancel)
{
    ui::ScriptedDialogs dialogs;
    TPrintForm form;
    bool askedDialog = false;
    // The printer hook gets the state of the 显示打印对话框 action and throws to simulate a failure; a
    // SheetError saying "Operation canceled" shows nothing.
    form.printer = [&](bool showDialog) {
        askedDialog = showDialog;
        throw sheet::SheetError("Operation canceled");
    };
    form.BtnPrintClick();
    EXPECT_TRUE(askedDialog);  // "显示打印对话框" is checked at start
    EXPECT_TRUE(dialogs.shown().empty());

    // With the action unchecked the hook gets false, and any other error shows the fixed error
    // text with an error icon.
    form.action("显示打印对话框")->setChecked(false);
    form.printer = [&](bool showDialog) {
        askedDialog = showDialog;
        throw sheet::SheetError("无法启动打印机");
    };
    form.BtnPrintClick();
    EXPECT_FALSE(askedDialog);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().text, "打印时出错，请检查打印机是否正确连接");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Error);
}

TEST(PrintForm, OpeningReadsSpreadsheetsAndRefusesOtherFiles)
{
    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
    TPrintForm form;
    form.loadTemplate(templatePath());
    sheet::Sheet staff;
    staff.setText(0, 0, "姓名");
    staff.setText(1, 0, "张三");
    // writeText stores the sheet as tab-separated text, which BtnOpenClick reads back into the
    // form.
    sheet::writeText(staff, dir.filePath("staff.txt"));
    QFile bin(dir.filePath("photo.xls"));
    ASSERT_TRUE(bin.open(QIODevice::WriteOnly));
    // These bytes are not a spreadsheet, though the file carries an .xls name.
    bin.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    bin.close();

    dialogs.chooseFile(dir.filePath("staff.txt"));
    form.BtnOpenClick();
    EXPECT_EQ(form.sheet().texts(), staff.texts());
    EXPECT_TRUE(dialogs.shown().empty());

    dialogs.chooseFile(dir.filePath("photo.xls"));
    form.BtnOpenClick();
    // The refused file is still recorded as the last one opened, while the sheet from staff.txt
    // stays in place.
    EXPECT_EQ(form.lastOpenedFile(), dir.filePath("photo.xls"));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().text,
              "文件类型不正确,无法打开文件\n文件不是电子表格，请选择 Excel 工作簿（.xls、.xlsx）或制表符分隔的文本文件。");
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
    EXPECT_EQ(form.sheet().texts(), staff.texts());  // the sheet is kept
}

TEST(PrintForm, PasteIsEnabledOnlyAfterCopy)
{
    TPrintForm form;
    // Both paste actions start disabled and 粘贴 turns on once 复制 has run on a selection.
    form.show();
    EXPECT_FALSE(form.action("粘贴")->isEnabled());
    EXPECT_FALSE(form.action("选择性粘贴")->isEnabled());
    form.sheet().setText(0, 0, "甲");
    form.showSheet();
    // One cell is copied from (0,0) and pasted into (2,1).
    form.view()->select(CellRange::of(0, 0, 0, 0));
    form.action("复制")->trigger();
    EXPECT_TRUE(form.action("粘贴")->isEnabled());
    form.view()->select(CellRange::of(2, 1, 2, 1));
    form.action("粘贴")->trigger();
    EXPECT_EQ(form.sheet().text(2, 1), "甲");
    form.hide();
}

TEST(PrintForm, GridPrintRendersToPdf)
{
    // 120 rows with a count summary on the first column, laid out on the template, paginate to 3
    // pages.
    StaffGrid g(120, {{0, "共 120 条"}});
    sheet::Sheet s = sheet::readSheet(templatePath());
    FillSheetFromGrid(s, *g.grid, "单位个人列表", "2024-01-01 至 2024-01-31");
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("grid.pdf"));
    // applyPageSetup runs before printSheet so the PDF printer uses the sheet's page setup.
    sheet::applyPageSetup(s, printer);
    sheet::printSheet(s, printer);
    QFile f(dir.filePath("grid.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The page count comes from paginate, not from the PDF itself.
    EXPECT_EQ(int(sheet::paginate(s).size()), 3);
    // Setting TJ_KEEP_PDF to a folder keeps a copy of the PDF there after the temporary directory
    // is gone.
    if (qEnvironmentVariableIsSet("TJ_KEEP_PDF")) QFile::copy(f.fileName(), qEnvironmentVariable("TJ_KEEP_PDF") + "/grid.pdf");
}
