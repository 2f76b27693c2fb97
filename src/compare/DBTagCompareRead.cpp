// Dialect detection, the tag rule and the catalogue readers of the tag compare.
#include "compare/DBTagCompare.h"

#include "compare/SqlExpression.h"
#include "platform/Catalog.h"
#include "platform/Connection.h"
#include "platform/SqlQuote.h"
#include "platform/TextTrim.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <algorithm>
#include <map>

namespace qv {

namespace {

bool KeyIs(const QString &key, const char *text) { return key == QLatin1String(text); }
bool KeyHas(const QString &key, const char *text) { return key.contains(QLatin1String(text)); }

} // namespace

QString TagTrim(const QString &text) { return TrimControl(text); }

TSQLDialect DialectOfDriverKey(const QString &rawKey)
{
    const QString key = TagTrim(rawKey.toUpper());
    if (KeyIs(key, "FB") || KeyIs(key, "IB") || KeyHas(key, "FIREBIRD") || KeyHas(key, "INTER"))
        return sdFirebird;
    if (KeyIs(key, "PG") || KeyHas(key, "POSTGRES"))
        return sdPostgreSQL;
    if (KeyIs(key, "MSSQL") || KeyIs(key, "SQL") || KeyHas(key, "SQLSERVER") || KeyHas(key, "MSSQL"))
        return sdSQLServer;
    if (KeyHas(key, "MYSQL") || KeyHas(key, "MARIA"))
        return sdMySQL;
    if (KeyHas(key, "SQLITE"))
        return sdSQLite;
    return sdStandard;
}

TSQLDialect DetectConnectionDialect(const TDBConnection *connection)
{
    if (!connection)
        return sdStandard;
    QString key = TagTrim(connection->DriverID());
    if (key.isEmpty()) {
        // The Qt driver names (QPSQL, QIBASE...) say what the driver id would have said.
        const QString driver = connection->Database().driverName().toUpper();
        if (driver == QLatin1String("QPSQL"))
            return sdPostgreSQL;
        if (driver == QLatin1String("QIBASE"))
            return sdFirebird;
        key = driver;
    }
    return DialectOfDriverKey(key);
}

bool TagsMatch(const QString &name, const QString &initialTag, const QString &finalTag)
{
    const QString upper = name.toUpper();
    if (!initialTag.isEmpty() && !upper.startsWith(initialTag.toUpper()))
        return false;
    if (finalTag.isEmpty())
        return true;
    if (name.size() < finalTag.size())
        return false;
    return upper.endsWith(finalTag.toUpper());
}

QString LogicalTableName(const QString &name, const QString &initialTag, const QString &finalTag)
{
    QString text = name;
    if (!initialTag.isEmpty() && text.toUpper().startsWith(initialTag.toUpper()))
        text = text.mid(initialTag.size());
    if (!finalTag.isEmpty() && text.size() >= finalTag.size() && text.toUpper().endsWith(finalTag.toUpper()))
        text.chop(finalTag.size());
    return text;
}

// Every statement returns its rows ordered by table, so one pass groups them;
// result columns: TNAME; TNAME COLNAME POS TYPE_STR IS_NUL DEFVAL AUTOINC COMPUTED (plus
// the Firebird type codes and domain); TNAME INAME UNIQUE_F IS_PK COLNAME CPOS DESCF
// (plus PARTIAL, PRED, EXPR, SUBPART, OPCLASS, METHOD, CONSTR); TNAME FKNAME COLNAME CPOS REFTBL REFCOL UPD DEL;
// TNAME CKNAME CKTEXT; VNAME VBODY.
TDBTagCatalogSQL TagCatalogSQL(TSQLDialect dialect)
{
    TDBTagCatalogSQL s;
    switch (dialect) {
    case sdFirebird:
    case sdInterBase:
        s.Tables = QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME) AS TNAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0"
            " AND RDB$VIEW_BLR IS NULL AND COALESCE(RDB$RELATION_TYPE,0)=0 ORDER BY RDB$RELATION_NAME");
        // NOT NULL, DEFAULT and CHECK may come from the column's domain.
        s.Columns = QStringLiteral(
            "SELECT TRIM(RF.RDB$RELATION_NAME) AS TNAME, TRIM(RF.RDB$FIELD_NAME) AS COLNAME,"
            " RF.RDB$FIELD_POSITION+1 AS POS, F.RDB$FIELD_TYPE AS FTYPE, F.RDB$FIELD_SUB_TYPE AS FSUB,"
            " F.RDB$FIELD_LENGTH AS FLEN, F.RDB$CHARACTER_LENGTH AS FCLEN, F.RDB$FIELD_PRECISION AS FPREC,"
            " F.RDB$FIELD_SCALE AS FSCALE, COALESCE(F.RDB$CHARACTER_SET_ID,0) AS FCSET,"
            " (SELECT LIST(D.RDB$LOWER_BOUND||':'||D.RDB$UPPER_BOUND) FROM RDB$FIELD_DIMENSIONS D"
            " WHERE D.RDB$FIELD_NAME=F.RDB$FIELD_NAME) AS FDIMS,"
            " CASE WHEN COALESCE(RF.RDB$NULL_FLAG,0)=1 OR COALESCE(F.RDB$NULL_FLAG,0)=1 THEN 1 ELSE 0 END AS NOTNULL,"
            " COALESCE(RF.RDB$DEFAULT_SOURCE,F.RDB$DEFAULT_SOURCE) AS DEFVAL,"
            " CASE WHEN RF.RDB$IDENTITY_TYPE IS NULL THEN 0 ELSE 1 END AS AUTOINC,"
            " CASE WHEN F.RDB$COMPUTED_BLR IS NULL THEN 0 ELSE 1 END AS COMPUTED,"
            " F.RDB$COMPUTED_SOURCE AS GENEXPR,"
            " CASE WHEN F.RDB$FIELD_NAME STARTING WITH 'RDB$' THEN NULL ELSE TRIM(F.RDB$FIELD_NAME) END AS DOMNAME,"
            " F.RDB$VALIDATION_SOURCE AS DOMCHECK"
            " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=RF.RDB$FIELD_SOURCE"
            " JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME=RF.RDB$RELATION_NAME"
            " WHERE COALESCE(R.RDB$SYSTEM_FLAG,0)=0 AND R.RDB$VIEW_BLR IS NULL"
            " ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION");
        s.ColumnsFallback = s.Columns;
        s.ColumnsFallback.replace(QStringLiteral("CASE WHEN RF.RDB$IDENTITY_TYPE IS NULL THEN 0 ELSE 1 END"), QStringLiteral("0"));
        // The indexes that only back a foreign key come and go with the key itself; an
        // expression index has no segments and comes back with an empty column.
        s.Indexes = QStringLiteral(
            "SELECT TRIM(I.RDB$RELATION_NAME) AS TNAME, TRIM(I.RDB$INDEX_NAME) AS INAME,"
            " COALESCE(I.RDB$UNIQUE_FLAG,0) AS UNIQUE_F,"
            " CASE WHEN RC.RDB$CONSTRAINT_TYPE='PRIMARY KEY' THEN 1 ELSE 0 END AS IS_PK,"
            " TRIM(RC.RDB$CONSTRAINT_NAME) AS CONSTR, COALESCE(I.RDB$INDEX_TYPE,0) AS DESCF,"
            " TRIM(S.RDB$FIELD_NAME) AS COLNAME, S.RDB$FIELD_POSITION AS CPOS, I.RDB$EXPRESSION_SOURCE AS EXPR"
            " FROM RDB$INDICES I LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME=I.RDB$INDEX_NAME"
            " LEFT JOIN RDB$RELATION_CONSTRAINTS RC ON RC.RDB$INDEX_NAME=I.RDB$INDEX_NAME"
            " AND RC.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY','UNIQUE')"
            " WHERE COALESCE(I.RDB$SYSTEM_FLAG,0)=0 AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS FC"
            " WHERE FC.RDB$INDEX_NAME=I.RDB$INDEX_NAME AND FC.RDB$CONSTRAINT_TYPE='FOREIGN KEY')"
            " ORDER BY I.RDB$RELATION_NAME, I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION");
        s.ForeignKeys = QStringLiteral(
            "SELECT TRIM(RC.RDB$RELATION_NAME) AS TNAME, TRIM(RC.RDB$CONSTRAINT_NAME) AS FKNAME,"
            " TRIM(ISEG.RDB$FIELD_NAME) AS COLNAME, ISEG.RDB$FIELD_POSITION AS CPOS,"
            " TRIM(PRC.RDB$RELATION_NAME) AS REFTBL, TRIM(PISEG.RDB$FIELD_NAME) AS REFCOL,"
            " REFRULE.RDB$UPDATE_RULE AS UPD, REFRULE.RDB$DELETE_RULE AS DEL"
            " FROM RDB$RELATION_CONSTRAINTS RC"
            " JOIN RDB$REF_CONSTRAINTS REFRULE ON REFRULE.RDB$CONSTRAINT_NAME=RC.RDB$CONSTRAINT_NAME"
            " JOIN RDB$RELATION_CONSTRAINTS PRC ON PRC.RDB$CONSTRAINT_NAME=REFRULE.RDB$CONST_NAME_UQ"
            " JOIN RDB$INDEX_SEGMENTS ISEG ON ISEG.RDB$INDEX_NAME=RC.RDB$INDEX_NAME"
            " JOIN RDB$INDEX_SEGMENTS PISEG ON PISEG.RDB$INDEX_NAME=PRC.RDB$INDEX_NAME"
            " AND PISEG.RDB$FIELD_POSITION=ISEG.RDB$FIELD_POSITION"
            " WHERE RC.RDB$CONSTRAINT_TYPE='FOREIGN KEY'"
            " ORDER BY RC.RDB$RELATION_NAME, RC.RDB$CONSTRAINT_NAME, ISEG.RDB$FIELD_POSITION");
        // A CHECK lives in two triggers (insert and update); the insert one holds its text.
        s.Checks = QStringLiteral(
            "SELECT TRIM(RC.RDB$RELATION_NAME) AS TNAME, TRIM(RC.RDB$CONSTRAINT_NAME) AS CKNAME, T.RDB$TRIGGER_SOURCE AS CKTEXT"
            " FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$CHECK_CONSTRAINTS CC ON CC.RDB$CONSTRAINT_NAME=RC.RDB$CONSTRAINT_NAME"
            " JOIN RDB$TRIGGERS T ON T.RDB$TRIGGER_NAME=CC.RDB$TRIGGER_NAME"
            " WHERE RC.RDB$CONSTRAINT_TYPE='CHECK' AND T.RDB$TRIGGER_TYPE=1"
            " ORDER BY RC.RDB$RELATION_NAME, RC.RDB$CONSTRAINT_NAME");
        s.Views = QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME) AS VNAME, RDB$VIEW_SOURCE AS VBODY FROM RDB$RELATIONS"
            " WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 AND RDB$VIEW_BLR IS NOT NULL ORDER BY RDB$RELATION_NAME");
        break;
    case sdMySQL: {
        s.SchemaBound = true;
        const QString schema = QStringLiteral("COALESCE(NULLIF(?,''),DATABASE())");
        s.Tables = QStringLiteral(
            "SELECT TABLE_NAME AS TNAME, TABLE_COLLATION AS TCOLL FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE IN ('BASE TABLE','SYSTEM VERSIONED')"
            " AND TABLE_SCHEMA=%1 ORDER BY TABLE_NAME").arg(schema);
        // MariaDB hands a default as an expression (a literal in quotes); MySQL gives the bare value.
        s.Columns = QStringLiteral(
            "SELECT TABLE_NAME AS TNAME, COLUMN_NAME AS COLNAME, ORDINAL_POSITION AS POS,"
            " COLUMN_TYPE AS TYPE_STR, CASE IS_NULLABLE WHEN 'YES' THEN 1 ELSE 0 END AS IS_NUL,"
            " CASE WHEN COLUMN_DEFAULT IS NULL OR VERSION() LIKE '%MariaDB%' OR EXTRA LIKE '%DEFAULT_GENERATED%'"
            " THEN COLUMN_DEFAULT ELSE CONCAT('''', REPLACE(COLUMN_DEFAULT, '''', ''''''), '''') END AS DEFVAL,"
            " CASE WHEN EXTRA LIKE '%auto_increment%' THEN 1 ELSE 0 END AS AUTOINC,"
            " CASE WHEN EXTRA LIKE '%GENERATED%' AND EXTRA NOT LIKE '%DEFAULT_GENERATED%' THEN 1 ELSE 0 END AS COMPUTED,"
            " GENERATION_EXPRESSION AS GENEXPR, CASE WHEN EXTRA LIKE '%STORED%' OR EXTRA LIKE '%PERSISTENT%' THEN 1 ELSE 0 END"
            " AS GENSTORED, EXTRA AS EXTRA, COLLATION_NAME AS COLCOLL"
            " FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA=%1"
            " ORDER BY TABLE_NAME, ORDINAL_POSITION").arg(schema);
        // Servers before generated columns have no GENERATION_EXPRESSION.
        s.ColumnsFallback = s.Columns;
        s.ColumnsFallback.replace(QStringLiteral(" GENERATION_EXPRESSION AS GENEXPR,"), QString());
        s.Indexes = QStringLiteral(
            "SELECT TABLE_NAME AS TNAME, INDEX_NAME AS INAME, CASE NON_UNIQUE WHEN 0 THEN 1 ELSE 0 END AS UNIQUE_F,"
            " CASE INDEX_NAME WHEN 'PRIMARY' THEN 1 ELSE 0 END AS IS_PK, COLUMN_NAME AS COLNAME, SEQ_IN_INDEX AS CPOS,"
            " CASE WHEN COLLATION='D' THEN 1 ELSE 0 END AS DESCF, COALESCE(SUB_PART,0) AS SUBPART,"
            " CASE WHEN INDEX_TYPE IN ('BTREE','') THEN NULL ELSE INDEX_TYPE END AS METHOD"
            " FROM INFORMATION_SCHEMA.STATISTICS WHERE TABLE_SCHEMA=%1"
            " ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX").arg(schema);
        s.ForeignKeys = QStringLiteral(
            "SELECT kcu.TABLE_NAME AS TNAME, kcu.CONSTRAINT_NAME AS FKNAME, kcu.COLUMN_NAME AS COLNAME,"
            " kcu.ORDINAL_POSITION AS CPOS, kcu.REFERENCED_TABLE_NAME AS REFTBL, kcu.REFERENCED_COLUMN_NAME AS REFCOL,"
            " rc.UPDATE_RULE AS UPD, rc.DELETE_RULE AS DEL FROM INFORMATION_SCHEMA.KEY_COLUMN_USAGE kcu"
            " JOIN INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS rc ON rc.CONSTRAINT_NAME=kcu.CONSTRAINT_NAME"
            " AND rc.CONSTRAINT_SCHEMA=kcu.TABLE_SCHEMA AND rc.TABLE_NAME=kcu.TABLE_NAME"
            " WHERE kcu.TABLE_SCHEMA=%1 AND kcu.REFERENCED_TABLE_NAME IS NOT NULL"
            " ORDER BY kcu.TABLE_NAME, kcu.CONSTRAINT_NAME, kcu.ORDINAL_POSITION").arg(schema);
        s.Checks = QStringLiteral(
            "SELECT cc.TABLE_NAME AS TNAME, cc.CONSTRAINT_NAME AS CKNAME, cc.CHECK_CLAUSE AS CKTEXT,"
            " CASE WHEN cc.LEVEL='Column' THEN cc.CONSTRAINT_NAME END AS CKCOL"
            " FROM INFORMATION_SCHEMA.CHECK_CONSTRAINTS cc WHERE cc.CONSTRAINT_SCHEMA=%1"
            " ORDER BY cc.TABLE_NAME, cc.CONSTRAINT_NAME").arg(schema);
        s.ChecksFallback = QStringLiteral(
            "SELECT tc.TABLE_NAME AS TNAME, cc.CONSTRAINT_NAME AS CKNAME, cc.CHECK_CLAUSE AS CKTEXT"
            " FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS tc JOIN INFORMATION_SCHEMA.CHECK_CONSTRAINTS cc"
            " ON cc.CONSTRAINT_SCHEMA=tc.CONSTRAINT_SCHEMA AND cc.CONSTRAINT_NAME=tc.CONSTRAINT_NAME"
            " WHERE tc.CONSTRAINT_TYPE='CHECK' AND tc.TABLE_SCHEMA=%1 ORDER BY tc.TABLE_NAME, cc.CONSTRAINT_NAME").arg(schema);
        s.Views = QStringLiteral(
            "SELECT TABLE_NAME AS VNAME, VIEW_DEFINITION AS VBODY, TABLE_SCHEMA AS VSCHEMA FROM INFORMATION_SCHEMA.VIEWS"
            " WHERE TABLE_SCHEMA=%1"
            " ORDER BY TABLE_NAME").arg(schema);
        break;
    }
    case sdSQLServer: {
        s.SchemaBound = true;
        const QString schema = QStringLiteral("COALESCE(NULLIF(?,''),SCHEMA_NAME())");
        s.Tables = QStringLiteral(
            "SELECT t.name AS TNAME FROM sys.tables t WHERE SCHEMA_NAME(t.schema_id)=%1"
            " ORDER BY t.name").arg(schema);
        s.Columns = QStringLiteral(
            "SELECT c.TABLE_NAME AS TNAME, c.COLUMN_NAME AS COLNAME, c.ORDINAL_POSITION AS POS,"
            " UPPER(c.DATA_TYPE) + CASE WHEN c.CHARACTER_MAXIMUM_LENGTH = -1 THEN '(MAX)'"
            " WHEN c.CHARACTER_MAXIMUM_LENGTH > 0 THEN '(' + CAST(c.CHARACTER_MAXIMUM_LENGTH AS VARCHAR) + ')'"
            " WHEN c.DATA_TYPE IN ('numeric','decimal') THEN '(' + CAST(c.NUMERIC_PRECISION AS VARCHAR) + ','"
            " + CAST(c.NUMERIC_SCALE AS VARCHAR) + ')' ELSE '' END AS TYPE_STR,"
            " CASE c.IS_NULLABLE WHEN 'YES' THEN 1 ELSE 0 END AS IS_NUL, c.COLUMN_DEFAULT AS DEFVAL,"
            " COLUMNPROPERTY(OBJECT_ID(QUOTENAME(c.TABLE_SCHEMA) + '.' + QUOTENAME(c.TABLE_NAME)), c.COLUMN_NAME,"
            " 'IsIdentity') AS AUTOINC,"
            " COLUMNPROPERTY(OBJECT_ID(QUOTENAME(c.TABLE_SCHEMA) + '.' + QUOTENAME(c.TABLE_NAME)), c.COLUMN_NAME,"
            " 'IsComputed') AS COMPUTED FROM INFORMATION_SCHEMA.COLUMNS c"
            " WHERE c.TABLE_SCHEMA=%1 ORDER BY c.TABLE_NAME, c.ORDINAL_POSITION").arg(schema);
        s.Indexes = QStringLiteral(
            "SELECT t.name AS TNAME, i.name AS INAME, CAST(i.is_unique AS INT) AS UNIQUE_F,"
            " CAST(i.is_primary_key AS INT) AS IS_PK, CASE WHEN i.is_unique_constraint = 1 OR i.is_primary_key = 1"
            " THEN i.name END AS CONSTR, c.name AS COLNAME, ic.key_ordinal AS CPOS,"
            " CAST(ic.is_descending_key AS INT) AS DESCF, CAST(i.has_filter AS INT) AS PARTIAL"
            " FROM sys.indexes i JOIN sys.index_columns ic ON ic.object_id=i.object_id AND ic.index_id=i.index_id"
            " JOIN sys.columns c ON c.object_id=i.object_id AND c.column_id=ic.column_id"
            " JOIN sys.tables t ON t.object_id=i.object_id"
            " WHERE SCHEMA_NAME(t.schema_id)=%1 AND i.name IS NOT NULL"
            " AND ic.key_ordinal > 0 ORDER BY t.name, i.name, ic.key_ordinal").arg(schema);
        s.ForeignKeys = QStringLiteral(
            "SELECT t.name AS TNAME, fk.name AS FKNAME, col.name AS COLNAME, fkc.constraint_column_id AS CPOS,"
            " rt.name AS REFTBL, rc.name AS REFCOL, fk.update_referential_action_desc AS UPD,"
            " fk.delete_referential_action_desc AS DEL FROM sys.foreign_keys fk"
            " JOIN sys.foreign_key_columns fkc ON fkc.constraint_object_id=fk.object_id"
            " JOIN sys.tables t ON t.object_id=fk.parent_object_id"
            " JOIN sys.columns col ON col.object_id=fk.parent_object_id AND col.column_id=fkc.parent_column_id"
            " JOIN sys.tables rt ON rt.object_id=fk.referenced_object_id"
            " JOIN sys.columns rc ON rc.object_id=fk.referenced_object_id AND rc.column_id=fkc.referenced_column_id"
            " WHERE SCHEMA_NAME(t.schema_id)=%1"
            " ORDER BY t.name, fk.name, fkc.constraint_column_id").arg(schema);
        s.Checks = QStringLiteral(
            "SELECT t.name AS TNAME, cc.name AS CKNAME, cc.definition AS CKTEXT FROM sys.check_constraints cc"
            " JOIN sys.tables t ON t.object_id=cc.parent_object_id WHERE SCHEMA_NAME(t.schema_id)=%1"
            " ORDER BY t.name, cc.name").arg(schema);
        s.Views = QStringLiteral(
            "SELECT v.name AS VNAME, m.definition AS VBODY FROM sys.views v JOIN sys.sql_modules m ON m.object_id=v.object_id"
            " WHERE SCHEMA_NAME(v.schema_id)=%1 ORDER BY v.name").arg(schema);
        break;
    }
    case sdSQLite:
        s.Tables = QStringLiteral(
            "SELECT name AS TNAME FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
            " ORDER BY name");
        s.Columns = QStringLiteral(
            "SELECT m.name AS TNAME, p.name AS COLNAME, p.cid AS POS, p.type AS TYPE_STR,"
            " CASE WHEN p.\"notnull\"=0 THEN 1 ELSE 0 END AS IS_NUL, p.dflt_value AS DEFVAL, p.pk AS PK,"
            " CASE WHEN p.pk=1 AND upper(p.type)='INTEGER' AND instr(upper(m.sql),'AUTOINCREMENT')>0"
            " THEN 1 ELSE 0 END AS AUTOINC, CASE WHEN p.hidden IN (2,3) THEN 1 ELSE 0 END AS COMPUTED,"
            " CASE WHEN p.hidden=3 THEN 1 ELSE 0 END AS GENSTORED"
            " FROM sqlite_master m JOIN pragma_table_xinfo(m.name) p WHERE m.type='table' AND p.hidden<>1 ORDER BY m.name, p.cid");
        s.Indexes = QStringLiteral(
            "SELECT m.name AS TNAME, il.name AS INAME, il.\"unique\" AS UNIQUE_F,"
            " CASE WHEN upper(il.origin)='PK' THEN 1 ELSE 0 END AS IS_PK,"
            " CASE WHEN il.origin IN ('u','pk') THEN il.name END AS CONSTR, il.partial AS PARTIAL,"
            " ii.name AS COLNAME, ii.seqno AS CPOS, ii.\"desc\" AS DESCF,"
            " (SELECT x.sql FROM sqlite_master x WHERE x.type='index' AND x.name=il.name) AS ISQL"
            " FROM sqlite_master m JOIN pragma_index_list(m.name) il JOIN pragma_index_xinfo(il.name) ii"
            " WHERE m.type='table' AND ii.key=1 ORDER BY m.name, il.seq DESC, ii.seqno");
        s.ForeignKeys = QStringLiteral(
            "SELECT m.name AS TNAME, fk.id AS FKID, fk.\"from\" AS COLNAME, fk.seq AS CPOS, fk.\"table\" AS REFTBL,"
            " fk.\"to\" AS REFCOL, fk.on_update AS UPD, fk.on_delete AS DEL"
            " FROM sqlite_master m JOIN pragma_foreign_key_list(m.name) fk WHERE m.type='table'"
            " ORDER BY m.name, fk.id, fk.seq");
        // SQLite keeps no catalogue of CHECKs: they are read from the stored CREATE TABLE.
        s.Checks = QStringLiteral(
            "SELECT name AS TNAME, sql AS TSQL FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
            " ORDER BY name");
        s.Views = QStringLiteral("SELECT name AS VNAME, sql AS VSQL FROM sqlite_master WHERE type='view' ORDER BY name");
        break;
    default: {
        // PostgreSQL and the catalogue form read through it.
        s.SchemaBound = true;
        const QString schema = QStringLiteral("COALESCE(NULLIF(?,''),current_schema())");
        s.Tables = QStringLiteral(
            "SELECT c.relname AS \"TNAME\" FROM pg_class c JOIN pg_namespace n ON n.oid=c.relnamespace"
            " WHERE c.relkind IN ('r','p') AND NOT c.relispartition AND n.nspname=%1 ORDER BY c.relname").arg(schema);
        s.Columns = QStringLiteral(
            "SELECT table_name AS \"TNAME\", column_name AS \"COLNAME\", ordinal_position AS \"POS\","
            // An array keeps its element's length, which only the type's own text holds.
            " CASE WHEN data_type='ARRAY' THEN upper(substr(udt_name,2))||COALESCE((SELECT substring(format_type(a.atttypid,"
            " a.atttypmod) FROM '\\([0-9,]+\\)') FROM pg_attribute a JOIN pg_class c ON c.oid=a.attrelid"
            " JOIN pg_namespace ns ON ns.oid=c.relnamespace WHERE ns.nspname=table_schema AND c.relname=table_name"
            " AND a.attname=column_name),'')||'[]'"
            " WHEN character_maximum_length IS NOT NULL THEN upper(udt_name)||'('||character_maximum_length||')'"
            " WHEN data_type IN ('numeric','decimal') AND numeric_precision IS NOT NULL"
            " THEN upper(udt_name)||'('||numeric_precision||','||numeric_scale||')'"
            " WHEN data_type LIKE 'time%' AND datetime_precision IS NOT NULL AND datetime_precision<>6"
            " THEN upper(udt_name)||'('||datetime_precision||')' ELSE upper(udt_name) END AS \"TYPE_STR\","
            " CASE is_nullable WHEN 'YES' THEN 1 ELSE 0 END AS \"IS_NUL\", column_default AS \"DEFVAL\","
            " CASE WHEN is_identity='YES' OR column_default LIKE 'nextval(%' THEN 1 ELSE 0 END AS \"AUTOINC\","
            " CASE WHEN is_generated='ALWAYS' THEN 1 ELSE 0 END AS \"COMPUTED\", domain_name AS \"DOMNAME\","
            // Every generated column up to PostgreSQL 17 is stored.
            " generation_expression AS \"GENEXPR\", CASE WHEN is_generated='ALWAYS' THEN 1 ELSE 0 END AS \"GENSTORED\","
            " CASE WHEN domain_name IS NOT NULL AND domain_schema=table_schema THEN domain_name"
            " WHEN data_type='USER-DEFINED' AND udt_schema=table_schema THEN udt_name END AS \"UTYPE\""
            " FROM information_schema.columns WHERE table_schema=%1 ORDER BY table_name, ordinal_position").arg(schema);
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
            " ORDER BY 1, 7, 3").arg(schema);
        // Key order comes from the position within the index; an expression part comes back
        // without a column name.
        s.Indexes = QStringLiteral(
            "SELECT tc.relname AS \"TNAME\", i.relname AS \"INAME\", ix.indisunique::INT AS \"UNIQUE_F\","
            " ix.indisprimary::INT AS \"IS_PK\", a.attname AS \"COLNAME\", k.ord AS \"CPOS\","
            " ((ix.indoption::int2[])[k.ord-1] & 1) AS \"DESCF\", (ix.indpred IS NOT NULL)::INT AS \"PARTIAL\","
            " NULLIF(am.amname,'btree') AS \"METHOD\", pg_get_expr(ix.indpred, ix.indrelid, true) AS \"PRED\","
            " CASE WHEN k.attnum=0 THEN pg_get_indexdef(ix.indexrelid, k.ord::int, true) END AS \"EXPR\","
            // An operator class other than the type's default changes what the index serves.
            " (SELECT CASE WHEN oc.opcdefault THEN NULL WHEN ocn.nspname='pg_catalog' THEN oc.opcname"
            " ELSE quote_ident(ocn.nspname)||'.'||quote_ident(oc.opcname) END FROM pg_opclass oc"
            " JOIN pg_namespace ocn ON ocn.oid=oc.opcnamespace WHERE oc.oid=ix.indclass[k.ord-1]) AS \"OPCLASS\","
            // ASC puts nulls last and DESC first; only the other placement is told.
            " CASE WHEN k.ord<=ix.indnkeyatts AND ((ix.indoption::int2[])[k.ord-1] & 1 <> 0) <> ((ix.indoption::int2[])[k.ord-1] & 2 <> 0)"
            " THEN CASE WHEN (ix.indoption::int2[])[k.ord-1] & 2 <> 0 THEN 'FIRST' ELSE 'LAST' END END AS \"NULLSPOS\","
            // A part's collation counts where it is not the column's (an expression's: the database's default).
            " (SELECT CASE WHEN co.oid=COALESCE(a.attcollation, 100) THEN NULL WHEN con2.nspname='pg_catalog' THEN quote_ident(co.collname)"
            " ELSE quote_ident(con2.nspname)||'.'||quote_ident(co.collname) END FROM pg_collation co"
            " JOIN pg_namespace con2 ON con2.oid=co.collnamespace WHERE co.oid=ix.indcollation[k.ord-1]) AS \"COLL\","
            " (k.ord>ix.indnkeyatts)::INT AS \"INCLUDED\","
            " (SELECT con.conname FROM pg_constraint con WHERE con.conindid=ix.indexrelid AND con.conrelid=tc.oid"
            " AND con.contype IN ('p','u','x') LIMIT 1) AS \"CONSTR\""
            " FROM pg_index ix JOIN pg_class tc ON tc.oid=ix.indrelid JOIN pg_namespace n ON n.oid=tc.relnamespace"
            " JOIN pg_class i ON i.oid=ix.indexrelid JOIN pg_am am ON am.oid=i.relam"
            " CROSS JOIN LATERAL unnest(ix.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord)"
            " LEFT JOIN pg_attribute a ON a.attrelid=tc.oid AND a.attnum=k.attnum AND k.attnum>0"
            " WHERE n.nspname=%1 AND tc.relkind IN ('r','p')"
            // An exclusion's index comes and goes with the constraint.
            " AND NOT EXISTS (SELECT 1 FROM pg_constraint x WHERE x.conindid=ix.indexrelid AND x.contype='x')"
            " ORDER BY tc.relname, i.relname, k.ord").arg(schema);
        s.ForeignKeys = QStringLiteral(
            "SELECT tc.relname AS \"TNAME\", con.conname AS \"FKNAME\", a.attname AS \"COLNAME\", k.ord AS \"CPOS\","
            " rt.relname AS \"REFTBL\", ra.attname AS \"REFCOL\","
            " CASE con.confupdtype WHEN 'c' THEN 'CASCADE' WHEN 'n' THEN 'SET NULL' WHEN 'd' THEN 'SET DEFAULT'"
            " WHEN 'r' THEN 'RESTRICT' ELSE 'NO ACTION' END AS \"UPD\","
            " CASE con.confdeltype WHEN 'c' THEN 'CASCADE' WHEN 'n' THEN 'SET NULL' WHEN 'd' THEN 'SET DEFAULT'"
            " WHEN 'r' THEN 'RESTRICT' ELSE 'NO ACTION' END AS \"DEL\""
            " FROM pg_constraint con JOIN pg_class tc ON tc.oid=con.conrelid"
            " JOIN pg_namespace n ON n.oid=tc.relnamespace JOIN pg_class rt ON rt.oid=con.confrelid"
            " CROSS JOIN LATERAL unnest(con.conkey, con.confkey) WITH ORDINALITY AS k(att, refatt, ord)"
            " JOIN pg_attribute a ON a.attrelid=con.conrelid AND a.attnum=k.att"
            " JOIN pg_attribute ra ON ra.attrelid=con.confrelid AND ra.attnum=k.refatt"
            " WHERE con.contype='f' AND n.nspname=%1 ORDER BY tc.relname, con.conname, k.ord").arg(schema);
        s.Checks = QStringLiteral(
            "SELECT tc.relname AS \"TNAME\", con.conname AS \"CKNAME\", pg_get_constraintdef(con.oid) AS \"CKTEXT\","
            " con.contype AS \"CKKIND\""
            " FROM pg_constraint con JOIN pg_class tc ON tc.oid=con.conrelid JOIN pg_namespace n ON n.oid=tc.relnamespace"
            " WHERE con.contype IN ('c','x') AND tc.relkind IN ('r','p') AND n.nspname=%1 ORDER BY tc.relname, con.conname").arg(schema);
        s.Views = QStringLiteral(
            "SELECT c.relname AS \"VNAME\", pg_get_viewdef(c.oid) AS \"VBODY\" FROM pg_class c"
            " JOIN pg_namespace n ON n.oid=c.relnamespace WHERE c.relkind='v' AND n.nspname=%1 ORDER BY c.relname").arg(schema);
        break;
    }
    }
    return s;
}

