/*
 * Shows the rows of a db::Query in a QTreeView through a DataGridModel, with an optional footer
 * for summaries. The grid keeps the query's current record and the view's current index in step
 * both ways; syncing_ stops the view's own current changes from echoing back to the query. Cell
 * edits go through setCellValue, which puts the query into edit mode, and the edited row is posted
 * when the view leaves it. Columns carry a field, lookup, format and check values, and displayText
 * turns raw values into text. rebuild() refreshes the model, column layout and group expansion;
 * group expansion is remembered by group key.
 */
#include "platform/ui/DataGrid.h"

#include "platform/ui/DataGridDelegate.h"
#include "platform/ui/DataGridFooter.h"
#include "platform/ui/DataGridModel.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/TextOrder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Validators.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace tj::ui {

using grid::formatCount;
using grid::formatNumber;
using grid::isNumber;

// The view starts with one-row selection and no edit triggers until setEditable; the footer stays
// hidden until a summary is added.
DataGrid::DataGrid(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_ = new QTreeView(this);
    model_ = new DataGridModel(this);
    view_->setModel(model_);
    view_->setItemDelegate(new DataGridDelegate(this));
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setExpandsOnDoubleClick(true);
    view_->header()->setSectionsMovable(false);
    view_->header()->setStretchLastSection(false);
    view_->header()->setDefaultAlignment(Qt::AlignCenter);
    // The view is filtered for keys and, below, its viewport for mouse presses, which decide when
    // rowChosen is sent.
    view_->installEventFilter(this);
    layout->addWidget(view_);
    footer_ = new DataGridFooter(this);
    footer_->hide();
    layout->addWidget(footer_);

    // Moves of the view's current index reach the query through onViewCurrentChanged.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::onViewCurrentChanged);
    connect(view_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        const int row = model_->rowOf(index);
        if (row >= 0)
            emit rowDoubleClicked(row);
    });
    // A click sends rowClicked and rowChosen for data rows only; group rows give -1 and are
    // ignored.
    connect(view_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        const int row = model_->rowOf(index);
        if (row < 0)
            return;
        emit rowClicked(row);
        emit rowChosen(row);
    });
    view_->viewport()->installEventFilter(this);
    // Expansion is stored by group key, so restoreExpansion can reapply it after rebuild builds
    // new group rows.
    connect(view_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (const int g = model_->groupOf(index); g >= 0)
            expanded_[model_->groups_[std::size_t(g)].key] = true;
    });
    connect(view_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (const int g = model_->groupOf(index); g >= 0)
            expanded_[model_->groups_[std::size_t(g)].key] = false;
    });
    // The footer paints under the header's sections, so it repaints whenever they resize, move or
    // scroll.
    auto repaintFooter = [this] { footer_->update(); };
    connect(view_->header(), &QHeaderView::sectionResized, this, repaintFooter);
    connect(view_->header(), &QHeaderView::sectionMoved, this, repaintFooter);
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);
    connect(view_->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The view's own sorting is left off, and the tjSorting property enables header clicks.
        // Clicking the sorted column again flips its direction; a new column sorts ascending.
        if (!view_->isSortingEnabled() && !property("tjSorting").toBool())
            return;
        const bool asc = sortColumn_ == section ? !sortAscending_ : true;
        sortBy(section, asc);
    });
}

DataGrid::~DataGrid()
{
    // Connections to the query and lookup queries are cut first, so their signals do not reach a
    // grid being destroyed.
    for (auto& c : queryConnections_)
        disconnect(c);
    for (auto& c : lookupConnections_)
        disconnect(c);
    // The view and the footer read the columns while they go; they go first.
    delete view_;
    view_ = nullptr;
    delete footer_;
    footer_ = nullptr;
}

void DataGrid::setQuery(db::Query* query)
{
    // Drops the old query's connections. freshOpen_ makes the next rebuild with an open query move
    // to the first row shown.
    for (auto& c : queryConnections_)
        disconnect(c);
    queryConnections_.clear();
    query_ = query;
    editedRow_ = -1;
    freshOpen_ = true;
    if (query) {
        queryConnections_.push_back(connect(query, &db::Query::dataChanged, this, [this] { rebuild(); }));
        queryConnections_.push_back(connect(query, &db::Query::rowChanged, this, &DataGrid::onQueryRowChanged));
        queryConnections_.push_back(
            connect(query, &db::Query::currentChanged, this, [this](int) { syncCurrentFromQuery(); }));
        queryConnections_.push_back(
            connect(query, &db::Query::stateChanged, this, [this](db::Query::State) { onQueryStateChanged(); }));
        // A deleted query is forgotten, and the grid rebuilds empty.
        queryConnections_.push_back(connect(query, &QObject::destroyed, this, [this] {
            query_ = nullptr;
            rebuild();
        }));
    }
    rebuild();
}

