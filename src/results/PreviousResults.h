// The same item's result from the person's earlier visit, shown beside each
// result row so that the doctor sees how a value changed since last time.
#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <unordered_map>

namespace tj::results {

struct PreviousResult {
    QString result;         // jcjguo as confirmed then
    bool abnormal = false;  // ycbzhi
    QDate date;             // registration day of that visit
    QString tjhao;
};

// Keyed by item id (xmid).
using PreviousResults = std::unordered_map<qint64, PreviousResult>;

// For every item in the working table #tjian_jguo: the checked result of the
// same item in the latest earlier visit of the same person that has one
// (earlier by registration time, then by visit id; cancelled visits left
// out). One statement, led by the person's visits (index on ryid) and the
// results of each visit (index on tjhao).
PreviousResults LoadPreviousResults(db::Connection& c, const QString& tjhao);

// The overall summary and advice of the person's latest earlier visit that
// has a chief examination; empty tjhao when there is none.
struct PreviousSummary {
    QString tjhao;
    QDate date;
    QString summary;  // tjzjie
    QString advice;   // zjjyi
};
PreviousSummary LoadPreviousSummary(db::Connection& c, const QString& tjhao);

// How a numeric result moved against the earlier one; None when either of
// the two is not a plain number.
enum class Change { None, Up, Down, Same };
Change CompareResults(const QString& current, const QString& previous);
// "↑", "↓", "→" or empty.
QString ChangeArrow(Change change);
// The earlier result as the grid shows it: the text, marked "（异常）" when
// it was abnormal.
QString PreviousText(const PreviousResult& previous);

}  // namespace tj::results
