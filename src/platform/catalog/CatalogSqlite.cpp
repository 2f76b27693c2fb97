// SQLite's catalogue: sqlite_master and the table-valued pragmas, which take the
// table (and an attached database) as their arguments.
#include "platform/catalog/CatalogStatements.h"

namespace qv::catalog {

namespace {

#define SQLITE_USER_TABLE "m.type='table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"

#define SQLITE_RELATIONS                                                                                               \
    "SELECT '' AS TABLE_SCHEMA, m.name AS TABLE_NAME, CASE WHEN m.type='view' THEN 'VIEW'"                              \
    " WHEN m.sql LIKE 'CREATE VIRTUAL%' THEN 'VIRTUAL' ELSE 'TABLE' END AS TABLE_KIND, 0 AS TABLE_PARTITION,"           \
    " m.sql AS TABLE_SQL, {DEF} AS TABLE_DEFINITION FROM {M} m WHERE m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND "
#define SQLITE_VIEW_BODY "CASE WHEN m.type='view' THEN m.sql END"

const TStatement Tables{SQLITE_RELATIONS "m.type IN ('table','view')", nullptr, "m.name", "m.name", "m.name", SQLITE_VIEW_BODY,
                        nullptr,
                        "SELECT '' AS TABLE_SCHEMA, m.name AS TABLE_NAME, CASE WHEN m.type='view' THEN 'VIEW'"
                        " WHEN m.sql LIKE 'CREATE VIRTUAL%' THEN 'VIRTUAL' ELSE 'TABLE' END AS TABLE_KIND FROM {M} m"
                        " WHERE m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND m.type IN ('table','view')", "m.name"};
const TStatement Views{SQLITE_RELATIONS "m.type='view'", nullptr, "m.name", "m.name", "m.name", SQLITE_VIEW_BODY};

// The extended list names generated columns too (hidden 2 and 3); hidden 1 is a
// virtual table's own column. {REL} picks the relations: tables and views, or
// either alone where a view that no longer compiles would fail the whole read. A lone INTEGER PRIMARY KEY declared AUTOINCREMENT
// counts as an identity.
const TStatement Columns{
    "SELECT '' AS TABLE_SCHEMA, m.name AS TABLE_NAME, p.name AS COLUMN_NAME, p.cid+1 AS COLUMN_POSITION,"
    " p.type AS COLUMN_TYPENAME, p.type AS COLUMN_TYPE, NULL AS COLUMN_UDT, 0 AS COLUMN_LENGTH, 0 AS COLUMN_PRECISION,"
    " 0 AS COLUMN_SCALE, -1 AS COLUMN_TIME_PRECISION, CASE WHEN p.\"notnull\"=0 THEN 1 ELSE 0 END AS COLUMN_NULLABLE,"
    " p.dflt_value AS COLUMN_DEFAULT,"
    " CASE WHEN p.pk=1 AND upper(p.type)='INTEGER' AND instr(upper(m.sql),'AUTOINCREMENT')>0 THEN 1 ELSE 0 END"
    " AS COLUMN_IDENTITY, CASE p.hidden WHEN 2 THEN 'VIRTUAL' WHEN 3 THEN 'STORED' ELSE '' END AS COLUMN_GENERATED,"
    " NULL AS COLUMN_EXPRESSION, NULL AS COLUMN_DOMAIN, NULL AS COLUMN_DOMAIN_CHECK, NULL AS COLUMN_EXTRA,"
    " NULL AS COLUMN_COMMENT, p.pk AS COLUMN_KEY_POSITION, NULL AS COLUMN_TYPE_KIND, NULL AS COLUMN_TYPE_SCHEMA"
    " FROM {M} m JOIN pragma_table_xinfo(m.name{PS}) p"
    " WHERE {REL} AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND p.hidden<>1",
    nullptr, "m.name", "p.name", "m.name, p.cid", nullptr, nullptr,
    // The brief read lists the tables and views too, in one pass: each with its type as
    // SQLite names it ('table', 'view') and its columns in position order, a relation
    // without a column as one row whose column is null. Nothing per row that the reader
    // does not need: the catalogue's own lookups are most of the time.
    "SELECT m.name AS TABLE_NAME, m.type AS TABLE_KIND, p.name AS COLUMN_NAME, p.type AS COLUMN_TYPENAME"
    " FROM {M} m LEFT JOIN pragma_table_xinfo(m.name{PS}) p ON p.hidden<>1"
    " WHERE {REL} AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"};

// Only the key parts of each index (the extended list names the row id too); an
// index of a key or unique constraint has no text of its own. The text comes by a
// join, for which SQLite makes an index of its own: a subquery for each row went
// through the whole catalogue, seconds for a few thousand tables.
const TStatement Indexes{
    "SELECT '' AS TABLE_SCHEMA, m.name AS TABLE_NAME, il.name AS INDEX_NAME, il.\"unique\" AS INDEX_ISUNIQUE,"
    " CASE WHEN upper(il.origin)='PK' THEN 1 ELSE 0 END AS INDEX_ISPK,"
    " CASE WHEN il.origin IN ('u','pk') THEN il.name END AS INDEX_CONSTRAINT, NULL AS INDEX_FOREIGN,"
    " NULL AS INDEX_METHOD, il.partial AS INDEX_PARTIAL, 1 AS INDEX_ACTIVE,"
    " x.sql AS INDEX_SQL,"
    " ii.name AS COLUMN_NAME, ii.seqno+1 AS COLUMN_POSITION, ii.\"desc\" AS COLUMN_DESCENDING, 0 AS COLUMN_PREFIX,"
    " 0 AS COLUMN_INCLUDED, NULL AS COLUMN_EXPRESSION"
    " FROM {M} m JOIN pragma_index_list(m.name{PS}) il JOIN pragma_index_xinfo(il.name{PS}) ii"
    " LEFT JOIN {M} x ON x.type='index' AND x.name=il.name"
    " WHERE " SQLITE_USER_TABLE " AND ii.key=1",
    nullptr, "m.name", "il.name", "m.name, il.seq DESC, ii.seqno"};

// An INTEGER PRIMARY KEY has no index of its own: the key comes from the column list.
const TStatement PrimaryKey{
    "SELECT '' AS TABLE_SCHEMA, m.name AS TABLE_NAME, NULL AS CONSTRAINT_NAME, p.name AS COLUMN_NAME,"
    " p.pk AS COLUMN_POSITION FROM {M} m JOIN pragma_table_info(m.name{PS}) p WHERE " SQLITE_USER_TABLE " AND p.pk>0",
    nullptr, "m.name", "p.name", "m.name, p.pk"};

// Keys have no names: their number tells them apart.
const TStatement ForeignKeys{
    "SELECT '' AS TABLE_SCHEMA, m.name AS TABLE_NAME, NULL AS FKEY_NAME, fk.id AS FKEY_ID, fk.\"from\" AS COLUMN_NAME,"
    " fk.seq+1 AS COLUMN_POSITION, '' AS PKTABLE_SCHEMA, fk.\"table\" AS PKTABLE_NAME, fk.\"to\" AS PKCOLUMN_NAME,"
    " fk.on_update AS FKEY_UPDATE_RULE, fk.on_delete AS FKEY_DELETE_RULE"
    " FROM {M} m JOIN pragma_foreign_key_list(m.name{PS}) fk WHERE " SQLITE_USER_TABLE,
    nullptr, "m.name", "fk.id", "m.name, fk.id, fk.seq"};

const TStatement Procedures{"SELECT NULL AS PROC_NAME WHERE 0", nullptr, nullptr, nullptr, nullptr};

const TStatement DefaultSchema{"SELECT '' AS SCHEMA_NAME", nullptr, nullptr, nullptr, nullptr};

// SQLite keeps no list of CHECKs: they are read from the stored CREATE TABLE.
const TStatement Checks{
    "SELECT '' AS TABLE_SCHEMA, m.name AS TABLE_NAME, NULL AS CHECK_NAME, NULL AS CHECK_CLAUSE, NULL AS CHECK_COLUMN,"
    " m.sql AS TABLE_SQL FROM {M} m WHERE " SQLITE_USER_TABLE,
    nullptr, "m.name", nullptr, "m.name"};

const TStatement Triggers{
    "SELECT '' AS TABLE_SCHEMA, m.tbl_name AS TABLE_NAME, m.name AS TRIGGER_NAME, '' AS TRIGGER_TIMING,"
    " '' AS TRIGGER_EVENT, NULL AS TRIGGER_TYPE, 1 AS TRIGGER_ACTIVE, m.sql AS TRIGGER_SQL"
    " FROM {M} m WHERE m.type='trigger'",
    nullptr, "m.tbl_name", "m.name", "m.name"};

} // namespace

const TEngine SqliteCatalog{
    {&Tables, &Views, &Columns, &Indexes, &Indexes, &PrimaryKey, &ForeignKeys, &Procedures, &DefaultSchema, &Checks,
     &Triggers, nullptr, nullptr, nullptr},
    nullptr, nullptr};

} // namespace qv::catalog