int DataGrid::addColumn(const GridColumn& column)
{
    columns_.push_back(column);
    const int index = int(columns_.size()) - 1;
    // Changes in a lookup query only mark the display cache stale and repaint; displayText
    // rebuilds the cache when it next needs it.
    if (column.lookup) {
        lookupConnections_.push_back(connect(column.lookup, &db::Query::dataChanged, this, [this] {
            lookupsDirty_ = true;
            view_->viewport()->update();
            footer_->update();
        }));
        lookupConnections_.push_back(connect(column.lookup, &db::Query::rowChanged, this, [this] {
            lookupsDirty_ = true;
            view_->viewport()->update();
        }));
    }
    lookupsDirty_ = true;
    // Every added column rebuilds the model and reapplies widths; the returned index is its
    // logical column.
    rebuild();
    applyColumnLayout();
    return index;
}

int DataGrid::addColumn(const QString& field, const QString& caption, int width)
{
    GridColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    return addColumn(c);
}

int DataGrid::addLookupColumn(const QString& field, const QString& caption, db::Query& list, const QString& key,
                              const QString& display, int width)
{
    GridColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.lookup = &list;
    c.lookupKey = key;
    c.lookupDisplay = display;
    return addColumn(c);
}

int DataGrid::addCheckColumn(const QString& field, const QString& caption, int width)
{
    GridColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.kind = GridColumn::Kind::Check;
    c.alignment = Qt::AlignCenter;
    return addColumn(c);
}

void DataGrid::clearColumns()
{
    for (auto& c : lookupConnections_)
        disconnect(c);
    lookupConnections_.clear();
    columns_.clear();
    summaries_.clear();
    editorFactories_.clear();
    groupColumn_ = -1;
    sortColumn_ = -1;
    lookupCache_.clear();
    footer_->hide();
    rebuild();
}

int DataGrid::columnIndex(const QString& field) const
{
    // Compares case-insensitively and returns the first match, or -1.
    for (int i = 0; i < int(columns_.size()); ++i)
        if (columns_[std::size_t(i)].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    // columns_.at throws for an index out of range.
    columns_.at(std::size_t(column)).visible = visible;
    applyColumnLayout();
}

void DataGrid::setColumnCaption(int column, const QString& caption)
{
    columns_.at(std::size_t(column)).caption = caption;
    emit model_->headerDataChanged(Qt::Horizontal, column, column);
}

int DataGrid::columnWidth(int column) const
{
    return view_->header()->sectionSize(column);
}

void DataGrid::fitColumnToContents(int column, int minWidth, int maxWidth)
{
    if (column < 0 || column >= columnCount())
        return;
    // (QTreeView hides the view's public measure; it is the tree's own, indentation included.)
    const int rows = static_cast<const QAbstractItemView*>(view_)->sizeHintForColumn(column);
    // The width is the larger of the cells' and the caption's widths, at least minWidth, and
    // capped at maxWidth only when maxWidth is positive. It is stored in the column, so
    // applyColumnLayout keeps it.
    int width = qMax(rows, view_->header()->sectionSizeHint(column));
    width = qMax(width, minWidth);
    if (maxWidth > 0)
        width = qMin(width, maxWidth);
    columns_[std::size_t(column)].width = width;
    view_->header()->resizeSection(column, width);
    footer_->update();
}

void DataGrid::applyColumnLayout()
{
    QHeaderView* header = view_->header();
    // Copies each column's width and visibility onto the header, for as many sections as the
    // header has.
    for (int i = 0; i < int(columns_.size()) && i < header->count(); ++i) {
        const auto& c = columns_[std::size_t(i)];
        header->resizeSection(i, c.width);
        header->setSectionHidden(i, !c.visible);
    }
    // The tree (group rows' expand boxes) lives in the first shown column.
    for (int v = 0; v < header->count(); ++v) {
        // Goes by visual order, mapped to logical indices, to find the first shown section.
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical)) {
            view_->setTreePosition(logical);
            break;
        }
    }
    footer_->update();
}

