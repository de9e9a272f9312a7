/*
 * Provides a navigable, editable dataset over one statement's ResultSet. rs_ holds every fetched
 * row, and view_ holds indices into rs_.rows that pass the filter terms, in sort order. cur_ is a
 * position in view_, not a row index. Edits go into buffer_, with changed_ flagging the columns
 * set, and post writes them with insert or update statements against the single table
 * updateTable() finds, then copies them into rs_. Moving, filtering and sorting post pending edits
 * first, while open() and cancel() discard them.
 */
#include "platform/db/Query.h"

#include "platform/db/TextOrder.h"
#include "platform/db/TsqlDialect.h"

#include <QRegularExpression>
#include <algorithm>

namespace tj::db {

namespace {

// Names already in brackets pass unchanged. Otherwise any ']' is doubled, so a]b becomes [a]]b].
QString quoteIdent(const QString& name)
{
    if (name.startsWith(QLatin1Char('[')))
        return name;
    QString n = name;
    n.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

bool isNumber(const Value& v)
{
    return v.type() == Value::Type::Integer || v.type() == Value::Type::Real;
}

bool equalValues(const Value& field, const Value& wanted)
{
    // A null equals only another null.
    if (field.isNull() || wanted.isNull())
        return field.isNull() && wanted.isNull();
    if (isNumber(wanted) != isNumber(field)) {
        // A number and a text: equal when the text reads as that number.
        const Value& number = isNumber(wanted) ? wanted : field;
        bool ok = false;
        // A number and a text compare by parsing the trimmed text, so 5 equals " 5.0 " but not
        // "5x".
        const double d = (isNumber(wanted) ? field : wanted).toString().trimmed().toDouble(&ok);
        return ok && d == number.toDouble();
    }
    return compareValues(field, wanted) == 0;
}

// A filter pattern ('*' any run of characters, everything else literal)
// as a LIKE pattern with '\\' escaping LIKE's own marks.
QString likePattern(const QString& filterPattern)
{
    QString out;
    out.reserve(filterPattern.size() + 4);
    for (const QChar c : filterPattern) {
        if (c == QLatin1Char('*')) {
            out += QLatin1Char('%');
            continue;
        }
        // Filter text "a_b*" becomes the LIKE pattern "a\_b%".
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

}  // namespace

QString Field::name() const
{
    // A negative column gives an empty name, and so does one past the end, because
    // QStringList::value returns a default for it.
    return col_ >= 0 ? q_->rs_.columns.value(col_) : QString();
}

Value Field::value() const
{
    // Goes through the query so that a row being edited shows its unsaved values.
    return q_->currentValue(col_);
}

Query::Query(Connection& connection, QObject* parent) : QObject(parent), conn_(connection) {}

Query::~Query() = default;

void Query::setSql(const QString& sql)
{
    // Closing first keeps the cached rows from outliving the statement they came from.
    if (isOpen())
        close();
    sql_ = sql;
}

void Query::setState(State s)
{
    if (state_ == s)
        return;
    state_ = s;
    emit stateChanged(s);
}

void Query::open()
{
    // Pending edits are discarded, not posted, and the new rows are shown through the current
    // filter and sort.
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    rs_ = conn_.query(sql_);
    buffer_.clear();
    changed_.clear();
    insertAt_ = -1;
    setState(State::Browse);
    rebuildView();
}

void Query::refresh()
{
    // The position is kept by index and clamped, so row 7 after a refresh that returns 5 rows
    // becomes row 4.
    const int at = cur_;
    open();
    if (at >= 0 && !view_.empty())
        setRecNo(std::min(at, int(view_.size()) - 1));
}

void Query::close()
{
    if (state_ == State::Inactive)
        return;
    rs_ = ResultSet();
    view_.clear();
    buffer_.clear();
    changed_.clear();
    insertAt_ = -1;
    cur_ = -1;
    eof_ = bof_ = true;
    setState(State::Inactive);
    emit dataChanged();
    emit currentChanged(-1);
}

int Query::execSql()
{
    // Runs the statement without reading rows or changing the dataset's state.
    return conn_.execute(sql_);
}

void Query::rebuildView()
{
    view_.clear();
    for (int i = 0; i < int(rs_.rows.size()); ++i)
        if (filterTerms_.empty() || rowMatches(rs_.rows[i]))
            view_.push_back(i);
    // The stable sort keeps the fetch order among equal keys, and descending order swaps the
    // comparison instead of reversing the result. The cursor always returns to the first row.
    if (sortColumn_ >= 0 && sortColumn_ < rs_.columns.size()) {
        const int c = sortColumn_;
        const bool asc = sortAscending_;
        const bool numbered = sortKind_ == SortKind::Numbered;
        std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
            const int r = numbered ? compareNumberedValues(rs_.rows[a][c], rs_.rows[b][c])
                                   : compareValues(rs_.rows[a][c], rs_.rows[b][c]);
            return asc ? r < 0 : r > 0;
        });
    }
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    emit dataChanged();
    emit currentChanged(cur_);
}

void Query::moveTo(int row)
{
    // A failed post throws here and leaves the cursor where it was.
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    if (view_.empty()) {
        cur_ = -1;
        bof_ = eof_ = true;
        return;
    }
    // bof_ and eof_ follow the requested row, not the clamped one: moveTo(-1) lands on row 0 with
    // bof_ set, and moveTo(size) lands on the last row with eof_ set.
    const int clamped = std::clamp(row, 0, int(view_.size()) - 1);
    bof_ = row <= 0;
    eof_ = row >= int(view_.size());
    if (clamped != cur_) {
        cur_ = clamped;
        emit currentChanged(cur_);
    }
}

void Query::first() { moveTo(0); }
void Query::last()
{
    moveTo(int(view_.size()) - 1);
    eof_ = true;
}
void Query::next()
{
    // At the last row, next() does not move but sets eof_, so a loop that runs until eof ends
    // after visiting the last row once.
    if (cur_ + 1 >= int(view_.size())) {
        if (state_ == State::Edit || state_ == State::Insert)
            post();
        eof_ = true;
        return;
    }
    moveTo(cur_ + 1);
    bof_ = false;
}
void Query::prior()
{
    if (cur_ <= 0) {
        if (state_ == State::Edit || state_ == State::Insert)
            post();
        bof_ = true;
        return;
    }
    moveTo(cur_ - 1);
    eof_ = false;
}
void Query::setRecNo(int row)
{
    moveTo(row);
    // Here bof_ means the first row and eof_ means only an empty view, whatever row was asked for.
    bof_ = cur_ <= 0;
    eof_ = view_.empty();
}

bool Query::locate(const QString& fieldName, const Value& value)
{
    const int c = rs_.columnIndex(fieldName);
    if (c < 0)
        throw SqlError(QStringLiteral("Field '%1' not found.").arg(fieldName));
    // Only the filtered rows are searched, in view order, and the first match becomes current.
    for (int i = 0; i < int(view_.size()); ++i) {
        if (equalValues(rs_.rows[view_[i]][c], value)) {
            setRecNo(i);
            return true;
        }
    }
    return false;
}

Field Query::field(const QString& name) const
{
    const int c = rs_.columnIndex(name);
    if (c < 0)
        throw SqlError(QStringLiteral("Field '%1' not found.").arg(name));
    return Field(this, c);
}

Value Query::value(int row, int column) const
{
    if (row < 0 || row >= int(view_.size()) || column < 0 || column >= rs_.columns.size())
        return Value();
    // Row is a position in view_, and anything out of range gives a null Value.
    if (row == cur_ && (state_ == State::Edit || state_ == State::Insert))
        return buffer_[column];
    return rs_.rows[view_[row]][column];
}

Value Query::currentValue(int column) const
{
    return value(cur_, column);
}

QString Query::updateTable() const
{
    // An explicitly set table wins over parsing the SQL.
    if (!updateTable_.isEmpty())
        return updateTable_;
    // The single table of "select ... from T [alias] [where ...]".
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+((?:\\[[^\\]]+\\]|[#\\w]+)(?:\\s*\\.\\s*(?:\\[[^\\]]+\\]|[#\\w]+))*)"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression join(QStringLiteral("\\bjoin\\b"), QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(sql_);
    // A join means there is no single table, so the result is empty.
    if (!m.hasMatch() || join.match(sql_).hasMatch())
        return QString();
    QString rest = sql_.mid(m.capturedEnd());
    // "from a, b" lists two tables.
    const int where = int(rest.indexOf(QRegularExpression(QStringLiteral("\\b(where|order|group)\\b"), QRegularExpression::CaseInsensitiveOption)));
    // Only text before where, order or group is checked for commas, so commas in the select list
    // or in conditions don't count. "from dbo . Items i" yields "dbo.Items" once spaces are
    // removed.
    if (rest.left(where < 0 ? rest.size() : where).contains(QLatin1Char(',')))
        return QString();
    return TsqlDialect::tableName(m.captured(1).remove(QLatin1Char(' ')));
}

std::vector<QString> Query::keyColumns()
{
    std::vector<QString> keys;
    // Explicit key fields win, then the table's primary-key columns, and only if there are none,
    // its identity columns.
    if (!keyFields_.isEmpty()) {
        for (const QString& k : keyFields_)
            keys.push_back(k);
        return keys;
    }
    const QString table = updateTable();
    for (const ColumnInfo& c : conn_.tableColumns(table))
        if (c.primaryKey)
            keys.push_back(c.name);
    if (keys.empty())
        for (const ColumnInfo& c : conn_.tableColumns(table))
            if (c.identity)
                keys.push_back(c.name);
    return keys;
}

void Query::append()
{
    if (state_ == State::Inactive)
        throw SqlError(QStringLiteral("Cannot perform this operation on a closed dataset."));
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    // The new row goes at the end of both rs_ and view_ whatever the sort or filter. insertAt_
    // remembers its view position until it is posted or cancelled.
    rs_.rows.emplace_back(std::size_t(rs_.columns.size()));
    view_.push_back(int(rs_.rows.size()) - 1);
    buffer_.assign(std::size_t(rs_.columns.size()), Value());
    changed_.assign(std::size_t(rs_.columns.size()), false);
    insertAt_ = int(view_.size()) - 1;
    cur_ = insertAt_;
    bof_ = false;
    eof_ = false;
    emit dataChanged();
    emit currentChanged(cur_);
    setState(State::Insert);
}

void Query::edit()
{
    // Calling edit() again keeps the buffer, so earlier unposted changes are not lost.
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (state_ == State::Inactive)
        throw SqlError(QStringLiteral("Cannot perform this operation on a closed dataset."));
    if (cur_ < 0)
        throw SqlError(QStringLiteral("Cannot perform this operation on an empty dataset."));
    // The buffer starts as a copy of the stored row, so columns that were not set keep their
    // values.
    buffer_ = rs_.rows[view_[cur_]];
    changed_.assign(buffer_.size(), false);
    setState(State::Edit);
}

void Query::setField(const QString& name, const Value& v)
{
    const int c = rs_.columnIndex(name);
    if (c < 0)
        throw SqlError(QStringLiteral("Field '%1' not found.").arg(name));
    // Setting a field while browsing starts an edit, while a closed dataset throws.
    if (state_ == State::Browse)
        edit();
    if (state_ != State::Edit && state_ != State::Insert)
        throw SqlError(QStringLiteral("Dataset not in edit or insert mode."));
    buffer_[c] = v;
    changed_[c] = true;
    emit rowChanged(cur_);
}

void Query::post()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    // If writeRow throws, finishPost never runs, so the state stays Edit or Insert with the buffer
    // intact.
    writeRow();
    finishPost();
}

void Query::post(const std::function<void()>& alongside)
{
    if (!alongside) {
        post();
        return;
    }
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    // The row's own write fills the edit buffer with the new identity and
    // the stored values; a failure puts back what the user typed.
    const std::vector<Value> typed = buffer_;
    // Commit happens only after both the row and the alongside work have succeeded.
    Transaction t(conn_);
    try {
        writeRow();
        alongside();
        t.commit();
    } catch (...) {
        // The buffer may already hold values read back by writeRow, so the typed values are
        // restored before the rethrow.
        buffer_ = typed;
        throw;
    }
    finishPost();
}

void Query::writeRow()
{
    const QString table = updateTable();
    if (table.isEmpty())
        throw SqlError(QStringLiteral("The data set has no single table to write to: %1").arg(sql_));
    const std::vector<ColumnInfo> cols = conn_.tableColumns(table);
    if (cols.empty())
        throw SqlError(QStringLiteral("Invalid object name '%1'.").arg(table));
    auto tableColumn = [&](const QString& name) -> const ColumnInfo* {
        for (const ColumnInfo& c : cols)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    };
    QStringList names;
    std::vector<Value> params;
    // Only changed columns that exist in the table, matched case-insensitively, are written.
    for (int c = 0; c < rs_.columns.size(); ++c) {
        if (!changed_[c])
            continue;
        const ColumnInfo* info = tableColumn(rs_.columns.at(c));
        if (!info || info->identity)
            continue;  // computed columns and the identity are not written
        names << quoteIdent(info->name);
        params.push_back(buffer_[c]);
    }
    const int row = view_[cur_];
    if (state_ == State::Insert) {
        QString sql;
        // An insert with no written columns uses the table's defaults.
        if (names.isEmpty()) {
            sql = QStringLiteral("insert into %1 default values").arg(quoteIdent(table));
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(quoteIdent(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        conn_.execute(sql, params);
        // The identity and the defaults the database filled in.
        const Value id = conn_.lastIdentity();
        const ColumnInfo* identity = nullptr;
        for (const ColumnInfo& c : cols)
            if (c.identity)
                identity = &c;
        if (identity && !id.isNull()) {
            const int ic = rs_.columnIndex(identity->name);
            if (ic >= 0)
                buffer_[ic] = id;
            // Reading the row back by identity brings the stored form of every column that has the
            // same name in the dataset.
            const ResultSet fresh = conn_.query(QStringLiteral("select * from %1 where %2 = ?").arg(quoteIdent(table), quoteIdent(identity->name)), {id});
            if (!fresh.rows.empty()) {
                for (int c = 0; c < rs_.columns.size(); ++c) {
                    const int fc = fresh.columnIndex(rs_.columns.at(c));
                    if (fc >= 0)
                        buffer_[c] = fresh.rows.front()[fc];  // as stored: defaults, rounded money
                }
            }
        }
    } else if (!names.isEmpty()) {
        const std::vector<QString> keys = keyColumns();
        if (keys.empty())
            throw SqlError(QStringLiteral("Table '%1' has no key to locate the row by.").arg(table));
        QStringList sets, where;
        for (const QString& n : names)
            sets << n + QStringLiteral(" = ?");
        for (const QString& k : keys) {
            const int kc = rs_.columnIndex(k);
            if (kc < 0)
                throw SqlError(QStringLiteral("Key field '%1' is not in the data set.").arg(k));
            // Keys come from the stored row, not the buffer, so editing a key column still finds
            // the row by its old value. Parameters are the set values followed by the non-null key
            // values, in the order the marks appear.
            const Value& original = rs_.rows[row][kc];
            if (original.isNull()) {
                where << quoteIdent(k) + QStringLiteral(" is null");
            } else {
                where << quoteIdent(k) + QStringLiteral(" = ?");
                params.push_back(original);
            }
        }
        const int n = conn_.execute(QStringLiteral("update %1 set %2 where %3").arg(quoteIdent(table), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" and "))), params);
        // No affected row is reported as an error instead of being silently accepted.
        if (n == 0)
            throw SqlError(QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."));
    }
}

void Query::finishPost()
{
    const int row = view_[cur_];
    // The written row keeps its view position even if the sort or filter would now place it
    // elsewhere, until the view is rebuilt.
    rs_.rows[row] = buffer_;
    buffer_.clear();
    changed_.clear();
    insertAt_ = -1;
    setState(State::Browse);
    emit rowChanged(cur_);
}

void Query::cancel()
{
    if (state_ == State::Insert) {
        // The inserted row is removed, and view indices above it shift down by one to keep
        // pointing at the same rows.
        const int row = view_[insertAt_];
        rs_.rows.erase(rs_.rows.begin() + row);
        view_.erase(view_.begin() + insertAt_);
        for (int& v : view_)
            if (v > row)
                --v;
        insertAt_ = -1;
        buffer_.clear();
        changed_.clear();
        if (cur_ >= int(view_.size()))
            cur_ = int(view_.size()) - 1;
        eof_ = view_.empty();
        setState(State::Browse);
        emit dataChanged();
        emit currentChanged(cur_);
        return;
    }
    if (state_ == State::Edit) {
        buffer_.clear();
        changed_.clear();
        setState(State::Browse);
        emit rowChanged(cur_);
    }
}

void Query::deleteCurrent()
{
    // A row that was never posted is simply dropped, and no SQL is run.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (state_ == State::Edit)
        cancel();
    if (state_ != State::Browse || cur_ < 0)
        throw SqlError(QStringLiteral("Cannot perform this operation on an empty dataset."));
    const QString table = updateTable();
    if (table.isEmpty())
        throw SqlError(QStringLiteral("The data set has no single table to delete from: %1").arg(sql_));
    const std::vector<QString> keys = keyColumns();
    if (keys.empty())
        throw SqlError(QStringLiteral("Table '%1' has no key to locate the row by.").arg(table));
    const int row = view_[cur_];
    QStringList where;
    std::vector<Value> params;
    for (const QString& k : keys) {
        const int kc = rs_.columnIndex(k);
        if (kc < 0)
            throw SqlError(QStringLiteral("Key field '%1' is not in the data set.").arg(k));
        if (rs_.rows[row][kc].isNull()) {
            where << quoteIdent(k) + QStringLiteral(" is null");
        } else {
            where << quoteIdent(k) + QStringLiteral(" = ?");
            params.push_back(rs_.rows[row][kc]);
        }
    }
    conn_.execute(QStringLiteral("delete from %1 where %2").arg(quoteIdent(table), where.join(QStringLiteral(" and "))), params);
    rs_.rows.erase(rs_.rows.begin() + row);
    // With view [3,1,0,2] and rs_ row 1 current, the erase gives [3,0,2], and the decrement gives
    // [2,0,1].
    view_.erase(view_.begin() + cur_);
    for (int& v : view_)
        if (v > row)
            --v;
    // The cursor falls back to the new last row, or to -1 when nothing is left.
    if (cur_ >= int(view_.size()))
        cur_ = int(view_.size()) - 1;
    eof_ = view_.empty();
    emit dataChanged();
    emit currentChanged(cur_);
}

bool Query::rowMatches(const std::vector<Value>& row) const
{
    // Every term must hold, which matches the "and" joining them.
    for (const FilterTerm& t : filterTerms_) {
        const Value& v = row[t.column];
        switch (t.op) {
        case FilterTerm::Like:
            // A null never matches a LIKE term.
            if (v.isNull() || !likeText(v.toString(), t.text, QLatin1Char('\\')))
                return false;
            break;
        case FilterTerm::Eq:
        case FilterTerm::Ne: {
            bool ok = false;
            const double d = t.text.toDouble(&ok);
            // Numeric filter text against a numeric field compares as numbers, so "price = 5"
            // matches 5.0. Otherwise equalValues is used, so "<>" holds for nulls.
            const bool eq = ok && isNumber(v) ? v.toDouble() == d : equalValues(v, Value(t.text));
            if (eq != (t.op == FilterTerm::Eq))
                return false;
            break;
        }
        }
    }
    return true;
}

void Query::setFilter(const QString& filterText)
{
    std::vector<FilterTerm> terms;
    const QString f = filterText.trimmed();
    if (!f.isEmpty()) {
        // Terms joined by "and" outside quotes.
        QStringList parts;
        QString cur;
        bool quote = false;
        for (int i = 0; i < f.size(); ++i) {
            const QChar c = f.at(i);
            if (c == QLatin1Char('\''))
                quote = !quote;
            // " and " needs a space on each side and is matched case-insensitively. Inside single
            // quotes it is part of the value.
            if (!quote && f.mid(i, 5).compare(QLatin1String(" and "), Qt::CaseInsensitive) == 0) {
                parts << cur;
                cur.clear();
                i += 4;
                continue;
            }
            cur += c;
        }
        parts << cur;
        static const QRegularExpression term(QStringLiteral("^\\s*\\[?([^\\s=<>\\]]+)\\]?\\s*(like|=|<>|!=)\\s*(.*?)\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption
                                                 | QRegularExpression::DotMatchesEverythingOption);  // typed line breaks
        for (const QString& p : parts) {
            const auto m = term.match(p);
            if (!m.hasMatch())
                throw SqlError(QStringLiteral("Filter expression not understood: %1").arg(p.trimmed()));
            FilterTerm t;
            t.column = rs_.columnIndex(m.captured(1));
            if (t.column < 0)
                throw SqlError(QStringLiteral("Field '%1' not found.").arg(m.captured(1)));
            const QString op = m.captured(2).toLower();
            t.op = op == QLatin1String("like") ? FilterTerm::Like : op == QLatin1String("=") ? FilterTerm::Eq : FilterTerm::Ne;
            QString v = m.captured(3);
            // Quoted values lose their quotes, and a doubled quote becomes one, so 'O''Brien'
            // gives O'Brien.
            if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
                v = v.mid(1, v.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
            if (t.op == FilterTerm::Like)
                v = likePattern(v.replace(QLatin1Char('%'), QLatin1Char('*')));
            t.text = v;
            terms.push_back(t);
        }
    }
    // Parsing comes first, so a filter that is not understood throws before anything is posted or
    // replaced.
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    filter_ = f;
    filterTerms_ = std::move(terms);
    if (isOpen())
        rebuildView();
}

void Query::setSort(const QString& fieldName, bool ascending, SortKind kind)
{
    int c = -1;
    // An empty field name clears the sort.
    if (!fieldName.isEmpty()) {
        c = rs_.columnIndex(fieldName);
        if (c < 0)
            throw SqlError(QStringLiteral("Field '%1' not found.").arg(fieldName));
    }
    // The field is checked before posting, so an unknown name changes nothing.
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    sortColumn_ = c;
    sortAscending_ = ascending;
    sortKind_ = kind;
    if (isOpen())
        rebuildView();
}

}  // namespace tj::db
