/*
 * Adds the visit and person columns by calling the grid's own add methods one at a time, not
 * through a shared table. Each function then puts a "共 %d 条" count under its key column and sorts
 * by it. The visit list also allows several rows to be selected.
 */
#include "reports/VisitLists.h"

#include "platform/ui/DataGrid.h"

namespace tj::reports {

namespace {
// One format shared by both time columns, so 登记时间 and 体检时间 read alike.
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
}

void AddVisitColumns(ui::DataGrid& grid)
{
    grid.addColumn(QStringLiteral("tjztai"), QStringLiteral("状态"), 50);
    grid.addCheckColumn(QStringLiteral("jgbzhi"), QStringLiteral("结果"), 40);
    grid.addCheckColumn(QStringLiteral("zjbzhi"), QStringLiteral("总检"), 40);
    // addColumn returns the new column's index, which is kept for the footer count and the sort
    // below.
    const int number = grid.addColumn(QStringLiteral("tjhao"), QStringLiteral("体检号"), 90);
    grid.addColumn(QStringLiteral("zdybhao"), QStringLiteral("自定义编号"), 90);
    grid.addColumn(QStringLiteral("xming"), QStringLiteral("姓名"), 80);
    grid.addColumn(QStringLiteral("xbie"), QStringLiteral("性别"), 40);
    grid.addColumn(QStringLiteral("nling"), QStringLiteral("年龄"), 40);
    grid.addColumn(QStringLiteral("rylbmcheng"), QStringLiteral("人员类别"), 80);
    grid.addColumn(QStringLiteral("dwmcheng"), QStringLiteral("单位"), 180);
    // The two time columns differ only in field and caption, so they are built from a pair list
    // with the shared width of 140 and the date-time format.
    for (const auto& [field, caption] : {std::pair{"sfsjian", "登记时间"}, std::pair{"tjsjian", "体检时间"}}) {
        ui::GridColumn c;
        // Field names are ASCII and read as Latin-1. Captions are UTF-8 literals and must be read
        // as UTF-8, or the Chinese text would come out garbled.
        c.field = QString::fromLatin1(field);
        c.caption = QString::fromUtf8(caption);
        c.width = 140;
        c.format = DateTimeFormat;
        grid.addColumn(c);
    }
    grid.addSummary({number, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 条")});
    grid.sortBy(number);
    grid.setMultiSelect(true);
}

void AddPersonColumns(ui::DataGrid& grid, db::Query& units, db::Query& categories)
{
    const int id = grid.addColumn(QStringLiteral("id"), QStringLiteral("档案号"), 60);
    grid.addColumn(QStringLiteral("xming"), QStringLiteral("姓名"), 80);
    grid.addColumn(QStringLiteral("xbie"), QStringLiteral("性别"), 40);
    ui::GridColumn born;
    born.field = QStringLiteral("csrqi");
    born.caption = QStringLiteral("出生日期");
    born.width = 90;
    born.format = QStringLiteral("yyyy-MM-dd");
    grid.addColumn(born);
    grid.addColumn(QStringLiteral("nling"), QStringLiteral("年龄"), 40);
    // Shows the mcheng of the units row whose id equals the row's dwid.
    grid.addLookupColumn(QStringLiteral("dwid"), QStringLiteral("所属单位"), units, QStringLiteral("id"),
                         QStringLiteral("mcheng"), 180);
    // Twenty-two plain text fields, each added at width 80 in this order, between 所属单位 and 人员类别.
    const std::pair<const char*, const char*> texts[] = {
        {"fzu", "分组"},         {"zdybhao", "自定义编号"}, {"whcdu", "文化程度"},  {"hyzkuang", "婚姻状况"},
        {"mzu", "民族"},         {"xxing", "血型"},         {"sfzhao", "身份证号"}, {"jtdhua", "家庭电话"},
        {"bgdhua", "办公电话"},  {"sji", "手机"},           {"yxiang", "邮箱"},     {"jguan", "籍贯"},
        {"dzhi", "地址"},        {"ybian", "邮编"},         {"gzdwei", "工作单位"}, {"dlqkuang", "煅练情况"},
        {"ysqkuang", "饮食情况"}, {"yan", "烟"},            {"jiu", "酒"},          {"jwbing", "既往病"},
        {"jzbing", "家族病"},    {"pyjma", "拼音简码"},
    };
    for (const auto& [field, caption] : texts)
        grid.addColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 80);
    grid.addLookupColumn(QStringLiteral("rylbid"), QStringLiteral("人员类别"), categories, QStringLiteral("id"),
                         QStringLiteral("mcheng"), 80);
    grid.addSummary({id, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 条")});
    grid.sortBy(id);
}

}  // namespace tj::reports
