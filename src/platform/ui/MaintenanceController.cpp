/*
 * Drives a maintenance window over one data set: tool bar actions move it between browsing and
 * editing, and applyState enables the actions, grid, edit panels and browse-only widgets to match.
 * Bindings pair each editor with a field. loadEditors copies the current row into every editor
 * under the loading_ flag, while each editor's user signal writes its value back through write or
 * writeValue, which ignore anything sent while loading or outside editing. Column types and
 * widths, read once from the update table, drive value conversion, date blanks and length checks.
 * Saving runs mandatory, length and extra checks in that order before posting; deleting runs the
 * delete guards and an optional question first.
 */
#include "platform/ui/MaintenanceController.h"

#include "platform/ui/DateEdit.h"

#include "platform/db/ChineseMessage.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/Mnemonics.h"
#include "platform/ui/Validators.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QWidget>

namespace tj::ui {


MaintenanceController::MaintenanceController(QWidget* window, db::Query& set, db::Query& guards)
    : QObject(window), window_(window), set_(set), guards_(guards)
{
    // Enter moves to the next control throughout the window.
    EnterMovesFocus::install(window);
    // A state change both re-enables the controls and reloads the editors, so entering insert
    // shows the new row's values and cancelling shows the stored ones.
    connect(&set_, &db::Query::stateChanged, this, [this](db::Query::State) {
        applyState();
        loadEditors();
    });
    connect(&set_, &db::Query::currentChanged, this, [this](int) { loadEditors(); });
    connect(&set_, &db::Query::dataChanged, this, [this] { loadEditors(); });
    // Changes to other rows leave the editors alone; only the current row reloads them.
    connect(&set_, &db::Query::rowChanged, this, [this](int row) {
        if (row == set_.recNo())
            loadEditors();
    });
}

MaintenanceController::~MaintenanceController() = default;

QToolBar* MaintenanceController::createToolBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    // Without a parent the application style supplies the icons.
    QStyle* st = parent ? parent->style() : QApplication::style();
    add_ = bar->addAction(st->standardIcon(QStyle::SP_FileIcon), QStringLiteral("添加(&A)"));
    edit_ = bar->addAction(st->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("修改(&E)"));
    save_ = bar->addAction(st->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("保存(&S)"));
    cancel_ = bar->addAction(st->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消(&N)"));
    delete_ = bar->addAction(st->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("删除(&D)"));
    separator_ = bar->addSeparator();
    close_ = bar->addAction(st->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("关闭(&C)"));
    bar_ = bar;
    // The (&A)-style captions become key shortcuts for the actions.
    AddMnemonicShortcuts(bar);
    connect(add_, &QAction::triggered, this, &MaintenanceController::BBtnAddClick);
    connect(edit_, &QAction::triggered, this, &MaintenanceController::BBtnEditClick);
    connect(save_, &QAction::triggered, this, &MaintenanceController::BBtnSaveClick);
    connect(cancel_, &QAction::triggered, this, &MaintenanceController::BBtnCancelClick);
    connect(delete_, &QAction::triggered, this, &MaintenanceController::BBtnDelClick);
    connect(close_, &QAction::triggered, this, &MaintenanceController::BBtnCloseClick);
    // Enables the new actions for the state the data set is in now.
    applyState();
    return bar;
}

QAction* MaintenanceController::insertAction(QAction* before, const QString& caption, int standardIcon,
                                             bool separatorAfter)
{
    // Without a tool bar made by createToolBar there is nowhere to insert, and nullptr is
    // returned.
    if (!bar_)
        return nullptr;
    auto* action = new QAction(bar_->style()->standardIcon(QStyle::StandardPixmap(standardIcon)), caption, bar_);
    bar_->insertAction(before, action);
    // Inserting before the same action puts the separator after the new one.
    if (separatorAfter)
        bar_->insertSeparator(before);
    // Run again so the new caption's mnemonic is also a shortcut.
    AddMnemonicShortcuts(bar_);
    return action;
}

void MaintenanceController::setGrid(DataGrid* grid, bool doubleClickEdits)
{
    grid_ = grid;
    if (doubleClickEdits)
        connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { BBtnEditClick(); });
    applyState();
}

