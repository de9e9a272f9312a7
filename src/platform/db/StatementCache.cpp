#include "platform/db/StatementCache.h"

#include "platform/db/SqlLexer.h"

#include <algorithm>

namespace tj::db {

namespace {

using sql::isWord;

bool isTypeWord(QStringView w)
{
    static const char* const types[] = {"varchar", "nvarchar", "char", "nchar", "decimal", "numeric", "varbinary", "binary", "top"};
    for (const char* t : types)
        if (isWord(w, t))
            return true;
    return false;
}

// One pass over the statement. `shareIntegers`: an integer met again is
// named by the parameter of its first place. `liftedInClause`: a value was
// lifted inside an expression of a GROUP BY or ORDER BY.
bool lift(const QString& sql, StatementShape& out, bool shareIntegers, bool& liftedInClause)
{
    const QStringView text(sql);
    out.key.clear();
    out.key.reserve(sql.size());
    out.values.clear();

    liftedInClause = false;
    enum class Prev { None, Word, Punct, Literal };
    Prev prev = Prev::None;
    QStringView prevText;
    int depth = 0;
    int selectListDepth = -1;  // inside "select ... from" at this depth
    int orderDepth = -1;       // inside "order by" / "group by" at this depth
    int typeParenDepth = -1;   // inside "varchar(...)", "top (...)"
    bool insert = false;
    bool firstWord = true;

    auto note = [&](Prev kind, QStringView t) {
        prevText = t;
        prev = kind;
    };
    auto literalAllowed = [&]() { return !(selectListDepth == depth && !insert); };

    sql::Lexer lexer(text);
    sql::Lexeme l;
    int numberEnd = -1;  // end of the number just read
    while (lexer.next(l)) {
        const QStringView t = l.text(text);
        if (l.begin == numberEnd && (l.kind == sql::Lexeme::Word || l.kind == sql::Lexeme::Number))
            return false;  // "1abc", "1.2.3": odd text, kept whole
        switch (l.kind) {
        case sql::Lexeme::Space:
        case sql::Lexeme::Comment:
            if (!l.closed)
                return false;
            if (!out.key.isEmpty() && !out.key.endsWith(QLatin1Char(' ')))
                out.key += QLatin1Char(' ');
            continue;
        case sql::Lexeme::Parameter:
        case sql::Lexeme::Binary:
            return false;  // the caller's own parameters; binary literals stay in the text
        case sql::Lexeme::String:
            if (!l.closed)
                return false;
            if (literalAllowed()) {
                liftedInClause = liftedInClause || (orderDepth >= 0 && depth > orderDepth);
                out.values.emplace_back(sql::stringValue(text, l));
                out.key += QLatin1Char('?') + QString::number(out.values.size());
            } else {
                out.key += t;
            }
            note(Prev::Literal, QStringView());
            continue;
        case sql::Lexeme::Name:
            if (!l.closed)
                return false;
            out.key += t;
            note(Prev::Word, t);
            continue;
        case sql::Lexeme::Number: {
            if (t.contains(QLatin1Char('e')) || t.contains(QLatin1Char('E')))
                return false;  // exponents: keep the whole text
            numberEnd = l.end;
            bool param = false;
            if (literalAllowed() && orderDepth != depth && typeParenDepth != depth) {
                if (prev == Prev::Punct)
                    param = prevText != QLatin1String(")") && prevText != QLatin1String("-") && prevText != QLatin1String("+")
                        && prevText != QLatin1String("*") && prevText != QLatin1String("/") && prevText != QLatin1String("%");
                else if (prev == Prev::Word)
                    param = isWord(prevText, "then") || isWord(prevText, "else") || isWord(prevText, "when")
                        || isWord(prevText, "between") || isWord(prevText, "and") || isWord(prevText, "or")
                        || (isWord(prevText, "select") && insert);
            }
            if (param) {
                liftedInClause = liftedInClause || (orderDepth >= 0 && depth > orderDepth);
                bool ok = false;
                if (t.contains(QLatin1Char('.'))) {
                    const double d = t.toDouble(&ok);
                    if (!ok)
                        return false;
                    out.values.emplace_back(d);
                } else {
                    const qint64 v = t.toLongLong(&ok);
                    if (!ok)
                        return false;
                    if (shareIntegers) {
                        const auto same = std::find_if(out.values.begin(), out.values.end(), [v](const Value& x) {
                            return x.type() == Value::Type::Integer && x.toInteger() == v;
                        });
                        if (same != out.values.end()) {
                            out.key += QLatin1Char('?') + QString::number(same - out.values.begin() + 1);
                            note(Prev::Literal, QStringView());
                            continue;
                        }
                    }
                    out.values.emplace_back(v);
                }
                out.key += QLatin1Char('?') + QString::number(out.values.size());
            } else {
                out.key += t;
            }
            note(Prev::Literal, QStringView());
            continue;
        }
        case sql::Lexeme::Word:
        case sql::Lexeme::Variable: {
            out.key += t;
            if (t.size() > 8 || t.size() < 2) {
                if (firstWord)
                    return false;
                note(Prev::Word, t);
                continue;
            }
            if (firstWord) {
                firstWord = false;
                insert = isWord(t, "insert");
                if (!insert && !isWord(t, "select") && !isWord(t, "update") && !isWord(t, "delete"))
                    return false;
            }
            if (isWord(t, "select")) {
                selectListDepth = depth;
            } else if (isWord(t, "from") || isWord(t, "where")) {
                if (selectListDepth == depth)
                    selectListDepth = -1;
            } else if (isWord(t, "into")) {
                if (selectListDepth == depth)
                    return false;  // select ... into: a table is made from the statement
            } else if (isWord(t, "by") && (isWord(prevText, "order") || isWord(prevText, "group"))) {
                orderDepth = depth;
            }
            if (orderDepth == depth && (isWord(t, "having") || isWord(t, "limit") || isWord(t, "union") || isWord(t, "select")))
                orderDepth = -1;
            if (isWord(t, "create") || isWord(t, "drop") || isWord(t, "alter") || isWord(t, "truncate") || isWord(t, "exec")
                || isWord(t, "declare") || isWord(t, "begin") || isWord(t, "commit") || isWord(t, "rollback"))
                return false;
            note(Prev::Word, t);
            continue;
        }
        case sql::Lexeme::Punct:
            break;
        }
        const QChar c = t.front();
        if (c == QLatin1Char('(')) {
            ++depth;
            if (prev == Prev::Word && isTypeWord(prevText))
                typeParenDepth = depth;
        } else if (c == QLatin1Char(')')) {
            if (typeParenDepth == depth)
                typeParenDepth = -1;
            if (orderDepth == depth)
                orderDepth = -1;
            if (selectListDepth == depth)
                selectListDepth = -1;
            --depth;
        } else if (c == QLatin1Char(';')) {
            insert = false;
            firstWord = true;
            selectListDepth = orderDepth = -1;
        }
        out.key += t;
        note(Prev::Punct, t);
    }
    return !out.values.empty();
}

}  // namespace

bool liftLiterals(const QString& sql, StatementShape& out)
{
    // A GROUP BY or ORDER BY expression repeats one of the select list, and
    // a server takes the two for the same expression only when their
    // parameters are the same. Such a statement is lifted again with each
    // integer named once, wherever it stands (integers carry their own type,
    // so its places cannot ask different types of it); other statements keep
    // a parameter per place, so that their shape does not depend on which
    // of their values happen to be equal.
    bool liftedInClause = false;
    if (!lift(sql, out, false, liftedInClause))
        return false;
    if (liftedInClause)
        lift(sql, out, true, liftedInClause);
    return true;
}


StatementCache::Plan StatementCache::plan(const QString& sql, const std::vector<Value>* params)
{
    Plan p;
    if (!params && liftLiterals(sql, shape_)) {
        p.compiled = compile(shape_.key, true);
        if (p.compiled->shapeUsable) {
            p.values = std::move(shape_.values);
            p.numbered = true;
            return p;
        }
    }
    p.compiled = compile(sql);
    p.params = params;
    const auto& steps = p.compiled->program.steps;
    if (params && (steps.size() != 1 || steps.front().kind != TsqlStep::Kind::Sql))
        throw SqlError(QStringLiteral("Parameters can be given to a single statement only."));
    return p;
}

std::shared_ptr<CompiledStatement> StatementCache::compile(const QString& sql, bool shape)
{
    auto it = cache_.constFind(sql);
    if (it != cache_.constEnd())
        return it.value();
    auto c = std::make_shared<CompiledStatement>();
    if (shape) {
        try {
            c->program = TsqlDialect::translate(sql, target_);
        } catch (const SqlError&) {
            c->shapeUsable = false;  // the statement's own text decides (and reports)
        }
        for (const TsqlStep& st : c->program.steps)
            if (st.kind != TsqlStep::Kind::Sql)
                c->shapeUsable = false;
    } else {
        c->program = TsqlDialect::translate(sql, target_);
    }
    c->prepared.resize(c->program.steps.size());
    if (cache_.size() >= Limit)
        cache_.clear();
    cache_.insert(sql, c);
    return c;
}

}  // namespace tj::db
