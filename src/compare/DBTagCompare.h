// The tag-based schema compare: snapshots of two live schemas whose table
// names carry a prefix and/or suffix tag around a common logical name, the
// difference engine that pairs them by logical name, the DDL of each
// difference per dialect and the migration script. Plain QtCore logic; the
// dialog lives in DBTagCompareDialog.
#pragma once

#include "platform/SQLDialect.h"
#include "platform/TypeMapping.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qv {

class TDBConnection;

// ---- records ----

struct TDBTagSide {
    TDBConnection *Connection = nullptr; // not owned
    QString InitialTag;
    QString FinalTag;
    // Schema (PostgreSQL, SQL Server) or database (MySQL/MariaDB); empty: the
    // connection's default one. Firebird and SQLite have none.
    QString Schema;
    QString DisplayName;
};

struct TDBTagColumn {
    QString Name;
    QString DataType;
    bool Nullable = true;
    QString DefaultValue;
    int Position = 0;
    bool IsPrimaryKey = false;
    // Identity, serial or AUTO_INCREMENT column; its default (a sequence call) is not kept.
    bool AutoIncrement = false;
    // A generated (computed) column: its value comes from GeneratedExpression, in its engine's
    // own SQL, and is kept on disk when GeneratedStored (STORED, PERSISTED) or worked out on
    // each read (VIRTUAL, Firebird's COMPUTED BY).
    bool Computed = false;
    QString GeneratedExpression = {};
    bool GeneratedStored = false;
    // What the engine sets the column to whenever its row changes (MariaDB's ON UPDATE
    // CURRENT_TIMESTAMP); empty when nothing.
    QString OnUpdate = {};
    // The user-defined type (a PostgreSQL enum, domain or composite type) the column is of, by its
    // exact name; DataType then names it as the engine writes it.
    QString UserType = {};
    // The column's own collation: MariaDB's (it names the character set too), PostgreSQL's where it is
    // not the type's default (quoted as written), SQLite's other than BINARY, Firebird's other than its
    // character set's default (DataType then names a character set other than the database's); empty elsewhere.
    QString Collation = {};
};

enum class TUserTypeKind { Enum, Domain, Composite, Collation };

// A type a schema defines for its columns.
struct TDBTagUserType {
    TUserTypeKind Kind = TUserTypeKind::Enum;
    QString Name;
    QStringList Values;      // an enum's labels, in their order
    QString BaseType;        // a domain's type
    bool NotNull = false;    // a domain's NOT NULL
    QString DefaultValue;    // a domain's default
    QStringList Checks;      // a domain's CHECK conditions, bare
    std::vector<std::pair<QString, QString>> Attributes; // a composite's fields: name, type
    QString Provider;        // a collation's: "icu", "libc"
    QString Locale;          // a collation's locale (libc: its LC_COLLATE)
    QString Ctype;           // a libc collation's LC_CTYPE
    bool Deterministic = true;
};

// A constraint that only its engine has (PostgreSQL's EXCLUDE): kept as the engine writes it.
struct TDBTagExclusion {
    QString Name;
    QString Definition; // "EXCLUDE USING gist (room WITH =, during WITH &&)"
};

struct TDBTagIndex {
    QString Name;
    bool IsUnique = false;
    bool IsPrimaryKey = false;
    QStringList Columns; // in key order
    bool Descending = false;
    // The UNIQUE or PRIMARY KEY constraint the index belongs to, which is dropped in its place.
    QString Constraint;
    // Each part's direction where they differ (empty: every part as Descending says).
    std::vector<bool> DescendingParts;
    // MariaDB's prefix length of each part, 0 for the whole column (empty: none has one).
    std::vector<int> PrefixLengths;
    // Each part's expression where the part is one (its Columns entry then names nothing);
    // empty when every part is a column.
    QStringList Expressions;
    QString Predicate; // a partial index's condition, without WHERE
    QString Method;    // the access method when not the engine's B-tree, lower case: gin, gist, hash, fulltext...
    // PostgreSQL's operator class of each part where it is not the type's default (empty: none is).
    QStringList OperatorClasses;
    // PostgreSQL's NULLS FIRST or LAST of each part where it is not its direction's default (empty: none).
    QStringList NullsPlacement;
    // PostgreSQL's collation of each part where it is not the column's own, quoted as written (empty: none).
    QStringList Collations;
    // PostgreSQL's INCLUDE columns: carried in the index, not part of its key.
    QStringList Included;
    // PostgreSQL 15's NULLS NOT DISTINCT: a unique index that takes one NULL at most.
    bool NullsNotDistinct = false;
    // PostgreSQL's storage parameters (WITH (...)), as the catalogue gives them: "fillfactor=70".
    QStringList StorageOptions;
};