namespace {

// Whether the parentheses of a text outside its quotes pair up from left to right.
bool BalancedParentheses(const QString &text)
{
    int depth = 0;
    QChar quote;
    for (const QChar ch : text) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (ch == QLatin1Char('(')) {
            ++depth;
        } else if (ch == QLatin1Char(')') && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

QString FirebirdDefault(const QString &raw)
{
    const QString text = TagTrim(raw);
    if (text.left(7).toUpper() == QLatin1String("DEFAULT"))
        return TagTrim(text.mid(7));
    return text;
}


struct TReadState {
    const TDBTagSide &Side;
    const TDBTagReadControl *Control;
    TDBTagSnapshot &Snap;
    bool Stopped() const { return Control && Control->Cancel && Control->Cancel->load(); }
};

// Runs one statement; false (with the snapshot failed) on an error or a cancel.
bool Run(TReadState &st, const QString &step, const QString &sql, bool schemaBound, TMetaRows &rows)
{
    if (st.Stopped()) {
        st.Snap.Cancelled = true;
        return false;
    }
    if (st.Control && st.Control->Progress)
        st.Control->Progress(step);
    QVariantList values;
    if (schemaBound)
        values << TagTrim(st.Side.Schema);
    rows = RunCatalogQuery(st.Side.Connection->Database(), sql, values);
    ++st.Snap.QueryCount;
    if (!rows.Ok) {
        st.Snap.Error = step + QStringLiteral(": ") + rows.Error;
        return false;
    }
    if (st.Stopped()) {
        st.Snap.Cancelled = true;
        return false;
    }
    return true;
}

// A statement with a second form for engines that lack what the first one asks for.
bool RunWithFallback(TReadState &st, const QString &step, const QString &sql, const QString &fallback, bool schemaBound,
                     TMetaRows &rows)
{
    if (Run(st, step, sql, schemaBound, rows))
        return true;
    if (st.Snap.Cancelled || fallback.isEmpty())
        return false;
    st.Snap.Error.clear();
    return Run(st, step, fallback, schemaBound, rows);
}

int Int(const TMetaRows &rows, int r, int c) { return c < 0 ? 0 : rows.Rows[size_t(r)][c].toInt(); }
QString Text(const TMetaRows &rows, int r, int c)
{
    if (c < 0)
        return QString();
    const QVariant &v = rows.Rows[size_t(r)][c];
    return v.isNull() ? QString() : v.toString();
}

bool HasColumns(const TMetaRows &rows, std::initializer_list<const char *> names, TReadState &st, const QString &step)
{
    for (const char *n : names)
        if (rows.Column(QString::fromLatin1(n)) < 0) {
            st.Snap.Error = step + QStringLiteral(": the catalogue has no column ") + QString::fromLatin1(n);
            return false;
        }
    return true;
}

} // namespace

TDBTagSnapshot ReadSchemaSnapshot(const TDBTagSide &side, const TDBTagReadControl *control, TDBTagReadParts parts)
{
    TDBTagSnapshot snap;
    auto failed = [&snap]() {
        snap.Ok = false;
        snap.Tables.clear();
        snap.Views.clear();
        return snap;
    };
    if (!side.Connection || !side.Connection->Connected()) {
        snap.Error = QStringLiteral("Not connected");
        return failed();
    }
    snap.Dialect = DetectConnectionDialect(side.Connection);
    const TDBTagCatalogSQL sql = TagCatalogSQL(snap.Dialect);
    const bool firebird = snap.Dialect == sdFirebird || snap.Dialect == sdInterBase;
    const bool sqlite = snap.Dialect == sdSQLite;
    TReadState st{side, control, snap};
    const bool tagged = !side.InitialTag.isEmpty() || !side.FinalTag.isEmpty();
    auto note = [&snap](const char *key, const QString &object) { snap.NotCompared.emplace_back(QString::fromLatin1(key), object); };

    TMetaRows rows;
    if (!Run(st, QStringLiteral("tables"), sql.Tables, sql.SchemaBound, rows) ||
        !HasColumns(rows, {"TNAME"}, st, QStringLiteral("tables")))
        return failed();
    snap.Schema = TagTrim(side.Schema);
    // Exact catalogue spelling first; a case-insensitive fallback serves
    // engines that hand back names in another case in their other views.
    QHash<QString, int> byName;
    const int tn = rows.Column(QStringLiteral("TNAME")), tcoll = rows.Column(QStringLiteral("TCOLL"));
    for (int r = 0; r < rows.Count(); ++r) {
        const QString physical = TagTrim(Text(rows, r, tn));
        if (tagged && !TagsMatch(physical, side.InitialTag, side.FinalTag))
            continue;
        TDBTagTable t;
        t.PhysicalName = physical;
        t.Collation = TagTrim(Text(rows, r, tcoll));
        t.LogicalName = tagged ? LogicalTableName(physical, side.InitialTag, side.FinalTag) : physical;
        byName.insert(physical, int(snap.Tables.size()));
        snap.Tables.push_back(std::move(t));
    }
    auto tableOf = [&](const TMetaRows &rs, int r) -> TDBTagTable * {
        auto it = byName.constFind(TagTrim(Text(rs, r, rs.Column(QStringLiteral("TNAME")))));
        return it == byName.constEnd() ? nullptr : &snap.Tables[size_t(*it)];
    };
    auto columnOf = [](TDBTagTable &t, const QString &name) -> TDBTagColumn * {
        for (TDBTagColumn &c : t.Columns)
            if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    };

    // The schema's own types, before the columns that use them.
    if (!sql.Types.isEmpty() && parts == TDBTagReadParts::All) {
        if (!Run(st, QStringLiteral("types"), sql.Types, sql.SchemaBound, rows) ||
            !HasColumns(rows, {"TYPNAME", "TYPKIND", "ITEM", "ITEMTYPE", "NOTNULL", "DEFVAL"}, st, QStringLiteral("types")))
            return failed();
        const int nm = rows.Column(QStringLiteral("TYPNAME")), kind = rows.Column(QStringLiteral("TYPKIND"));
        const int item = rows.Column(QStringLiteral("ITEM")), itemType = rows.Column(QStringLiteral("ITEMTYPE"));
        const int nn = rows.Column(QStringLiteral("NOTNULL")), def = rows.Column(QStringLiteral("DEFVAL"));
        for (int r = 0; r < rows.Count(); ++r) {
            const QString name = Text(rows, r, nm), k = Text(rows, r, kind);
            if (snap.Types.empty() || snap.Types.back().Name != name) {
                TDBTagUserType u;
                u.Name = name;
                u.Kind = k == QLatin1String("d") ? TUserTypeKind::Domain : k == QLatin1String("c") ? TUserTypeKind::Composite : TUserTypeKind::Enum;
                if (u.Kind == TUserTypeKind::Domain) {
                    u.BaseType = Text(rows, r, itemType);
                    u.NotNull = Int(rows, r, nn) != 0;
                    u.DefaultValue = Text(rows, r, def);
                }
                snap.Types.push_back(std::move(u));
            }
            TDBTagUserType &u = snap.Types.back();
            const QString value = Text(rows, r, item);
            if (u.Kind == TUserTypeKind::Enum)
                u.Values << value;
            else if (u.Kind == TUserTypeKind::Composite)
                u.Attributes.emplace_back(value, Text(rows, r, itemType));
            else if (!value.isEmpty())
                u.Checks << BareCheckCondition(value, snap.Dialect);
        }
    }
    auto readType = [&snap](const QString &name) {
        for (const TDBTagUserType &u : snap.Types)
            if (u.Name == name)
                return true;
        return false;
    };

    // Columns.
    if (!RunWithFallback(st, QStringLiteral("columns"), sql.Columns, sql.ColumnsFallback, sql.SchemaBound, rows) ||
        !HasColumns(rows, {"TNAME", "COLNAME", "POS", "AUTOINC"}, st, QStringLiteral("columns")))
        return failed();
    {
        const int cn = rows.Column(QStringLiteral("COLNAME")), pos = rows.Column(QStringLiteral("POS"));
        const int ty = rows.Column(QStringLiteral("TYPE_STR")), nul = rows.Column(QStringLiteral("IS_NUL"));
        const int def = rows.Column(QStringLiteral("DEFVAL")), ai = rows.Column(QStringLiteral("AUTOINC"));
        const int pk = rows.Column(QStringLiteral("PK")), comp = rows.Column(QStringLiteral("COMPUTED"));
        const int ft = rows.Column(QStringLiteral("FTYPE")), fs = rows.Column(QStringLiteral("FSUB"));
        const int fl = rows.Column(QStringLiteral("FLEN")), fc = rows.Column(QStringLiteral("FCLEN"));
        const int fp = rows.Column(QStringLiteral("FPREC")), fsc = rows.Column(QStringLiteral("FSCALE"));
        const int fcs = rows.Column(QStringLiteral("FCSET")), fdims = rows.Column(QStringLiteral("FDIMS"));
        const int nn = rows.Column(QStringLiteral("NOTNULL")), dom = rows.Column(QStringLiteral("DOMNAME"));
        const int domCheck = rows.Column(QStringLiteral("DOMCHECK"));
        const int genExpr = rows.Column(QStringLiteral("GENEXPR")), genStored = rows.Column(QStringLiteral("GENSTORED"));
        const int extra = rows.Column(QStringLiteral("EXTRA")), userType = rows.Column(QStringLiteral("UTYPE"));
        const int collation = rows.Column(QStringLiteral("COLCOLL"));
        static const QRegularExpression onUpdate(QStringLiteral("\\bon update (.+)$"), QRegularExpression::CaseInsensitiveOption);
        for (int r = 0; r < rows.Count(); ++r) {
            TDBTagTable *t = tableOf(rows, r);
            if (!t)
                continue;
            TDBTagColumn c;
            c.Position = Int(rows, r, pos);
            c.AutoIncrement = Int(rows, r, ai) != 0;
            c.Computed = Int(rows, r, comp) != 0;
            if (firebird) {
                c.Name = TagTrim(Text(rows, r, cn));
                c.DataType = FirebirdTypeText(Int(rows, r, ft), Int(rows, r, fs), Int(rows, r, fl), Int(rows, r, fc),
                                              Int(rows, r, fp), Int(rows, r, fsc), Int(rows, r, fcs),
                                              TagTrim(Text(rows, r, fdims)).remove(QLatin1Char(' ')));
                c.Nullable = Int(rows, r, nn) == 0;
                c.DefaultValue = FirebirdDefault(Text(rows, r, def));
                // A domain's CHECK holds for the column as a check of its own.
                const QString domain = TagTrim(Text(rows, r, dom)), validation = Text(rows, r, domCheck);
                if (!domain.isEmpty() && !TagTrim(validation).isEmpty()) {
                    TDBTagCheck k;
                    k.Column = c.Name;
                    k.Domain = domain;
                    k.Condition = BareCheckCondition(validation, snap.Dialect, c.Name);
                    t->Checks.push_back(k);
                }
            } else {
                c.Name = Text(rows, r, cn);
                c.DataType = TagTrim(Text(rows, r, ty));
                if (snap.Dialect == sdMySQL)
                    c.DataType = UpperOutsideSqlStrings(c.DataType);
                if (sqlite) {
                    c.DataType = c.DataType.toUpper();
                    if (c.DataType.isEmpty())
                        c.DataType = QStringLiteral("TEXT");
                    c.IsPrimaryKey = Int(rows, r, pk) > 0;
                }
                c.Nullable = Int(rows, r, nul) == 1;
                c.DefaultValue = Text(rows, r, def);
                const QString type = Text(rows, r, userType);
                if (!type.isEmpty() && readType(type)) {
                    c.UserType = type;
                    c.DataType = QuoteSqlIdent(type, snap.Dialect);
                } else if (!Text(rows, r, dom).isEmpty()) {
                    note("tc.nc_domain", t->LogicalName + QLatin1Char('.') + c.Name + QStringLiteral(" (") + Text(rows, r, dom) +
                                             QLatin1Char(')'));
                }
                const QRegularExpressionMatch update = onUpdate.match(TagTrim(Text(rows, r, extra)));
                if (update.hasMatch())
                    c.OnUpdate = TagTrim(update.captured(1));
                c.Collation = TagTrim(Text(rows, r, collation));
            }
            if (c.Computed) {
                c.GeneratedExpression = TagTrim(Text(rows, r, genExpr));
                c.GeneratedStored = Int(rows, r, genStored) != 0;
                // Firebird keeps COMPUTED BY's parentheses with the expression.
                if (firebird && c.GeneratedExpression.startsWith(QLatin1Char('(')) && c.GeneratedExpression.endsWith(QLatin1Char(')')) &&
                    BalancedParentheses(c.GeneratedExpression.mid(1, c.GeneratedExpression.size() - 2)))
                    c.GeneratedExpression = TagTrim(c.GeneratedExpression.mid(1, c.GeneratedExpression.size() - 2));
            }
            // A serial's sequence call belongs to the identity, not to the column's value.
            if (c.AutoIncrement && c.DefaultValue.startsWith(QLatin1String("nextval("), Qt::CaseInsensitive))
                c.DefaultValue.clear();
            t->Columns.push_back(std::move(c));
        }
    }
    // A computed column whose expression the catalogue does not give is named, not compared.
    auto noteComputed = [&]() {
        for (const TDBTagTable &t : snap.Tables)
            for (const TDBTagColumn &c : t.Columns)
                if (c.Computed && !TagIsGenerated(c))
                    note("tc.nc_computed", t.LogicalName + QLatin1Char('.') + c.Name);
    };
    if (parts == TDBTagReadParts::ColumnsOnly) {
        noteComputed();
        return snap;
    }

    // Foreign keys before indexes: MySQL's implicit key indexes are told apart by them.
    if (!Run(st, QStringLiteral("foreign keys"), sql.ForeignKeys, sql.SchemaBound, rows) ||
        !HasColumns(rows, {"TNAME", "COLNAME", "REFTBL", "REFCOL", "UPD", "DEL"}, st, QStringLiteral("foreign keys")))
        return failed();
    {
        const int fk = rows.Column(QStringLiteral("FKNAME")), id = rows.Column(QStringLiteral("FKID"));
        const int cn = rows.Column(QStringLiteral("COLNAME")), rt = rows.Column(QStringLiteral("REFTBL"));
        const int rc = rows.Column(QStringLiteral("REFCOL")), upd = rows.Column(QStringLiteral("UPD"));
        const int del = rows.Column(QStringLiteral("DEL"));
        TDBTagTable *current = nullptr;
        std::map<QString, size_t> keyIndex;
        for (int r = 0; r < rows.Count(); ++r) {
            TDBTagTable *t = tableOf(rows, r);
            if (!t)
                continue;
            if (t != current) {
                current = t;
                keyIndex.clear();
            }
            const QString name = sqlite ? QStringLiteral("FK_%1_%2").arg(t->PhysicalName).arg(Int(rows, r, id))
                                        : TagTrim(Text(rows, r, fk));
            const QString lookup = name.toUpper();
            auto it = keyIndex.find(lookup);
            if (it == keyIndex.end()) {
                TDBTagForeignKey k;
                k.Name = name;
                k.RefPhysicalTable = TagTrim(Text(rows, r, rt));
                k.RefLogicalTable = LogicalTableName(k.RefPhysicalTable, side.InitialTag, side.FinalTag);
                // Firebird and MariaDB report RESTRICT for a key that names no rule: they check at
                // once either way, which is what NO ACTION is to them.
                auto rule = [&](int c) {
                    const QString text = TagTrim(Text(rows, r, c));
                    return (firebird || snap.Dialect == sdMySQL) && text.compare(QLatin1String("RESTRICT"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("NO ACTION")
                               : text;
                };
                k.OnUpdate = rule(upd);
                k.OnDelete = rule(del);
                t->ForeignKeys.push_back(std::move(k));
                it = keyIndex.emplace(lookup, t->ForeignKeys.size() - 1).first;
            }
            TDBTagForeignKey &k = t->ForeignKeys[it->second];
            k.Columns << TagTrim(Text(rows, r, cn));
            k.RefColumns << TagTrim(Text(rows, r, rc));
        }
    }

    if (!Run(st, QStringLiteral("indexes"), sql.Indexes, sql.SchemaBound, rows) ||
        !HasColumns(rows, {"TNAME", "INAME", "UNIQUE_F", "IS_PK", "COLNAME"}, st, QStringLiteral("indexes")))
        return failed();
    // Why an index cannot be written back as a column list, by table and index.
    std::map<std::pair<const TDBTagTable *, size_t>, const char *> unwritable;
    {
        const int in = rows.Column(QStringLiteral("INAME")), uq = rows.Column(QStringLiteral("UNIQUE_F"));
        const int ipk = rows.Column(QStringLiteral("IS_PK")), cn = rows.Column(QStringLiteral("COLNAME"));
        const int desc = rows.Column(QStringLiteral("DESCF")), partial = rows.Column(QStringLiteral("PARTIAL"));
        const int constr = rows.Column(QStringLiteral("CONSTR"));
        const int method = rows.Column(QStringLiteral("METHOD")), pred = rows.Column(QStringLiteral("PRED"));
        const int expr = rows.Column(QStringLiteral("EXPR")), subPart = rows.Column(QStringLiteral("SUBPART"));
        const int opclass = rows.Column(QStringLiteral("OPCLASS")), isql = rows.Column(QStringLiteral("ISQL"));
        const int cpos = rows.Column(QStringLiteral("CPOS"));
        const int nulls = rows.Column(QStringLiteral("NULLSPOS")), coll = rows.Column(QStringLiteral("COLL"));
        const int included = rows.Column(QStringLiteral("INCLUDED"));
        TDBTagTable *current = nullptr;
        std::map<QString, size_t> indexOf;
        std::map<size_t, std::vector<bool>> directions; // each part's direction per index
        auto settle = [&]() {
            for (const auto &[i, d] : directions) {
                TDBTagIndex &ix = current->Indexes[i];
                const bool anyDesc = std::find(d.cbegin(), d.cend(), true) != d.cend();
                const bool anyAsc = std::find(d.cbegin(), d.cend(), false) != d.cend();
                ix.Descending = anyDesc && !anyAsc;
                // Mixed directions are told part by part.
                if (anyDesc && anyAsc)
                    ix.DescendingParts = d;
            }
            directions.clear();
            // A kind no part has is left empty, as a record written by hand leaves it.
            for (TDBTagIndex &ix : current->Indexes) {
                if (std::all_of(ix.Expressions.cbegin(), ix.Expressions.cend(), [](const QString &e) { return e.isEmpty(); }))
                    ix.Expressions.clear();
                if (std::all_of(ix.PrefixLengths.cbegin(), ix.PrefixLengths.cend(), [](int n) { return n == 0; }))
                    ix.PrefixLengths.clear();
                if (std::all_of(ix.OperatorClasses.cbegin(), ix.OperatorClasses.cend(), [](const QString &e) { return e.isEmpty(); }))
                    ix.OperatorClasses.clear();
                if (std::all_of(ix.NullsPlacement.cbegin(), ix.NullsPlacement.cend(), [](const QString &e) { return e.isEmpty(); }))
                    ix.NullsPlacement.clear();
                if (std::all_of(ix.Collations.cbegin(), ix.Collations.cend(), [](const QString &e) { return e.isEmpty(); }))
                    ix.Collations.clear();
            }
        };
        for (int r = 0; r < rows.Count(); ++r) {
            TDBTagTable *t = tableOf(rows, r);
            if (!t)
                continue;
            if (t != current) {
                if (current)
                    settle();
                current = t;
                indexOf.clear();
            }
            const QString name = sqlite ? Text(rows, r, in) : TagTrim(Text(rows, r, in));
            const QString lookup = name.toUpper();
            auto it = indexOf.find(lookup);
            if (it == indexOf.end()) {
                TDBTagIndex ix;
                ix.Name = name;
                ix.IsPrimaryKey = Int(rows, r, ipk) != 0;
                ix.IsUnique = Int(rows, r, uq) != 0 || ix.IsPrimaryKey;
                ix.Constraint = TagTrim(Text(rows, r, constr));
                ix.Method = TagTrim(Text(rows, r, method)).toLower();
                ix.Predicate = TagTrim(Text(rows, r, pred));
                t->Indexes.push_back(std::move(ix));
                it = indexOf.emplace(lookup, t->Indexes.size() - 1).first;
            }
            const auto key = std::make_pair(static_cast<const TDBTagTable *>(t), it->second);
            TDBTagIndex &ix = t->Indexes[it->second];
            const QVariant &col = rows.Rows[size_t(r)][cn];
            const bool noColumn = col.isNull() || TagTrim(col.toString()).isEmpty();
            // A column the index only carries is no part of its key.
            if (included >= 0 && Int(rows, r, included) != 0) {
                ix.Included << TagTrim(col.toString());
                continue;
            }
            QString expression = noColumn ? TagTrim(Text(rows, r, expr)) : QString();
            // SQLite keeps an expression part and a partial index's condition only in the index's text.
            if (sqlite && (noColumn || Int(rows, r, partial) != 0)) {
                QString where;
                const QStringList parts = SqliteIndexParts(Text(rows, r, isql), &where);
                const int at = Int(rows, r, cpos);
                if (noColumn && at >= 0 && at < parts.size())
                    expression = parts[at];
                ix.Predicate = where;
            }
            // Firebird keeps COMPUTED BY's parentheses with the expression, SQLite those it was written with.
            if ((firebird || sqlite) && expression.startsWith(QLatin1Char('(')) && expression.endsWith(QLatin1Char(')')) &&
                BalancedParentheses(expression.mid(1, expression.size() - 2)))
                expression = TagTrim(expression.mid(1, expression.size() - 2));
            if (noColumn && expression.isEmpty())
                unwritable.emplace(key, "tc.nc_expression_index");
            else if (Int(rows, r, partial) != 0 && ix.Predicate.isEmpty())
                unwritable.emplace(key, "tc.nc_partial_index");
            else if (method >= 0 && !ix.Method.isEmpty() && snap.Dialect != sdPostgreSQL && snap.Dialect != sdMySQL)
                unwritable.emplace(key, "tc.nc_index_method");
            if (desc >= 0)
                directions[it->second].push_back(Int(rows, r, desc) != 0);
            ix.Columns << (noColumn ? QString() : sqlite ? col.toString() : TagTrim(col.toString()));
            ix.Expressions << expression;
            ix.PrefixLengths.push_back(Int(rows, r, subPart));
            ix.OperatorClasses << TagTrim(Text(rows, r, opclass));
            ix.NullsPlacement << TagTrim(Text(rows, r, nulls));
            ix.Collations << TagTrim(Text(rows, r, coll));
        }
        if (current)
            settle();
    }

    for (TDBTagTable &t : snap.Tables) {
        std::vector<TDBTagIndex> kept;
        for (size_t i = 0; i < t.Indexes.size(); ++i) {
            TDBTagIndex &ix = t.Indexes[i];
            auto why = unwritable.find(std::make_pair(static_cast<const TDBTagTable *>(&t), i));
            if (why != unwritable.end()) {
                note(why->second, t.LogicalName + QLatin1Char('.') + ix.Name);
                continue;
            }
            // MySQL makes an index for every foreign key that has none; it goes with the key.
            if (snap.Dialect == sdMySQL && !ix.IsUnique) {
                bool implicit = false;
                for (const TDBTagForeignKey &k : t.ForeignKeys)
                    implicit = implicit || (k.Name.compare(ix.Name, Qt::CaseInsensitive) == 0 && k.Columns == ix.Columns);
                if (implicit)
                    continue;
            }
            kept.push_back(std::move(ix));
        }
        t.Indexes = std::move(kept);
        // Every reader marks the key columns, so a consumer needs no index to find the key.
        for (const TDBTagIndex &ix : t.Indexes)
            if (ix.IsPrimaryKey)
                for (TDBTagColumn &c : t.Columns)
                    if (ix.Columns.contains(c.Name))
                        c.IsPrimaryKey = true;
        // SQLite's lone INTEGER PRIMARY KEY is the row id, which never holds NULL whatever the pragma says.
        if (sqlite) {
            int keyColumns = 0;
            for (const TDBTagColumn &c : t.Columns)
                keyColumns += c.IsPrimaryKey ? 1 : 0;
            for (TDBTagColumn &c : t.Columns)
                if (keyColumns == 1 && c.IsPrimaryKey && c.DataType == QLatin1String("INTEGER"))
                    c.Nullable = false;
        }
        // SQLite leaves "to" empty when the key names the referenced table's primary key.
        for (TDBTagForeignKey &k : t.ForeignKeys) {
            if (!k.RefColumns.contains(QString()))
                continue;
            for (const TDBTagTable &ref : snap.Tables) {
                if (ref.PhysicalName.compare(k.RefPhysicalTable, Qt::CaseInsensitive) != 0)
                    continue;
                QStringList pk;
                for (const TDBTagColumn &c : ref.Columns)
                    if (c.IsPrimaryKey)
                        pk << c.Name;
                if (pk.size() == k.Columns.size())
                    k.RefColumns = pk;
            }
        }
    }

    // CHECK constraints.
    if (!RunWithFallback(st, QStringLiteral("checks"), sql.Checks, sql.ChecksFallback, sql.SchemaBound, rows) ||
        !HasColumns(rows, {"TNAME"}, st, QStringLiteral("checks")))
        return failed();
    {
        const int ck = rows.Column(QStringLiteral("CKNAME")), text = rows.Column(QStringLiteral("CKTEXT"));
        const int col = rows.Column(QStringLiteral("CKCOL")), create = rows.Column(QStringLiteral("TSQL"));
        const int kind = rows.Column(QStringLiteral("CKKIND"));
        for (int r = 0; r < rows.Count(); ++r) {
            TDBTagTable *t = tableOf(rows, r);
            if (!t)
                continue;
            if (sqlite) {
                const QString createTable = Text(rows, r, create);
                for (const TSqliteCheck &c : SqliteTableChecks(createTable))
                    t->Checks.push_back({QString(), TagTrim(c.Condition), c.Column, QString()});
                // SQLite keeps a generated column's expression only in the table's text.
                for (const TSqliteCheck &g : SqliteGeneratedColumns(createTable))
                    if (TDBTagColumn *c = columnOf(*t, g.Column); c && c->Computed)
                        c->GeneratedExpression = TagTrim(g.Condition);
                continue;
            }
            if (Text(rows, r, kind) == QLatin1String("x")) {
                t->Exclusions.push_back({TagTrim(Text(rows, r, ck)), TagTrim(Text(rows, r, text))});
                continue;
            }
            TDBTagCheck k;
            k.Name = TagTrim(Text(rows, r, ck));
            k.Column = TagTrim(Text(rows, r, col));
            k.Condition = BareCheckCondition(Text(rows, r, text), snap.Dialect);
            // MariaDB's JSON is LONGTEXT with a json_valid() check of its own: the column is JSON.
            if (snap.Dialect == sdMySQL && !k.Column.isEmpty()) {
                TDBTagColumn *c = columnOf(*t, k.Column);
                const QString valid = QStringLiteral("json_valid(`") + k.Column + QStringLiteral("`)");
                if (c && c->DataType == QLatin1String("LONGTEXT") && k.Condition.compare(valid, Qt::CaseInsensitive) == 0) {
                    c->DataType = QStringLiteral("JSON");
                    continue;
                }
            }
            t->Checks.push_back(k);
        }
    }

    // Views, with the same tags as the tables.
    if (!Run(st, QStringLiteral("views"), sql.Views, sql.SchemaBound, rows) ||
        !HasColumns(rows, {"VNAME"}, st, QStringLiteral("views")))
        return failed();
    {
        const int vn = rows.Column(QStringLiteral("VNAME")), body = rows.Column(QStringLiteral("VBODY"));
        const int create = rows.Column(QStringLiteral("VSQL"));
        // The database read when none was named: its name qualifies the names in the bodies.
        const int schema = rows.Column(QStringLiteral("VSCHEMA"));
        if (snap.Schema.isEmpty() && schema >= 0 && rows.Count() > 0)
            snap.Schema = TagTrim(Text(rows, 0, schema));
        for (int r = 0; r < rows.Count(); ++r) {
            TDBTagView v;
            v.PhysicalName = TagTrim(Text(rows, r, vn));
            if (tagged && !TagsMatch(v.PhysicalName, side.InitialTag, side.FinalTag))
                continue;
            v.LogicalName = tagged ? LogicalTableName(v.PhysicalName, side.InitialTag, side.FinalTag) : v.PhysicalName;
            if (create >= 0)
                v.Body = CreateViewBody(Text(rows, r, create), snap.Dialect);
            else if (snap.Dialect == sdSQLServer)
                v.Body = CreateViewBody(Text(rows, r, body), snap.Dialect);
            else
                v.Body = TagTrim(Text(rows, r, body));
            snap.Views.push_back(std::move(v));
        }
    }
    noteComputed();
    return snap;
}

} // namespace qv
