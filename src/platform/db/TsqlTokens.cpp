// T-SQL tokens on the shared scanner, their text in the target's SQL, and
// the small tests on tokens that the other parts of the translation share.
#include "platform/db/TsqlInternal.h"

#include "platform/db/SqlLexer.h"

namespace tj::db::tsql {

// Each thread has its own copy, which starts as Sqlite until a translation sets it.
thread_local Target translating = Target::Sqlite;

void unsupported(const QString& what)
{
    if (translating == Target::Postgres)
        throw SqlError(QStringLiteral("T-SQL construct not supported on PostgreSQL: %1").arg(what));
    throw SqlError(QStringLiteral("T-SQL construct not supported by the embedded database: %1").arg(what));
}

// Spaces and closed comments are dropped. A string or a quoted name becomes its decoded value, and
// every other token keeps its source text.
Tokens tokenize(const QString& s)
{
    Tokens out;
    sql::Lexer lexer(s);
    sql::Lexeme l;
    while (lexer.next(l)) {
        Token t;
        switch (l.kind) {
        case sql::Lexeme::Space:
            continue;
        case sql::Lexeme::Comment:
            if (!l.closed)
                throw SqlError(QStringLiteral("Missing end comment mark '*/'."));
            continue;
        case sql::Lexeme::String:
            t.kind = Token::String;
            // The value is read before the closed check, so the error message shows the text read
            // so far.
            t.text = sql::stringValue(s, l);
            if (!l.closed)
                throw SqlError(QStringLiteral("Unclosed quotation mark after the character string '%1'.").arg(t.text));
            break;
        case sql::Lexeme::Name:
            t.kind = Token::QIdent;
            t.text = sql::nameValue(s, l);
            if (!l.closed)
                throw SqlError(QStringLiteral("Unclosed quoted name '%1'.").arg(t.text));
            break;
        case sql::Lexeme::Binary:
            t.kind = Token::Blob;
            // The two-character prefix is dropped. An odd digit count gets a leading zero so the
            // digits pair into bytes: 0xABC becomes 0ABC.
            t.text = l.text(s).mid(2).toString();
            if (t.text.size() % 2)
                t.text.prepend(QLatin1Char('0'));
            break;
        case sql::Lexeme::Number:
            t.kind = Token::Number;
            break;
        case sql::Lexeme::Parameter:
            // A numbered parameter ?N standing for a literal of the statement.
            t.kind = Token::Param;
            break;
        case sql::Lexeme::Variable:
            t.kind = Token::Var;
            break;
        case sql::Lexeme::Word:
            t.kind = Token::Word;
            break;
        case sql::Lexeme::Punct:
            t.kind = Token::Punct;
            break;
        }
        // String and QIdent are left out because their decoded value may rightly be empty (''),
        // and it must not be replaced by the quoted source.
        if (t.text.isEmpty() && t.kind != Token::String && t.kind != Token::QIdent)
            t.text = l.text(s).toString();
        out.push_back(std::move(t));
    }
    return out;
}

// Embedded double quotes are doubled, so a"b becomes "a""b".
QString quoteName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// On PostgreSQL, [Name] and Name both render as "name", which matches the lower-case names of the
// created tables.
QString quoteName(Target target, const QString& name)
{
    return quoteName(target == Target::Postgres ? name.toLower() : name);
}

// Embedded single quotes are doubled, so O'Brien becomes 'O''Brien'.
QString quoteString(const QString& v)
{
    QString s = v;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Only ASCII letters, digits and underscores stay bare; any other character, Chinese letters
// included, makes the word quoted. Keywords are not checked here.
static bool needsQuoting(const QString& w)
{
    for (QChar c : w)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('_'))
            return true;
    return false;
}

QString render(Target target, const Tokens& ts, int from, int to)
{
    const bool pg = target == Target::Postgres;
    // PostgreSQL: a literal compared as text gets the text type of the
    // columns, whose collation ignores case and trailing blanks.
    auto collated = [pg](const QString& literal) {
        return pg ? QStringLiteral("CAST(%1 AS tj_varchar)").arg(literal)
                  : literal + QLatin1String(" COLLATE ") + QLatin1String(TsqlDialect::Collation);
    };
    // A negative `to` renders through the last token.
    if (to < 0)
        to = int(ts.size());
    QString out;
    for (int i = from; i < to; ++i) {
        const Token& t = ts[i];
        // A space goes before each token except ",", ")" and ".", and never after "(" or ".". For
        // the tokens f ( a , b ) the text is "f (a, b)", and dbo . t gives "dbo.t".
        if (!out.isEmpty() && !(t.kind == Token::Punct && (t.text == QLatin1String(",") || t.text == QLatin1String(")")))
            && !out.endsWith(QLatin1Char('(')) && !out.endsWith(QLatin1Char('.')) && !(t.isPunct(".")))
            out += QLatin1Char(' ');
        switch (t.kind) {
        case Token::Word:
            out += needsQuoting(t.text) ? quoteName(target, t.text) : t.text;
            break;
        case Token::QIdent:
            out += quoteName(target, t.text);
            break;
        case Token::String:
            out += t.collate ? collated(quoteString(t.text)) : quoteString(t.text);
            break;
        case Token::Blob:
            // PostgreSQL takes the hex digits as a bytea escape ('\xABCD'::bytea); SQLite takes
            // them as the blob literal X'ABCD'.
            out += pg ? QLatin1String("'\\x") + t.text + QLatin1String("'::bytea") : QLatin1String("X'") + t.text + QLatin1Char('\'');
            break;
        case Token::Param:
            // A parameter keeps its ?N text, which numberParameters later numbers for PostgreSQL.
            out += t.collate ? collated(t.text) : t.text;
            break;
        default:
            out += t.text;
        }
    }
    return out;
}

// Index of the token closing the parenthesis opened at `open`; -1 if none.
int matchParen(const Tokens& ts, int open)
{
    // Depth counts from the token at `open`, and the first ")" that brings it back to zero closes
    // that parenthesis.
    int depth = 0;
    for (int i = open; i < int(ts.size()); ++i) {
        if (ts[i].isPunct("("))
            ++depth;
        else if (ts[i].isPunct(")")) {
            if (--depth == 0)
                return i;
        }
    }
    return -1;
}

// Collapses qualified table names: "dbo.t", "[dbo].[t]", "tempdb.dbo.#t",
// "tempdb..#t" and "db.dbo.t" become the last part.
void collapseQualifiedNames(Tokens& ts)
{
    // A name and its dot are dropped only when the name is dbo or tempdb (in any case) and a name
    // follows. Other qualifiers are copied unchanged.
    Tokens out;
    out.reserve(ts.size());
    for (int i = 0; i < int(ts.size()); ++i) {
        const Token& t = ts[i];
        if (t.isName() && i + 1 < int(ts.size()) && ts[i + 1].isPunct(".")) {
            const QString low = t.text.toLower();
            if (low == QLatin1String("dbo") || low == QLatin1String("tempdb")) {
                // Skip "x ." and a following ". " (the empty schema of db..t).
                int j = i + 2;
                if (j < int(ts.size()) && ts[j].isPunct("."))
                    ++j;
                // When no name follows, as in a trailing "dbo.", the tokens are kept as they are.
                if (j < int(ts.size()) && ts[j].isName()) {
                    if (low == QLatin1String("tempdb") && ts[j].text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0
                        && j + 1 < int(ts.size()) && ts[j + 1].isPunct("."))
                        j += 2;
                    // Setting i to j - 1 makes the loop's ++i land on the last part, which is then
                    // copied.
                    i = j - 1;
                    continue;
                }
            }
        }
        out.push_back(t);
    }
    ts.swap(out);
}


// Splits the tokens between `from` and `to` at top-level commas.
std::vector<std::pair<int, int>> splitCommas(const Tokens& ts, int from, int to)
{
    // Commas inside parentheses do not split, so "a, f(b, c), d" gives three parts. An empty range
    // gives no parts, and nothing follows a trailing comma.
    std::vector<std::pair<int, int>> parts;
    int depth = 0;
    int start = from;
    for (int i = from; i < to; ++i) {
        if (ts[i].isPunct("("))
            ++depth;
        else if (ts[i].isPunct(")"))
            --depth;
        else if (depth == 0 && ts[i].isPunct(",")) {
            parts.push_back({start, i});
            start = i + 1;
        }
    }
    if (start < to)
        parts.push_back({start, to});
    return parts;
}

bool isCompareOp(const Token& t)
{
    // The token's text is compared whole, so "<=" matches only as one Punct token. "!<" and "!>"
    // are the T-SQL forms of ">=" and "<=".
    static const char* const ops[] = {"=", "==", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
    if (t.kind != Token::Punct)
        return false;
    for (const char* o : ops)
        if (t.text == QLatin1String(o))
            return true;
    return false;
}

// Words that never name a column.
bool isKeyword(const Token& t)
{
    return t.isAny({"null", "end", "then", "else", "when", "and", "or", "not", "select", "where", "on",
                    "having", "case", "as", "in", "is", "like", "between", "exists", "distinct", "from",
                    "by", "set", "values", "union", "all", "top", "escape", "collate", "limit", "into",
                    "join", "inner", "left", "right", "outer", "cross", "group", "order", "asc", "desc",
                    "any", "some", "update", "delete", "insert"});
}

bool isPlainName(const Token& t)
{
    // A quoted identifier counts as a name even when its text is a keyword, such as [select].
    return t.kind == Token::QIdent || (t.kind == Token::Word && !isKeyword(t));
}

bool isArith(const Token& t)
{
    // "||" counts as arithmetic together with the five numeric operators.
    return t.kind == Token::Punct && (t.text == QLatin1String("+") || t.text == QLatin1String("-") || t.text == QLatin1String("*")
                                      || t.text == QLatin1String("/") || t.text == QLatin1String("%") || t.text == QLatin1String("||"));
}

}  // namespace tj::db::tsql
