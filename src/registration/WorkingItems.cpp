/*
 * Works with the temporary tables that hold chosen combined items: #tjian_tjdj for group visits
 * and #tjian_sjdj for individual ones. It creates them, fills them from a package or a single
 * item, reads them back as WorkingItem rows, rebuilds the group table, sums them and checks them.
 * Amounts are Currency values, multiplied and divided on raw integers through 128-bit
 * intermediates. DiscountEntered, ReceivedEntered and SpreadPrice keep each row's ssje close to
 * sfjge × zkou and its yhje equal to sfjge − ssje.
 */
#include "registration/WorkingItems.h"

#include "platform/db/SqlText.h"

// A signed 128-bit integer used only for the products in mulDivTrunc and mulDivRound.
__extension__ typedef __int128 tj_i128;

namespace tj::registration {

using db::Currency;
using db::SqlText;

namespace {

// A package's items come in the package's own order (its rows' ids), the
// order the working table's new ids keep and its grid shows, on every
// backend.
const char* const InsertPackageGroup =
    "insert into #tjian_tjdj(zhxmid, mcheng, sfjge, zkou, ssje, yhje) select a.id, a.mcheng, a.sfjge, 1, a.sfjge, 0 "
    "from tjian_zhxmu_main a   inner join tjian_tcan_sub b on b.zhxmid=a.id where b.tcid=%s order by b.id ";
// The not-exists clause skips items already chosen, so a package that overlaps earlier choices
// adds each item once. The department name comes from pub_kshi.
const char* const InsertPackageIndividual =
    "insert into #tjian_sjdj(zhxmid, mcheng, ksmcheng, tsxxi, sfjge, zkou, ssje, yhje) select a.id, a.mcheng, "
    "c.mcheng, a.tsxxi, a.sfjge, 1, a.sfjge, 0 from tjian_zhxmu_main a   inner join tjian_tcan_sub b on "
    "b.zhxmid=a.id   inner join pub_kshi c on c.id=a.ksid where b.tcid=%d "
    "and not exists (select * from #tjian_sjdj x where x.zhxmid=a.id) order by b.id ";
// A single combined item with its department name. AddCombinedItemToIndividualItems checks for
// duplicates before running it.
const char* const InsertItemIndividual =
    "insert into #tjian_sjdj(zhxmid, mcheng, ksmcheng, tsxxi, sfjge, zkou, ssje, yhje) select a.id, a.mcheng, "
    "b.mcheng, a.tsxxi, a.sfjge, 1, a.sfjge, 0 from tjian_zhxmu_main a   inner join pub_kshi b on b.id=a.ksid "
    "where a.id=%d ";

// a * b / d with the exact quotient truncated toward zero (128-bit
// intermediate, so large amounts cannot overflow).
qint64 mulDivTrunc(qint64 a, qint64 b, qint64 d)
{
    return qint64((tj_i128(a) * b) / d);
}

// a * b / d rounded half away from zero.
qint64 mulDivRound(qint64 a, qint64 b, qint64 d)
{
    // Rounds the quotient away from zero when the remainder is at least half the divisor. For
    // 7·1/2 the quotient 3 with remainder 1 becomes 4. For −7·1/2 the quotient −3 becomes −4,
    // because the signs of num and d differ.
    tj_i128 num = tj_i128(a) * b;
    tj_i128 q = num / d;
    tj_i128 r = num % d;
    tj_i128 absR = r < 0 ? -r : r;
    tj_i128 absD = d < 0 ? -tj_i128(d) : tj_i128(d);
    if (2 * absR >= absD)
        q += ((num < 0) != (d < 0)) ? -1 : 1;
    return qint64(q);
}

}  // namespace

const QString DuplicateItemMessage = QStringLiteral("此项目已经存在，不要重复添加！");
const QString DiscountRangeMessage = QStringLiteral("超出范围（0~1），请重新输入！");

QString WorkingTableName(WorkingTable table)
{
    // Any value other than Group gives the individual table.
    return table == WorkingTable::Group ? QStringLiteral("#tjian_tjdj") : QStringLiteral("#tjian_sjdj");
}

std::vector<db::WorkingColumn> WorkingItemColumns(WorkingTable table)
{
    // Every table starts with id, zhxmid and mcheng. The individual table adds ksmcheng and tsxxi.
    // Then come the four money columns that ReadWorkingItems reads by name.
    std::vector<db::WorkingColumn> columns = {db::IdentityColumn(QStringLiteral("id")),
                                              db::Column(QStringLiteral("zhxmid"), QStringLiteral("int"), true),
                                              db::TextColumn(QStringLiteral("mcheng"), 100, true)};
    if (table == WorkingTable::Individual) {
        columns.push_back(db::TextColumn(QStringLiteral("ksmcheng"), 200, true));
        columns.push_back(db::TextColumn(QStringLiteral("tsxxi"), 100));
    }
    for (const char* money : {"sfjge", "zkou", "ssje", "yhje"})
        columns.push_back(db::Column(QString::fromLatin1(money), QStringLiteral("money")));
    return columns;
}

// The select orders by id, so the rows come in insertion order, matching ReadWorkingItems.
WorkingItemTable::WorkingItemTable(db::Connection& c, Which which)
    : db::WorkingTable(c, WorkingTableName(which), WorkingItemColumns(which),
                       SqlText::format("select * from %s order by id ", WorkingTableName(which))),
      which_(which)
{
}

void CreateWorkingTable(db::Connection& c, WorkingTable table)
{
    // A temporary WorkingItemTable is built only to run create on the connection.
    WorkingItemTable(c, table).create();
}

PackageLoad LoadPackageItems(db::Connection& c, int packageId)
{
    PackageLoad load;
    // The package's own price is returned beside the item totals and is not spread here.
    // SpreadPackagePrice does that separately.
    load.packagePrice = c.scalar(SqlText::format("select jge from tjian_tcan_main where id=%d ", packageId)).toCurrency();
    CreateWorkingTable(c, WorkingTable::Group);
    c.execute(SqlText::format(InsertPackageGroup, QString::number(packageId)));
    load.totals = RecomputeTotals(c, WorkingTable::Group);
    return load;
}

int AddPackageToIndividualItems(db::Connection& c, int packageId)
{
    // Returns the value c.execute gives for this one insert.
    return c.execute(SqlText::format(InsertPackageIndividual, packageId));
}

bool AddCombinedItemToIndividualItems(db::Connection& c, int zhxmid)
{
    // An item already present returns false and inserts nothing.
    if (c.exists(SqlText::format("select * from #tjian_sjdj where zhxmid=%d ", zhxmid)))
        return false;
    c.execute(SqlText::format(InsertItemIndividual, zhxmid));
    return true;
}

std::vector<WorkingItem> ReadWorkingItems(db::Connection& c, WorkingTable table)
{
    return ReadWorkingItems(c, WorkingTableName(table));
}

std::vector<WorkingItem> ReadWorkingItems(db::Connection& c, const QString& tableName)
{
    // Columns are found by name, so any table with id, zhxmid, mcheng and the four money columns
    // can be read, such as #tjian_zjxm.
    const db::ResultSet rs = c.query(SqlText::format("select * from %s order by id ", tableName));
    const int iId = rs.columnIndex("id"), iZh = rs.columnIndex("zhxmid"), iMc = rs.columnIndex("mcheng"),
              iSf = rs.columnIndex("sfjge"), iZk = rs.columnIndex("zkou"), iSs = rs.columnIndex("ssje"),
              iYh = rs.columnIndex("yhje");
    std::vector<WorkingItem> items;
    items.reserve(rs.rows.size());
    for (const auto& row : rs.rows) {
        WorkingItem it;
        it.id = int(row[iId].toInteger());
        it.zhxmid = int(row[iZh].toInteger());
        it.mcheng = row[iMc].toString();
        it.sfjge = row[iSf].toCurrency();
        it.zkou = row[iZk].toCurrency();
        it.ssje = row[iSs].toCurrency();
        it.yhje = row[iYh].toCurrency();
        items.push_back(std::move(it));
    }
    return items;
}

void RestoreGroupWorkingItems(db::Connection& c, const std::vector<WorkingItem>& items)
{
    // Items are re-inserted in vector order and their own ids are not written, so the table gets
    // new ids in that order.
    CreateWorkingTable(c, WorkingTable::Group);
    for (const WorkingItem& it : items)
        c.execute(SqlText::format("insert into #tjian_tjdj(zhxmid, mcheng, sfjge, zkou, ssje, yhje) values(%d, '%s', %.4f, "
                                  "%.4f, %.4f, %.4f)",
                                  it.zhxmid, it.mcheng, it.sfjge, it.zkou, it.ssje, it.yhje));
}

ItemTotals TotalsOf(const std::vector<WorkingItem>& items)
{
    // Sums price, received and reduction. zkou is a ratio, so it is not summed, and an empty list
    // gives a default ItemTotals.
    ItemTotals t;
    for (const auto& it : items) {
        t.itemPrice += it.sfjge;
        t.received += it.ssje;
        t.reduction += it.yhje;
    }
    return t;
}

ItemTotals RecomputeTotals(db::Connection& c, WorkingTable table)
{
    return TotalsOf(ReadWorkingItems(c, table));
}

Currency AmountFromBoxText(const QString& text)
{
    // Tries decimal text with half-away rounding, then the general string parse, and falls back to
    // a default Currency when both fail.
    if (const auto typed = Currency::fromDecimalText(text, Currency::Rounding::HalfAwayFromZero))
        return *typed;
    return Currency::fromString(text).value_or(Currency());
}

Currency Times(Currency a, Currency b)
{
    // Multiplies the raw values and divides by Scale once with rounding, so 80 × 0.85 gives 68.
    return Currency::fromRaw(mulDivRound(a.raw(), b.raw(), Currency::Scale));
}

Currency Divided(Currency a, Currency b)
{
    // A zero divisor returns a default Currency instead of dividing. 60 / 80 gives 0.75.
    return b.isZero() ? Currency() : Currency::fromRaw(mulDivRound(a.raw(), Currency::Scale, b.raw()));
}

std::optional<RowAmounts> DiscountEntered(Currency price, Currency factor)
{
    // Factors outside 0 to 1 are refused with nullopt, the same range ItemCellRefusal checks.
    if (factor < Currency() || factor > Currency::fromInteger(1))
        return std::nullopt;
    const Currency received = Times(price, factor);
    return RowAmounts{factor, received, Times(price, Currency::fromInteger(1) - factor)};
}

QString ItemCellRefusal(const QString& field, const QString& text)
{
    if (field != QLatin1String("zkou"))
        return QString();
    const Currency factor = AmountFromBoxText(text);
    return factor < Currency() || factor > Currency::fromInteger(1) ? DiscountRangeMessage : QString();
}

RowAmounts ReceivedEntered(Currency price, Currency received)
{
    // A price of zero or below gets factor 1, avoiding division by zero. The reduction is still
    // price minus received.
    const Currency factor = price > Currency() ? Divided(received, price) : Currency::fromInteger(1);
    return RowAmounts{factor, received, price - received};
}

std::optional<RowFault> CheckWorkingItems(const std::vector<WorkingItem>& items)
{
    // A row is refused when ssje exceeds sfjge × zkou by more than this, or yhje exceeds sfjge −
    // ssje by more than this. With 100 × 0.8, an ssje of 80.02 is refused. The row index is
    // zero-based and the message shows it plus one.
    const Currency tolerance = Currency::fromRaw(100);  // 0.01
    for (std::size_t i = 0; i < items.size(); ++i) {
        const WorkingItem& it = items[i];
        const int shown = int(i) + 1;
        if (it.ssje - Times(it.sfjge, it.zkou) > tolerance)
            return RowFault{int(i), SqlText::format("第 %d 行：实收与应收和折扣的乘积不符，请检查！", shown)};
        if (it.yhje - (it.sfjge - it.ssje) > tolerance)
            return RowFault{int(i), SqlText::format("第 %d 行：优惠金额与应收和实收的差不符，请检查！", shown)};
    }
    return std::nullopt;
}

std::vector<WorkingItem> SpreadPrice(std::vector<WorkingItem> items, Currency typedPrice, Currency receivedTotal,
                                     Currency itemPriceTotal)
{
    // For example, prices 60 and 40 received in full (100) with 90 typed give r = 10.
    const Currency r = receivedTotal - typedPrice;  // > 0 reduction, < 0 surcharge
    Currency spread;                                // shared out so far
    // k counts the rows not yet passed, including the current one, so k ≤ 1 marks the last row.
    std::size_t k = items.size();
    for (auto& it : items) {
        // Zero-priced rows get no share, with ssje 0 and zkou 1, and they still count down k.
        if (it.sfjge.isZero()) {
            it.yhje = Currency();
            it.ssje = Currency();
            it.zkou = Currency::fromInteger(1);
        } else {
            Currency share;
            if (k <= 1) {
                // The last row takes whatever is left, so the shares add up to r exactly. In the
                // example, 60·10/100 = 6 for the first row, then 10 − 6 = 4 for the second, and
                // both rows end with zkou 0.9.
                share = r - spread;
            } else {
                // A total of zero can only come from prices that cancel out;
                // such rows get no proportional share and the last row takes
                // the whole difference instead of dividing by zero.
                qint64 raw = itemPriceTotal.isZero() ? 0 : mulDivTrunc(it.sfjge.raw(), r.raw(), itemPriceTotal.raw());
                // % truncates toward zero, so raw 33333 becomes 33300 and −33333 becomes −33300.
                // The dropped part goes to the last row.
                raw -= raw % 100;  // whole hundredths, cut toward zero
                share = Currency::fromRaw(raw);
                spread += share;
            }
            it.yhje += share;
            it.ssje = it.sfjge - it.yhje;
            it.zkou = Currency::fromRaw(mulDivRound(it.ssje.raw(), Currency::Scale, it.sfjge.raw()));
        }
        --k;
    }
    return items;
}

ItemTotals SpreadPackagePrice(db::Connection& c, WorkingTable table, Currency typedPrice, Currency receivedTotal,
                              Currency itemPriceTotal)
{
    // Only zkou, ssje and yhje are written back, row by row by id. The totals are then read again
    // from the table.
    const std::vector<WorkingItem> after = SpreadPrice(ReadWorkingItems(c, table), typedPrice, receivedTotal, itemPriceTotal);
    const QString name = WorkingTableName(table);
    for (std::size_t i = 0; i < after.size(); ++i) {
        const WorkingItem& a = after[i];
        c.execute(SqlText::format("update %s set zkou=%.4f, ssje=%.4f, yhje=%.4f where id=%d ", name, a.zkou, a.ssje,
                                  a.yhje, a.id));
    }
    return RecomputeTotals(c, table);
}

}  // namespace tj::registration
