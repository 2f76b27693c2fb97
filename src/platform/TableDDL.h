// The one table model for DDL and the one writer of CREATE TABLE, ALTER TABLE, CREATE INDEX
// and foreign keys from it, for every dialect. Each engine's forms (identity columns, the key
// they need, table options, index prefixes and predicates, referential actions) come from the
// dialect record; the callers only convert their own models into this one and pick a layout.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

enum TDDLColumnKind {
    dkPlain,
    dkIdentity, // numbered by the engine, in the dialect's identity form
    dkComputed, // computed from Expression
};

struct TDDLColumn {
    QString Name;
    QString Type;      // as the target writes it: already mapped through the one type mapping
    int Length = 0;    // appended to Type as (Length[,Scale]) when above 0
    int Scale = 0;
    bool Nullable = true;
    QString Default;   // an expression the target reads
    TDDLColumnKind Kind = dkPlain;
    QString Expression; // of a computed column
    bool Stored = false;
    QString CharacterSet;
    QString Collation;
    bool Unique = false; // UNIQUE written in the column's definition
    QString Check;       // a condition written in the column's definition
    QString Note;        // what the mapping gave up, as a comment after the definition
    QString OnUpdate;    // the value an update sets, where the engine has the clause
    QString Comment;     // the column's comment, where the engine keeps it in the definition
};

enum TDDLOrder { doNone, doAscending, doDescending };

struct TDDLIndexPart {
    QString Column;
    TDDLOrder Order = doNone;
    int Prefix = 0;     // leading characters indexed, where the engine indexes a prefix
    QString Expression; // indexed in place of a column
    QString Sql;        // a part list the user typed, written as it stands in place of Column
    // Where the engine names them; each comes qualified and quoted as the engine reads it.
    QString Collation;
    QString OperatorClass;
    QString Nulls; // FIRST or LAST
};

struct TDDLIndex {
    QString Name;
    bool Unique = false;
    QString Kind; // between CREATE [UNIQUE] and INDEX: NONCLUSTERED...
    std::vector<TDDLIndexPart> Parts;
    QString Where; // the predicate of a partial index
    QString Method; // the access method (hash, gin, fulltext...); empty: the engine's own
    bool Descending = false; // the whole index, where the engine orders one as a whole; elsewhere the parts say
    QStringList Included; // columns carried besides the key
    QStringList Storage;  // storage parameters (fillfactor=70)
    bool NullsNotDistinct = false;
    bool TypedName = false; // Name as the user typed it: a plain name is left for the engine to fold
};

struct TDDLUnique {
    QString Name; // empty: unnamed
    QStringList Columns;
};

struct TDDLCheck {
    QString Name; // empty: unnamed
    QString Condition;
};

struct TDDLForeignKey {
    QString Name; // empty: unnamed
    QStringList Columns;
    QString RefSchema;
    QString RefTable;
    QStringList RefColumns; // empty: the referenced table's primary key
    QString OnDelete;       // CASCADE, SET NULL, SET DEFAULT, RESTRICT, NO ACTION; empty: not written
    QString OnUpdate;       // written only where the engine has ON UPDATE
    // The names are SQL as the user's dialog wrote them: Name and RefTable already quoted,
    // Columns and RefColumns each one list as typed.
    bool Written = false;
};

struct TDDLTable {
    QString Schema;
    QString Name;
    std::vector<TDDLColumn> Columns;
    QString KeyName; // empty: an unnamed key
    QStringList Key;
    std::vector<int> KeyPrefixes; // each key column's indexed prefix where the engine keeps one, 0 for the whole column
    QString KeyMethod;            // the key's access method where the engine names one in CREATE TABLE (hash); empty: the default
    std::vector<TDDLUnique> Uniques;
    std::vector<TDDLCheck> Checks;
    std::vector<TDDLForeignKey> ForeignKeys; // written inside CREATE TABLE
    // Written after the table by CREATE INDEX, but for the one an identity's key becomes
    // where the engine wants that key as the table is made (DDLIndexInTable).
    std::vector<TDDLIndex> Indexes;
    QString Options; // after the dialect's own table options (COMMENT='...')
    // Names as the user typed them, the way the user's own SQL names them: a plain name is
    // kept for the engine to fold, any other quoted; Name holds the schema too, and a dot
    // in a column's name belongs to it. A name the catalogue gives goes in already quoted.
    bool TypedNames = false;
    QString Collation;       // the table's default collation, where the dialect's table options name one
    QStringList KeyIncluded; // columns the key's index carries besides the key
    QStringList KeyStorage;  // the key index's storage parameters (fillfactor=70)
    QStringList Constraints; // further constraints as the engine writes them (EXCLUDE ...), after the checks
};