void DataGrid::setGroupColumn(int column, bool byText)
{
    groupColumn_ = column;
    groupByText_ = byText;
    // The expand boxes are shown only when grouping is on; -1 turns grouping off.
    view_->setRootIsDecorated(column >= 0);
    rebuild();
}

void DataGrid::expandAll()
{
    // Every current group is remembered as open, so a later rebuild keeps them open.
    for (auto& g : model_->groups_)
        expanded_[g.key] = true;
    view_->expandAll();
}

void DataGrid::collapseAll()
{
    for (auto& g : model_->groups_)
        expanded_[g.key] = false;
    view_->collapseAll();
}

int DataGrid::groupCount() const
{
    // Gives 0 when the model is not grouped, whatever groups_ holds.
    return model_->grouped() ? int(model_->groups_.size()) : 0;
}

QString DataGrid::groupText(int group) const
{
    return model_->groups_.at(std::size_t(group)).text;
}

bool DataGrid::isGroupExpanded(int group) const
{
    return view_->isExpanded(model_->groupIndex(group));
}

void DataGrid::sortBy(int column, bool ascending)
{
    sortColumn_ = column;
    sortAscending_ = ascending;
    // -1 hides the sort indicator; the rebuild reorders the rows.
    if (column >= 0)
        view_->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    view_->header()->setSortIndicatorShown(column >= 0);
    rebuild();
}

void DataGrid::setSortingEnabled(bool enabled)
{
    // The view's own sorting would call the model's sort; the grid sorts itself.
    setProperty("tjSorting", enabled);
    view_->header()->setSectionsClickable(enabled);
}

void DataGrid::addSummary(const GridSummary& summary)
{
    summaries_.push_back(summary);
    footer_->show();
    footer_->update();
}

void DataGrid::clearSummaries()
{
    summaries_.clear();
    footer_->hide();
}

QString DataGrid::summaryText(int index) const
{
    // Count reports the total number of rows. Every other kind skips null values, sums the rest as
    // Currency and keeps the smallest or largest by compareValues. Average divides the sum by the
    // non-null count and gives 0 when there is none; Min and Max give a null value then. For
    // example, 10, null and 20 give a sum of 30, an average of 15 and a minimum of 10.
    const GridSummary& s = summaries_.at(std::size_t(index));
    const int n = model_->totalRows();
    if (s.kind == GridSummary::Kind::Count)
        return formatCount(s.format, n);
    db::Currency sum;
    std::optional<db::Value> best;
    int counted = 0;
    for (int r = 0; r < n; ++r) {
        const db::Value v = model_->rawValue(r, s.column);
        if (v.isNull())
            continue;
        ++counted;
        sum += v.toCurrency();
        // The first non-null value starts best.
        if (!best || (s.kind == GridSummary::Kind::Min && db::compareValues(v, *best) < 0)
            || (s.kind == GridSummary::Kind::Max && db::compareValues(v, *best) > 0))
            best = v;
    }
    db::Value result;
    switch (s.kind) {
    case GridSummary::Kind::Sum: result = db::Value(sum); break;
    case GridSummary::Kind::Average:
        result = counted ? db::Value(db::Currency::fromDouble(sum.toDouble() / counted)) : db::Value(0);
        break;
    default: result = best.value_or(db::Value()); break;
    }
    // With no format the value prints plainly. A format containing "%d" prints it as an integer;
    // any other format goes to formatNumber.
    if (s.format.isEmpty())
        return result.toString();
    if (s.format.contains(QLatin1String("%d")))
        return formatCount(s.format, result.toInteger());
    return formatNumber(s.format, result);
}

void DataGrid::setMultiSelect(bool multi)
{
    view_->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

std::vector<int> DataGrid::selectedRows() const
{
    // Returns the selected data rows in screen order rather than selection order. position maps
    // each row to its place in displayRows; group rows give -1 and are left out.
    std::vector<std::pair<int, int>> found;  // (display position, row)
    const std::vector<int> order = model_->displayRows();
    std::vector<int> position(order.size());
    for (int i = 0; i < int(order.size()); ++i)
        position[std::size_t(order[std::size_t(i)])] = i;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows(0)) {
        const int row = model_->rowOf(index);
        if (row >= 0)
            found.emplace_back(position[std::size_t(row)], row);
    }
    std::sort(found.begin(), found.end());
    std::vector<int> rows;
    for (auto& f : found)
        rows.push_back(f.second);
    return rows;
}