struct TDBTagForeignKey {
    QString Name;
    QStringList Columns;
    QString RefLogicalTable;
    QString RefPhysicalTable;
    QStringList RefColumns;
    QString OnDelete;
    QString OnUpdate;
    // The schema or database of the referenced table where it is not the key's own; empty otherwise.
    QString RefSchema = {};
};

struct TDBTagCheck {
    QString Name;      // the constraint's name; empty where the engine names none (SQLite, a domain)
    QString Condition; // without CHECK and its outer parentheses
    QString Column;    // the column a column-level or domain check belongs to, or empty
    QString Domain;    // the domain a Firebird check comes from; such a check is the domain's, not the table's
};

struct TDBTagTable {
    QString LogicalName;
    QString PhysicalName;
    std::vector<TDBTagColumn> Columns;
    std::vector<TDBTagIndex> Indexes;
    std::vector<TDBTagForeignKey> ForeignKeys;
    std::vector<TDBTagCheck> Checks;
    std::vector<TDBTagExclusion> Exclusions;
    // The types a script must create before the table, for a table written for another engine.
    std::vector<TDBTagUserType> NeededTypes;
    // MariaDB's default collation of the table (it names the character set too); empty elsewhere.
    QString Collation;
    // MariaDB's table options as its catalogue gives them ("row_format=DYNAMIC"); empty elsewhere.
    QString Options = {};
};

struct TDBTagView {
    QString LogicalName;
    QString PhysicalName;
    QString Body; // the SELECT, in the engine's own spelling
};

// One side's schema as read. A read that fails is never a short schema: Ok is
// false, Error says why and Tables is empty.
struct TDBTagSnapshot {
    bool Ok = true;
    bool Cancelled = false;
    QString Error;
    TSQLDialect Dialect = sdStandard;
    std::vector<TDBTagTable> Tables;
    std::vector<TDBTagView> Views;
    std::vector<TDBTagUserType> Types;
    // The names of the functions the schema defines (PostgreSQL), which a default or CHECK may call.
    QStringList Functions;
    // What the snapshot holds but the compare does not look at: a language key
    // ("tc.nc_expression_index") and the object it names ("t.ix_a").
    std::vector<std::pair<QString, QString>> NotCompared;
    QString Schema;     // the schema or database read (its name qualifies names in view bodies)
    int QueryCount = 0; // catalogue statements sent
    // Firebird: the database's default character set ("NONE" where it names none), which a text type
    // naming no CHARACTER SET has; empty where unknown or where every text type names its own.
    QString DefaultCharacterSet = {};
    // Firebird: the database's page size in bytes, which bounds an index key; 0 where unknown.
    int PageSize = 0;
};

// What a caller may watch and stop while a snapshot is read (from any thread).
struct TDBTagReadControl {
    std::atomic<bool> *Cancel = nullptr;
    // Step text ("columns", "indexes"...) before each catalogue statement.
    std::function<void(const QString &step)> Progress;
};

enum class TDBTagReadParts { All, ColumnsOnly };

// ---- dialect and tags ----

TSQLDialect DetectConnectionDialect(const TDBConnection *connection);
// The detection table on a driver key (a DriverID or a driver name).
TSQLDialect DialectOfDriverKey(const QString &key);
bool TagsMatch(const QString &name, const QString &initialTag, const QString &finalTag);
QString LogicalTableName(const QString &name, const QString &initialTag, const QString &finalTag);
// Removes leading and trailing characters up to U+0020.
QString TagTrim(const QString &text);

