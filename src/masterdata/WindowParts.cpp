/*
 * Builds the catalogue windows' browse grid: a hidden group column and a visible name column bound
 * to the given query, with a row count in the footer.
 */
#include "masterdata/WindowParts.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/GridColumns.h"

namespace tj::masterdata {

ui::DataGrid* GroupedNameGrid(QWidget* parent, db::Query& set, const QString& nameCaption, int width,
                              const QString& groupField, const QString& groupCaption, db::Query* groupList)
{
    auto* grid = new ui::DataGrid(parent);
    const int group = ui::AddColumns(*grid, {{groupField, groupCaption, 100, ui::ColumnDef::Hidden, groupList},
                                             {"mcheng", nameCaption, width}});
    // AddColumns returns the index of the first column added, and the name column was added right
    // after the group column.
    const int name = group + 1;
    grid->setGroupColumn(group, groupList != nullptr);
    grid->setExpandNewGroups(true);
    grid->addSummary({name, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 条")});
    grid->setQuery(&set);
    grid->setMinimumWidth(width + 20);
    return grid;
}

}  // namespace tj::masterdata