void DataGrid::selectRows(const std::vector<int>& rows)
{
    // Rows next to each other on screen go into one range: the selection
    // model checks every range for every row it is asked about, so a range
    // per row makes asking for the rows of a selection of thousands slow.
    std::vector<QModelIndex> firsts;
    firsts.reserve(rows.size());
    for (int row : rows) {
        const QModelIndex index = model_->indexOfRow(row, 0);
        if (index.isValid())
            firsts.push_back(index);
    }
    // Sorts by parent (internalId tells the groups apart) and then by row, so that neighbours on
    // screen end up next to each other.
    std::sort(firsts.begin(), firsts.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return a.internalId() != b.internalId() ? a.internalId() < b.internalId() : a.row() < b.row();
    });
    QItemSelection selection;
    const int last = columnCount() - 1;
    for (std::size_t i = 0; i < firsts.size();) {
        std::size_t j = i;
        // Consecutive rows under the same parent form one range; for example, rows 3, 4, 5 and 9
        // give the ranges 3–5 and 9.
        while (j + 1 < firsts.size() && firsts[j + 1].internalId() == firsts[i].internalId()
               && firsts[j + 1].row() <= firsts[j].row() + 1)
            ++j;
        selection.select(firsts[i], firsts[j].siblingAtColumn(last));
        i = j + 1;
    }
    // Replaces the whole selection; an empty list clears it.
    view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataGrid::setRowStyle(RowStyle style)
{
    rowStyle_ = std::move(style);
    view_->viewport()->update();
}

void DataGrid::setHighlight(std::function<bool(int row)> predicate)
{
    // An empty predicate clears the row style; otherwise matching rows get HighlightColor.
    if (!predicate) {
        setRowStyle({});
        return;
    }
    setRowStyle([p = std::move(predicate)](int row) -> std::optional<QColor> {
        if (p(row))
            return HighlightColor();
        return std::nullopt;
    });
}

std::optional<QColor> DataGrid::rowBackground(int row) const
{
    // Group rows, which have negative row numbers, and grids without a style get the default
    // background.
    if (!rowStyle_ || row < 0)
        return std::nullopt;
    return rowStyle_(row);
}

void DataGrid::setEditable(bool editable)
{
    editable_ = editable;
    updateEditorForCurrent();
    view_->viewport()->update();
}

void DataGrid::setAlwaysShowEditor(bool always)
{
    alwaysShowEditor_ = always;
    updateEditorForCurrent();
}

void DataGrid::setEnterMovesToNextCell(bool moves)
{
    enterMovesToNextCell_ = moves;
}

void DataGrid::updateEditorForCurrent()
{
    // A read-only grid gets no edit triggers. With alwaysShowEditor_, moving the current cell
    // opens its editor, and the current cell opens now if it is editable and the view is visible;
    // showEvent calls this again.
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
    if (editable_) {
        triggers = QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                   | QAbstractItemView::AnyKeyPressed;
        if (alwaysShowEditor_)
            triggers |= QAbstractItemView::CurrentChanged;
    }
    view_->setEditTriggers(triggers);
    if (editable_ && alwaysShowEditor_) {
        const QModelIndex current = view_->currentIndex();
        if (current.isValid() && (current.flags() & Qt::ItemIsEditable) && view_->isVisible())
            view_->edit(current);
    }
}

void DataGrid::setEditorFactory(int column, EditorFactory factory)
{
    editorFactories_[column] = std::move(factory);
}

void DataGrid::setCellValue(int row, int column, const db::Value& value)
{
    // Does nothing without an open query or for an invalid column.
    if (!query_ || !query_->isOpen() || column < 0 || column >= columnCount())
        return;
    using S = db::Query::State;
    if (query_->recNo() != row) {
        // A row still being edited is posted before the query moves to another row. If posting
        // fails (message shown, edit cancelled), nothing is written.
        if (query_->state() != S::Browse && !postEditedRow())
            return;
        query_->setRecNo(row);
    }
    // From Browse the query enters edit mode and the row is remembered. A query already in Insert
    // or Edit mode started elsewhere is adopted as the grid's edited row.
    if (query_->state() == S::Browse) {
        query_->edit();
        editedRow_ = row;
    } else if (editedRow_ < 0) {
        editedRow_ = row;
    }
    query_->setField(columns_[std::size_t(column)].field, value);
    // Only this row of the model is refreshed; the footer repaints because its summaries may have
    // changed.
    model_->rowUpdated(row);
    footer_->update();
    emit cellEdited(row, column);
}

