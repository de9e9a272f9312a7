// Values between the database layer and libpq: the parameters of a
// statement as libpq takes them, and the cells of a result as Values.
#pragma once

#include "platform/db/Connection.h"

#include <QByteArray>
#include <libpq-fe.h>
#include <vector>

namespace tj::db::pg {

// Type numbers of PostgreSQL's built-in types.
enum : Oid {
    BoolOid = 16, ByteaOid = 17, NameOid = 19, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, TextOid = 25, OidOid = 26,
    Float4Oid = 700, Float8Oid = 701, BpcharOid = 1042, VarcharOid = 1043, DateOid = 1082, TimestampOid = 1114,
    TimestamptzOid = 1184, NumericOid = 1700,
};

// The parameters of one statement as libpq takes them. Text goes as
// "unknown", so that the server gives it the type the statement needs, as
// it does for a literal; numbers go with the type their literal has.
struct Params {
    std::vector<Oid> types;
    std::vector<QByteArray> data;
    std::vector<int> formats;
    std::vector<int> lengths;
    std::vector<const char*> values;
    QByteArray signature;  // the types, for the prepared statement's name

    void add(const Value& v);
    // Points the values at their data once every parameter is added.
    void finish();
    int count() const { return int(types.size()); }
};

// The cell of a result as the layer's Value.
Value cellValue(const PGresult* r, int row, int col, Oid type);
// The columns and rows of a result (at most maxRows; -1 all of them).
void readRows(const PGresult* r, ResultSet& rs, int maxRows);

}  // namespace tj::db::pg