void MaintenanceController::addEditPanel(QWidget* panel)
{
    editPanels_.emplace_back(panel);
    applyState();
}

void MaintenanceController::addBrowseOnly(QWidget* widget)
{
    browseOnly_.emplace_back(widget);
    applyState();
}

bool MaintenanceController::isEditing() const
{
    return set_.state() == db::Query::State::Edit || set_.state() == db::Query::State::Insert;
}

void MaintenanceController::applyState()
{
    const bool editing = isEditing();
    // The actions exist only after createToolBar; before that only the widgets are switched.
    if (add_) {
        add_->setEnabled(!editing);
        edit_->setEnabled(!editing);
        delete_->setEnabled(!editing);
        save_->setEnabled(editing);
        cancel_->setEnabled(editing);
        close_->setEnabled(true);
    }
    if (grid_)
        grid_->setEnabled(!editing);
    // Entries that are null are skipped.
    for (auto& w : editPanels_)
        if (w)
            w->setEnabled(editing);
    for (auto& w : browseOnly_)
        if (w)
            w->setEnabled(!editing);
    // Called on every state change with the new editing flag, including the calls made while
    // registering widgets.
    if (stateHook)
        stateHook(editing);
}

// ---------------------------------------------------------------------------
// Bindings

void MaintenanceController::bindText(QLineEdit* edit, const QString& field)
{
    bindings_.emplace_back(Binding::Kind::Text, edit, field);
    // textEdited is sent for user typing only, not for setText, so loading the editor never writes
    // back.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { write(field, text); });
    loadEditors();
}

void MaintenanceController::bindMemo(QPlainTextEdit* edit, const QString& field)
{
    bindings_.emplace_back(Binding::Kind::Memo, edit, field);
    // textChanged is also sent by setPlainText, hence the loading_ test before writing.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] {
        if (!loading_)
            write(field, edit->toPlainText());
    });
    loadEditors();
}

void MaintenanceController::bindLookup(QComboBox* combo, const QString& field, db::Query& list, const QString& key,
                                       const QString& display)
{
    combo->setEditable(false);
    Binding b(Binding::Kind::Lookup, combo, field);
    b.list = &list;
    b.key = key;
    b.display = display;
    bindings_.push_back(b);
    // The binding is found again by its index, not by a reference, because later push_backs may
    // move the vector's elements.
    const std::size_t index = bindings_.size() - 1;
    connect(&list, &db::Query::dataChanged, this, [this, index] {
        // A list refresh refills the names and then chooses the current row's key again.
        fillLookup(bindings_[index]);
        loadEditors();
    });
    connect(combo, &QComboBox::activated, this, [this, index](int i) {
        const Binding& b = bindings_[index];
        // The stored value is the key of the chosen row, not the name shown.
        if (i >= 0 && i < b.names.size())
            writeValue(b.field, b.names.keys()[std::size_t(i)]);
    });
    fillLookup(bindings_[index]);
    loadEditors();
}

void MaintenanceController::fillLookup(Binding& b)
{
    auto* combo = qobject_cast<QComboBox*>(b.widget.data());
    if (!combo)
        return;
    // Refilling clears the combo; loading_ is set so the resulting signals write nothing, and its
    // earlier value is restored so a fill inside loadEditors keeps the flag set.
    const bool wasLoading = loading_;
    loading_ = true;
    b.names = db::Lookup(*b.list, b.key, b.display);
    combo->clear();
    combo->addItems(b.names.names());
    // The choice is reset; the caller's loadEditors chooses the row's value again.
    combo->setCurrentIndex(-1);
    loading_ = wasLoading;
}

void MaintenanceController::bindPickList(QComboBox* combo, const QString& field, const QStringList& items)
{
    combo->setEditable(false);
    combo->clear();
    combo->addItems(items);
    bindings_.emplace_back(Binding::Kind::PickList, combo, field);
    // The visible text of the chosen item is stored.
    connect(combo, &QComboBox::activated, this, [this, combo, field](int) { write(field, combo->currentText()); });
    loadEditors();
}

