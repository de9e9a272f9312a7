// The columns of the lists of persons and of their visits that several
// windows show (report printing, report query, centralised result entry).
#pragma once

namespace tj::db {
class Query;
}
namespace tj::ui {
class DataGrid;
}

namespace tj::reports {

// 状态, 结果, 总检, 体检号 (sorted ascending), 自定义编号, 姓名, 性别, 年龄,
// 人员类别, 单位, 登记时间, 体检时间 over the fields tjztai, jgbzhi, zjbzhi,
// tjhao, zdybhao, xming, xbie, nling, rylbmcheng, dwmcheng, sfsjian,
// tjsjian; the count in the footer; several rows selectable.
void AddVisitColumns(ui::DataGrid& grid);

// The fields of tjian_ryuan from 档案号 (id, sorted ascending) to 拼音简码,
// then 人员类别; the unit and the category shown by name from the lists
// given (tjian_dwei and tjian_rylbie, key id); the count in the footer.
void AddPersonColumns(ui::DataGrid& grid, db::Query& units, db::Query& categories);

}  // namespace tj::reports
