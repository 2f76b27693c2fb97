// The catalogue reader: one statement per object kind and dialect (tables,
// views, columns, keys, indexes, foreign keys, checks, routines, triggers,
// sequences, domains, enum types), each reading a whole schema at once or one
// table of it, returned as rows with fixed column names and as plain records.
// Every feature that reads a catalogue reads it here, so each reads the same
// facts the same way. A failed statement says so in its result.
#pragma once

#include "platform/SQLDialect.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace qv {

class TDBConnection;

// The statements' kinds and the columns of their rows. Every kind that belongs to
// a table starts with TABLE_SCHEMA and TABLE_NAME ('' where the engine has no
// schemas); flags are 1 or 0. Lists come by name; a table's rows come together, in
// the order of their position.
enum class TMetaKind {
    Tables,       // every table and view: TABLE_KIND (TABLE, PARTITIONED, FOREIGN, TEMPORARY, EXTERNAL,
                  // SYSTEM VERSIONED, VIRTUAL, VIEW, MATERIALIZED VIEW), TABLE_PARTITION, TABLE_SQL
                  // (SQLite: the CREATE statement), TABLE_DEFINITION (a view's body, when asked for);
                  // MySQL adds TABLE_COLLATION (the table's default collation)
    Views,        // the Tables statement for views alone
    TableFields,  // the columns of tables and views: COLUMN_NAME, COLUMN_POSITION (from 1),
                  // COLUMN_TYPENAME, COLUMN_TYPE, COLUMN_UDT, COLUMN_LENGTH, COLUMN_PRECISION,
                  // COLUMN_SCALE, COLUMN_TIME_PRECISION, COLUMN_NULLABLE, COLUMN_DEFAULT,
                  // COLUMN_IDENTITY, COLUMN_GENERATED, COLUMN_EXPRESSION, COLUMN_DOMAIN,
                  // COLUMN_DOMAIN_CHECK, COLUMN_EXTRA, COLUMN_COMMENT, COLUMN_KEY_POSITION,
                  // COLUMN_TYPE_KIND, COLUMN_TYPE_SCHEMA; Firebird adds its field codes (FB_*) and
                  // COLUMN_CHARSET (a text's character set other than the database's default),
                  // MySQL, PostgreSQL and Firebird COLUMN_COLLATION (the column's own collation)
    Indexes,      // one row per part: INDEX_NAME, INDEX_ISUNIQUE, INDEX_ISPK, INDEX_CONSTRAINT,
                  // INDEX_FOREIGN, INDEX_METHOD, INDEX_PARTIAL, INDEX_ACTIVE, INDEX_SQL,
                  // COLUMN_NAME (null for an expression), COLUMN_POSITION, COLUMN_DESCENDING,
                  // COLUMN_PREFIX, COLUMN_INCLUDED, COLUMN_EXPRESSION; PostgreSQL adds INDEX_PREDICATE,
                  // INDEX_EXCLUSION, COLUMN_OPCLASS, COLUMN_NULLS and COLUMN_COLLATION
    IndexFields,  // the Indexes statement for one index (the scope's Name)
    PrimaryKey,   // CONSTRAINT_NAME, COLUMN_NAME, COLUMN_POSITION in key order
    ForeignKeys,  // FKEY_NAME, FKEY_ID (SQLite's number of an unnamed key), COLUMN_NAME,
                  // COLUMN_POSITION, PKTABLE_SCHEMA, PKTABLE_NAME, PKCOLUMN_NAME,
                  // FKEY_UPDATE_RULE, FKEY_DELETE_RULE; one row per column
    Procedures,   // PROC_NAME; PROC_KIND ('FUNCTION', 'PROCEDURE') where functions are listed too;
                  // PostgreSQL also PROC_OID and PROC_ARGS (the identity argument list); where
                  // PROC_NAME is schema.name, PROC_SCHEMA and PROC_BASENAME hold the two apart
    DefaultSchema,// SCHEMA_NAME: the schema unqualified names resolve to
    Checks,       // CHECK_NAME, CHECK_CLAUSE, CHECK_COLUMN; SQLite, which keeps no list of
                  // them, gives each table's TABLE_SQL instead
    Triggers,     // TRIGGER_NAME, TRIGGER_TIMING, TRIGGER_EVENT, TRIGGER_TYPE (Firebird's code),
                  // TRIGGER_ACTIVE, TRIGGER_SQL (SQLite: the CREATE statement)
    Sequences,    // SEQUENCE_SCHEMA, SEQUENCE_NAME, SEQUENCE_INCREMENT, SEQUENCE_LAST,
                  // SEQUENCE_OWNED (the sequence of a column, which goes with its table)
    Domains,      // DOMAIN_SCHEMA, DOMAIN_NAME, DOMAIN_TYPE, DOMAIN_NULLABLE, DOMAIN_DEFAULT,
                  // DOMAIN_CHECK; Firebird adds its field codes (FB_*)
    EnumTypes,    // TYPE_SCHEMA, TYPE_NAME, ENUM_LABEL, ENUM_POSITION: one row per label
    ViewReads,    // the relations a view reads: TABLE_SCHEMA, TABLE_NAME (the view), READ_SCHEMA, READ_NAME
};
constexpr int MetaKindCount = int(TMetaKind::ViewReads) + 1;