// How the statements are laid out; the words and forms come from the dialect.
struct TDDLLayout {
    QString LineBreak = QStringLiteral("\n");
    QString Indent = QStringLiteral("    ");
    QString TypeGap = QStringLiteral(" ");     // between a column's name and its type
    QString NotNullGap = QStringLiteral(" ");  // before NOT NULL
    QString RefListGap = QStringLiteral(", "); // between the columns of a foreign key
    bool TableOptions = false;                 // the dialect's table options (ENGINE=...) after the table
    bool OptionsOnOwnLine = false;             // those options start a line of their own
    bool NotNullFirst = false;                 // NOT NULL before the default, where the engine takes either order
    QString ClauseBreak = QStringLiteral(" "); // before ADD, FOREIGN KEY after a name, and REFERENCES
    QString ActionBreak = QStringLiteral(" "); // before a foreign key's ON DELETE and ON UPDATE
    QString End = QStringLiteral(";");         // after CREATE TABLE
    QString IndexTableGap = QStringLiteral(" "); // before ON of CREATE INDEX
};

// A column's type as the definition writes it: the type, or the dialect's identity form.
QString DDLColumnType(const TDDLTable &table, const TDDLColumn &column, TSQLDialect dialect);
// A column's definition: name, type or identity form, collation, default, NOT NULL.
QString DDLColumnDefinition(const TDDLTable &table, const TDDLColumn &column, TSQLDialect dialect,
                            const TDDLLayout &layout = {});
// The table's name, with its schema where it has one.
QString DDLTableName(const TDDLTable &table, TSQLDialect dialect);
QString CreateTableDDL(const TDDLTable &table, TSQLDialect dialect, const TDDLLayout &layout = {});
// "FOREIGN KEY (...) REFERENCES t (...) [ON DELETE ...]", named when the key has a name, the
// referenced table in its schema where it has one. Only the actions the engine has are written:
// RESTRICT becomes NO ACTION where it lacks the word, NO ACTION is left out where it cannot be
// written, and ON UPDATE where it does not exist.
QString ForeignKeyClauseDDL(const TDDLForeignKey &key, TSQLDialect dialect, const TDDLLayout &layout = {});
QString AddForeignKeyDDL(const TDDLTable &table, const TDDLForeignKey &key, TSQLDialect dialect,
                         const TDDLLayout &layout = {});
