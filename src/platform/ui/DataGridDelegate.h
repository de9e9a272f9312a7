// Cell editors of the grid: text boxes, drop-down lists (pick lists and
// lookups) and custom editors of the window. Used by DataGrid only.
#pragma once

#include "platform/ui/DataGridModel.h"
#include "platform/ui/Validators.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <optional>

namespace tj::ui {


class DataGridDelegate : public QStyledItemDelegate {
public:
    DataGridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = grid_->model_->rowOf(index);
        if (row < 0)
            return nullptr;
        const auto& c = grid_->columns_[std::size_t(index.column())];
        QWidget* editor = makeEditor(parent, option, index, row, c);
        grid_->editor_ = editor;
        return editor;
    }

    QWidget* makeEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index, int row,
                        const GridColumn& c) const
    {
        if (auto it = grid_->editorFactories_.find(index.column()); it != grid_->editorFactories_.end())
            return it->second(parent, row);
        if (c.lookup) {
            auto* combo = new QComboBox(parent);
            combo->setEditable(false);
            if (c.lookup->isOpen()) {
                const int k = c.lookup->fieldIndex(c.lookupKey), d = c.lookup->fieldIndex(c.lookupDisplay);
                for (int r = 0; r < c.lookup->recordCount(); ++r)
                    combo->addItem(c.lookup->value(r, d).toString(), c.lookup->value(r, k).toString());
            }
            return combo;
        }
        if (!c.pickList.isEmpty()) {
            auto* combo = new QComboBox(parent);
            combo->setEditable(!c.pickListOnly);
            combo->addItems(c.pickList);
            if (combo->lineEdit())
                limit(combo->lineEdit(), c);
            return combo;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            limit(line, c);
        return editor;
    }

    // A text cell takes no more than its column holds: a longer key or
    // paste is refused with a tip instead of failing at the save.
    void limit(QLineEdit* line, const GridColumn& c) const
    {
        if (const int width = grid_->textColumnWidth(c.field); width > 0)
            LimitLength(line, width);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        const auto& c = grid_->columns_[std::size_t(index.column())];
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (c.lookup) {
                combo->setCurrentIndex(combo->findData(text));
            } else if (combo->isEditable()) {
                combo->setEditText(text);
            } else {
                combo->setCurrentIndex(combo->findText(text));
            }
            return;
        }
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(text);
            return;
        }
        if (editor->property("value").isValid()) {
            editor->setProperty("value", text);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    // The text a clerk typed into an editor; nothing for editors that only
    // choose from a list.
    static std::optional<QString> typedText(QWidget* editor, const GridColumn& c)
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            return c.lookup || !combo->isEditable() ? std::nullopt : std::optional<QString>(combo->currentText());
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            return line->text();
        if (editor->property("value").isValid())
            return editor->property("value").toString();
        return std::nullopt;
    }

    // Why the text in the editor would be refused; empty when it is taken.
    QString refusalOf(QWidget* editor, const QModelIndex& index) const
    {
        const int row = grid_->model_->rowOf(index);
        const auto& c = grid_->columns_[std::size_t(index.column())];
        const std::optional<QString> text = typedText(editor, c);
        if (row < 0 || !text)
            return QString();
        return grid_->refusalOf(row, index.column(), *text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const auto& c = grid_->columns_[std::size_t(index.column())];
        // A refused text never reaches the row: the editor gets the stored
        // value back, and the clerk is told once the focus has settled.
        if (const QString refusal = refusalOf(editor, index); !refusal.isEmpty()) {
            setEditorData(editor, index);
            grid_->refusedOnLeaving(grid_->model_->rowOf(index), index.column(), refusal);
            return;
        }
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (c.lookup) {
                if (combo->currentIndex() >= 0)
                    model->setData(index, combo->currentData(), Qt::EditRole);
                return;
            }
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            model->setData(index, line->text(), Qt::EditRole);
            return;
        }
        if (editor->property("value").isValid()) {
            model->setData(index, editor->property("value").toString(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (grid_->model_->groupOf(index) < 0) {
            // A selected row that carries a row colour (a registered person, a
            // printed sheet) keeps it visibly: it is selected in a darker shade
            // of its own colour, so selecting every row does not hide which
            // rows are marked.
            const QVariant background = index.data(Qt::BackgroundRole);
            if ((option.state & QStyle::State_Selected) && background.isValid()) {
                QStyleOptionViewItem marked(option);
                const QColor shade = background.value<QBrush>().color().darker(150);
                marked.palette.setColor(QPalette::Active, QPalette::Highlight, shade);
                marked.palette.setColor(QPalette::Inactive, QPalette::Highlight, shade);
                QStyledItemDelegate::paint(painter, marked, index);
                return;
            }
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Group caption: across the whole row, bold.
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            return;
        QRect r = option.rect;
        r.setRight(grid_->view_->viewport()->width() - 2);
        r.adjust(4, 0, 0, 0);
        painter->save();
        QFont f = option.font;
        f.setBold(true);
        painter->setFont(f);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(f).elidedText(text, Qt::ElideRight, r.width()));
        painter->restore();
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (grid_->keyHook && grid_->keyHook(key))
                return true;
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->view()->isVisible())
                    return QStyledItemDelegate::eventFilter(object, event);
                // The grid keeps Enter: commit the cell, then move on or stay;
                // a refused text is said at once and the cell stays open.
                if (const QString refusal = refusalOf(editor, grid_->view_->currentIndex()); !refusal.isEmpty()) {
                    grid_->refuseEditor(refusal);
                    return true;
                }
                emit const_cast<DataGridDelegate*>(this)->commitData(editor);
                emit const_cast<DataGridDelegate*>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
                if (grid_->enterMovesToNextCell_)
                    grid_->moveToNextCell();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DataGrid* grid_;
};

}  // namespace tj::ui
