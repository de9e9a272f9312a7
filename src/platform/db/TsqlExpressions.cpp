// Expressions: functions, TOP, variables, "+" on text and the collation of
// literals, rewritten for the target.
#include "platform/db/TsqlInternal.h"

namespace tj::db::tsql {

namespace {

// Tells whether the token at j ends a bare column reference: a plain name, possibly dotted (c,
// t.c, s.t.c), that is not the right operand of an arithmetic operator. It walks back over ".name"
// pairs to the first name of the reference. For "x + t.c" with j at c, k stops at t, the token
// before it is "+", and the result is false.
bool columnEndsAt(const Tokens& ts, int j)
{
    const int n = int(ts.size());
    if (j < 0 || j >= n || !isPlainName(ts[j]))
        return false;
    int k = j;
    while (k >= 2 && ts[k - 1].isPunct(".") && isPlainName(ts[k - 2]))
        k -= 2;
    // An arithmetic operator before the reference makes it part of a larger expression, so the
    // literal beside it does not meet a bare column.
    return !(k >= 1 && isArith(ts[k - 1]));
}

// The forward mirror of columnEndsAt: from a plain name at j it walks over ".name" pairs to the
// last name. The reference is a column only when no "(" follows (that would be a call) and no
// arithmetic operator follows (that would make it one operand of an expression).
bool columnStartsAt(const Tokens& ts, int j)
{
    const int n = int(ts.size());
    if (j < 0 || j >= n || !isPlainName(ts[j]))
        return false;
    int k = j;
    while (k + 2 < n && ts[k + 1].isPunct(".") && isPlainName(ts[k + 2]))
        k += 2;
    return !(k + 1 < n && (ts[k + 1].isPunct("(") || isArith(ts[k + 1])));
}

// A text literal compared with a bare column takes the column's collation
// (text columns compare as Chinese_PRC_CI_AS, date-times by their value);
// any other literal carries the text collation itself, so that literals and
// expressions compare as the server compares them.
bool literalNeedsCollation(const Tokens& ts, int i)
{
    // The literal is the right side of a comparison whose left side is a bare column, as 'a' in
    // "t.c = 'a'".
    if (i >= 1 && isCompareOp(ts[i - 1]) && columnEndsAt(ts, i - 2))
        return false;
    // The literal is the left side and a bare column follows the operator, as in "'a' = t.c".
    if (i + 1 < int(ts.size()) && isCompareOp(ts[i + 1]) && columnStartsAt(ts, i + 2))
        return false;
    // The lower bound of "col between 'a' and ...".
    if (i >= 2 && ts[i - 1].is("between") && columnEndsAt(ts, i - 2))
        return false;
    // The upper bound of "col between 'a' and 'b'": it counts only when the lower bound is itself
    // a single string or parameter, so that i - 4 is the column.
    if (i >= 4 && ts[i - 1].is("and") && (ts[i - 2].kind == Token::String || ts[i - 2].kind == Token::Param)
        && ts[i - 3].is("between") && columnEndsAt(ts, i - 4))
        return false;
    return true;
}

// ---- '+' on text ---------------------------------------------------------
// T-SQL's '+' adds numbers and joins text; SQLite's only adds. Every binary
// '+' becomes tj_plus(a, b), which does what the server does for the types
// it meets. Operands are found by precedence: a chain of '+'/'-' ends at
// commas, comparisons and keywords.

bool isChainDelimiter(const Token& t)
{
    // Commas, statement ends and comparison operators close a chain of '+'/'-' at the top level of
    // a segment.
    if (t.kind == Token::Punct)
        return t.text == QLatin1String(",") || t.text == QLatin1String(";") || isCompareOp(t);
    // Any word that isKeyword accepts ends the chain as well, so clauses such as a WHERE after a
    // select list start new segments.
    return isKeyword(t);
}

// Decides whether the token before a '+' or '-' closes an operand, which makes the operator
// binary. After ",", "(" or a keyword the sign is unary ("-1") and stays inside its operand. "end"
// closes a CASE expression and "null" is a value, so both count despite being keywords.
bool endsOperand(const Token& t)
{
    switch (t.kind) {
    case Token::Number:
    case Token::String:
    case Token::Param:
    case Token::Blob:
    case Token::QIdent:
        return true;
    case Token::Word:
        return !isKeyword(t) || t.is("end") || t.is("null");
    case Token::Punct:
        return t.text == QLatin1String(")");
    default:
        return false;
    }
}

// Splits tokens [a, b) at binary '+' and '-' outside parentheses and folds them left to right,
// matching the server's left-to-right evaluation. For "a + b - c" the operands are a, b, c and the
// operators '+', '-'. The first step gives tj_plus(a, b) and the second gives (tj_plus(a, b)) - c.
Tokens rewriteChain(const Tokens& f, int a, int b)
{
    std::vector<std::pair<int, int>> operands;  // [from, to)
    std::vector<QString> ops;
    int depth = 0;
    int start = a;
    bool hasPlus = false;
    for (int k = a; k < b; ++k) {
        if (f[k].isPunct("("))
            ++depth;
        else if (f[k].isPunct(")"))
            --depth;
        else if (depth == 0 && k > start && (f[k].isPunct("+") || f[k].isPunct("-")) && endsOperand(f[k - 1])) {
            operands.push_back({start, k});
            ops.push_back(f[k].text);
            hasPlus = hasPlus || f[k].text == QLatin1String("+");
            start = k + 1;
        }
    }
    // A chain with only '-' comes back unchanged, since SQLite's subtraction already matches the
    // server's.
    if (!hasPlus)
        return Tokens(f.begin() + a, f.begin() + b);
    operands.push_back({start, b});
    Tokens acc(f.begin() + operands[0].first, f.begin() + operands[0].second);
    for (size_t i = 0; i < ops.size(); ++i) {
        const auto [from, to] = operands[i + 1];
        Tokens next;
        if (ops[i] == QLatin1String("+")) {
            next.push_back({Token::Word, QStringLiteral("tj_plus")});
            next.push_back({Token::Punct, QStringLiteral("(")});
            next.insert(next.end(), acc.begin(), acc.end());
            next.push_back({Token::Punct, QStringLiteral(",")});
            next.insert(next.end(), f.begin() + from, f.begin() + to);
            next.push_back({Token::Punct, QStringLiteral(")")});
        } else {
            next.push_back({Token::Punct, QStringLiteral("(")});
            next.insert(next.end(), acc.begin(), acc.end());
            next.push_back({Token::Punct, QStringLiteral(")")});
            next.push_back({Token::Punct, QStringLiteral("-")});
            next.insert(next.end(), f.begin() + from, f.begin() + to);
        }
        acc.swap(next);
    }
    return acc;
}

// Rewrites every '+' chain in tokens [from, to). It first copies the range, replacing the inside
// of each parenthesis with its own recursively rewritten form. It then cuts the flattened top
// level at chain delimiters and passes each segment to rewriteChain, keeping the delimiters
// between the segments.
Tokens plusPass(const Tokens& in, int from, int to)
{
    Tokens flat;
    flat.reserve(std::size_t(to - from));
    for (int i = from; i < to;) {
        if (in[i].isPunct("(")) {
            int depth = 0, close = -1;
            for (int k = i; k < to; ++k) {
                if (in[k].isPunct("("))
                    ++depth;
                else if (in[k].isPunct(")") && --depth == 0) {
                    close = k;
                    break;
                }
            }
            // An unbalanced "(" leaves the rest of the range copied as it stands.
            if (close < 0) {
                flat.insert(flat.end(), in.begin() + i, in.begin() + to);
                break;
            }
            flat.push_back(in[i]);
            const Tokens inner = plusPass(in, i + 1, close);
            flat.insert(flat.end(), inner.begin(), inner.end());
            flat.push_back(in[close]);
            i = close + 1;
        } else {
            flat.push_back(in[i++]);
        }
    }
    Tokens out;
    out.reserve(flat.size());
    int depth = 0, seg = 0;
    // j reaching flat.size() works as a sentinel that flushes the last segment.
    for (int j = 0; j <= int(flat.size()); ++j) {
        if (j == int(flat.size()) || (depth == 0 && isChainDelimiter(flat[j]))) {
            const Tokens part = rewriteChain(flat, seg, j);
            out.insert(out.end(), part.begin(), part.end());
            if (j < int(flat.size()))
                out.push_back(flat[j]);
            seg = j + 1;
            continue;
        }
        // The inner parentheses are still present in flat, so depth is counted to keep their
        // commas and keywords from cutting the outer segment.
        if (flat[j].isPunct("("))
            ++depth;
        else if (flat[j].isPunct(")"))
            --depth;
    }
    return out;
}

// Literals compared with each other (neither side a column): on
// PostgreSQL they take the columns' text type, so that they compare as
// column values do.
bool isLiteral(const Token& t)
{
    // Strings and parameters are the literals whose collation the rewrite decides.
    return t.kind == Token::String || t.kind == Token::Param;
}

// True when a comparison operator beside the literal has another literal on its other side, as in
// "'a' = ?" or "? <> 'b'".
bool literalVsLiteral(const Tokens& ts, int i)
{
    const int n = int(ts.size());
    return (i >= 2 && isCompareOp(ts[i - 1]) && isLiteral(ts[i - 2])) || (i + 2 < n && isCompareOp(ts[i + 1]) && isLiteral(ts[i + 2]));
}

// An open parenthesis. A call the translation rewrote may wrap some of
// its arguments (PostgreSQL: date arguments in tj_dt(...), which reads
// every shape of date the server reads).
struct Frame {
    // Set by TOP in this frame's select. It is written as "LIMIT n" before the ")" that closes the
    // frame, before a ";" at this level, or at the end of the statement.
    QString limit;          // pending "LIMIT n" for a select whose TOP was removed
    int arg = 0;            // the argument being read
    // Bit k set means argument k of the call gets wrapped in tj_dt.
    unsigned wrapMask = 0;  // arguments wrapped in tj_dt( ... )
    // A "tj_dt(" has been written and still waits for its ")", which is added at the next comma or
    // at the frame's close.
    bool wrapOpen = false;
};

// CAST(x AS type) on PostgreSQL: the type named as PostgreSQL knows it.
void castTypes(Tokens& ts)
{
    // Finds each cast( and its matching ")", then the last "as" at the call's own depth. The type
    // name and any (width[, scale]) after it are replaced by a single Raw token with the
    // PostgreSQL type. For example, cast(x as nvarchar(10)) becomes cast(x as varchar(10)). The
    // closing ")" is kept because the erase stops before close.
    for (int i = 0; i + 1 < int(ts.size()); ++i) {
        if (!(ts[i].is("cast") && ts[i + 1].isPunct("(")))
            continue;
        const int close = matchParen(ts, i + 1);
        // An unmatched parenthesis ends the rewriting of the remaining casts.
        if (close < 0)
            return;
        int depth = 0, as = -1;
        // Depth is counted so that the "as" of a nested cast is not taken for this one.
        for (int k = i + 2; k < close; ++k) {
            depth += ts[k].isPunct("(") ? 1 : ts[k].isPunct(")") ? -1 : 0;
            if (depth == 0 && ts[k].is("as"))
                as = k;
        }
        // A cast whose "as" has no type name after it is left as written.
        if (as < 0 || as + 1 >= close || !ts[as + 1].isName())
            continue;
        int width = 0, scale = -1;
        if (as + 2 < close && ts[as + 2].isPunct("(") && as + 3 < close && ts[as + 3].kind == Token::Number) {
            width = ts[as + 3].text.toInt();
            if (as + 5 < close && ts[as + 4].isPunct(",") && ts[as + 5].kind == Token::Number)
                scale = ts[as + 5].text.toInt();
        }
        const QString name = ts[as + 1].text.toLower();
        // A text type with a width cuts the value to it, as the server's cast does.
        const bool text = name == QLatin1String("varchar") || name == QLatin1String("nvarchar") || name == QLatin1String("char")
            || name == QLatin1String("nchar");
        const QString type = text && width > 0 ? QStringLiteral("varchar(%1)").arg(width) : postgresType(name, width, scale);
        // No PostgreSQL type is known for this name, so the statement is rejected with the type
        // named.
        if (type.isEmpty())
            unsupported(QStringLiteral("CAST to %1").arg(ts[as + 1].text));
        ts.erase(ts.begin() + as + 1, ts.begin() + close);
        ts.insert(ts.begin() + as + 1, Token{Token::Raw, type});
    }
}

}  // namespace

// Rewrites functions, TOP, operators and variables of an expression or a
// whole DML statement for the target.
void rewriteExpressions(Target target, Tokens& ts, bool collateStrings)
{
    // Casts are rewritten first, so the main pass below meets the finished type as one Raw token
    // and copies it unchanged.
    const bool pg = target == Target::Postgres;
    if (pg)
        castTypes(ts);
    Tokens out;
    out.reserve(ts.size() + 8);
    // frames[0] is the statement level. Every "(" pushes a frame and every ")" pops one, so a TOP
    // inside a subquery emits its LIMIT inside that subquery's parentheses.
    std::vector<Frame> frames(1);
    const int n = int(ts.size());
    auto push = [&](Token::Kind kind, const QString& text) { out.push_back(Token{kind, text}); };
    // Called at the start of argument f.arg. If that argument's bit is set, it writes "tj_dt(" so
    // the argument's tokens land inside the wrapper.
    auto openWrap = [&](Frame& f) {
        if (f.wrapMask & (1u << f.arg)) {
            push(Token::Word, QStringLiteral("tj_dt"));
            push(Token::Punct, QStringLiteral("("));
            f.wrapOpen = true;
        }
    };
    auto closeWrap = [&](Frame& f) {
        if (f.wrapOpen) {
            push(Token::Punct, QStringLiteral(")"));
            f.wrapOpen = false;
        }
    };
    // A rewritten call continues with its remaining arguments: a frame for
    // its parenthesis, starting at argument `arg`.
    auto callFrame = [&](int arg, unsigned wrapMask) {
        Frame f;
        f.arg = arg;
        f.wrapMask = pg ? wrapMask : 0;
        frames.push_back(f);
        openWrap(frames.back());
    };
    for (int i = 0; i < n; ++i) {
        Token t = ts[i];
        // A word directly followed by "(" is treated as a function call.
        const bool call = i + 1 < n && ts[i + 1].isPunct("(");
        if (t.kind == Token::Var) {
            const QString v = t.text.toLower();
            // @@IDENTITY gives the same value as SCOPE_IDENTITY() on both targets.
            if (v == QLatin1String("@@identity")) {
                push(Token::Word, QStringLiteral("tj_scope_identity"));
                push(Token::Punct, QStringLiteral("("));
                push(Token::Punct, QStringLiteral(")"));
                continue;
            }
            if (v == QLatin1String("@@rowcount")) {
                // On SQLite this uses its built-in changes(); PostgreSQL gets the connection's own
                // function.
                push(Token::Word, pg ? QStringLiteral("tj_rowcount") : QStringLiteral("changes"));
                push(Token::Punct, QStringLiteral("("));
                push(Token::Punct, QStringLiteral(")"));
                continue;
            }
            // Every other variable, including local @names, is rejected.
            unsupported(QStringLiteral("variable %1").arg(t.text));
        }
        // PostgreSQL marks only a literal compared with another literal. SQLite marks a literal
        // unless an explicit COLLATE follows it or it is compared with a bare column, whose own
        // collation then applies.
        if (t.kind == Token::String || t.kind == Token::Param) {
            if (pg)
                t.collate = collateStrings && literalVsLiteral(ts, i);
            else
                t.collate = collateStrings && !(i + 1 < n && ts[i + 1].is("collate")) && literalNeedsCollation(ts, i);
            out.push_back(t);
            continue;
        }
        if (t.kind == Token::Punct) {
            if (t.text == QLatin1String("(")) {
                frames.push_back({});
            } else if (t.text == QLatin1String(")")) {
                // A stray ")" at the top level never pops frames[0], so the statement-level LIMIT
                // survives it.
                if (frames.size() > 1) {
                    closeWrap(frames.back());
                    // For example, "(select top 5 a from t)" becomes "(select a from t LIMIT 5)".
                    if (!frames.back().limit.isEmpty()) {
                        push(Token::Word, QStringLiteral("LIMIT"));
                        push(Token::Number, frames.back().limit);
                    }
                    frames.pop_back();
                }
            } else if (t.text == QLatin1String(",") && frames.size() > 1 && frames.back().wrapMask) {
                Frame& f = frames.back();
                closeWrap(f);
                out.push_back(t);
                ++f.arg;
                openWrap(f);
                continue;
            } else if (t.text == QLatin1String("*") && i + 1 < n && ts[i + 1].isPunct("=")) {
                unsupported(QStringLiteral("old-style outer join *="));
            } else if (t.text == QLatin1String(";")) {
                // The LIMIT goes before the ";" and is cleared, so the end of the statement does
                // not add it a second time.
                if (!frames.back().limit.isEmpty()) {
                    push(Token::Word, QStringLiteral("LIMIT"));
                    push(Token::Number, frames.back().limit);
                    frames.back().limit.clear();
                }
            }
            out.push_back(t);
            continue;
        }
        if (t.kind != Token::Word) {
            out.push_back(t);
            continue;
        }
        const QString w = t.text.toLower();
        // Words starting with '#' become quoted identifiers, so the working table's name keeps its
        // '#'.
        if (w.startsWith(QLatin1Char('#'))) {
            t.kind = Token::QIdent;  // working tables live in the temp schema under their own name
            out.push_back(t);
            continue;
        }
        // select is copied together with DISTINCT or ALL. A following TOP n or TOP (n) is dropped
        // from the text, and its count is kept in the current frame for the LIMIT.
        if (w == QLatin1String("select")) {
            out.push_back(t);
            int j = i + 1;
            if (j < n && (ts[j].is("distinct") || ts[j].is("all"))) {
                out.push_back(ts[j]);
                ++j;
            }
            if (j < n && ts[j].is("top")) {
                QString limit;
                int k = j + 1;
                if (k < n && ts[k].kind == Token::Number) {
                    limit = ts[k].text;
                    k += 1;
                } else if (k + 2 < n && ts[k].isPunct("(") && ts[k + 1].kind == Token::Number && ts[k + 2].isPunct(")")) {
                    limit = ts[k + 1].text;
                    k += 3;
                } else {
                    unsupported(QStringLiteral("TOP without a constant row count"));
                }
                if (k < n && ts[k].is("percent"))
                    unsupported(QStringLiteral("TOP ... PERCENT"));
                if (k < n && ts[k].is("with"))
                    unsupported(QStringLiteral("TOP ... WITH TIES"));
                // Only one LIMIT fits a frame, so a second TOP select at the same level, as in a
                // union of two, is rejected.
                if (!frames.back().limit.isEmpty())
                    unsupported(QStringLiteral("two TOP clauses at one level"));
                frames.back().limit = limit;
                // k - 1 makes the loop's increment resume at the first token after the count.
                i = k - 1;
            } else {
                i = j - 1;
            }
            continue;
        }
        // Table hints such as WITH (NOLOCK) are dropped together with their parentheses. A WITH
        // followed by anything else falls through and is copied.
        if (w == QLatin1String("with") && i + 1 < n && ts[i + 1].isPunct("(") && i + 2 < n
            && (ts[i + 2].is("nolock") || ts[i + 2].is("rowlock") || ts[i + 2].is("updlock") || ts[i + 2].is("holdlock")
                || ts[i + 2].is("readpast") || ts[i + 2].is("tablock") || ts[i + 2].is("index"))) {
            // matchParen gives the index of the closing parenthesis, and the loop's increment
            // moves past it.
            i = matchParen(ts, i + 1);  // table hints: the database takes the locks it needs itself
            if (i < 0)
                unsupported(QStringLiteral("unbalanced table hint"));
            continue;
        }
        if (call && (w == QLatin1String("nolock"))) {
            unsupported(QStringLiteral("table hint without WITH"));
        }
        // Words for constructs that have no translation reject the whole statement, wherever they
        // appear.
        static const QStringList stop = {
            QStringLiteral("declare"), QStringLiteral("exec"), QStringLiteral("execute"), QStringLiteral("while"),
            QStringLiteral("print"), QStringLiteral("raiserror"), QStringLiteral("goto"), QStringLiteral("cursor"),
            QStringLiteral("fetch"), QStringLiteral("merge"), QStringLiteral("output"), QStringLiteral("pivot"),
            QStringLiteral("unpivot"), QStringLiteral("compute"), QStringLiteral("waitfor"), QStringLiteral("openquery"),
            QStringLiteral("openrowset"), QStringLiteral("xml")};
        if (stop.contains(w))
            unsupported(t.text.toUpper());
        // A CURRENT_TIMESTAMP written without parentheses becomes the call tj_getdate().
        if (!call && w == QLatin1String("current_timestamp")) {
            push(Token::Word, QStringLiteral("tj_getdate"));
            push(Token::Punct, QStringLiteral("("));
            push(Token::Punct, QStringLiteral(")"));
            continue;
        }
        if (!call) {
            out.push_back(t);
            continue;
        }
        // Function calls.
        auto pushWord = [&](const char* name) { out.push_back({Token::Word, QLatin1String(name)}); };
        // Reads the date part at index at, which may be a bare word or a string, and maps it to
        // its canonical name. Parts outside the known list are rejected.
        auto datepartArg = [&](int at) -> QString {
            // The first argument of dateadd/datediff/datepart is a bare word.
            if (at >= n || !(ts[at].isName() || ts[at].kind == Token::String))
                unsupported(QStringLiteral("%1 without a date part").arg(t.text));
            const QString part = TsqlDialect::datePart(ts[at].text);
            static const QStringList known = {QStringLiteral("year"), QStringLiteral("quarter"), QStringLiteral("month"),
                                              QStringLiteral("dayofyear"), QStringLiteral("day"), QStringLiteral("week"),
                                              QStringLiteral("weekday"), QStringLiteral("hour"), QStringLiteral("minute"),
                                              QStringLiteral("second"), QStringLiteral("millisecond")};
            if (!known.contains(part))
                unsupported(QStringLiteral("date part %1").arg(ts[at].text));
            return part;
        };
        // The renaming branches write only the function name. Its "(" and arguments then go
        // through the ordinary loop with an ordinary frame.
        if (w == QLatin1String("isnull")) {
            pushWord(pg ? "coalesce" : "ifnull");
        } else if (w == QLatin1String("len")) {
            pushWord("tj_len");
        } else if (w == QLatin1String("datalength")) {
            pushWord("tj_datalength");
        } else if (w == QLatin1String("getdate") || w == QLatin1String("current_timestamp")) {
            pushWord("tj_getdate");
        } else if (w == QLatin1String("substring")) {
            pushWord(pg ? "substring" : "tj_substring");
        } else if (w == QLatin1String("left")) {
            pushWord(pg ? "left" : "tj_left");
        } else if (w == QLatin1String("right")) {
            pushWord(pg ? "right" : "tj_right");
        } else if (w == QLatin1String("charindex")) {
            pushWord("tj_charindex");
        } else if (pg && w == QLatin1String("replace")) {
            pushWord("tj_replace");
        } else if (w == QLatin1String("scope_identity")) {
            pushWord("tj_scope_identity");
        } else if (w == QLatin1String("year") || w == QLatin1String("month") || w == QLatin1String("day")) {
            push(Token::Word, QStringLiteral("tj_datepart"));
            push(Token::Punct, QStringLiteral("("));
            push(Token::String, w);
            push(Token::Punct, QStringLiteral(","));
            i += 1;  // past "("
            callFrame(0, 1u);
            continue;
        } else if (w == QLatin1String("dateadd") || w == QLatin1String("datediff") || w == QLatin1String("datepart")
                   || w == QLatin1String("datename")) {
            // dateadd(dd, 1, d) becomes tj_dateadd('day', 1, d). The part already stands as
            // argument 0, so the frame starts at argument 1. The masks mark the dates: bit 2 for
            // dateadd, bits 1 and 2 for datediff, and bit 1 for datepart and datename.
            const QString part = datepartArg(i + 2);
            if (!(i + 3 < n && ts[i + 3].isPunct(",")))
                unsupported(QStringLiteral("%1 with too few arguments").arg(t.text));
            push(Token::Word, QStringLiteral("tj_") + w);
            push(Token::Punct, QStringLiteral("("));
            push(Token::String, part);
            push(Token::Punct, QStringLiteral(","));
            i += 3;  // past "( part ,"
            // Arguments after the part: dateadd(n, date), datediff(date, date), datepart(date).
            callFrame(1, w == QLatin1String("dateadd") ? (1u << 2) : w == QLatin1String("datediff") ? (1u << 1 | 1u << 2) : (1u << 1));
            continue;
        } else if (w == QLatin1String("convert")) {
            // convert(type[(n[,s])], expr[, style])
            //   SQLite:     tj_convert('type', n, expr[, style])
            //   PostgreSQL: a function per kind of type (tj_cvt_varchar(n, fixed, expr[, style]), tj_dt(expr), ...)
            int k = i + 2;
            if (k >= n || !ts[k].isName())
                unsupported(QStringLiteral("CONVERT without a type"));
            const QString type = ts[k].text.toLower();
            // "-1" stands for no width or MAX.
            QString width = QStringLiteral("-1");
            ++k;
            if (k < n && ts[k].isPunct("(")) {
                const int close = matchParen(ts, k);
                if (close < 0)
                    unsupported(QStringLiteral("CONVERT with an unbalanced type"));
                if (ts[k + 1].kind == Token::Number)
                    width = ts[k + 1].text;
                else if (ts[k + 1].is("max"))
                    width = QStringLiteral("-1");
                k = close + 1;
            }
            if (!(k < n && ts[k].isPunct(",")))
                unsupported(QStringLiteral("CONVERT without a value"));
            // On PostgreSQL a width is passed only for text types, together with a fixed-length
            // flag. Without a width, varchar and char get 30 and text and ntext get -1. For
            // example, convert(varchar, x) becomes tj_cvt_varchar(30, 0, x), and convert(int, x)
            // becomes tj_cvt_int(x).
            if (pg) {
                const bool text = type == QLatin1String("varchar") || type == QLatin1String("nvarchar") || type == QLatin1String("char")
                    || type == QLatin1String("nchar") || type == QLatin1String("text") || type == QLatin1String("ntext");
                QString fn;
                if (text)
                    fn = QStringLiteral("tj_cvt_varchar");
                else if (type == QLatin1String("int") || type == QLatin1String("smallint") || type == QLatin1String("tinyint"))
                    fn = QStringLiteral("tj_cvt_int");
                else if (type == QLatin1String("bigint"))
                    fn = QStringLiteral("tj_cvt_bigint");
                else if (type == QLatin1String("datetime") || type == QLatin1String("smalldatetime") || type == QLatin1String("datetime2"))
                    fn = QStringLiteral("tj_cvt_datetime");
                else if (type == QLatin1String("date"))
                    fn = QStringLiteral("tj_cvt_date");
                else if (type == QLatin1String("bit"))
                    fn = QStringLiteral("tj_cvt_bit");
                else if (type == QLatin1String("money") || type == QLatin1String("smallmoney"))
                    fn = QStringLiteral("tj_cvt_money");
                else if (type == QLatin1String("decimal") || type == QLatin1String("numeric") || type == QLatin1String("float")
                         || type == QLatin1String("real"))
                    fn = QStringLiteral("tj_cvt_numeric");
                else
                    unsupported(QStringLiteral("CONVERT to %1").arg(type));
                push(Token::Word, fn);
                push(Token::Punct, QStringLiteral("("));
                if (text) {
                    const bool fixed = type == QLatin1String("char") || type == QLatin1String("nchar");
                    const QString n0 = width != QLatin1String("-1") ? width
                                       : type.contains(QLatin1String("text")) ? QStringLiteral("-1") : QStringLiteral("30");
                    push(Token::Number, n0);
                    push(Token::Punct, QStringLiteral(","));
                    push(Token::Number, fixed ? QStringLiteral("1") : QStringLiteral("0"));
                    push(Token::Punct, QStringLiteral(","));
                }
            } else {
                // SQLite gets one function taking the type name and width, as in tj_convert('int',
                // -1, x).
                push(Token::Word, QStringLiteral("tj_convert"));
                push(Token::Punct, QStringLiteral("("));
                push(Token::String, type);
                push(Token::Punct, QStringLiteral(","));
                push(Token::Number, width);
                push(Token::Punct, QStringLiteral(","));
            }
            // The call's "(" was consumed, so its frame is pushed here. Setting i = k leaves i on
            // the comma after the type, so the loop resumes at the value and that comma is never
            // copied.
            frames.push_back({});
            i = k;
            continue;
        } else if (w == QLatin1String("newid") || w == QLatin1String("object_id") || w == QLatin1String("objectproperty")
                   || w == QLatin1String("db_name") || w == QLatin1String("user_name") || w == QLatin1String("host_name")
                   || w == QLatin1String("patindex") || w == QLatin1String("stuff") || w == QLatin1String("datename")) {
            unsupported(QStringLiteral("function %1()").arg(t.text));
        } else {
            // Any other function call is copied under its own name.
            out.push_back(t);
        }
    }
    // A LIMIT still pending at the statement level goes at the end, before a trailing ";" if there
    // is one.
    if (!frames.front().limit.isEmpty()) {
        // Before a trailing ';'.
        auto pos = out.end();
        if (!out.empty() && out.back().isPunct(";"))
            --pos;
        pos = out.insert(pos, {Token::Word, QStringLiteral("LIMIT")});
        out.insert(pos + 1, {Token::Number, frames.front().limit});
    }
    // On PostgreSQL, '+' is left to operators defined in the database and only LIKE is rewritten.
    // On SQLite the '+' pass runs only when some '+' is present.
    if (pg) {
        // '+' joins text through the operators the database defines; LIKE
        // needs the function that folds case.
        rewriteLike(out);
    } else {
        bool hasPlus = false;
        for (const Token& t : out)
            hasPlus = hasPlus || t.isPunct("+");
        if (hasPlus)
            out = plusPass(out, 0, int(out.size()));
    }
    // The rewritten tokens replace the caller's.
    ts.swap(out);
}

// Rewrites and renders tokens [from, to) as a copy, so the caller's tokens are left unchanged.
QString renderExpr(Target target, const Tokens& ts, int from, int to, bool collate)
{
    Tokens part(ts.begin() + from, ts.begin() + to);
    rewriteExpressions(target, part, collate);
    return render(target, part);
}

}  // namespace tj::db::tsql
