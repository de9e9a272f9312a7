/*
 * Batch-adds combined items to the visits chosen in TFZjXm, using the working table #tjian_zjxm.
 * chooseStatement inserts each chosen item at full price. The clerk edits 折扣 or 实收 in the grid,
 * and EnterOnRow recomputes the other amounts of that row through DiscountEntered or
 * ReceivedEntered. BtnOkClick commits the open cell, reads the table back, checks it and passes
 * the rows with numbers() to AddItemsToVisits.
 */
#include "registration/TFZjXm_Add.h"

#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GridColumns.h"

#include <QLineEdit>

namespace tj::registration {

using core::TDM;
using db::SqlText;

TFZjXm_Add::TFZjXm_Add(QWidget* parent)
    : ItemChangeDialog(QStringLiteral("增加项目"), QStringLiteral("#tjian_zjxm"),
                       {db::IdentityColumn(QStringLiteral("id")), db::Column(QStringLiteral("zhxmid"), QStringLiteral("int"), true),
                        db::TextColumn(QStringLiteral("mcheng"), 100, true), db::Column(QStringLiteral("sfjge"), QStringLiteral("money")),
                        db::Column(QStringLiteral("zkou"), QStringLiteral("money")), db::Column(QStringLiteral("ssje"), QStringLiteral("money")),
                        db::Column(QStringLiteral("yhje"), QStringLiteral("money"))},
                       parent)
{
    using ui::ColumnDef;
    // 应收 and 优惠 are read-only and only 折扣 and 实收 are typed. The returned index places the
    // row-count summary, and the three money columns get two-decimal sums.
    const int name = ui::AddColumns(*cxGrdChosen, {{"mcheng", "组合项目名称", 220, ColumnDef::ReadOnly},
                                                   {"sfjge", "应收", 90, ColumnDef::Money | ColumnDef::ReadOnly},
                                                   {"zkou", "折扣", 90, ColumnDef::Rate},
                                                   {"ssje", "实收", 90, ColumnDef::Money},
                                                   {"yhje", "优惠", 90, ColumnDef::Money | ColumnDef::ReadOnly}});
    cxGrdChosen->addSummary({name, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    for (const QString& sum : {QStringLiteral("sfjge"), QStringLiteral("ssje"), QStringLiteral("yhje")})
        cxGrdChosen->addSummary({cxGrdChosen->columnIndex(sum), ui::GridSummary::Kind::Sum, QStringLiteral("%.2f")});
    // The editor works on the rows of Chosen shown in cxGrdChosen. check refuses a 折扣 outside 0 to
    // 1 before EnterOnRow sees it, and onEnter hands every Enter to EnterOnRow.
    Editor = new ui::WorkingTableEditor(this, Chosen, cxGrdChosen);
    Editor->exempt(EdtPyjma);
    Editor->check = [](const ui::WorkingTableEditor::Enter& e) { return ItemCellRefusal(e.field, e.text); };
    Editor->onEnter = [this](const ui::WorkingTableEditor::Enter& e) { return EnterOnRow(e); };
}

QString TFZjXm_Add::chooseStatement(int zhxmid) const
{
    // A new row starts undiscounted: an item priced 120 gives sfjge 120, zkou 1, ssje 120 and yhje
    // 0.
    return SqlText::format("insert into #tjian_zjxm(zhxmid, mcheng, sfjge, zkou, ssje, yhje) select id, "
                           "isnull(mcheng, ''), sfjge, 1, sfjge, 0 from tjian_zhxmu_main where id=%d ",
                           zhxmid);
}

// Recomputes the row from its stored sfjge and the typed text. A 折扣 of 0.85 on 80 gives 实收 68 and
// 优惠 12. A 实收 of 60 on 80 gives 折扣 0.75 and 优惠 20. Other fields return false. When setRow refuses
// the values, true is returned without moving focus.
bool TFZjXm_Add::EnterOnRow(const ui::WorkingTableEditor::Enter& e)
{
    db::Query& q = Chosen.query();
    const db::Currency price = q.value(e.row, q.fieldIndex(QStringLiteral("sfjge"))).toCurrency();
    const db::Currency typed = AmountFromBoxText(e.text);
    std::optional<RowAmounts> row;
    if (e.field == QLatin1String("zkou")) {
        // The editor's check has refused a discount out of range.
        row = DiscountEntered(price, typed);
        if (!row)
            return true;
    } else if (e.field == QLatin1String("ssje")) {
        row = ReceivedEntered(price, typed);
    } else {
        return false;
    }
    if (!Editor->setRow(e.row, {{QStringLiteral("zkou"), row->zkou}, {QStringLiteral("ssje"), row->ssje},
                                {QStringLiteral("yhje"), row->yhje}}))
        return true;
    // From 折扣 on to 实收 of the row; from 实收 to 折扣 of the next row (the
    // last row goes back to the first).
    if (e.field == QLatin1String("zkou"))
        Editor->focus(e.row, QStringLiteral("ssje"));
    else
        Editor->focus(e.row + 1 < Editor->rowCount() ? e.row + 1 : 0, QStringLiteral("zkou"));
    return true;
}

void TFZjXm_Add::BtnOkClick()
{
    // What the clerk is still typing in a cell counts, unless it is refused.
    if (!cxGrdChosen->commitEditor() || !cxGrdChosen->postEditedRow())
        return;
    db::Connection& c = TDM::instance().Connection();
    // Read by table name straight from the connection, which is why the edit had to be posted
    // first.
    const std::vector<WorkingItem> rows = ReadWorkingItems(c, Chosen.name());
    if (rows.empty()) {
        ui::Dialogs::instance().warning(QStringLiteral("没有选择要增加的体检项目！"));
        EdtPyjma->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const std::optional<RowFault> problem = CheckItemsToAdd(rows)) {
        // The faulty row index is the same zero-based row the editor focuses.
        Editor->focus(problem->row, QStringLiteral("zkou"));
        ui::Dialogs::instance().warning(QStringLiteral("错误信息：") + problem->message);
        return;
    }
    AddItemsToVisits(c, numbers(), rows, logger());
}

}  // namespace tj::registration