bool DataGrid::postEditedRow()
{
    // Returns true when there is no query or no pending change.
    if (!query_)
        return true;
    using S = db::Query::State;
    if (query_->state() != S::Edit && query_->state() != S::Insert)
        return true;
    try {
        query_->post();
        editedRow_ = -1;
        return true;
    } catch (const db::SqlError& e) {
        // A database error is shown, and the edit is cancelled, so the row's changes are lost;
        // false tells the caller to stay put.
        Dialogs::instance().message(db::ChineseMessage(e));
        query_->cancel();
        editedRow_ = -1;
        return false;
    }
}

QWidget* DataGrid::currentEditor() const
{
    return editor_;
}

QString DataGrid::editorText() const
{
    // Reads a line edit's text or a combo's current text; any other editor is read from its
    // "value" property.
    if (auto* line = qobject_cast<QLineEdit*>(editor_.data()))
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(editor_.data()))
        return combo->currentText();
    if (editor_)
        return editor_->property("value").toString();
    return QString();
}

void DataGrid::discardEditor()
{
    // An editor already closed is hidden until it is deleted.
    if (editor_ && !editor_->isHidden())
        emit view_->itemDelegate()->closeEditor(editor_, QAbstractItemDelegate::NoHint);
}

bool DataGrid::commitEditor()
{
    // Commit sends the editor's text to the model through the delegate. A refusal left in refusal_
    // after that is shown now, and false is returned.
    if (editor_ && !editor_->isHidden())
        emit view_->itemDelegate()->commitData(editor_);
    if (refusal_.message.isEmpty())
        return true;
    tellRefusal();
    return false;
}

QString DataGrid::refusalOf(int row, int column, const QString& text) const
{
    // Number columns need text that parses as a decimal, and integer columns also need no
    // fraction. For example, "12.5" is refused in an integer column, while empty text always
    // passes this check. The grid's cellCheck_, when set, decides last.
    if (column < 0 || column >= columnCount())
        return QString();
    const GridColumn& c = columns_[std::size_t(column)];
    const QString type = columnType(c.field);
    if (IsNumberColumn(type) && !text.trimmed().isEmpty()) {
        const auto number = db::Currency::fromDecimalText(text, db::Currency::Rounding::HalfAwayFromZero);
        if (!number || (IsIntegerColumn(type) && number->raw() % db::Currency::Scale != 0))
            return NotANumberMessage;
    }
    return cellCheck_ ? cellCheck_(row, column, text) : QString();
}

QString DataGrid::editorRefusal() const
{
    if (!editor_ || editor_->isHidden())
        return QString();
    // Empty while no editor is open; otherwise the delegate checks the editor's text for the
    // current cell.
    return static_cast<DataGridDelegate*>(view_->itemDelegate())->refusalOf(editor_, view_->currentIndex());
}

void DataGrid::refuseEditor(const QString& message)
{
    const int row = currentRow(), column = currentColumn();
    // The stored value goes back first: the message box takes the focus,
    // and a cell editor losing it writes what it holds.
    if (editor_ && !editor_->isHidden())
        view_->itemDelegate()->setEditorData(editor_, view_->currentIndex());
    Dialogs::instance().message(message);
    // Focus returns to the open editor, or the cell is focused and reopened, with its text
    // selected for retyping.
    if (editor_ && !editor_->isHidden())
        editor_->setFocus();
    else if (row >= 0 && column >= 0)
        focusCell(row, column);
    selectEditorText();
}

void DataGrid::refusedOnLeaving(int row, int column, const QString& message)
{
    // The focus is on its way elsewhere: the clerk is told once it got there.
    if (!refusal_.message.isEmpty())
        return;
    refusal_ = {message, row, column};
    QTimer::singleShot(0, this, [this] { tellRefusal(); });
}

void DataGrid::tellRefusal()
{
    // Asked again while the message is up (a button pressed behind it): it
    // still counts as refused, and the message is not shown twice.
    if (refusal_.message.isEmpty() || telling_)
        return;
    // telling_ guards against a second call while the modal message is up.
    telling_ = true;
    const Refusal r = refusal_;
    // A window closed meanwhile has dropped its working rows: nothing to tell.
    if (isVisible()) {
        Dialogs::instance().message(r.message);
        focusCell(r.row, r.column);
        selectEditorText();
    }
    // The refusal is cleared even when the window was hidden, so a later commit is not refused by
    // a stale message.
    refusal_ = {};
    telling_ = false;
}

