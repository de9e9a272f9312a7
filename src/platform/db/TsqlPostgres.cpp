// What only the PostgreSQL target of the translation needs: LIKE through the
// case-folding function, the numbering of parameters, and the PostgreSQL
// names of T-SQL types.
#include "platform/db/TsqlInternal.h"

#include "platform/db/SqlLexer.h"

#include <algorithm>

namespace tj::db::tsql {

namespace {

// Words that end an operand of LIKE.
bool endsLikeOperand(const Token& t)
{
    // Arithmetic operators are not in this list, so they stay inside an operand: in "a + b LIKE x"
    // the left operand is "a + b". A comma, a semicolon or a comparison operator ends an operand,
    // as any of these words does.
    return t.isAny({"and", "or", "not", "where", "on", "when", "then", "else", "end", "case", "select", "having", "set",
                    "escape", "like", "from", "order", "group", "union", "by", "is", "in", "between", "exists",
                    "into", "values", "limit", "join", "inner", "left", "right", "cross", "outer", "as", "all", "distinct"})
        || (t.kind == Token::Punct && (t.text == QLatin1String(",") || t.text == QLatin1String(";") || isCompareOp(t)));
}

// Start of the operand that ends just before `end` (exclusive).
int operandStart(const Tokens& ts, int end)
{
    // The scan walks backwards from the token just before `end` and stops at the first stop word,
    // comparison operator or unmatched "(". In "where f(a, b) like 'x%'" it skips "(a, b)" whole,
    // reads "f" and stops at "where", so it returns the index of "f".
    int k = end - 1;
    while (k >= 0) {
        if (ts[k].isPunct(")")) {
            // This counts ")" up and "(" down, moving left, until the "(" that matches the ")"
            // where the inner walk began.
            int depth = 0;
            while (k >= 0) {
                if (ts[k].isPunct(")"))
                    ++depth;
                else if (ts[k].isPunct("(") && --depth == 0)
                    break;
                --k;
            }
            // This steps left off the matching "(", so the token before the group is examined next
            // (a function name such as "f").
            --k;
            continue;
        }
        // An unmatched "(" means the LIKE sits inside parentheses, as in "(a like b)", so the
        // operand begins just after it.
        if (ts[k].isPunct("(") || endsLikeOperand(ts[k]))
            break;
        --k;
    }
    // The result equals `end` when the token right before is already a stop word; rewriteLike
    // rejects that empty operand.
    return k + 1;
}

// End (exclusive) of the operand that starts at `begin`.
int operandEnd(const Tokens& ts, int begin)
{
    // The scan moves forwards and skips each parenthesised group through matchParen. An unclosed
    // "(" makes the rest of the tokens the operand. A ")" that closes an enclosing group ends the
    // operand.
    const int n = int(ts.size());
    int k = begin;
    while (k < n) {
        if (ts[k].isPunct("(")) {
            const int close = matchParen(ts, k);
            if (close < 0)
                return n;
            k = close + 1;
            continue;
        }
        if (ts[k].isPunct(")") || endsLikeOperand(ts[k]))
            break;
        ++k;
    }
    return k;
}

}  // namespace

// "a [NOT] LIKE b [ESCAPE c]" becomes "[NOT] tj_like(a, b[, c])". For the tokens name NOT LIKE
// 'A%', with LIKE at index 2, the left operand is [0, 1) and the right one is [3, 4). Tokens [0,
// 4) are replaced by NOT tj_like ( name , 'A%' ).
void rewriteLike(Tokens& ts)
{
    for (int i = 0; i < int(ts.size()); ++i) {
        if (!ts[i].is("like"))
            continue;
        // The NOT lies inside the range that is erased, and it is put back in front of the call.
        const bool negated = i > 0 && ts[i - 1].is("not");
        const int leftEnd = negated ? i - 1 : i;
        const int leftBegin = operandStart(ts, leftEnd);
        const int rightBegin = i + 1;
        const int rightEnd = operandEnd(ts, rightBegin);
        if (leftBegin >= leftEnd || rightBegin >= rightEnd)
            unsupported(QStringLiteral("LIKE without an operand"));
        int end = rightEnd;
        Tokens escape;
        // The ESCAPE operand is measured like the right operand, and the replaced range is
        // extended over it.
        if (end < int(ts.size()) && ts[end].is("escape")) {
            const int escEnd = operandEnd(ts, end + 1);
            escape.assign(ts.begin() + end + 1, ts.begin() + escEnd);
            end = escEnd;
        }
        Tokens call;
        if (negated)
            call.push_back({Token::Word, QStringLiteral("NOT")});
        call.push_back({Token::Word, QStringLiteral("tj_like")});
        call.push_back({Token::Punct, QStringLiteral("(")});
        call.insert(call.end(), ts.begin() + leftBegin, ts.begin() + leftEnd);
        call.push_back({Token::Punct, QStringLiteral(",")});
        call.insert(call.end(), ts.begin() + rightBegin, ts.begin() + rightEnd);
        if (!escape.empty()) {
            call.push_back({Token::Punct, QStringLiteral(",")});
            call.insert(call.end(), escape.begin(), escape.end());
        }
        call.push_back({Token::Punct, QStringLiteral(")")});
        ts.erase(ts.begin() + leftBegin, ts.begin() + end);
        ts.insert(ts.begin() + leftBegin, call.begin(), call.end());
        // The scan resumes after the call's closing ")", so the tokens just inserted are not
        // scanned again.
        i = leftBegin + int(call.size()) - 1;
    }
}

// The rendered SQL is walked with the shared lexer, and each placeholder is replaced by $N, where
// N is the placeholder's position in step.params. Example: "?2 = ? or ?2 > tj_rowcount()" becomes
// "$1 = $2 or $1 > $3::integer", with params Literal 2, Positional 0 and RowCount.
void numberParameters(TsqlStep& step)
{
    const QString& sql = step.sql;
    const QStringView text(sql);
    QString out;
    out.reserve(sql.size() + 8);
    sql::Lexer lexer(text);
    sql::Lexeme l;
    int positional = 0;
    int copied = 0;
    // This copies the pending text from `copied` up to the placeholder, records the parameter and
    // moves `copied` past the placeholder.
    auto add = [&](int begin, int end, TsqlParam p, const char* cast) {
        out += text.mid(copied, begin - copied);
        step.params.push_back(p);
        out += QLatin1Char('$') + QString::number(step.params.size()) + QLatin1String(cast);
        copied = end;
    };
    while (lexer.next(l)) {
        if (l.kind == sql::Lexeme::Parameter) {
            const QStringView t = l.text(text);
            // A bare "?" is one character long; "?N" carries the literal's number after the "?".
            if (t.size() > 1) {
                // A value named twice is one parameter of the server's, so
                // that the expressions it appears in are the same expression.
                const int index = t.mid(1).toInt();
                const auto seen = std::find_if(step.params.begin(), step.params.end(), [index](const TsqlParam& p) {
                    return p.kind == TsqlParam::Kind::Literal && p.index == index;
                });
                if (seen != step.params.end()) {
                    out += text.mid(copied, l.begin - copied);
                    // A repeated ?N reuses the earlier $N and adds no new parameter.
                    out += QLatin1Char('$') + QString::number(seen - step.params.begin() + 1);
                    copied = l.end;
                } else {
                    add(l.begin, l.end, {TsqlParam::Kind::Literal, index}, "");
                }
            } else
                add(l.begin, l.end, {TsqlParam::Kind::Positional, positional++}, "");
            continue;
        }
        if (l.kind != sql::Lexeme::Word)
            continue;
        const bool identity = sql::isWord(l.text(text), "tj_scope_identity");
        const bool rowcount = sql::isWord(l.text(text), "tj_rowcount");
        if (!identity && !rowcount)
            continue;
        // The call's empty parentheses go with it.
        sql::Lexer probe = lexer;
        auto nextSolid = [&](sql::Lexeme& x) {
            while (probe.next(x))
                if (x.kind != sql::Lexeme::Space && x.kind != sql::Lexeme::Comment)
                    return true;
            return false;
        };
        sql::Lexeme open, close;
        if (!nextSolid(open) || open.kind != sql::Lexeme::Punct || text[open.begin] != QLatin1Char('(') || !nextSolid(close)
            || close.kind != sql::Lexeme::Punct || text[close.begin] != QLatin1Char(')'))
            continue;
        // Committing the probe keeps the "(" and ")" from being lexed again; the placeholder then
        // spans from the name to the ")".
        lexer = probe;
        add(l.begin, close.end, {identity ? TsqlParam::Kind::Identity : TsqlParam::Kind::RowCount, 0},
            identity ? "::bigint" : "::integer");
    }
    // This appends the text after the last placeholder, or the whole statement when there was
    // none.
    out += text.mid(copied);
    step.sql = out;
}

// The comparisons are exact and case-sensitive, so the type name must come in lower case, as
// ColumnDef::baseType holds it. Width and scale matter only for decimal and numeric.
QString postgresType(const QString& t, int width, int scale)
{
    if (t == QLatin1String("int") || t == QLatin1String("integer"))
        return QStringLiteral("integer");
    if (t == QLatin1String("bigint"))
        return QStringLiteral("bigint");
    if (t == QLatin1String("smallint") || t == QLatin1String("tinyint"))
        return QStringLiteral("smallint");
    if (t == QLatin1String("bit"))
        return QStringLiteral("tj_bit");
    if (t == QLatin1String("money") || t == QLatin1String("smallmoney"))
        return QStringLiteral("tj_money");
    if (t == QLatin1String("datetime") || t == QLatin1String("smalldatetime") || t == QLatin1String("datetime2"))
        return QStringLiteral("tj_datetime");
    if (t == QLatin1String("date"))
        return QStringLiteral("date");
    if (t == QLatin1String("float"))
        return QStringLiteral("double precision");
    if (t == QLatin1String("real"))
        return QStringLiteral("real");
    if (t == QLatin1String("decimal") || t == QLatin1String("numeric")) {
        // decimal with no precision gives numeric(18, 0), decimal(10) gives numeric(10, 0), and
        // decimal(10, 2) gives numeric(10, 2).
        if (width <= 0)
            return QStringLiteral("numeric(18, 0)");
        return QStringLiteral("numeric(%1, %2)").arg(width).arg(scale < 0 ? 0 : scale);
    }
    // The width is dropped here; on PostgreSQL the column comments and the width trigger keep it.
    if (t == QLatin1String("varchar") || t == QLatin1String("char") || t == QLatin1String("uniqueidentifier"))
        return QStringLiteral("tj_varchar");
    if (t == QLatin1String("nvarchar") || t == QLatin1String("nchar"))
        return QStringLiteral("tj_nvarchar");
    if (t == QLatin1String("text") || t == QLatin1String("ntext"))
        return QStringLiteral("tj_text");
    if (t == QLatin1String("image") || t == QLatin1String("varbinary") || t == QLatin1String("binary"))
        return QStringLiteral("tj_image");
    return QString();
}

}  // namespace tj::db::tsql