void MaintenanceController::bindFreeList(QComboBox* combo, const QString& field, const QStringList& items)
{
    combo->setEditable(true);
    // Typed text is stored but never added to the offered items.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->clear();
    combo->addItems(items);
    bindings_.emplace_back(Binding::Kind::FreeList, combo, field);
    // currentTextChanged is also sent when the program sets the text; write drops those while
    // loading.
    connect(combo, &QComboBox::currentTextChanged, this, [this, field](const QString& text) { write(field, text); });
    loadEditors();
}

void MaintenanceController::bindFreeList(QComboBox* combo, const QString& field, db::Query& list,
                                         const QString& display)
{
    bindFreeList(combo, field, QStringList());
    // The list is captured by reference and must outlive the combo's binding. The typed text is
    // kept across the refill, and each row's display column becomes one item.
    auto fill = [this, combo, &list, display] {
        const bool wasLoading = loading_;
        loading_ = true;
        const QString text = combo->currentText();
        combo->clear();
        if (list.isOpen()) {
            const int d = list.fieldIndex(display);
            for (int r = 0; r < list.recordCount(); ++r)
                combo->addItem(list.value(r, d).toString());
        }
        combo->setEditText(text);
        loading_ = wasLoading;
        loadEditors();
    };
    connect(&list, &db::Query::dataChanged, this, fill);
    fill();
}

void MaintenanceController::bindDate(DateEdit* edit, const QString& field)
{
    // A column that takes NULL may be left blank.
    const std::optional<db::ColumnInfo> column = columnInfo(field);
    // Blank is allowed unless the column is known and NOT NULL; an unknown column allows it.
    edit->setBlankAllowed(!column || !column->notNull);
    bindings_.emplace_back(Binding::Kind::Date, edit, field);
    connect(edit, &DateEdit::dateChanged, this,
            [this, field](const QDate& d) { writeValue(field, d.isValid() ? db::Value(d) : db::Value()); });
    loadEditors();
}

void MaintenanceController::bindCheck(QCheckBox* box, const QString& field, const db::Value& checked,
                                      const db::Value& unchecked)
{
    Binding b(Binding::Kind::Check, box, field);
    b.on = checked;
    b.off = unchecked;
    bindings_.push_back(b);
    connect(box, &QCheckBox::clicked, this,
            [this, field, checked, unchecked](bool on) { writeValue(field, on ? checked : unchecked); });
    loadEditors();
}

void MaintenanceController::bindRadio(QRadioButton* button, const QString& field, const db::Value& value)
{
    Binding b(Binding::Kind::Radio, button, field);
    b.on = value;
    bindings_.push_back(b);
    // Only the button being ticked writes; the untick of its partner writes nothing.
    connect(button, &QRadioButton::clicked, this, [this, field, value](bool on) {
        if (on)
            writeValue(field, value);
    });
    loadEditors();
}

std::vector<std::pair<QWidget*, QString>> MaintenanceController::textEditors() const
{
    std::vector<std::pair<QWidget*, QString>> out;
    for (const Binding& b : bindings_)
        if (b.widget && (b.kind == Binding::Kind::Text || b.kind == Binding::Kind::Memo || b.kind == Binding::Kind::FreeList))
            out.emplace_back(b.widget.data(), b.field);
    return out;
}

void MaintenanceController::bindPinyin(QLineEdit* edit, const QString& field, QLineEdit* nameBox, PinyinFunction code)
{
    bindText(edit, field);
    pinyin_.push_back({edit, field, nameBox, std::move(code)});
    edit->installEventFilter(this);
}

bool MaintenanceController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (auto& p : pinyin_) {
            // Only the pinyin box that gained the focus, only while editing, and only when its
            // name box still exists.
            if (p.edit != watched || !isEditing() || !p.name)
                continue;
            // Entering the box regenerates the initials from the name as it is now.
            const QString code = p.code(p.name->text());
            p.edit->setText(code);
            // The generated code overwrites whatever the box held before.
            writeValue(p.field, code);
        }
    }
    // The event is never consumed; the box still gets its focus.
    return QObject::eventFilter(watched, event);
}

