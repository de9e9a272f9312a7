/*
 * Places items left to right in lines, starting a new line when the next item would pass the right
 * edge or when a break was asked for before it. breakBefore_ holds one flag per item, kept the
 * same length as items_. addBreak() sets a pending flag that the next addItem() stores. arrange()
 * does the work both for measuring (heightForWidth) and for placing (setGeometry). sizeHint()
 * measures every line as asked for, with no wrapping.
 */
#include "platform/ui/FlowLayout.h"

#include <QWidget>

namespace tj::ui {

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), hSpacing_(horizontalSpacing), vSpacing_(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
    // arrange() and sizeHint() index breakBefore_ by item index, so both lists must grow and
    // shrink together.
    breakBefore_.push_back(pendingBreak_);
    pendingBreak_ = false;
    invalidate();
}

void FlowLayout::addBreak()
{
    // A break before the first item would mean nothing, so it is ignored on an empty layout;
    // calling it twice is the same as once.
    pendingBreak_ = !items_.isEmpty();
}

int FlowLayout::count() const
{
    return int(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return items_.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    breakBefore_.erase(breakBefore_.begin() + index);
    return items_.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item; as high as the lines are at that width.
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    size += QSize(m.left() + m.right(), m.top() + m.bottom());
    return size;
}

QSize FlowLayout::sizeHint() const
{
    // Every line as laid out on purpose, none wrapped.
    int width = 0, line = 0, height = 0, lineHeight = 0;
    for (int i = 0; i < items_.size(); ++i) {
        const QLayoutItem* item = items_[i];
        if (item->isEmpty())
            continue;
        // A break only counts once the line has a visible item. Example: widths 40 and 60 with
        // spacing 6, then a break and width 30: the lines are 106 and 30, so the width is 106.
        if (breakBefore_[std::size_t(i)] && line > 0) {
            width = qMax(width, line);
            height += lineHeight + vSpacing_;
            line = lineHeight = 0;
        }
        line += (line > 0 ? hSpacing_ : 0) + item->sizeHint().width();
        lineHeight = qMax(lineHeight, item->sizeHint().height());
    }
    width = qMax(width, line);
    height += lineHeight;
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // The items of each line first, then placed centred on the line.
    struct Line {
        std::vector<const QLayoutItem*> items;
        int height = 0;
    };
    std::vector<Line> lines(1);
    int x = 0;
    for (int i = 0; i < items_.size(); ++i) {
        const QLayoutItem* item = items_[i];
        if (item->isEmpty())
            continue;
        const int w = item->sizeHint().width();
        // The first item of a line never wraps, so an item wider than the area still gets a line
        // of its own. A width of zero or less turns wrapping off. Example: width 100, spacing 6, x
        // at 60, item 40: 60+6+40=106 wraps.
        const bool wraps = !lines.back().items.empty()
                           && (breakBefore_[std::size_t(i)] || (area.width() > 0 && x + hSpacing_ + w > area.width()));
        if (wraps) {
            lines.emplace_back();
            x = 0;
        }
        x += (lines.back().items.empty() ? 0 : hSpacing_) + w;
        lines.back().items.push_back(item);
        lines.back().height = qMax(lines.back().height, item->sizeHint().height());
    }
    int y = area.y();
    for (const Line& line : lines) {
        int left = area.x();
        for (const QLayoutItem* item : line.items) {
            const QSize hint = item->sizeHint();
            // Too wide an item is cut to the area's width, but never below its own minimum: hint
            // 150, area 100, minimum 80 gives 100.
            const int w = qMin(hint.width(), qMax(area.width(), item->minimumSize().width()));
            if (place)
                const_cast<QLayoutItem*>(item)->setGeometry(
                    QRect(QPoint(left, y + (line.height - hint.height()) / 2), QSize(w, hint.height())));
            left += w + hSpacing_;
        }
        y += line.height + vSpacing_;
    }
    const QMargins m = contentsMargins();
    // The loop adds spacing after the last line as well; it is taken back here.
    return y - vSpacing_ - area.y() + m.top() + m.bottom();
}

}  // namespace tj::ui
