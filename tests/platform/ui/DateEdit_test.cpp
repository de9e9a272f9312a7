// The program's date box as a clerk uses it: entered with Tab, a date typed
// the way it comes to hand, left with Tab; and its calendar.
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

using tj::ui::DateEdit;

namespace {

struct Clerk {
    Clerk()
    {
        auto* layout = new QHBoxLayout(&window);
        before = new QLineEdit(&window);
        box = new DateEdit(&window);
        after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(box);
        layout->addWidget(after);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // Keys as an input method sends them: one character each.
    static void keys(QWidget* w, const QString& text)
    {
        for (QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &key);
        }
    }
    // Tab into the box, type, Tab out; the message (if any) comes after.
    void typeIn(const QString& text)
    {
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QApplication::processEvents();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);  // the selected date rubbed out
        keys(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }
    QDialog window;
    QLineEdit* before = nullptr;
    DateEdit* box = nullptr;
    QLineEdit* after = nullptr;
    tj::ui::ScriptedDialogs dialogs;
};

TEST(DateEdit, TypedTextsBecomeDates)
{
    const QDate shown(2000, 1, 1);
    struct Case {
        const char* typed;
        bool blankAllowed;
        QDate date;        // the box's date afterwards
        const char* text;  // what it shows
        bool told;         // "请输入正确的日期…" was said
    };
    const Case cases[] = {
        {"19810423", false, {1981, 4, 23}, "1981-04-23", false},
        {"1981-4-23", false, {1981, 4, 23}, "1981-04-23", false},
        {"1981.4.23", false, {1981, 4, 23}, "1981-04-23", false},
        {"1981/04/23", false, {1981, 4, 23}, "1981-04-23", false},
        {"1981年4月23日", false, {1981, 4, 23}, "1981-04-23", false},
        {"１９８１－０４－２３", false, {1981, 4, 23}, "1981-04-23", false},
        {" 2024-12-31 ", false, {2024, 12, 31}, "2024-12-31", false},
        {"", true, {}, "", false},                           // a field that may be empty
        {"", false, shown, "2000-01-01", true},              // one that may not
        {"1981-02-30", false, shown, "2000-01-01", true},     // no such day
        {"1981-4", false, shown, "2000-01-01", true},         // unfinished
        {"81-4-23", false, shown, "2000-01-01", true},        // the year in full
        {"1899-12-31", false, shown, "2000-01-01", true},     // before any record
        {"19811323", false, shown, "2000-01-01", true},
        {"abc", false, shown, "2000-01-01", false},           // letters are not taken at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Clerk clerk;
        clerk.box->setBlankAllowed(c.blankAllowed);
        clerk.box->setDate(shown);
        clerk.typeIn(QString::fromUtf8(c.typed));
        EXPECT_EQ(clerk.box->date(), c.date);
        EXPECT_EQ(clerk.box->text(), QString::fromUtf8(c.text));
        if (c.told) {
            EXPECT_EQ(clerk.dialogs.texts(), QStringList{DateEdit::NotADateMessage});
            // Back in the box to type again, the text selected.
            EXPECT_TRUE(clerk.box->hasFocus());
            QApplication::processEvents();
            EXPECT_EQ(clerk.box->selectedText(), clerk.box->text());
        } else {
            EXPECT_TRUE(clerk.dialogs.shown().empty());
            EXPECT_TRUE(clerk.after->hasFocus());
        }
    }
}

TEST(DateEdit, ACompleteDateCountsBeforeTheBoxIsLeftAndTheFormatIsTheWindows)
{
    Clerk clerk;
    clerk.box->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    clerk.box->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(clerk.box->text(), QStringLiteral("2024年3月1日"));
    QList<QDate> changes;
    QObject::connect(clerk.box, &DateEdit::dateChanged, [&](const QDate& d) { changes << d; });
    clerk.before->setFocus();
    QTest::keyClick(clerk.before, Qt::Key_Tab);
    Clerk::keys(clerk.box, QStringLiteral("20240315"));
    // A save pressed with its shortcut finds the date typed.
    EXPECT_EQ(clerk.box->date(), QDate(2024, 3, 15));
    EXPECT_EQ(changes, QList<QDate>{QDate(2024, 3, 15)});
    QTest::keyClick(clerk.box, Qt::Key_Tab);
    EXPECT_EQ(clerk.box->text(), QStringLiteral("2024年3月15日"));
    EXPECT_EQ(changes.size(), 1);
}

TEST(DateEdit, TheCalendarOpensOnTheDatesMonthElseTodaysInChinese)
{
    Clerk clerk;
    clerk.box->setBlankAllowed(true);
    clerk.box->setDate(QDate(1981, 4, 23));
    clerk.box->setFocus();
    QTest::keyClick(clerk.box, Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget* calendar = clerk.box->calendar();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->yearShown(), 1981);
    EXPECT_EQ(calendar->monthShown(), 4);
    EXPECT_EQ(calendar->locale().language(), QLocale::Chinese);
    // A day chosen in the calendar is the box's date; the box has the focus again.
    emit calendar->activated(QDate(1981, 5, 2));
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(clerk.box->date(), QDate(1981, 5, 2));
    EXPECT_EQ(clerk.box->text(), QStringLiteral("1981-05-02"));

    clerk.box->setDate(QDate());
    clerk.box->showCalendar();
    EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(calendar->monthShown(), QDate::currentDate().month());
    calendar->window()->close();

    // A box only shown offers no calendar.
    clerk.box->setReadOnly(true);
    clerk.box->showCalendar();
    EXPECT_FALSE(calendar->isVisible());
}

}  // namespace