// ---- catalogue reads: one statement per object kind, never one per table ----

// The table list, columns, indexes and foreign keys of one side, on the calling thread.
TDBTagSnapshot ReadSchemaSnapshot(const TDBTagSide &side, const TDBTagReadControl *control = nullptr,
                                  TDBTagReadParts parts = TDBTagReadParts::All);

// ---- differences ----

enum TDBTagDiffKind {
    dkTableMissing, dkTableExtra, dkColumnMissing, dkColumnExtra, dkColumnTypeDiff,
    dkIndexMissing, dkIndexExtra, dkForeignKeyMissing, dkForeignKeyExtra,
    dkColumnNullDiff, dkColumnDefaultDiff, dkCheckMissing, dkCheckExtra,
    dkViewMissing, dkViewExtra, dkViewDiff, dkTypeMissing, dkTypeExtra, dkTypeDiff, dkColumnKindDiff,
    dkExclusionMissing, dkExclusionExtra, dkTableCollationDiff, dkTableOptionsDiff
};

// Views go with the tables, CHECKs, nullability and defaults with the columns.
struct TDBTagCompareOptions {
    bool CompareTables = true;
    bool CompareColumns = true;
    bool CompareIndexes = true;
    bool CompareForeignKeys = true;
    TSQLDialect Dialect = sdStandard;
    // DROP COLUMN and DROP TABLE are written live only when the user asks.
    bool WriteDrops = false;
};

struct TDBTagDiff {
    TDBTagDiffKind Kind = dkTableMissing;
    QString LogicalTable;
    QString SourceTable;
    QString TargetTable;
    QString ObjectName;
    QString SourceDetail;
    QString TargetDetail;
};

// Uniqueness, then the parts in key order (column or expression, prefix, DESC), the method
// and a partial index's condition; expressions compare in the form CHECKs do.
QString IndexMatchKey(const TDBTagIndex &index, TSQLDialect dialect = sdStandard);
// Whether the index is more than columns in one direction: a prefix, an expression, a
// condition, another method or mixed directions.
bool TagIndexHasKinds(const TDBTagIndex &index);
// The referenced logical table, the columns, the referenced columns and both rules;
// foldRestrict reads RESTRICT as NO ACTION, for engines that do not tell them apart.
QString ForeignKeyMatchKey(const TDBTagForeignKey &key, bool foldRestrict = false);
// A source column as the target dialect holds it once the script has run: type and default mapped.
TDBTagColumn TagColumnForTarget(const TDBTagColumn &column, TSQLDialect from, TSQLDialect to,
                                TMappedType *mapped = nullptr, bool *defaultDropped = nullptr);
// A source table's columns and CHECKs as the target dialect holds them: types and defaults
// mapped, CHECKs rewritten (those that cannot be go to notes), an enumeration's values
// kept in a CHECK, columns spelled as the target table has them when it exists.
// Columns of a user-defined type take what the type holds where the target has no such type:
// an enum's values, a domain's base type with its NOT NULL, default and CHECKs, a composite's
// text; types the target must create first go in NeededTypes. Generated
// columns keep their expression where it is portable, else they become plain columns (noted).
// Whether the target engine can hold the table's name and each of its columns' names.
bool TagNamesFitTarget(const TDBTagTable &table, TSQLDialect to);

TDBTagTable TagTableContentForTarget(const TDBTagTable &table, TSQLDialect from, TSQLDialect to,
                                     std::vector<std::pair<QString, QString>> *notes, QStringList *warnings,
                                     const TDBTagTable *targetTable = nullptr,
                                     const std::vector<TDBTagUserType> *types = nullptr);
// The same within a migration from source into target: the target's table of the name and the source's
// types, the target database's page size and default character set bounding a Firebird key, and a
// foreign key to a table the migration leaves out (one the target lacks and whose names it cannot
// hold) left out too and named. Into a table the target has, a column whose name the target cannot
// hold is left out and named, with the indexes, keys and CHECKs that use it.
TDBTagTable TagTableContentForTarget(const TDBTagTable &table, const TDBTagSnapshot &source, const TDBTagSnapshot &target,
                                     TSQLDialect to, std::vector<std::pair<QString, QString>> *notes, QStringList *warnings);
