/*
 * Keeps one table of every visit-list column (field, caption, width, flags) and builds grids from
 * it. AddVisitColumns looks each requested field up in that table and adds the columns in the
 * caller's order, and VisitListFields names the usual twelve. AddReportVisitColumns and
 * AddPersonColumns then add the footer count, the sort and, for visits, multiple selection.
 */
#include "reports/VisitColumns.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/GridColumns.h"

#include <stdexcept>

namespace tj::reports {

namespace {
// Searches the static table in order. The returned reference points into a function-local static
// array, so it stays valid after the call. An unknown field counts as a programming error and
// throws std::logic_error with the field's name.
const ui::ColumnDef& columnOf(const QString& field)
{
    using ui::ColumnDef;
    // Every column carries this read-only flag except dytjhao, which is hidden instead.
    constexpr int fixed = ColumnDef::ReadOnly;
    static const ColumnDef columns[] = {
        {"tjztai", "状态", 50, fixed},
        {"jgbzhi", "结果", 40, ColumnDef::Check | fixed},
        {"zjbzhi", "总检", 40, ColumnDef::Check | fixed},
        {"tjhao", "体检号", 90, ColumnDef::Numbered | fixed},
        {"id", "收费流水号", 80, ColumnDef::Whole | fixed},
        {"zdybhao", "自定义编号", 90, fixed},
        {"xming", "姓名", 80, fixed},
        {"xbie", "性别", 40, fixed},
        {"nling", "年龄", 40, ColumnDef::Whole | fixed},
        {"rylbmcheng", "人员类别", 80, fixed},
        {"ssje", "实收金额", 80, ColumnDef::Money | fixed},
        {"dwmcheng", "单位", 170, fixed},
        {"sfsjian", "登记时间", 135, ColumnDef::DateTime | fixed},
        {"tjsjian", "体检时间", 135, ColumnDef::DateTime | fixed},
        {"ryid", "人员编号", 70, ColumnDef::Whole | fixed},
        {"tjlbmcheng", "体检类别", 80, fixed},
        {"dytjhao", "打印体检号", 80, ColumnDef::Hidden},
    };
    for (const ColumnDef& c : columns)
        if (c.field == field)
            return c;
    // Reached only when no entry matches exactly, e.g. "tjhao " with a trailing space.
    throw std::logic_error("unknown visit list field: " + field.toStdString());
}
}  // namespace

void AddVisitColumns(ui::DataGrid* grid, const QStringList& fields)
{
    // All fields are looked up before any column is added, so an unknown field throws while the
    // grid is still untouched. A field named twice is added twice.
    std::vector<ui::ColumnDef> columns;
    for (const QString& f : fields)
        columns.push_back(columnOf(f));
    ui::AddColumns(*grid, columns);
}

QStringList VisitListFields()
{
    // The table's order without id (收费流水号), ssje (实收金额), ryid, tjlbmcheng and dytjhao: twelve
    // fields in all.
    return {QStringLiteral("tjztai"),  QStringLiteral("jgbzhi"),     QStringLiteral("zjbzhi"),
            QStringLiteral("tjhao"),   QStringLiteral("zdybhao"),    QStringLiteral("xming"),
            QStringLiteral("xbie"),    QStringLiteral("nling"),      QStringLiteral("rylbmcheng"),
            QStringLiteral("dwmcheng"), QStringLiteral("sfsjian"),   QStringLiteral("tjsjian")};
}

void AddReportVisitColumns(ui::DataGrid* grid)
{
    AddVisitColumns(grid, VisitListFields());
    // tjhao is one of VisitListFields, so this index names a real column for the footer count and
    // the sort.
    const int number = grid->columnIndex(QStringLiteral("tjhao"));
    grid->addSummary({number, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    grid->sortBy(number);
    grid->setMultiSelect(true);
}

void AddPersonColumns(ui::DataGrid* grid, db::Query& units, db::Query& categories)
{
    using ui::ColumnDef;
    // These columns are given inline, not taken from the table above. The returned index is used
    // for the footer count and the sort. dwid and rylbid show names drawn from the units and
    // categories queries.
    const int idColumn = ui::AddColumns(*grid, {{"id", "档案号", 60},
                                                {"xming", "姓名", 70},
                                                {"xbie", "性别", 40},
                                                {"csrqi", "出生日期", 85, ColumnDef::Date},
                                                {"nling", "年龄", 40},
                                                {"dwid", "所属单位", 150, ColumnDef::Text, &units},
                                                {"fzu", "分组", 50},
                                                {"zdybhao", "自定义编号", 80},
                                                {"whcdu", "文化程度", 70},
                                                {"hyzkuang", "婚姻状况", 70},
                                                {"mzu", "民族", 50},
                                                {"xxing", "血型", 50},
                                                {"sfzhao", "身份证号", 150},
                                                {"jtdhua", "家庭电话", 100},
                                                {"bgdhua", "办公电话", 100},
                                                {"sji", "手机", 100},
                                                {"yxiang", "邮箱", 120},
                                                {"jguan", "籍贯", 80},
                                                {"dzhi", "地址", 160},
                                                {"ybian", "邮编", 60},
                                                {"gzdwei", "工作单位", 140},
                                                {"dlqkuang", "煅练情况", 100},
                                                {"ysqkuang", "饮食情况", 100},
                                                {"yan", "烟", 60},
                                                {"jiu", "酒", 60},
                                                {"jwbing", "既往病", 120},
                                                {"jzbing", "家族病", 120},
                                                {"pyjma", "拼音简码", 70},
                                                {"rylbid", "人员类别", 80, ColumnDef::Text, &categories}});
    // The footer counts persons under that column as a bare "%d", the same as the visit list.
    grid->addSummary({idColumn, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    grid->sortBy(idColumn);
}

}  // namespace tj::reports
