#include "reports/VisitColumns.h"

#include "platform/ui/DataGrid.h"

#include <stdexcept>

namespace tj::reports {

namespace {
ui::GridColumn columnOf(const QString& field)
{
    struct Entry {
        const char* field;
        const char* caption;
        int width;
        ui::GridColumn::Kind kind;
        const char* format;
        bool right;
    };
    using K = ui::GridColumn::Kind;
    static const Entry entries[] = {
        {"tjztai", "状态", 50, K::Text, "", false},
        {"jgbzhi", "结果", 40, K::Check, "", false},
        {"zjbzhi", "总检", 40, K::Check, "", false},
        {"tjhao", "体检号", 90, K::Text, "", false},
        {"id", "收费流水号", 80, K::Text, "", true},
        {"zdybhao", "自定义编号", 90, K::Text, "", false},
        {"xming", "姓名", 80, K::Text, "", false},
        {"xbie", "性别", 40, K::Text, "", false},
        {"nling", "年龄", 40, K::Text, "", true},
        {"rylbmcheng", "人员类别", 80, K::Text, "", false},
        {"ssje", "实收金额", 80, K::Text, "%.2f", true},
        {"dwmcheng", "单位", 170, K::Text, "", false},
        {"sfsjian", "登记时间", 135, K::Text, "yyyy-MM-dd hh:mm:ss", false},
        {"tjsjian", "体检时间", 135, K::Text, "yyyy-MM-dd hh:mm:ss", false},
        {"ryid", "人员编号", 70, K::Text, "", true},
    };
    for (const Entry& s : entries) {
        if (field != QLatin1String(s.field))
            continue;
        ui::GridColumn c;
        c.field = field;
        c.caption = QString::fromUtf8(s.caption);
        c.width = s.width;
        c.kind = s.kind;
        c.format = QString::fromUtf8(s.format);
        if (s.right)
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.editable = false;
        return c;
    }
    throw std::logic_error("unknown visit list field: " + field.toStdString());
}
}  // namespace

void AddVisitColumns(ui::DataGrid* grid, const QStringList& fields)
{
    for (const QString& f : fields)
        grid->addColumn(columnOf(f));
}

QStringList VisitListFields()
{
    return {QStringLiteral("tjztai"),  QStringLiteral("jgbzhi"),     QStringLiteral("zjbzhi"),
            QStringLiteral("tjhao"),   QStringLiteral("zdybhao"),    QStringLiteral("xming"),
            QStringLiteral("xbie"),    QStringLiteral("nling"),      QStringLiteral("rylbmcheng"),
            QStringLiteral("dwmcheng"), QStringLiteral("sfsjian"),   QStringLiteral("tjsjian")};
}

void AddReportVisitColumns(ui::DataGrid* grid)
{
    AddVisitColumns(grid, VisitListFields());
    const int number = grid->columnIndex(QStringLiteral("tjhao"));
    grid->addSummary({number, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    grid->sortBy(number);
    grid->setMultiSelect(true);
}

void AddPersonColumns(ui::DataGrid* grid, db::Query& units, db::Query& categories)
{
    const int idColumn = grid->addColumn(QStringLiteral("id"), QStringLiteral("档案号"), 60);
    grid->addColumn(QStringLiteral("xming"), QStringLiteral("姓名"), 70);
    grid->addColumn(QStringLiteral("xbie"), QStringLiteral("性别"), 40);
    ui::GridColumn birth;
    birth.field = QStringLiteral("csrqi");
    birth.caption = QStringLiteral("出生日期");
    birth.width = 85;
    birth.format = QStringLiteral("yyyy-MM-dd");
    grid->addColumn(birth);
    grid->addColumn(QStringLiteral("nling"), QStringLiteral("年龄"), 40);
    grid->addLookupColumn(QStringLiteral("dwid"), QStringLiteral("所属单位"), units, QStringLiteral("id"),
                          QStringLiteral("mcheng"), 150);
    const struct {
        const char* field;
        const char* caption;
        int width;
    } texts[] = {{"fzu", "分组", 50},          {"zdybhao", "自定义编号", 80}, {"whcdu", "文化程度", 70},
                 {"hyzkuang", "婚姻状况", 70}, {"mzu", "民族", 50},           {"xxing", "血型", 50},
                 {"sfzhao", "身份证号", 150},  {"jtdhua", "家庭电话", 100},   {"bgdhua", "办公电话", 100},
                 {"sji", "手机", 100},         {"yxiang", "邮箱", 120},       {"jguan", "籍贯", 80},
                 {"dzhi", "地址", 160},        {"ybian", "邮编", 60},         {"gzdwei", "工作单位", 140},
                 {"dlqkuang", "煅练情况", 100}, {"ysqkuang", "饮食情况", 100}, {"yan", "烟", 60},
                 {"jiu", "酒", 60},            {"jwbing", "既往病", 120},     {"jzbing", "家族病", 120},
                 {"pyjma", "拼音简码", 70}};
    for (const auto& t : texts)
        grid->addColumn(QString::fromLatin1(t.field), QString::fromUtf8(t.caption), t.width);
    grid->addLookupColumn(QStringLiteral("rylbid"), QStringLiteral("人员类别"), categories, QStringLiteral("id"),
                          QStringLiteral("mcheng"), 80);
    grid->addSummary({idColumn, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    grid->sortBy(idColumn);
}

}  // namespace tj::reports
