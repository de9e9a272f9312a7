#include "support/HostileInput.h"

#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaintenanceController.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tj::test {

namespace {

bool hasChinese(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

bool isTextColumn(ui::MaintenanceController& c, const QString& field)
{
    const auto info = c.columnInfo(field);
    return info && (info->type.contains(QLatin1String("char")) || info->type == QLatin1String("text"));
}

// Types into the editor as the clerk would: the box's own limits apply.
void typeInto(QWidget* editor, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->selectAll();
        line->del();
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(line, &key);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        memo->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setEditText(text);
    }
}

QString shownText(QWidget* editor)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentText();
    return QString();
}

QString brief(const QString& text)
{
    QString s = text.left(24);
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text.size() > 24 ? s + QStringLiteral("…(%1)").arg(text.size()) : s;
}

}  // namespace

QStringList HostileCorpus()
{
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

QStringList TypeHostileInput(ui::MaintenanceController& c, const ui::ScriptedDialogs& dialogs, const QString& keyField)
{
    QStringList problems;
    db::Query& set = c.set();
    if (set.isEmpty())
        return {QStringLiteral("the window shows no row to edit")};
    const qint64 key = set.field(keyField).asInteger();
    const QString table = set.updateTable();
    db::Connection& conn = set.connection();
    auto stored = [&](const QString& field) {
        return conn.scalar(db::SqlText::format("select %s from %s where %s=%d", field, table, keyField, key));
    };

    int tried = 0;
    for (const auto& [editor, field] : c.textEditors()) {
        if (!isTextColumn(c, field))
            continue;
        ++tried;
        if (qEnvironmentVariableIsSet("TJ_HOSTILE_TRACE"))
            qInfo("hostile input: %s", qPrintable(field));
        for (const QString& text : HostileCorpus()) {
            const QString where = QStringLiteral("%1 ← “%2”").arg(field, brief(text));
            try {
                const db::Value before = stored(field);
                const std::size_t shownBefore = dialogs.shown().size();
                c.BBtnEditClick();
                if (!c.isEditing()) {
                    problems << where + QStringLiteral(": the row could not be edited");
                    return problems;
                }
                typeInto(editor, text);
                const QString inEditor = shownText(editor);
                if (c.BBtnSaveClick()) {
                    const QString after = stored(field).toString();
                    if (after != inEditor)
                        problems << where + QStringLiteral(": stored “%1”, the editor showed “%2”").arg(brief(after), brief(inEditor));
                    continue;
                }
                if (dialogs.shown().size() == shownBefore)
                    problems << where + QStringLiteral(": refused without a message");
                else if (!hasChinese(dialogs.last().text))
                    problems << where + QStringLiteral(": refused with “%1”").arg(dialogs.last().text);
                c.BBtnCancelClick();
                if (!(stored(field) == before))
                    problems << where + QStringLiteral(": the row changed although the save was refused");
            } catch (const std::exception& e) {
                problems << where + QStringLiteral(": %1").arg(QString::fromUtf8(e.what()));
                if (c.isEditing())
                    c.BBtnCancelClick();
            }
        }
    }
    if (tried == 0)
        problems << QStringLiteral("no editor bound to a text column");
    return problems;
}

}  // namespace tj::test