void DataGrid::selectEditorText()
{
    if (auto* line = qobject_cast<QLineEdit*>(editor_.data()))
        line->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(editor_.data()); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

void DataGrid::focusCell(int row, int column)
{
    // Setting the current index also moves the query, through onViewCurrentChanged; the editor
    // opens only in an editable grid and for an editable cell.
    const QModelIndex index = model_->indexOfRow(row, column);
    if (!index.isValid())
        return;
    view_->setCurrentIndex(index);
    view_->setFocus();
    if (editable_ && (index.flags() & Qt::ItemIsEditable))
        view_->edit(index);
}

int DataGrid::currentColumn() const
{
    return view_->currentIndex().isValid() ? view_->currentIndex().column() : -1;
}

bool DataGrid::moveToNextCell()
{
    // Goes to the next visible, editable text column to the right. Past the last one, it goes to
    // the next row in display order, at the first such column or the same column if there is none.
    // Returns false for a group row or the last row.
    const QModelIndex current = view_->currentIndex();
    const int row = model_->rowOf(current);
    if (row < 0)
        return false;
    auto editableColumn = [this](int from) {
        for (int c = from; c < columnCount(); ++c) {
            const auto& col = columns_[std::size_t(c)];
            if (col.visible && col.editable && col.kind == GridColumn::Kind::Text)
                return c;
        }
        return -1;
    };
    if (const int c = editableColumn(current.column() + 1); c >= 0) {
        focusCell(row, c);
        return true;
    }
    const std::vector<int> order = model_->displayRows();
    auto it = std::find(order.begin(), order.end(), row);
    if (it == order.end() || ++it == order.end())
        return false;
    const int c = editableColumn(0);
    focusCell(*it, c >= 0 ? c : current.column());
    return true;
}

int DataGrid::deleteSelectedRows(const QString& question)
{
    // Works only on an open, non-empty query in Browse mode. The current row stands in when
    // nothing is selected, and the user must confirm; returns how many rows were deleted.
    if (!query_ || !query_->isOpen() || query_->isEmpty() || query_->state() != db::Query::State::Browse)
        return 0;
    std::vector<int> rows = selectedRows();
    if (rows.empty() && currentRow() >= 0)
        rows.push_back(currentRow());
    if (rows.empty() || !Dialogs::instance().question(question, Caption::Confirm, Icon::Question, true))
        return 0;
    // From the last row up, so the row numbers still to delete stay valid.
    std::sort(rows.rbegin(), rows.rend());
    int deleted = 0;
    for (int row : rows) {
        query_->setRecNo(row);
        query_->deleteCurrent();
        ++deleted;
    }
    return deleted;
}

void DataGrid::setFilter(const QString& filter)
{
    if (query_)
        query_->setFilter(filter);
}

int DataGrid::currentRow() const
{
    return model_->rowOf(view_->currentIndex());
}

void DataGrid::setCurrentRow(int row)
{
    // The query moves only while browsing. The view then follows at the current column, or column
    // 0, with syncing_ set so that onViewCurrentChanged does not move the query again.
    if (query_ && query_->state() == db::Query::State::Browse && query_->recNo() != row)
        query_->setRecNo(row);
    const QModelIndex index = model_->indexOfRow(row, std::max(0, currentColumn()));
    if (index.isValid()) {
        syncing_ = true;
        view_->setCurrentIndex(index);
        syncing_ = false;
    }
}

std::vector<int> DataGrid::displayRows() const
{
    return model_->displayRows();
}

int DataGrid::rowCount() const
{
    return model_->totalRows();
}

void DataGrid::refreshLookups()
{
    lookupCache_.clear();
    for (int i = 0; i < int(columns_.size()); ++i) {
        const auto& c = columns_[std::size_t(i)];
        // One db::Lookup per lookup column, keyed by column index and built from the lookup
        // query's key and display fields.
        if (c.lookup)
            lookupCache_[i] = db::Lookup(*c.lookup, c.lookupKey, c.lookupDisplay);
    }
    lookupsDirty_ = false;
}

QString DataGrid::displayText(int row, int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    const auto& c = columns_[std::size_t(column)];
    // A column's own text function wins; check columns show a mark when checked, and null values
    // show nothing.
    if (c.text)
        return c.text(row);
    const db::Value v = model_->rawValue(row, column);
    if (c.kind == GridColumn::Kind::Check)
        return isChecked(row, column) ? QStringLiteral("√") : QString();
    if (v.isNull())
        return {};
    if (c.lookup) {
        // The lookup cache is rebuilt here, on first use after any lookup query changed.
        if (lookupsDirty_)
            const_cast<DataGrid*>(this)->refreshLookups();
        return lookupCache_[column].name(v);
    }
    if (!c.format.isEmpty()) {
        // A format with 'y' or 'h' is taken as a date/time pattern, for example "yyyy-MM-dd"; a
        // value that is not a valid date/time prints plainly.
        if (c.format.contains(QLatin1Char('y')) || c.format.contains(QLatin1Char('h'))) {
            const QDateTime dt = v.toDateTime();
            return dt.isValid() ? dt.toString(c.format) : v.toString();
        }
        // Other formats apply to numbers and to text that parses as one; anything else prints
        // plainly.
        bool ok = isNumber(v);
        if (!ok)
            v.toString().trimmed().toDouble(&ok);
        return ok ? formatNumber(c.format, v) : v.toString();
    }
    return v.toString();
}

bool DataGrid::isChecked(int row, int column) const
{
    // Null is unchecked. A value equal to checkedValue or uncheckedValue decides; anything else
    // goes by toBool.
    const auto& c = columns_.at(std::size_t(column));
    const db::Value v = model_->rawValue(row, column);
    if (v.isNull())
        return false;
    if (v == c.checkedValue)
        return true;
    if (v == c.uncheckedValue)
        return false;
    return v.toBool();
}

void DataGrid::rebuild()
{
    // The query's row is read before the model is rebuilt; syncing_ keeps the view's index changes
    // during the reset away from the query.
    const int current = query_ && query_->isOpen() ? query_->recNo() : -1;
    syncing_ = true;
    model_->rebuild();
    applyColumnLayout();
    restoreExpansion();
    syncing_ = false;
    // A data set just opened starts on the first row the grid shows (its
    // statement order may differ from the grid's sort or grouping).
    if (freshOpen_ && query_ && query_->isOpen()) {
        freshOpen_ = false;
        const std::vector<int> shown = displayRows();
        // setRecNo leads to currentChanged and syncCurrentFromQuery, so nothing more is done here.
        if (!shown.empty() && query_->state() == db::Query::State::Browse && shown.front() != current) {
            query_->setRecNo(shown.front());
            return;
        }
    }
    if (current >= 0)
        syncCurrentFromQuery();
    footer_->update();
}

void DataGrid::restoreExpansion()
{
    if (!model_->grouped())
        return;
    for (int g = 0; g < int(model_->groups_.size()); ++g) {
        const QString& key = model_->groups_[std::size_t(g)].key;
        auto it = expanded_.find(key);
        // A group not seen before takes expandNewGroups_, and that state is stored for the next
        // rebuild.
        const bool open = it != expanded_.end() ? it->second : expandNewGroups_;
        if (it == expanded_.end())
            expanded_[key] = open;
        view_->setExpanded(model_->groupIndex(g), open);
    }
}

void DataGrid::syncCurrentFromQuery()
{
    if (!query_ || !query_->isOpen())
        return;
    const int row = query_->recNo();
    if (row < 0 || row >= model_->totalRows()) {
        // A query row past the model's end but within the record count means the model is behind,
        // so it is rebuilt.
        if (row >= model_->totalRows() && row < query_->recordCount())
            rebuild();
        return;
    }
    const int col = std::max(0, currentColumn());
    const QModelIndex index = model_->indexOfRow(row, col);
    if (!index.isValid() || index == view_->currentIndex())
        return;
    syncing_ = true;
    // In single selection the row becomes the selection. In multi-selection the user's selection
    // is kept, and the current row is selected only when nothing else is.
    view_->selectionModel()->setCurrentIndex(
        index, view_->selectionMode() == QAbstractItemView::SingleSelection
                   ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                   : QItemSelectionModel::NoUpdate);
    if (view_->selectionMode() != QAbstractItemView::SingleSelection && view_->selectionModel()->selectedRows().isEmpty())
        view_->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // scrollTo would open a collapsed group; groups stay as the user left them.
    if (!model_->grouped() || view_->isExpanded(index.parent()))
        view_->scrollTo(index);
    syncing_ = false;
    emit currentRowChanged(row);
}

void DataGrid::onViewCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Ignored while the grid itself moves the view, and for group rows or a row the query is
    // already on.
    if (syncing_ || !query_ || !query_->isOpen())
        return;
    const int row = model_->rowOf(current);
    const int before = model_->rowOf(previous);
    if (row < 0 || row == before)
        return;
    using S = db::Query::State;
    if (query_->state() != S::Browse) {
        // A row edited in the grid is written when the grid leaves it.
        if (editedRow_ < 0)
            return;
        if (!postEditedRow()) {
            // When posting fails, the previous row shows its cancelled values again, and the query
            // stays on it.
            model_->rowUpdated(before);
            return;
        }
    }
    if (query_->recNo() != row)
        query_->setRecNo(row);
    emit currentRowChanged(row);
    // A click is told when the button is released, on the row released on.
    if (!mousePressed_)
        emit rowChosen(row);
}

