/*
 * Turns one declaration per field into a label and editor placed in the panel's grid, where
 * label/editor pair i uses grid columns 2i and 2i+1 and a row/column cursor moves left to right.
 * Every declaration goes through add(), which places the widgets, links the new editor into the
 * tab chain after the previous one and, when a controller is present, registers the mandatory
 * message and the first editor. The typed helpers make the widget, call add() and then hand it to
 * the controller's matching bind call. Without a controller only layout, tab order and red
 * mandatory labels are done. LayoutMaintenanceWindow then arranges tool bar, grid and panel around
 * the controller.
 */
#include "platform/ui/FormBuilder.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Validators.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace tj::ui {

FormBuilder::FormBuilder(MaintenanceController* controller, QWidget* panel, int columns)
    : c_(controller), panel_(panel), columns_(qMax(1, columns))
{
    // An existing grid layout of the panel is reused, so several builders or hand-placed widgets
    // can share one grid.
    grid_ = qobject_cast<QGridLayout*>(panel->layout());
    if (!grid_)
        grid_ = new QGridLayout(panel);
    // Only the editor columns (odd grid columns) stretch; label columns keep their text width.
    // With three pairs the editor columns 1, 3 and 5 share the extra width equally.
    for (int i = 0; i < columns_; ++i)
        grid_->setColumnStretch(2 * i + 1, 1);
    // The panel is enabled only while the data set is editing, through the controller's state
    // handling.
    if (c_)
        c_->addEditPanel(panel);
}

void FormBuilder::newRow()
{
    // Does nothing on a row that is still empty, so repeated calls, or a newRow option right after
    // a full row, never leave a blank row.
    if (column_ > 0) {
        ++row_;
        column_ = 0;
    }
}

QLabel* FormBuilder::labelOf(QWidget* editor) const
{
    // Linear search over every label made; an editor added without a caption is not in the list
    // and gives nullptr.
    for (const auto& [e, l] : labels_)
        if (e == editor)
            return l;
    return nullptr;
}

QLabel* FormBuilder::add(const QString& caption, QWidget* editor, QWidget* focusFirst, QWidget* focusLast,
                         const FieldOptions& o)
{
    // The order matters: a requested new row first, then the span check, so a span that cannot fit
    // the rest of the row also starts a new one.
    if (o.newRow)
        newRow();
    // The span is kept within 1..columns. With three pairs, column 2 and span 2 gives 2 + 2 > 3,
    // so the field moves to column 0 of the next row.
    const int span = qBound(1, o.span, columns_);
    if (column_ + span > columns_)
        newRow();
    QLabel* label = nullptr;
    // An empty caption makes no label, so the editor has no buddy and a mandatory mark cannot be
    // shown on it.
    if (!caption.isEmpty()) {
        label = new QLabel(caption, panel_);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The buddy is the first focusable control, so the label's mnemonic focuses it; labels_ is
        // keyed by the same control.
        label->setBuddy(focusFirst);
        grid_->addWidget(label, row_, 2 * column_);
        labels_.emplace_back(focusFirst, label);
    }
    // An editor spanning several pairs covers their label cells as well.
    grid_->addWidget(editor, row_, 2 * column_ + 1, 1, 2 * span - 1);
    // Once the row is full the cursor moves on at once, so the next field starts at column 0 of a
    // new row.
    column_ += span;
    if (column_ >= columns_)
        newRow();
    if (o.width > 0)
        editor->setMinimumWidth(o.width);
    // Tab order is chained from the previous field's last control to this field's first one;
    // focusLast differs from focusFirst only for compound editors such as the radio pair.
    if (lastFocus_)
        QWidget::setTabOrder(lastFocus_, focusFirst);
    lastFocus_ = focusLast;
    editors_.push_back(focusFirst);
    if (c_) {
        if (!o.required.isEmpty())
            c_->addRequired(focusFirst, o.required, label);
        // The first field added becomes the first editor by default; a later field with the first
        // option replaces it.
        if (o.first || editors_.size() == 1)
            c_->setFirstEditor(focusFirst);
    } else if (!o.required.isEmpty() && label) {
        // Without a controller there is no mandatory check on save, only the red label.
        MaintenanceController::markRequired(label);
    }
    return label;
}

void FormBuilder::limit(QLineEdit* edit, const QString& field)
{
    // The column's type and width come from the controller; without one, or for an unknown column
    // or a type with no validator, the box stays unlimited.
    if (!c_)
        return;
    if (const auto column = c_->columnInfo(field))
        if (QValidator* v = ValidatorFor(*column, edit))
            SetValidator(edit, v);
}

QLineEdit* FormBuilder::text(const QString& caption, const QString& field, const FieldOptions& o)
{
    auto* e = new QLineEdit(panel_);
    e->setReadOnly(o.readOnly);
    add(caption, e, e, e, o);
    if (c_) {
        limit(e, field);
        c_->bindText(e, field);
    }
    return e;
}

QLineEdit* FormBuilder::pinyin(const QString& caption, const QString& field, QLineEdit* nameBox,
                               MaintenanceController::PinyinFunction code, const FieldOptions& o)
{
    auto* e = new QLineEdit(panel_);
    add(caption, e, e, e, o);
    if (c_) {
        limit(e, field);
        c_->bindPinyin(e, field, nameBox, std::move(code));
    }
    return e;
}

