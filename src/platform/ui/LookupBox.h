// A drop-down of the names of a list data set that is not bound to a field
// (a package box, a category box, a unit box in a filter): the window reads
// the chosen row's key. The entries follow the list whenever it is opened,
// refreshed or closed; a chosen key stays chosen while the list holds it.
//
//   CmbTcan = new ui::LookupBox(QryTcan, this);          // names from mcheng, keys from id
//   connect(CmbTcan, &ui::LookupBox::chosen, this, &TFTjDj::CmbTcanChange);
//   if (CmbTcan->id() == 0) ... "请选择本次体检套餐！"
#pragma once

#include "platform/db/Lookup.h"
#include "platform/db/Query.h"

#include <QComboBox>
#include <QPointer>

namespace tj::ui {

class LookupBox : public QComboBox {
    Q_OBJECT
public:
    LookupBox(db::Query& list, QWidget* parent = nullptr, const QString& key = QStringLiteral("id"),
              const QString& display = QStringLiteral("mcheng"));

    db::Query& list() const { return *list_; }
    // The chosen entry's key; null when nothing is chosen.
    db::Value key() const;
    // The key as a whole number; 0 when nothing is chosen.
    int id() const;
    // Chooses the entry of a key (none for a null or unknown key).
    void setKey(const db::Value& key);
    // Chooses nothing.
    void clearChoice() { setCurrentIndex(-1); }
    // The list's row of the chosen entry; -1 when nothing is chosen.
    int listRow() const { return currentIndex(); }

signals:
    // The user chose an entry (not emitted when the program sets one).
    void chosen(int listRow);

private:
    void reload();

    QPointer<db::Query> list_;
    QString keyField_, displayField_;
    db::Lookup names_;
};

}  // namespace tj::ui
