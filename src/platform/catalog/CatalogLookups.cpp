/*
 * Builds the SQL text of the single catalogue lookups for each dialect; it runs nothing and keeps
 * no results. A usage search goes in two steps: FindUsageSQL lists the objects that mention a
 * name, as kind, name, schema and id, and DefinitionSQL turns one such row into the statement that
 * fetches its source. Names are written into the text instead of being bound, so they pass through
 * Lit, ContainsPattern or SqlStringBody on the way, and an oid put in bare is checked for digits
 * first. What an unsupported dialect gets differs: an empty string, a general INFORMATION_SCHEMA
 * statement or a message row, depending on the lookup.
 */
#include "platform/catalog/CatalogLookups.h"

#include "platform/SQLDialectInfo.h"
#include "platform/SqlQuote.h"

#include <QRegularExpression>

namespace qv {

namespace {

// Each statement lists every user table with the leading column of each of its indexes:
// schema, table, column (NULL for a table without an index), unique flag, and whether the
// schema is the one an unqualified name resolves to. A later column of a composite index
// does not serve a search on that column alone, so only leading columns count.
const TPerDialect<const char *> IndexStatements = {{
    // sdFirebird
    "SELECT '',r.RDB$RELATION_NAME,s.RDB$FIELD_NAME,i.RDB$UNIQUE_FLAG,1 FROM RDB$RELATIONS r "
        "LEFT JOIN RDB$INDICES i ON i.RDB$RELATION_NAME=r.RDB$RELATION_NAME AND (i.RDB$INDEX_INACTIVE IS NULL OR "
        "i.RDB$INDEX_INACTIVE=0) LEFT JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME=i.RDB$INDEX_NAME AND "
        "s.RDB$FIELD_POSITION=0 WHERE r.RDB$VIEW_BLR IS NULL AND (r.RDB$SYSTEM_FLAG IS NULL OR r.RDB$SYSTEM_FLAG=0)",
    // sdInterBase
    "SELECT '',r.RDB$RELATION_NAME,s.RDB$FIELD_NAME,i.RDB$UNIQUE_FLAG,1 FROM RDB$RELATIONS r "
        "LEFT JOIN RDB$INDICES i ON i.RDB$RELATION_NAME=r.RDB$RELATION_NAME AND (i.RDB$INDEX_INACTIVE IS NULL OR "
        "i.RDB$INDEX_INACTIVE=0) LEFT JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME=i.RDB$INDEX_NAME AND "
        "s.RDB$FIELD_POSITION=0 WHERE r.RDB$VIEW_BLR IS NULL AND (r.RDB$SYSTEM_FLAG IS NULL OR r.RDB$SYSTEM_FLAG=0)",
    // sdMySQL
    "SELECT t.TABLE_SCHEMA,t.TABLE_NAME,s.COLUMN_NAME,s.NON_UNIQUE=0,t.TABLE_SCHEMA=DATABASE() FROM "
        "INFORMATION_SCHEMA.TABLES t LEFT JOIN INFORMATION_SCHEMA.STATISTICS s ON s.TABLE_SCHEMA=t.TABLE_SCHEMA AND "
        "s.TABLE_NAME=t.TABLE_NAME AND s.SEQ_IN_INDEX=1 WHERE t.TABLE_TYPE='BASE TABLE' AND t.TABLE_SCHEMA NOT IN "
        "('mysql','information_schema','performance_schema','sys')",
    // sdSQLServer
    "SELECT sc.name,t.name,c.name,i.is_unique,CASE WHEN sc.name=SCHEMA_NAME() THEN 1 ELSE 0 END FROM sys.tables t "
        "JOIN sys.schemas sc ON sc.schema_id=t.schema_id LEFT JOIN sys.indexes i ON i.object_id=t.object_id AND "
        "i.type>0 AND i.is_disabled=0 LEFT JOIN sys.index_columns ic ON ic.object_id=i.object_id AND "
        "ic.index_id=i.index_id AND ic.key_ordinal=1 LEFT JOIN sys.columns c ON c.object_id=ic.object_id AND "
        "c.column_id=ic.column_id",
    // sdPostgreSQL
    "SELECT n.nspname,t.relname,a.attname,ix.indisunique,n.nspname=current_schema() FROM pg_class t JOIN "
        "pg_namespace n ON n.oid=t.relnamespace LEFT JOIN pg_index ix ON ix.indrelid=t.oid AND ix.indisvalid "
        "LEFT JOIN pg_attribute a ON a.attrelid=t.oid AND a.attnum=ix.indkey[0] AND a.attnum>0 WHERE t.relkind IN "
        "('r','p') AND n.nspname NOT IN ('pg_catalog','information_schema') AND n.nspname NOT LIKE 'pg\\_toast%'",
    // sdOracle
    "SELECT USER,t.TABLE_NAME,c.COLUMN_NAME,CASE WHEN i.UNIQUENESS='UNIQUE' THEN 1 ELSE 0 END,1 FROM USER_TABLES t "
        "LEFT JOIN USER_IND_COLUMNS c ON c.TABLE_NAME=t.TABLE_NAME AND c.COLUMN_POSITION=1 LEFT JOIN USER_INDEXES i "
        "ON i.INDEX_NAME=c.INDEX_NAME",
    // sdSQLite: an INTEGER PRIMARY KEY is the rowid, which no index lists.
    "SELECT 'main',m.name,ii.name,il.\"unique\",1 FROM sqlite_master m LEFT JOIN pragma_index_list(m.name) il "
        "LEFT JOIN pragma_index_info(il.name) ii ON ii.seqno=0 WHERE m.type='table' AND m.name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\' AND m.sql NOT LIKE 'CREATE VIRTUAL%' UNION ALL SELECT 'main',m.name,p.name,1,1 FROM "
        "sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type='table' AND m.sql NOT LIKE 'CREATE VIRTUAL%' "
        "AND p.pk=1 AND upper(p.type)='INTEGER' AND (SELECT COUNT(*) FROM pragma_table_info(m.name) k WHERE "
        "k.pk>0)=1",
    // sdStandard
    nullptr,
}};

// Gives the complete literal with its quotes, whereas the text from SqlStringBody is placed
// between quotes that the caller writes.
QString Lit(const QString &text, TSQLDialect d) { return SqlStringLiteral(text, d); }

// A LIKE pattern that finds the name as a substring, its own wildcards taken literally (ESCAPE '!').
QString ContainsPattern(const QString &name, TSQLDialect d)
{
    QString escaped;
    for (const QChar ch : name) {
        // The escape character has to be escaped too, or a "!" in the name would swallow the
        // character after it. In SQL Server "[" opens a set of characters, so t[1] becomes t![1];
        // the "]" has no meaning without an open set and stays as it is.
        if (ch == QLatin1Char('!') || ch == QLatin1Char('%') || ch == QLatin1Char('_')
            || (d == sdSQLServer && ch == QLatin1Char('[')))
            escaped += QLatin1Char('!');
        escaped += ch;
    }
    // The outer "%" signs are added after the loop, so they stay wildcards: A_B gives '%A!_B%'
    // ESCAPE '!'. Quoting comes last, over the whole pattern. An empty name gives '%%', which
    // matches every text that is not null.
    return Lit(QLatin1Char('%') + escaped + QLatin1Char('%'), d) + QStringLiteral(" ESCAPE '!'");
}

// The kind is text from the catalogue and its case is not relied on. Both spellings that
// FindUsageSQL writes for PostgreSQL count as a view.
bool IsView(const TUsageRow &row)
{
    return row.Kind.compare(QLatin1String("VIEW"), Qt::CaseInsensitive) == 0
           || row.Kind.compare(QLatin1String("MATERIALIZED VIEW"), Qt::CaseInsensitive) == 0;
}
// SQL Server reports kinds such as SQL_STORED_PROCEDURE, which match neither this nor IsView;
// DefinitionSQL then looks the object up by its name.
bool IsRoutine(const TUsageRow &row)
{
    return row.Kind.compare(QLatin1String("PROCEDURE"), Qt::CaseInsensitive) == 0
           || row.Kind.compare(QLatin1String("FUNCTION"), Qt::CaseInsensitive) == 0;
}

// The lookup by the chosen name alone, for lines that name no known kind.
QString DefinitionByChosenName(TSQLDialect d, const QString &name)
{
    switch (d) {
    // An unquoted identifier is stored in upper case, so a name given as get_total has to be
    // folded to find GET_TOTAL. DefinitionSQL does not fold when it has a row of known kind.
    case sdFirebird:
    case sdInterBase:
        return QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = UPPER(")
               + Lit(name, d) + QLatin1Char(')');
    case sdSQLServer: return QStringLiteral("SELECT OBJECT_DEFINITION(OBJECT_ID(") + Lit(name, d) + QStringLiteral("))");
    // The cast to regproc resolves the name as PostgreSQL itself would, through the search path
    // when no schema is given. It raises an error for a name that is missing or shared by
    // overloads, so DefinitionSQL prefers the oid when the row has one.
    case sdPostgreSQL: return QStringLiteral("SELECT pg_get_functiondef(") + Lit(name, d) + QStringLiteral("::regproc)");
    default: break;
    }
    return QStringLiteral("SELECT ROUTINE_DEFINITION FROM INFORMATION_SCHEMA.ROUTINES WHERE ROUTINE_NAME = ") + Lit(name, d);
}

} // namespace

// RDB$DATABASE holds a single row, so the result is one value. A database without a default
// character set reads as NONE instead of null. Other dialects get an empty string.
QString DefaultCharacterSetSQL(TSQLDialect dialect)
{
    if (dialect != sdFirebird && dialect != sdInterBase)
        return QString();
    return QStringLiteral("SELECT TRIM(COALESCE(RDB$CHARACTER_SET_NAME, 'NONE')) AS CHARACTER_SET FROM RDB$DATABASE");
}

// InterBase is left out here, unlike in DefaultCharacterSetSQL, because the MON$ monitoring tables
// belong to Firebird.
QString DatabasePageSizeSQL(TSQLDialect dialect)
{
    if (dialect != sdFirebird)
        return QString();
    return QStringLiteral("SELECT MON$PAGE_SIZE AS PAGE_SIZE FROM MON$DATABASE");
}

// Gives one row, with 1 when the server has the column MON$EXPLAINED_PLAN and 0 when it has not.
// Asking first matters because a statement that names an unknown column fails as a whole.
QString FirebirdPlanColumnSQL()
{
    return QStringLiteral("SELECT COUNT(*) AS CNT FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'MON$STATEMENTS' "
                          "AND RDB$FIELD_NAME = 'MON$EXPLAINED_PLAN'");
}

// The expressions have no aliases, so the columns are best read by position: id, name, bytes per
// character. The last one converts a byte length to characters: at 4 bytes each, 40 bytes hold 10
// characters.
QString FirebirdCharacterSetsSQL()
{
    return QStringLiteral("SELECT RDB$CHARACTER_SET_ID, TRIM(RDB$CHARACTER_SET_NAME), RDB$BYTES_PER_CHARACTER FROM RDB$CHARACTER_SETS");
}

// A table with several indexes comes back in several rows, in no set order, and one column may
// repeat. For an index on (A,B) the row names A. In PostgreSQL an index that starts with an
// expression has 0 as its first key number, matches no attribute and gives a NULL column. Oracle
// reads the USER_ views, so its schema is the current user and the last flag is 1.
QString IndexCatalogSQL(TSQLDialect dialect)
{
    // The dialect is the index, so the entries of IndexStatements have to stand in the order of
    // the enum; a new dialect needs its entry at the same place. The null entry of sdStandard
    // becomes an empty string.
    const char *s = IndexStatements[dialect];
    return s ? QString::fromLatin1(s) : QString();
}

// The first result column is the parameter's name and the second its type, or in Firebird and
// InterBase the name of the field source that holds the type. Not every argument counts in every
// dialect: oid is read for PostgreSQL, qualified for SQL Server and isFunction for MySQL. SQL
// Server's list takes in output parameters, while the other cases of the switch keep to input
// ones.
QString RoutineParametersSQL(TSQLDialect dialect, const QString &schemaName, const QString &name, const QString &qualified,
                             const QString &oid, bool isFunction)
{
    const QString lit = SqlStringBody(name, dialect);
    // Static, so the pattern is built on the first call and then reused.
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    // The oid goes into the statement without quotes, so it must consist of digits alone. An empty
    // or other value does not fail but falls through to the lookup by name below.
    if (dialect == sdPostgreSQL && digits.match(oid).hasMatch())
        // The one overload by its oid; proargnames and proargmodes count from 1, as the ordinality does.
        return QStringLiteral("SELECT COALESCE(p.proargnames[k.i], '') AS parameter_name, format_type(k.t, NULL) AS data_type"
                              " FROM pg_catalog.pg_proc p"
                              " CROSS JOIN LATERAL unnest(COALESCE(p.proallargtypes, p.proargtypes::oid[])) WITH ORDINALITY AS k(t, i)"
                              " WHERE p.oid = ") + oid
            + QStringLiteral(" AND COALESCE(p.proargmodes[k.i], 'i') IN ('i','b','v') ORDER BY k.i");
    switch (dialect) {
    case sdFirebird:
    case sdInterBase:
        // The tree lists the catalogue's own name, so it is compared as it stands.
        return QStringLiteral("SELECT RDB$PARAMETER_NAME, RDB$FIELD_SOURCE FROM RDB$PROCEDURE_PARAMETERS WHERE RDB$PROCEDURE_NAME = '")
            + lit + QStringLiteral("'   AND RDB$PARAMETER_TYPE = 0 ORDER BY RDB$PARAMETER_NUMBER");
    // Without a schema the routine is sought in the connection's current database. The row that
    // describes a function's return value has a null PARAMETER_MODE, so the mode filter drops it.
    case sdMySQL:
        // A procedure and a function may share a name; the one called is the one asked.
        return QStringLiteral("SELECT PARAMETER_NAME, DATA_TYPE FROM INFORMATION_SCHEMA.PARAMETERS WHERE SPECIFIC_NAME = '") + lit
            + QStringLiteral("'   AND SPECIFIC_SCHEMA = ")
            + (schemaName.isEmpty() ? QStringLiteral("DATABASE()")
                                    : QLatin1Char('\'') + SqlStringBody(schemaName, dialect) + QLatin1Char('\''))
            + QStringLiteral("   AND ROUTINE_TYPE = '")
            + (isFunction ? QStringLiteral("FUNCTION") : QStringLiteral("PROCEDURE"))
            + QStringLiteral("'   AND PARAMETER_MODE IN ('IN','INOUT') ORDER BY ORDINAL_POSITION");
    case sdPostgreSQL: {
        // The catalogue's specific_name is the name plus the oid.
        const QString schema = SqlStringBody(schemaName, dialect);
        // This condition is used twice, in the outer query and in the subquery. It fits both
        // because each calls information_schema.routines r, and inside the subquery r means the
        // inner one.
        const QString where = QStringLiteral("r.routine_name = '") + lit + QLatin1Char('\'')
            + (schema.isEmpty() ? QString() : QStringLiteral(" AND r.routine_schema = '") + schema + QLatin1Char('\''));
        // Overloads share a routine_name, and without the subquery their parameters would come
        // back mixed in one list. MIN picks one of them by comparing text, not numbers: of calc_99
        // and calc_100 it takes calc_100. Without a schema the choice runs over all schemas.
        return QStringLiteral("SELECT p.parameter_name, p.data_type FROM information_schema.parameters p"
                              " JOIN information_schema.routines r ON r.specific_schema = p.specific_schema AND r.specific_name = p.specific_name"
                              " WHERE ") + where
            + QStringLiteral(" AND p.parameter_mode IN ('IN','INOUT') AND p.specific_name = (SELECT MIN(r.specific_name) FROM information_schema.routines r WHERE ")
            + where + QStringLiteral(") ORDER BY p.ordinal_position");
    }
    // A scalar function's return value is listed as parameter 0, which the condition on
    // parameter_id leaves out. OBJECT_ID resolves the name, so it gets the qualified form; a bare
    // name would be sought in the user's default schema.
    case sdSQLServer:
        return QStringLiteral("SELECT p.name, t.name FROM sys.parameters p JOIN sys.types t ON t.user_type_id = p.user_type_id WHERE p.object_id = OBJECT_ID('")
            + SqlStringBody(qualified, dialect) + QStringLiteral("')   AND p.parameter_id > 0 ORDER BY p.parameter_id");
    default: break;
    }
    // For the dialects without a case above. An empty schema drops the condition, so routines of
    // that name in any schema match.
    return QStringLiteral("SELECT PARAMETER_NAME, DATA_TYPE FROM INFORMATION_SCHEMA.PARAMETERS WHERE SPECIFIC_NAME = '") + lit + QLatin1Char('\'')
        + (schemaName.isEmpty() ? QString()
                                : QStringLiteral(" AND SPECIFIC_SCHEMA = '") + SqlStringBody(schemaName, dialect) + QLatin1Char('\''));
}

// Each statement returns the dependent object's name, its type and a field name, but the type is
// not uniform: RDB$DEPENDENT_TYPE is a numeric code, PostgreSQL gives the relkind letter, the
// others words. The field is filled for Firebird and InterBase and is '' elsewhere. The schema
// narrows the search for PostgreSQL alone.
QString DependenciesSQL(const QString &objectName, TSQLDialect dialect, const QString &schema)
{
    // The statements put UPPER around the catalogue's side as well, so Orders, orders and " ORDERS
    // " find the same objects.
    const QString search = objectName.trimmed().toUpper();
    const QString lit = SqlStringBody(search, dialect);
    switch (dialect) {
    case sdFirebird:
    case sdInterBase:
        return QStringLiteral("SELECT DISTINCT  d.RDB$DEPENDENT_NAME   AS DEPENDENT_NAME,  d.RDB$DEPENDENT_TYPE   AS DEPENDENT_TYPE,"
                              "  d.RDB$FIELD_NAME       AS FIELD_NAME FROM RDB$DEPENDENCIES d WHERE TRIM(UPPER(d.RDB$DEPENDED_ON_NAME)) = '")
            + lit + QStringLiteral("' ORDER BY 2, 1");
    // Here the text of the views is searched, not a dependency table, so the match is a substring:
    // ORDER also finds a view that reads ORDERS.
    case sdMySQL: {
        // The name is matched literally: its "_" and "%" are no wildcards.
        QString like = search;
        // The backslash has to be doubled first; done later, this would double the ones that the
        // next two lines add. ORDER_ITEMS becomes ORDER\_ITEMS. SqlStringBody comes after that,
        // because the server reads the string literal first and the LIKE pattern second.
        like.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        like.replace(QLatin1Char('%'), QStringLiteral("\\%"));
        like.replace(QLatin1Char('_'), QStringLiteral("\\_"));
        return QStringLiteral("SELECT TABLE_NAME AS dependent_name,       'VIEW'     AS object_type,       ''         AS field_name FROM"
                              "   INFORMATION_SCHEMA.VIEWS WHERE  UPPER(VIEW_DEFINITION) LIKE '%")
            + SqlStringBody(like, dialect) + QStringLiteral("%' ORDER BY 1");
    }
    // Kinds without a WHEN keep the catalogue's own type_desc. A referencing id with no row in
    // sys.objects is dropped by the join.
    case sdSQLServer:
        return QStringLiteral("SELECT DISTINCT  OBJECT_NAME(sed.referencing_id)  AS dependent_name,  CASE o.type_desc     WHEN 'VIEW' THEN 'View'"
                              "    WHEN 'SQL_STORED_PROCEDURE' THEN 'Procedure'    WHEN 'SQL_SCALAR_FUNCTION'  THEN 'Function'"
                              "    WHEN 'TRIGGER'              THEN 'Trigger'    ELSE o.type_desc END AS object_type,  '' AS field_name"
                              " FROM sys.sql_expression_dependencies sed JOIN sys.objects o ON o.object_id = sed.referencing_id"
                              " WHERE UPPER(sed.referenced_entity_name) = '")
            + lit + QStringLiteral("' ORDER BY 2, 1");
    case sdPostgreSQL: {
        // Both halves of the UNION take this condition, or one would return dependents of a table
        // of the same name in another schema. An empty schema leaves it out and matches the name
        // everywhere.
        const QString inSchema = schema.isEmpty() ? QString()
            : QStringLiteral(" AND ref_obj.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = '") + SqlStringBody(schema, dialect)
                + QStringLiteral("')");
        // A view depends on a table through its rewrite rule, not directly.
        return QStringLiteral("SELECT DISTINCT  dep_obj.relname  AS dependent_name,  dep_obj.relkind::text  AS object_type,  ''  AS field_name"
                              " FROM pg_depend d JOIN pg_rewrite rw ON rw.oid = d.objid JOIN pg_class ref_obj ON ref_obj.oid = d.refobjid"
                              " JOIN pg_class dep_obj ON dep_obj.oid = rw.ev_class"
                              " WHERE d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass"
                              " AND dep_obj.oid <> ref_obj.oid AND UPPER(ref_obj.relname) = '")
            + lit + QLatin1Char('\'') + inSchema
            + QStringLiteral(" UNION SELECT DISTINCT  dep_obj.relname,  dep_obj.relkind::text,  ''"
                             " FROM pg_depend d JOIN pg_class ref_obj ON ref_obj.oid = d.refobjid JOIN pg_class dep_obj ON dep_obj.oid = d.objid"
                             " WHERE d.classid = 'pg_class'::regclass AND d.deptype IN ('n','a') AND UPPER(ref_obj.relname) = '")
            + lit + QLatin1Char('\'') + inSchema + QStringLiteral(" ORDER BY 2, 1");
    }
    // ALL_DEPENDENCIES shows what the connected user may access, so the list can differ between
    // users.
    case sdOracle:
        return QStringLiteral("SELECT DISTINCT  d.NAME        AS dependent_name,  d.TYPE        AS object_type,  ''            AS field_name"
                              " FROM ALL_DEPENDENCIES d WHERE UPPER(d.REFERENCED_NAME) = '")
            + lit + QStringLiteral("' ORDER BY 2, 1");
    default: break;
    }
    // No statement for the remaining dialects; the caller has to test for the empty string before
    // running it.
    return QString();
}

// The columns of the supported dialects are the kind, name, schema and id that DefinitionSQL later
// takes from a TUsageRow. The id is filled for PostgreSQL and '' for the others.
QString FindUsageSQL(TSQLDialect d, const QString &name)
{
    switch (d) {
    // CONTAINING is a substring search that ignores case and knows no wildcards, so the name needs
    // Lit and no pattern. The view half compares with the stored relation name exactly: orders
    // finds procedures that mention ORDERS, but no view on it.
    case sdFirebird:
    case sdInterBase:
        return QStringLiteral("SELECT 'PROCEDURE', TRIM(RDB$PROCEDURE_NAME), '', '' FROM RDB$PROCEDURES"
                              " WHERE RDB$PROCEDURE_SOURCE CONTAINING ")
               + Lit(name, d)
               + QStringLiteral(" UNION ALL SELECT 'VIEW', TRIM(RDB$VIEW_NAME), '', '' FROM RDB$VIEW_RELATIONS"
                                " WHERE RDB$RELATION_NAME = ")
               + Lit(name, d) + QStringLiteral(" ORDER BY 1, 2");
    case sdMySQL:
        return QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME, ROUTINE_SCHEMA, '' FROM INFORMATION_SCHEMA.ROUTINES"
                              " WHERE ROUTINE_DEFINITION LIKE ")
               + ContainsPattern(name, d)
               + QStringLiteral(" UNION ALL SELECT 'VIEW', TABLE_NAME, TABLE_SCHEMA, '' FROM INFORMATION_SCHEMA.VIEWS"
                                " WHERE VIEW_DEFINITION LIKE ")
               + ContainsPattern(name, d) + QStringLiteral(" ORDER BY 1, 2");
    // The kind is the catalogue's type_desc. A view gives VIEW, while a procedure gives
    // SQL_STORED_PROCEDURE and takes the lookup by name in DefinitionSQL.
    case sdSQLServer:
        return QStringLiteral("SELECT o.type_desc, o.name, SCHEMA_NAME(o.schema_id), '' FROM sys.sql_modules m"
                              " JOIN sys.objects o ON o.object_id = m.object_id WHERE m.definition LIKE ")
               + ContainsPattern(name, d) + QStringLiteral(" ORDER BY o.type_desc, o.name");
    case sdPostgreSQL:
        // pg_proc rather than information_schema: every function is searched, not only the
        // user's own, and the oid keeps overloaded functions apart. A BEGIN ATOMIC body is
        // kept parsed, with an empty prosrc: its text comes from the definition.
        return QStringLiteral("SELECT CASE p.prokind WHEN 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, p.proname::text,"
                              " n.nspname::text, p.oid::text FROM pg_catalog.pg_proc p"
                              " JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
                              " WHERE p.prokind IN ('f','p') AND n.nspname NOT IN ('pg_catalog','information_schema')"
                              " AND COALESCE(NULLIF(p.prosrc, ''), pg_catalog.pg_get_functiondef(p.oid)) ILIKE ")
               + ContainsPattern(name, d)
               + QStringLiteral(" UNION ALL SELECT CASE c.relkind WHEN 'm' THEN 'MATERIALIZED VIEW' ELSE 'VIEW' END,"
                                " c.relname::text, n.nspname::text, c.oid::text"
                                " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                " WHERE c.relkind IN ('v','m') AND n.nspname NOT IN ('pg_catalog','information_schema')"
                                " AND pg_catalog.pg_get_viewdef(c.oid) ILIKE ")
               + ContainsPattern(name, d) + QStringLiteral(" ORDER BY 1, 2");
    default: break;
    }
    // The message travels as the name of a row, so the user sees a reason where an empty list
    // would look like "not used anywhere". The kind N/A counts as neither view nor routine.
    return QStringLiteral("SELECT 'N/A', 'Find usage not supported for this dialect', ''");
}

// The parts are joined as they are, without quotes: schema sales and name Report give
// sales.Report. Where quoting is needed, DefinitionSQL uses QuoteSqlName instead.
QString UsageQualifiedName(const TUsageRow &row)
{
    return row.Schema.isEmpty() ? row.Name : row.Schema + QLatin1Char('.') + row.Name;
}

// Takes a row as FindUsageSQL delivers it and gives the statement for that object's source. The
// most exact key the row offers is used: the oid for PostgreSQL, schema, name and kind for MySQL,
// the stored name for Firebird.
QString DefinitionSQL(TSQLDialect d, const TUsageRow &row)
{
    const bool view = IsView(row), routine = IsRoutine(row);
    // Reached for SQL Server's longer kind names and for rows with an unknown kind; the name then
    // has to be enough to find the object.
    if (!view && !routine)
        return DefinitionByChosenName(d, UsageQualifiedName(row));
    switch (d) {
    case sdFirebird:
    case sdInterBase:
        // The catalogue gave the exact stored name: no folding.
        return view ? QStringLiteral("SELECT RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ") + Lit(row.Name, d)
                    : QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ")
                          + Lit(row.Name, d);
    // A procedure and a function may share a name within one schema, so the kind is part of the
    // routine's condition. It is put in upper case because IsRoutine accepted it in any case.
    case sdMySQL:
        return view ? QStringLiteral("SELECT VIEW_DEFINITION FROM INFORMATION_SCHEMA.VIEWS WHERE TABLE_SCHEMA = ")
                          + Lit(row.Schema, d) + QStringLiteral(" AND TABLE_NAME = ") + Lit(row.Name, d)
                    : QStringLiteral("SELECT ROUTINE_DEFINITION FROM INFORMATION_SCHEMA.ROUTINES WHERE ROUTINE_SCHEMA = ")
                          + Lit(row.Schema, d) + QStringLiteral(" AND ROUTINE_NAME = ") + Lit(row.Name, d)
                          + QStringLiteral(" AND ROUTINE_TYPE = ") + Lit(row.Kind.toUpper(), d);
    // Two layers of quoting: QuoteSqlName makes each part an identifier, so a dot or blank inside
    // a name does not split it, and Lit then makes the whole a string for OBJECT_ID.
    // OBJECT_DEFINITION serves views and routines alike, so there is no branch.
    case sdSQLServer:
        return QStringLiteral("SELECT OBJECT_DEFINITION(OBJECT_ID(") + Lit(QuoteSqlName({row.Schema, row.Name}, d), d)
               + QStringLiteral("))");
    case sdPostgreSQL:
        // Without an oid the quoted name goes through the regproc lookup, which knows functions
        // and procedures.
        if (row.Id.isEmpty())
            return DefinitionByChosenName(d, QuoteSqlName({row.Schema, row.Name}, d));
        // pg_get_viewdef returns the bare query, so the CREATE line is put in front;
        // pg_get_functiondef already includes it. A materialized view gets a plain CREATE because
        // PostgreSQL has no OR REPLACE for it. The regclass cast writes the name with quotes and
        // schema where they are needed, and chr(10) starts a new line.
        return view ? QStringLiteral("SELECT CASE c.relkind WHEN 'm' THEN 'CREATE MATERIALIZED VIEW ' ELSE"
                                     " 'CREATE OR REPLACE VIEW ' END || c.oid::regclass::text || ' AS' || chr(10)"
                                     " || pg_catalog.pg_get_viewdef(c.oid, true) FROM pg_catalog.pg_class c WHERE c.oid = ")
                          + Lit(row.Id, d) + QStringLiteral("::oid")
                    : QStringLiteral("SELECT pg_catalog.pg_get_functiondef(") + Lit(row.Id, d) + QStringLiteral("::oid)");
    default: break;
    }
    return DefinitionByChosenName(d, UsageQualifiedName(row));
}

} // namespace qv