// Where a statement looks. The schema is the database on MySQL; Firebird and
// SQLite have none (an attached SQLite database is named as the schema).
struct TCatalogScope {
    enum TSchemas {
        Default, // the schema unqualified names resolve to
        Named,   // Schema
        User,    // every schema but the engine's own (MySQL: the current database)
        Every    // every schema but the engine's own (MySQL too: every database)
    };
    TSchemas Schemas = Default;
    QString Schema;
    QString Table;          // one table, as the catalogue spells it; empty: every table
    QString Name;           // one object of the kind (an index, a trigger); empty: every one
    bool Definitions = false; // read view bodies too
    // The default schema when the caller has read it already: the statements then
    // name it rather than ask the server for it on every row, which on PostgreSQL
    // also keeps the server from reading the catalogue with parallel workers.
    QString Current;
    // Names and type names alone, for reading a large schema quickly: tables give
    // TABLE_SCHEMA, TABLE_NAME and TABLE_KIND, columns TABLE_SCHEMA, TABLE_NAME,
    // COLUMN_NAME, COLUMN_POSITION and COLUMN_TYPENAME; the records' other fields
    // stay empty. Columns may come in any order (unsorted on PostgreSQL).
    bool Brief = false;

    // A schema by name, the default one when the name is empty.
    static TCatalogScope Of(const QString &schema, const QString &table = QString(), const QString &name = QString());
    static TCatalogScope AllUser();
    static TCatalogScope Everywhere();
};

// An object the engine keeps but cannot read (SQLite's view over a dropped
// table, MariaDB's view over a dropped column): left out of a read of many, which
// names it here with the engine's message instead of failing whole.
struct TCatalogBroken {
    QString Schema, Name;
    QString Error;
};

// Rows of one catalogue query. Column lookups ignore case; a missing column
// reads as nullopt so callers can fall back to another name.
struct TMetaRows {
    bool Ok = true;
    QString Error;
    std::vector<TCatalogBroken> Broken;
    QStringList Columns;
    std::vector<QVariantList> Rows;

    int Column(const QString &name) const;
    std::optional<QVariant> Value(int row, const QString &name) const;
    // Text of a present, non-null value; empty otherwise.
    QString Text(int row, const QString &name) const;
    int Count() const { return int(Rows.size()); }
};

// ---- rows ----

// The statement of a kind for a scope, with "?" placeholders bound in the order
// that CatalogParamOrder gives ('S' schema, 'T' table, 'I' the object's name).
// Empty when the dialect reads that kind through the driver (sdStandard) or has
// no such objects.
QString CatalogSQL(TSQLDialect dialect, TMetaKind kind, const TCatalogScope &scope);
QString CatalogParamOrder(TSQLDialect dialect, TMetaKind kind, const TCatalogScope &scope);

// The statement of a kind as the explorer reads it: lists (tables, views,
// procedures) over every user schema, table kinds for one named schema and table.
QString MetaSQL(TSQLDialect dialect, TMetaKind kind);
QString MetaParamOrder(TSQLDialect dialect, TMetaKind kind);