QPlainTextEdit* FormBuilder::memo(const QString& caption, const QString& field, const FieldOptions& o)
{
    auto* e = new QPlainTextEdit(panel_);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setTabChangesFocus(true);
    e->setReadOnly(o.readOnly);
    const int lines = QFontMetrics(e->font()).lineSpacing();
    // Without an explicit height the memo is three text lines high plus 12 pixels of frame; a line
    // spacing of 17 gives 63 pixels.
    e->setFixedHeight(o.height > 0 ? o.height : 3 * lines + 12);
    add(caption, e, e, e, o);
    if (c_)
        c_->bindMemo(e, field);
    return e;
}

QComboBox* FormBuilder::pickList(const QString& caption, const QString& field, const QStringList& items,
                                 const FieldOptions& o)
{
    auto* e = new QComboBox(panel_);
    add(caption, e, e, e, o);
    if (c_)
        c_->bindPickList(e, field, items);
    else
        e->addItems(items);
    return e;
}

QComboBox* FormBuilder::freeList(const QString& caption, const QString& field, const QStringList& items,
                                 const FieldOptions& o)
{
    auto* e = new QComboBox(panel_);
    add(caption, e, e, e, o);
    if (c_) {
        // The binding makes the combo editable first, which is what gives it a line edit for the
        // validator to go on.
        c_->bindFreeList(e, field, items);
        limit(e->lineEdit(), field);
    } else {
        // Without a controller the combo is still made editable, so the text may be typed as the
        // declaration promises.
        e->setEditable(true);
        e->addItems(items);
    }
    return e;
}

QComboBox* FormBuilder::freeList(const QString& caption, const QString& field, db::Query& list,
                                 const QString& display, const FieldOptions& o)
{
    auto* e = new QComboBox(panel_);
    add(caption, e, e, e, o);
    if (c_) {
        c_->bindFreeList(e, field, list, display);
        limit(e->lineEdit(), field);
    }
    return e;
}

QComboBox* FormBuilder::lookup(const QString& caption, const QString& field, db::Query& list, const FieldOptions& o,
                               const QString& key, const QString& display)
{
    auto* e = new QComboBox(panel_);
    add(caption, e, e, e, o);
    if (c_)
        c_->bindLookup(e, field, list, key, display);
    return e;
}

QCheckBox* FormBuilder::check(const QString& caption, const QString& field, const db::Value& checked,
                              const db::Value& unchecked, const FieldOptions& o)
{
    auto* e = new QCheckBox(caption, panel_);
    // The caption is the check box's own text, so add() gets none and no separate label is made.
    add(QString(), e, e, e, o);
    if (c_)
        c_->bindCheck(e, field, checked, unchecked);
    return e;
}

DateEdit* FormBuilder::date(const QString& caption, const QString& field, const FieldOptions& o)
{
    auto* e = new DateEdit(panel_);
    e->setBlankAllowed(true);
    e->setReadOnly(o.readOnly);
    add(caption, e, e, e, o);
    if (c_)
        c_->bindDate(e, field);
    return e;
}

std::pair<QRadioButton*, QRadioButton*> FormBuilder::radioPair(const QString& caption, const QString& field,
                                                               const QString& first, const db::Value& firstValue,
                                                               const QString& second, const db::Value& secondValue,
                                                               const FieldOptions& o)
{
    auto* box = new QWidget(panel_);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* a = new QRadioButton(first, box);
    auto* b = new QRadioButton(second, box);
    row->addWidget(a);
    row->addWidget(b);
    row->addStretch();
    // The box is placed as one editor; the first button is the label's buddy and the start of the
    // tab chain, the second its end.
    add(caption, box, a, b, o);
    QWidget::setTabOrder(a, b);
    if (c_) {
        c_->bindRadio(a, field, firstValue);
        c_->bindRadio(b, field, secondValue);
        // The mandatory check looks at the pair, not at the first button alone.
        c_->setRadioGroup(a, {a, b});
    }
    return {a, b};
}

QLabel* FormBuilder::place(const QString& caption, QWidget* editor, const FieldOptions& o)
{
    // The widget is moved into the panel so that it is enabled and disabled with the rest of the
    // edit panel.
    editor->setParent(panel_);
    return add(caption, editor, editor, editor, o);
}

void LayoutMaintenanceWindow(QWidget* window, MaintenanceController* controller, DataGrid* grid, QWidget* panel,
                             FormPlacement placement, bool doubleClickEdits)
{
    // The grid is registered before the tool bar is made; the panel is registered here as well as
    // by a FormBuilder given the controller.
    controller->setGrid(grid, doubleClickEdits);
    controller->addEditPanel(panel);
    // Below: the grid gets all spare height (stretch 1), tool bar and panel keep their size hints.
    if (placement == FormPlacement::Below) {
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(controller->createToolBar(window));
        layout->addWidget(grid, 1);
        layout->addWidget(panel);
        return;
    }
    // Beside: a splitter holds the grid on the left and a column with tool bar and panel on the
    // right.
    auto* outer = new QHBoxLayout(window);
    auto* split = new QSplitter(window);
    outer->addWidget(split);
    split->addWidget(grid);
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(controller->createToolBar(right));
    // The panel is moved into the right-hand column; the stretch added after it keeps it at the
    // top.
    panel->setParent(right);
    rightLayout->addWidget(panel);
    rightLayout->addStretch();
    split->addWidget(right);
    // Equal stretch factors give grid and right column the same share of extra width, and neither
    // side can be collapsed to nothing by the splitter handle.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
}

}  // namespace tj::ui
