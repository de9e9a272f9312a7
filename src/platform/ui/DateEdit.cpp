#include "platform/ui/DateEdit.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Validators.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace tj::ui {

const QString DateEdit::NotADateMessage = QStringLiteral("请输入正确的日期，例如 1981-04-23 或 19810423！");

namespace {

// The earliest date the boxes take: older dates are typing slips.
const QDate Earliest(1900, 1, 1);

// Full-width digits and separators of a Chinese input method as plain ones.
QString plainText(const QString& typed)
{
    QString t;
    t.reserve(typed.size());
    for (QChar c : typed) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(char16_t(u - 0xFF10 + '0'));
        else if (u == 0xFF0D || u == 0x2212)
            c = QLatin1Char('-');
        else if (u == 0xFF0E || u == 0x3002)
            c = QLatin1Char('.');
        else if (u == 0xFF0F)
            c = QLatin1Char('/');
        else if (u == 0x3000)
            c = QLatin1Char(' ');
        t += c;
    }
    return t.trimmed();
}

// A small calendar sheet for the box's button.
QIcon calendarIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(200, 60, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(3 + 4 * col, 8 + 3 * row, 2, 2);
    return QIcon(pm);
}

}  // namespace

std::optional<QDate> ParseTypedDate(const QString& typed)
{
    const QString t = plainText(typed);
    if (t.isEmpty())
        return QDate();
    int y = 0, m = 0, d = 0;
    static const QRegularExpression packed(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    static const QRegularExpression separated(
        QStringLiteral("^([0-9]{4})\\s*[-./年]\\s*([0-9]{1,2})\\s*[-./月]\\s*([0-9]{1,2})\\s*日?$"));
    QRegularExpressionMatch match = packed.match(t);
    if (!match.hasMatch())
        match = separated.match(t);
    if (!match.hasMatch())
        return std::nullopt;
    y = match.captured(1).toInt();
    m = match.captured(2).toInt();
    d = match.captured(3).toInt();
    const QDate date(y, m, d);
    if (!date.isValid() || date < Earliest)
        return std::nullopt;
    return date;
}

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    auto* validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9０-９\\-－./．。／年月日 　]{0,16}")), this);
    validator->setProperty("tip", QStringLiteral("这里输入日期，例如 1981-04-23 或 19810423。"));
    SetValidator(this, validator);
    pickAction_ = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    pickAction_->setToolTip(QStringLiteral("选择日期（Alt+↓）"));
    connect(pickAction_, &QAction::triggered, this, &DateEdit::showCalendar);
    connect(this, &QLineEdit::textChanged, this, &DateEdit::takeText);

    popup_ = new QFrame(this, Qt::Popup);
    popup_->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(0, 0, 0, 0);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setMinimumDate(Earliest);
    layout->addWidget(calendar_);
    // A click, or Enter on the date chosen with the arrows, takes it.
    connect(calendar_, &QCalendarWidget::clicked, this, &DateEdit::pick);
    connect(calendar_, &QCalendarWidget::activated, this, &DateEdit::pick);
    popup_->installEventFilter(this);
}

void DateEdit::setDate(const QDate& date)
{
    const QDate d = date.isValid() ? date : QDate();
    take(d);
    // The clerk still typing it (a form reloading its fields as the date is
    // taken): what is typed stays as typed until the box is left.
    if (hasFocus() && ParseTypedDate(text()) == d)
        return;
    display(d);
}

void DateEdit::display(const QDate& date)
{
    const QString shown = date.isValid() ? date.toString(format_) : QString();
    if (text() != shown)
        setText(shown);
}

void DateEdit::setDisplayFormat(const QString& format)
{
    format_ = format;
    display(date_);
    updateGeometry();
}

void DateEdit::take(const QDate& date)
{
    if (date == date_)
        return;
    date_ = date;
    emit dateChanged(date_);
}

void DateEdit::takeText()
{
    // A complete date is taken as soon as it is typed (a save pressed with
    // a shortcut finds it); an unfinished one is judged when the box is left.
    const std::optional<QDate> d = ParseTypedDate(text());
    if (!d || (d->isNull() && !blankAllowed_))
        return;
    take(*d);
}

void DateEdit::leave()
{
    const std::optional<QDate> d = ParseTypedDate(text());
    if (d && (d->isValid() || blankAllowed_)) {
        take(*d);
        display(*d);
        return;
    }
    // No date: the box gets back what it had when it was entered, and the
    // clerk is told once the focus has settled where it was going.
    take(entered_);
    display(entered_);
    if (telling_)
        return;
    telling_ = true;
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) {
            Dialogs::instance().message(NotADateMessage);
            setFocus(Qt::OtherFocusReason);
        }
        telling_ = false;
    });
}

void DateEdit::pick(const QDate& date)
{
    popup_->hide();
    take(date);
    display(date);
    setFocus(Qt::PopupFocusReason);
    selectAll();
}

void DateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    const QDate shown = date_.isValid() ? date_ : QDate::currentDate();
    calendar_->setSelectedDate(shown);
    calendar_->setCurrentPage(shown.year(), shown.month());
    popup_->adjustSize();
    // Under the box, or above it when the screen ends first.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (screen.isValid()) {
        if (at.y() + popup_->height() > screen.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        at.setX(qBound(screen.left(), at.x(), screen.right() - popup_->width()));
    }
    popup_->move(at);
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DateEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Back from the calendar or from another window the clerk is still in the box.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        entered_ = date_;
    // After the click that brought the focus has placed the cursor.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The calendar opening, or another window (a message, another program)
    // coming to the front, is no leaving of the box.
    if ((event->reason() == Qt::PopupFocusReason && popup_->isVisible())
        || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    leave();
}

void DateEdit::changeEvent(QEvent* event)
{
    // A box only shown (read-only) offers no calendar.
    if (event->type() == QEvent::ReadOnlyChange)
        pickAction_->setVisible(!isReadOnly());
    QLineEdit::changeEvent(event);
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier)) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The calendar closed with Esc or a click outside: back in the box.
    if (watched == popup_ && event->type() == QEvent::Hide && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (!popup_->isVisible() && window()->isActiveWindow())
                setFocus(Qt::PopupFocusReason);
        });
    return QLineEdit::eventFilter(watched, event);
}

int DateEdit::textWidth() const
{
    const QFontMetrics fm = fontMetrics();
    return qMax(fm.horizontalAdvance(QDate(2000, 12, 28).toString(format_)), fm.horizontalAdvance(QStringLiteral("0000-00-00")));
}

QSize DateEdit::sizeHint() const
{
    // The date, the calendar button and the frame.
    return {textWidth() + 44, QLineEdit::sizeHint().height()};
}

QSize DateEdit::minimumSizeHint() const
{
    return {textWidth() + 36, QLineEdit::minimumSizeHint().height()};
}

}  // namespace tj::ui
