// The tag-based schema compare: snapshots of two live schemas whose table
// names carry a prefix and/or suffix tag around a common logical name, the
// difference engine that pairs them by logical name, the DDL of each
// difference per dialect and the migration script. Plain QtCore logic; the
// dialog lives in DBTagCompareDialog.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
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
};

struct TDBTagIndex {
    QString Name;
    bool IsUnique = false;
    bool IsPrimaryKey = false;
    QStringList Columns; // in key order
};

struct TDBTagForeignKey {
    QString Name;
    QStringList Columns;
    QString RefLogicalTable;
    QString RefPhysicalTable;
    QStringList RefColumns;
    QString OnDelete;
    QString OnUpdate;
};

struct TDBTagTable {
    QString LogicalName;
    QString PhysicalName;
    std::vector<TDBTagColumn> Columns;
    std::vector<TDBTagIndex> Indexes;
    std::vector<TDBTagForeignKey> ForeignKeys;
};

// One side's schema as read. A read that fails is never a short schema: Ok is
// false, Error says why and Tables is empty.
struct TDBTagSnapshot {
    bool Ok = true;
    bool Cancelled = false;
    QString Error;
    TSQLDialect Dialect = sdStandard;
    std::vector<TDBTagTable> Tables;
    int QueryCount = 0; // catalogue statements sent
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

// The statements of one dialect; "?" is the schema (bound, never spliced in).
struct TDBTagCatalogSQL {
    QString Tables, Columns, Indexes, ForeignKeys;
    // Tried when Columns fails: the column list of engines without identity columns
    // (Firebird before 3, InterBase).
    QString ColumnsFallback;
    bool SchemaBound = false;
};
TDBTagCatalogSQL TagCatalogSQL(TSQLDialect dialect);
// Firebird's type codes as type text.
QString FirebirdTypeText(int fieldType, int subType, int length, int charLength, int precision, int scale);
// The table list, columns, indexes and foreign keys of one side, on the calling thread.
TDBTagSnapshot ReadSchemaSnapshot(const TDBTagSide &side, const TDBTagReadControl *control = nullptr,
                                  TDBTagReadParts parts = TDBTagReadParts::All);

// ---- differences ----

enum TDBTagDiffKind {
    dkTableMissing, dkTableExtra, dkColumnMissing, dkColumnExtra, dkColumnTypeDiff,
    dkIndexMissing, dkIndexExtra, dkForeignKeyMissing, dkForeignKeyExtra
};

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

QString NormalizeDataType(const QString &type);
// A type text of a dialect in the spelling shared by every dialect (INT4 and
// INT(11) -> INTEGER, DATETIME -> TIMESTAMP...); texts it does not know stay
// as NormalizeDataType leaves them.
QString CanonicalDataType(const QString &type, TSQLDialect dialect);
// A type read under one dialect as the target dialect writes it; unmapped
// (the text is kept) when the target has no equivalent.
QString MapDataType(const QString &type, TSQLDialect from, TSQLDialect to, bool *unmapped = nullptr);
// A default expression carried across dialects; empty with dropped set when it
// is not a plain literal the target understands.
QString MapDefaultValue(const QString &value, TSQLDialect from, TSQLDialect to, bool *dropped = nullptr);
QString IndexMatchKey(const TDBTagIndex &index);
QString ForeignKeyMatchKey(const TDBTagForeignKey &key);
std::vector<TDBTagDiff> CompareTagSchemas(const TDBTagSnapshot &source, const TDBTagSnapshot &target,
                                          const TDBTagSide &targetSide, const TDBTagCompareOptions &options);
// The caption of a kind in the difference list ("[T] MISSING"...) and its class: 0 missing, 1 extra, 2 differs.
QString TagDiffCaption(TDBTagDiffKind kind);
int TagDiffClass(TDBTagDiffKind kind);

// ---- DDL statements ----

QString TagQuoteIdent(const QString &name, TSQLDialect dialect);
QString TagColumnListSQL(const QStringList &names, TSQLDialect dialect);
QString TagColumnDefSQL(const TDBTagColumn &column, TSQLDialect dialect, bool createTable);
QString TagFKRuleSQL(const QString &rule);
QString TagCreateTableSQL(const TDBTagTable &table, const QString &tableName, TSQLDialect dialect);
QString TagDropTableSQL(const QString &tableName, TSQLDialect dialect);
QString TagAddColumnSQL(const QString &tableName, const TDBTagColumn &column, TSQLDialect dialect);
QString TagDropColumnSQL(const QString &tableName, const QString &columnName, TSQLDialect dialect);
QString TagAlterColumnSQL(const QString &tableName, const TDBTagColumn &column, TSQLDialect dialect);
QString TagCreateIndexSQL(const QString &tableName, const TDBTagIndex &index, TSQLDialect dialect);
QString TagDropIndexSQL(const QString &tableName, const QString &indexName, TSQLDialect dialect);
QString TagAddForeignKeySQL(const QString &tableName, const TDBTagForeignKey &key, TSQLDialect dialect);
QString TagDropForeignKeySQL(const QString &tableName, const QString &constraintName, TSQLDialect dialect);

// ---- migration script ----

QString TagScriptSectionHeader(const QString &title);
QString TagDialectLabel(TSQLDialect dialect);
// The tag swap of a created object's name: first source tag occurrence -> target tag.
QString TagSwapName(const QString &name, const TDBTagSide &source, const TDBTagSide &target);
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
