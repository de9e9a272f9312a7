// What an editor accepts for a column: text up to the column's width in GBK
// bytes (a Chinese character takes two), whole numbers for integer columns,
// decimals for money and other number columns. The database would refuse
// the rest with an error text the operator cannot act on.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QValidator>

class QLineEdit;

namespace tj::ui {

// The message for text where a number is wanted.
inline const QString NotANumberMessage = QStringLiteral("请输入正确的数值！");

// Bytes of the text in GBK, as a varchar column of the Chinese code page holds it.
int GbkBytes(const QString& text);

// Text of at most maxBytes GBK bytes.
class GbkLengthValidator : public QValidator {
public:
    GbkLengthValidator(int maxBytes, QObject* parent) : QValidator(parent), max_(maxBytes) {}
    State validate(QString& input, int& pos) const override;
    int maxBytes() const { return max_; }

private:
    int max_;
};

// A whole number or a decimal with at most `decimals` places, optionally signed;
// empty text is acceptable (it stores NULL).
class NumberValidator : public QValidator {
public:
    NumberValidator(int decimals, QObject* parent) : QValidator(parent), decimals_(decimals) {}
    State validate(QString& input, int& pos) const override;

private:
    int decimals_;
};

// The validator for an editor of the column, or nullptr when the column
// takes any text (text, image and unknown types).
QValidator* ValidatorFor(const db::ColumnInfo& column, QObject* parent);

// Whether the text fits in maxBytes GBK bytes; if not, warns "<caption>太长：
// 最多 n 个字节（一个汉字占两个字节），现在是 m 个字节！" and returns false.
bool FitsOrWarn(const QString& caption, const QString& text, int maxBytes);

// Puts the validator on the box. A key or a paste the validator refuses is
// explained in a tip beside the box (how many bytes the column takes, that
// only numbers are taken, or the validator's own "tip" property), so a long
// paste is never dropped unseen.
void SetValidator(QLineEdit* edit, QValidator* validator);

// Text of at most maxBytes GBK bytes in the box, a longer key or paste
// refused with the tip (in place of QLineEdit::setMaxLength, which cuts a
// paste short without a word).
void LimitLength(QLineEdit* edit, int maxBytes);

// At most maxChars characters in the box (QLineEdit::setMaxLength), and a
// key or a paste beyond them is said in the tip.
void LimitChars(QLineEdit* edit, int maxChars);

// Puts on the box the validator of the column table.column (read from the
// database), for a box that is not bound through a maintenance controller.
void LimitToColumn(QLineEdit* edit, db::Connection& c, const QString& table, const QString& column);

// Whether the column holds numbers (integers, bit, money, decimals, reals).
bool IsNumberColumn(const QString& type);
bool IsIntegerColumn(const QString& type);

}  // namespace tj::ui
