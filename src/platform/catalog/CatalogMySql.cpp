// MySQL's and MariaDB's catalogue: information_schema, where the schema is the database.
#include "platform/catalog/CatalogStatements.h"

namespace qv::catalog {

namespace {

// A MEMORY table's engine is an option of its own: its rows do not outlive the server and its
// indexes hash by default. Any other engine is written as InnoDB, which holds what they hold.
#define MY_RELATIONS                                                                                                   \
    "SELECT t.TABLE_SCHEMA, t.TABLE_NAME, CASE t.TABLE_TYPE WHEN 'BASE TABLE' THEN 'TABLE' WHEN 'SYSTEM VIEW' THEN 'VIEW'" \
    " ELSE t.TABLE_TYPE END AS TABLE_KIND, 0 AS TABLE_PARTITION, NULL AS TABLE_SQL, {DEF} AS TABLE_DEFINITION,"         \
    " t.TABLE_COLLATION, CONCAT_WS(' ', IF(t.ENGINE = 'MEMORY', 'ENGINE=MEMORY', NULL), NULLIF(t.CREATE_OPTIONS, ''))"      \
    " AS TABLE_OPTIONS FROM information_schema.TABLES t WHERE t.TABLE_TYPE IN "
// The subquery is correlated to the alias t, so it fits only in a statement that reads
// information_schema.TABLES under that alias. A base table has no row in VIEWS and gets NULL here,
// while an inner join to VIEWS would drop it from the list. The outer parentheses let the whole
// text stand as one select expression.
#define MY_VIEW_BODY                                                                                                   \
    "(SELECT v.VIEW_DEFINITION FROM information_schema.VIEWS v WHERE v.TABLE_SCHEMA=t.TABLE_SCHEMA"                    \
    " AND v.TABLE_NAME=t.TABLE_NAME)"

// The list closes the IN that MY_RELATIONS ends with, and the names-only statement uses it too, so
// both readings of Tables return the same relations. A kind added here reaches TABLE_KIND under
// its own name unless the CASE of each statement maps it, as 'BASE TABLE' becomes 'TABLE'.
// 'SEQUENCE' is left out because Sequences reads that kind.
#define MY_TABLE_KINDS "('BASE TABLE','SYSTEM VERSIONED','TEMPORARY','VIEW','SYSTEM VIEW')"

// A list of names reads no collation or options: those open each table's definition,
// seconds for a database of ten thousand tables.
const TStatement Tables{MY_RELATIONS MY_TABLE_KINDS, "t.TABLE_SCHEMA", "t.TABLE_NAME", "t.TABLE_NAME", "t.TABLE_SCHEMA, t.TABLE_NAME",
                        MY_VIEW_BODY, nullptr,
                        "SELECT t.TABLE_SCHEMA, t.TABLE_NAME, CASE t.TABLE_TYPE WHEN 'BASE TABLE' THEN 'TABLE'"
                        " WHEN 'SYSTEM VIEW' THEN 'VIEW' ELSE t.TABLE_TYPE END AS TABLE_KIND FROM information_schema.TABLES t"
                        " WHERE t.TABLE_TYPE IN " MY_TABLE_KINDS,
                        "t.TABLE_SCHEMA, t.TABLE_NAME"};
// A view has no collation or options of its own: naming none spares opening every table
// of the database to tell which are views.
const TStatement Views{
    "SELECT t.TABLE_SCHEMA, t.TABLE_NAME, 'VIEW' AS TABLE_KIND, 0 AS TABLE_PARTITION, NULL AS TABLE_SQL,"
    " {DEF} AS TABLE_DEFINITION, NULL AS TABLE_COLLATION, NULL AS TABLE_OPTIONS FROM information_schema.TABLES t"
    " WHERE t.TABLE_TYPE IN ('VIEW','SYSTEM VIEW')",
    "t.TABLE_SCHEMA", "t.TABLE_NAME", "t.TABLE_NAME", "t.TABLE_SCHEMA, t.TABLE_NAME", MY_VIEW_BODY};

// MariaDB hands a default as an expression (a literal in quotes); MySQL gives the bare
// value, quoted here, except for an expression default (DEFAULT_GENERATED).
#define MY_COLUMNS(expression)                                                                                         \
    "SELECT TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION AS COLUMN_POSITION, DATA_TYPE AS COLUMN_TYPENAME,"  \
    " COLUMN_TYPE, DATA_TYPE AS COLUMN_UDT,"                                                                          \
    " CASE WHEN DATA_TYPE IN ('char','varchar','binary','varbinary') THEN CHARACTER_MAXIMUM_LENGTH ELSE 0 END"         \
    " AS COLUMN_LENGTH,"                                                                                              \
    " CASE WHEN DATA_TYPE IN ('decimal','numeric') THEN NUMERIC_PRECISION ELSE 0 END AS COLUMN_PRECISION,"            \
    " CASE WHEN DATA_TYPE IN ('decimal','numeric') THEN NUMERIC_SCALE ELSE 0 END AS COLUMN_SCALE,"                    \
    " COALESCE(DATETIME_PRECISION, -1) AS COLUMN_TIME_PRECISION,"                                                     \
    " CASE IS_NULLABLE WHEN 'YES' THEN 1 ELSE 0 END AS COLUMN_NULLABLE,"                                             \
    " CASE WHEN COLUMN_DEFAULT IS NULL OR VERSION() LIKE '%MariaDB%' OR EXTRA LIKE '%DEFAULT_GENERATED%'"             \
    " THEN COLUMN_DEFAULT ELSE CONCAT('''', REPLACE(COLUMN_DEFAULT, '''', ''''''), '''') END AS COLUMN_DEFAULT,"      \
    " CASE WHEN EXTRA LIKE '%auto_increment%' THEN 1 ELSE 0 END AS COLUMN_IDENTITY,"                                  \
    " CASE WHEN EXTRA LIKE '%DEFAULT_GENERATED%' OR EXTRA NOT LIKE '%GENERATED%' THEN ''"                              \
    " WHEN EXTRA LIKE '%STORED%' OR EXTRA LIKE '%PERSISTENT%' THEN 'STORED' WHEN EXTRA LIKE '%VIRTUAL%' THEN 'VIRTUAL'" \
    " ELSE 'COMPUTED' END"                                                                                             \
    " AS COLUMN_GENERATED, " expression " AS COLUMN_EXPRESSION, NULL AS COLUMN_DOMAIN, NULL AS COLUMN_DOMAIN_CHECK,"   \
    " EXTRA AS COLUMN_EXTRA, COLUMN_COMMENT, 0 AS COLUMN_KEY_POSITION, NULL AS COLUMN_TYPE_KIND,"                      \
    " NULL AS COLUMN_TYPE_SCHEMA, COLLATION_NAME AS COLUMN_COLLATION FROM information_schema.COLUMNS WHERE 1=1"

// Before MySQL 5.7 and MariaDB 10.2 the view has no generation expression.
const TStatement ColumnsWithoutExpression{MY_COLUMNS("NULL"), "TABLE_SCHEMA", "TABLE_NAME", "COLUMN_NAME",
                                          "TABLE_SCHEMA, TABLE_NAME, ORDINAL_POSITION"};
// A server without GENERATION_EXPRESSION rejects this text as naming an unknown column; the
// statement it points to selects NULL under the same alias, so the rows keep their shape. Length,
// precision and scale are 0 for types they do not apply to, and the time precision is -1:
// varchar(40) gives length 40, decimal(10,2) gives precision 10 and scale 2, int gives 0, 0, 0 and
// -1. The short text at the end reads only names, positions and types.
const TStatement Columns{MY_COLUMNS("GENERATION_EXPRESSION"), "TABLE_SCHEMA", "TABLE_NAME", "COLUMN_NAME",
                         "TABLE_SCHEMA, TABLE_NAME, ORDINAL_POSITION", nullptr, &ColumnsWithoutExpression,
                         "SELECT TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION AS COLUMN_POSITION, DATA_TYPE AS COLUMN_TYPENAME"
                         " FROM information_schema.COLUMNS WHERE 1=1"};

// One row is one part of an index, so the order by SEQ_IN_INDEX keeps the parts of an index
// together and in key order. An index on (a, b(10)) gives two rows, positions 1 and 2, with
// COLUMN_PREFIX 0 for the whole column a and 10 for b. BTREE comes back as a NULL method, so that
// only another kind, such as HASH or FULLTEXT, is named. The constant columns fill aliases that
// the PostgreSQL statement computes.
const TStatement Indexes{
    "SELECT TABLE_SCHEMA, TABLE_NAME, INDEX_NAME, CASE NON_UNIQUE WHEN 0 THEN 1 ELSE 0 END AS INDEX_ISUNIQUE,"
    " CASE INDEX_NAME WHEN 'PRIMARY' THEN 1 ELSE 0 END AS INDEX_ISPK, NULL AS INDEX_CONSTRAINT, NULL AS INDEX_FOREIGN,"
    " CASE WHEN INDEX_TYPE IN ('BTREE','') THEN NULL ELSE INDEX_TYPE END AS INDEX_METHOD, 0 AS INDEX_PARTIAL,"
    " 1 AS INDEX_ACTIVE, NULL AS INDEX_SQL, COLUMN_NAME, SEQ_IN_INDEX AS COLUMN_POSITION,"
    " CASE WHEN COLLATION='D' THEN 1 ELSE 0 END AS COLUMN_DESCENDING, COALESCE(SUB_PART, 0) AS COLUMN_PREFIX,"
    " 0 AS COLUMN_INCLUDED, NULL AS COLUMN_EXPRESSION FROM information_schema.STATISTICS WHERE 1=1",
    "TABLE_SCHEMA", "TABLE_NAME", "INDEX_NAME", "TABLE_SCHEMA, TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"};

// MySQL and MariaDB give the index of a primary key the reserved name PRIMARY, so the filter needs
// no join to the constraint views. Positions follow the key and not the table: PRIMARY KEY (b, a)
// gives b at 1 and a at 2.
const TStatement PrimaryKey{
    "SELECT TABLE_SCHEMA, TABLE_NAME, INDEX_NAME AS CONSTRAINT_NAME, COLUMN_NAME, SEQ_IN_INDEX AS COLUMN_POSITION"
    " FROM information_schema.STATISTICS WHERE INDEX_NAME='PRIMARY'",
    "TABLE_SCHEMA", "TABLE_NAME", "INDEX_NAME", "TABLE_SCHEMA, TABLE_NAME, SEQ_IN_INDEX"};

// KEY_COLUMN_USAGE also lists the columns of primary and unique keys, whose referenced table is
// NULL; the WHERE drops them. The rules are held once per constraint, so the join repeats them on
// each column row: a key (a, b) to (x, y) gives a to x at 1 and b to y at 2, both with the same
// rules. Joining on schema and table besides the name keeps a constraint of the same name
// elsewhere from multiplying the rows.
const TStatement ForeignKeys{
    "SELECT kcu.TABLE_SCHEMA, kcu.TABLE_NAME, kcu.CONSTRAINT_NAME AS FKEY_NAME, NULL AS FKEY_ID, kcu.COLUMN_NAME,"
    " kcu.ORDINAL_POSITION AS COLUMN_POSITION, kcu.REFERENCED_TABLE_SCHEMA AS PKTABLE_SCHEMA,"
    " kcu.REFERENCED_TABLE_NAME AS PKTABLE_NAME, kcu.REFERENCED_COLUMN_NAME AS PKCOLUMN_NAME,"
    " rc.UPDATE_RULE AS FKEY_UPDATE_RULE, rc.DELETE_RULE AS FKEY_DELETE_RULE"
    " FROM information_schema.KEY_COLUMN_USAGE kcu JOIN information_schema.REFERENTIAL_CONSTRAINTS rc"
    " ON rc.CONSTRAINT_NAME=kcu.CONSTRAINT_NAME AND rc.CONSTRAINT_SCHEMA=kcu.TABLE_SCHEMA AND rc.TABLE_NAME=kcu.TABLE_NAME"
    " WHERE kcu.REFERENCED_TABLE_NAME IS NOT NULL",
    "kcu.TABLE_SCHEMA", "kcu.TABLE_NAME", "kcu.CONSTRAINT_NAME",
    "kcu.TABLE_SCHEMA, kcu.TABLE_NAME, kcu.CONSTRAINT_NAME, kcu.ORDINAL_POSITION"};

// A function and a procedure may share a name in one database, so the type is returned with the
// name and settles the order between the two. The table expression is null, since a routine
// belongs to no table.
const TStatement Procedures{
    "SELECT ROUTINE_NAME AS PROC_NAME, ROUTINE_TYPE AS PROC_KIND FROM information_schema.ROUTINES WHERE 1=1",
    "ROUTINE_SCHEMA", nullptr, "ROUTINE_NAME", "ROUTINE_NAME, ROUTINE_TYPE"};

// DATABASE() is NULL while the connection has no database selected, so the single row can hold a
// NULL name.
const TStatement DefaultSchema{"SELECT DATABASE() AS SCHEMA_NAME", nullptr, nullptr, nullptr, nullptr};

// MySQL names its CHECKs per database, MariaDB per table (where a column's own check
// is named after the column).
const TStatement ChecksByDatabase{
    "SELECT tc.TABLE_SCHEMA, tc.TABLE_NAME, cc.CONSTRAINT_NAME AS CHECK_NAME, cc.CHECK_CLAUSE, NULL AS CHECK_COLUMN,"
    " NULL AS TABLE_SQL FROM information_schema.TABLE_CONSTRAINTS tc JOIN information_schema.CHECK_CONSTRAINTS cc"
    " ON cc.CONSTRAINT_SCHEMA=tc.CONSTRAINT_SCHEMA AND cc.CONSTRAINT_NAME=tc.CONSTRAINT_NAME"
    " WHERE tc.CONSTRAINT_TYPE='CHECK'",
    "tc.TABLE_SCHEMA", "tc.TABLE_NAME", "cc.CONSTRAINT_NAME", "tc.TABLE_NAME, cc.CONSTRAINT_NAME"};
// TABLE_NAME and LEVEL exist in MariaDB's view but not in MySQL's, where ChecksByDatabase finds
// the table through TABLE_CONSTRAINTS instead. Both return the same six columns in the same order
// and must be changed together. A check written on the column age comes back here with CHECK_NAME
// and CHECK_COLUMN both age; a table's own check has a NULL CHECK_COLUMN.
const TStatement Checks{
    "SELECT cc.CONSTRAINT_SCHEMA AS TABLE_SCHEMA, cc.TABLE_NAME, cc.CONSTRAINT_NAME AS CHECK_NAME, cc.CHECK_CLAUSE,"
    " CASE WHEN cc.LEVEL='Column' THEN cc.CONSTRAINT_NAME END AS CHECK_COLUMN, NULL AS TABLE_SQL"
    " FROM information_schema.CHECK_CONSTRAINTS cc WHERE 1=1",
    "cc.CONSTRAINT_SCHEMA", "cc.TABLE_NAME", "cc.CONSTRAINT_NAME", "cc.TABLE_NAME, cc.CONSTRAINT_NAME", nullptr,
    &ChecksByDatabase};

// A trigger lives in the database of its table, so TRIGGER_SCHEMA can serve as the table's schema.
// TRIGGER_ACTIVE is a constant, not a state read from the server.
const TStatement Triggers{
    "SELECT TRIGGER_SCHEMA AS TABLE_SCHEMA, EVENT_OBJECT_TABLE AS TABLE_NAME, TRIGGER_NAME,"
    " ACTION_TIMING AS TRIGGER_TIMING, EVENT_MANIPULATION AS TRIGGER_EVENT, NULL AS TRIGGER_TYPE, 1 AS TRIGGER_ACTIVE,"
    " NULL AS TRIGGER_SQL FROM information_schema.TRIGGERS WHERE 1=1",
    "TRIGGER_SCHEMA", "EVENT_OBJECT_TABLE", "TRIGGER_NAME", "TRIGGER_SCHEMA, EVENT_OBJECT_TABLE, TRIGGER_NAME"};

// MariaDB's sequences are tables of their own kind; MySQL has none.
const TStatement Sequences{
    "SELECT TABLE_SCHEMA AS SEQUENCE_SCHEMA, TABLE_NAME AS SEQUENCE_NAME, NULL AS SEQUENCE_INCREMENT,"
    " NULL AS SEQUENCE_LAST, 0 AS SEQUENCE_OWNED FROM information_schema.TABLES WHERE TABLE_TYPE='SEQUENCE'",
    "TABLE_SCHEMA", nullptr, "TABLE_NAME", "TABLE_NAME"};

} // namespace

// The statements are matched by position, so their order must stay that of PostgresCatalog; the
// two nulls stand where that engine has Domains and EnumTypes, and its last entry, ViewReads, has
// no counterpart here. Indexes fills two places. In the texts below, %1 stands for a statement's
// schema expression: with t.TABLE_SCHEMA, the second reads t.TABLE_SCHEMA=DATABASE(). A const
// object at namespace scope is local to its source file unless declared extern before, so other
// files can reach this one only through such a declaration.
const TEngine MySqlCatalog{
    {&Tables, &Views, &Columns, &Indexes, &Indexes, &PrimaryKey, &ForeignKeys, &Procedures, &DefaultSchema, &Checks,
     &Triggers, &Sequences, nullptr, nullptr},
    "DATABASE()",
    "%1=DATABASE()",
    "%1 NOT IN ('mysql','information_schema','performance_schema','sys')"};

} // namespace qv::catalog
