/*
 * Lays out the bar and sends the button's click and Enter in the box (via EnterRuns on the window)
 * to run, which calls onSearch only when it is set.
 */
#include "platform/ui/SearchBar.h"

#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/KeyPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tj::ui {

SearchBar::SearchBar(QWidget* window, const QString& caption, const QString& button, QWidget* parent, int boxWidth)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    box_ = new QLineEdit(this);
    auto* label = new QLabel(caption, this);
    label->setBuddy(box_);
    row->addWidget(label);
    // A width caps the box and the stretch added later keeps the row to the left; without one the
    // box takes stretch factor 1.
    if (boxWidth > 0) {
        box_->setMaximumWidth(boxWidth);
        row->addWidget(box_);
    } else {
        row->addWidget(box_, 1);
    }
    if (!button.isEmpty()) {
        button_ = new QPushButton(button, this);
        row->addWidget(button_);
        connect(button_, &QPushButton::clicked, this, &SearchBar::run);
    }
    if (boxWidth > 0)
        row->addStretch();
    EnterRuns(window, box_, [this] { run(); });
}

QString SearchBar::typed() const
{
    return box_->text().trimmed();
}

void SearchBar::run()
{
    if (onSearch)
        onSearch();
}

void FilterByPrefix(db::Query& set, const QString& field, const QString& typed)
{
    if (!set.isOpen())
        return;
    // Empty text clears the filter; typed zy on field pyjma gives the filter pyjma like 'zy*',
    // with the text put in by SqlText::format.
    set.setFilter(typed.isEmpty() ? QString() : field + db::SqlText::format(" like '%s*' ", typed));
}

}  // namespace tj::ui
