// A layout that places its items left to right and starts a new line when
// the next one no longer fits, so that a bar of filters made for a wide
// screen wraps instead of widening its window beyond a small one. A line
// can also be ended on purpose (addBreak).
#pragma once

#include <QLayout>
#include <QList>
#include <vector>

namespace tj::ui {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 12, int verticalSpacing = 4);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    // The next item begins a new line.
    void addBreak();

    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in rect (or only measures); returns the height used.
    int arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> items_;
    std::vector<bool> breakBefore_;
    bool pendingBreak_ = false;
    int hSpacing_;
    int vSpacing_;
};

}  // namespace tj::ui