// ALTER TABLE ... ADD PRIMARY KEY from the table's key.
QString AddKeyDDL(const TDDLTable &table, TSQLDialect dialect);
QString AddCheckDDL(const TDDLTable &table, const TDDLCheck &check, TSQLDialect dialect);
QString CreateIndexDDL(const TDDLTable &table, const TDDLIndex &index, TSQLDialect dialect, const TDDLLayout &layout = {});
// DROP INDEX, named within its table where the engine names it so.
QString DropIndexDDL(const TDDLTable &table, const QString &index, TSQLDialect dialect);
QString AddColumnDDL(const TDDLTable &table, const TDDLColumn &column, TSQLDialect dialect, const TDDLLayout &layout = {});
QString DropColumnDDL(const TDDLTable &table, const QString &column, TSQLDialect dialect);
// ALTER TABLE ... ADD [CONSTRAINT n] UNIQUE (...).
QString AddUniqueDDL(const TDDLTable &table, const TDDLUnique &unique, TSQLDialect dialect);
// ALTER TABLE ... ADD CONSTRAINT n with a definition as the engine writes it (EXCLUDE ...).
QString AddConstraintDDL(const TDDLTable &table, const QString &name, const QString &definition, TSQLDialect dialect);
QString DropConstraintDDL(const TDDLTable &table, const QString &constraint, TSQLDialect dialect);
// The primary key dropped in the engine's own words where it has them, else by its constraint's name.
QString DropKeyDDL(const TDDLTable &table, const QString &constraint, TSQLDialect dialect);
QString DropForeignKeyDDL(const TDDLTable &table, const QString &key, TSQLDialect dialect);
// ALTER TABLE ... with table options as the engine writes them (ENGINE=..., DEFAULT COLLATE=...).
QString AlterTableOptionsDDL(const TDDLTable &table, const QString &options, TSQLDialect dialect);
// The table renamed within its schema; empty where the engine renames no table and the rows
// are copied into a new one instead.
QString RenameTableDDL(const TDDLTable &table, const QString &newName, TSQLDialect dialect);
// The comment of the table, or of one of its columns: where the engine keeps a column's comment
// in its definition, the whole definition is restated, so column carries every property.
QString TableCommentDDL(const TDDLTable &table, const QString &comment, TSQLDialect dialect);
QString ColumnCommentDDL(const TDDLTable &table, const TDDLColumn &column, TSQLDialect dialect);

// SQLite's change of a table it cannot alter in place: the new table (create, a CREATE TABLE
// of the table named temp) filled with the rows of columns, the old table dropped and the new
// one renamed into its place under the legacy rule, so views and triggers that name the table
// are not checked against the dropped one. The script runner turns foreign keys off around
// it and checks them after.
QStringList SqliteRebuildDDL(const TDDLTable &table, const QString &temp, const QString &create, const QStringList &columns);

enum TDDLColumnChange {
    ccType,
    ccNullability,
    ccDefault,  // the default, and whether the engine numbers the column
    ccComputed, // whether the column is computed, its expression and what an update sets
};

// The statements that take one property of a column from current to wanted (named as it is
// now): the whole definition where the engine restates it, else the property's own clause.
// Empty where the engine cannot change it in place (SQLite rebuilds the table; Firebird keeps
// a column's character set and collation, and numbers no column after the fact).
QStringList AlterColumnStatements(const TDDLTable &table, const TDDLColumn &wanted, const TDDLColumn &current,
                                  TDDLColumnChange change, TSQLDialect dialect, const TDDLLayout &layout = {});

// The statements that give a column, named as it is now, the type and nullability of changed:
// the whole definition where the engine restates it, else the type and then SET/DROP NOT NULL,
// or the note that the engine cannot change it. Statements are joined by the layout's line break.
QString AlterColumnDDL(const TDDLTable &table, const QString &column, const TDDLColumn &changed, TSQLDialect dialect,
                       const TDDLLayout &layout = {});
QString RenameColumnDDL(const TDDLTable &table, const QString &oldName, const QString &newName, TSQLDialect dialect);

// The sequence and trigger that number a key column declared without an identity, on an
// engine that needs them; empty elsewhere.
QString KeySequenceDDL(const TDDLTable &table, const QString &column, TSQLDialect dialect);

// The sequences and triggers that number the table's identity columns, on an engine that
// has no identity columns (its form is ifSequence); empty elsewhere.
QString IdentitySequenceDDL(const TDDLTable &table, TSQLDialect dialect);

// The key an identity column needs where the engine wants one ("KEY (`c`)") and the table
// has none that starts with it; empty elsewhere. A plain index of the table's that starts
// with the column is that key ("KEY `ix` (`c`, `d`)").
QString DDLIdentityKey(const TDDLTable &table, const TDDLColumn &column, TSQLDialect dialect);
// Whether CREATE TABLE already makes the index, as an identity's key: no CREATE INDEX follows for it.
bool DDLIndexInTable(const TDDLTable &table, const TDDLIndex &index, TSQLDialect dialect);

// Whether a type text numbers by itself on the dialect (INT AUTO_INCREMENT, SERIAL).
bool TypeNumbersItself(const QString &type, TSQLDialect dialect);

} // namespace qv
