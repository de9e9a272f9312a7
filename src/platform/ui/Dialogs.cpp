/*
 * Dialogs::instance() returns the dialogs a test installed, or else one function-local QtDialogs
 * made on first use. ScriptedDialogs installs itself when constructed and puts back the previously
 * installed pointer when destroyed, so scripted dialogs nest if they are destroyed in reverse
 * order. The real message boxes and questions sit over the active modal widget or the active
 * window, with "\r" line breaks turned into "\n" and the button labels relabelled. The folder
 * chooser and multi-file dialog have base versions that call QFileDialog directly; the scripted
 * ones take every file, save and folder answer from one shared queue.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tj::ui {

namespace {
// The dialogs a test installed; while null, instance() hands out the real ones.
Dialogs* g_installed = nullptr;

// Icon::None, and any value outside the listed cases, falls through to NoIcon.
QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Message texts keep the old "\r" line breaks; Qt wants "\n".
QString displayText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A modal dialog that is open comes first, so the new box opens over it and not behind it; with no
// active window Qt returns null and the box has no parent.
QWidget* parentWidget()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}
}  // namespace

Dialogs& Dialogs::instance()
{
    static QtDialogs real;
    return g_installed ? *g_installed : real;
}

void Dialogs::install(Dialogs* dialogs)
{
    g_installed = dialogs;
}

void QtDialogs::message(const QString& text, const QString& caption, Icon icon)
{
    // An empty caption shows the application name, while question() below uses its caption exactly
    // as given.
    QMessageBox box(toQt(icon), caption.isEmpty() ? QApplication::applicationName() : caption, displayText(text),
                    QMessageBox::Ok, parentWidget());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool QtDialogs::question(const QString& text, const QString& caption, Icon icon, bool defaultYes)
{
    QMessageBox box(toQt(icon), caption, displayText(text), QMessageBox::Yes | QMessageBox::No, parentWidget());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    // Esc and closing the box answer No, whichever button is the default.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::openFile(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parentWidget(), caption, folder, filter);
}

QString QtDialogs::saveFile(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(parentWidget(), caption, folder, filter);
}

QString Dialogs::chooseFolder(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parentWidget(), caption, folder);
}

QStringList Dialogs::openFiles(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parentWidget(), caption, folder, filter);
}

// previous_ is read before install() overwrites g_installed, so the destructor restores an outer
// ScriptedDialogs or the null that means the real dialogs.
ScriptedDialogs::ScriptedDialogs() : previous_(g_installed)
{
    Dialogs::install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::install(previous_);
}

void ScriptedDialogs::message(const QString& text, const QString& caption, Icon icon)
{
    shown_.push_back({text, caption, icon, false, false});
}

bool ScriptedDialogs::question(const QString& text, const QString& caption, Icon icon, bool defaultYes)
{
    shown_.push_back({text, caption, icon, true, defaultYes});
    // With no answer queued, the default button is taken, as Enter would press it.
    if (answers_.empty())
        return defaultYes;
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

QString ScriptedDialogs::openFile(const QString&, const QString&, const QString&)
{
    if (files_.empty())
        return QString();
    QString f = files_.front();
    files_.pop_front();
    return f;
}

QString ScriptedDialogs::saveFile(const QString& caption, const QString& folder, const QString& filter)
{
    // Saves and file opens draw from the same files_ queue, in call order.
    return openFile(caption, folder, filter);
}

QString ScriptedDialogs::chooseFolder(const QString& caption, const QString& folder)
{
    return openFile(caption, folder, QString());
}

QStringList ScriptedDialogs::openFiles(const QString& caption, const QString& folder, const QString& filter)
{
    const QString names = openFile(caption, folder, filter);
    // One queued entry "a.txt\nb.txt\n" gives ["a.txt", "b.txt"]; an empty queue gives an empty
    // list, the cancel case.
    return names.isEmpty() ? QStringList() : names.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList list;
    for (const auto& s : shown_)
        list << s.text;
    return list;
}

bool ScriptedDialogs::wasShown(const QString& text) const
{
    for (const auto& s : shown_)
        if (s.text == text)
            return true;
    return false;
}

}  // namespace tj::ui