void DataGrid::onQueryRowChanged(int row)
{
    // A changed row count, or a row whose sort or group position no longer holds, needs a full
    // rebuild; otherwise only the row repaints.
    if (model_->totalRows() != (query_ && query_->isOpen() ? query_->recordCount() : 0) || model_->rowMisplaced(row)) {
        rebuild();
        return;
    }
    model_->rowUpdated(row);
    footer_->update();
}

void DataGrid::onQueryStateChanged()
{
    // A closed query makes the next open start on the first row shown.
    if (!query_ || !query_->isOpen())
        freshOpen_ = true;
    const int n = query_ && query_->isOpen() ? query_->recordCount() : 0;
    // Back in Browse mode, any grid edit is over, whether it was posted or cancelled.
    if (query_ && query_->state() == db::Query::State::Browse)
        editedRow_ = -1;
    // A row being inserted moves to the end of a sorted grid.
    if (n != model_->totalRows() || (query_ && query_->state() == db::Query::State::Insert && sortColumn_ >= 0)) {
        rebuild();
        return;
    }
    if (query_ && query_->recNo() >= 0)
        model_->rowUpdated(query_->recNo());
    footer_->update();
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Tracks whether a mouse button is down on the viewport; the event itself goes on unchanged.
    if (watched == view_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            mousePressed_ = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            mousePressed_ = false;
        return QWidget::eventFilter(watched, event);
    }
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // keyHook sees every key first and may consume it.
        if (keyHook && keyHook(key))
            return true;
        // In an editable grid, Enter moves to the next cell when enterMovesToNextCell_ is set. In
        // a read-only grid, a plain Enter acts like a double click on the current row when
        // enterActivatesRow_ is set.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && editable_ && enterMovesToNextCell_) {
            moveToNextCell();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier
            && !editable_ && enterActivatesRow_ && currentRow() >= 0) {
            emit rowDoubleClicked(currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DataGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The column layout is reapplied, and an always-shown editor can open now that the view is
    // visible.
    applyColumnLayout();
    updateEditorForCurrent();
}

int DataGrid::textColumnWidth(const QString& field) const
{
    // Only varchar and char columns report a width; any other type gives 0. columnType gives a
    // type only for a field found in tableColumns_, so at() finds the entry.
    const QString type = columnType(field);
    if (type != QLatin1String("varchar") && type != QLatin1String("char"))
        return 0;
    return tableColumns_.at(field.toLower()).width;
}

QString DataGrid::columnType(const QString& field) const
{
    // The update table's columns are read once and cached with lowercased names; the cache is
    // reread only when the update table changes. An error leaves the cache empty, so every field
    // then has no type.
    if (!query_ || field.isEmpty())
        return QString();
    const QString table = query_->updateTable();
    if (table.isEmpty())
        return QString();
    if (table != tableColumnsOf_) {
        tableColumns_.clear();
        tableColumnsOf_ = table;
        try {
            for (const db::ColumnInfo& c : query_->connection().tableColumns(table))
                tableColumns_[c.name.toLower()] = c;
        } catch (const db::SqlError&) {
            // Columns that cannot be read leave the cells unchecked.
        }
    }
    const auto it = tableColumns_.find(field.toLower());
    return it == tableColumns_.end() ? QString() : it->second.type;
}

}  // namespace tj::ui
