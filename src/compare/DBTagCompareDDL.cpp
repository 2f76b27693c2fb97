// The DDL statements of the tag compare and the migration script built from them.
#include "compare/DBTagCompare.h"
#include "compare/DBTagLookup.h"

#include "compare/SqlExpression.h"
#include "designer/SchemaDDLWriter.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SqlQuote.h"
#include "platform/TableDDL.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <map>
#include <set>
#include <algorithm>
#include <optional>

namespace qv {

namespace {

// CompleteTagCreateTables looks for the LF alone when it cuts lines out of a finished script. The
// LF is the last character of this pair, so a cut just after it takes the whole break along.
const QString CRLF = QStringLiteral("\r\n");

// The compare's scripts: CR LF, two blanks of indent, NOT NULL before the default, table options on a line of their own.
const TDDLLayout Layout{.LineBreak = QStringLiteral("\r\n"), .Indent = QStringLiteral("  "), .TableOptions = true,
                        .OptionsOnOwnLine = true, .NotNullFirst = true};

const TTableDDLForms &Forms(TSQLDialect d) { return DialectInfo(d).TableDDL; }

// SQLite keeps AUTOINCREMENT only on a lone INTEGER PRIMARY KEY written inline.
bool SQLiteInlineKey(const TDBTagTable &table, const TDBTagColumn &c, const QStringList &key)
{
    // SQLite makes a column its row id only when the declared type is exactly INTEGER, so INT or
    // BIGINT fail here while "integer" passes. With key {id}, a numbered INTEGER column id gives
    // true; with key {id, lang} the key has two parts and the result is false.
    return c.AutoIncrement && key.size() == 1 && key.first() == c.Name &&
           c.DataType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 && !table.Columns.empty();
}

// A column as the one DDL writer reads it. Where only the row id numbers itself, a numbered
// column that is not that key keeps its type and NOT NULL and is numbered by nothing.
TDDLColumn ColumnModel(const TDBTagColumn &c, TSQLDialect d, bool createTable, bool rowIdKey = false)
{
    // Reads one compare column into the writer's model. The order matters: a generated column
    // leaves early, and what follows holds for ordinary and numbered columns alone. With
    // createTable false the column is meant for a table that already has rows.
    const TTableDDLForms &f = Forms(d);
    TDDLColumn m;
    m.Name = c.Name;
    m.Type = c.DataType;
    m.Nullable = c.Nullable;
    if (TagIsGenerated(c)) {
        m.Kind = dkComputed;
        m.Expression = c.GeneratedExpression;
        m.Stored = c.GeneratedStored;
        // A collation cannot follow the expression, nor stand where the column names no type.
        if (f.ComputedType && !f.CollationLast)
            m.Collation = c.Collation;
        // A generated column takes no default, identity or ON UPDATE from the source, and the
        // SQLite rule on nullability further down does not touch it.
        return m;
    }
    // Where Identity is ifRowId a numbered column becomes dkIdentity only if the caller passes
    // rowIdKey. TableModel alone does so; for an added or altered column the argument stays false,
    // and the column is written as a plain one.
    m.Kind = c.AutoIncrement && (f.Identity != ifRowId || rowIdKey) ? dkIdentity : dkPlain;
    m.Collation = c.Collation;
    // The numbering takes the place of a default, so a default read beside it is dropped, even
    // where the column fell back to dkPlain. The SQLite test below reads m.Default, so a numbered
    // NOT NULL column counts there as one without a default and is written nullable when it is
    // added.
    if (!c.AutoIncrement)
        m.Default = c.DefaultValue;
    m.OnUpdate = c.OnUpdate.trimmed();
    // SQLite adds a NOT NULL column only with a default to fill the rows it has.
    if (d == sdSQLite && !createTable && m.Default.isEmpty())
        m.Nullable = true;
    return m;
}

// The rules a key writes: where RESTRICT does not exist, NO ACTION checks at once as well
// (Firebird's catalogue says RESTRICT for its NO ACTION); NO ACTION, the default, is left out.
QString RuleFor(const QString &rule, TSQLDialect dialect)
{
    // TagFKRuleSQL first brings the rule to one of five spellings, so the plain comparisons here
    // are enough. The replacement has to come before the last test: "restrict" becomes RESTRICT,
    // then NO ACTION where the engine lacks RESTRICT, and then the empty string that tells the
    // writer to leave the clause out. "SET_NULL" comes out as SET NULL.
    QString r = TagFKRuleSQL(rule);
    if (!DialectInfo(dialect).KeyActions.Restrict && r == QLatin1String("RESTRICT"))
        r = QStringLiteral("NO ACTION");
    return r == QLatin1String("NO ACTION") ? QString() : r;
}

TDDLForeignKey KeyModel(const TDBTagForeignKey &k, TSQLDialect dialect)
{
    TDDLForeignKey m;
    m.Name = k.Name;
    m.Columns = k.Columns;
    // A key to a table of another schema names the schema: the target's search path would find
    // another table of the name, or none.
    m.RefSchema = k.RefSchema;
    // TagTableForTarget fills the physical name for keys that stay in the target's own schema. A
    // key that carries none is written with the logical name of its table instead.
    m.RefTable = k.RefPhysicalTable.isEmpty() ? k.RefLogicalTable : k.RefPhysicalTable;
    m.RefColumns = k.RefColumns;
    m.OnDelete = RuleFor(k.OnDelete, dialect);
    m.OnUpdate = RuleFor(k.OnUpdate, dialect);
    return m;
}

// Where an identity needs a key as the table is made (MariaDB), a plain unique index it leads
// is written in CREATE TABLE as that key under its own name: the writer's unnamed key beside
// it would be a second index on the column.
bool IsIdentityKeyIndex(const TDBTagTable &table, const TDBTagIndex &ix, TSQLDialect d)
{
    // TableModel passes on only the index's name and columns when it writes it as a table key. An
    // index with a predicate, a method, a descending part or other kinds would lose them that way,
    // so it is refused here and stays a separate CREATE INDEX.
    if (!*Forms(d).IdentityKey || ix.IsPrimaryKey || !ix.IsUnique || ix.Columns.isEmpty() || ix.Descending ||
        TagIndexHasKinds(ix) || !ix.Predicate.isEmpty() || !ix.Method.isEmpty() ||
        std::find(ix.DescendingParts.cbegin(), ix.DescendingParts.cend(), true) != ix.DescendingParts.cend())
        return false;
    // The first column decides. With key {tenant, id} and a numbered column id, a unique index on
    // (id) gives true, because the key does not lead with id. With key {id} it gives false: the
    // primary key already serves the identity. A first part that names no column of the table,
    // such as an expression, matches nothing and gives false.
    const QStringList key = TagPrimaryKeyOf(table);
    for (const TDBTagColumn &c : table.Columns)
        if (c.Name == ix.Columns.first())
            return c.AutoIncrement && !TagIsGenerated(c) && (key.isEmpty() || key.first() != c.Name);
    return false;
}

// The index as the DDL writer reads it. IsPrimaryKey and Constraint are not carried over, so a key
// index passed in here would come out as an ordinary one; callers set the key aside and write it
// by another route.
TDDLIndex IndexModel(const TDBTagIndex &index)
{
    TDDLIndex m;
    m.Name = index.Name;
    m.Unique = index.IsUnique;
    m.Where = index.Predicate;
    m.Method = index.Method;
    m.Descending = index.Descending;
    m.Included = index.Included;
    m.Storage = index.StorageOptions;
    m.NullsNotDistinct = index.NullsNotDistinct;
    // The lists that run beside Columns may be shorter than it, or empty when the index has
    // nothing of that kind. A missing entry reads as the default value of its type, such as an
    // empty string or zero.
    const auto at = [](const auto &list, qsizetype i) {
        return i < qsizetype(list.size()) ? list[size_t(i)] : typename std::decay_t<decltype(list)>::value_type{};
    };
    for (qsizetype i = 0; i < index.Columns.size(); ++i) {
        TDDLIndexPart p;
        p.Column = index.Columns[i];
        // A part without an entry of its own follows the flag of the whole index. With columns (a,
        // b), DescendingParts {false} and Descending true, a gets doNone and b gets doDescending.
        p.Order = (size_t(i) < index.DescendingParts.size() ? index.DescendingParts[size_t(i)] : index.Descending) ? doDescending : doNone;
        p.Prefix = at(index.PrefixLengths, i);
        p.Expression = at(index.Expressions, i);
        p.Collation = at(index.Collations, i);
        p.OperatorClass = at(index.OperatorClasses, i);
        p.Nulls = at(index.NullsPlacement, i);
        m.Parts.push_back(p);
    }
    return m;
}

// A model that holds nothing but the name, for statements that change a table already there.
// Callers add just the parts their statement needs.
TDDLTable NamedTable(const QString &tableName)
{
    TDDLTable t;
    t.Name = tableName;
    return t;
}

// The name goes through TagTrim as in TagCheckClauseSQL, so both agree on which CHECK counts as
// unnamed. The condition is passed on as it was read.
TDDLCheck CheckModel(const TDBTagCheck &check) { return {TagTrim(check.Name), check.Condition}; }

// The compare's table as the one DDL writer reads it. Its indexes come only after the table,
// so an identity outside the key gets the key MariaDB wants for it inside CREATE TABLE.
TDDLTable TableModel(const TDBTagTable &table, const QString &tableName, TSQLDialect d)
{
    // Gathers in one model what CREATE TABLE needs: columns, key, constraints and options. Foreign
    // keys enter it only for an engine that cannot add them later; for the others Write makes
    // steps of their own.
    TDDLTable m = NamedTable(tableName);
    m.Key = TagPrimaryKeyOf(table);
    // Under ifRowId a single numbered column can qualify, and only as the whole key. A table with
    // key (id) and a numbered INTEGER id gets an identity; with key (id, lang) rowId stays false
    // and id is written as a plain column inside an ordinary key.
    bool rowId = false;
    if (Forms(d).Identity == ifRowId)
        for (const TDBTagColumn &c : table.Columns)
            rowId = rowId || SQLiteInlineKey(table, c, m.Key);
    for (const TDBTagColumn &c : table.Columns)
        m.Columns.push_back(ColumnModel(c, d, true, rowId && SQLiteInlineKey(table, c, m.Key)));
    for (const TDBTagIndex &ix : table.Indexes)
        if (ix.IsPrimaryKey) {
            // A key named by its schema keeps that name; one the engine named gets the target's own.
            if (d == sdPostgreSQL)
                m.KeyName = ix.Constraint;
            m.KeyIncluded = ix.Included;
            m.KeyStorage = ix.StorageOptions;
            // MariaDB keys a BLOB or a long text by its leading bytes only, and refuses the key without them.
            m.KeyPrefixes = ix.PrefixLengths;
            m.KeyMethod = ix.Method;
        }
    // An engine that cannot add a foreign key later takes its keys in the table itself.
    if (!DialectInfo(d).AddConstraint)
        for (const TDBTagForeignKey &k : table.ForeignKeys) {
            TDDLForeignKey key = KeyModel(k, d);
            // A key inside the table is written unnamed, so the name TagTargetObjectName made for
            // it does not appear in the statement.
            key.Name.clear();
            m.ForeignKeys.push_back(key);
        }
    // An index taken up as a unique key must not appear among the indexes as well, or the column
    // would be indexed twice. Write repeats this test, and asks DDLIndexInTable with the same
    // model, when it picks the indexes to create after the table; the two places have to agree.
    for (const TDBTagIndex &ix : table.Indexes)
        if (IsIdentityKeyIndex(table, ix, d))
            m.Uniques.push_back({ix.Name, ix.Columns});
        else if (!ix.IsPrimaryKey)
            m.Indexes.push_back(IndexModel(ix));
    for (const TDBTagCheck &k : table.Checks)
        m.Checks.push_back(CheckModel(k));
    // The definition is SQL text of the source's exclusion constraint and goes in unchanged after
    // the quoted name.
    for (const TDBTagExclusion &x : table.Exclusions)
        m.Constraints << QStringLiteral("CONSTRAINT ") + QuoteSqlIdent(x.Name, d) + QLatin1Char(' ') + x.Definition;
    // A table read keeps its own default collation; one from elsewhere takes the engine's default options.
    m.Collation = table.Collation;
    if (*Forms(d).TableOptions)
        m.Options = table.Options;
    return m;
}

// The generators and triggers that number the identities of an engine without identity columns.
QString SequencesOf(const TDDLTable &table, TSQLDialect d)
{
    // The writer ends its lines with a bare LF, which becomes CR LF here to match the rest of the
    // script. The leading break separates the text from the statement before it, and an engine
    // that needs no generators yields the empty string, so callers can append the result without a
    // test.
    QString s = IdentitySequenceDDL(table, d);
    s.replace(QStringLiteral("\n"), CRLF);
    return s.isEmpty() ? s : CRLF + s.trimmed();
}

} // namespace

// The first key index wins. For a table with columns id, lang and a key index on (lang, id) the
// result is {lang, id}; if only the flags are there it is {id, lang}. A table without a key gives
// an empty list. Code that changes a key must therefore change index and flags together, as setKey
// in Rebuild does.
QStringList TagPrimaryKeyOf(const TDBTagTable &table)
{
    // The key index gives the key order; flagged columns stand in column order.
    for (const TDBTagIndex &ix : table.Indexes)
        if (ix.IsPrimaryKey)
            return ix.Columns;
    QStringList key;
    for (const TDBTagColumn &c : table.Columns)
        if (c.IsPrimaryKey)
            key << c.Name;
    return key;
}

QString TagColumnListSQL(const QStringList &names, TSQLDialect dialect)
{
    QStringList q;
    for (const QString &n : names)
        q << QuoteSqlIdent(n, dialect);
    return q.join(QStringLiteral(", "));
}

// A column flagged Computed whose expression is empty or blank counts as an ordinary one and keeps
// its type, default and numbering. The test is shared by the column model, the identity test and
// the rebuild, so that they agree on which columns take values.
bool TagIsGenerated(const TDBTagColumn &column) { return column.Computed && !column.GeneratedExpression.trimmed().isEmpty(); }

QString TagCharacterSet(const QString &dataType)
{
    // Compiled once and kept, as the function may run for many columns. "VARCHAR(20) CHARACTER SET
    // latin1" gives "LATIN1"; a type that names no character set has no match, and the empty
    // capture becomes an empty string.
    static const QRegularExpression charset(QStringLiteral("\\bCHARACTER\\s+SET\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    return charset.match(dataType).captured(1).toUpper();
}

QString TagColumnDefSQL(const TDBTagColumn &column, TSQLDialect dialect, bool createTable)
{
    // No table is handed to the writer and rowIdKey stays false, so a numbered column gets no
    // identity from this call where Identity is ifRowId. TagCreateTableSQL goes through
    // TableModel, which knows the key.
    return DDLColumnDefinition({}, ColumnModel(column, dialect, createTable), dialect, Layout);
}

QString TagFKRuleSQL(const QString &rule)
{
    // Catalogues and models spell the rules with a blank or an underscore and in either case, so "
    // set_null " gives SET NULL. Whatever is not recognised, the empty string included, gives NO
    // ACTION, the rule SQL takes when none is named.
    const QString r = rule.toUpper().trimmed();
    if (r == QLatin1String("CASCADE"))
        return r;
    if (r == QLatin1String("SET NULL") || r == QLatin1String("SET_NULL"))
        return QStringLiteral("SET NULL");
    if (r == QLatin1String("SET DEFAULT") || r == QLatin1String("SET_DEFAULT"))
        return QStringLiteral("SET DEFAULT");
    if (r == QLatin1String("RESTRICT"))
        return r;
    return QStringLiteral("NO ACTION");
}

QString TagCheckClauseSQL(const TDBTagCheck &check, TSQLDialect dialect)
{
    const QString name = TagTrim(check.Name);
    // An unnamed CHECK is written without the CONSTRAINT word, and the engine then names it
    // itself. The condition is text without its CHECK keyword; one pair of parentheses is put
    // around it here.
    return (name.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + QuoteSqlIdent(name, dialect) + QLatin1Char(' ')) +
           QStringLiteral("CHECK (") + check.Condition + QLatin1Char(')');
}

QString TagCreateTableSQL(const TDBTagTable &table, const QString &tableName, TSQLDialect dialect)
{
    // The same model feeds both calls, so the generators match the columns that were written as
    // identities. Indexes the table cannot hold are not part of the result: the caller writes them
    // afterwards, as Write does for a missing table.
    const TDDLTable m = TableModel(table, tableName, dialect);
    return CreateTableDDL(m, dialect, Layout) + SequencesOf(m, dialect);
}

QString TagDropTableSQL(const QString &tableName, TSQLDialect dialect)
{
    // On PostgreSQL CASCADE also removes the foreign keys and views that depend on the table,
    // which would otherwise make the statement fail. The last form has no IF EXISTS, so there a
    // table that is already gone raises an error.
    const QString q = QuoteSqlIdent(tableName, dialect);
    if (dialect == sdMySQL || dialect == sdSQLite)
        return QStringLiteral("DROP TABLE IF EXISTS ") + q + QLatin1Char(';');
    if (dialect == sdPostgreSQL)
        return QStringLiteral("DROP TABLE IF EXISTS ") + q + QStringLiteral(" CASCADE;");
    return QStringLiteral("DROP TABLE ") + q + QLatin1Char(';');
}

QString TagAddColumnSQL(const QString &tableName, const TDBTagColumn &column, TSQLDialect dialect)
{
    // A table model with this one column is built so that SequencesOf can see it: where numbering
    // needs a generator and a trigger, they follow the ADD COLUMN in the same text. createTable is
    // false, which brings in the SQLite rule for NOT NULL columns without a default.
    TDDLTable table = NamedTable(tableName);
    table.Columns.push_back(ColumnModel(column, dialect, false));
    return AddColumnDDL(table, table.Columns.front(), dialect, Layout) + SequencesOf(table, dialect);
}

QString TagDropColumnSQL(const QString &tableName, const QString &columnName, TSQLDialect dialect)
{
    // For SQLite the whole result is comment lines and runs nothing. Write needs a statement it
    // can comment or not by WriteDrops, so for SQLite it calls DropColumnDDL directly.
    const QString drop = DropColumnDDL(NamedTable(tableName), columnName, dialect);
    if (dialect != sdSQLite)
        return drop;
    return QStringLiteral("-- SQLite: DROP COLUMN richiede la ricreazione della tabella") + CRLF + QStringLiteral("-- ") + drop;
}

QStringList TagAlterColumnStatements(const QString &tableName, const TDBTagColumn &wanted, const TDBTagColumn &current,
                                     TColumnChange change, TSQLDialect dialect)
{
    // Whatever is not Type, Nullability or Kind is treated as a change of default. Both columns
    // pass through ColumnModel in the same way, so a difference between the two models comes from
    // the columns and not from how they were read. An empty result tells the callers that the
    // engine has no way to do this in place.
    const TDDLColumnChange what = change == TColumnChange::Type          ? ccType
                                  : change == TColumnChange::Nullability ? ccNullability
                                  : change == TColumnChange::Kind        ? ccComputed
                                                                         : ccDefault;
    return AlterColumnStatements(NamedTable(tableName), ColumnModel(wanted, dialect, false), ColumnModel(current, dialect, false), what, dialect,
                                 Layout);
}

QString TagAlterColumnSQL(const QString &tableName, const TDBTagColumn &column, TSQLDialect dialect)
{
    // A dialect of this form gets the writer's text for the whole column instead of a list of
    // statements.
    if (DialectInfo(dialect).Alter.TypeForm == tfSqliteComment)
        return AlterColumnDDL(NamedTable(tableName), column.Name, ColumnModel(column, dialect, false), dialect, Layout);
    // The caller gives just the wanted column, so the current one is taken to be the same but for
    // its default.
    TDBTagColumn current = column;
    current.DefaultValue.clear(); // the type alone changes
    return TagAlterColumnStatements(tableName, column, current, TColumnChange::Type, dialect).join(CRLF);
}

QString TagCreateIndexSQL(const QString &tableName, const TDBTagIndex &index, TSQLDialect dialect, const QString &tableOptions)
{
    TDDLTable t = NamedTable(tableName);
    // The table's engine tells which method an index that names none gets.
    if (*Forms(dialect).TableOptions)
        t.Options = tableOptions;
    return CreateIndexDDL(t, IndexModel(index), dialect);
}

QString TagDropIndexSQL(const QString &tableName, const QString &indexName, TSQLDialect dialect)
{
    return DropIndexDDL(NamedTable(tableName), indexName, dialect);
}

QString TagAddPrimaryKeySQL(const QString &tableName, const QStringList &columns, TSQLDialect dialect, const QStringList &included,
                            const QStringList &options)
{
    // KeyName is left unset, so the key is added without a name of its own choosing. The order of
    // the columns is the order of the key.
    TDDLTable t = NamedTable(tableName);
    t.Key = columns;
    t.KeyIncluded = included;
    t.KeyStorage = options;
    return AddKeyDDL(t, dialect);
}

QString TagDropPrimaryKeySQL(const QString &tableName, const QString &constraintName, TSQLDialect dialect)
{
    return DropKeyDDL(NamedTable(tableName), constraintName, dialect);
}

QString TagAddForeignKeySQL(const QString &tableName, const TDBTagForeignKey &key, TSQLDialect dialect)
{
    return AddForeignKeyDDL(NamedTable(tableName), KeyModel(key, dialect), dialect, Layout);
}

QString TagDropForeignKeySQL(const QString &tableName, const QString &constraintName, TSQLDialect dialect)
{
    return DropForeignKeyDDL(NamedTable(tableName), constraintName, dialect);
}

QString TagAddCheckSQL(const QString &tableName, const TDBTagCheck &check, TSQLDialect dialect)
{
    return AddCheckDDL(NamedTable(tableName), CheckModel(check), dialect);
}

QString TagDropConstraintSQL(const QString &tableName, const QString &constraintName, TSQLDialect dialect)
{
    return DropConstraintDDL(NamedTable(tableName), constraintName, dialect);
}

QString TagAddExclusionSQL(const QString &tableName, const TDBTagExclusion &exclusion, TSQLDialect dialect)
{
    return AddConstraintDDL(NamedTable(tableName), exclusion.Name, exclusion.Definition, dialect);
}

// Builds the statement from the parts that belong to the type's kind; the others are ignored.
// Names are quoted, while base types, defaults and conditions are SQL text and go in as they are.
QString TagCreateTypeSQL(const TDBTagUserType &type, TSQLDialect dialect)
{
    const QString name = QuoteSqlIdent(type.Name, dialect);
    switch (type.Kind) {
    case TUserTypeKind::Enum: {
        // The order of the labels is kept because PostgreSQL compares and sorts enum values by it.
        QStringList values;
        for (const QString &v : type.Values)
            values << SqlStringLiteral(v, dialect);
        return QStringLiteral("CREATE TYPE ") + name + QStringLiteral(" AS ENUM (") + values.join(QStringLiteral(", ")) + QStringLiteral(");");
    }
    case TUserTypeKind::Domain: {
        QString s = QStringLiteral("CREATE DOMAIN ") + name + QStringLiteral(" AS ") + type.BaseType;
        if (!type.DefaultValue.isEmpty())
            s += QStringLiteral(" DEFAULT ") + type.DefaultValue;
        if (type.NotNull)
            s += QStringLiteral(" NOT NULL");
        for (const QString &k : type.Checks)
            s += QStringLiteral(" CHECK (") + k + QLatin1Char(')');
        return s + QLatin1Char(';');
    }
    case TUserTypeKind::Composite: {
        QStringList fields;
        for (const auto &[n, t] : type.Attributes)
            fields << QuoteSqlIdent(n, dialect) + QLatin1Char(' ') + t;
        return QStringLiteral("CREATE TYPE ") + name + QStringLiteral(" AS (") + fields.join(QStringLiteral(", ")) + QStringLiteral(");");
    }
    case TUserTypeKind::Collation: {
        // A libc collation is described by two settings, collation and character class, while the
        // other providers take one locale. The provider is a bare keyword in the syntax and so
        // stands unquoted. Deterministic is PostgreSQL's default, so it is written only when it is
        // false.
        QString s = QStringLiteral("CREATE COLLATION ") + name + QStringLiteral(" (provider = ") + type.Provider;
        if (type.Provider == QLatin1String("libc"))
            s += QStringLiteral(", lc_collate = ") + SqlStringLiteral(type.Locale, dialect) + QStringLiteral(", lc_ctype = ") +
                 SqlStringLiteral(type.Ctype, dialect);
        else
            s += QStringLiteral(", locale = ") + SqlStringLiteral(type.Locale, dialect);
        if (!type.Deterministic)
            s += QStringLiteral(", deterministic = false");
        return s + QStringLiteral(");");
    }
    }
    // Each of the four kinds returns inside the switch, so this is reached only by a value outside
    // them. A new kind has to be given a case above or its statement comes out empty.
    return QString();
}

QString TagDropTypeSQL(const TDBTagUserType &type, TSQLDialect dialect)
{
    // Domains and collations have DROP statements of their own; enums and composites share DROP
    // TYPE. There is no CASCADE, so PostgreSQL refuses the drop while a column still uses the
    // type. The steps put it after the dropped columns and tables for that reason.
    const bool domain = type.Kind == TUserTypeKind::Domain;
    const bool ifExists = dialect == sdPostgreSQL;
    return QString::fromLatin1(domain ? "DROP DOMAIN " : type.Kind == TUserTypeKind::Collation ? "DROP COLLATION " : "DROP TYPE ") + (ifExists ? QStringLiteral("IF EXISTS ") : QString()) +
           QuoteSqlIdent(type.Name, dialect) + QLatin1Char(';');
}

// Gives the statements that bring the type to the wanted form in place. An empty list covers every
// case that cannot be done so: another kind, removed or reordered labels, a new base type, changed
// CHECKs, and composites and collations as a whole. Write answers it with a commented drop and
// create.
QStringList TagAlterTypeStatements(const TDBTagUserType &wanted, const TDBTagUserType &current, TSQLDialect dialect)
{
    const QString name = QuoteSqlIdent(wanted.Name, dialect);
    QStringList out;
    if (wanted.Kind != current.Kind)
        return out;
    if (wanted.Kind == TUserTypeKind::Enum) {
        // Labels can only be added, each next to one the type has, and never reordered.
        int at = 0;
        // The labels the type has must occur in the wanted list in the same order, with new ones
        // allowed between. Current {a, c} and wanted {a, b, c}: a is found at 0, the search goes
        // on from 1, c is found at 2. With wanted {c, a}, a is found at 1 and c is not found from
        // 2 on, so nothing is done in place. A label missing from the wanted list ends the same
        // way.
        for (const QString &v : current.Values) {
            const int i = int(wanted.Values.indexOf(v, at));
            if (i < 0)
                return {};
            at = i + 1;
        }
        for (int i = 0; i < wanted.Values.size(); ++i) {
            const QString &v = wanted.Values[i];
            if (current.Values.contains(v))
                continue;
            // A new label goes before the next label the type already has. Current {a, d} and
            // wanted {a, b, c, d}: b is added BEFORE d, then c BEFORE d, which gives a, b, c, d.
            // Where no old label follows, the clause stays empty and the label goes to the end, so
            // several new ones at the end keep their order too.
            QString where;
            for (int j = i + 1; j < wanted.Values.size() && where.isEmpty(); ++j)
                if (current.Values.contains(wanted.Values[j]))
                    where = QStringLiteral(" BEFORE ") + SqlStringLiteral(wanted.Values[j], dialect);
            out << QStringLiteral("ALTER TYPE ") + name + QStringLiteral(" ADD VALUE ") + SqlStringLiteral(v, dialect) + where + QLatin1Char(';');
        }
        return out;
    }
    if (wanted.Kind == TUserTypeKind::Domain) {
        // Base types are compared in canonical form, so two spellings of one type do not count as
        // a change. The CHECKs are compared as lists of text, so another order or spelling does
        // count.
        if (CanonicalDataType(wanted.BaseType, dialect) != CanonicalDataType(current.BaseType, dialect) || wanted.Checks != current.Checks)
            return {}; // a new base type or other CHECKs: the domain is made again by hand
        const QString head = QStringLiteral("ALTER DOMAIN ") + name;
        // Each default is made canonical with its own side's base type before the comparison. The
        // statement then uses the wanted default as it was written, or DROP DEFAULT when there is
        // none.
        if (CanonicalDefault(wanted.DefaultValue, wanted.BaseType, dialect) != CanonicalDefault(current.DefaultValue, current.BaseType, dialect))
            out << head + (wanted.DefaultValue.isEmpty() ? QStringLiteral(" DROP DEFAULT;") : QStringLiteral(" SET DEFAULT ") + wanted.DefaultValue + QLatin1Char(';'));
        if (wanted.NotNull != current.NotNull)
            out << head + (wanted.NotNull ? QStringLiteral(" SET NOT NULL;") : QStringLiteral(" DROP NOT NULL;"));
    }
    return out;
}

QString TagCreateViewSQL(const QString &viewName, const QString &body, TSQLDialect dialect)
{
    return QStringLiteral("CREATE VIEW ") + QuoteSqlIdent(viewName, dialect) + QStringLiteral(" AS") + CRLF + body.trimmed() +
           QLatin1Char(';');
}

QString TagDropViewSQL(const QString &viewName, TSQLDialect dialect)
{
    const bool ifExists = dialect == sdPostgreSQL || dialect == sdMySQL || dialect == sdSQLite;
    return QStringLiteral("DROP VIEW ") + (ifExists ? QStringLiteral("IF EXISTS ") : QString()) + QuoteSqlIdent(viewName, dialect) +
           QLatin1Char(';');
}

// ---- script ----

QString TagScriptSectionHeader(const QString &title)
{
    return QStringLiteral("-- \u2500\u2500 ") + title + QLatin1Char(' ') + QString(41, QChar(0x2500)) + CRLF;
}

namespace {

QString ReplaceFirstCI(const QString &text, const QString &what, const QString &with)
{
    // An empty search text is found at position 0, so without this test the new tag would be put
    // in front of a name that has no tag to replace.
    if (what.isEmpty())
        return text;
    const int at = int(text.indexOf(what, 0, Qt::CaseInsensitive));
    if (at < 0)
        return text;
    return text.left(at) + with + text.mid(at + what.size());
}

QString Commented(const QString &text)
{
    // The CR LF alternative stands first so that the pair counts as one break and leaves no empty
    // line. Every line needs its own mark: a statement over several lines with only the first one
    // marked would leave the rest as SQL. A line that already starts with "--" stays as it is.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n"));
    QStringList lines = text.split(breaks);
    for (QString &l : lines)
        if (!l.startsWith(QLatin1String("--")))
            l.prepend(QStringLiteral("-- "));
    return lines.join(CRLF);
}

QString Rule() { return QStringLiteral("-- ") + QString(60, QLatin1Char('=')); }

} // namespace

QString TagSwapName(const QString &name, const TDBTagSide &source, const TDBTagSide &target)
{
    // The initial tag is replaced first and the final tag in the result of that. Each is replaced
    // once, at its first place and in either case, wherever in the name it stands: with DEV_ to
    // PRD_, "fk_dev_orders" becomes "fk_PRD_orders". An empty source tag changes nothing;
    // TagTargetObjectName adds the target's tag where it is still missing.
    return ReplaceFirstCI(ReplaceFirstCI(name, source.InitialTag, target.InitialTag), source.FinalTag, target.FinalTag);
}

namespace {

// Despite its name this serves both snapshots: TStepWriter and CompleteTagCreateTables ask it for
// source tables as well. The result points into the snapshot given and is null when no table has
// the logical name.
const TDBTagTable *TargetTableOf(const TDBTagSnapshot &target, const QString &logical)
{
    return TTagLookupScope::Table(target, logical);
}

// Quoted identifiers are case sensitive in PostgreSQL, among others, so a statement must use the
// spelling the target has. With a target column "Email" the name "EMAIL" becomes "Email". Without
// a table, or without such a column, the name comes back as it was.
QString SpellColumn(const TDBTagTable *table, const QString &name)
{
    if (table)
        for (const TDBTagColumn &c : table->Columns)
            if (c.Name.toUpper() == name.toUpper())
                return c.Name;
    return name;
}

QStringList SpellColumns(const TDBTagTable *table, const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << SpellColumn(table, n);
    return out;
}

// How many source tables hold an object of this name: a name two tables share
// (MySQL names indexes per table) is made the target table's own.
int TablesNaming(const TDBTagSnapshot &source, const QString &name, TTagNamed kind)
{
    return TTagLookupScope::TablesNaming(source, name, kind);
}

QString Shortened(const QString &name, int maxBytes)
{
    // The limit counts bytes of UTF-8 and not characters, so a name with accented letters reaches
    // it sooner.
    if (name.toUtf8().size() <= maxBytes)
        return name;
    // A stable hash of the whole name keeps two long names apart.
    quint32 h = 2166136261u;
    // The hash depends on the name alone, so a run made later shortens a name to the same result.
    // The unsigned arithmetic wraps around by definition. Two names that differ only in case get
    // different hashes.
    for (const char c : name.toUtf8())
        h = (h ^ quint8(c)) * 16777619u;
    // The low 24 bits give six hexadecimal digits, padded with zeros: 0x2AF becomes "_0002af". The
    // suffix is seven bytes, so with a limit of 31 an ASCII name keeps its first 24 characters.
    const QString suffix = QLatin1Char('_') + QString::number(h & 0xFFFFFF, 16).rightJustified(6, QLatin1Char('0'));
    QString head = name;
    // One character goes at a time and the bytes are counted again, as a character may take more
    // than one byte. The loop ends at an empty head at the latest.
    while (!head.isEmpty() && (head + suffix).toUtf8().size() > maxBytes)
        head.chop(1);
    return head + suffix;
}

} // namespace

QString TagTargetObjectName(const QString &name, bool shared, const QString &targetTable, const TDBTagSide &sourceSide,
                            const TDBTagSide &targetSide, TSQLDialect to)
{
    QString n;
    if (shared) {
        // A shared name is made distinct by the target table's name, which already carries the
        // target's tags: an index idx_name of two tables becomes PRD_users_idx_name for PRD_users
        // and another name for the other table. The tags are not swapped in this branch.
        n = targetTable + QLatin1Char('_') + name;
    } else {
        n = TagSwapName(name, sourceSide, targetSide);
        // MariaDB and Firebird want a constraint name once per database: it carries the target's tag.
        const QString tag = targetSide.InitialTag.isEmpty() ? targetSide.FinalTag : targetSide.InitialTag;
        // With DEV_ to PRD_, "DEV_fk_a" is already "PRD_fk_a" and stays so, while "fk_a" had no
        // tag to swap and gets the tag in front. A target with a final tag alone gets it at the
        // end. A target without tags leaves the name as the swap gave it.
        if (!tag.isEmpty() && !n.contains(tag, Qt::CaseInsensitive))
            n = targetSide.InitialTag.isEmpty() ? n + targetSide.FinalTag : targetSide.InitialTag + n;
    }
    // Shortening comes last, since the table's name or the tag added above may be what takes the
    // name over the limit.
    return to == sdFirebird || to == sdInterBase ? Shortened(n, 31) : n;
}

TDBTagTable TagTableForTarget(const TDBTagTable &table, const TDBTagSnapshot &source, const TDBTagSnapshot &target,
                              const TDBTagSide &sourceSide, const TDBTagSide &targetSide, TSQLDialect to,
                              QStringList *warnings)
{
    // When the snapshots have to name their character sets, the work starts again from the pair
    // returned here, and the recursion stops once a pair gives nothing more to name. The named
    // pair lives until the inner call has returned its table by value. A table not found in it is
    // mapped from the original below.
    if (const auto named = TagWithNamedCharacterSets(source, target)) {
        // The table is read again from the snapshot that names its character sets.
        for (const TDBTagTable &t : named->first.Tables)
            if (t.PhysicalName == table.PhysicalName)
                return TagTableForTarget(t, named->first, named->second, sourceSide, targetSide, to, warnings);
    }
    // Null when the target does not have the table yet. SpellColumns then leaves the column names
    // as the source has them, and the table's name is put together from the tags: PRD_ and users
    // give PRD_users.
    const TDBTagTable *existing = TargetTableOf(target, table.LogicalName);
    TDBTagTable t = TagTableContentForTarget(table, source, target, to, nullptr, warnings);
    const QString targetName = existing ? existing->PhysicalName : targetSide.InitialTag + table.LogicalName + targetSide.FinalTag;
    // A type made for one column is named after the target's table.
    for (TDBTagUserType &u : t.NeededTypes)
        for (TDBTagColumn &c : t.Columns)
            if (c.UserType == u.Name) {
                // UserType keeps the bare name, by which NeedTypeOf finds the type again, while
                // DataType is SQL text for the column definition and needs the name quoted. Type
                // and column must be renamed together or that search fails.
                u.Name = targetName + QLatin1Char('_') + c.Name;
                c.UserType = u.Name;
                c.DataType = QuoteSqlIdent(u.Name, to);
            }
    // Builds an object's target name; a count above one means that several source tables use the
    // name and it needs the table's name in front.
    auto name = [&](const QString &n, int tables) { return TagTargetObjectName(n, tables > 1, targetName, sourceSide, targetSide, to); };
    for (TDBTagCheck &k : t.Checks)
        if (!k.Name.isEmpty())
            k.Name = name(k.Name, TablesNaming(source, k.Name, TTagNamed::Check));
    for (TDBTagIndex &ix : t.Indexes) {
        // MariaDB names an index within its table: there a shared name stays as it is.
        ix.Name = name(ix.Name, to == sdMySQL ? 1 : TablesNaming(source, ix.Name, TTagNamed::Index));
        // SQLite reserves its own automatic index names.
        if (to == sdSQLite && ix.Name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            ix.Name = QStringLiteral("uq_") + ix.Name.mid(7);
        // The index may be created on a table the target already has, whose columns can be spelled
        // in another case.
        ix.Columns = SpellColumns(existing, ix.Columns);
        // The key keeps a name of its own only between databases of the same dialect, and then in
        // the translated form from above. A name of the form users_pkey is the one PostgreSQL
        // makes up itself; it is cleared, so the target makes up its own from its own table name.
        if (ix.IsPrimaryKey)
            ix.Constraint = source.Dialect == to && ix.Constraint.compare(table.PhysicalName + QStringLiteral("_pkey"), Qt::CaseInsensitive) != 0
                                ? ix.Name
                                : QString();
    }
    // PostgreSQL and SQLite name indexes and tables in one namespace: an index named as a table of the
    // migration (MariaDB's `CREATE UNIQUE INDEX contact ON contact`) takes a free name.
    if (to == sdPostgreSQL || to == sdSQLite) {
        // A name is taken by a table or view of either side as the target names it (the target reads
        // only names with its tags).
        const auto taken = [&](const QString &n) {
            // With the tag PRD_, "PRD_contact" is read as the logical table contact and is taken
            // if either side has that table, since the migration may be about to create it. A name
            // without the target's tags can still meet one of the target's views, which are
            // compared by their physical names.
            const bool tagged = TagsMatch(n, targetSide.InitialTag, targetSide.FinalTag);
            const QString logical = tagged ? LogicalTableName(n, targetSide.InitialTag, targetSide.FinalTag) : QString();
            if (tagged && (TargetTableOf(source, logical) || TargetTableOf(target, logical)))
                return true;
            for (const TDBTagView &v : target.Views)
                if (v.PhysicalName.compare(n, Qt::CaseInsensitive) == 0)
                    return true;
            for (const TDBTagView &v : source.Views)
                if (tagged && v.LogicalName.compare(logical, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        for (TDBTagIndex &ix : t.Indexes) {
            // The primary key is left out because it is written with the table or as a constraint,
            // not as an index under this name.
            if (ix.IsPrimaryKey || !taken(ix.Name))
                continue;
            // A unique index on (email) of the table contact gets contact_email_key, a plain one
            // contact_email_idx. An expression part has no column name and puts "expr" in its
            // place.
            QStringList parts{targetName};
            for (qsizetype i = 0; i < ix.Columns.size(); ++i)
                parts << (ix.Columns[i].isEmpty() ? QStringLiteral("expr") : ix.Columns[i]);
            const QString base = parts.join(QLatin1Char('_')) + (ix.IsUnique ? QStringLiteral("_key") : QStringLiteral("_idx"));
            QString free = base;
            // A number is added until neither a table or view nor another index of this table has
            // the name: contact_email_key, then contact_email_key1, then contact_email_key2. The
            // index itself is left out of the comparison, or its present name could count against
            // it.
            for (int n = 1; taken(free) ||
                            std::any_of(t.Indexes.begin(), t.Indexes.end(), [&](const TDBTagIndex &o) { return &o != &ix && o.Name.compare(free, Qt::CaseInsensitive) == 0; });
                 ++n)
                free = base + QString::number(n);
            ix.Name = free;
        }
    }
    for (TDBTagForeignKey &k : t.ForeignKeys) {
        k.Name = name(k.Name, TablesNaming(source, k.Name, TTagNamed::ForeignKey));
        // The key's own columns follow the spelling of the table it stands in, the referenced ones
        // below follow the table they point to. The two may be spelled in different cases.
        k.Columns = SpellColumns(existing, k.Columns);
        // A table of another schema keeps its own name there.
        if (!k.RefSchema.isEmpty())
            continue;
        const TDBTagTable *ref = TargetTableOf(target, k.RefLogicalTable);
        // A referenced table the target lacks gets the name it will have once this migration
        // creates it, so the key can be written before the table exists.
        k.RefPhysicalTable = ref ? ref->PhysicalName : targetSide.InitialTag + k.RefLogicalTable + targetSide.FinalTag;
        k.RefColumns = SpellColumns(ref, k.RefColumns);
    }
    return t;
}

namespace {

// The order of the entries is the order in which the script runs, because Steps sorts by these
// values. Views go first and come back last, as they depend on tables and columns; types are
// dropped after the tables that use them and created before; indexes come before the foreign keys
// that may need a unique one to point at. Moving an entry changes the script. SectionCount has to
// stay last, as it bounds the loop over the sections.
enum TSection {
    ssDropView, ssDropForeignKey, ssDropCheck, ssDropIndex, ssDropColumn, ssDropTable, ssDropType, ssCreateType,
    ssCreateTable, ssAddColumn, ssAlterColumn, ssRebuild, ssCreateIndex, ssAddCheck, ssAddForeignKey, ssCreateView,
    SectionCount
};

// The titles hold UTF-8 text, so the caller must convert them as such. For tables and types the
// title tells whether the statements are live or commented; for columns BuildTagMigrationScript
// adds a line of its own. A section without a case here would get a header with no title.
const char *SectionTitle(int section, bool writeDrops)
{
    switch (section) {
    case ssDropView: return "DROP VIEW (in eccesso o diverse nel target)";
    case ssDropForeignKey: return "DROP FOREIGN KEY (in eccesso nel target)";
    case ssDropCheck: return "DROP CHECK (in eccesso nel target)";
    case ssDropIndex: return "DROP INDEX (in eccesso nel target)";
    case ssDropColumn: return "DROP COLUMN (in eccesso nel target)";
    case ssDropTable:
        return writeDrops ? "DROP TABLE (in eccesso nel target)"
                          : "DROP TABLE \u2014 COMMENTATO PER SICUREZZA (sblocca manualmente)";
    case ssDropType:
        return writeDrops ? "DROP TYPE / DOMAIN (in eccesso nel target)"
                          : "DROP TYPE / DOMAIN \u2014 COMMENTATO PER SICUREZZA (sblocca manualmente)";
    case ssCreateType: return "CREATE TYPE / DOMAIN (tipi mancanti o diversi nel target)";
    case ssCreateTable: return "CREATE TABLE (mancanti nel target)";
    case ssAddColumn: return "ADD COLUMN (mancanti nel target)";
    case ssAlterColumn: return "ALTER COLUMN (tipo, NULL, default: source \u2192 target)";
    case ssRebuild: return "RICREAZIONE TABELLE (SQLite: ALTER TABLE non basta)";
    case ssCreateIndex: return "CREATE INDEX (mancanti nel target)";
    case ssAddCheck: return "ADD CHECK (mancanti nel target)";
    case ssAddForeignKey: return "ADD FOREIGN KEY (mancanti nel target)";
    case ssCreateView: return "CREATE VIEW (mancanti o diverse nel target)";
    }
    return "";
}

// The object name by which a difference means the table's key rather than an index. It is compared
// exactly, in upper case, in FindRebuilds, StorageOptionsOnly, Write and Rebuild.
const QString PrimaryKeyObject = QStringLiteral("PRIMARY KEY");

bool IsColumnChange(TDBTagDiffKind k) { return k == dkColumnTypeDiff || k == dkColumnNullDiff || k == dkColumnDefaultDiff; }

// SQLite adds a column in place only when it needs no rebuild to hold its rows.
bool SqliteCanAdd(const TDBTagColumn &c)
{
    // SQLite refuses ADD COLUMN for a key column, for NOT NULL without a default, and on a table
    // with rows for a default that is not constant. NOT NULL DEFAULT 0 passes; NOT NULL alone
    // fails; DEFAULT CURRENT_TIMESTAMP or a default in parentheses fails even when the column is
    // nullable. A column that fails sends its table to Rebuild.
    const QString def = c.DefaultValue.trimmed();
    const bool constant = !def.startsWith(QLatin1Char('(')) && !def.startsWith(QLatin1String("CURRENT_"), Qt::CaseInsensitive);
    return !c.AutoIncrement && !c.IsPrimaryKey && (c.Nullable || !def.isEmpty()) && (def.isEmpty() || constant);
}

// Turns the list of differences into script steps. It keeps references to the differences,
// snapshots, sides and options, which must outlive it. What has been mapped and written is
// remembered in the object, so an instance is good for one call of Steps: in a second one, types
// and column changes already written would be missing.
class TStepWriter {
public:
    TStepWriter(const std::vector<TDBTagDiff> &diffs, const TDBTagSnapshot &source, const TDBTagSnapshot &target,
                const TDBTagSide &sourceSide, const TDBTagSide &targetSide, const TDBTagCompareOptions &options)
        : Diffs(diffs), Source(source), Target(target), SourceSide(sourceSide), TargetSide(targetSide), Options(options),
          D(options.Dialect)
    {
    }

    std::vector<TTagScriptStep> Steps(bool createTables)
    {
        // This has to run before the first Write, which leaves out the differences of a table that
        // is to be rebuilt. Rebuild then writes them together in one step for the table.
        FindRebuilds();
        std::vector<TTagScriptStep> out;
        for (int i = 0; i < int(Diffs.size()); ++i)
            Write(i, createTables, out);
        for (const QString &table : RebuildOrder)
            out.push_back(Rebuild(table));
        // The sort is stable, so steps of one section keep the order in which they were made. That
        // leaves the differences in their given order, and the statements of a rebuilt table stay
        // together because they are one step.
        std::stable_sort(out.begin(), out.end(), [](const TTagScriptStep &a, const TTagScriptStep &b) { return a.Section < b.Section; });
        return out;
    }

private:
    const std::vector<TDBTagDiff> &Diffs;
    const TDBTagSnapshot &Source, &Target;
    const TDBTagSide &SourceSide, &TargetSide;
    const TDBTagCompareOptions &Options;
    const TSQLDialect D;
    // Filled by MappedTable under the upper-case logical name. Pointers to its tables, columns and
    // indexes are handed out while further tables are added; a std::map does not move its elements
    // on insertion, which a vector or QHash would not promise.
    std::map<QString, TDBTagTable> Mapped;
    std::map<QString, QStringList> Warnings;
    // Rebuilt answers whether a table is to be rebuilt; RebuildOrder holds the same tables in the
    // order of their first such difference, which is the order of their steps. FindRebuilds fills
    // both together.
    std::set<QString> Rebuilt;
    QStringList RebuildOrder;
    // Table and column, both in upper case, whose type, NULL and default changes are written
    // already. The first of these differences writes them together and the later ones find the
    // pair here.
    std::set<std::pair<QString, QString>> ColumnsDone;
    std::set<QString> TypesMade;

    static QString Key(const QString &logical) { return logical.toUpper(); }

    const TDBTagTable *SourceTableOf(const QString &logical) const { return TargetTableOf(Source, logical); }
    const TDBTagTable *TargetTable(const QString &logical) const { return TargetTableOf(Target, logical); }

    // The source table as the target holds it, mapped once.
    const TDBTagTable *MappedTable(const QString &logical)
    {
        // A table missing from the source gives null and is not remembered. Otherwise the mapping
        // runs once and its warnings are stored under the same key, so reading Warnings makes
        // sense only after this call.
        auto it = Mapped.find(Key(logical));
        if (it != Mapped.end())
            return &it->second;
        const TDBTagTable *t = SourceTableOf(logical);
        if (!t)
            return nullptr;
        QStringList warnings;
        TDBTagTable m = TagTableForTarget(*t, Source, Target, SourceSide, TargetSide, D, &warnings);
        Warnings[Key(logical)] = warnings;
        return &Mapped.emplace(Key(logical), std::move(m)).first->second;
    }

    QStringList WarningsFor(const QString &logical, const QString &column)
    {
        // Called for what it leaves behind: the mapping fills Warnings for this table.
        MappedTable(logical);
        // A warning belongs to a column when the column's name stands in it with a blank on both
        // sides. So "id" does not pick up a warning about "user_id", but a text that puts quotes
        // or a full stop next to the name is not found.
        return Warnings[Key(logical)].filter(QLatin1Char(' ') + column + QLatin1Char(' '), Qt::CaseInsensitive);
    }

    // The mapped counterpart of a source object, found by the source object's name.
    template <typename T>
    const T *MappedObject(const QString &logical, const QString &name, std::vector<T> TDBTagTable::*member)
    {
        // Mapping may rename an object, so the name is looked up in the source table and the entry
        // at the same position is taken from the mapped one. This holds only while the mapping
        // keeps the lists in the source's order. The loop stops at the end of the shorter list.
        const TDBTagTable *s = SourceTableOf(logical), *m = MappedTable(logical);
        if (!s || !m)
            return nullptr;
        for (size_t i = 0; i < (s->*member).size() && i < (m->*member).size(); ++i)
            if ((s->*member)[i].Name.compare(name, Qt::CaseInsensitive) == 0)
                return &(m->*member)[i];
        return nullptr;
    }

    const TDBTagColumn *MappedColumn(const QString &logical, const QString &name)
    {
        const TDBTagTable *m = MappedTable(logical);
        if (m)
            for (const TDBTagColumn &c : m->Columns)
                if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
                    return &c;
        return nullptr;
    }

    static const TDBTagColumn *ColumnOf(const TDBTagTable *t, const QString &name)
    {
        if (t)
            for (const TDBTagColumn &c : t->Columns)
                if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
                    return &c;
        return nullptr;
    }

    // SQLite changes a column, a key or a CHECK only by building the table anew.
    void FindRebuilds()
    {
        if (D != sdSQLite)
            return;
        for (const TDBTagDiff &x : Diffs) {
            // An extra column asks for a rebuild only when drops are to be written. Without them
            // the table can stay as it is and Write puts out a commented DROP COLUMN.
            bool rebuild = IsColumnChange(x.Kind) || x.Kind == dkColumnKindDiff || x.Kind == dkForeignKeyMissing || x.Kind == dkForeignKeyExtra ||
                           x.Kind == dkCheckMissing || x.Kind == dkCheckExtra || (x.Kind == dkColumnExtra && Options.WriteDrops);
            if (x.Kind == dkColumnMissing) {
                // A missing column is judged in its mapped form, since the target's type and
                // default decide whether SQLite can add it. Without a mapped column there is
                // nothing to judge and no rebuild is asked for.
                const TDBTagColumn *c = MappedColumn(x.LogicalTable, x.ObjectName);
                rebuild = c && !SqliteCanAdd(*c);
            }
            if (x.Kind == dkIndexMissing)
                rebuild = x.ObjectName == PrimaryKeyObject;
            if (x.Kind == dkIndexExtra) {
                // SQLite refuses to drop an index it made itself for a key or a UNIQUE constraint;
                // such names start with "sqlite_". They disappear only with the table. Other
                // indexes are dropped by a plain DROP INDEX.
                const TDBTagIndex *ix = TargetIndex(x);
                rebuild = x.ObjectName == PrimaryKeyObject ||
                          (ix && (ix->IsPrimaryKey || ix->Name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)));
            }
            // A table the target lacks is created and not rebuilt, and Rebuild relies on this test
            // when it uses the target's table without checking for null. One difference is enough
            // to enter the table; further ones find it there.
            if (rebuild && TargetTable(x.LogicalTable) && !Rebuilt.count(Key(x.LogicalTable))) {
                Rebuilt.insert(Key(x.LogicalTable));
                RebuildOrder << x.LogicalTable;
            }
        }
    }

    const TDBTagIndex *TargetIndex(const TDBTagDiff &x) const
    {
        // The difference may carry the name of the index or of the constraint it belongs to, so
        // both are tried. Null means that the target holds no such index, and callers then work
        // from the difference's name alone.
        const TDBTagTable *t = TargetTable(x.LogicalTable);
        if (t)
            for (const TDBTagIndex &ix : t->Indexes)
                if (ix.Name.compare(x.ObjectName, Qt::CaseInsensitive) == 0 ||
                    (!ix.Constraint.isEmpty() && ix.Constraint.compare(x.ObjectName, Qt::CaseInsensitive) == 0))
                    return &ix;
        return nullptr;
    }

    // The statements that set an index's or key's storage parameters in place, where the target
    // holds it as the source does but for them: a key dropped and added again would take the
    // foreign keys that reference it along. Empty where the index differs in more.
    QStringList StorageOptionsOnly(const TDBTagDiff &x)
    {
        // Asked for both halves of a changed index: the missing one writes the statements, the
        // extra one only looks whether there are some and then drops nothing. Both must come to
        // the same answer, or the index would be dropped and not made again.
        if (D != sdPostgreSQL || Source.Dialect != sdPostgreSQL || (x.Kind != dkIndexMissing && x.Kind != dkIndexExtra))
            return {};
        const TDBTagTable *m = MappedTable(x.LogicalTable);
        const TDBTagTable *t = TargetTable(x.LogicalTable);
        if (!m || !t)
            return {};
        const TDBTagIndex *named = x.Kind == dkIndexExtra ? TargetIndex(x) : nullptr;
        // The key may be known to the difference as PRIMARY KEY or by its constraint's name. It is
        // then searched for by its flag, since its name can differ between the two sides.
        const bool key = x.ObjectName == PrimaryKeyObject || (named && named->IsPrimaryKey);
        const auto find = [&](const TDBTagTable &in) -> const TDBTagIndex * {
            for (const TDBTagIndex &ix : in.Indexes)
                if (key ? ix.IsPrimaryKey : (!ix.IsPrimaryKey && ix.Name.compare(x.ObjectName, Qt::CaseInsensitive) == 0))
                    return &ix;
            return nullptr;
        };
        const TDBTagIndex *want = find(*m), *have = find(*t);
        if (!want || !have)
            return {};
        // Copies without storage parameters must match while the full indexes differ. The first
        // test rules out a change of columns, order or predicate, the second an index that needs
        // nothing at all.
        TDBTagIndex a = *want, b = *have;
        a.StorageOptions.clear();
        b.StorageOptions.clear();
        if (IndexMatchKey(a, D) != IndexMatchKey(b, D) || IndexMatchKey(*want, D) == IndexMatchKey(*have, D))
            return {};
        // The part before "=" names the parameter, so "fillfactor=70" gives "fillfactor".
        const auto nameOf = [](const QString &option) { return option.section(QLatin1Char('='), 0, 0).trimmed().toLower(); };
        QStringList kept, reset;
        for (const QString &o : want->StorageOptions)
            kept << nameOf(o);
        for (const QString &o : have->StorageOptions)
            if (!kept.contains(nameOf(o)))
                reset << nameOf(o);
        QStringList out;
        // With fillfactor=70 wanted and fillfactor=90, deduplicate_items=off in the target, the
        // result is RESET (deduplicate_items) and then SET (fillfactor=70). A parameter both sides
        // have is not reset, because SET replaces its value. The index is addressed by the name
        // the target has for it.
        const QString index = QStringLiteral("ALTER INDEX ") + QuoteSqlIdent(have->Name, D);
        if (!reset.isEmpty())
            out << index + QStringLiteral(" RESET (") + reset.join(QStringLiteral(", ")) + QStringLiteral(");");
        if (!want->StorageOptions.isEmpty())
            out << index + QStringLiteral(" SET (") + want->StorageOptions.join(QStringLiteral(", ")) + QStringLiteral(");");
        return out;
    }

    const TDBTagCheck *TargetCheck(const TDBTagDiff &x) const
    {
        // An unnamed CHECK is recognised by its condition, which the difference carries in
        // TargetDetail and which must match to the letter.
        const TDBTagTable *t = TargetTable(x.LogicalTable);
        if (t)
            for (const TDBTagCheck &k : t->Checks)
                if (x.ObjectName.isEmpty() ? k.Condition == x.TargetDetail : k.Name.compare(x.ObjectName, Qt::CaseInsensitive) == 0)
                    return &k;
        return nullptr;
    }

    static TTagScriptStep Step(int section, int diff, const QStringList &statements, bool commented = false)
    {
        TTagScriptStep s;
        s.Section = section;
        s.Diff = diff;
        s.Statements = statements;
        s.Commented = commented;
        return s;
    }

    // The name a source view's body calls a table, view or column by in the target.
    QString SpellInTarget(const QString &name)
    {
        // Tables are tried first, then views, then columns, so a name that is both a table and a
        // column is read as the table. Column names are looked up without regard to their table,
        // and the target's spelling is preferred to the source's. An empty result means the name
        // is none of these.
        for (const TDBTagTable &t : Source.Tables)
            if (t.PhysicalName.compare(name, Qt::CaseInsensitive) == 0) {
                const TDBTagTable *tt = TargetTable(t.LogicalName);
                return tt ? tt->PhysicalName : TargetSide.InitialTag + t.LogicalName + TargetSide.FinalTag;
            }
        for (const TDBTagView &v : Source.Views)
            if (v.PhysicalName.compare(name, Qt::CaseInsensitive) == 0)
                return TargetViewName(v.LogicalName);
        for (const TDBTagSnapshot *snap : {&Target, &Source})
            for (const TDBTagTable &t : snap->Tables)
                for (const TDBTagColumn &c : t.Columns)
                    if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
                        return c.Name;
        return QString();
    }

    QString TargetViewName(const QString &logical) const
    {
        for (const TDBTagView &v : Target.Views)
            if (v.LogicalName.compare(logical, Qt::CaseInsensitive) == 0)
                return v.PhysicalName;
        return TargetSide.InitialTag + logical + TargetSide.FinalTag;
    }

    // The CREATE VIEW of a source view in the target; commented when its body stays with its engine.
    TTagScriptStep CreateView(int diff, const QString &logical, const QString &name)
    {
        // A view the source does not hold gives a commented step without statements, so nothing of
        // it can run.
        const TDBTagView *v = nullptr;
        for (const TDBTagView &x : Source.Views)
            if (x.LogicalName.compare(logical, Qt::CaseInsensitive) == 0)
                v = &x;
        if (!v)
            return Step(ssCreateView, diff, {}, true);
        const QStringList qualifiers = Source.Schema.isEmpty() ? QStringList() : QStringList{Source.Schema};
        QString body;
        if (Source.Dialect == D) {
            // Within one dialect only names are exchanged. The callback gets a name in upper case,
            // so the physical names are raised to upper case for the comparison, and it answers
            // with an empty string for a name that is no table or view of the source.
            body = RewriteViewBody(v->Body, D, qualifiers, [this](const QString &upper) {
                for (const TDBTagTable &t : Source.Tables)
                    if (t.PhysicalName.toUpper() == upper)
                        return SpellInTarget(t.PhysicalName);
                for (const TDBTagView &x : Source.Views)
                    if (x.PhysicalName.toUpper() == upper)
                        return TargetViewName(x.LogicalName);
                return QString();
            });
        } else {
            // Between dialects the body is first rewritten in the source's own dialect without
            // exchanging names, and then carried over; SpellInTarget supplies the names in that
            // second step, columns included.
            body = PortableViewBody(RewriteViewBody(v->Body, Source.Dialect, qualifiers, {}), Source.Dialect, D,
                                    [this](const QString &n) { return SpellInTarget(n); });
        }
        // An empty body means that the view could not be carried over. The source's text is then
        // written as comments with a note, so that it can be rewritten by hand and does not reach
        // the statements to run.
        if (body.isEmpty()) {
            TTagScriptStep s = Step(ssCreateView, diff, {TagCreateViewSQL(name, v->Body, D)}, true);
            s.Comments << QStringLiteral("-- La vista usa SQL proprio di %1: riscriverla per %2.")
                              .arg(DDLDialectLabel(Source.Dialect), DDLDialectLabel(D));
            return s;
        }
        return Step(ssCreateView, diff, {TagCreateViewSQL(name, body, D)});
    }

    void Write(int i, bool createTables, std::vector<TTagScriptStep> &out)
    {
        // Writes the steps of one difference. Their order in the output matters only within a
        // section, since Steps sorts them afterwards. A difference whose object cannot be found
        // may write no step at all.
        const TDBTagDiff &x = Diffs[size_t(i)];
        // These kinds are still written for a rebuilt table because Rebuild passes over them:
        // views, types, whole tables, and an extra column that is kept. For the last one a
        // commented DROP COLUMN appears although the table is rebuilt.
        if (Rebuilt.count(Key(x.LogicalTable)) && x.Kind != dkViewMissing && x.Kind != dkViewExtra && x.Kind != dkViewDiff &&
            !IsTypeKind(x.Kind) && x.Kind != dkTableMissing && x.Kind != dkTableExtra &&
            !(x.Kind == dkColumnExtra && !Options.WriteDrops))
            return; // the rebuild writes it
        switch (x.Kind) {
        case dkTypeMissing:
            // Goes through CreateType, because a column or a new table may have asked for the same
            // type before.
            if (const TDBTagUserType *u = SourceType(x.ObjectName))
                CreateType(i, *u, out);
            break;
        case dkTypeExtra:
            if (const TDBTagUserType *u = TypeIn(Target, x.ObjectName))
                out.push_back(Step(ssDropType, i, {TagDropTypeSQL(*u, D)}, !Options.WriteDrops));
            break;
        case dkTypeDiff: {
            const TDBTagUserType *u = SourceType(x.ObjectName), *have = TypeIn(Target, x.ObjectName);
            if (!u || !have)
                break;
            // Without a way in place the step is commented as a whole and carries the drop and the
            // create as a guide. Both sit in the section of created types, so they stay next to
            // each other in the right order.
            const QStringList statements = TagAlterTypeStatements(*u, *have, D);
            TTagScriptStep st = Step(ssCreateType, i, statements, statements.isEmpty());
            st.Comments << QStringLiteral("-- ") + x.ObjectName + QStringLiteral(": source=") + x.SourceDetail +
                               QStringLiteral("  target=") + x.TargetDetail;
            if (statements.isEmpty()) {
                st.Comments << QStringLiteral("-- %1 non cambia questo tipo sul posto: ricrearlo a mano.").arg(DDLDialectLabel(D));
                st.Statements << TagDropTypeSQL(*have, D) << TagCreateTypeSQL(*u, D);
            }
            out.push_back(st);
            break;
        }
        case dkColumnKindDiff: WriteKindChange(i, out); break;
        case dkTableOptionsDiff: {
            // The source's options are set; one only the target has goes back to its default by hand.
            const TDBTagTable *have = TargetTable(x.LogicalTable);
            // The names of the options the source sets are collected first, in lower case. For a
            // source with ENGINE=InnoDB and a target with ENGINE=InnoDB ROW_FORMAT=COMPRESSED,
            // ROW_FORMAT=COMPRESSED is left over and goes into a comment.
            QStringList keys;
            for (const QString &o : x.SourceDetail.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                keys << o.section(QLatin1Char('='), 0, 0).toLower();
            QStringList left;
            if (have)
                for (const QString &o : have->Options.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    if (!keys.contains(o.section(QLatin1Char('='), 0, 0).toLower()))
                        left << o;
            // Placed among the added columns, which come before the altered ones, so the table has
            // its options by the time its columns change. The step is kept even when it holds
            // nothing but the comment.
            TTagScriptStep st = Step(ssAddColumn, i, {});
            if (!left.isEmpty())
                st.Comments << QStringLiteral("-- Opzioni solo nel target, da riportare al default a mano: ") + left.join(QLatin1Char(' '));
            if (!x.SourceDetail.isEmpty())
                st.Statements << AlterTableOptionsDDL(NamedTable(x.TargetTable), x.SourceDetail, D);
            if (D == sdMySQL)
                out.push_back(st);
            break;
        }
        case dkTableCollationDiff:
            // Before the columns are added, which take it; the columns it has keep theirs.
            if (D == sdMySQL && !x.SourceDetail.isEmpty())
                out.push_back(Step(ssAddColumn, i, {AlterTableOptionsDDL(NamedTable(x.TargetTable), QStringLiteral("DEFAULT COLLATE=") + x.SourceDetail, D)}));
            break;
        case dkExclusionMissing:
            if (const TDBTagTable *m = MappedTable(x.LogicalTable))
                for (const TDBTagExclusion &e : m->Exclusions)
                    if (e.Name.compare(x.ObjectName, Qt::CaseInsensitive) == 0)
                        out.push_back(Step(ssAddCheck, i, {TagAddExclusionSQL(x.TargetTable, e, D)}));
            break;
        case dkExclusionExtra: out.push_back(Step(ssDropCheck, i, {TagDropConstraintSQL(x.TargetTable, x.ObjectName, D)})); break;
        case dkViewExtra: {
            const QString stmt = TagDropViewSQL(x.TargetTable, D);
            out.push_back(Step(ssDropView, i, {stmt}, !Options.WriteDrops));
            break;
        }
        case dkViewDiff:
            // The drop and the create are two steps because sorting takes them to opposite ends of
            // the script. Between them the tables can change without the old view in the way.
            out.push_back(Step(ssDropView, i, {TagDropViewSQL(x.TargetTable, D)}));
            out.push_back(CreateView(i, x.LogicalTable, x.TargetTable));
            break;
        case dkViewMissing: out.push_back(CreateView(i, x.LogicalTable, x.TargetTable)); break;
        case dkForeignKeyExtra: {
            TTagScriptStep s = Step(ssDropForeignKey, i, {TagDropForeignKeySQL(x.TargetTable, x.ObjectName, D)});
            s.Comments << QStringLiteral("-- FK logica: ") + x.LogicalTable + QLatin1Char('.') + x.ObjectName;
            out.push_back(s);
            break;
        }
        case dkCheckExtra: {
            const TDBTagCheck *k = TargetCheck(x);
            // A CHECK that comes from a domain does not belong to the table, and dropping it would
            // change every column of that domain. The statement is therefore commented regardless
            // of WriteDrops.
            if (k && !k->Domain.isEmpty()) {
                TTagScriptStep s = Step(ssDropCheck, i, {QStringLiteral("ALTER DOMAIN ") + QuoteSqlIdent(k->Domain, D) +
                                                             QStringLiteral(" DROP CONSTRAINT;")},
                                        true);
                s.Comments << QStringLiteral("-- Il CHECK viene dal dominio %1 e vale per ogni colonna che lo usa.").arg(k->Domain);
                out.push_back(s);
            } else {
                // An unnamed CHECK gives no name to drop it by, so its statement is written as a
                // comment.
                out.push_back(Step(ssDropCheck, i, {TagDropConstraintSQL(x.TargetTable, x.ObjectName, D)}, x.ObjectName.isEmpty()));
            }
            break;
        }
        case dkIndexExtra: {
            // Set in place where the source's index of the name is missing only for its parameters.
            if (!StorageOptionsOnly(x).isEmpty())
                break;
            const TDBTagIndex *ix = TargetIndex(x);
            QString stmt;
            // PostgreSQL refuses DROP INDEX for an index that a constraint owns, so such an index
            // goes by its constraint. MySQL and SQLite are excepted and drop it as an index. The
            // key has a statement of its own, with the index's name where no constraint name is
            // known.
            if (ix && ix->IsPrimaryKey)
                stmt = TagDropPrimaryKeySQL(x.TargetTable, ix->Constraint.isEmpty() ? ix->Name : ix->Constraint, D);
            else if (ix && !ix->Constraint.isEmpty() && D != sdMySQL && D != sdSQLite)
                stmt = TagDropConstraintSQL(x.TargetTable, ix->Constraint, D);
            else
                stmt = TagDropIndexSQL(x.TargetTable, x.ObjectName, D);
            // A key the target snapshot does not hold cannot be named with certainty, so its drop
            // is commented.
            out.push_back(Step(ssDropIndex, i, {stmt}, x.ObjectName == PrimaryKeyObject && !ix));
            break;
        }
        case dkColumnExtra: {
            TTagScriptStep s = Step(ssDropColumn, i, {}, !Options.WriteDrops);
            if (D == sdSQLite) {
                s.Comments << QStringLiteral("-- SQLite: DROP COLUMN richiede la ricreazione della tabella");
                // TagDropColumnSQL would return lines that are comments already. The plain
                // statement is needed so that the step's Commented flag alone decides.
                s.Statements << DropColumnDDL(NamedTable(x.TargetTable), x.ObjectName, D);
            } else {
                s.Statements << TagDropColumnSQL(x.TargetTable, x.ObjectName, D);
            }
            out.push_back(s);
            break;
        }
        case dkTableExtra: out.push_back(Step(ssDropTable, i, {TagDropTableSQL(x.TargetTable, D)}, !Options.WriteDrops)); break;
        case dkTableMissing: {
            const TDBTagTable *t = MappedTable(x.LogicalTable);
            // Types the new table's columns use are made first; their section comes before the
            // tables, and CreateType leaves out the ones already there.
            if (t)
                for (const TDBTagUserType &u : t->NeededTypes)
                    CreateType(i, u, out);
            TTagScriptStep s = Step(ssCreateTable, i, {});
            // A name over the engine's limit would be refused or cut, so the table is given up
            // with a warning. The break also leaves out its indexes and foreign keys, which would
            // have no table to stand on.
            if (t && !TagNamesFitTarget(*t, D)) {
                s.Comments << QStringLiteral("-- ATTENZIONE: il nome di %1 o di una sua colonna supera i %2 byte di %3, tabella non riportata")
                                  .arg(x.SourceTable)
                                  .arg(DialectInfo(D).Limits.NameBytes)
                                  .arg(DDLDialectLabel(D));
                out.push_back(s);
                break;
            }
            if (!t || !createTables) {
                // CompleteTagCreateTables finds this note by its first line, up to the quote that
                // closes the name, and replaces exactly two lines. Changing the beginning, the
                // quoting or the number of lines here needs the same change there.
                s.Comments << QStringLiteral("-- CREATE TABLE ") + QuoteSqlIdent(x.TargetTable, D) + QStringLiteral("  /* [") + x.SourceTable +
                                  QStringLiteral("] ") + x.SourceDetail + QStringLiteral(" */")
                           << QStringLiteral("-- Eseguire lo script DDL completo dal source DB.");
            } else {
                // MappedTable was called for this table above, so its warnings are in place.
                s.Comments = Warnings[Key(x.LogicalTable)];
                s.Statements << TagCreateTableSQL(*t, x.TargetTable, D);
            }
            out.push_back(s);
            if (!t)
                break;
            // The table's indexes and keys come once every table exists.
            QStringList indexes, keys;
            // The same model as the one behind CREATE TABLE tells which indexes the statement
            // already holds. Those, the key and the index written as the identity's key are left
            // out here, or they would be created twice.
            const TDDLTable model = TableModel(*t, x.TargetTable, D);
            for (const TDBTagIndex &ix : t->Indexes)
                if (!ix.IsPrimaryKey && !IsIdentityKeyIndex(*t, ix, D) && !DDLIndexInTable(model, IndexModel(ix), D))
                    indexes << CreateIndex(x.LogicalTable, x.TargetTable, ix);
            // In SQLite the keys stand inside CREATE TABLE, put there by TableModel, and cannot be
            // added later.
            if (D != sdSQLite)
                for (const TDBTagForeignKey &k : t->ForeignKeys)
                    keys << TagAddForeignKeySQL(x.TargetTable, k, D);
            if (!indexes.isEmpty())
                out.push_back(Step(ssCreateIndex, i, indexes));
            if (!keys.isEmpty())
                out.push_back(Step(ssAddForeignKey, i, keys));
            break;
        }
        case dkColumnMissing: {
            // If the source column cannot be found, the name and the type text of the difference
            // are enough for a simple column. A mapped column replaces both and brings its
            // default, its nullability and the type it needs.
            TDBTagColumn col;
            col.Name = x.ObjectName;
            col.DataType = x.SourceDetail;
            TTagScriptStep s = Step(ssAddColumn, i, {});
            if (const TDBTagColumn *c = MappedColumn(x.LogicalTable, x.ObjectName)) {
                col = *c;
                s.Comments = WarningsFor(x.LogicalTable, c->Name);
                NeedTypeOf(i, x.LogicalTable, *c, out);
            }
            // A key column cannot be added as an identity here without its key.
            col.IsPrimaryKey = false;
            s.Statements << TagAddColumnSQL(x.TargetTable, col, D);
            out.push_back(s);
            break;
        }
        case dkColumnTypeDiff:
        case dkColumnNullDiff:
        case dkColumnDefaultDiff: WriteColumnChanges(i, out); break;
        case dkIndexMissing: {
            // A change of parameters is complete with these statements. The matching extra index
            // finds the same answer and writes no drop.
            if (const QStringList set = StorageOptionsOnly(x); !set.isEmpty()) {
                out.push_back(Step(ssCreateIndex, i, set));
                break;
            }
            const TDBTagTable *m = MappedTable(x.LogicalTable);
            if (x.ObjectName == PrimaryKeyObject) {
                QStringList included, options;
                if (m)
                    for (const TDBTagIndex &ix : m->Indexes)
                        if (ix.IsPrimaryKey) {
                            included = ix.Included;
                            options = ix.StorageOptions;
                        }
                // Without the mapped table the key's columns are unknown and the list is empty, so
                // the statement is commented.
                out.push_back(Step(ssCreateIndex, i, {TagAddPrimaryKeySQL(x.TargetTable, m ? TagPrimaryKeyOf(*m) : QStringList(), D, included, options)},
                                   !m));
                break;
            }
            if (const TDBTagIndex *ix = MappedObject(x.LogicalTable, x.ObjectName, &TDBTagTable::Indexes))
                out.push_back(Step(ssCreateIndex, i, {CreateIndex(x.LogicalTable, x.TargetTable, *ix)}));
            break;
        }
        case dkCheckMissing: {
            // The CHECK is built from the difference and not from the mapped table, because an
            // unnamed one could not be found there by name. A name is translated as
            // TagTableForTarget does it; without one the CHECK stays unnamed.
            TDBTagCheck k;
            k.Condition = x.SourceDetail;
            if (!x.ObjectName.isEmpty())
                k.Name = TagTargetObjectName(x.ObjectName, TablesNaming(Source, x.ObjectName, TTagNamed::Check) > 1,
                                             x.TargetTable, SourceSide, TargetSide, D);
            out.push_back(Step(ssAddCheck, i, {TagAddCheckSQL(x.TargetTable, k, D)}));
            break;
        }
        case dkForeignKeyMissing: {
            const TDBTagForeignKey *k = MappedObject(x.LogicalTable, x.ObjectName, &TDBTagTable::ForeignKeys);
            TTagScriptStep s = Step(ssAddForeignKey, i, {}, !k);
            s.Comments << QStringLiteral("-- FK: ") + x.ObjectName + QStringLiteral("  ref\u2192") + x.SourceDetail;
            if (k)
                s.Statements << TagAddForeignKeySQL(x.TargetTable, *k, D);
            out.push_back(s);
            break;
        }
        }
    }

    // Firebird's foreign key references a PRIMARY KEY or UNIQUE constraint, never a unique index alone.
    QString CreateIndex(const QString &logical, const QString &table, const TDBTagIndex &ix) const
    {
        // The columns are compared as sorted upper-case lists, so their order does not matter: an
        // index on (b, a) serves a key that references (A, B). Keys that point into another schema
        // are passed over, since a table of the same name there is a different one.
        const auto referenced = [&]() {
            QStringList want;
            for (const QString &c : ix.Columns)
                want << c.toUpper();
            want.sort();
            for (const TDBTagTable &t : Source.Tables)
                for (const TDBTagForeignKey &k : t.ForeignKeys) {
                    QStringList refs;
                    for (const QString &c : k.RefColumns)
                        refs << c.toUpper();
                    refs.sort();
                    if (k.RefSchema.isEmpty() && k.RefLogicalTable.compare(logical, Qt::CaseInsensitive) == 0 && refs == want)
                        return true;
                }
            return false;
        };
        // TagCreateIndexSQL reads the table's storage engine from these options; they come from
        // the source table with this logical name and stay empty if there is none.
        QString options;
        for (const TDBTagTable &t : Source.Tables)
            if (t.LogicalName.compare(logical, Qt::CaseInsensitive) == 0)
                options = t.Options;
        // The search through the foreign keys stands last, so it runs only for a plain unique
        // index on Firebird or InterBase. A descending index, or one with expressions or other
        // kinds, cannot be a UNIQUE constraint and is created as an index.
        if ((D != sdFirebird && D != sdInterBase) || !ix.IsUnique || ix.IsPrimaryKey || ix.Descending || TagIndexHasKinds(ix) || !referenced())
            return TagCreateIndexSQL(table, ix, D, options);
        return AddUniqueDDL(NamedTable(table), {ix.Name, ix.Columns}, D);
    }

    static bool IsTypeKind(TDBTagDiffKind k) { return k == dkTypeMissing || k == dkTypeExtra || k == dkTypeDiff; }

    static const TDBTagUserType *TypeIn(const TDBTagSnapshot &snap, const QString &name)
    {
        // Type names are compared exactly, unlike those of tables and columns.
        for (const TDBTagUserType &u : snap.Types)
            if (u.Name == name)
                return &u;
        return nullptr;
    }
    const TDBTagUserType *SourceType(const QString &name) const { return TypeIn(Source, name); }

    // A type the script creates, once, unless the target has it already.
    void CreateType(int diff, const TDBTagUserType &u, std::vector<TTagScriptStep> &out)
    {
        // Only the name is asked for. A type the target has in another form is not made here; its
        // own difference, dkTypeDiff, deals with it.
        if (TypesMade.count(u.Name) || TypeIn(Target, u.Name))
            return;
        TypesMade.insert(u.Name);
        out.push_back(Step(ssCreateType, diff, {TagCreateTypeSQL(u, D)}));
    }

    // The type a mapped column needs in the target, made before the column.
    void NeedTypeOf(int diff, const QString &logical, const TDBTagColumn &c, std::vector<TTagScriptStep> &out)
    {
        // A column whose type is built in, or not among the table's needed types, adds no step.
        // The new step can be pushed before or after the column's, as sorting puts created types
        // first.
        if (const TDBTagTable *m = MappedTable(logical))
            for (const TDBTagUserType &u : m->NeededTypes)
                if (u.Name == c.UserType)
                    CreateType(diff, u, out);
    }

    // A column that becomes or stops being generated, or changes its expression or ON UPDATE.
    void WriteKindChange(int i, std::vector<TTagScriptStep> &out)
    {
        const TDBTagDiff &x = Diffs[size_t(i)];
        const TDBTagColumn *wanted = MappedColumn(x.LogicalTable, x.ObjectName);
        const TDBTagColumn *current = ColumnOf(TargetTable(x.LogicalTable), x.ObjectName);
        if (!wanted || !current)
            return;
        // The wanted column takes the target's spelling of its name, so that the statements
        // address the column that is there.
        TDBTagColumn want = *wanted;
        want.Name = current->Name;
        TTagScriptStep s = Step(ssAlterColumn, i, {});
        s.Comments << QStringLiteral("-- ") + x.ObjectName + QStringLiteral(" KIND: source=") + x.SourceDetail +
                          QStringLiteral("  target=") + x.TargetDetail;
        s.Comments << WarningsFor(x.LogicalTable, wanted->Name);
        // A column that stops being computed keeps the values it computed.
        const QStringList inPlace = TagAlterColumnStatements(x.TargetTable, want, *current, TColumnChange::Kind, D);
        if (!inPlace.isEmpty()) {
            s.Statements << inPlace;
        } else {
            // No engine turns a plain column into a computed one in place: it is made anew.
            s.Comments << QStringLiteral("-- La colonna %1 viene ricreata: i suoi valori si calcolano dall'espressione.").arg(current->Name);
            // Drop and add stand in one step on purpose of order: as steps of the sections for
            // dropped and added columns they would be moved apart, and without WriteDrops the drop
            // would be commented while the add met a column that still exists.
            s.Statements << TagDropColumnSQL(x.TargetTable, current->Name, D) << TagAddColumnSQL(x.TargetTable, want, D);
        }
        out.push_back(s);
    }

    // Every change of one column in one step: MySQL rewrites the whole definition once.
    void WriteColumnChanges(int i, std::vector<TTagScriptStep> &out)
    {
        const TDBTagDiff &x = Diffs[size_t(i)];
        // A column that differs in type and default has two differences. The first one that comes
        // here writes both changes; the second finds the pair already entered and returns.
        if (!ColumnsDone.insert({Key(x.LogicalTable), x.ObjectName.toUpper()}).second)
            return;
        const TDBTagColumn *wanted = MappedColumn(x.LogicalTable, x.ObjectName);
        const TDBTagColumn *current = ColumnOf(TargetTable(x.LogicalTable), x.ObjectName);
        if (!wanted || !current)
            return;
        TTagScriptStep s = Step(ssAlterColumn, i, {});
        bool missed = false;
        // Runs over the whole list, since the other differences of the column may stand anywhere
        // in it. Each leaves a comment line with both values.
        for (const TDBTagDiff &y : Diffs) {
            if (!IsColumnChange(y.Kind) || Key(y.LogicalTable) != Key(x.LogicalTable) ||
                y.ObjectName.compare(x.ObjectName, Qt::CaseInsensitive) != 0)
                continue;
            const char *what = y.Kind == dkColumnTypeDiff ? "" : y.Kind == dkColumnNullDiff ? " NULL" : " DEFAULT";
            s.Comments << QStringLiteral("-- ") + x.ObjectName + QString::fromLatin1(what) + QStringLiteral(": source=") +
                              y.SourceDetail + QStringLiteral("  target=") + y.TargetDetail;
            const TColumnChange change = y.Kind == dkColumnTypeDiff   ? TColumnChange::Type
                                         : y.Kind == dkColumnNullDiff ? TColumnChange::Nullability
                                                                      : TColumnChange::Default;
            TDBTagColumn want = *wanted;
            want.Name = current->Name;
            // Only the property that differs changes; the others stay as the target has them.
            if (D != sdMySQL && change != TColumnChange::Type)
                want.DataType = current->DataType;
            // Outside MySQL the wanted type is replaced by the current one for a change of NULL or
            // default, so a change of type is not slipped in with it. MySQL states the whole
            // definition and needs the final type each time; several differences may then give the
            // same statement, which is added once.
            const QStringList statements = TagAlterColumnStatements(x.TargetTable, want, *current, change, D);
            // One change without statements is enough for the note below; the changes that can be
            // made are still written.
            missed = missed || statements.isEmpty();
            for (const QString &st : statements)
                if (!s.Statements.contains(st))
                    s.Statements << st;
        }
        s.Comments << WarningsFor(x.LogicalTable, wanted->Name);
        NeedTypeOf(i, x.LogicalTable, *wanted, out);
        if (missed)
            s.Comments << QStringLiteral("-- %1 non cambia questa proprietà sul posto: ricreare la colonna a mano.").arg(DDLDialectLabel(D));
        // The step is added even without statements, so its comments tell which change has to be
        // made by hand.
        out.push_back(s);
    }

    // The target table in SQLite built anew with every difference mended, its rows kept.
    TTagScriptStep Rebuild(const QString &logical)
    {
        const TDBTagTable *tt = TargetTable(logical);
        const TDBTagTable *m = MappedTable(logical);
        // The new table starts as a copy of the target's and takes up the differences one after
        // another. What does not differ stays, and so does an extra column when drops are not
        // written. FindRebuilds entered only tables the target has, so tt is not null here.
        TDBTagTable p = *tt;
        int first = -1;
        // An index or foreign key that uses a dropped column goes as a whole, even if it has other
        // columns, as the new table could not be created with it. A CHECK goes when it is recorded
        // for that column; its condition is not searched for the name.
        auto dropColumnUse = [&p](const QString &col) {
            auto uses = [&](const QStringList &cols) { return cols.contains(col, Qt::CaseInsensitive); };
            p.Indexes.erase(std::remove_if(p.Indexes.begin(), p.Indexes.end(), [&](const TDBTagIndex &ix) { return uses(ix.Columns); }),
                            p.Indexes.end());
            p.ForeignKeys.erase(
                std::remove_if(p.ForeignKeys.begin(), p.ForeignKeys.end(), [&](const TDBTagForeignKey &k) { return uses(k.Columns); }),
                p.ForeignKeys.end());
            p.Checks.erase(std::remove_if(p.Checks.begin(), p.Checks.end(),
                                          [&](const TDBTagCheck &k) { return k.Column.compare(col, Qt::CaseInsensitive) == 0; }),
                           p.Checks.end());
        };
        // Replaces the key in both places where TagPrimaryKeyOf may look: the key index and the
        // flags of the columns. If one of them stayed behind, an old key could return or an empty
        // one be ignored. An empty list removes the key. A column added afterwards has no flag,
        // but the index holds the full key and is read first.
        auto setKey = [&p](const QStringList &key) {
            p.Indexes.erase(std::remove_if(p.Indexes.begin(), p.Indexes.end(), [](const TDBTagIndex &ix) { return ix.IsPrimaryKey; }),
                            p.Indexes.end());
            for (TDBTagColumn &c : p.Columns)
                c.IsPrimaryKey = key.contains(c.Name, Qt::CaseInsensitive);
            if (!key.isEmpty()) {
                TDBTagIndex pk;
                pk.IsPrimaryKey = pk.IsUnique = true;
                pk.Columns = key;
                p.Indexes.insert(p.Indexes.begin(), pk);
            }
        };
        // Removals first, so an object replaced by another of the same name goes before its successor comes.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < int(Diffs.size()); ++i) {
                const TDBTagDiff &x = Diffs[size_t(i)];
                if (Key(x.LogicalTable) != Key(logical) || x.Kind == dkTableMissing || x.Kind == dkTableExtra ||
                    x.Kind == dkViewMissing || x.Kind == dkViewExtra || x.Kind == dkViewDiff || IsTypeKind(x.Kind))
                    continue;
                // The step is tied to the table's first difference in the list. The value is set
                // before the pass is checked, so the first pass already finds the lowest index,
                // whatever kind of difference it is.
                if (first < 0)
                    first = i;
                // The first pass takes the removals and the second one the rest. With an index ix
                // replaced by another ix, the old one is erased by name before the new one is
                // added; the other way round, the erasure would take both.
                const bool removal = TagDiffClass(x.Kind) == 1;
                if ((pass == 0) != removal)
                    continue;
                switch (x.Kind) {
                case dkColumnExtra:
                    if (Options.WriteDrops) {
                        dropColumnUse(x.ObjectName);
                        p.Columns.erase(std::remove_if(p.Columns.begin(), p.Columns.end(),
                                                       [&](const TDBTagColumn &c) { return c.Name.compare(x.ObjectName, Qt::CaseInsensitive) == 0; }),
                                        p.Columns.end());
                    }
                    break;
                case dkIndexExtra:
                    if (x.ObjectName == PrimaryKeyObject || (TargetIndex(x) && TargetIndex(x)->IsPrimaryKey))
                        setKey({});
                    else
                        p.Indexes.erase(std::remove_if(p.Indexes.begin(), p.Indexes.end(),
                                                       [&](const TDBTagIndex &ix) { return ix.Name.compare(x.ObjectName, Qt::CaseInsensitive) == 0; }),
                                        p.Indexes.end());
                    break;
                case dkForeignKeyExtra:
                    p.ForeignKeys.erase(std::remove_if(p.ForeignKeys.begin(), p.ForeignKeys.end(),
                                                       [&](const TDBTagForeignKey &k) { return k.Name.compare(x.ObjectName, Qt::CaseInsensitive) == 0; }),
                                        p.ForeignKeys.end());
                    break;
                case dkCheckExtra: {
                    // One CHECK is removed for one difference, so of two unnamed ones with the
                    // same condition the second stays unless it has a difference of its own.
                    auto it = std::find_if(p.Checks.begin(), p.Checks.end(), [&](const TDBTagCheck &k) {
                        return x.ObjectName.isEmpty() ? k.Condition == x.TargetDetail : k.Name.compare(x.ObjectName, Qt::CaseInsensitive) == 0;
                    });
                    if (it != p.Checks.end())
                        p.Checks.erase(it);
                    break;
                }
                case dkColumnMissing:
                    if (const TDBTagColumn *c = MappedColumn(logical, x.ObjectName)) {
                        TDBTagColumn add = *c;
                        // Membership in the key is set by setKey alone, when the key itself
                        // differs. A flag brought along from the source could otherwise make the
                        // column part of a key the target does not have.
                        add.IsPrimaryKey = false;
                        p.Columns.push_back(add);
                    }
                    break;
                case dkColumnTypeDiff:
                case dkColumnNullDiff:
                case dkColumnDefaultDiff:
                    if (const TDBTagColumn *c = MappedColumn(logical, x.ObjectName))
                        for (TDBTagColumn &have : p.Columns)
                            if (have.Name.compare(x.ObjectName, Qt::CaseInsensitive) == 0) {
                                if (x.Kind == dkColumnTypeDiff) {
                                    have.DataType = c->DataType;
                                    // The collation belongs to the type and changes with it.
                                    have.Collation = c->Collation;
                                }
                                else if (x.Kind == dkColumnNullDiff)
                                    have.Nullable = c->Nullable;
                                else {
                                    have.DefaultValue = c->DefaultValue;
                                    // Numbering is taken along with the default, as a numbered
                                    // column has no default of its own in the model.
                                    have.AutoIncrement = c->AutoIncrement;
                                }
                            }
                    break;
                case dkIndexMissing:
                    if (x.ObjectName == PrimaryKeyObject && m)
                        setKey(SpellColumns(tt, TagPrimaryKeyOf(*m)));
                    else if (const TDBTagIndex *ix = MappedObject(logical, x.ObjectName, &TDBTagTable::Indexes))
                        p.Indexes.push_back(*ix);
                    break;
                case dkForeignKeyMissing:
                    if (const TDBTagForeignKey *k = MappedObject(logical, x.ObjectName, &TDBTagTable::ForeignKeys))
                        p.ForeignKeys.push_back(*k);
                    break;
                case dkCheckMissing: p.Checks.push_back({QString(), x.SourceDetail, QString(), QString()}); break;
                case dkColumnKindDiff:
                    if (const TDBTagColumn *c = MappedColumn(logical, x.ObjectName))
                        for (TDBTagColumn &have : p.Columns)
                            if (have.Name.compare(x.ObjectName, Qt::CaseInsensitive) == 0) {
                                // These four values make up the kind of a column. A generated
                                // column cannot have a default, so one the target had before is
                                // cleared.
                                have.Computed = c->Computed;
                                have.GeneratedExpression = c->GeneratedExpression;
                                have.GeneratedStored = c->GeneratedStored;
                                have.OnUpdate = c->OnUpdate;
                                if (TagIsGenerated(have))
                                    have.DefaultValue.clear();
                            }
                    break;
                default: break;
                }
            }
        const QString table = tt->PhysicalName, temp = tt->PhysicalName + QStringLiteral("__rebuild");
        // A generated column takes no value: the new table computes its own.
        QStringList common;
        // Rows are copied for the columns both tables have. A column just added is not in the old
        // table and is left out of the list, so the copied rows take its default or NULL; a
        // dropped one is no longer in p.
        for (const TDBTagColumn &c : p.Columns)
            if (const TDBTagColumn *old = ColumnOf(tt, c.Name); old && !TagIsGenerated(c) && !TagIsGenerated(*old))
                common << c.Name;
        TTagScriptStep s = Step(ssRebuild, first, {});
        s.Comments << QStringLiteral("-- ") + table + QStringLiteral(": con PRAGMA foreign_keys=OFF (lo strumento lo imposta da sé)");
        // The new table is created under the temporary name from the finished model, so its key,
        // CHECKs and foreign keys are written inside CREATE TABLE.
        s.Statements << SqliteRebuildDDL(NamedTable(table), temp, TagCreateTableSQL(p, temp, D), common);
        // The indexes follow the rebuild because they name the table by its final name, and SQLite
        // keeps index names unique within the database: the old table has to be gone before they
        // are free. Each index is copied, since its name may change below.
        for (TDBTagIndex ix : p.Indexes) {
            if (ix.IsPrimaryKey)
                continue;
            // SQLite reserves names that start with "sqlite_" and refuses them in CREATE INDEX.
            // The seven characters are cut off: sqlite_autoindex_users_1 becomes
            // uq_autoindex_users_1.
            if (ix.Name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                ix.Name = QStringLiteral("uq_") + ix.Name.mid(7);
            s.Statements << TagCreateIndexSQL(table, ix, D);
        }
        return s;
    }
};

} // namespace

std::vector<TTagScriptStep> TagScriptSteps(const std::vector<TDBTagDiff> &diffs, const TDBTagSnapshot &source,
                                           const TDBTagSnapshot &target, const TDBTagSide &sourceSide,
                                           const TDBTagSide &targetSide, const TDBTagCompareOptions &options, bool createTables)
{
    // Starts again with the pair that names its character sets, so that the scope and the writer
    // below work on those snapshots and not on the ones passed in.
    if (const auto named = TagWithNamedCharacterSets(source, target))
        return TagScriptSteps(diffs, named->first, named->second, sourceSide, targetSide, options, createTables);
    // Nothing refers to this object by name, but TargetTableOf and TablesNaming look up through
    // its class. It stands before the writer and so lives for as long as the writer works.
    const TTagLookupScope lookups{&source, &target};
    TStepWriter writer(diffs, source, target, sourceSide, targetSide, options);
    return writer.Steps(createTables);
}

QString TagStepText(const TTagScriptStep &step)
{
    // Comments come first and are not marked again, so they must already start with "--". Only the
    // statements are turned into comments when the step is a commented one.
    QStringList lines = step.Comments;
    for (const QString &st : step.Statements)
        lines << (step.Commented ? Commented(st) : st);
    return lines.join(CRLF);
}

// The statements to execute, in the order of the steps. Commented steps and comment lines are left
// out. Steps made with createTables false hold a mere note for a missing table, so a list meant
// for running has to come from steps made with true.
QStringList TagRunnableStatements(const std::vector<TTagScriptStep> &steps)
{
    QStringList out;
    for (const TTagScriptStep &s : steps)
        if (!s.Commented)
            out << s.Statements;
    return out;
}

QString BuildTagMigrationScript(const std::vector<TDBTagDiff> &diffs, const TDBTagSnapshot &source,
                                const TDBTagSnapshot &target, const TDBTagSide &sourceSide,
                                const TDBTagSide &targetSide, const TDBTagCompareOptions &options)
{
    // An empty list of differences does not prove the schemas equal. If objects were left out of
    // the comparison the text says how many, and it claims no identity.
    if (diffs.empty()) {
        const int uncompared = TagUncomparedCount(source, target);
        if (uncompared > 0)
            return QStringLiteral("-- Nessuna differenza in ciò che è stato confrontato; %1 oggetti non sono confrontati "
                                  "(vedere l'elenco): gli schemi non sono dichiarati identici.").arg(uncompared) + CRLF;
        return QStringLiteral("-- Nessuna differenza trovata.") + CRLF;
    }
    const TSQLDialect d = options.Dialect;
    QString s;
    s += Rule() + CRLF;
    s += QStringLiteral("-- DB Tag Schema Migration Script") + CRLF;
    s += QStringLiteral("-- Generato: ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + CRLF;
    s += QStringLiteral("-- Source: ") + sourceSide.DisplayName + QStringLiteral("  [TAG: ") + sourceSide.InitialTag +
         QStringLiteral("...") + sourceSide.FinalTag + QLatin1Char(']') + CRLF;
    s += QStringLiteral("-- Target: ") + targetSide.DisplayName + QStringLiteral("  [TAG: ") + targetSide.InitialTag +
         QStringLiteral("...") + targetSide.FinalTag + QLatin1Char(']') + CRLF;
    s += QStringLiteral("-- Dialetto DDL: ") + DDLDialectLabel(d) + CRLF;
    s += QStringLiteral("-- Differenze: ") + QString::number(diffs.size()) + CRLF;
    s += Rule() + CRLF + CRLF;
    // Unqualified names must land in the compared schema, not in the session's default one.
    const QString schema = TagTrim(targetSide.Schema);
    if (!schema.isEmpty() && d == sdPostgreSQL)
        s += QStringLiteral("SET search_path TO ") + QuoteSqlIdent(schema, d) + QLatin1Char(';') + CRLF + CRLF;
    else if (!schema.isEmpty() && d == sdMySQL)
        s += QStringLiteral("USE ") + QuoteSqlIdent(schema, d) + QLatin1Char(';') + CRLF + CRLF;

    // Passing false leaves a two-line note in place of each CREATE TABLE; CompleteTagCreateTables
    // can put the statements in later.
    const std::vector<TTagScriptStep> steps = TagScriptSteps(diffs, source, target, sourceSide, targetSide, options, false);
    // The sections are written in the order of the enum, and one without text gets no header. The
    // numbers must run from 0 without gaps for the loop to reach them all.
    for (int section = 0; section < SectionCount; ++section) {
        QString body;
        for (const TTagScriptStep &step : steps)
            if (step.Section == section)
                body += TagStepText(step) + CRLF;
        if (body.isEmpty())
            continue;
        s += TagScriptSectionHeader(QString::fromUtf8(SectionTitle(section, options.WriteDrops)));
        if (section == ssDropColumn && !options.WriteDrops)
            s += QStringLiteral("-- Commentato per sicurezza: elimina dati. Sbloccare manualmente.") + CRLF;
        s += body + CRLF;
    }
    s += Rule() + CRLF;
    s += QStringLiteral("-- Fine script \u2014 verificare ogni istruzione prima di eseguire") + CRLF;
    s += Rule() + CRLF;
    return s;
}

QString CompleteTagCreateTables(const QString &script, const std::vector<TDBTagDiff> &diffs,
                                const TDBTagSnapshot &source, const TDBTagSnapshot &target,
                                const TDBTagSide &sourceSide, const TDBTagSide &targetSide,
                                const TDBTagCompareOptions &options)
{
    // The tables must be mapped from the same named snapshots as the rest of the script, so the
    // call is repeated with them.
    if (const auto named = TagWithNamedCharacterSets(source, target))
        return CompleteTagCreateTables(script, diffs, named->first, named->second, sourceSide, targetSide, options);
    const TTagLookupScope lookups{&source, &target};
    // Where each table's note stands, found in one pass: searching the script for each
    // table, and copying it for each, takes minutes for thousands of tables.
    const QString prefix = QStringLiteral("-- CREATE TABLE ");
    // Quoting an empty name leaves just the quote marks of the dialect, the first character
    // opening and the rest closing. In MySQL both are backticks.
    const QString open = QuoteSqlIdent(QString(), options.Dialect).left(1), close = QuoteSqlIdent(QString(), options.Dialect).mid(1);
    // From the note's text, up to and including the closing quote, to the places where it stands,
    // in the order of the script. A list is kept because the same text may occur more than once.
    QHash<QString, QList<qsizetype>> notes;
    for (qsizetype p = script.indexOf(prefix); p >= 0; p = script.indexOf(prefix, p + 1)) {
        qsizetype q = p + prefix.size();
        if (!QStringView(script).mid(q).startsWith(open))
            continue;
        // To the quote that closes the name; a doubled one is part of it.
        for (q += open.size(); q < script.size(); ++q) {
            if (!QStringView(script).mid(q).startsWith(close))
                continue;
            // A closing quote followed by another one stands for the character itself. For the
            // name a"b, written "a""b", the search skips the pair in the middle and stops at the
            // last quote.
            if (!QStringView(script).mid(q + close.size()).startsWith(close))
                break;
            q += close.size();
        }
        // A name whose closing quote is missing runs to the end of the script and is not entered.
        if (q < script.size())
            notes[script.mid(p, q + close.size() - p)].append(p);
    }
    struct TFill {
        qsizetype From, To; // the note's two lines, replaced by the statement
        QString Statement;
    };
    std::vector<TFill> fills;
    for (const TDBTagDiff &x : diffs) {
        if (x.Kind != dkTableMissing)
            continue;
        const TDBTagTable *t = TargetTableOf(source, x.LogicalTable);
        // A table whose names do not fit the target has a warning in the script and no note to
        // fill.
        if (!t || !TagNamesFitTarget(*t, options.Dialect))
            continue;
        // The name must come out just as Write put it into the note, or the search below finds
        // nothing and the note stays in the script.
        const QString name = targetSide.InitialTag + t->LogicalName + targetSide.FinalTag;
        auto at = notes.find(prefix + QuoteSqlIdent(name, options.Dialect));
        if (at == notes.end() || at->isEmpty())
            continue;
        // The place is taken out of the list, so a second difference with the same name would get
        // the next note and not overwrite this one.
        const qsizetype p = at->takeFirst();
        QStringList warnings;
        const TDBTagTable mappedTable = TagTableForTarget(*t, source, target, sourceSide, targetSide, options.Dialect, &warnings);
        QString stmt = TagCreateTableSQL(mappedTable, name, options.Dialect);
        if (!warnings.isEmpty())
            stmt = warnings.join(CRLF) + CRLF + stmt;
        // Finds the end of the note's second line. With p at 100 and line feeds at 160 and 230, e
        // becomes 230 and the part from 100 up to, but not including, 231 is replaced. If the
        // script ends within the note, the end of the script takes the place of the missing line
        // feed.
        qsizetype e = script.indexOf(QLatin1Char('\n'), p);
        e = e < 0 ? script.size() : script.indexOf(QLatin1Char('\n'), e + 1);
        if (e < 0)
            e = script.size() - 1;
        fills.push_back({p, e + 1, stmt + CRLF});
    }
    // The differences need not be in the order of the script, but the copy below moves forward
    // only, so the places have to be ascending.
    std::sort(fills.begin(), fills.end(), [](const TFill &a, const TFill &b) { return a.From < b.From; });
    QString s;
    qsizetype done = 0;
    // Copies the text between two notes, then the statement, and goes on behind the note. For a
    // note on the script's last line To can be one past the end, so it is held to the script's
    // size.
    for (const TFill &f : fills) {
        s += QStringView(script).mid(done, f.From - done);
        s += f.Statement;
        done = std::min(f.To, script.size());
    }
    s += QStringView(script).mid(done);
    return s;
}

} // namespace qv