// Runs any statement with positional values and collects every row.
TMetaRows RunCatalogQuery(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// Reads one kind for a scope; a statement the engine's version lacks is tried in
// its older form.
TMetaRows ReadCatalog(const QSqlDatabase &db, TSQLDialect dialect, TMetaKind kind, const TCatalogScope &scope);

// One row of a read handed to a visitor, valid while the visitor runs.
class TCatalogRow {
public:
    virtual ~TCatalogRow() = default;
    // The position of a column by name (case ignored), -1 when missing.
    int Column(const char *name) const;
    virtual QString Text(int column) const = 0; // empty for null or missing
    virtual bool IsNull(int column) const = 0;  // also true for a missing column
    // The same as UTF-8 bytes, without a copy where the row holds them so (the client
    // library's rows); valid until the next row. scratch holds them otherwise.
    virtual QByteArrayView Utf8(int column, QByteArray &scratch) const;
    QStringList Columns;
};
// Reads one kind for a scope row by row, for reads of many rows: PostgreSQL and
// MySQL hand their rows over in text form straight from the client library, with
// nothing stored or converted on the way; other engines through the driver.
// False with the error on failure; broken, when given, gets the objects left out.
bool VisitCatalog(const QSqlDatabase &db, TSQLDialect dialect, TMetaKind kind, const TCatalogScope &scope,
                  const std::function<void(const TCatalogRow &)> &visit, QString *error = nullptr,
                  std::vector<TCatalogBroken> *broken = nullptr);

struct TMetaArgs {
    QString Schema;
    QString Table;
    QString Index;
};
// Reads one kind on an open connection, scoped as MetaSQL is; Tables lists the
// tables alone, without the views, by schema, name and kind.
TMetaRows ReadMeta(const TDBConnection &conn, TMetaKind kind, const TMetaArgs &args = {});

// ---- records ----

enum class TCatalogTypeKind { Base, Array, Domain, Enum, Composite, Range, Other };

struct TCatalogType {
    QString Name;       // the base type as the catalogue names it ("character varying", "varchar", "NUMERIC")
    QString Text;       // the type as declared, in full ("character varying(40)", "varchar(40)", "NUMERIC(12,2)")
    QString Internal;   // the engine's own short name where it has one (PostgreSQL's "varchar", "_int4")
    int Length = 0;     // of a character or binary string; 0 when none
    int Precision = 0;  // of an exact number; 0 when none
    int Scale = 0;
    int TimePrecision = -1; // fractional digits of a time type; -1 when none
    TCatalogTypeKind Kind = TCatalogTypeKind::Base;
    QString Schema;     // the schema the type lives in
};

// Firebird's description of a field, from which its type is named.
struct TFirebirdField {
    int Type = 0, SubType = 0, Length = 0, CharLength = 0, Precision = 0, Scale = 0, Charset = 0;
    QString Dimensions; // array bounds ("1:5")
};

enum class TCatalogGenerated { None, Stored, Virtual, Computed /* storage not told */ };

// A table or a view.
struct TCatalogTable {
    QString Schema, Name;
    QString Kind = QStringLiteral("TABLE"); // TABLE_KIND
    bool Partition = false;
    QString Sql;        // SQLite: the CREATE TABLE or CREATE VIEW statement
    QString Definition; // a view's body as the engine keeps it (SQL Server: the CREATE VIEW statement)
    QString Collation;  // MySQL: the table's default collation
    QString Options;    // MySQL: its create options; PostgreSQL: its storage parameters, comma-separated
    QString Tablespace; // PostgreSQL: a tablespace other than the database's
    bool IsView() const;
};

struct TCatalogColumn {
    QString Schema, Table, Name;
    int Position = 0;
    TCatalogType Type;
    TFirebirdField Fb;
    bool Nullable = true;
    std::optional<QString> Default; // an SQL expression; none when the column has no default
    bool Identity = false;          // identity, serial or auto-increment
    TCatalogGenerated Generated = TCatalogGenerated::None;
    QString Expression;             // of a generated column
    QString OnUpdate;               // MySQL's ON UPDATE clause
    QString Domain;                 // the domain the column is declared with
    QString DomainCheck;            // Firebird: the domain's CHECK
    QString Comment;
    int KeyPosition = 0;            // SQLite: the place in the primary key, 0 outside it
    QString Collation;              // the column's own collation (MySQL, PostgreSQL, Firebird)
    QString CharacterSet;           // Firebird: a text's character set other than the database's default
};

struct TCatalogIndexPart {
    QString Column;      // empty for an expression
    QString Expression;
    bool Descending = false;
    int Prefix = 0;      // MySQL: the length of a prefix part
    bool Included = false; // carried, not searched on (PostgreSQL INCLUDE)
    // PostgreSQL: an operator class other than the type's default, the nulls' placement
    // where it is not the direction's own ("FIRST", "LAST"), a collation other than the column's.
    QString OperatorClass, Nulls, Collation;
};

struct TCatalogIndex {
    QString Schema, Table, Name;
    bool Unique = false, PrimaryKey = false;
    QString Constraint;  // the PRIMARY KEY or UNIQUE constraint the index belongs to
    QString ForeignKey;  // Firebird: the foreign key the index was made for
    QString Method;      // an access method other than the default B-tree
    bool Partial = false;
    QString Predicate;   // PostgreSQL: a partial index's condition
    bool Exclusion = false; // PostgreSQL: the index of an exclusion constraint
    bool Active = true;
    QString Sql;         // SQLite: the CREATE INDEX statement; empty for a key's own index
    std::vector<TCatalogIndexPart> Parts;
    QStringList Columns() const; // the named parts that are searched on, in key order
};

struct TCatalogKey {
    QString Schema, Table, Name;
    QStringList Columns;
};

struct TCatalogForeignKey {
    QString Schema, Table, Name;
    int Id = -1; // SQLite: the number of an unnamed key
    QStringList Columns;
    QString RefSchema, RefTable;
    QStringList RefColumns;
    QString OnUpdate, OnDelete; // as the engine names the rule
};

struct TCatalogCheck {
    QString Schema, Table, Name;
    QString Clause;   // as the engine gives it (with or without CHECK and parentheses)
    QString Column;   // of a column-level check
    QString TableSql; // SQLite: the CREATE TABLE statement the checks are written in
};

struct TCatalogRoutine {
    QString Listed;   // PROC_NAME, as the explorer lists it
    QString Schema, Name;
    bool Function = false;
    QString Kind;     // PROC_KIND as the engine names it
    QString Id;       // PostgreSQL: the oid of one overload
    QString Arguments;// PostgreSQL: the identity argument list
};

struct TCatalogTrigger {
    QString Schema, Table, Name;
    QString Timing, Event; // "BEFORE", "INSERT OR UPDATE"; empty where the engine does not tell
    int FbType = -1;       // Firebird's trigger type code
    bool Active = true;
    QString Sql;           // SQLite: the CREATE TRIGGER statement
};

struct TCatalogSequence {
    QString Schema, Name;
    QString Increment, Last;
    bool Owned = false; // belongs to a column and goes with its table
};

struct TCatalogDomain {
    QString Schema, Name;
    TCatalogType Type;
    TFirebirdField Fb;
    bool Nullable = true;
    std::optional<QString> Default;
    QString Check;
};

struct TCatalogEnumType {
    QString Schema, Name;
    QStringList Labels; // in their order
};

struct TCatalogViewRead {
    QString Schema, View;     // the view that reads
    QString ReadSchema, Read; // the table or view it reads
};

template <class T>
struct TCatalogList {
    bool Ok = true;
    QString Error;
    std::vector<TCatalogBroken> Broken;
    std::vector<T> Items;
};

TCatalogList<TCatalogTable> ReadCatalogTables(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope);
TCatalogList<TCatalogTable> ReadCatalogViews(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope);
TCatalogList<TCatalogColumn> ReadCatalogColumns(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope);
TCatalogList<TCatalogIndex> ReadCatalogIndexes(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope);
TCatalogList<TCatalogKey> ReadCatalogPrimaryKeys(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope);
TCatalogList<TCatalogForeignKey> ReadCatalogForeignKeys(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope);
TCatalogList<TCatalogCheck> ReadCatalogChecks(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope);
TCatalogList<TCatalogRoutine> ReadCatalogRoutines(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope);
TCatalogList<TCatalogTrigger> ReadCatalogTriggers(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope);
TCatalogList<TCatalogSequence> ReadCatalogSequences(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope);
TCatalogList<TCatalogDomain> ReadCatalogDomains(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope);
TCatalogList<TCatalogEnumType> ReadCatalogEnumTypes(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope);
TCatalogList<TCatalogViewRead> ReadCatalogViewReads(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope);
// The schema unqualified names resolve to ('' where the engine has none); nullopt with error on failure.
std::optional<QString> ReadDefaultSchema(const QSqlDatabase &db, TSQLDialect d, QString *error = nullptr);
// The character set of a text column that names none (Firebird's database default, "NONE" where it
// names none); '' where the engine sets it elsewhere; nullopt with error on failure.
std::optional<QString> ReadDefaultCharacterSet(const QSqlDatabase &db, TSQLDialect d, QString *error = nullptr);
// The database's page size in bytes (Firebird's, which bounds its index keys); 0 where the catalogue
// does not give it; nullopt with error on failure.
std::optional<int> ReadDatabasePageSize(const QSqlDatabase &db, TSQLDialect d, QString *error = nullptr);

// The same readers from the parsed rows of their kind.
std::vector<TCatalogTable> CatalogTables(const TMetaRows &rows);
std::vector<TCatalogColumn> CatalogColumns(const TMetaRows &rows, TSQLDialect d);
std::vector<TCatalogIndex> CatalogIndexes(const TMetaRows &rows);
std::vector<TCatalogKey> CatalogPrimaryKeys(const TMetaRows &rows);
std::vector<TCatalogForeignKey> CatalogForeignKeys(const TMetaRows &rows);

// Firebird's field codes as type text; charset 1 is OCTETS, dims the array bounds ("1:5").
QString FirebirdTypeText(int fieldType, int subType, int length, int charLength, int precision, int scale,
                         int charset = 0, const QString &dims = QString());
// Firebird's encoding of table trigger types (1 + phase, then two bits per further
// event) as text ("BEFORE INSERT OR UPDATE"); empty for a code that is none of them.
QString FirebirdTriggerTiming(int code);

// ---- the schema compare's snapshot ----

// The statements the schema compare reads one side with where it needs more than
// a kind of the reader gives, each over one whole schema ("?" is the schema,
// bound, never spliced in); the other kinds it reads through ReadCatalog on
// Catalog's statements, over the side's schema where SchemaBound. Columns, where
// given (SQL Server), has the TableFields kind's columns; Checks (PostgreSQL) the
// Checks kind's with CHECK_KIND ('c', or 'x' for an exclusion).
struct TCatalogSnapshotSQL {
    QString Columns, Checks;
    // The types the schema defines (PostgreSQL): TYPNAME TYPKIND ITEM ITEMTYPE NOTNULL DEFVAL, an
    // enum's label, a composite's field or a domain's CHECK a row; its functions' names as kind 'f'.
    QString Types;
    bool SchemaBound = false;
    // The engine whose catalogue kinds are read (PostgreSQL's for the catalogue form read through it).
    TSQLDialect Catalog = sdPostgreSQL;
};
TCatalogSnapshotSQL CatalogSnapshotSQL(TSQLDialect dialect);

// One table as the catalogue describes it, for the query builder.
struct TCatalogField {
    QString Name;
    QString TypeName;
    bool Nullable = true;
};
struct TCatalogTableInfo {
    QString Schema;
    QString Name;
    std::vector<TCatalogField> Fields;
    QStringList PrimaryKey;
    std::vector<TCatalogForeignKey> ForeignKeys;
};
// Fields, primary key and foreign keys of one table; nullopt with error on failure.
std::optional<TCatalogTableInfo> ReadTableInfo(const TDBConnection &conn, const QString &schema, const QString &table,
                                               QString *error = nullptr);

} // namespace qv
