/*
 * A combo box filled with the names of a list data set through a db::Lookup, reloaded whenever the
 * list reports changed data, while keeping the chosen key.
 */
#include "platform/ui/LookupBox.h"

namespace tj::ui {

LookupBox::LookupBox(db::Query& list, QWidget* parent, const QString& key, const QString& display)
    : QComboBox(parent), list_(&list), keyField_(key), displayField_(display)
{
    setEditable(false);
    connect(&list, &db::Query::dataChanged, this, &LookupBox::reload);
    // activated is sent only for user choices, so chosen never fires for the program's own
    // setCurrentIndex calls.
    connect(this, &QComboBox::activated, this, [this](int index) { emit chosen(index); });
    reload();
}

void LookupBox::reload()
{
    // The key is read before the entries are replaced, so the same row is chosen again after a
    // refresh if the list still holds it.
    const db::Value keep = key();
    // Signals are blocked while clearing and refilling, so the clear and the index reset send no
    // change signals to the window; the previous blocking state is restored.
    const bool blocked = blockSignals(true);
    // If the list has been destroyed the box is emptied.
    names_ = list_ ? db::Lookup(*list_, keyField_, displayField_) : db::Lookup();
    clear();
    addItems(names_.names());
    setCurrentIndex(keep.isNull() ? -1 : names_.indexOf(keep));
    blockSignals(blocked);
}

db::Value LookupBox::key() const
{
    const int i = currentIndex();
    // Nothing chosen (-1) or an index past the keys gives a null key.
    if (i < 0 || i >= names_.size())
        return {};
    return names_.keys()[std::size_t(i)];
}

int LookupBox::id() const
{
    const db::Value k = key();
    return k.isNull() ? 0 : int(k.toInteger());
}

void LookupBox::setKey(const db::Value& key)
{
    setCurrentIndex(key.isNull() ? -1 : names_.indexOf(key));
}

}  // namespace tj::ui
