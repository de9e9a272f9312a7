/*
 * Checks how text boxes cope with awkward input: TypeHostileInput types every HostileCorpus string
 * into each field, saves, and collects one problem line per misbehaviour instead of failing at
 * once. A HostileField is a set of callbacks: prepare readies the window, editor gives the box,
 * save reports success, stored reads back the database value, expected maps what the box showed to
 * what should be stored, and afterRefusal restores the window. MaintenanceFields builds such
 * fields for a maintenance window's text columns, and Held turns the collected list into a
 * GoogleTest assertion.
 */
#include "support/HostileInput.h"

#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaintenanceController.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolTip>

namespace tj::test {

namespace {

bool hasChinese(const QString& s)
{
    // Only the block U+4E00–U+9FFF counts, so text in Latin letters or Hangul alone does not.
    for (const QChar c : s)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

bool isTextColumn(ui::MaintenanceController& c, const QString& field)
{
    const auto info = c.columnInfo(field);
    // varchar, nchar and the like match through char; a column with no info counts as not text.
    return info && (info->type.contains(QLatin1String("char")) || info->type == QLatin1String("text"));
}

// Types into the editor as the clerk would: the box's own limits apply.
void typeInto(QWidget* editor, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->selectAll();
        line->del();
        // The whole text arrives as one key press after the box is emptied, so the line edit's own
        // limits, such as maximum length or a validator, decide what stays.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(line, &key);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        memo->setPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(editor)) {
        rich->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A combo without a line edit gets nothing typed.
        if (combo->lineEdit())
            typeInto(combo->lineEdit(), text);
    }
}

QString shownText(QWidget* editor)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        return memo->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(editor))
        return rich->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentText();
    return QString();
}

QString brief(const QString& text)
{
    QString s = text.left(24);
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    // Long text is cut to 24 characters plus its length, e.g. the 10000-character entry shows 24
    // x's then …(10000); line breaks are made visible as \n and \r.
    return text.size() > 24 ? s + QStringLiteral("…(%1)").arg(text.size()) : s;
}

}  // namespace

QStringList HostileCorpus()
{
    // Each field gets every entry in this order, from quote and comment characters through line
    // breaks and characters outside the BMP to a 10000-character string.
    return {
        QStringLiteral("O'Neil"),
        QStringLiteral("''"),
        QStringLiteral("a''b'"),
        QStringLiteral("C:\\path\\n\\"),
        QStringLiteral("100% _x_"),
        QStringLiteral("[dbo].[t]]"),
        QStringLiteral("x' -- "),
        QStringLiteral("/* open"),
        QStringLiteral("a; drop table pub_yhu;"),
        QStringLiteral("第一行\n第二行\r\n第三行"),
        QStringLiteral("体检😀"),
        QStringLiteral("한국어"),
        QStringLiteral("ＡＢＣ１２３"),
        QString(10000, QLatin1Char('x')),
    };
}

namespace {

// A refusal the clerk cannot act on: the database's own words.
bool isDatabaseError(const QString& text)
{
    // Any one of these fragments in a message counts as the database speaking rather than the
    // window.
    for (const char* words : {"将截断字符串", "语法错误", "SQL", "sqlite", "SQLITE", "constraint", "数据库错误", "错误代码"})
        if (text.contains(QString::fromUtf8(words)))
            return true;
    return false;
}

// The last box that was a message, not a question the window asked.
const ui::ScriptedDialogs::Shown* lastMessage(const ui::ScriptedDialogs& dialogs, std::size_t from)
{
    // Scans back from the newest box and stops at index from, so only boxes shown after that count
    // are seen; questions are skipped, and nullptr means no message.
    for (std::size_t i = dialogs.shown().size(); i > from; --i)
        if (!dialogs.shown()[i - 1].wasQuestion)
            return &dialogs.shown()[i - 1];
    return nullptr;
}

bool takesText(QWidget* editor)
{
    // Null or disabled editors, read-only boxes, non-editable combos and every other widget type
    // take no text.
    if (!editor || !editor->isEnabled())
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return !line->isReadOnly();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        return !memo->isReadOnly();
    if (auto* rich = qobject_cast<QTextEdit*>(editor))
        return !rich->isReadOnly();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->isEditable();
    return false;
}

}  // namespace

