/*
 * Batch-removes combined items from the visits chosen in TFZjXm, using the working table
 * #tjian_jsxm, which has department, price, 提示 and 临床意义 but no discount columns. chooseStatement
 * adds a chosen item, and the Delete key takes selected rows off again. BtnOkClick collects zhxmid
 * and mcheng of every row in the table and passes them with numbers() to RemoveItemsFromVisits.
 */
#include "registration/TFZjXm_Dec.h"

#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GridColumns.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tj::registration {

using core::TDM;
using db::SqlText;

TFZjXm_Dec::TFZjXm_Dec(QWidget* parent)
    : ItemChangeDialog(QStringLiteral("减少项目"), QStringLiteral("#tjian_jsxm"),
                       {db::IdentityColumn(QStringLiteral("id")), db::Column(QStringLiteral("zhxmid"), QStringLiteral("int"), true),
                        db::Column(QStringLiteral("ksid"), QStringLiteral("int"), true), db::TextColumn(QStringLiteral("mcheng"), 200, true),
                        db::Column(QStringLiteral("sfjge"), QStringLiteral("money")), db::TextColumn(QStringLiteral("tsxxi"), 100),
                        db::TextColumn(QStringLiteral("lcyyi"), 500)},
                       parent)
{
    // The returned index places the row-count summary, and the price column gets a two-decimal
    // sum.
    const int name = ui::AddColumns(*cxGrdChosen, {{"mcheng", "组合项目名称", 200},
                                                   {"ksid", "科室", 100, ui::ColumnDef::Text, &QryKshi},
                                                   {"sfjge", "价格", 80, ui::ColumnDef::Money},
                                                   {"tsxxi", "提示", 120},
                                                   {"lcyyi", "临床意义", 200}});
    cxGrdChosen->addSummary({name, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    cxGrdChosen->addSummary(
        {cxGrdChosen->columnIndex(QStringLiteral("sfjge")), ui::GridSummary::Kind::Sum, QStringLiteral("%.2f")});
    cxGrdChosen->setMultiSelect(true);
    cxGrdChosen->setQuery(&Chosen.query());
    // The grid's own delete key takes chosen items off again.
    cxGrdChosen->keyHook = [this](QKeyEvent* key) {
        // Other keys, or Delete on a closed or empty table, return false and are not handled here.
        if (key->key() != Qt::Key_Delete || !Chosen.query().isOpen() || Chosen.query().isEmpty())
            return false;
        cxGrdChosen->deleteSelectedRows();
        return true;
    };
}

QString TFZjXm_Dec::chooseStatement(int zhxmid) const
{
    // A missing ksid is stored as 0 and a missing name as an empty string.
    return SqlText::format("insert into #tjian_jsxm(zhxmid, ksid, mcheng, sfjge, tsxxi, lcyyi) select id, "
                           "isnull(ksid, 0), isnull(mcheng, ''), sfjge, tsxxi, lcyyi from tjian_zhxmu_main where id=%d ",
                           zhxmid);
}

void TFZjXm_Dec::BtnOkClick()
{
    db::Query& q = Chosen.query();
    // Reads the query rather than the selection, so every row in the table is removed, not just
    // the selected ones.
    if (!q.isOpen() || q.isEmpty()) {
        ui::Dialogs::instance().warning(QStringLiteral("没有选择要减少的体检项目！"));
        EdtPyjma->setFocus(Qt::OtherFocusReason);
        return;
    }
    std::vector<ChosenItem> rows;
    const int id = q.fieldIndex(QStringLiteral("zhxmid")), name = q.fieldIndex(QStringLiteral("mcheng"));
    for (int r = 0; r < q.recordCount(); ++r)
        rows.push_back({int(q.value(r, id).toInteger()), q.value(r, name).toString()});
    RemoveItemsFromVisits(TDM::instance().Connection(), numbers(), rows, logger());
}

}  // namespace tj::registration
