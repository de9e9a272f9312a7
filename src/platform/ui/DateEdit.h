// The one date box of the program. The clerk types a date the way it comes
// to hand (19810423, 1981-4-23, 1981.4.23, 1981/04/23, 1981年4月23日, also
// with the full-width digits of a Chinese input method) or picks it from the
// calendar (the button in the box, Alt+Down or F4), which opens on the box's
// month, else on the current one. Entering the box selects its text, so what
// is typed replaces it. A box whose field may be empty takes an empty text as
// no date. A text that is no date is refused when the box is left: the box
// gets back the date it had when it was entered and the clerk is told.
//
//   auto* d = new ui::DateEdit(panel);
//   d->setDisplayFormat("yyyy年M月d日");   // shown once the box is left
//   d->setBlankAllowed(true);              // the field may be empty
//   connect(d, &ui::DateEdit::dateChanged, ...);
#pragma once

#include <QDate>
#include <QLineEdit>
#include <optional>

class QAction;
class QCalendarWidget;
class QFrame;

namespace tj::ui {

// A typed date: the date, a null QDate for an empty text, nothing for a
// text that is no date.
std::optional<QDate> ParseTypedDate(const QString& text);

class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date shown; a null date when the box is blank.
    QDate date() const { return date_; }
    // Shows a date (a null date shows blank) without asking the clerk anything.
    void setDate(const QDate& date);

    // Whether the clerk may leave the box empty (the field takes no date).
    void setBlankAllowed(bool allowed) { blankAllowed_ = allowed; }
    bool isBlankAllowed() const { return blankAllowed_; }

    // How the date is shown once the box is left ("yyyy-MM-dd" unless set).
    void setDisplayFormat(const QString& format);
    QString displayFormat() const { return format_; }

    // Opens the calendar under the box, on the box's month (today's when blank).
    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }

    // The message for a text that is no date.
    static const QString NotADateMessage;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The date changed: typed complete, picked, or set.
    void dateChanged(const QDate& date);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeText();
    void leave();
    void take(const QDate& date);
    // Shows the date in the display format.
    void display(const QDate& date);
    void pick(const QDate& date);
    int textWidth() const;

    QDate date_;
    QDate entered_;  // the date when the box was entered
    bool blankAllowed_ = false;
    bool telling_ = false;
    QString format_ = QStringLiteral("yyyy-MM-dd");
    QAction* pickAction_ = nullptr;
    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
};

}  // namespace tj::ui