// The user type of a column in a snapshot's list, or null.
const TDBTagUserType *TagUserTypeOf(const TDBTagColumn &column, const std::vector<TDBTagUserType> &types);
// The text a user type is compared by within one engine.
QString TagUserTypeKey(const TDBTagUserType &type, TSQLDialect dialect);
// The key columns in key order: the key index's, else the flagged columns'.
QStringList TagPrimaryKeyOf(const TDBTagTable &table);
// Where both snapshots are of Firebird databases whose default character sets differ, a text type
// without CHARACTER SET means another set on each side: both snapshots with each such type naming its
// database's default (and DefaultCharacterSet cleared, as no type leans on it any more); nullopt where
// the defaults agree, either is unknown or a side is not Firebird. CompareTagSchemas and the script
// builders apply it themselves, so the report, the script and its run see one reading.
std::optional<std::pair<TDBTagSnapshot, TDBTagSnapshot>> TagWithNamedCharacterSets(const TDBTagSnapshot &source,
                                                                                   const TDBTagSnapshot &target);
std::vector<TDBTagDiff> CompareTagSchemas(const TDBTagSnapshot &source, const TDBTagSnapshot &target,
                                          const TDBTagSide &targetSide, const TDBTagCompareOptions &options);
// The caption of a kind in the difference list ("[T] MISSING"...) and its class: 0 missing, 1 extra, 2 differs.
QString TagDiffCaption(TDBTagDiffKind kind);
int TagDiffClass(TDBTagDiffKind kind);
// What the compare of these two snapshots leaves out, one line each, in the language of the user.
QStringList TagNotCompared(const TDBTagSnapshot &source, const TDBTagSnapshot &target);
// How many objects the two snapshots hold that the compare names but does not compare or
// carry over; with any, no difference found never means the schemas are identical.
int TagUncomparedCount(const TDBTagSnapshot &source, const TDBTagSnapshot &target);

// ---- DDL statements ----

QString TagColumnListSQL(const QStringList &names, TSQLDialect dialect);
QString TagColumnDefSQL(const TDBTagColumn &column, TSQLDialect dialect, bool createTable);
// A column whose value its engine computes from an expression the snapshot holds.
bool TagIsGenerated(const TDBTagColumn &column);
// The character set a type names (Firebird's "VARCHAR(20) CHARACTER SET WIN1252"), upper case; empty for none.
QString TagCharacterSet(const QString &dataType);
QString TagFKRuleSQL(const QString &rule);
QString TagCreateTableSQL(const TDBTagTable &table, const QString &tableName, TSQLDialect dialect);
QString TagDropTableSQL(const QString &tableName, TSQLDialect dialect);
QString TagAddColumnSQL(const QString &tableName, const TDBTagColumn &column, TSQLDialect dialect);
QString TagDropColumnSQL(const QString &tableName, const QString &columnName, TSQLDialect dialect);
QString TagAlterColumnSQL(const QString &tableName, const TDBTagColumn &column, TSQLDialect dialect);
enum class TColumnChange { Type, Nullability, Default, Kind /* computed or not, its expression, ON UPDATE */ };
// The statements that change one property of a column from current to wanted;
// empty when the engine cannot change it in place (SQLite rebuilds the table; Firebird
// keeps a column's character set and collation).
QStringList TagAlterColumnStatements(const QString &tableName, const TDBTagColumn &wanted, const TDBTagColumn &current,
                                     TColumnChange change, TSQLDialect dialect);
QString TagCreateIndexSQL(const QString &tableName, const TDBTagIndex &index, TSQLDialect dialect, const QString &tableOptions = {});
QString TagDropIndexSQL(const QString &tableName, const QString &indexName, TSQLDialect dialect);
QString TagAddForeignKeySQL(const QString &tableName, const TDBTagForeignKey &key, TSQLDialect dialect);
QString TagDropForeignKeySQL(const QString &tableName, const QString &constraintName, TSQLDialect dialect);
// included: the columns a PostgreSQL key index carries besides the key; options: its storage parameters.
QString TagAddPrimaryKeySQL(const QString &tableName, const QStringList &columns, TSQLDialect dialect, const QStringList &included = {},
                            const QStringList &options = {});
