#include "platform/ui/EnterMovesFocus.h"

#include "platform/ui/KeyPreview.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace tj::ui {

EnterMovesFocus* EnterMovesFocus::install(QWidget* window)
{
    if (auto* existing = window->findChild<EnterMovesFocus*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new EnterMovesFocus(window);
}

EnterMovesFocus::EnterMovesFocus(QWidget* window) : QObject(window), window_(window)
{
    // Lowest priority: what a window does with Enter itself comes first.
    KeyPreview::of(window)->add([this](QKeyEvent* key, QWidget* focus) { return handle(key, focus); }, -100);
}

void EnterMovesFocus::allowNewLineIn(QWidget* editor)
{
    newLineEditors_.append(editor);
}

bool EnterMovesFocus::handle(QKeyEvent* key, QWidget* widget)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Enter presses the button that has the focus; grids keep it for their
    // own editing. Check boxes and radio buttons are fields like the others:
    // Enter moves on.
    const bool field = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !field) {
        // A default push button presses itself on Enter; any other button
        // (auto-default switched off, tool buttons) would ignore the key.
        auto* push = qobject_cast<QPushButton*>(button);
        if (push && (push->autoDefault() || push->isDefault()))
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    }
    if (qobject_cast<QAbstractItemView*>(widget))
        return false;
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (newLineEditors_.contains(w))
            return false;
        // A cell editor of a grid belongs to the grid's editing.
        if (qobject_cast<QAbstractItemView*>(w))
            return false;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->view() && combo->view()->isVisible())
        return false;
    moveOn(widget);
    return true;
}

void EnterMovesFocus::moveOn(QWidget* from)
{
    // The next control in tab order that can take the focus.
    for (QWidget* next = from->nextInFocusChain(); next && next != from; next = next->nextInFocusChain()) {
        if (next->window() == from->window() && next->isVisible() && next->isEnabled()
            && (next->focusPolicy() & Qt::TabFocus) && !next->focusProxy()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace tj::ui
