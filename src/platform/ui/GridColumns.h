// A grid's columns declared as one table, a row per column: field, caption,
// width, how the value shows, and the list a coded value is named from.
//
//   ui::AddColumns(*grid, {{"mcheng", "组合项目名称", 220, ColumnDef::ReadOnly},
//                          {"ksid", "科室", 100, ColumnDef::Text, &QryKshi},
//                          {"sfjge", "应收", 90, ColumnDef::Money | ColumnDef::ReadOnly},
//                          {"zkou", "折扣", 90, ColumnDef::Rate}});
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace tj::db {
class Query;
}

namespace tj::ui {

class DataGrid;

struct ColumnDef {
    // How the value shows: one of the kinds, with ReadOnly and Hidden added as wanted.
    enum Kind {
        Text = 0,    // as stored, on the left
        Check,       // a tick box, centred
        Date,        // yyyy-MM-dd
        DateTime,    // yyyy-MM-dd hh:mm:ss
        Whole,       // a number as stored, on the right
        Money,       // two decimals, on the right
        Rate,        // four decimals, on the right (discounts)
        Percent,     // two decimals and "%", on the right
        Centred,     // as stored, centred (short marks)
        ReadOnly = 0x100,  // never edited in an editable grid
        Hidden = 0x200,    // not shown (a group column, a field the window reads)
        Numbered = 0x400,  // sorted with digit runs by value (examination numbers)
    };

    QString field;
    QString caption;
    int width = 100;
    int kind = Text;
    // Shows the name (mcheng) of the row of this list whose id is the value.
    db::Query* lookup = nullptr;
    // Shows what this returns for the data-set row instead of the field (read-only).
    std::function<QString(int row)> text = {};
};

// Adds the columns in the order given; returns the index of the first one.
int AddColumns(DataGrid& grid, const std::vector<ColumnDef>& columns);

}  // namespace tj::ui
