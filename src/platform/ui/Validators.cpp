/*
 * Limits what line edits take, by stored size and by number syntax. GbkBytes counts text in GBK
 * bytes; GbkLengthValidator and NumberValidator refuse keystrokes that go past a limit,
 * ValidatorFor picks one from a column's declared type and width, and SetValidator installs it
 * with a tooltip shown on refusal. FitsOrWarn checks finished text with a warning dialog instead.
 */
#include "platform/ui/Validators.h"

#include "platform/db/GbkText.h"
#include "platform/ui/Dialogs.h"

#include <QLineEdit>
#include <QToolTip>

namespace tj::ui {

int GbkBytes(const QString& text)
{
    // The counter reads UTF-8 bytes, so the text is converted first; as the warning below says, a
    // Chinese character counts two.
    const QByteArray utf8 = text.toUtf8();
    return int(db::gbk::byteLength(utf8.constData(), std::size_t(utf8.size())));
}

QValidator::State GbkLengthValidator::validate(QString& input, int&) const
{
    // Invalid rather than Intermediate, so an over-long keystroke or paste is refused outright and
    // inputRejected fires.
    return GbkBytes(input) <= max_ ? Acceptable : Invalid;
}

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    const QString t = input.trimmed();
    // Empty passes so a field can be cleared; a lone sign is Intermediate, allowed while typing.
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+"))
        return t.isEmpty() ? Acceptable : Intermediate;
    int i = (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) ? 1 : 0;
    int digits = 0, fraction = -1;
    for (; i < t.size(); ++i) {
        const QChar ch = t[i];
        // Only ASCII digits count, so full-width digits are refused.
        if (ch.isDigit() && ch.unicode() < 128) {
            ++digits;
            if (fraction >= 0)
                ++fraction;
        } else if (ch == QLatin1Char('.') && fraction < 0 && decimals_ > 0) {
            // At most one point, and only when decimals_ is positive: with 4 decimals, "12." is
            // Acceptable, while "12.34567" gives fraction 5 and is Invalid.
            fraction = 0;
        } else {
            return Invalid;
        }
    }
    if (fraction > decimals_ || digits > 18)
        return Invalid;
    // Signs and a point without digits, such as "-.", stay Intermediate.
    return digits > 0 ? Acceptable : Intermediate;
}

bool IsIntegerColumn(const QString& type)
{
    return type == QLatin1String("int") || type == QLatin1String("bigint") || type == QLatin1String("smallint")
           || type == QLatin1String("tinyint") || type == QLatin1String("bit");
}

bool IsNumberColumn(const QString& type)
{
    return IsIntegerColumn(type) || type == QLatin1String("money") || type == QLatin1String("smallmoney")
           || type == QLatin1String("decimal") || type == QLatin1String("numeric") || type == QLatin1String("float")
           || type == QLatin1String("real");
}

QValidator* ValidatorFor(const db::ColumnInfo& column, QObject* parent)
{
    // money and smallmoney are tested before IsNumberColumn, which also matches them, so they get
    // 4 decimals rather than 8.
    const QString type = column.type.toLower();
    if (IsIntegerColumn(type))
        return new NumberValidator(0, parent);
    if (type == QLatin1String("money") || type == QLatin1String("smallmoney"))
        return new NumberValidator(4, parent);
    if (IsNumberColumn(type))
        return new NumberValidator(8, parent);
    // Character columns get a byte limit only with a positive width; any other type gets no
    // validator.
    if ((type == QLatin1String("varchar") || type == QLatin1String("char")) && column.width > 0)
        return new GbkLengthValidator(column.width, parent);
    return nullptr;
}

bool FitsOrWarn(const QString& caption, const QString& text, int maxBytes)
{
    const int bytes = GbkBytes(text);
    if (bytes <= maxBytes)
        return true;
    Dialogs::instance().warning(QStringLiteral("%1太长：最多 %2 个字节（一个汉字占两个字节），现在是 %3 个字节！")
                                    .arg(caption.isEmpty() ? QStringLiteral("输入的内容") : caption)
                                    .arg(maxBytes)
                                    .arg(bytes));
    return false;
}

void SetValidator(QLineEdit* edit, QValidator* validator)
{
    edit->setValidator(validator);
    // The tip follows whichever validator the edit has when input is rejected, and a validator of
    // another kind can supply its own through a "tip" property.
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
        QString tip;
        if (const auto* width = dynamic_cast<const GbkLengthValidator*>(edit->validator()))
            tip = QStringLiteral("最多 %1 个字节（一个汉字占两个字节），输入的内容太长，没有接受。").arg(width->maxBytes());
        else if (dynamic_cast<const NumberValidator*>(edit->validator()))
            tip = QStringLiteral("这里只能输入数字。");
        else if (const QVariant own = edit->validator()->property("tip"); own.isValid())
            tip = own.toString();
        else
            tip = QStringLiteral("输入的内容不能接受。");
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), tip, edit);
    });
}

void LimitLength(QLineEdit* edit, int maxBytes)
{
    SetValidator(edit, new GbkLengthValidator(maxBytes, edit));
}

void LimitChars(QLineEdit* edit, int maxChars)
{
    // maxLength counts characters, not GBK bytes as LimitLength does.
    edit->setMaxLength(maxChars);
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
        if (edit->validator())
            return;  // the validator's own tip
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())),
                           QStringLiteral("最多 %1 个字符，多出的内容没有输入。").arg(edit->maxLength()), edit);
    });
}

void LimitToColumn(QLineEdit* edit, db::Connection& c, const QString& table, const QString& column)
{
    // Names match case-insensitively; a missing column or an unrecognised type leaves the edit
    // unlimited.
    for (const db::ColumnInfo& info : c.tableColumns(table))
        if (info.name.compare(column, Qt::CaseInsensitive) == 0) {
            if (QValidator* v = ValidatorFor(info, edit))
                SetValidator(edit, v);
            return;
        }
}

}  // namespace tj::ui