void MaintenanceController::addRequired(QWidget* editor, const QString& message, QLabel* label)
{
    required_.push_back({editor, message});
    if (label)
        markRequired(label);
}

void MaintenanceController::markRequired(QLabel* label)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    // A darker red is used while the label is disabled, as the edit panel is when browsing.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(200, 0, 0));
    label->setPalette(p);
}

void MaintenanceController::setRadioGroup(QWidget* first, std::vector<QWidget*> buttons)
{
    // A later call for the same first button replaces its group.
    auto& group = radioGroups_[first];
    group.clear();
    for (QWidget* b : buttons)
        group.emplace_back(b);
}

void MaintenanceController::addDeleteGuard(const QString& sqlFormat, const QString& field, const QString& message)
{
    guardList_.push_back({sqlFormat, field, message});
}

db::Value MaintenanceController::current(const QString& field) const
{
    // Null when the set is closed, has no current row, or the field does not exist.
    if (!set_.isOpen() || set_.recNo() < 0)
        return {};
    const int f = set_.fieldIndex(field);
    return f < 0 ? db::Value() : set_.currentValue(f);
}

void MaintenanceController::loadEditors()
{
    // Saved and restored rather than cleared, so nested calls from fills keep the outer flag set.
    const bool wasLoading = loading_;
    loading_ = true;
    for (auto& b : bindings_) {
        if (!b.widget)
            continue;
        const db::Value v = current(b.field);
        switch (b.kind) {
        case Binding::Kind::Text:
            static_cast<QLineEdit*>(b.widget.data())->setText(v.toString());
            break;
        case Binding::Kind::Memo: {
            auto* memo = static_cast<QPlainTextEdit*>(b.widget.data());
            // Memo and free text are replaced only when they differ, so a reload while the user
            // types leaves the text and cursor alone.
            if (memo->toPlainText() != v.toString())
                memo->setPlainText(v.toString());
            break;
        }
        case Binding::Kind::Lookup:
            static_cast<QComboBox*>(b.widget.data())->setCurrentIndex(b.names.indexOf(v));
            break;
        case Binding::Kind::PickList: {
            auto* combo = static_cast<QComboBox*>(b.widget.data());
            combo->setCurrentIndex(v.isNull() ? -1 : combo->findText(v.toString()));
            break;
        }
        case Binding::Kind::FreeList: {
            auto* combo = static_cast<QComboBox*>(b.widget.data());
            if (combo->currentText() != v.toString())
                combo->setEditText(v.toString());
            break;
        }
        case Binding::Kind::Date: {
            const QDateTime dt = v.toDateTime();
            static_cast<DateEdit*>(b.widget.data())->setDate(dt.isValid() ? dt.date() : QDate());
            break;
        }
        case Binding::Kind::Check:
            // Ticked when the value equals the checked value; any other non-null value except the
            // unchecked one falls back to its toBool. With "是"/"否", "是" ticks and "否" unticks;
            // NULL always unticks.
            static_cast<QCheckBox*>(b.widget.data())->setChecked(!v.isNull() && (v == b.on || (!(v == b.off) && v.toBool())));
            break;
        case Binding::Kind::Radio: {
            auto* radio = static_cast<QRadioButton*>(b.widget.data());
            // Compared as text, so a stored 1 and a bound "1" match.
            const bool on = !v.isNull() && v.toString() == b.on.toString();
            // Exclusive groups do not let a button be unticked directly.
            const bool exclusive = radio->autoExclusive();
            // Turning exclusivity off lets the button be unticked when the row holds neither
            // value; the old setting is put back.
            radio->setAutoExclusive(false);
            radio->setChecked(on);
            radio->setAutoExclusive(exclusive);
            break;
        }
        }
    }
    loading_ = wasLoading;
}

