// What the result-entry and chief-examination windows show of the visit
// they work on: the top bar (examination number, typed or scanned, the
// search button and the read-only person header) and the badge (the loaded
// number in large red figures, an information line and the photo).
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/WorkingWindow.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tj::ui {
class DataGrid;
class PhotoView;
}

namespace tj::results {

class VisitBadge;

// The person and visit of a number, not cancelled:
// "select a.*, b.tjhao from tjian_ryuan a   inner join tjian_sfei_main b on b.ryid=a.id where b.zxbzhi=0 and b.tjhao='%s' "
void OpenPersonOfVisit(db::Query& person, const QString& tjhao);

// The number as typed or read by a barcode scanner: blanks around it and
// the full-width forms of a Chinese input method removed; the printed code
// form "00012 00345" (two five-digit groups) read back as 12-345.
QString ScannedExamNumber(const QString& typed);

class VisitHeader : public QWidget {
    Q_OBJECT
public:
    // searchCaption: the search button's caption with its "&" letter.
    explicit VisitHeader(const QString& searchCaption, QWidget* parent = nullptr);

    // Shows the current row of a person query (name, sex, age, unit by
    // name, archive number) and follows it; the units name the unit ids.
    void bind(db::Query& person, db::Query& units);
    void refresh();
    // Enter in the number box presses the search button (seen by the
    // window before its other key handlers).
    void searchOnEnter(QWidget* window);
    // The search of the number in the box: "请输入体检号！" when it is empty;
    // the person and visit into `person`; when there is none the badge's
    // number and photo cleared, `notFound` run and "无此体检号！" shown; when
    // there is, its number and photo shown. Returns the number found, or an
    // empty text.
    QString search(db::Query& person, VisitBadge* badge, const std::function<void()>& notFound = {});

    QLineEdit* EdtTjhao = nullptr;
    QPushButton* BBtnSearch = nullptr;
    QLineEdit* EdtXming = nullptr;
    QLineEdit* EdtXbie = nullptr;
    QLineEdit* EdtNling = nullptr;
    QLineEdit* EdtDwei = nullptr;
    QLineEdit* EdtDah = nullptr;

private:
    QPointer<db::Query> person_;
    QPointer<db::Query> units_;
};

class VisitBadge : public QWidget {
    Q_OBJECT
public:
    // withInfo: the badge has an information line under the number.
    explicit VisitBadge(bool withInfo, QWidget* parent = nullptr);

    void setNumber(const QString& tjhao);
    QString number() const;
    void setInfo(const QString& text, const QColor& colour);
    void clearInfo();

    QLabel* lbTjhao = nullptr;
    QLabel* lbInfo = nullptr;
    ui::PhotoView* zpian = nullptr;  // follows the person query's current row
};

// A window working on one visit at a time: the units and the person query
// of the header, the header on top (its search button and Enter in the
// number box run BBtnSearchClick) and the badge, placed by the window.
class VisitWindow : public ui::WorkingWindow {
    Q_OBJECT
public:
    db::Query QryDwei;   // units, naming the person's unit
    db::Query QryRyuan;  // the person and visit shown
    VisitHeader* Header = nullptr;
    VisitBadge* Badge = nullptr;

    virtual void BBtnSearchClick() = 0;

protected:
    VisitWindow(const QString& title, const QString& searchCaption, bool withInfo, QWidget* parent);
    // Showing the window: no person, an empty badge, the focus in the empty number box.
    void ClearVisitShown();
};

// Fills a drop-down with a list's names (its key as the item's data) and
// chooses the entry of `current` (none when it is not listed).
void FillList(QComboBox* box, const db::Query& list, const QString& display, qint64 current);

// Space on a row of the grid acts as a click on it (keyboard use of lists
// that act on a click).
void SpaceClicks(ui::DataGrid* grid, const std::function<void(int row)>& click);

}  // namespace tj::results
