// Moving a centre's data from one database to another (the embedded file to
// a PostgreSQL server, or between any two databases the tool can open):
// every row of every table of the schema with its id, the identity counters
// (the next id each table hands out) and so the examination number counters,
// which are rows themselves.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <functional>

namespace tjtool {

struct CopySummary {
    int tables = 0;
    qint64 rows = 0;
};

// Copies the data of `from` into `to`. Both must hold the tables and columns
// of the schema, and `to` nothing beyond what a newly built database holds
// (its first rows are replaced by those of `from`); otherwise nothing is
// written and the reason is thrown. The source is read as of one moment;
// the target is written in one transaction, so a failure leaves it as it
// was. Each table's identity is set to where the source's stood (at least
// its highest id), so the next insert gets the id it would have got there.
// `report` is told of each table copied.
CopySummary copyDatabase(tj::db::Connection& from, tj::db::Connection& to,
                         const std::function<void(const QString&)>& report = {});

}  // namespace tjtool