void MaintenanceController::readColumns()
{
    if (columnsRead_)
        return;
    // A detail data set gets its statement only when its master row is
    // chosen: its columns are read then.
    const QString table = set_.updateTable();
    // Without an update table nothing is marked read, so a later call tries again.
    if (table.isEmpty())
        return;
    columnsRead_ = true;
    try {
        for (const auto& c : set_.connection().tableColumns(table))
            columns_[c.name.toLower()] = c;
    } catch (const db::SqlError&) {
        // On a database error the map stays empty and is still marked read, so it is not tried
        // again; every field then counts as unknown.
        columns_.clear();
    }
}

std::optional<db::ColumnInfo> MaintenanceController::columnInfo(const QString& field)
{
    readColumns();
    const auto it = columns_.find(field.toLower());
    if (it == columns_.end())
        return std::nullopt;
    return it->second;
}

db::Value MaintenanceController::convert(const QString& field, const QString& text)
{
    const auto column = columnInfo(field);
    const QString type = column ? column->type : QString();
    const QString t = text.trimmed();
    // Number and datetime columns store blank text as NULL.
    if (IsNumberColumn(type) || type == QLatin1String("datetime")) {
        if (t.isEmpty())
            return {};
        bool ok = false;
        // Whole-number columns parse as 64-bit integers, others as doubles: "  12 " gives 12, ""
        // gives NULL, "1.5" in an integer column fails and goes as typed.
        if (IsIntegerColumn(type)) {
            const qint64 i = t.toLongLong(&ok);
            if (ok)
                return db::Value(i);
        } else if (IsNumberColumn(type)) {
            const double d = t.toDouble(&ok);
            if (ok)
                return db::Value(d);
        }
        // Text that does not fit the column goes to the database as typed,
        // which refuses it with its own message.
        return db::Value(text);
    }
    // Other and unknown columns store the text unchanged, untrimmed.
    return db::Value(text);
}

void MaintenanceController::write(const QString& field, const QString& text)
{
    // Signals raised while editors are loaded, or while browsing, never change the data set.
    if (loading_ || !isEditing())
        return;
    set_.setField(field, convert(field, text));
}

void MaintenanceController::writeValue(const QString& field, const db::Value& value)
{
    if (loading_ || !isEditing())
        return;
    set_.setField(field, value);
}

bool MaintenanceController::isEmptyEditor(QWidget* editor) const
{
    // A radio pair registered by its first button is empty only when none of its buttons is
    // ticked.
    if (const auto g = radioGroups_.find(editor); g != radioGroups_.end()) {
        for (const auto& b : g->second)
            if (auto* r = qobject_cast<QRadioButton*>(b.data()); r && r->isChecked())
                return false;
        return true;
    }
    if (auto* date = qobject_cast<DateEdit*>(editor))
        return date->date().isNull();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text().trimmed().isEmpty();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return (!combo->isEditable() && combo->currentIndex() < 0) || combo->currentText().trimmed().isEmpty();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        return memo->toPlainText().trimmed().isEmpty();
    // Any other widget never counts as empty, so a mandatory mark on it never blocks saving.
    return false;
}

