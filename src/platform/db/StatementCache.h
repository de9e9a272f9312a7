// Statement shapes and the translations the connections keep of them,
// shared by the two backends that translate T-SQL (embedded and
// PostgreSQL).
//
// Statements are mostly made by SqlText with their values written in. The
// literals of a select/insert/update/delete are lifted out into numbered
// parameters ("?1", "?2" ...), so that statements differing only in their
// values share one translation and one prepared statement. Literals whose
// value matters to the statement's form stay in the text: TOP counts, type
// widths, ORDER BY / GROUP BY positions, and constants of a plain select
// list (they name the result column).
#pragma once

#include "platform/db/TsqlDialect.h"
#include "platform/db/Value.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace tj::db {

struct StatementShape {
    QString key;               // the text with ?1, ?2 ... in place of the literals
    std::vector<Value> values;  // the literals, in order
};

// Lifts the literals of a statement; false when the statement keeps its
// text (no literal to lift, a statement that is not a select, insert,
// update or delete, select ... into, text the lexer finds odd).
bool liftLiterals(const QString& sql, StatementShape& out);

// What a backend prepares for one step (a prepared statement); it lives as
// long as the translation it belongs to.
class PreparedStep {
public:
    virtual ~PreparedStep() = default;
};

// One statement text translated for a backend, and what the backend
// prepared for its steps.
struct CompiledStatement {
    TsqlProgram program;
    // A shape whose program takes its values as parameters; false when the
    // shape must not be used (it did not translate, or a step needs the
    // connection's help): the statement's own text decides then.
    bool shapeUsable = true;
    std::vector<std::unique_ptr<PreparedStep>> prepared;  // one per step, made on first use
};

class StatementCache {
public:
    // Translations kept per connection; the cache is emptied when it grows
    // past this many statement texts.
    static constexpr int Limit = 400;

    explicit StatementCache(TsqlTarget target) : target_(target) {}

    // How a statement runs: the program of its shape with the lifted values,
    // or the program of its own text with the caller's parameters (params
    // may be null). Throws SqlError when the text does not translate, or
    // when parameters are given to anything but a single plain statement.
    struct Plan {
        std::shared_ptr<CompiledStatement> compiled;
        std::vector<Value> values;                // the lifted literals, when `numbered`
        const std::vector<Value>* params = nullptr;  // the caller's parameters, when not `numbered`
        bool numbered = false;                    // values bound to ?N (the shape's parameters)
        const std::vector<Value>* bound() const { return numbered ? &values : params; }
    };
    Plan plan(const QString& sql, const std::vector<Value>* params);

    // The translation of a text, from the cache or made now; `shape` marks a
    // shape key, whose translation may fail without an error (see shapeUsable).
    std::shared_ptr<CompiledStatement> compile(const QString& sql, bool shape = false);

    // Forgets every translation (and with them what was prepared).
    void clear() { cache_.clear(); }
    bool isEmpty() const { return cache_.isEmpty(); }
    // Whether a plan may empty the cache (a plan compiles up to two texts:
    // the shape and the statement's own); a backend that must release what
    // it prepared empties it itself before then.
    bool isFull() const { return cache_.size() >= Limit - 2; }

private:
    TsqlTarget target_;
    QHash<QString, std::shared_ptr<CompiledStatement>> cache_;
    StatementShape shape_;  // scratch, reused between statements
};

}  // namespace tj::db
