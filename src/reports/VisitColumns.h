// The columns of the lists of visits (adding and removing items, cancelling
// numbers, the archive's visit history, the unit payment, report printing
// and the report query) and of persons: each field with its caption, width
// and kind, so the lists show a field alike.
#pragma once

#include <QStringList>

namespace tj::db {
class Query;
}
namespace tj::ui {
class DataGrid;
}

namespace tj::reports {

// Adds the columns of the fields, in the order given: tjztai 状态, jgbzhi 结果,
// zjbzhi 总检, tjhao 体检号, id 收费流水号, zdybhao 自定义编号, xming 姓名,
// xbie 性别, nling 年龄, rylbmcheng 人员类别, ssje 实收金额, dwmcheng 单位,
// sfsjian 登记时间, tjsjian 体检时间, ryid 人员编号, tjlbmcheng 体检类别, and
// dytjhao (the printed number, hidden).
void AddVisitColumns(ui::DataGrid* grid, const QStringList& fields);

// The usual list: 状态 to 体检时间 (without 收费流水号 and 实收金额).
QStringList VisitListFields();

// The usual list as the report windows show it: sorted by 体检号, the count
// in the footer, several rows selectable.
void AddReportVisitColumns(ui::DataGrid* grid);

// The fields of tjian_ryuan from 档案号 (id, sorted ascending) to 拼音简码,
// then 人员类别; the unit and the category shown by name from the lists
// given (tjian_dwei and tjian_rylbie, key id); the count in the footer.
void AddPersonColumns(ui::DataGrid* grid, db::Query& units, db::Query& categories);

}  // namespace tj::reports
