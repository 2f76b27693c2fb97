// SQL Server's catalogue: the sys views, with INFORMATION_SCHEMA where it names
// what sys would need several joins for.
#include "platform/catalog/CatalogStatements.h"

namespace qv::catalog {

namespace {

// The text stops after IN, so a use must follow it directly with a bracketed list of type codes,
// which the compiler joins on as one literal. Each code other than V comes out as TABLE, so a
// further kind of object added to a list needs its own WHEN.
#define MS_RELATIONS                                                                                                   \
    "SELECT s.name AS TABLE_SCHEMA, o.name AS TABLE_NAME, CASE o.type WHEN 'V' THEN 'VIEW' ELSE 'TABLE' END AS TABLE_KIND," \
    " 0 AS TABLE_PARTITION, NULL AS TABLE_SQL, {DEF} AS TABLE_DEFINITION FROM sys.objects o"                           \
    " JOIN sys.schemas s ON s.schema_id=o.schema_id WHERE o.is_ms_shipped=0 AND o.type IN "
// Goes in for {DEF} when bodies are asked for. The CASE has no ELSE, so a table gets a null body;
// a view created WITH ENCRYPTION gives null as well.
#define MS_VIEW_BODY "CASE WHEN o.type='V' THEN OBJECT_DEFINITION(o.object_id) END"

// Views are listed along with the tables, and TABLE_KIND tells them apart. A relation is its own
// object here, so the scope's table and the scope's name are both compared with o.name.
const TStatement Tables{MS_RELATIONS "('U','V')", "s.name", "o.name", "o.name", "s.name, o.name", MS_VIEW_BODY};
// Shares the SELECT list of Tables, so both kinds return the same columns; only the type list is
// narrower.
const TStatement Views{MS_RELATIONS "('V')", "s.name", "o.name", "o.name", "s.name, o.name", MS_VIEW_BODY};

// INFORMATION_SCHEMA gives names but no object id. QUOTENAME keeps a name with a dot in one part:
// schema dbo and table a.b become [dbo].[a.b], where the bare text would be taken for three parts.
// It needs the alias c in the statement around it.
#define MS_OBJECT "OBJECT_ID(QUOTENAME(c.TABLE_SCHEMA) + '.' + QUOTENAME(c.TABLE_NAME))"
// The type is put together from its parts: varchar with length 50 gives VARCHAR(50), length -1
// gives VARCHAR(MAX), decimal with 10 and 2 gives DECIMAL(10,2). An int has a null length, which
// fails both comparisons, and so stays INT. COLUMN_LENGTH is 0 for MAX as for types without a
// length. The LEFT JOIN keeps ordinary columns, whose COLUMN_GENERATED is then empty. The brief
// form repeats the order because a null BriefOrder would leave the rows in the engine's own.
const TStatement Columns{
    "SELECT c.TABLE_SCHEMA, c.TABLE_NAME, c.COLUMN_NAME, c.ORDINAL_POSITION AS COLUMN_POSITION,"
    " c.DATA_TYPE AS COLUMN_TYPENAME,"
    " UPPER(c.DATA_TYPE) + CASE WHEN c.CHARACTER_MAXIMUM_LENGTH = -1 THEN '(MAX)'"
    " WHEN c.CHARACTER_MAXIMUM_LENGTH > 0 THEN '(' + CAST(c.CHARACTER_MAXIMUM_LENGTH AS VARCHAR) + ')'"
    " WHEN c.DATA_TYPE IN ('numeric','decimal') THEN '(' + CAST(c.NUMERIC_PRECISION AS VARCHAR) + ','"
    " + CAST(c.NUMERIC_SCALE AS VARCHAR) + ')' ELSE '' END AS COLUMN_TYPE, NULL AS COLUMN_UDT,"
    " CASE WHEN c.CHARACTER_MAXIMUM_LENGTH > 0 THEN c.CHARACTER_MAXIMUM_LENGTH ELSE 0 END AS COLUMN_LENGTH,"
    " CASE WHEN c.DATA_TYPE IN ('decimal','numeric') THEN c.NUMERIC_PRECISION ELSE 0 END AS COLUMN_PRECISION,"
    " CASE WHEN c.DATA_TYPE IN ('decimal','numeric') THEN c.NUMERIC_SCALE ELSE 0 END AS COLUMN_SCALE,"
    " COALESCE(c.DATETIME_PRECISION, -1) AS COLUMN_TIME_PRECISION,"
    " CASE c.IS_NULLABLE WHEN 'YES' THEN 1 ELSE 0 END AS COLUMN_NULLABLE, c.COLUMN_DEFAULT,"
    " COLUMNPROPERTY(" MS_OBJECT ", c.COLUMN_NAME, 'IsIdentity') AS COLUMN_IDENTITY,"
    " CASE WHEN cc.is_persisted=1 THEN 'STORED' WHEN cc.object_id IS NOT NULL THEN 'VIRTUAL' ELSE '' END AS COLUMN_GENERATED,"
    " cc.definition AS COLUMN_EXPRESSION, c.DOMAIN_NAME AS COLUMN_DOMAIN, NULL AS COLUMN_DOMAIN_CHECK, NULL AS COLUMN_EXTRA,"
    " NULL AS COLUMN_COMMENT, 0 AS COLUMN_KEY_POSITION, NULL AS COLUMN_TYPE_KIND, c.DOMAIN_SCHEMA AS COLUMN_TYPE_SCHEMA"
    " FROM INFORMATION_SCHEMA.COLUMNS c LEFT JOIN sys.computed_columns cc ON cc.object_id=" MS_OBJECT
    " AND cc.name=c.COLUMN_NAME WHERE 1=1",
    "c.TABLE_SCHEMA", "c.TABLE_NAME", "c.COLUMN_NAME", "c.TABLE_SCHEMA, c.TABLE_NAME, c.ORDINAL_POSITION", nullptr, nullptr,
    "SELECT c.TABLE_SCHEMA, c.TABLE_NAME, c.COLUMN_NAME, c.ORDINAL_POSITION AS COLUMN_POSITION,"
    " c.DATA_TYPE AS COLUMN_TYPENAME FROM INFORMATION_SCHEMA.COLUMNS c"
    " WHERE 1=1", "c.TABLE_SCHEMA, c.TABLE_NAME, c.ORDINAL_POSITION"};

// An included column is carried, not searched on; it has no key ordinal.
const TStatement Indexes{
    "SELECT s.name AS TABLE_SCHEMA, t.name AS TABLE_NAME, i.name AS INDEX_NAME, CAST(i.is_unique AS INT) AS INDEX_ISUNIQUE,"
    " CAST(i.is_primary_key AS INT) AS INDEX_ISPK,"
    " CASE WHEN i.is_unique_constraint = 1 OR i.is_primary_key = 1 THEN i.name END AS INDEX_CONSTRAINT,"
    " NULL AS INDEX_FOREIGN, NULL AS INDEX_METHOD, CAST(i.has_filter AS INT) AS INDEX_PARTIAL,"
    " CASE WHEN i.is_disabled = 1 THEN 0 ELSE 1 END AS INDEX_ACTIVE, NULL AS INDEX_SQL, c.name AS COLUMN_NAME,"
    " CASE WHEN ic.key_ordinal > 0 THEN ic.key_ordinal ELSE ic.index_column_id END AS COLUMN_POSITION,"
    " CAST(ic.is_descending_key AS INT) AS COLUMN_DESCENDING, 0 AS COLUMN_PREFIX,"
    " CAST(ic.is_included_column AS INT) AS COLUMN_INCLUDED, NULL AS COLUMN_EXPRESSION"
    " FROM sys.indexes i JOIN sys.index_columns ic ON ic.object_id=i.object_id AND ic.index_id=i.index_id"
    " JOIN sys.columns c ON c.object_id=i.object_id AND c.column_id=ic.column_id"
    " JOIN sys.tables t ON t.object_id=i.object_id JOIN sys.schemas s ON s.schema_id=t.schema_id"
    " WHERE i.name IS NOT NULL",
    "s.name", "t.name", "i.name", "s.name, t.name, i.name, ic.is_included_column, ic.key_ordinal, ic.index_column_id"};

// One row for each key column, numbered by its place in the key and not in the table: PRIMARY KEY
// (b, a) gives b 1 and a 2. Constraint names are unique within a schema, so name and schema are
// enough for the join.
const TStatement PrimaryKey{
    "SELECT c.TABLE_SCHEMA, c.TABLE_NAME, c.CONSTRAINT_NAME, k.COLUMN_NAME, k.ORDINAL_POSITION AS COLUMN_POSITION"
    " FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS c JOIN INFORMATION_SCHEMA.KEY_COLUMN_USAGE k"
    " ON k.CONSTRAINT_NAME=c.CONSTRAINT_NAME AND k.CONSTRAINT_SCHEMA=c.CONSTRAINT_SCHEMA"
    " WHERE c.CONSTRAINT_TYPE='PRIMARY KEY'",
    "c.TABLE_SCHEMA", "c.TABLE_NAME", "c.CONSTRAINT_NAME", "c.TABLE_SCHEMA, c.TABLE_NAME, k.ORDINAL_POSITION"};

// In these views the parent is the table that holds the key, and the referenced one is its target.
// A key over two columns gives two rows, and constraint_column_id pairs each column with its
// counterpart. The rules come as the server spells them, with an underscore, as in NO_ACTION or
// SET_NULL.
const TStatement ForeignKeys{
    "SELECT s.name AS TABLE_SCHEMA, t.name AS TABLE_NAME, fk.name AS FKEY_NAME, NULL AS FKEY_ID, pc.name AS COLUMN_NAME,"
    " fc.constraint_column_id AS COLUMN_POSITION, rs.name AS PKTABLE_SCHEMA, rt.name AS PKTABLE_NAME,"
    " rc.name AS PKCOLUMN_NAME, fk.update_referential_action_desc AS FKEY_UPDATE_RULE,"
    " fk.delete_referential_action_desc AS FKEY_DELETE_RULE FROM sys.foreign_keys fk"
    " JOIN sys.tables t ON t.object_id=fk.parent_object_id JOIN sys.schemas s ON s.schema_id=t.schema_id"
    " JOIN sys.foreign_key_columns fc ON fc.constraint_object_id=fk.object_id"
    " JOIN sys.columns pc ON pc.object_id=fc.parent_object_id AND pc.column_id=fc.parent_column_id"
    " JOIN sys.tables rt ON rt.object_id=fk.referenced_object_id JOIN sys.schemas rs ON rs.schema_id=rt.schema_id"
    " JOIN sys.columns rc ON rc.object_id=fc.referenced_object_id AND rc.column_id=fc.referenced_column_id WHERE 1=1",
    "s.name", "t.name", "fk.name", "s.name, t.name, fk.name, fc.constraint_column_id"};

// PROC_NAME carries the schema, as in dbo.Load, but the scope's name is compared with the bare
// name. The schema expression is written out again because a WHERE cannot use a SELECT alias.
// Order 1 sorts by the first column, the qualified name.
const TStatement Procedures{
    "SELECT SCHEMA_NAME(schema_id) + '.' + name AS PROC_NAME, SCHEMA_NAME(schema_id) AS PROC_SCHEMA, name AS PROC_BASENAME"
    " FROM sys.procedures WHERE 1=1",
    "SCHEMA_NAME(schema_id)", nullptr, "name", "1"};

// Without an argument SCHEMA_NAME gives the caller's default schema. It is one row, so there is
// nothing to compare or sort.
const TStatement DefaultSchema{"SELECT SCHEMA_NAME() AS SCHEMA_NAME", nullptr, nullptr, nullptr, nullptr};

// The server keeps each check's text, so CHECK_CLAUSE is filled and TABLE_SQL stays null, the
// reverse of the SQLite statement.
const TStatement Checks{
    "SELECT s.name AS TABLE_SCHEMA, t.name AS TABLE_NAME, cc.name AS CHECK_NAME, cc.definition AS CHECK_CLAUSE,"
    " NULL AS CHECK_COLUMN, NULL AS TABLE_SQL FROM sys.check_constraints cc JOIN sys.tables t ON t.object_id=cc.parent_object_id"
    " JOIN sys.schemas s ON s.schema_id=t.schema_id WHERE 1=1",
    "s.name", "t.name", "cc.name", "s.name, t.name, cc.name"};

// The join to sys.tables leaves out database triggers and those on views. TRIGGER_ACTIVE turns
// is_disabled round, so 1 means that the trigger fires. The event is left empty and the body null.
const TStatement Triggers{
    "SELECT s.name AS TABLE_SCHEMA, t.name AS TABLE_NAME, tr.name AS TRIGGER_NAME,"
    " CASE WHEN tr.is_instead_of_trigger=1 THEN 'INSTEAD OF' ELSE 'AFTER' END AS TRIGGER_TIMING, '' AS TRIGGER_EVENT,"
    " NULL AS TRIGGER_TYPE, CASE WHEN tr.is_disabled=1 THEN 0 ELSE 1 END AS TRIGGER_ACTIVE, NULL AS TRIGGER_SQL"
    " FROM sys.triggers tr JOIN sys.tables t ON t.object_id=tr.parent_id JOIN sys.schemas s ON s.schema_id=t.schema_id"
    " WHERE 1=1",
    "s.name", "t.name", "tr.name", "s.name, t.name, tr.name"};

// Both numbers travel as text, since a sequence may be a decimal of up to 38 digits, more than a
// 64-bit integer holds; 40 characters take the digits and a sign.
const TStatement Sequences{
    "SELECT SCHEMA_NAME(schema_id) AS SEQUENCE_SCHEMA, name AS SEQUENCE_NAME,"
    " CAST(increment AS VARCHAR(40)) AS SEQUENCE_INCREMENT, CAST(current_value AS VARCHAR(40)) AS SEQUENCE_LAST,"
    " 0 AS SEQUENCE_OWNED FROM sys.sequences WHERE 1=1",
    "SCHEMA_NAME(schema_id)", nullptr, "name", "name"};

} // namespace

// The place in this list is the TMetaKind, so the entries must keep that enum's order. Indexes
// serves two kinds, and the last two have no statement here. In the last condition %1 stands for a
// kind's schema column, such as s.name.
const TEngine SqlServerCatalog{
    {&Tables, &Views, &Columns, &Indexes, &Indexes, &PrimaryKey, &ForeignKeys, &Procedures, &DefaultSchema, &Checks,
     &Triggers, &Sequences, nullptr, nullptr},
    "SCHEMA_NAME()",
    "%1 NOT IN ('sys','INFORMATION_SCHEMA')"};


// The schema compare's statements, each over one schema: see TCatalogSnapshotSQL.
TCatalogSnapshotSQL SqlServerSnapshotSQL()
{
    TCatalogSnapshotSQL s;
    // The statement below has a single ? for the schema, through the expression that follows.
    s.SchemaBound = true;
    // An empty or null schema falls back to the connection's default: 'sales' stays sales, while
    // '' becomes null in NULLIF and COALESCE then takes SCHEMA_NAME().
    const QString schema = QStringLiteral("COALESCE(NULLIF(?,''),SCHEMA_NAME())");
    // The type CASE is the same as in Columns above; changing one alone would make the two reads
    // spell the same type differently. TABLE_SCHEMA is not returned because the rows all belong to
    // one schema.
    s.Columns = QStringLiteral(
        "SELECT c.TABLE_NAME AS TABLE_NAME, c.COLUMN_NAME AS COLUMN_NAME, c.ORDINAL_POSITION AS COLUMN_POSITION,"
        " UPPER(c.DATA_TYPE) + CASE WHEN c.CHARACTER_MAXIMUM_LENGTH = -1 THEN '(MAX)'"
        " WHEN c.CHARACTER_MAXIMUM_LENGTH > 0 THEN '(' + CAST(c.CHARACTER_MAXIMUM_LENGTH AS VARCHAR) + ')'"
        " WHEN c.DATA_TYPE IN ('numeric','decimal') THEN '(' + CAST(c.NUMERIC_PRECISION AS VARCHAR) + ','"
        " + CAST(c.NUMERIC_SCALE AS VARCHAR) + ')' ELSE '' END AS COLUMN_TYPE,"
        " CASE c.IS_NULLABLE WHEN 'YES' THEN 1 ELSE 0 END AS COLUMN_NULLABLE, c.COLUMN_DEFAULT AS COLUMN_DEFAULT,"
        " COLUMNPROPERTY(OBJECT_ID(QUOTENAME(c.TABLE_SCHEMA) + '.' + QUOTENAME(c.TABLE_NAME)), c.COLUMN_NAME,"
        " 'IsIdentity') AS COLUMN_IDENTITY,"
        // A computed column is told, its storage and expression not read: the reader's kind gives
        // them, which the compare would then write back untried on this engine.
        " CASE WHEN COLUMNPROPERTY(OBJECT_ID(QUOTENAME(c.TABLE_SCHEMA) + '.' + QUOTENAME(c.TABLE_NAME)), c.COLUMN_NAME,"
        " 'IsComputed')=1 THEN 'COMPUTED' ELSE '' END AS COLUMN_GENERATED FROM INFORMATION_SCHEMA.COLUMNS c"
        " WHERE c.TABLE_SCHEMA=%1 ORDER BY c.TABLE_NAME, c.ORDINAL_POSITION").arg(schema);
    return s;
}

} // namespace qv::catalog
