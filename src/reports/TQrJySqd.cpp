/*
 * Builds the laboratory request form from the visit's data. OpenSections runs one master query for
 * the visit's categories, joined against the selection table #tjian_zhxmlb, then one detail query
 * per category, and stores the results in Sections. layout() copies Sections into two parallel
 * table sources: one band row per category, with nested item lines picked by that row's index.
 * CategorySelection creates and fills #tjian_zhxmlb, so it must exist on the same connection
 * before OpenSections runs.
 */
#include "reports/TQrJySqd.h"

#include "platform/db/SqlText.h"

#include <memory>

namespace tj::reports {

using db::SqlText;
using namespace report;

namespace {

// 190 mm is the A4 width of 210 mm less the two 10 mm margins set in layout().
constexpr double Width = 190;

// The derived table groups the selection by mcheng, so a category listed twice in #tjian_zhxmlb
// still yields one row. Only categories with bzhi=1 appear, and the outer group by returns each
// lbie once per visit.
const char* const MasterSql =
    "select c.lbie from tjian_sfei_sub a   inner join tjian_sfei_main b on b.id=a.sfid   inner join "
    "tjian_zhxmu_main c on c.id=a.zhxmid   inner join     (select mcheng from #tjian_zhxmlb where bzhi=1 group by "
    "mcheng) d on d.mcheng=c.lbie where b.zxbzhi=0 and a.hsbzhi=1 and b.tjhao='%s' and c.sfxybben='是' group by "
    "c.lbie ";
// Formatted with the number and one category from the master query; it joins no selection table
// and has no zxbzhi condition.
const char* const DetailSql =
    "select c.mcheng from tjian_sfei_sub a   inner join tjian_sfei_main b on b.id=a.sfid   inner join "
    "tjian_zhxmu_main c on c.id=a.zhxmid where a.hsbzhi=1 and b.tjhao='%s' and c.sfxybben='是' and c.lbie='%s' ";

// id is an identity column, so it records insert order, which the working table's "order by id"
// select follows.
std::vector<db::WorkingColumn> selectionColumns()
{
    return {db::IdentityColumn(QStringLiteral("id")), db::TextColumn(QStringLiteral("mcheng"), 100, true),
            db::Column(QStringLiteral("bzhi"), QStringLiteral("bit"), true)};
}

}  // namespace

// Tjhao is set and Sections cleared first, so a second call replaces the earlier visit's data. A
// visit with no matching category leaves Sections empty, and isEmpty() becomes true.
void TQrJySqd::OpenSections(db::Connection& c, const QString& tjhao)
{
    Tjhao = tjhao;
    Sections.clear();
    const db::ResultSet master = c.query(SqlText::format(MasterSql, tjhao));
    for (const auto& row : master.rows) {
        Section s;
        s.category = row[0].toString();
        const db::ResultSet detail = c.query(SqlText::format(DetailSql, tjhao, s.category));
        for (const auto& item : detail.rows)
            s.items << item[0].toString();
        Sections.push_back(std::move(s));
    }
}

ReportLayout TQrJySqd::layout() const
{
    ReportLayout L;
    L.name = QStringLiteral("检验申请单 ") + Tjhao;
    L.paper = QPageSize::A4;
    L.marginsMm = QMarginsF(10, 10, 10, 10);

    const QFont title = makeFont(QStringLiteral("微软雅黑"), 16);
    const QFont small = makeFont(QStringLiteral("宋体"), 9);
    const QFont number = makeFont(QStringLiteral("宋体"), 22, true);
    const QFont line10 = makeFont(QStringLiteral("宋体"), 10);

    // The sources are shared pointers captured by the band lambdas, so they outlive this call
    // along with the returned layout. Row i of categories pairs with (*items)[i].
    auto categories = std::make_shared<TableDataSource>(QStringList{QStringLiteral("lbie")});
    auto items = std::make_shared<std::vector<TableDataSource>>();
    for (const Section& s : Sections) {
        categories->addRow({s.category});
        TableDataSource rows(QStringList{QStringLiteral("mcheng")});
        for (const QString& item : s.items)
            rows.addRow({item});
        items->push_back(std::move(rows));
    }

    DataBand section;
    section.source = [categories](const Context&) { return categories.get(); };
    Band& d = section.detail;
    d.add(Item::label({0, 0, 100, 9}, CentreName, title, Qt::AlignRight | Qt::AlignVCenter));
    d.add(Item::computed({102, 0, 88, 9}, [](const Context& c) { return QStringLiteral("（%1）申请单").arg(c.text(QStringLiteral("lbie"))); },
                         title, Qt::AlignLeft | Qt::AlignVCenter));
    d.add(Item::box({0, 10, Width, 30}, 0.3));
    // Each caption takes 14 mm before its value; for example, 姓名 spans x 2–16 and its value 16–52.
    const std::pair<QString, QString> person[] = {
        {QStringLiteral("姓名："), Xming}, {QStringLiteral("性别："), Xbie}, {QStringLiteral("年龄："), Nling},
        {QStringLiteral("体检号："), Tjhao}};
    const double x[] = {2, 50, 80, 110}, w[] = {36, 16, 16, 30};
    for (int i = 0; i < 4; ++i) {
        d.add(Item::label({x[i], 11, 14, 6}, person[i].first, small, Qt::AlignRight | Qt::AlignVCenter));
        d.add(Item::label({x[i] + 14, 11, w[i], 6}, person[i].second, small, Qt::AlignLeft | Qt::AlignVCenter));
    }
    d.add(Item::label({136, 17, 52, 12}, Tjhao, number, Qt::AlignRight | Qt::AlignVCenter));
    const QString code = Tjhao;
    d.add(Item::barcode({80, 17, 54, 13}, [code](const Context&) { return code; }, {.showText = false}));
    Item dotted = Item::box({2, 19, 72, 10}, 0.2);
    dotted.pen.setStyle(Qt::DotLine);
    d.add(dotted);
    d.add(Item::label({4, 19, 16, 10}, QStringLiteral("标本号："), small, Qt::AlignLeft | Qt::AlignVCenter));
    d.add(Item::label({20, 19, 52, 10}, QStringLiteral("___________________"), small, Qt::AlignLeft | Qt::AlignVCenter));
    d.add(Item::line({0, 32}, {Width, 32}, 0.2));
    d.add(Item::label({8, 33, 60, 6}, QStringLiteral("申请项目"), line10, Qt::AlignLeft | Qt::AlignVCenter));
    d.add(Item::label({100, 33, 60, 6}, QStringLiteral("结果"), line10, Qt::AlignLeft | Qt::AlignVCenter));
    // 42 mm clears the 30 mm box at y 10–40 and the caption row at y 33–39.
    d.height = 42;

    DataBand lines;
    // parent.row is the current category's row index; an index out of range returns null, so no
    // item lines print.
    lines.source = [items](const Context& parent) {
        return parent.row >= 0 && parent.row < int(items->size()) ? &(*items)[std::size_t(parent.row)] : nullptr;
    };
    lines.detail.add(Item::label({2, 0, 5, 7}, QStringLiteral("※"), line10, Qt::AlignLeft | Qt::AlignVCenter));
    lines.detail.add(Item::field({8, 0, 62, 7}, QStringLiteral("mcheng"), line10, Qt::AlignLeft | Qt::AlignVCenter));
    lines.detail.add(Item::label({72, 0, Width - 72, 7},
                                 QStringLiteral("（___________________________________________________）"), line10,
                                 Qt::AlignLeft | Qt::AlignVCenter));
    lines.detail.height = 7;
    section.children.push_back(std::move(lines));

    // A cut line between the sections.
    Item cut = Item::line({0, 4}, {Width, 4}, 0.2, Qt::DashLine);
    // The footer follows each section's item lines, so a dashed cut line separates every pair of
    // sections.
    section.detailFooter.add(cut);
    section.detailFooter.height = 8;

    L.data.push_back(std::move(section));
    return L;
}

Document TQrJySqd::document() const
{
    return layoutReport(layout());
}

CategorySelection::CategorySelection(db::Connection& c)
    : db::WorkingTable(c, QStringLiteral("#tjian_zhxmlb"), selectionColumns(),
                       QStringLiteral("select * from #tjian_zhxmlb order by id"))
{
}

void CategorySelection::reset()
{
    // The table is created and filled before open(), so the first read already holds every
    // category.
    create();
    // Every category selected, in the dictionary's order on every backend.
    query().connection().execute(
        QStringLiteral("insert into #tjian_zhxmlb(mcheng, bzhi) select mcheng, 1 from tjian_zhxmu_lbie order by id "));
    open();
}

void CategorySelection::selectAll(bool on)
{
    // The update sets all rows at once, and open() then re-reads the table so the shown selection
    // matches.
    query().connection().execute(SqlText::format("update #tjian_zhxmlb set bzhi=%d ", on ? 1 : 0));
    open();
}

}  // namespace tj::reports
