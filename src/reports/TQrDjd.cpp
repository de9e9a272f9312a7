/*
 * Makes the guide sheet for one visit. ReadVisit loads the person's fields and the names of the
 * visit's items into members; layout() turns them into an A4 ReportLayout, and document() lays it
 * out, so ReadVisit has to come first. The layout has a title with a barcode of the number, item
 * boxes three to a row, a summary of instructions and a footer with the print time. LogGuideSheet
 * records a printed sheet, and PrintDocuments previews or prints any number of documents.
 */
#include "reports/TQrDjd.h"

#include "core/ServerClock.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/report/Batch.h"
#include "platform/report/Output.h"

#include <memory>

namespace tj::reports {

using db::SqlText;
using namespace report;

namespace {

// 210 mm less two 10 mm margins; every x in the bands is measured from the left margin, so Width
// is the right edge.
constexpr double Width = 190;  // A4 less 10 mm on either side

// The rows are the sub rows with hsbzhi 1 of a main row with zxbzhi 0 for the given tjhao;
// OpenItems keeps only mcheng.
const char* const ItemSql =
    "select c.sfxybben, c.mcheng, c.lcyyi, c.tsxxi, c.sfjge from tjian_sfei_sub a   inner join tjian_sfei_main b on "
    "b.id=a.sfid   inner join tjian_zhxmu_main c on c.id=a.zhxmid where b.zxbzhi=0 and a.hsbzhi=1 and b.tjhao='%s' ";

}  // namespace

// Each string is one printed line of the summary. Points 4 and 5 run over two strings each, so the
// continuation lines carry no number.
QStringList GuideSheetInstructions()
{
    return {QStringLiteral("1、请您先做空腹项目的检查：抽血、腹部彩超。"),
            QStringLiteral("2、胃功能检查需要在空腹2小时未进食的情况下进行检查。"),
            QStringLiteral("3、糖尿病、高血压、心脏病等慢性病患者请将平时服用的药物携带备用。"),
            QStringLiteral("4、怀孕或可能已经怀孕的女性受检者，请事先告知医护人员，勿做X光检查、宫颈刮片检"),
            QStringLiteral("查；同时经期者，请勿做妇科及尿液检查。"),
            QStringLiteral("5、彩超（B超）检查：男士前列腺检查；女士子宫附件检查请憋尿。不建议未婚者进行阴"),
            QStringLiteral("部彩超检查。")};
}

// The list is cleared first, so reading another visit replaces the items rather than adding to
// them. The name column is found by name, not by position.
void TQrDjd::OpenItems(db::Connection& c, const QString& tjhao)
{
    Items.clear();
    const db::ResultSet rs = c.query(SqlText::format(ItemSql, tjhao));
    const int name = rs.columnIndex(QStringLiteral("mcheng"));
    for (const auto& row : rs.rows)
        Items << row[name].toString();
}

// When tjhao matches no row, the four person fields keep their earlier values; the items are read
// either way.
void TQrDjd::ReadVisit(db::Connection& c, const QString& tjhao)
{
    Tjhao = tjhao;
    const db::ResultSet rs = c.query(SqlText::format(
        "select b.xming, b.xbie, b.nling, c.mcheng from tjian_sfei_main a   inner join tjian_ryuan b on b.id=a.ryid   "
        "inner join tjian_dwei c on c.id=b.dwid where a.tjhao='%s' ",
        tjhao));
    if (!rs.isEmpty()) {
        Xming = rs.rows[0][0].toString();
        Xbie = rs.rows[0][1].toString();
        Nling = rs.rows[0][2].toString();
        Dwmcheng = rs.rows[0][3].toString();
    }
    OpenItems(c, tjhao);
}

ReportLayout TQrDjd::layout() const
{
    ReportLayout L;
    L.name = QStringLiteral("导检单 ") + Tjhao;
    L.paper = QPageSize::A4;
    L.marginsMm = QMarginsF(10, 10, 10, 10);

    const QFont heading = makeFont(QStringLiteral("微软雅黑"), 26, true);
    const QFont label12 = makeFont(QStringLiteral("宋体"), 12);
    const QFont number = makeFont(QStringLiteral("宋体"), 22, true);
    const QFont label14 = makeFont(QStringLiteral("宋体"), 14);
    const QFont itemFont = makeFont(QStringLiteral("宋体"), 12);
    const QFont noteFont = makeFont(QStringLiteral("宋体"), 10.5);
    const QFont footFont = makeFont(QStringLiteral("宋体"), 9);

    // Title: centre and heading, the number framed at the right with its
    // barcode under the heading, the person's line and a rule.
    Band& t = L.title;
    // The heading sits on either side of x 105: the centre name is right-aligned in 0–104 and 导检单
    // is left-aligned from 106. The framed box spans 148–190, ending at Width, and holds the label
    // and the number. The barcode, at 96–146, lies under the heading and left of the box.
    t.add(Item::label({0, 0, 104, 14}, CentreName, heading, Qt::AlignRight | Qt::AlignVCenter));
    t.add(Item::label({106, 0, 40, 14}, QStringLiteral("导检单"), heading, Qt::AlignLeft | Qt::AlignVCenter));
    t.add(Item::box({148, 0, 42, 24}, 0.3));
    t.add(Item::label({149, 1, 40, 7}, QStringLiteral("体检号："), label12, Qt::AlignLeft | Qt::AlignVCenter));
    t.add(Item::label({149, 9, 40, 13}, Tjhao, number, Qt::AlignCenter));
    const QString code = Tjhao;
    // The number is copied into the closure, so the barcode does not read this object after
    // layout() has returned.
    t.add(Item::barcode({96, 15, 50, 14}, [code](const Context&) { return code; }, {.showText = false}));
    const double py = 32, ph = 8;
    const std::pair<QString, QString> person[] = {{QStringLiteral("姓名："), Xming},
                                                 {QStringLiteral("性别："), Xbie},
                                                 {QStringLiteral("年龄："), Nling},
                                                 {QStringLiteral("单位："), Dwmcheng}};
    // Labels are 18 mm wide at x 0, 52, 86 and 120, and each value follows at x + 18. Name fills
    // 18–52, sex 70–86, age 104–120 and unit 138–190, so each value ends where the next label
    // starts and the unit ends at Width.
    const double labelX[] = {0, 52, 86, 120}, valueW[] = {34, 16, 16, 52};
    for (int i = 0; i < 4; ++i) {
        t.add(Item::label({labelX[i], py, 18, ph}, person[i].first, label14, Qt::AlignRight | Qt::AlignVCenter));
        t.add(Item::label({labelX[i] + 18, py, valueW[i], ph}, person[i].second, label14,
                          Qt::AlignLeft | Qt::AlignVCenter));
    }
    // The rule sits at y 42 (32 + 8 + 2), and the band ends 2 mm below it, at 44.
    t.add(Item::line({0, py + ph + 2}, {Width, py + ph + 2}, 0.4));
    t.height = py + ph + 4;

    // Detail: three framed boxes a line, only those with an item shown.
    auto rows = std::make_shared<TableDataSource>(QStringList{QStringLiteral("i1"), QStringLiteral("i2"),
                                                              QStringLiteral("i3")});
    // Items go three to a row, and value() yields an empty string past the end: 7 items give 3
    // rows, the last holding only the seventh item.
    for (int i = 0; i < Items.size(); i += 3)
        rows->addRow({Items.value(i), Items.value(i + 1), Items.value(i + 2)});
    DataBand items;
    // The shared pointer held by the closure keeps the table alive for as long as the band can ask
    // for it.
    items.source = [rows](const Context&) { return rows.get(); };
    items.printWhenEmpty = true;
    const double boxW = 60, gap = 5, boxH = 11;
    // Boxes start at x 0, 65 and 130 and are 60 wide, so the third ends at 190. The showIf drops a
    // box whose field is empty, so a short last row shows no blank frames.
    for (int k = 0; k < 3; ++k) {
        const QString field = QStringLiteral("i%1").arg(k + 1);
        items.detail.add(Item::field({k * (boxW + gap), 1.5, boxW, boxH}, field, itemFont, Qt::AlignCenter)
                             .framed()
                             .showIf([field](const Context& c) { return !c.text(field).isEmpty(); }));
    }
    items.detail.height = boxH + 3;
    L.data.push_back(std::move(items));

    // Summary, kept on one page: the instructions beside their heading
    // written downwards.
    Band& s = L.summary;
    const QStringList lines = GuideSheetInstructions();
    const double lineH = 6.5, top = 4;
    s.add(Item::line({0, 1}, {Width, 1}, 0.3));
    const QString head = QStringLiteral("体检须知");
    for (int i = 0; i < head.size(); ++i)
        s.add(Item::label({0, top + i * 8, 10, 8}, head.mid(i, 1), makeFont(QStringLiteral("宋体"), 14, true),
                          Qt::AlignCenter));
    // With 7 lines this is max(45.5, 32) = 45.5 mm, and the band becomes 4 + 45.5 + 2 = 51.5 mm.
    // The four heading characters take 8 mm each and set the height only when there are fewer than
    // 5 instruction lines.
    const double textH = std::max(lines.size() * lineH, head.size() * 8.0);
    Item grey = Item::line({12, top}, {12, top + textH}, 0.2);
    grey.pen.setColor(Qt::gray);
    s.add(grey);
    for (int i = 0; i < lines.size(); ++i)
        s.add(Item::label({15, top + i * lineH, Width - 15, lineH}, lines[i], noteFont, Qt::AlignLeft | Qt::AlignVCenter));
    s.height = top + textH + 2;

    // Page footer: a rule and the time of printing.
    const QDateTime printed = PrintTime.isValid() ? PrintTime : core::SessionClock::now();
    L.pageFooter.add(Item::line({0, 1}, {Width, 1}, 0.3));
    L.pageFooter.add(Item::label({0, 2, Width, 6},
                                 QStringLiteral("打印时间：") + printed.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                 footFont, Qt::AlignLeft | Qt::AlignVCenter));
    L.pageFooter.height = 8;
    return L;
}

Document TQrDjd::document() const
{
    return layoutReport(layout());
}

// Inserts one row per call, with no check for an earlier one.
void LogGuideSheet(db::Connection& c, const QString& tjhao)
{
    c.execute(SqlText::format("insert into tjian_dy_djdan(tjhao) values('%s') ", tjhao));
}

// A count of zero or less returns 0 without doing anything. With preview, each document is shown
// in turn and after(i) follows each one; the result is count. Otherwise all documents go to the
// default printer as one job that stops at the first failure. The progress dialog appears only for
// more than one document. The first failure's reason is thrown as ReportError; with no failure,
// the runner's done count is returned.
int PrintDocuments(int count, const std::function<Document(int)>& make, bool preview,
                   const std::function<void(int)>& after, const QString& jobName, QWidget* parent)
{
    if (count <= 0)
        return 0;
    if (preview) {
        for (int i = 0; i < count; ++i) {
            outputDocument(make(i), Output::Preview, {}, parent);
            if (after)
                after(i);
        }
        return count;
    }
    BatchRunner run(count, make);
    run.stopAtFirstFailure();
    if (after)
        run.afterEach(after);
    if (count > 1)
        run.withProgress(progressDialog(parent, QStringLiteral("正在打印……")));
    const BatchResult r = run.toDefaultPrinter(jobName);
    if (!r.failures.empty())
        throw ReportError(r.failures.front().reason);
    return r.done;
}

}  // namespace tj::reports
