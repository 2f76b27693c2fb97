// PostgreSQL's catalogue, read from pg_catalog: its views under information_schema
// check every row's privileges and cost several times as much on a large schema.
// Index and key columns come from pg_index and pg_constraint so that mixed-case
// names match exactly.
#include "platform/catalog/CatalogStatements.h"

namespace qv::catalog {

namespace {

#define PG_KIND                                                                                                        \
    "CASE c.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW' WHEN 'p' THEN 'PARTITIONED'"               \
    " WHEN 'f' THEN 'FOREIGN' ELSE CASE c.relpersistence WHEN 't' THEN 'TEMPORARY' ELSE 'TABLE' END END"
#define PG_RELATIONS                                                                                                   \
    "SELECT n.nspname AS \"TABLE_SCHEMA\", c.relname AS \"TABLE_NAME\", " PG_KIND " AS \"TABLE_KIND\","            \
    " c.relispartition::int AS \"TABLE_PARTITION\", NULL AS \"TABLE_SQL\","                                          \
    " {DEF} AS \"TABLE_DEFINITION\", array_to_string(c.reloptions, ',') AS \"TABLE_OPTIONS\","                       \
    " sp.spcname AS \"TABLE_SPACE\" FROM pg_class c JOIN pg_namespace n ON n.oid=c.relnamespace"                     \
    " LEFT JOIN pg_tablespace sp ON sp.oid=c.reltablespace WHERE c.relkind IN "
#define PG_VIEW_BODY "CASE WHEN c.relkind IN ('v','m') THEN pg_get_viewdef(c.oid) END"

const TStatement Tables{PG_RELATIONS "('r','p','f','v','m')", "n.nspname", "c.relname", "c.relname", "n.nspname, c.relname",
                        PG_VIEW_BODY, nullptr,
                        "SELECT n.nspname AS \"TABLE_SCHEMA\", c.relname AS \"TABLE_NAME\", " PG_KIND " AS \"TABLE_KIND\""
                        " FROM pg_class c JOIN pg_namespace n ON n.oid=c.relnamespace WHERE c.relkind IN ('r','p','f','v','m')",
                        "n.nspname, c.relname"};
const TStatement Views{PG_RELATIONS "('v','m')", "n.nspname", "c.relname", "c.relname", "n.nspname, c.relname", PG_VIEW_BODY};

// information_schema's data_type of a type that is no domain; pg_catalog's oid is
// fixed at 11, which spares a lookup of its name on every row.
#define PG_DATA_TYPE(t)                                                                                                \
    "CASE WHEN " t ".typelem<>0 AND " t ".typlen=-1 THEN 'ARRAY' WHEN " t ".typnamespace=11"                          \
    " THEN format_type(" t ".oid, NULL) ELSE 'USER-DEFINED' END"

// The type names, lengths and nullability are those information_schema.columns
// gives (a domain's column described by the domain's base type), computed from
// the type modifier as that view does. Rows come grouped by table in the order of
// the catalogue's own index, which spares a sort of 50,000 names on a large schema.
const TStatement Columns{
    "SELECT n.nspname AS \"TABLE_SCHEMA\", c.relname AS \"TABLE_NAME\", a.attname AS \"COLUMN_NAME\","
    " a.attnum AS \"COLUMN_POSITION\","
    " " PG_DATA_TYPE("bt") " AS \"COLUMN_TYPENAME\","
    " format_type(a.atttypid, a.atttypmod) AS \"COLUMN_TYPE\", bt.typname AS \"COLUMN_UDT\","
    " CASE WHEN bt.oid IN (1042,1043) AND m.typmod>=4 THEN m.typmod-4"
    " WHEN bt.oid IN (1560,1562) AND m.typmod>=0 THEN m.typmod ELSE 0 END AS \"COLUMN_LENGTH\","
    " CASE WHEN bt.oid=1700 AND m.typmod>=4 THEN ((m.typmod-4)>>16)&65535 ELSE 0 END AS \"COLUMN_PRECISION\","
    " CASE WHEN bt.oid=1700 AND m.typmod>=4 THEN (m.typmod-4)&65535 ELSE 0 END AS \"COLUMN_SCALE\","
    " CASE WHEN bt.oid=1082 THEN 0 WHEN bt.oid IN (1083,1114,1184,1266) THEN CASE WHEN m.typmod<0 THEN 6 ELSE m.typmod END"
    " WHEN bt.oid=1186 THEN CASE WHEN m.typmod<0 OR m.typmod&65535=65535 THEN 6 ELSE m.typmod&65535 END ELSE -1 END"
    " AS \"COLUMN_TIME_PRECISION\","
    " CASE WHEN a.attnotnull OR (t.typtype='d' AND t.typnotnull) THEN 0 ELSE 1 END AS \"COLUMN_NULLABLE\","
    " CASE WHEN a.attgenerated='' THEN pg_get_expr(ad.adbin, ad.adrelid) END AS \"COLUMN_DEFAULT\","
    // A serial's sequence call is its identity.
    " CASE WHEN a.attidentity<>'' OR (a.attgenerated='' AND pg_get_expr(ad.adbin, ad.adrelid) LIKE 'nextval(%')"
    " THEN 1 ELSE 0 END AS \"COLUMN_IDENTITY\","
    " CASE a.attgenerated WHEN 's' THEN 'STORED' WHEN 'v' THEN 'VIRTUAL' ELSE '' END AS \"COLUMN_GENERATED\","
    " CASE WHEN a.attgenerated<>'' THEN pg_get_expr(ad.adbin, ad.adrelid) END AS \"COLUMN_EXPRESSION\","
    " CASE WHEN t.typtype='d' THEN t.typname END AS \"COLUMN_DOMAIN\", NULL AS \"COLUMN_DOMAIN_CHECK\","
    " NULL AS \"COLUMN_EXTRA\", NULL AS \"COLUMN_COMMENT\", 0 AS \"COLUMN_KEY_POSITION\","
    " CASE WHEN t.typelem<>0 AND t.typlen=-1 THEN 'a' ELSE t.typtype::text END AS \"COLUMN_TYPE_KIND\","
    " tn.nspname AS \"COLUMN_TYPE_SCHEMA\","
    // A collation of the column's own (not the database's default), quoted as written.
    " CASE WHEN co.oid IS NULL THEN NULL WHEN co.collnamespace=11 THEN quote_ident(co.collname)"
    " ELSE quote_ident(cn.nspname)||'.'||quote_ident(co.collname) END AS \"COLUMN_COLLATION\""
    " FROM pg_attribute a JOIN pg_class c ON c.oid=a.attrelid JOIN pg_namespace n ON n.oid=c.relnamespace"
    " JOIN pg_type t ON t.oid=a.atttypid JOIN pg_namespace tn ON tn.oid=t.typnamespace"
    " LEFT JOIN pg_collation co ON co.oid=a.attcollation AND a.attcollation<>100"
    " LEFT JOIN pg_namespace cn ON cn.oid=co.collnamespace"
    " JOIN pg_type bt ON bt.oid=CASE WHEN t.typtype='d' THEN t.typbasetype ELSE t.oid END"
    " CROSS JOIN LATERAL (SELECT CASE WHEN t.typtype='d' THEN t.typtypmod ELSE a.atttypmod END AS typmod) m"
    " LEFT JOIN pg_attrdef ad ON ad.adrelid=a.attrelid AND ad.adnum=a.attnum"
    " WHERE a.attnum>0 AND NOT a.attisdropped AND c.relkind IN ('r','p','v','m','f')",
    "n.nspname", "c.relname", "a.attname", "a.attrelid, a.attnum", nullptr, nullptr,
    // Left unsorted: a sort of every row costs more on a large schema than the read.
    // Joins rather than a subquery per row keep the planner's estimate low enough
    // that the server does not compile the statement first.
    "SELECT n.nspname AS \"TABLE_SCHEMA\", c.relname AS \"TABLE_NAME\", a.attname AS \"COLUMN_NAME\","
    " a.attnum AS \"COLUMN_POSITION\","
    " CASE WHEN t.typtype='d' THEN " PG_DATA_TYPE("b") " ELSE " PG_DATA_TYPE("t") " END AS \"COLUMN_TYPENAME\""
    " FROM pg_attribute a JOIN pg_class c ON c.oid=a.attrelid JOIN pg_namespace n ON n.oid=c.relnamespace"
    " JOIN pg_type t ON t.oid=a.atttypid LEFT JOIN pg_type b ON b.oid=t.typbasetype"
    " WHERE a.attnum>0 AND NOT a.attisdropped AND c.relkind IN ('r','p','v','m','f')"};

// Key order comes from the position within the index; an expression part comes
// back without a column name.
const TStatement Indexes{
    "SELECT n.nspname AS \"TABLE_SCHEMA\", tc.relname AS \"TABLE_NAME\", i.relname AS \"INDEX_NAME\","
    " ix.indisunique::int AS \"INDEX_ISUNIQUE\", ix.indisprimary::int AS \"INDEX_ISPK\","
    " con.conname AS \"INDEX_CONSTRAINT\", NULL AS \"INDEX_FOREIGN\", NULLIF(am.amname,'btree') AS \"INDEX_METHOD\","
    " (ix.indpred IS NOT NULL)::int AS \"INDEX_PARTIAL\", ix.indisvalid::int AS \"INDEX_ACTIVE\", NULL AS \"INDEX_SQL\","
    " a.attname AS \"COLUMN_NAME\", k.ord AS \"COLUMN_POSITION\","
    " COALESCE((ix.indoption::int2[])[k.ord-1] & 1, 0) AS \"COLUMN_DESCENDING\", 0 AS \"COLUMN_PREFIX\","
    " (k.ord>ix.indnkeyatts)::int AS \"COLUMN_INCLUDED\","
    " CASE WHEN k.attnum=0 THEN pg_get_indexdef(ix.indexrelid, k.ord::int, true) END AS \"COLUMN_EXPRESSION\","
    " pg_get_expr(ix.indpred, ix.indrelid, true) AS \"INDEX_PREDICATE\", COALESCE((con.contype='x')::int, 0) AS \"INDEX_EXCLUSION\","
    // An operator class other than the type's default changes what the index serves.
    " CASE WHEN oc.opcdefault THEN NULL WHEN ocn.nspname='pg_catalog' THEN oc.opcname"
    " ELSE quote_ident(ocn.nspname)||'.'||quote_ident(oc.opcname) END AS \"COLUMN_OPCLASS\","
    // ASC puts nulls last and DESC first; only the other placement is told.
    " CASE WHEN k.ord<=ix.indnkeyatts AND ((ix.indoption::int2[])[k.ord-1] & 1 <> 0) <> ((ix.indoption::int2[])[k.ord-1] & 2 <> 0)"
    " THEN CASE WHEN (ix.indoption::int2[])[k.ord-1] & 2 <> 0 THEN 'FIRST' ELSE 'LAST' END END AS \"COLUMN_NULLS\","
    // A part's collation counts where it is not the column's (an expression's: the database's default).
    " CASE WHEN co.oid=COALESCE(a.attcollation, 100) THEN NULL WHEN con2.nspname='pg_catalog' THEN quote_ident(co.collname)"
    " ELSE quote_ident(con2.nspname)||'.'||quote_ident(co.collname) END AS \"COLUMN_COLLATION\","
    // Servers before 15 have no indnullsnotdistinct: the row's JSON reads it where there is one.
    " COALESCE((to_jsonb(ix)->>'indnullsnotdistinct')::BOOLEAN, false)::int AS \"INDEX_NULLS_NOT_DISTINCT\","
    " array_to_string(i.reloptions, ',') AS \"INDEX_OPTIONS\", sp.spcname AS \"INDEX_SPACE\""
    " FROM pg_index ix JOIN pg_class tc ON tc.oid=ix.indrelid JOIN pg_namespace n ON n.oid=tc.relnamespace"
    " JOIN pg_class i ON i.oid=ix.indexrelid JOIN pg_am am ON am.oid=i.relam"
    " LEFT JOIN pg_constraint con ON con.conindid=ix.indexrelid AND con.conrelid=tc.oid AND con.contype IN ('p','u','x')"
    " CROSS JOIN LATERAL unnest(ix.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord)"
    " LEFT JOIN pg_attribute a ON a.attrelid=tc.oid AND a.attnum=k.attnum AND k.attnum>0"
    " LEFT JOIN pg_opclass oc ON oc.oid=ix.indclass[k.ord-1] LEFT JOIN pg_namespace ocn ON ocn.oid=oc.opcnamespace"
    " LEFT JOIN pg_collation co ON co.oid=ix.indcollation[k.ord-1] LEFT JOIN pg_namespace con2 ON con2.oid=co.collnamespace"
    " LEFT JOIN pg_tablespace sp ON sp.oid=i.reltablespace"
    " WHERE tc.relkind IN ('r','p','m')",
    "n.nspname", "tc.relname", "i.relname", "n.nspname, tc.relname, i.relname, k.ord"};

const TStatement PrimaryKey{
    "SELECT n.nspname AS \"TABLE_SCHEMA\", t.relname AS \"TABLE_NAME\", con.conname AS \"CONSTRAINT_NAME\","
    " a.attname AS \"COLUMN_NAME\", k.ord AS \"COLUMN_POSITION\""
    " FROM pg_constraint con JOIN pg_class t ON t.oid=con.conrelid JOIN pg_namespace n ON n.oid=t.relnamespace"
    " CROSS JOIN LATERAL unnest(con.conkey) WITH ORDINALITY AS k(attnum, ord)"
    " JOIN pg_attribute a ON a.attrelid=t.oid AND a.attnum=k.attnum WHERE con.contype='p'",
    "n.nspname", "t.relname", "con.conname", "n.nspname, t.relname, k.ord"};

#define PG_RULE(c)                                                                                                     \
    "CASE " c " WHEN 'c' THEN 'CASCADE' WHEN 'n' THEN 'SET NULL' WHEN 'd' THEN 'SET DEFAULT'"                         \
    " WHEN 'r' THEN 'RESTRICT' ELSE 'NO ACTION' END"

const TStatement ForeignKeys{
    "SELECT n.nspname AS \"TABLE_SCHEMA\", tc.relname AS \"TABLE_NAME\", con.conname AS \"FKEY_NAME\","
    " NULL AS \"FKEY_ID\", a.attname AS \"COLUMN_NAME\", k.ord AS \"COLUMN_POSITION\", rn.nspname AS \"PKTABLE_SCHEMA\","
    " rt.relname AS \"PKTABLE_NAME\", ra.attname AS \"PKCOLUMN_NAME\","
    " " PG_RULE("con.confupdtype") " AS \"FKEY_UPDATE_RULE\", " PG_RULE("con.confdeltype") " AS \"FKEY_DELETE_RULE\""
    " FROM pg_constraint con JOIN pg_class tc ON tc.oid=con.conrelid JOIN pg_namespace n ON n.oid=tc.relnamespace"
    " JOIN pg_class rt ON rt.oid=con.confrelid JOIN pg_namespace rn ON rn.oid=rt.relnamespace"
    " CROSS JOIN LATERAL unnest(con.conkey, con.confkey) WITH ORDINALITY AS k(att, refatt, ord)"
    " JOIN pg_attribute a ON a.attrelid=con.conrelid AND a.attnum=k.att"
    " JOIN pg_attribute ra ON ra.attrelid=con.confrelid AND ra.attnum=k.refatt WHERE con.contype='f'",
    "n.nspname", "tc.relname", "con.conname", "n.nspname, tc.relname, con.conname, k.ord"};

const TStatement Procedures{
    "SELECT n.nspname || '.' || p.proname AS \"PROC_NAME\","
    " CASE p.prokind WHEN 'f' THEN 'FUNCTION' ELSE 'PROCEDURE' END AS \"PROC_KIND\", p.oid::text AS \"PROC_OID\","
    " pg_get_function_identity_arguments(p.oid) AS \"PROC_ARGS\", n.nspname AS \"PROC_SCHEMA\", p.proname AS \"PROC_BASENAME\""
    " FROM pg_proc p JOIN pg_namespace n ON n.oid=p.pronamespace WHERE p.prokind IN ('p','f')",
    "n.nspname", nullptr, "p.proname", "n.nspname, p.proname, p.oid"};

const TStatement DefaultSchema{"SELECT current_schema() AS \"SCHEMA_NAME\"", nullptr, nullptr, nullptr, nullptr};

const TStatement Checks{
    "SELECT n.nspname AS \"TABLE_SCHEMA\", tc.relname AS \"TABLE_NAME\", con.conname AS \"CHECK_NAME\","
    " pg_get_constraintdef(con.oid) AS \"CHECK_CLAUSE\", NULL AS \"CHECK_COLUMN\", NULL AS \"TABLE_SQL\""
    " FROM pg_constraint con JOIN pg_class tc ON tc.oid=con.conrelid JOIN pg_namespace n ON n.oid=tc.relnamespace"
    " WHERE con.contype='c' AND tc.relkind IN ('r','p')",
    "n.nspname", "tc.relname", "con.conname", "n.nspname, tc.relname, con.conname"};

// One row per trigger, its events joined as they are written ("INSERT OR UPDATE").
const TStatement Triggers{
    "SELECT n.nspname AS \"TABLE_SCHEMA\", c.relname AS \"TABLE_NAME\", g.tgname AS \"TRIGGER_NAME\","
    " CASE WHEN g.tgtype & 2 <> 0 THEN 'BEFORE' WHEN g.tgtype & 64 <> 0 THEN 'INSTEAD OF' ELSE 'AFTER' END"
    " AS \"TRIGGER_TIMING\","
    " concat_ws(' OR ', CASE WHEN g.tgtype & 4 <> 0 THEN 'INSERT' END, CASE WHEN g.tgtype & 16 <> 0 THEN 'UPDATE' END,"
    " CASE WHEN g.tgtype & 8 <> 0 THEN 'DELETE' END, CASE WHEN g.tgtype & 32 <> 0 THEN 'TRUNCATE' END)"
    " AS \"TRIGGER_EVENT\", NULL AS \"TRIGGER_TYPE\", (g.tgenabled<>'D')::int AS \"TRIGGER_ACTIVE\","
    " NULL AS \"TRIGGER_SQL\""
    " FROM pg_trigger g JOIN pg_class c ON c.oid=g.tgrelid JOIN pg_namespace n ON n.oid=c.relnamespace"
    " WHERE NOT g.tgisinternal",
    "n.nspname", "c.relname", "g.tgname", "n.nspname, c.relname, g.tgname"};

// A sequence a column owns (serial, identity) depends on it automatically or internally.
const TStatement Sequences{
    "SELECT n.nspname AS \"SEQUENCE_SCHEMA\", c.relname AS \"SEQUENCE_NAME\", s.seqincrement::text AS \"SEQUENCE_INCREMENT\","
    " NULL AS \"SEQUENCE_LAST\", CASE WHEN EXISTS (SELECT 1 FROM pg_depend d WHERE d.objid=c.oid"
    " AND d.deptype IN ('a','i')) THEN 1 ELSE 0 END AS \"SEQUENCE_OWNED\""
    " FROM pg_class c JOIN pg_namespace n ON n.oid=c.relnamespace JOIN pg_sequence s ON s.seqrelid=c.oid"
    " WHERE c.relkind='S'",
    "n.nspname", nullptr, "c.relname", "c.relname, n.nspname"};

const TStatement Domains{
    "SELECT n.nspname AS \"DOMAIN_SCHEMA\", t.typname AS \"DOMAIN_NAME\","
    " format_type(t.typbasetype, t.typtypmod) AS \"DOMAIN_TYPE\", CASE WHEN t.typnotnull THEN 0 ELSE 1 END AS \"DOMAIN_NULLABLE\","
    " t.typdefault AS \"DOMAIN_DEFAULT\", (SELECT string_agg(pg_get_constraintdef(k.oid), ' ' ORDER BY k.conname)"
    " FROM pg_constraint k WHERE k.contypid=t.oid AND k.contype='c') AS \"DOMAIN_CHECK\""
    " FROM pg_type t JOIN pg_namespace n ON n.oid=t.typnamespace WHERE t.typtype='d'",
    "n.nspname", nullptr, "t.typname", "n.nspname, t.typname"};

const TStatement EnumTypes{
    "SELECT n.nspname AS \"TYPE_SCHEMA\", t.typname AS \"TYPE_NAME\", e.enumlabel AS \"ENUM_LABEL\","
    " e.enumsortorder AS \"ENUM_POSITION\""
    " FROM pg_type t JOIN pg_namespace n ON n.oid=t.typnamespace JOIN pg_enum e ON e.enumtypid=t.oid WHERE t.typtype='e'",
    "n.nspname", nullptr, "t.typname", "n.nspname, t.typname, e.enumsortorder"};

// A view reads what its rewrite rule depends on.
const TStatement ViewReads{
    "SELECT DISTINCT dn.nspname AS \"TABLE_SCHEMA\", dv.relname AS \"TABLE_NAME\", rn.nspname AS \"READ_SCHEMA\","
    " rv.relname AS \"READ_NAME\" FROM pg_depend d JOIN pg_rewrite rw ON rw.oid=d.objid"
    " JOIN pg_class dv ON dv.oid=rw.ev_class JOIN pg_class rv ON rv.oid=d.refobjid"
    " JOIN pg_namespace dn ON dn.oid=dv.relnamespace JOIN pg_namespace rn ON rn.oid=rv.relnamespace"
    " WHERE d.classid='pg_rewrite'::regclass AND d.refclassid='pg_class'::regclass AND dv.oid<>rv.oid"
    " AND dv.relkind IN ('v','m') AND rv.relkind IN ('r','p','f','v','m')",
    "dn.nspname", "dv.relname", "rv.relname", "1, 2, 3, 4"};

} // namespace

// The system schemas are left out of "every schema", not out of one asked for by name.
const TEngine PostgresCatalog{
    {&Tables, &Views, &Columns, &Indexes, &Indexes, &PrimaryKey, &ForeignKeys, &Procedures, &DefaultSchema, &Checks,
     &Triggers, &Sequences, &Domains, &EnumTypes, &ViewReads},
    "current_schema()",
    "(%1 NOT IN ('pg_catalog','information_schema') AND %1 NOT LIKE 'pg\\_%' OR %1=current_schema())"};


// The schema compare's statements, each over one schema: see TCatalogSnapshotSQL.
TCatalogSnapshotSQL PostgresSnapshotSQL()
{
    TCatalogSnapshotSQL s;
    s.SchemaBound = true;
    const QString schema = QStringLiteral("COALESCE(NULLIF(?,''),current_schema())");
    // One schema value serves the three parts.
    s.Types = QStringLiteral(
        "WITH s AS (SELECT %1 AS nsp) SELECT t.typname AS \"TYPNAME\", t.typtype AS \"TYPKIND\", e.enumlabel AS \"ITEM\", NULL AS \"ITEMTYPE\","
        " 0 AS \"NOTNULL\", NULL AS \"DEFVAL\", e.enumsortorder::FLOAT8 AS \"ORD\""
        " FROM pg_type t JOIN pg_namespace n ON n.oid=t.typnamespace JOIN pg_enum e ON e.enumtypid=t.oid"
        " WHERE t.typtype='e' AND n.nspname=(SELECT nsp FROM s)"
        " UNION ALL SELECT t.typname, t.typtype, pg_get_constraintdef(k.oid), format_type(t.typbasetype, t.typtypmod),"
        " t.typnotnull::INT, t.typdefault, 0 FROM pg_type t JOIN pg_namespace n ON n.oid=t.typnamespace"
        " LEFT JOIN pg_constraint k ON k.contypid=t.oid AND k.contype='c' WHERE t.typtype='d' AND n.nspname=(SELECT nsp FROM s)"
        " UNION ALL SELECT t.typname, t.typtype, a.attname, format_type(a.atttypid, a.atttypmod), 0, NULL, a.attnum"
        " FROM pg_type t JOIN pg_namespace n ON n.oid=t.typnamespace JOIN pg_class c ON c.oid=t.typrelid AND c.relkind='c'"
        " JOIN pg_attribute a ON a.attrelid=c.oid AND a.attnum>0 AND NOT a.attisdropped WHERE t.typtype='c' AND n.nspname=(SELECT nsp FROM s)"
        // The schema's own collations, kind 'l': provider, locale (the ICU one under its name of
        // each release), LC_CTYPE, and whether it is deterministic.
        " UNION ALL SELECT co.collname, 'l', CASE co.collprovider WHEN 'i' THEN 'icu' WHEN 'c' THEN 'libc' ELSE co.collprovider::text END,"
        " CASE WHEN co.collprovider='i' THEN COALESCE(to_jsonb(co)->>'colliculocale', to_jsonb(co)->>'colllocale', to_jsonb(co)->>'collcollate')"
        " ELSE to_jsonb(co)->>'collcollate' END, co.collisdeterministic::INT, to_jsonb(co)->>'collctype', 0"
        " FROM pg_collation co JOIN pg_namespace n ON n.oid=co.collnamespace WHERE n.nspname=(SELECT nsp FROM s)"
        // The schema's own functions, kind 'f', by name: a default or CHECK may call one.
        " UNION ALL SELECT DISTINCT p.proname, 'f'::\"char\", NULL, NULL, 0, NULL, 0 FROM pg_proc p JOIN pg_namespace n ON n.oid=p.pronamespace"
        " WHERE n.nspname=(SELECT nsp FROM s)"
        " ORDER BY 1, 7, 3").arg(schema);
    // The reader's checks with the exclusion constraints, which the compare reads in the same pass.
    s.Checks = QStringLiteral(
        "SELECT tc.relname AS \"TABLE_NAME\", con.conname AS \"CHECK_NAME\", pg_get_constraintdef(con.oid) AS \"CHECK_CLAUSE\","
        " con.contype AS \"CHECK_KIND\""
        " FROM pg_constraint con JOIN pg_class tc ON tc.oid=con.conrelid JOIN pg_namespace n ON n.oid=tc.relnamespace"
        " WHERE con.contype IN ('c','x') AND tc.relkind IN ('r','p') AND n.nspname=%1 ORDER BY tc.relname, con.conname").arg(schema);
    return s;
}

} // namespace qv::catalog
