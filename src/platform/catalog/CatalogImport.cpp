// The schema import's catalogue: tables, columns, primary keys and foreign keys of a
// whole schema, one statement per kind, every row starting with TABLE_SCHEMA and
// TABLE_NAME and ordered by table.
#include "platform/catalog/CatalogLookups.h"

namespace qv {

namespace {

// Every statement returns TABLE_SCHEMA and TABLE_NAME first, rows ordered by table.
struct TImportStatements {
    // A schema condition is written as column={S}, with white space before the column and at most
    // one {S} in a statement. SchemaColumn reads the column from that form, and ImportCatalogSQL
    // leaves at most one parameter to bind. Dialects without a {S} return '' as TABLE_SCHEMA.
    const char *Tables;       // + nothing
    // COLUMN_SCALE follows COLUMN_PRECISION as the last column. Length, precision and scale come
    // out as 0 where they do not apply to the type, so a DATE column gives 0, 0 and 0. Within a
    // table the rows keep the order of its columns.
    const char *Columns;      // + COLUMN_NAME, COLUMN_TYPENAME, COLUMN_LENGTH, COLUMN_PRECISION
    // A composite key gives one row for each of its columns. A table without a primary key gives
    // no row here, so its absence from this result is no sign that the table does not exist.
    const char *PrimaryKeys;  // + COLUMN_NAME in key order
    // One row for each pair of columns, matched by their position in the key: a key (A,B) that
    // refers to (X,Y) gives A with X and B with Y, not the four combinations. The ordering keeps
    // the rows of one key together.
    const char *ForeignKeys;  // + FKEY_NAME, COLUMN_NAME, PKTABLE_SCHEMA, PKTABLE_NAME, PKCOLUMN_NAME
    // MySqlImport alone sets it. Where it is null and the statement has a {S}, SchemaColumn
    // supplies the text instead; for statements without a {S} it is not read at all.
    const char *AllSchemas;   // what "{S}" stands for without a schema; null: the condition's own column
};

// The system schemas are left out of "every schema", not out of one asked for by name.
#define PG_USER_SCHEMA(n) " AND (" n " NOT IN ('pg_catalog','information_schema') AND " n " NOT LIKE 'pg\\_toast%' OR " n "=current_schema())"
// The columns that PG_USER_SCHEMA is applied to in PostgresImport. ImportCatalogSQL goes through
// them to take the filter out again, so a statement that filters another column needs that column
// here, or its filter stays in when a schema is named. In the macro AND binds tighter than OR, so
// the last term lets the current schema through even when its name is an excluded one.
const char *const PgSystemColumns[] = {"n.nspname", "table_schema"};

// A Firebird NUMERIC or DECIMAL: a scale, or a whole number kept in an integer type
// under the sub-type that says which of the two it was declared as.
#define FB_EXACT_NUMBER "(f.RDB$FIELD_SCALE<0 OR (f.RDB$FIELD_TYPE IN (7,8,16) AND f.RDB$FIELD_SUB_TYPE IN (1,2)))"
// Firebird pads the names in its system tables with blanks, hence the TRIMs. The scale is stored
// negative: a NUMERIC(9,2) kept as an INTEGER has field type 8, sub-type 1, scale -2 and precision
// 9, so it passes FB_EXACT_NUMBER and comes out as NUMERIC, 9, 2. That test comes before the type
// codes, which would call the same column INTEGER. A code without a WHEN gives UNKNOWN, so the
// column is still listed. Character lengths count characters and fall back on the byte length.
const TImportStatements FirebirdImport = {
    "SELECT '' AS TABLE_SCHEMA, TRIM(RDB$RELATION_NAME) AS TABLE_NAME FROM RDB$RELATIONS"
    " WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 ORDER BY RDB$RELATION_NAME",
    "SELECT '' AS TABLE_SCHEMA, TRIM(rf.RDB$RELATION_NAME) AS TABLE_NAME, TRIM(rf.RDB$FIELD_NAME) AS COLUMN_NAME,"
    " CASE WHEN " FB_EXACT_NUMBER " THEN (CASE f.RDB$FIELD_SUB_TYPE WHEN 2 THEN 'DECIMAL' ELSE 'NUMERIC' END)"
    " ELSE (CASE f.RDB$FIELD_TYPE WHEN 7 THEN 'SMALLINT' WHEN 8 THEN 'INTEGER' WHEN 10 THEN 'FLOAT'"
    " WHEN 12 THEN 'DATE' WHEN 13 THEN 'TIME' WHEN 14 THEN 'CHAR' WHEN 16 THEN 'BIGINT' WHEN 23 THEN 'BOOLEAN'"
    " WHEN 27 THEN 'DOUBLE PRECISION' WHEN 35 THEN 'TIMESTAMP' WHEN 37 THEN 'VARCHAR' WHEN 261 THEN 'BLOB'"
    " ELSE 'UNKNOWN' END) END AS COLUMN_TYPENAME,"
    " CASE WHEN f.RDB$FIELD_TYPE IN (14,37) THEN COALESCE(f.RDB$CHARACTER_LENGTH,f.RDB$FIELD_LENGTH) ELSE 0 END AS COLUMN_LENGTH,"
    " CASE WHEN " FB_EXACT_NUMBER " THEN COALESCE(f.RDB$FIELD_PRECISION,0) ELSE 0 END AS COLUMN_PRECISION,"
    " CASE WHEN " FB_EXACT_NUMBER " THEN -f.RDB$FIELD_SCALE ELSE 0 END AS COLUMN_SCALE"
    " FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE"
    " JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME=rf.RDB$RELATION_NAME WHERE COALESCE(r.RDB$SYSTEM_FLAG,0)=0"
    " ORDER BY rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION",
    "SELECT '' AS TABLE_SCHEMA, TRIM(rc.RDB$RELATION_NAME) AS TABLE_NAME, TRIM(s.RDB$FIELD_NAME) AS COLUMN_NAME"
    " FROM RDB$RELATION_CONSTRAINTS rc JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME=rc.RDB$INDEX_NAME"
    " WHERE rc.RDB$CONSTRAINT_TYPE='PRIMARY KEY' ORDER BY rc.RDB$RELATION_NAME, s.RDB$FIELD_POSITION",
    "SELECT '' AS TABLE_SCHEMA, TRIM(rc.RDB$RELATION_NAME) AS TABLE_NAME, TRIM(rc.RDB$CONSTRAINT_NAME) AS FKEY_NAME,"
    " TRIM(s.RDB$FIELD_NAME) AS COLUMN_NAME, '' AS PKTABLE_SCHEMA, TRIM(rp.RDB$RELATION_NAME) AS PKTABLE_NAME,"
    " TRIM(sp.RDB$FIELD_NAME) AS PKCOLUMN_NAME"
    " FROM RDB$RELATION_CONSTRAINTS rc JOIN RDB$REF_CONSTRAINTS rf ON rf.RDB$CONSTRAINT_NAME=rc.RDB$CONSTRAINT_NAME"
    " JOIN RDB$RELATION_CONSTRAINTS rp ON rp.RDB$CONSTRAINT_NAME=rf.RDB$CONST_NAME_UQ"
    " JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME=rc.RDB$INDEX_NAME"
    " JOIN RDB$INDEX_SEGMENTS sp ON sp.RDB$INDEX_NAME=rp.RDB$INDEX_NAME AND sp.RDB$FIELD_POSITION=s.RDB$FIELD_POSITION"
    " WHERE rc.RDB$CONSTRAINT_TYPE='FOREIGN KEY'"
    " ORDER BY rc.RDB$RELATION_NAME, rc.RDB$CONSTRAINT_NAME, s.RDB$FIELD_POSITION",
    nullptr,
};

// The schema is the database; without one, the connection's current database.
const TImportStatements MySqlImport = {
    "SELECT TABLE_SCHEMA, TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA={S}"
    " AND TABLE_TYPE IN ('BASE TABLE','VIEW','SYSTEM VERSIONED','SYSTEM VIEW') ORDER BY TABLE_NAME",
    "SELECT TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, DATA_TYPE AS COLUMN_TYPENAME,"
    " CASE WHEN DATA_TYPE IN ('char','varchar','binary','varbinary') THEN CHARACTER_MAXIMUM_LENGTH ELSE 0 END AS COLUMN_LENGTH,"
    " CASE WHEN DATA_TYPE IN ('decimal','numeric') THEN NUMERIC_PRECISION ELSE 0 END AS COLUMN_PRECISION,"
    " CASE WHEN DATA_TYPE IN ('decimal','numeric') THEN NUMERIC_SCALE ELSE 0 END AS COLUMN_SCALE"
    " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA={S} ORDER BY TABLE_NAME, ORDINAL_POSITION",
    "SELECT TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA={S}"
    " AND INDEX_NAME='PRIMARY' ORDER BY TABLE_NAME, SEQ_IN_INDEX",
    "SELECT TABLE_SCHEMA, TABLE_NAME, CONSTRAINT_NAME AS FKEY_NAME, COLUMN_NAME,"
    " REFERENCED_TABLE_SCHEMA AS PKTABLE_SCHEMA, REFERENCED_TABLE_NAME AS PKTABLE_NAME,"
    " REFERENCED_COLUMN_NAME AS PKCOLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA={S}"
    " AND REFERENCED_TABLE_NAME IS NOT NULL ORDER BY TABLE_NAME, CONSTRAINT_NAME, ORDINAL_POSITION",
    "DATABASE()",
};

// The server reports -1 as the length of a varchar(max), which the test for > 0 turns into 0.
// Foreign keys come from the sys views, where foreign_key_columns holds both sides of each column
// pair in one row, so no matching by position is needed. INFORMATION_SCHEMA spreads a primary key
// over two views, joined on both the name and the schema of the constraint.
const TImportStatements SqlServerImport = {
    "SELECT TABLE_SCHEMA, TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA={S}"
    " ORDER BY TABLE_SCHEMA, TABLE_NAME",
    "SELECT TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, DATA_TYPE AS COLUMN_TYPENAME,"
    " CASE WHEN CHARACTER_MAXIMUM_LENGTH > 0 THEN CHARACTER_MAXIMUM_LENGTH ELSE 0 END AS COLUMN_LENGTH,"
    " CASE WHEN DATA_TYPE IN ('decimal','numeric') THEN NUMERIC_PRECISION ELSE 0 END AS COLUMN_PRECISION,"
    " CASE WHEN DATA_TYPE IN ('decimal','numeric') THEN NUMERIC_SCALE ELSE 0 END AS COLUMN_SCALE"
    " FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA={S} ORDER BY TABLE_SCHEMA, TABLE_NAME, ORDINAL_POSITION",
    "SELECT c.TABLE_SCHEMA, c.TABLE_NAME, k.COLUMN_NAME FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS c"
    " JOIN INFORMATION_SCHEMA.KEY_COLUMN_USAGE k ON k.CONSTRAINT_NAME=c.CONSTRAINT_NAME"
    " AND k.CONSTRAINT_SCHEMA=c.CONSTRAINT_SCHEMA WHERE c.CONSTRAINT_TYPE='PRIMARY KEY' AND c.TABLE_SCHEMA={S}"
    " ORDER BY c.TABLE_SCHEMA, c.TABLE_NAME, k.ORDINAL_POSITION",
    "SELECT s.name AS TABLE_SCHEMA, t.name AS TABLE_NAME, fk.name AS FKEY_NAME, pc.name AS COLUMN_NAME,"
    " rs.name AS PKTABLE_SCHEMA, rt.name AS PKTABLE_NAME, rc.name AS PKCOLUMN_NAME FROM sys.foreign_keys fk"
    " JOIN sys.tables t ON t.object_id=fk.parent_object_id JOIN sys.schemas s ON s.schema_id=t.schema_id"
    " JOIN sys.foreign_key_columns fc ON fc.constraint_object_id=fk.object_id"
    " JOIN sys.columns pc ON pc.object_id=fc.parent_object_id AND pc.column_id=fc.parent_column_id"
    " JOIN sys.tables rt ON rt.object_id=fk.referenced_object_id JOIN sys.schemas rs ON rs.schema_id=rt.schema_id"
    " JOIN sys.columns rc ON rc.object_id=fc.referenced_object_id AND rc.column_id=fc.referenced_column_id"
    " WHERE s.name={S} ORDER BY s.name, t.name, fk.name, fc.constraint_column_id",
    nullptr,
};

// The aliases are quoted because PostgreSQL folds an unquoted TABLE_SCHEMA to table_schema, and
// the result columns would then be named differently from the other dialects. WITH ORDINALITY
// numbers the unnested key columns, which keeps the key's own order; unnesting conkey and confkey
// in one call pairs the two sides by position. PG_USER_SCHEMA begins with AND, so a condition has
// to stand before it: the 1=1 in the columns statement is there for that, and keeps the text valid
// once the filter is removed.
const TImportStatements PostgresImport = {
    "SELECT n.nspname AS \"TABLE_SCHEMA\", c.relname AS \"TABLE_NAME\" FROM pg_class c"
    " JOIN pg_namespace n ON n.oid=c.relnamespace WHERE c.relkind IN ('r','p','v','m','f')"
    PG_USER_SCHEMA("n.nspname") " AND n.nspname={S} ORDER BY n.nspname, c.relname",
    "SELECT table_schema AS \"TABLE_SCHEMA\", table_name AS \"TABLE_NAME\", column_name AS \"COLUMN_NAME\","
    " data_type AS \"COLUMN_TYPENAME\", COALESCE(character_maximum_length,0) AS \"COLUMN_LENGTH\","
    " CASE WHEN data_type IN ('numeric','decimal') THEN COALESCE(numeric_precision,0) ELSE 0 END AS \"COLUMN_PRECISION\","
    " CASE WHEN data_type IN ('numeric','decimal') THEN COALESCE(numeric_scale,0) ELSE 0 END AS \"COLUMN_SCALE\""
    " FROM information_schema.columns WHERE 1=1" PG_USER_SCHEMA("table_schema") " AND table_schema={S}"
    " ORDER BY table_schema, table_name, ordinal_position",
    "SELECT n.nspname AS \"TABLE_SCHEMA\", t.relname AS \"TABLE_NAME\", a.attname AS \"COLUMN_NAME\" FROM pg_index x"
    " JOIN pg_class t ON t.oid=x.indrelid JOIN pg_namespace n ON n.oid=t.relnamespace"
    " CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord)"
    " JOIN pg_attribute a ON a.attrelid=t.oid AND a.attnum=k.attnum"
    " WHERE x.indisprimary" PG_USER_SCHEMA("n.nspname") " AND n.nspname={S} ORDER BY n.nspname, t.relname, k.ord",
    "SELECT n.nspname AS \"TABLE_SCHEMA\", t.relname AS \"TABLE_NAME\", c.conname AS \"FKEY_NAME\","
    " a.attname AS \"COLUMN_NAME\", rn.nspname AS \"PKTABLE_SCHEMA\", rt.relname AS \"PKTABLE_NAME\","
    " ra.attname AS \"PKCOLUMN_NAME\" FROM pg_constraint c"
    " JOIN pg_class t ON t.oid=c.conrelid JOIN pg_namespace n ON n.oid=t.relnamespace"
    " JOIN pg_class rt ON rt.oid=c.confrelid JOIN pg_namespace rn ON rn.oid=rt.relnamespace"
    " CROSS JOIN LATERAL unnest(c.conkey, c.confkey) WITH ORDINALITY AS k(col, refcol, ord)"
    " JOIN pg_attribute a ON a.attrelid=t.oid AND a.attnum=k.col"
    " JOIN pg_attribute ra ON ra.attrelid=rt.oid AND ra.attnum=k.refcol"
    " WHERE c.contype='f'" PG_USER_SCHEMA("n.nspname") " AND n.nspname={S}"
    " ORDER BY n.nspname, t.relname, c.conname, k.ord",
    nullptr,
};

// Unlike PG_USER_SCHEMA this begins with no AND, so it goes directly after WHERE or AND. It does
// begin with a blank, which the statements rely on to separate it from the word before.
#define ORA_USER_SCHEMA(n)                                                                                            \
    " " n " NOT IN ('SYS','SYSTEM','XDB','MDSYS','CTXSYS','OUTLN','DBSNMP','ORDSYS','WMSYS','LBACSYS','OJVMSYS',"  \
    "'GSMADMIN_INTERNAL')"

// Tables, views and the user's own synonyms make up the table list. A NUMBER declared without a
// precision has a null DATA_PRECISION, and then both precision and scale come out as 0, while
// NUMBER(10,2) gives 10 and 2. The referenced key is found by R_OWNER and R_CONSTRAINT_NAME
// together, since constraint names are unique within one owner, and its columns are paired by
// POSITION.
const TImportStatements OracleImport = {
    "SELECT OWNER AS TABLE_SCHEMA, TABLE_NAME FROM (SELECT OWNER, TABLE_NAME FROM ALL_TABLES UNION ALL"
    " SELECT OWNER, VIEW_NAME FROM ALL_VIEWS UNION ALL SELECT OWNER, SYNONYM_NAME FROM ALL_SYNONYMS WHERE OWNER=USER)"
    " WHERE" ORA_USER_SCHEMA("OWNER") " AND OWNER={S} ORDER BY OWNER, TABLE_NAME",
    "SELECT OWNER AS TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, DATA_TYPE AS COLUMN_TYPENAME,"
    " CASE WHEN DATA_TYPE IN ('CHAR','VARCHAR2','NCHAR','NVARCHAR2') THEN CHAR_LENGTH ELSE 0 END AS COLUMN_LENGTH,"
    " NVL(DATA_PRECISION,0) AS COLUMN_PRECISION,"
    " CASE WHEN DATA_PRECISION IS NULL THEN 0 ELSE NVL(DATA_SCALE,0) END AS COLUMN_SCALE FROM ALL_TAB_COLUMNS WHERE" ORA_USER_SCHEMA("OWNER")
    " AND OWNER={S} ORDER BY OWNER, TABLE_NAME, COLUMN_ID",
    "SELECT c.OWNER AS TABLE_SCHEMA, c.TABLE_NAME, cc.COLUMN_NAME FROM ALL_CONSTRAINTS c JOIN ALL_CONS_COLUMNS cc"
    " ON cc.OWNER=c.OWNER AND cc.CONSTRAINT_NAME=c.CONSTRAINT_NAME WHERE c.CONSTRAINT_TYPE='P' AND"
    ORA_USER_SCHEMA("c.OWNER") " AND c.OWNER={S} ORDER BY c.OWNER, c.TABLE_NAME, cc.POSITION",
    "SELECT c.OWNER AS TABLE_SCHEMA, c.TABLE_NAME, c.CONSTRAINT_NAME AS FKEY_NAME, cc.COLUMN_NAME,"
    " r.OWNER AS PKTABLE_SCHEMA, r.TABLE_NAME AS PKTABLE_NAME, rc.COLUMN_NAME AS PKCOLUMN_NAME FROM ALL_CONSTRAINTS c"
    " JOIN ALL_CONS_COLUMNS cc ON cc.OWNER=c.OWNER AND cc.CONSTRAINT_NAME=c.CONSTRAINT_NAME"
    " JOIN ALL_CONSTRAINTS r ON r.OWNER=c.R_OWNER AND r.CONSTRAINT_NAME=c.R_CONSTRAINT_NAME"
    " JOIN ALL_CONS_COLUMNS rc ON rc.OWNER=r.OWNER AND rc.CONSTRAINT_NAME=r.CONSTRAINT_NAME AND rc.POSITION=cc.POSITION"
    " WHERE c.CONSTRAINT_TYPE='R' AND" ORA_USER_SCHEMA("c.OWNER") " AND c.OWNER={S}"
    " ORDER BY c.OWNER, c.TABLE_NAME, c.CONSTRAINT_NAME, cc.POSITION",
    nullptr,
};

const TImportStatements SqliteImport = {
    "SELECT '' AS TABLE_SCHEMA, name AS TABLE_NAME FROM sqlite_master WHERE type IN ('table','view')"
    " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
    "SELECT '' AS TABLE_SCHEMA, m.name AS TABLE_NAME, p.name AS COLUMN_NAME, p.type AS COLUMN_TYPENAME,"
    " 0 AS COLUMN_LENGTH, 0 AS COLUMN_PRECISION, 0 AS COLUMN_SCALE FROM sqlite_master m JOIN pragma_table_info(m.name) p"
    " WHERE m.type IN ('table','view') ORDER BY m.name, p.cid",
    "SELECT '' AS TABLE_SCHEMA, m.name AS TABLE_NAME, p.name AS COLUMN_NAME FROM sqlite_master m"
    " JOIN pragma_table_info(m.name) p WHERE m.type='table' AND p.pk>0 ORDER BY m.name, p.pk",
    "SELECT '' AS TABLE_SCHEMA, m.name AS TABLE_NAME, NULL AS FKEY_NAME, f.\"from\" AS COLUMN_NAME,"
    " '' AS PKTABLE_SCHEMA, f.\"table\" AS PKTABLE_NAME, f.\"to\" AS PKCOLUMN_NAME FROM sqlite_master m"
    " JOIN pragma_foreign_key_list(m.name) f WHERE m.type='table' ORDER BY m.name, f.id, f.seq",
    nullptr,
};

// The result points to a constant with static lifetime, so the caller must not free it. Null means
// that the dialect has no import statements.
const TImportStatements *ImportStatements(TSQLDialect d)
{
    switch (d) {
    case sdFirebird:
    case sdInterBase: return &FirebirdImport;
    case sdMySQL: return &MySqlImport;
    case sdSQLServer: return &SqlServerImport;
    case sdPostgreSQL: return &PostgresImport;
    case sdOracle: return &OracleImport;
    case sdSQLite: return &SqliteImport;
    // Named instead of covered by a default, so that a compiler which warns about unhandled enum
    // values points here when a dialect is added.
    case sdStandard: break;
    }
    return nullptr;
}

// The column of the schema condition in a statement: the text before "={S}".
QString SchemaColumn(const QString &sql)
{
    // The statement must contain "={S}"; ImportCatalogSQL looks for the placeholder before it
    // calls this. The index found is that of the equals sign, which is the end of the column's
    // text.
    const int at = int(sql.indexOf(QLatin1String("={S}")));
    int b = at;
    // Going back to the nearest white space keeps a table alias with the column: "WHERE s.name={S}
    // ORDER BY" gives s.name, where the bare name could be ambiguous between joined tables.
    while (b > 0 && !sql.at(b - 1).isSpace())
        --b;
    return sql.mid(b, at - b);
}

} // namespace

// The text is all that is built here; the caller runs it. With withSchema the schema's name is not
// put into the text but left as one "?" to bind. Firebird, InterBase and SQLite have no such
// parameter even then, so the caller has to go by the "?" in the result and not by the flag alone.
QString ImportCatalogSQL(TSQLDialect dialect, TImportQuery query, bool withSchema)
{
    const TImportStatements *s = ImportStatements(dialect);
    // An empty string tells the caller that the dialect has no catalogue import.
    if (!s)
        return QString();
    const char *text = query == TImportQuery::Tables        ? s->Tables
                       : query == TImportQuery::Columns     ? s->Columns
                       : query == TImportQuery::PrimaryKeys ? s->PrimaryKeys
                                                            : s->ForeignKeys;
    QString sql = QString::fromLatin1(text);
    // The statements of dialects without schemas leave here unchanged, whatever withSchema says.
    if (!sql.contains(QLatin1String("{S}")))
        return sql;
    // Without a schema the condition compares the column with itself (or with the current database).
    const QString all = s->AllSchemas ? QString::fromLatin1(s->AllSchemas) : SchemaColumn(sql);
    // The text in all has to be worked out before this replacement, because SchemaColumn searches
    // for the placeholder. For SQL Server's table list the condition becomes TABLE_SCHEMA=? with a
    // schema and TABLE_SCHEMA=TABLE_SCHEMA without one, which holds for every row whose schema is
    // not null.
    sql.replace(QLatin1String("{S}"), withSchema ? QStringLiteral("?") : all);
    // A schema asked for by name may be a system one such as pg_catalog, which the filter would
    // empty. The filter's text is built again from the same macro, with %1 filled by the column,
    // so it matches the statement character for character; spelling it out here instead would
    // break as soon as the macro changed. Removing the form for a column that the statement does
    // not use changes nothing.
    if (withSchema && dialect == sdPostgreSQL)
        for (const char *column : PgSystemColumns)
            sql.remove(QString::fromLatin1(PG_USER_SCHEMA("%1")).arg(QLatin1String(column)));
    return sql;
}

} // namespace qv