QStringList TypeHostileInput(const std::vector<HostileField>& fields, const ui::ScriptedDialogs& dialogs)
{
    QStringList problems;
    // An empty list is itself a problem, so a test that finds no fields fails.
    if (fields.empty())
        return {QStringLiteral("no text field to type into")};
    for (const HostileField& f : fields) {
        if (qEnvironmentVariableIsSet("TJ_HOSTILE_TRACE"))
            qInfo("hostile input: %s", qPrintable(f.name));
        for (const QString& text : HostileCorpus()) {
            const QString where = QStringLiteral("%1 ← “%2”").arg(f.name, brief(text));
            try {
                if (f.prepare)
                    f.prepare();
                QWidget* editor = f.editor();
                if (!takesText(editor)) {
                    problems << where + QStringLiteral(": the box does not take typed text");
                    // break skips the rest of the corpus for this field only; the next field is
                    // still tried.
                    break;
                }
                // Without a stored callback, before is empty and only the messages are checked.
                const QString before = f.stored ? f.stored() : QString();
                const std::size_t shownBefore = dialogs.shown().size();
                QToolTip::hideText();
                typeInto(editor, text);
                const QString inEditor = shownText(editor);
                // A memo keeps a line break as "\n" however it was typed.
                if (inEditor != text && inEditor != QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"))) {
                    // When the box changed the text, a tooltip or a message box shown since typing
                    // must hold Chinese text, or the silent change is a problem.
                    const auto* told = lastMessage(dialogs, shownBefore);
                    const bool tipped = QToolTip::isVisible() && hasChinese(QToolTip::text());
                    if (!tipped && !(told && hasChinese(told->text)))
                        problems << where + QStringLiteral(": the box took “%1” without a word").arg(brief(inEditor));
                }
                const std::size_t shownBeforeSave = dialogs.shown().size();
                // A successful save still fails if a database error showed, and the stored value
                // must equal expected(shown text), or the shown text itself when there is no
                // expected.
                if (f.save()) {
                    const auto* told = lastMessage(dialogs, shownBeforeSave);
                    if (told && isDatabaseError(told->text))
                        problems << where + QStringLiteral(": “%1”").arg(told->text);
                    if (!f.stored)
                        continue;
                    const QString after = f.stored();
                    const QString want = f.expected ? f.expected(inEditor) : inEditor;
                    if (after != want)
                        problems << where + QStringLiteral(": stored “%1”, the box showed “%2”").arg(brief(after), brief(want));
                    continue;
                }
                // A refused save must give a message in Chinese that is not a database error, and
                // once afterRefusal has restored the window the stored value must be unchanged.
                const auto* told = lastMessage(dialogs, shownBeforeSave);
                if (!told)
                    problems << where + QStringLiteral(": refused without a message");
                else if (!hasChinese(told->text) || isDatabaseError(told->text))
                    problems << where + QStringLiteral(": refused with “%1”").arg(told->text);
                if (f.afterRefusal)
                    f.afterRefusal();
                if (f.stored && f.stored() != before)
                    problems << where + QStringLiteral(": the stored value changed although the save was refused");
            } catch (const std::exception& e) {
                // A thrown exception becomes a problem for this entry, and the window is restored
                // before the next entry.
                problems << where + QStringLiteral(": %1").arg(QString::fromUtf8(e.what()));
                if (f.afterRefusal)
                    f.afterRefusal();
            }
        }
    }
    return problems;
}

std::vector<HostileField> MaintenanceFields(ui::MaintenanceController& c, const QString& keyField)
{
    std::vector<HostileField> fields;
    db::Query& set = c.set();
    // No current record means no fields.
    if (set.isEmpty())
        return fields;
    // The key is read once from the current record, so every stored callback reads that same row
    // even after saves.
    const qint64 key = set.field(keyField).asInteger();
    const QString table = set.updateTable();
    db::Connection* conn = &set.connection();
    for (const auto& [widget, field] : c.textEditors()) {
        if (!isTextColumn(c, field))
            continue;
        QWidget* editor = widget;
        const QString name = field;
        // The callbacks hold the controller by reference and the connection by pointer, so c must
        // outlive the fields.
        fields.push_back({
            .name = QStringLiteral("%1.%2").arg(table, name),
            .editor = [editor] { return editor; },
            .save = [&c] { return c.BBtnSaveClick(); },
            .stored = [conn, name, table, keyField, key] {
                return conn->scalar(db::SqlText::format("select %s from %s where %s=%d", name, table, keyField, key)).toString();
            },
            .prepare = [&c] { c.BBtnEditClick(); },
            .afterRefusal = [&c] {
                if (c.isEditing())
                    c.BBtnCancelClick();
            },
        });
    }
    return fields;
}

::testing::AssertionResult Held(const QStringList& problems)
{
    if (problems.isEmpty())
        return ::testing::AssertionSuccess();
    // Each problem stands on its own line after a leading newline.
    return ::testing::AssertionFailure() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
}

}  // namespace tj::test