bool MaintenanceController::checkLengths()
{
    for (const auto& b : bindings_) {
        if (!b.widget || (b.kind != Binding::Kind::Text && b.kind != Binding::Kind::Memo
                          && b.kind != Binding::Kind::FreeList))
            continue;
        const auto column = columnInfo(b.field);
        // Only char and varchar columns with a known width are checked.
        if (!column || column->width <= 0
            || (column->type != QLatin1String("varchar") && column->type != QLatin1String("char")))
            continue;
        const QString text = current(b.field).toString();
        // The width counts GBK bytes, two for each Chinese character: six such characters make 12
        // bytes and fail a width of 10.
        if (GbkBytes(text) <= column->width)
            continue;
        QString caption;
        // The caption is the text of the label whose buddy is the editor, without mnemonic and
        // colons; the last match wins, and none leaves it empty.
        for (QObject* o : window_->findChildren<QLabel*>())
            if (auto* l = static_cast<QLabel*>(o); l->buddy() == b.widget)
                caption = l->text().remove(QLatin1Char('&')).remove(QStringLiteral("：")).remove(QLatin1Char(':'));
        FitsOrWarn(caption, text, column->width);
        b.widget->setFocus(Qt::OtherFocusReason);
        // Stops at the first editor too long, after focusing it.
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Actions

void MaintenanceController::BBtnAddClick()
{
    if (!set_.isOpen())
        return;
    // beforeAdd may refuse the new row.
    if (beforeAdd && !beforeAdd())
        return;
    set_.last();
    set_.append();
    if (afterAdd)
        afterAdd();
    // The focus goes to the first editor after afterAdd, so values set there are already shown.
    if (firstEditor_)
        firstEditor_->setFocus(Qt::OtherFocusReason);
}

void MaintenanceController::BBtnEditClick()
{
    // Editing needs a current row and does nothing while an edit is already running.
    if (!set_.isOpen() || set_.isEmpty() || isEditing())
        return;
    if (beforeEdit && !beforeEdit())
        return;
    set_.edit();
    if (firstEditor_)
        firstEditor_->setFocus(Qt::OtherFocusReason);
}

bool MaintenanceController::BBtnSaveClick()
{
    // Mandatory editors are checked in the order registered; the first empty one is named and
    // focused.
    for (const auto& r : required_) {
        if (r.editor && isEmptyEditor(r.editor)) {
            Dialogs::instance().warning(r.message);
            r.editor->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    if (!checkLengths())
        return false;
    if (extraChecks && !extraChecks())
        return false;
    // The checks run even when nothing is being edited; only then is the missing edit state
    // refused.
    if (!set_.isOpen() || !isEditing())
        return false;
    try {
        // alongWithPost is handed to the post together with the row.
        set_.post(alongWithPost);
    } catch (const db::SqlError& e) {
        // The row stays in editing with what the user typed.
        Dialogs::instance().message(postErrorText ? postErrorText(e.message()) : db::ChineseMessage(e));
        return false;
    }
    // afterSave runs only after a successful post.
    if (afterSave)
        afterSave();
    return true;
}

void MaintenanceController::BBtnCancelClick()
{
    if (!set_.isOpen())
        return;
    set_.cancel();
    // The editors show the stored values again.
    loadEditors();
}

void MaintenanceController::BBtnDelClick()
{
    if (!set_.isOpen() || set_.isEmpty() || isEditing())
        return;
    for (const auto& g : guardList_) {
        const int f = set_.fieldIndex(g.field);
        const db::Value v = f < 0 ? db::Value() : set_.currentValue(f);
        const QByteArray format = g.sql.toUtf8();
        // The field's value goes into the guard's format as text when the format quotes '%s',
        // otherwise as a whole number, e.g. "…where ksid=%d" with 7 gives "…where ksid=7".
        const QString sql = g.sql.contains(QLatin1String("'%s'"))
                                ? db::SqlText::format(format.constData(), v.toString())
                                : db::SqlText::format(format.constData(), v.toInteger());
        // The guard's statement as written; only whether it finds a row matters.
        guards_.close();
        const bool used = guards_.connection().exists(sql);
        // The first guard that finds a row stops the deletion with its message.
        if (used) {
            Dialogs::instance().warning(g.message);
            return;
        }
    }
    // The question is asked only when set, and only after every guard passed; deleteDefaultYes_
    // picks the default button.
    if (!deleteQuestion_.isEmpty()
        && !Dialogs::instance().question(deleteQuestion_, Caption::Confirm, Icon::Question, deleteDefaultYes_))
        return;
    // deleteRow replaces the deletion entirely; alongWithDelete runs with the deletion inside one
    // transaction, committed only when both return.
    if (deleteRow) {
        deleteRow();
    } else if (alongWithDelete) {
        db::Transaction t(set_.connection());
        alongWithDelete();
        set_.deleteCurrent();
        t.commit();
    } else {
        set_.deleteCurrent();
    }
    // afterDelete runs after whichever deletion path was taken.
    if (afterDelete)
        afterDelete();
}

void MaintenanceController::BBtnCloseClick()
{
    // A closeWindow hook replaces the plain close of the window.
    if (closeWindow)
        closeWindow();
    else
        window_->close();
}

}  // namespace tj::ui
