// A search bar over a list: a caption, the box the pinyin initials are typed
// in and, when captioned, a 查询 button. Enter in the box and the button run
// the window's search; a list filtered on the client takes the rows whose
// initials start with the typed text.
//
//   Search = new ui::SearchBar(this, QStringLiteral("简码："), QStringLiteral("查询"), members);
//   Search->onSearch = [this] { ui::FilterByPrefix(QryZhxmuSub, QStringLiteral("pyjma"), Search->typed()); };
#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace tj::db {
class Query;
}

namespace tj::ui {

class SearchBar : public QWidget {
    Q_OBJECT
public:
    // window: the window whose keys are previewed; button: the button's
    // caption, none when empty; boxWidth: the box's largest width, the bar
    // then keeps to the left (0: the box takes the room there is).
    SearchBar(QWidget* window, const QString& caption, const QString& button, QWidget* parent, int boxWidth = 0);

    QLineEdit* box() const { return box_; }
    QPushButton* button() const { return button_; }
    // The typed text without surrounding blanks.
    QString typed() const;
    // Runs the search as Enter and the button do.
    void run();

    std::function<void()> onSearch;

private:
    QLineEdit* box_ = nullptr;
    QPushButton* button_ = nullptr;
};

// Keeps the rows of an open data set whose field starts with the typed text
// (a client filter); empty text shows every row again. A closed set is left alone.
void FilterByPrefix(db::Query& set, const QString& field, const QString& typed);

}  // namespace tj::ui