QString TagDropPrimaryKeySQL(const QString &tableName, const QString &constraintName, TSQLDialect dialect);
QString TagCheckClauseSQL(const TDBTagCheck &check, TSQLDialect dialect);
QString TagAddCheckSQL(const QString &tableName, const TDBTagCheck &check, TSQLDialect dialect);
QString TagDropConstraintSQL(const QString &tableName, const QString &constraintName, TSQLDialect dialect);
QString TagAddExclusionSQL(const QString &tableName, const TDBTagExclusion &exclusion, TSQLDialect dialect);
QString TagCreateTypeSQL(const TDBTagUserType &type, TSQLDialect dialect);
QString TagDropTypeSQL(const TDBTagUserType &type, TSQLDialect dialect);
// The statements that turn current into wanted in place; empty when the engine cannot (an
// enum's labels removed or reordered, a domain's base type or CHECKs changed, a composite).
QStringList TagAlterTypeStatements(const TDBTagUserType &wanted, const TDBTagUserType &current, TSQLDialect dialect);
QString TagCreateViewSQL(const QString &viewName, const QString &body, TSQLDialect dialect);
QString TagDropViewSQL(const QString &viewName, TSQLDialect dialect);

// ---- migration script ----

QString TagScriptSectionHeader(const QString &title);
// The tag swap of a created object's name: first source tag occurrence -> target tag.
QString TagSwapName(const QString &name, const TDBTagSide &source, const TDBTagSide &target);
// The name of an index or constraint created in the target: the source's with the
// target's tag, prefixed by the target table when several source tables share it,
// and short enough for Firebird.
QString TagTargetObjectName(const QString &name, bool shared, const QString &targetTable, const TDBTagSide &sourceSide,
                            const TDBTagSide &targetSide, TSQLDialect to);

// One step of the migration: the statements that mend one difference, in the order they run.
struct TTagScriptStep {
    int Section = 0;        // the script section, in running order
    int Diff = -1;          // the difference it mends
    QStringList Comments;   // "-- " lines written before it
    QStringList Statements; // each runs alone
    bool Commented = false; // written commented out, never run
};
// The steps in running order; createTables false leaves a placeholder for each missing
// table (CompleteTagCreateTables fills the script's in).
std::vector<TTagScriptStep> TagScriptSteps(const std::vector<TDBTagDiff> &diffs, const TDBTagSnapshot &source,
                                           const TDBTagSnapshot &target, const TDBTagSide &sourceSide,
                                           const TDBTagSide &targetSide, const TDBTagCompareOptions &options,
                                           bool createTables = true);
QString TagStepText(const TTagScriptStep &step);
QStringList TagRunnableStatements(const std::vector<TTagScriptStep> &steps);

// The script that brings the target in line with the source; missing tables
// stand as placeholders until CompleteTagCreateTables fills them in.
// Names of objects that exist in the target are written in the target's own
// spelling (Firebird folds unquoted names to upper case, PostgreSQL to lower).
QString BuildTagMigrationScript(const std::vector<TDBTagDiff> &diffs, const TDBTagSnapshot &source,
                                const TDBTagSnapshot &target, const TDBTagSide &sourceSide,
                                const TDBTagSide &targetSide, const TDBTagCompareOptions &options);
QString CompleteTagCreateTables(const QString &script, const std::vector<TDBTagDiff> &diffs,
                                const TDBTagSnapshot &source, const TDBTagSnapshot &target,
                                const TDBTagSide &sourceSide, const TDBTagSide &targetSide,
                                const TDBTagCompareOptions &options);
// A source table in the target dialect: types and defaults mapped, index and key
// names tag-swapped, references in the target's spelling. Warnings collect what
// could not be mapped.
TDBTagTable TagTableForTarget(const TDBTagTable &table, const TDBTagSnapshot &source, const TDBTagSnapshot &target,
                              const TDBTagSide &sourceSide, const TDBTagSide &targetSide, TSQLDialect to,
                              QStringList *warnings = nullptr);

} // namespace qv
