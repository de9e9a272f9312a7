// CREATE TABLE: column types, identities, keys, defaults, the varchar width
// checks, and for SQLite the triggers that keep stored values in one shape,
// for PostgreSQL the comments that keep the declared types.
#include "platform/db/TsqlInternal.h"

namespace tj::db::tsql {

namespace {

// Sets *isText for the character types and uniqueidentifier, which later get the collation and,
// when sized, the width check. For example, nvarchar(20) gives VARCHAR(20) and an unsized varchar
// gives TEXT. Any type not listed ends in unsupported.
QString sqliteType(const ColumnDef& c, bool* isText)
{
    const QString& t = c.baseType;
    *isText = false;
    if (t == QLatin1String("int") || t == QLatin1String("integer") || t == QLatin1String("smallint") || t == QLatin1String("tinyint"))
        return QStringLiteral("INT");
    if (t == QLatin1String("bigint"))
        return QStringLiteral("BIGINT");
    if (t == QLatin1String("bit"))
        return QStringLiteral("BIT");
    if (t == QLatin1String("money") || t == QLatin1String("smallmoney"))
        return QStringLiteral("MONEY");
    if (t == QLatin1String("datetime") || t == QLatin1String("smalldatetime") || t == QLatin1String("datetime2")
        || t == QLatin1String("date"))
        return QStringLiteral("DATETIME");
    if (t == QLatin1String("float") || t == QLatin1String("real"))
        return QStringLiteral("REAL");
    if (t == QLatin1String("decimal") || t == QLatin1String("numeric"))
        return QStringLiteral("NUMERIC");
    if (t == QLatin1String("varchar") || t == QLatin1String("nvarchar") || t == QLatin1String("char") || t == QLatin1String("nchar")) {
        *isText = true;
        return c.width > 0 ? QStringLiteral("VARCHAR(%1)").arg(c.width) : QStringLiteral("TEXT");
    }
    if (t == QLatin1String("text") || t == QLatin1String("ntext")) {
        *isText = true;
        return QStringLiteral("TEXT");
    }
    if (t == QLatin1String("image") || t == QLatin1String("varbinary") || t == QLatin1String("binary"))
        return QStringLiteral("BLOB");
    if (t == QLatin1String("uniqueidentifier")) {
        *isText = true;
        return QStringLiteral("VARCHAR(36)");
    }
    unsupported(QStringLiteral("column type %1").arg(t));
}

// Takes the first token of each comma-separated item inside the parentheses at open, so 'a DESC,
// b' gives a and b. An item that does not start with a name adds nothing.
QStringList nameList(const Tokens& ts, int open)
{
    const int close = matchParen(ts, open);
    if (close < 0)
        unsupported(QStringLiteral("unbalanced column list"));
    QStringList names;
    for (auto [a, b] : splitCommas(ts, open + 1, close)) {
        if (b > a && ts[a].isName())
            names << ts[a].text;
        // ASC/DESC are kept out: SQLite key order does not matter for constraints.
    }
    return names;
}


// temp is derived from a table name starting with '#'.
struct TableDef {
    QString name;
    bool temp = false;
    std::vector<ColumnDef> columns;
};

// Picks columns by base type: any type containing "date", bit, any type containing "money", and
// non-identity integer types. Each picked column adds a WHEN condition, a SET assignment and an
// entry in the update trigger's column list. Columns of other types appear in none of the three.
QString normalizationTrigger(const TableDef& def, bool onInsert)
{
    // Keeps stored values in one shape whatever wrote them: date-times as
    // 'yyyy-mm-dd hh:nn:ss.zzz', bits as 0/1, money rounded to four decimals.
    QStringList conds, sets, cols;
    for (const ColumnDef& c : def.columns) {
        const QString q = quoteName(c.name);
        const QString nq = QStringLiteral("NEW.") + q;
        if (c.baseType.contains(QLatin1String("date"))) {
            conds << QStringLiteral("%1 NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]'").arg(nq);
            sets << QStringLiteral("%1 = tj_datetime(%1)").arg(q);
        } else if (c.baseType == QLatin1String("bit")) {
            conds << QStringLiteral("typeof(%1) NOT IN ('integer', 'null')").arg(nq);
            sets << QStringLiteral("%1 = tj_bit(%1)").arg(q);
        } else if (c.baseType.contains(QLatin1String("money"))) {
            // Lists of at most two values: a longer IN list makes SQLite build a
            // lookup table on every run of the trigger.
            conds << QStringLiteral("typeof(%1) IN ('text', 'blob') OR (typeof(%1) = 'real' AND %1 <> tj_money(%1))").arg(nq);
            sets << QStringLiteral("%1 = tj_money(%1)").arg(q);
        } else if (!c.identity && (c.baseType == QLatin1String("int") || c.baseType == QLatin1String("bigint")
                                   || c.baseType == QLatin1String("smallint") || c.baseType == QLatin1String("tinyint"))) {
            // Text the column's affinity could not turn into a number is refused as the server refuses it.
            conds << QStringLiteral("typeof(%1) NOT IN ('integer', 'null')").arg(nq);
            // Integer columns are passed through tj_convert together with their own type name.
            sets << QStringLiteral("%1 = tj_convert('%2', -1, %1)").arg(q, c.baseType);
        } else {
            continue;
        }
        cols << q;
    }
    // With no column to normalise, an empty string tells the caller to add no trigger step.
    if (conds.isEmpty())
        return QString();
    // For table Orders the names are tj_ins_Orders and tj_upd_Orders. The update trigger fires
    // only for updates of the picked columns, and the conditions are OR-ed, so any one
    // out-of-shape value rewrites the row.
    const QString trig = quoteName(QStringLiteral("tj_%1_%2").arg(onInsert ? QLatin1String("ins") : QLatin1String("upd"), def.name));
    return QStringLiteral("CREATE %1TRIGGER %2 AFTER %3 ON %4 WHEN %5 BEGIN UPDATE %4 SET %6 WHERE rowid = NEW.rowid; END")
        .arg(def.temp ? QStringLiteral("TEMP ") : QString(), trig,
             onInsert ? QStringLiteral("INSERT") : QStringLiteral("UPDATE OF ") + cols.join(QStringLiteral(", ")),
             quoteName(def.name), conds.join(QStringLiteral(" OR ")), sets.join(QStringLiteral(", ")));
}

}  // namespace

// Advances i past any mix of WITH (...) groups and ON / TEXTIMAGE_ON followed by a name, leaving i
// on the first other token. A failed matchParen returns -1, making i 0, which the i <= 0 test
// catches.
void skipStorageClauses(const Tokens& ts, int& i)
{
    // WITH (...) options, ON [PRIMARY], TEXTIMAGE_ON [PRIMARY]
    for (;;) {
        if (i < int(ts.size()) && ts[i].is("with") && i + 1 < int(ts.size()) && ts[i + 1].isPunct("(")) {
            i = matchParen(ts, i + 1) + 1;
            if (i <= 0)
                unsupported(QStringLiteral("unbalanced WITH options"));
        } else if (i + 1 < int(ts.size()) && (ts[i].is("on") || ts[i].is("textimage_on")) && ts[i + 1].isName()) {
            i += 2;
        } else {
            return;
        }
    }
}

// Reads tokens [a, b): the name, the type and an optional (width[, scale]), then clauses in any
// order until b. A clause it does not know ends in unsupported, so none is passed over without
// notice.
ColumnDef parseColumn(Target target, const Tokens& ts, int a, int b, const QString& table)
{
    ColumnDef c;
    c.name = ts[a].text;
    int i = a + 1;
    if (i >= b || !ts[i].isName())
        unsupported(QStringLiteral("column %1 without a type").arg(c.name));
    // The type is lower-cased so that every later test compares against lower-case names.
    c.baseType = ts[i].text.toLower();
    ++i;
    if (i < b && ts[i].isPunct("(")) {
        const int close = matchParen(ts, i);
        if (close < 0 || close >= b)
            unsupported(QStringLiteral("unbalanced type of column %1").arg(c.name));
        // Only a numeric width is read; a non-number such as max leaves width as it was.
        if (ts[i + 1].kind == Token::Number)
            c.width = ts[i + 1].text.toInt();
        if (i + 3 < close && ts[i + 2].isPunct(",") && ts[i + 3].kind == Token::Number)
            c.scale = ts[i + 3].text.toInt();
        i = close + 1;
    }
    while (i < b) {
        const Token& t = ts[i];
        // The collation is kept only to be searched later for _CS_.
        if (t.is("collate") && i + 1 < b) {
            c.collation = ts[i + 1].text;
            i += 2;
        } else if (t.is("identity")) {
            c.identity = true;
            ++i;
            // Identity seed and increment are skipped and not kept.
            if (i < b && ts[i].isPunct("("))
                i = matchParen(ts, i) + 1;
        } else if (t.is("not") && i + 1 < b && ts[i + 1].is("null")) {
            c.notNull = true;
            i += 2;
        } else if (t.is("null")) {
            ++i;
        } else if (t.is("constraint") && i + 1 < b) {
            // The constraint name is dropped; the clause after it is read on the next pass.
            i += 2;
        } else if (t.is("default")) {
            ++i;
            // A default is one parenthesised group, or one token with an optional leading sign.
            // DEFAULT (getdate()) takes the group and DEFAULT -1 takes '-' and '1'. Tokens beyond
            // that are read as further clauses.
            int e = i;
            if (e < b && ts[e].isPunct("(")) {
                e = matchParen(ts, e) + 1;
            } else {
                if (e < b && (ts[e].isPunct("-") || ts[e].isPunct("+")))
                    ++e;
                ++e;
            }
            // e <= i catches a failed matchParen (-1 + 1 = 0), and e > b catches a group running
            // past the column.
            if (e <= i || e > b)
                unsupported(QStringLiteral("DEFAULT of column %1").arg(c.name));
            c.defaultExpr = renderExpr(target, ts, i, e, false);
            i = e;
        } else if (t.is("primary") && i + 1 < b && ts[i + 1].is("key")) {
            c.primaryKey = true;
            i += 2;
            if (i < b && (ts[i].is("clustered") || ts[i].is("nonclustered")))
                ++i;
        } else if (t.is("unique")) {
            c.unique = true;
            ++i;
            if (i < b && (ts[i].is("clustered") || ts[i].is("nonclustered")))
                ++i;
        } else if (t.is("check") && i + 1 < b && ts[i + 1].isPunct("(")) {
            const int close = matchParen(ts, i + 1);
            c.checks << QStringLiteral("CHECK ") + renderExpr(target, ts, i + 1, close + 1, true);
            i = close + 1;
        } else if (t.is("references") && i + 1 < b) {
            // The rendered text covers REFERENCES, the table name and an optional column list.
            int e = i + 2;
            if (e < b && ts[e].isPunct("("))
                e = matchParen(ts, e) + 1;
            c.references = render(target, ts, i, e);
            i = e;
        } else if (t.is("rowguidcol") || t.is("sparse") || t.is("filestream")) {
            unsupported(t.text.toUpper());
        } else {
            unsupported(QStringLiteral("'%1' in the definition of column %2.%3").arg(t.text, table, c.name));
        }
    }
    return c;
}

namespace {

// The parts of a column definition both databases write alike.
void appendNullUniqueDefault(QString& s, const ColumnDef& c)
{
    // An identity column is written NOT NULL whether or not it was declared so.
    if (c.notNull || c.identity)
        s += QStringLiteral(" NOT NULL");
    if (c.unique)
        s += QStringLiteral(" UNIQUE");
    if (!c.defaultExpr.isEmpty())
        s += QStringLiteral(" DEFAULT ") + c.defaultExpr;
}

void appendChecksAndReferences(QString& s, const ColumnDef& c)
{
    for (const QString& ch : c.checks)
        s += QLatin1Char(' ') + ch;
    if (!c.references.isEmpty())
        s += QLatin1Char(' ') + c.references;
}

bool isCharType(const QString& t)
{
    return t == QLatin1String("varchar") || t == QLatin1String("nvarchar") || t == QLatin1String("char") || t == QLatin1String("nchar");
}

QString renderSqliteColumn(const ColumnDef& c, const QString& table, bool asPrimaryKey)
{
    bool isText = false;
    QString s = quoteName(c.name) + QLatin1Char(' ');
    // An identity becomes SQLite's INTEGER PRIMARY KEY AUTOINCREMENT whatever its declared integer
    // type, and asPrimaryKey is not consulted for it.
    if (c.identity) {
        // SQLite's own key must be declared INTEGER; a comment keeps the declared width.
        s += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        if (c.baseType == QLatin1String("bigint"))
            s += QStringLiteral(" /*bigint*/");
    } else {
        s += sqliteType(c, &isText);
        if (asPrimaryKey)
            s += QStringLiteral(" PRIMARY KEY");
    }
    appendNullUniqueDefault(s, c);
    // Every type containing "date" gets the tj_datetime collation.
    if (c.baseType.contains(QLatin1String("date")))
        s += QStringLiteral(" COLLATE tj_datetime");
    if (isText) {
        // A declared collation containing _CS_, in any case, picks the case-sensitive collation;
        // any other collation, or none, takes the dialect's default.
        const bool cs = c.collation.contains(QLatin1String("_CS_"), Qt::CaseInsensitive);
        s += QStringLiteral(" COLLATE ") + (cs ? QStringLiteral("Chinese_PRC_CS_AS") : QLatin1String(TsqlDialect::Collation));
        if (c.width > 0) {
            const bool chars = c.baseType.startsWith(QLatin1Char('n'));
            // tj_width gets the value, the width, 1 for the n types or 0 otherwise, and the table
            // and column names as quoted strings.
            s += QStringLiteral(" CHECK (tj_width(%1, %2, %3, %4, %5))")
                     .arg(quoteName(c.name)).arg(c.width).arg(chars ? 1 : 0)
                     .arg(quoteString(table), quoteString(c.name));
        }
    }
    appendChecksAndReferences(s, c);
    return s;
}

// A PostgreSQL column: the domains of the support functions give text the
// case-insensitive collation, money four decimals, bits 0 and 1 and
// date-times milliseconds; the width of a varchar, kept in the column's
// comment, is checked in GBK bytes by the table's trigger.
QString renderPostgresColumn(const ColumnDef& c, const QString& table)
{
    const QString type = postgresType(c.baseType, c.width, c.scale);
    if (type.isEmpty())
        unsupported(QStringLiteral("column type %1").arg(c.baseType));
    const QString name = quoteName(Target::Postgres, c.name);
    QString s = name + QLatin1Char(' ') + type;
    // A collation chosen from the column's name takes precedence over a declared _CS_ collation.
    const QString byName = isCharType(c.baseType) ? TsqlDialect::postgresCollation(c.name) : QString();
    if (!byName.isEmpty())
        s += QStringLiteral(" COLLATE ") + byName;
    else if (isCharType(c.baseType) && c.collation.contains(QLatin1String("_CS_"), Qt::CaseInsensitive))
        s += QStringLiteral(" COLLATE chinese_prc_cs_as");
    if (c.identity)
        s += QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY");
    appendNullUniqueDefault(s, c);
    appendChecksAndReferences(s, c);
    return s;
}

}  // namespace

QString renderColumn(Target target, const ColumnDef& c, const QString& table, bool asPrimaryKey)
{
    return target == Target::Postgres ? renderPostgresColumn(c, table) : renderSqliteColumn(c, table, asPrimaryKey);
}

QStringList columnComments(Target target, const ColumnDef& c, const QString& table)
{
    // PostgreSQL keeps no width for the text domain: the declared type is
    // kept in the column's comment, where the table's column list reads it.
    if (target != Target::Postgres || !isCharType(c.baseType) || c.width <= 0)
        return {};
    // A varchar(20) column gets a comment reading varchar(20); unsized or non-character columns
    // get none.
    return {QStringLiteral("COMMENT ON COLUMN %1.%2 IS '%3(%4)'")
                .arg(quoteName(target, table), quoteName(target, c.name), c.baseType)
                .arg(c.width)};
}

QString widthTriggerStatement(const QString& table)
{
    // The table is quoted as a PostgreSQL name first, then wrapped as a string literal, so the
    // function receives the quoted identifier.
    return QStringLiteral("SELECT tj_width_trigger(%1)").arg(quoteString(quoteName(Target::Postgres, table)));
}

// Splits the parenthesised list after the name into columns and table constraints. Only storage
// clauses or ';' may follow the list. For PostgreSQL it emits a single DDL step whose text carries
// the comments and the width trigger call. For SQLite it emits the CREATE step and then up to two
// trigger steps.
void translateCreateTable(Target target, const Tokens& ts, int nameAt, TsqlProgram& prog)
{
    const bool pg = target == Target::Postgres;
    TableDef def;
    def.name = TsqlDialect::tableName(ts[nameAt].text);
    def.temp = def.name.startsWith(QLatin1Char('#'));
    const int open = nameAt + 1;
    if (open >= int(ts.size()) || !ts[open].isPunct("("))
        unsupported(QStringLiteral("CREATE TABLE %1 without a column list").arg(def.name));
    const int close = matchParen(ts, open);
    if (close < 0)
        unsupported(QStringLiteral("CREATE TABLE %1 with unbalanced parentheses").arg(def.name));

    QStringList tableConstraints;
    QStringList pkColumns;
    QString pkName;
    for (auto [a, b] : splitCommas(ts, open + 1, close)) {
        int i = a;
        QString constraintName;
        // A constraint name is kept only for a primary key; it is dropped for the other constraint
        // forms.
        if (ts[i].is("constraint")) {
            constraintName = i + 1 < b ? ts[i + 1].text : QString();
            i += 2;
        }
        if (i < b && ts[i].is("primary") && i + 1 < b && ts[i + 1].is("key")) {
            int k = i + 2;
            if (k < b && (ts[k].is("clustered") || ts[k].is("nonclustered")))
                ++k;
            if (!(k < b && ts[k].isPunct("(")))
                unsupported(QStringLiteral("PRIMARY KEY without columns in %1").arg(def.name));
            // A later table-level PRIMARY KEY replaces an earlier one.
            pkColumns = nameList(ts, k);
            pkName = constraintName;
            int e = matchParen(ts, k) + 1;
            skipStorageClauses(ts, e);
            continue;
        }
        if (i < b && ts[i].is("unique")) {
            int k = i + 1;
            if (k < b && (ts[k].is("clustered") || ts[k].is("nonclustered")))
                ++k;
            // Table-level UNIQUE keeps its column names, quoted for the target, without ASC/DESC.
            QStringList cols = nameList(ts, k);
            for (QString& c : cols)
                c = quoteName(target, c);
            tableConstraints << QStringLiteral("UNIQUE (%1)").arg(cols.join(QStringLiteral(", ")));
            continue;
        }
        if (i < b && (ts[i].is("check") || ts[i].is("foreign"))) {
            tableConstraints << renderExpr(target, ts, i, b, true);
            continue;
        }
        // A CONSTRAINT name followed by anything but these forms is refused; an item without one
        // is a column.
        if (i != a)
            unsupported(QStringLiteral("constraint in %1").arg(def.name));
        def.columns.push_back(parseColumn(target, ts, a, b, def.name));
    }
    int after = close + 1;
    skipStorageClauses(ts, after);
    if (after < int(ts.size()) && !ts[after].isPunct(";"))
        unsupported(QStringLiteral("'%1' after CREATE TABLE %2").arg(ts[after].text, def.name));

    if (pg) {
        // The keys as declared: PostgreSQL needs no rowid of its own.
        QStringList parts;
        QStringList comments;
        QStringList keys = pkColumns;
        for (const ColumnDef& c : def.columns) {
            parts << renderColumn(target, c, def.name, false);
            comments << columnComments(target, c, def.name);
            // Column-level keys are gathered only when there is no table-level key, and several of
            // them form one composite key.
            if (pkColumns.isEmpty() && c.primaryKey)
                keys << c.name;
        }
        if (!keys.isEmpty()) {
            QStringList cols;
            for (const QString& c : keys)
                cols << quoteName(target, c);
            // The key's constraint name is kept except on temporary tables.
            parts << (pkName.isEmpty() || def.temp ? QString() : QStringLiteral("CONSTRAINT %1 ").arg(quoteName(target, pkName)))
                         + QStringLiteral("PRIMARY KEY (%1)").arg(cols.join(QStringLiteral(", ")));
        }
        parts << tableConstraints;
        TsqlStep create;
        create.ddl = true;
        create.table = def.name;
        create.sql = QStringLiteral("CREATE %1TABLE %2 (%3)")
                         .arg(def.temp ? QStringLiteral("TEMP ") : QString(), quoteName(target, def.name), parts.join(QStringLiteral(", ")));
        for (const QString& c : comments)
            create.sql += QStringLiteral("; ") + c;
        // The width trigger call is added only when some column got a comment, that is, when there
        // is a sized character column.
        if (!comments.isEmpty())
            create.sql += QStringLiteral("; ") + widthTriggerStatement(def.name);
        prog.steps.push_back(create);
        return;
    }

    // With several identity columns, the last one is taken.
    const ColumnDef* identity = nullptr;
    for (const ColumnDef& c : def.columns)
        if (c.identity)
            identity = &c;
    QStringList parts;
    for (const ColumnDef& c : def.columns) {
        const bool singlePk = !identity && pkColumns.size() == 1 && pkColumns.front().compare(c.name, Qt::CaseInsensitive) == 0;
        // Without an identity, a lone table key or a column-level PRIMARY KEY is written inline on
        // its column. With an identity, a column-level key on another column is not written here.
        parts << renderColumn(target, c, def.name, singlePk || (!identity && c.primaryKey));
    }
    // A table key gets its own clause when it is composite, or when an identity exists and the key
    // is anything other than that identity alone. Identity Id with PRIMARY KEY (Code) gives UNIQUE
    // (Code), while PRIMARY KEY (Id) adds nothing.
    if (pkColumns.size() > 1 || (identity && !pkColumns.isEmpty()
                                 && !(pkColumns.size() == 1 && pkColumns.front().compare(identity->name, Qt::CaseInsensitive) == 0))) {
        QStringList cols;
        for (const QString& c : pkColumns)
            cols << quoteName(c);
        // The identity takes SQLite's primary key; another declared key stays unique.
        parts << (identity ? QStringLiteral("UNIQUE (%1)") : QStringLiteral("PRIMARY KEY (%1)")).arg(cols.join(QStringLiteral(", ")));
    }
    parts << tableConstraints;

    TsqlStep create;
    create.ddl = true;
    create.table = def.name;
    create.sql = QStringLiteral("CREATE %1TABLE %2 (%3)")
                     .arg(def.temp ? QStringLiteral("TEMP ") : QString(), quoteName(def.name), parts.join(QStringLiteral(", ")));
    prog.steps.push_back(create);
    // The insert trigger comes first, then the update trigger; each is added only when some column
    // needs normalising.
    for (bool ins : {true, false}) {
        const QString trig = normalizationTrigger(def, ins);
        if (!trig.isEmpty()) {
            TsqlStep s;
            s.ddl = true;
            s.sql = trig;
            prog.steps.push_back(s);
        }
    }
}

}  // namespace tj::db::tsql
