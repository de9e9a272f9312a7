/*
 * Turns each ColumnDef into a GridColumn and appends it to the grid in order: the low byte of kind
 * picks format and alignment, the flags above it set visibility, editing and digit-aware sorting.
 */
#include "platform/ui/GridColumns.h"

#include "platform/ui/DataGrid.h"

namespace tj::ui {

int AddColumns(DataGrid& grid, const std::vector<ColumnDef>& columns)
{
    // Columns already in the grid come first, so the returned index is where these start.
    const int first = grid.columnCount();
    for (const ColumnDef& def : columns) {
        GridColumn c;
        c.field = def.field;
        c.caption = def.caption;
        c.width = def.width;
        c.visible = !(def.kind & ColumnDef::Hidden);
        // A column shown through a text function is never editable, whatever its flags.
        c.editable = !(def.kind & ColumnDef::ReadOnly) && !def.text;
        c.lookup = def.lookup;
        c.numbered = (def.kind & ColumnDef::Numbered) != 0;
        c.text = def.text;
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        // The low byte holds the kind, the flags sit at 0x100 and above. Money | ReadOnly is
        // 0x105, whose low byte 5 selects Money, while the 0x100 bit clears editable.
        switch (def.kind & 0xff) {
        case ColumnDef::Check:
            c.kind = GridColumn::Kind::Check;
            c.alignment = Qt::AlignCenter;
            break;
        case ColumnDef::Date:
            c.format = QStringLiteral("yyyy-MM-dd");
            break;
        case ColumnDef::DateTime:
            c.format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
            break;
        case ColumnDef::Whole:
            c.alignment = right;
            break;
        case ColumnDef::Money:
            c.format = QStringLiteral("%.2f");
            c.alignment = right;
            break;
        case ColumnDef::Rate:
            c.format = QStringLiteral("%.4f");
            c.alignment = right;
            break;
        case ColumnDef::Percent:
            c.format = QStringLiteral("%.2f%");
            c.alignment = right;
            break;
        case ColumnDef::Centred:
            c.alignment = Qt::AlignCenter;
            break;
        // Text and any unknown kind keep the GridColumn defaults.
        default:
            break;
        }
        grid.addColumn(c);
    }
    return first;
}

}  // namespace tj::ui
