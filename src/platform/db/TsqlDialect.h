// Translation of T-SQL statements, token by token, into the SQL of the
// database behind a connection: SQLite (the embedded backend) or
// PostgreSQL. One tokenizer and one rewrite pipeline serve both; where the
// two databases differ the rewrite asks the target.
//
// A script is split into batches at GO lines and into statements at ';' or
// at the start of the next statement; each statement becomes one step. Most
// steps are plain SQL text of the target; a few need the connection's help
// (select into a new table, truncate, transaction control). A construct that
// has no faithful translation throws SqlError naming it.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tj::db {

// The database a statement is translated for.
enum class TsqlTarget {
    Sqlite,    // the embedded backend: functions and collations registered by SqliteConnection
    Postgres,  // a PostgreSQL server: functions, operators, domains and collations created in the database
};

// What one parameter $k of a PostgreSQL step stands for.
struct TsqlParam {
    enum class Kind {
        Literal,     // value `index` (1-based) of the literals lifted out of the statement (?N)
        Positional,  // the caller's parameter `index` (0-based), written ? in the statement
        Identity,    // SCOPE_IDENTITY() / @@IDENTITY: the connection's last identity
        RowCount,    // @@ROWCOUNT: rows changed by the connection's last statement
    };
    Kind kind = Kind::Literal;
    int index = 0;
};

struct TsqlStep {
    enum class Kind {
        Sql,          // run `sql`
        SelectInto,   // create table `table` from the columns of `sql` (a select), then fill it
        Truncate,     // delete all rows of `table` and restart its identity
        Begin,        // begin tran
        Commit,       // commit tran
        Rollback,     // rollback tran
    };
    Kind kind = Kind::Sql;
    QString sql;
    QString table;          // SelectInto / Truncate target; Sql: the table an INSERT writes to;
                            // DDL: the one table it creates, drops, alters or indexes (empty: others)
    bool isInsert = false;  // an INSERT: the identity it produces becomes SCOPE_IDENTITY()
    bool returnsRows = false;  // a SELECT (or another statement that yields columns)
    bool ddl = false;          // the step changes the schema (CREATE, DROP, ALTER, COMMENT)
    QStringList insertColumns;  // an INSERT's column list, as written (empty when it names none)
    // PostgreSQL: a select of one table with no order of its own, which the
    // connection orders by the table's primary key (as the server's
    // clustered key gives the rows); the qualifier is the table's alias or
    // name, as the statement's text has it.
    QString keyOrderTable;
    QString keyOrderQualifier;
    // PostgreSQL: the meaning of $1, $2 ... in `sql`, in order. SQLite keeps
    // ?N and ? in the text and binds them by name and position.
    std::vector<TsqlParam> params;
};

struct TsqlProgram {
    std::vector<TsqlStep> steps;
};

class TsqlDialect {
public:
    // Translates one statement or a whole script.
    static TsqlProgram translate(const QString& tsql, TsqlTarget target = TsqlTarget::Sqlite);

    // The batches of a script between GO lines (GO alone on a line, any
    // case, a ';' and a -- comment may follow it). GO inside a string or a
    // comment is text. Blank batches are left out.
    static QStringList splitBatches(const QString& script);
    // The same as positions in the script: [begin, end) and the 1-based
    // line on which the batch begins.
    struct BatchSpan {
        int begin = 0;
        int end = 0;
        int firstLine = 1;
    };
    static std::vector<BatchSpan> batchSpans(const QString& script);

    // The SQLite name of a T-SQL table name: "#x", "[dbo].[#x]" and
    // "tempdb..#x" give "#x" (kept in the connection's temp schema); "[dbo].[t]"
    // gives "t".
    static QString tableName(const QString& tsqlName);

    // Name of the collation of text columns (SQLite registers it; a
    // PostgreSQL database has it under this name in lower case).
    static constexpr const char* Collation = "Chinese_PRC_CI_AS";

    // The collation a PostgreSQL column of this name gets beyond its type's
    // own, or "" for none. Examination numbers (tjhao) are a unit id, a
    // hyphen and a number: byte order ("C") compares and sorts every such
    // text as the case-insensitive collation does, and the server hashes,
    // joins and indexes them at the speed of plain bytes, where the
    // case-insensitive collation makes a sort key for every value. Every
    // column of that name, in tables and working tables alike, gets it, so
    // that two of them always compare under the same collation.
    static QString postgresCollation(const QString& column);

    // The canonical name of a date part of dateadd, datediff and datepart
    // ("yy" and "yyyy" give "year", "dd" gives "day", ...); other text is
    // returned in lower case.
    static QString datePart(const QString& part);
};

}  // namespace tj::db
