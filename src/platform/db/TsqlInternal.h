// The pieces the T-SQL translation is built from, shared by its source
// files: tokens (TsqlTokens.cpp), expressions (TsqlExpressions.cpp), CREATE
// TABLE (TsqlCreateTable.cpp) and statements (TsqlDialect.cpp). Not for use
// outside the database layer.
#pragma once

#include "platform/db/TsqlDialect.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tj::db::tsql {

using Target = TsqlTarget;

struct Token {
    enum Kind { Word, QIdent, String, Number, Blob, Var, Punct, Param, Raw };
    Kind kind = Punct;
    QString text;  // Word/Number/Punct/Var: as written; QIdent: the bare name; String: unescaped value; Raw: target text
    bool collate = false;  // String: followed by the text collation when rendered

    bool is(const char* word) const
    {
        return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isAny(std::initializer_list<const char*> words) const
    {
        for (const char* w : words)
            if (is(w))
                return true;
        return false;
    }
    bool isPunct(const char* p) const { return kind == Punct && text == QLatin1String(p); }
    bool isName() const { return kind == Word || kind == QIdent; }
};

using Tokens = std::vector<Token>;

// The target of the translation running on this thread (for the wording
// of unsupported()).
extern thread_local Target translating;

// Throws SqlError naming a construct the target database cannot run.
[[noreturn]] void unsupported(const QString& what);

// ---- tokens (TsqlTokens.cpp) ----------------------------------------------

// The tokens of a batch, comments and blanks left out; throws SqlError for
// an unclosed string, name or comment.
Tokens tokenize(const QString& s);
QString quoteName(const QString& name);
// A name as the target spells it: PostgreSQL folds names to lower case
// (as SQL Server ignores their case), SQLite keeps them.
QString quoteName(Target target, const QString& name);
QString quoteString(const QString& v);
// Text of tokens [from, to) in the target's SQL.
QString render(Target target, const Tokens& ts, int from = 0, int to = -1);
// Index of the token closing the parenthesis opened at `open`; -1 if none.
int matchParen(const Tokens& ts, int open);
// Collapses qualified table names: "dbo.t", "[dbo].[t]", "tempdb.dbo.#t",
// "tempdb..#t" and "db.dbo.t" become the last part.
void collapseQualifiedNames(Tokens& ts);
// Splits the tokens between `from` and `to` at top-level commas.
std::vector<std::pair<int, int>> splitCommas(const Tokens& ts, int from, int to);

bool isCompareOp(const Token& t);
// Words that never name a column.
bool isKeyword(const Token& t);
bool isPlainName(const Token& t);
bool isArith(const Token& t);

// ---- expressions (TsqlExpressions.cpp) ------------------------------------

// Rewrites functions, TOP, operators and variables of an expression or a
// whole DML statement for the target.
void rewriteExpressions(Target target, Tokens& ts, bool collateStrings);
// rewriteExpressions of tokens [from, to), rendered.
QString renderExpr(Target target, const Tokens& ts, int from, int to, bool collate);

// ---- CREATE TABLE (TsqlCreateTable.cpp) -----------------------------------

struct ColumnDef {
    QString name;
    QString baseType;   // lower case T-SQL type
    int width = 0;      // varchar(n), decimal(p, s): n or p
    int scale = -1;     // decimal(p, s): s
    bool identity = false;
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
    QString collation;
    QString defaultExpr;  // rendered in the target's SQL
    QStringList checks;   // rendered
    QString references;
};

// Skips WITH (...) options, ON [PRIMARY] and TEXTIMAGE_ON [PRIMARY] from i on.
void skipStorageClauses(const Tokens& ts, int& i);
// One column definition, tokens [a, b) of a column list.
ColumnDef parseColumn(Target target, const Tokens& ts, int a, int b, const QString& table);
// Its text in the target's SQL, and for PostgreSQL the statements that
// keep its declared type (column comments) after it.
QString renderColumn(Target target, const ColumnDef& c, const QString& table, bool asPrimaryKey);
QStringList columnComments(Target target, const ColumnDef& c, const QString& table);
// PostgreSQL: the statement that (re)makes the trigger checking the widths
// the column comments of the table declare.
QString widthTriggerStatement(const QString& table);
// CREATE TABLE whose name is the token at nameAt: for SQLite the table and
// its normalisation triggers, for PostgreSQL the table, its column
// comments and its width trigger.
void translateCreateTable(Target target, const Tokens& ts, int nameAt, TsqlProgram& prog);

// ---- PostgreSQL (TsqlPostgres.cpp) ------------------------------------------

// LIKE, which a case-insensitive collation refuses on PostgreSQL, as the
// function tj_like(text, pattern[, escape]) that folds case and width as
// the embedded backend's LIKE does.
void rewriteLike(Tokens& ts);
// Replaces the ?N, ? and identity / row count placeholders of a rendered
// PostgreSQL step by $1, $2 ... and records what each stands for.
void numberParameters(TsqlStep& step);
// The type a T-SQL type name becomes in PostgreSQL DDL and casts
// (datetime: tj_datetime, money: tj_money, ...); empty when unknown.
QString postgresType(const QString& tsqlType, int width, int scale);

}  // namespace tj::db::tsql
