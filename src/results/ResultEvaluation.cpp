#include "results/ResultEvaluation.h"

#include "platform/db/Currency.h"

#include <optional>

namespace tj::results {

namespace {

enum class Side { Lower, Upper };

// A result that is a number, or a bound of one as analysers send values out
// of their measuring range: "<0.5", "<=0.5", ">100", ">=100" (also ≤, ≥ and
// full-width signs).
struct Reading {
    enum class Kind { Exactly, Below, AtMost, Above, AtLeast };
    Kind kind = Kind::Exactly;
    db::Currency::Bounds number;  // the number's fixed-point neighbours (equal when it has four decimals or less)
};

std::optional<Reading> readNumber(const QString& typed)
{
    QString t = typed.normalized(QString::NormalizationForm_KC).trimmed();
    Reading r;
    auto take = [&](const QString& sign, Reading::Kind kind) {
        if (!t.startsWith(sign))
            return false;
        r.kind = kind;
        t = t.mid(sign.size()).trimmed();
        return true;
    };
    take(QStringLiteral("<="), Reading::Kind::AtMost) || take(QStringLiteral("≤"), Reading::Kind::AtMost)
        || take(QStringLiteral(">="), Reading::Kind::AtLeast) || take(QStringLiteral("≥"), Reading::Kind::AtLeast)
        || take(QStringLiteral("<"), Reading::Kind::Below) || take(QStringLiteral(">"), Reading::Kind::Above);
    const auto b = db::Currency::boundsOf(t);
    if (!b)
        return std::nullopt;
    r.number = *b;
    return r;
}

// Whether every value the reading allows is strictly below (above) the
// limit; a bound that allows values on both sides is not judged.
bool below(const Reading& r, db::Currency limit)
{
    switch (r.kind) {
    case Reading::Kind::Exactly: return r.number.floor < limit;
    case Reading::Kind::Below: return r.number.ceil <= limit;
    case Reading::Kind::AtMost: return r.number.floor < limit;
    case Reading::Kind::Above:
    case Reading::Kind::AtLeast: return false;
    }
    return false;
}

bool above(const Reading& r, db::Currency limit)
{
    switch (r.kind) {
    case Reading::Kind::Exactly: return r.number.ceil > limit;
    case Reading::Kind::Above: return r.number.floor >= limit;
    case Reading::Kind::AtLeast: return r.number.ceil > limit;
    case Reading::Kind::Below:
    case Reading::Kind::AtMost: return false;
    }
    return false;
}

// Applies one limit; false when the limit is numeric and the text is not.
bool checkLimit(const QString& text, const QString& limit, const QString& tip, Side side, ResultEvaluation& e)
{
    if (limit.isEmpty())
        return true;
    bool hit = false;
    using db::Currency;
    if (const auto limitValue = Currency::fromDecimalText(limit, Currency::Rounding::HalfToEven)) {
        // the typed number against the limit's fixed-point value, strictly
        const auto value = readNumber(text);
        if (!value)
            return false;
        hit = side == Side::Lower ? below(*value, *limitValue) : above(*value, *limitValue);
    } else {
        hit = text == limit;
    }
    if (hit) {
        e.tip = tip;
        e.abnormal = true;
    }
    return true;
}

}  // namespace

ResultEvaluation EvaluateResult(const QString& text, const ResultReference& ref)
{
    ResultEvaluation e;
    if (!ref.normal.isEmpty() && text != ref.normal)
        e.abnormal = true;
    if (!checkLimit(text, ref.lower, ref.lowTip, Side::Lower, e) ||
        !checkLimit(text, ref.upper, ref.highTip, Side::Upper, e)) {
        return ResultEvaluation{false, false, QString()};
    }
    return e;
}

}  // namespace tj::results
