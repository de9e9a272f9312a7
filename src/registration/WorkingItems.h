// The working item table of a registration: the combined items chosen for
// the visit being registered, with their list price, discount factor,
// received amount and reduction. It is a temporary table on the shared
// connection that the registration windows' grids edit; the functions here
// create it, fill it from a package, total it and spread a typed package
// price over its rows.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/WorkingTable.h"

#include <QString>
#include <optional>
#include <vector>

namespace tj::registration {

// Which working table: the group windows share #tjian_tjdj, the individual
// window has #tjian_sjdj (with department name and hint columns).
enum class WorkingTable { Group, Individual };

// "#tjian_tjdj" or "#tjian_sjdj".
QString WorkingTableName(WorkingTable table);

// One row of a working table, read in id order.
struct WorkingItem {
    int id = 0;
    int zhxmid = 0;
    QString mcheng;
    db::Currency sfjge;   // list price
    db::Currency zkou;    // discount factor, 1 = full price
    db::Currency ssje;    // received
    db::Currency yhje;    // reduction
};

struct ItemTotals {
    db::Currency itemPrice;  // sum of sfjge: the divisor of the price spreading
    db::Currency received;   // sum of ssje, shown as 实收合计
    db::Currency reduction;  // sum of yhje, shown as 优惠金额
};

// The columns of a working item table, in their order.
std::vector<db::WorkingColumn> WorkingItemColumns(WorkingTable table);

// A working item table with the data set the windows' grids show and edit
// ("select * from #tjian_tjdj order by id "); posts go to the table by id.
class WorkingItemTable : public db::WorkingTable {
public:
    // (Inside the class the base's name hides the enum of the same name.)
    using Which = registration::WorkingTable;
    WorkingItemTable(db::Connection& c, Which which);
    Which which() const { return which_; }

private:
    Which which_;
};

// Drops any earlier copy of the working table and creates it empty.
void CreateWorkingTable(db::Connection& c, WorkingTable table);

// Replaces the group working table by the combined items of a package (each
// at full price) and returns the package price and the new totals.
struct PackageLoad {
    db::Currency packagePrice;  // tjian_tcan_main.jge, for the 套餐价格 box
    ItemTotals totals;
};
PackageLoad LoadPackageItems(db::Connection& c, int packageId);

// Individual working table: appends a package's combined items, or one
// combined item, at full price (with department name and hint). A combined
// item already chosen is not added a second time (it would be charged
// twice): the package adds only its items not yet there and returns how
// many it added; the single item returns false when it was there already.
int AddPackageToIndividualItems(db::Connection& c, int packageId);
bool AddCombinedItemToIndividualItems(db::Connection& c, int zhxmid);
// Shown when every item to add is chosen already.
extern const QString DuplicateItemMessage;  // "此项目已经存在，不要重复添加！"

std::vector<WorkingItem> ReadWorkingItems(db::Connection& c, WorkingTable table);
// The same for any table with these columns (the add dialog's #tjian_zjxm).
std::vector<WorkingItem> ReadWorkingItems(db::Connection& c, const QString& tableName);
// Makes the group working table again with these rows, in their order
// (what a window read before another window filled the same table).
void RestoreGroupWorkingItems(db::Connection& c, const std::vector<WorkingItem>& items);
ItemTotals TotalsOf(const std::vector<WorkingItem>& items);
ItemTotals RecomputeTotals(db::Connection& c, WorkingTable table);

// An amount typed into a price box: empty or unreadable text counts as 0.
// Full-width digits of a Chinese input method are read too.
db::Currency AmountFromBoxText(const QString& text);

// Amounts exact to four decimals: a × b and a ÷ b, rounded half away from zero.
db::Currency Times(db::Currency a, db::Currency b);
db::Currency Divided(db::Currency a, db::Currency b);

// The amounts of one row after the operator typed into it (the Enter key of
// the batch registration and of adding items).
struct RowAmounts {
    db::Currency zkou;
    db::Currency ssje;
    db::Currency yhje;
};
// A discount factor typed for a row of list price `price`: received price ×
// factor, reduction the rest. Nothing for a factor outside 0..1.
std::optional<RowAmounts> DiscountEntered(db::Currency price, db::Currency factor);
// A received amount typed: the factor follows (1 for a free row), the
// reduction is the difference (negative above the list price).
RowAmounts ReceivedEntered(db::Currency price, db::Currency received);
extern const QString DiscountRangeMessage;  // "超出范围（0~1），请重新输入！"
// Why a text typed into a cell of the item grids with discounts (batch
// registration, adding items) is refused: a discount outside 0..1 gives
// DiscountRangeMessage; empty when it is taken. (The grid itself refuses
// text that is no number.)
QString ItemCellRefusal(const QString& field, const QString& text);

// The rows whose received amount exceeds price × factor, or whose reduction
// exceeds price − received, by more than 0.01 (only an excess counts): the
// first such row (0-based) and its message "第 %d 行：..." with the row
// counted from 1; nothing when every row holds.
struct RowFault {
    int row = -1;
    QString message;
};
std::optional<RowFault> CheckWorkingItems(const std::vector<WorkingItem>& items);

// The spreading itself, on rows in id order: the difference between the
// received total and the typed price is shared out in proportion to the
// list prices, each share cut toward zero to whole hundredths, the last row
// taking what is left; zero-priced rows keep 0 at full price. Shares are
// added to the reductions the rows already carry.
std::vector<WorkingItem> SpreadPrice(std::vector<WorkingItem> items, db::Currency typedPrice,
                                     db::Currency receivedTotal, db::Currency itemPriceTotal);

// Spreads the typed package price over the rows of the working table and
// writes them back; returns the new totals (the received total then equals
// the typed price, so a second call finds nothing left to spread).
ItemTotals SpreadPackagePrice(db::Connection& c, WorkingTable table, db::Currency typedPrice,
                              db::Currency receivedTotal, db::Currency itemPriceTotal);

}  // namespace tj::registration
