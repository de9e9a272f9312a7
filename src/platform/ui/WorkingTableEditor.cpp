/*
 * Binds a working table's query to a data grid for editing in place and sends each typed cell text
 * through the caller's check. It also hooks the window's key preview so that Enter reaches
 * handleKey before the focused control. handleKey filters the key and applies the grid's own
 * refusal, then hands an Enter record to onEnter. setRow and focus are the calls onEnter uses to
 * write a row and move on.
 */
#include "platform/ui/WorkingTableEditor.h"

#include "platform/db/ChineseMessage.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyPreview.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QHeaderView>
#include <QTreeView>

namespace tj::ui {

WorkingTableEditor::WorkingTableEditor(QWidget* window, db::WorkingTable& table, DataGrid* grid)
    : QObject(window), table_(table), grid_(grid)
{
    grid_->setQuery(&table_.query());
    grid_->setEditable(true);
    grid_->setAlwaysShowEditor(true);
    grid_->setEnterMovesToNextCell(true);
    grid_->setSortingEnabled(false);
    grid_->view()->header()->setSectionsMovable(false);
    // Cell checks carry no key event, which is how check tells leaving a cell apart from Enter.
    // The text is cut to 1024 characters, as in handleKey.
    grid_->setCellCheck([this](int row, int column, const QString& text) {
        if (!check)
            return QString();
        Enter e;
        e.row = row;
        e.column = column;
        e.field = grid_->column(column).field;
        e.text = text.left(1024);
        return check(e);
    });
    KeyPreview::of(window)->add([this](QKeyEvent* key, QWidget* focus) { return handleKey(key, focus); }, 50);
}

bool WorkingTableEditor::handleKey(QKeyEvent* key, QWidget* focus)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // An exempt control matches when it or any of its parents has the focus. A destroyed control
    // is a null QPointer and is skipped.
    for (const auto& w : exempt_)
        for (QWidget* f = focus; f && w; f = f->parentWidget())
            if (f == w)
                return false;
    QWidget* editor = grid_->currentEditor();
    const bool editing = editor && editor->isVisible();
    if (!editing && (!anyControl_ || !grid_->isVisible() || rowCount() == 0))
        return false;
    // Enter in an open drop-down takes the entry chosen.
    if (auto* combo = qobject_cast<QComboBox*>(editing ? editor : nullptr);
        combo && combo->view() && combo->view()->isVisible())
        return false;
    const int column = grid_->currentColumn();
    Enter e;
    e.row = grid_->currentRow();
    e.column = column;
    e.field = column >= 0 ? grid_->column(column).field : QString();
    e.text = editing ? grid_->editorText().left(1024) : QString();
    e.key = key;
    if (e.row < 0)
        return false;
    if (editing) {
        // The grid's own refusal (for example, text in a number column) is shown and the key
        // consumed, so onEnter never sees refused text.
        if (const QString refusal = grid_->editorRefusal(); !refusal.isEmpty()) {
            grid_->refuseEditor(refusal);
            return true;
        }
    }
    // With no onEnter set, the key is not consumed and the grid moves to the next cell.
    return onEnter && onEnter(e);
}

bool WorkingTableEditor::setRow(int row, const std::vector<std::pair<QString, db::Value>>& values)
{
    db::Query& q = table_.query();
    // The open editor's text is dropped before the row is moved or posted, so only the given
    // values reach the row.
    grid_->discardEditor();
    try {
        if (q.state() != db::Query::State::Browse)
            q.post();
        if (q.recNo() != row)
            q.setRecNo(row);
        q.edit();
        for (const auto& [field, value] : values)
            q.setField(field, value);
        q.post();
        return true;
    } catch (const db::SqlError& e) {
        Dialogs::instance().message(db::ChineseMessage(e));
        q.cancel();
        return false;
    }
}

void WorkingTableEditor::focus(int row, const QString& field)
{
    const int column = grid_->columnIndex(field);
    if (column >= 0 && row >= 0)
        grid_->focusCell(row, column);
}

// A closed query counts as no rows, which also keeps Enter from any control inactive.
int WorkingTableEditor::rowCount() const
{
    return table_.query().isOpen() ? table_.query().recordCount() : 0;
}

}  // namespace tj::ui
