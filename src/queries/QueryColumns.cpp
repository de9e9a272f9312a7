/*
 * Converts each ColumnDef, in the order given, into a grid column: field and caption from UTF-8,
 * the width copied, and the kind choosing format and alignment.
 */
#include "queries/QueryColumns.h"

#include "platform/ui/DataGrid.h"

namespace tj::queries {

void AddColumns(ui::DataGrid& grid, std::initializer_list<ColumnDef> columns)
{
    for (const ColumnDef& def : columns) {
        ui::GridColumn c;
        c.field = QString::fromUtf8(def.field);
        c.caption = QString::fromUtf8(def.caption);
        c.width = def.width;
        switch (def.kind) {
        case ColumnDef::Check:
            c.kind = ui::GridColumn::Kind::Check;
            c.alignment = Qt::AlignCenter;
            break;
        // Date-times are shown to the second.
        case ColumnDef::DateTime:
            c.format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
            break;
        case ColumnDef::Money:
            c.format = QStringLiteral("%.2f");
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            break;
        case ColumnDef::Whole:
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            break;
        // Text columns keep the grid column's own defaults.
        case ColumnDef::Text:
            break;
        }
        grid.addColumn(c);
    }
}

}  // namespace tj::queries
