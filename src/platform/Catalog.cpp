#include "platform/Catalog.h"

#include "platform/Connection.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

namespace {

struct TMetaStatement {
    const char *Sql;
    const char *Params;
};

constexpr int MetaKindCount = 9;

// Firebird and InterBase share one catalogue; names are stored blank-padded, hence TRIM.
constexpr TMetaStatement FirebirdMeta[MetaKindCount] = {
    {"SELECT '' AS TABLE_SCHEMA, TRIM(RDB$RELATION_NAME) AS TABLE_NAME FROM RDB$RELATIONS "
     "WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 AND RDB$VIEW_BLR IS NULL ORDER BY RDB$RELATION_NAME", ""},
    {"SELECT '' AS TABLE_SCHEMA, TRIM(RDB$RELATION_NAME) AS TABLE_NAME FROM RDB$RELATIONS "
     "WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 AND RDB$VIEW_BLR IS NOT NULL ORDER BY RDB$RELATION_NAME", ""},
    {"SELECT TRIM(rf.RDB$FIELD_NAME) AS COLUMN_NAME,"
     " CASE WHEN f.RDB$FIELD_SCALE<0 THEN (CASE f.RDB$FIELD_SUB_TYPE WHEN 2 THEN 'DECIMAL' ELSE 'NUMERIC' END)"
     " ELSE (CASE f.RDB$FIELD_TYPE WHEN 7 THEN 'SMALLINT' WHEN 8 THEN 'INTEGER' WHEN 10 THEN 'FLOAT'"
     " WHEN 12 THEN 'DATE' WHEN 13 THEN 'TIME' WHEN 14 THEN 'CHAR' WHEN 16 THEN 'BIGINT' WHEN 23 THEN 'BOOLEAN'"
     " WHEN 27 THEN 'DOUBLE PRECISION' WHEN 35 THEN 'TIMESTAMP' WHEN 37 THEN 'VARCHAR' WHEN 261 THEN 'BLOB'"
     " ELSE 'UNKNOWN' END) END AS COLUMN_TYPENAME,"
     " CASE WHEN f.RDB$FIELD_TYPE IN (14,37) THEN COALESCE(f.RDB$CHARACTER_LENGTH,f.RDB$FIELD_LENGTH) ELSE 0 END AS COLUMN_LENGTH,"
     " CASE WHEN f.RDB$FIELD_SCALE<0 THEN COALESCE(f.RDB$FIELD_PRECISION,0) ELSE 0 END AS COLUMN_PRECISION,"
     " -COALESCE(f.RDB$FIELD_SCALE,0) AS COLUMN_SCALE,"
     " CASE WHEN COALESCE(rf.RDB$NULL_FLAG,f.RDB$NULL_FLAG,0)=1 THEN 0 ELSE 1 END AS COLUMN_NULLABLE"
     " FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE"
     " WHERE rf.RDB$RELATION_NAME=? ORDER BY rf.RDB$FIELD_POSITION", "T"},
    {"SELECT TRIM(i.RDB$INDEX_NAME) AS INDEX_NAME, COALESCE(i.RDB$UNIQUE_FLAG,0) AS INDEX_ISUNIQUE,"
     " CASE WHEN rc.RDB$CONSTRAINT_TYPE='PRIMARY KEY' THEN 1 ELSE 0 END AS INDEX_ISPK"
     " FROM RDB$INDICES i LEFT JOIN RDB$RELATION_CONSTRAINTS rc ON rc.RDB$INDEX_NAME=i.RDB$INDEX_NAME"
     " WHERE i.RDB$RELATION_NAME=? ORDER BY i.RDB$INDEX_NAME", "T"},
    {"SELECT TRIM(s.RDB$FIELD_NAME) AS COLUMN_NAME FROM RDB$INDEX_SEGMENTS s JOIN RDB$INDICES i"
     " ON i.RDB$INDEX_NAME=s.RDB$INDEX_NAME WHERE i.RDB$RELATION_NAME=? AND s.RDB$INDEX_NAME=?"
     " ORDER BY s.RDB$FIELD_POSITION", "TI"},
    {"SELECT TRIM(s.RDB$FIELD_NAME) AS COLUMN_NAME FROM RDB$RELATION_CONSTRAINTS rc JOIN RDB$INDEX_SEGMENTS s"
     " ON s.RDB$INDEX_NAME=rc.RDB$INDEX_NAME WHERE rc.RDB$CONSTRAINT_TYPE='PRIMARY KEY' AND rc.RDB$RELATION_NAME=?"
     " ORDER BY s.RDB$FIELD_POSITION", "T"},
    {"SELECT TRIM(rc.RDB$CONSTRAINT_NAME) AS FKEY_NAME, TRIM(s.RDB$FIELD_NAME) AS COLUMN_NAME, '' AS PKTABLE_SCHEMA,"
     " TRIM(rp.RDB$RELATION_NAME) AS PKTABLE_NAME, TRIM(sp.RDB$FIELD_NAME) AS PKCOLUMN_NAME"
     " FROM RDB$RELATION_CONSTRAINTS rc JOIN RDB$REF_CONSTRAINTS rf ON rf.RDB$CONSTRAINT_NAME=rc.RDB$CONSTRAINT_NAME"
     " JOIN RDB$RELATION_CONSTRAINTS rp ON rp.RDB$CONSTRAINT_NAME=rf.RDB$CONST_NAME_UQ"
     " JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME=rc.RDB$INDEX_NAME"
     " JOIN RDB$INDEX_SEGMENTS sp ON sp.RDB$INDEX_NAME=rp.RDB$INDEX_NAME AND sp.RDB$FIELD_POSITION=s.RDB$FIELD_POSITION"
     " WHERE rc.RDB$CONSTRAINT_TYPE='FOREIGN KEY' AND rc.RDB$RELATION_NAME=?"
     " ORDER BY rc.RDB$CONSTRAINT_NAME, s.RDB$FIELD_POSITION", "T"},
    {"SELECT TRIM(RDB$PROCEDURE_NAME) AS PROC_NAME FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0"
     " ORDER BY RDB$PROCEDURE_NAME", ""},
    {"SELECT '' AS SCHEMA_NAME FROM RDB$DATABASE", ""},
};

constexpr TMetaStatement MySqlMeta[MetaKindCount] = {
    {"SELECT TABLE_SCHEMA, TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE()"
     " AND TABLE_TYPE='BASE TABLE' ORDER BY TABLE_NAME", ""},
    {"SELECT TABLE_SCHEMA, TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE()"
     " AND TABLE_TYPE='VIEW' ORDER BY TABLE_NAME", ""},
    {"SELECT COLUMN_NAME, DATA_TYPE AS COLUMN_TYPENAME,"
     " CASE WHEN DATA_TYPE IN ('char','varchar','binary','varbinary') THEN CHARACTER_MAXIMUM_LENGTH ELSE 0 END AS COLUMN_LENGTH,"
     " CASE WHEN DATA_TYPE IN ('decimal','numeric') THEN NUMERIC_PRECISION ELSE 0 END AS COLUMN_PRECISION,"
     " CASE WHEN DATA_TYPE IN ('decimal','numeric') THEN NUMERIC_SCALE ELSE 0 END AS COLUMN_SCALE,"
     " IS_NULLABLE AS COLUMN_NULLABLE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=? AND TABLE_NAME=?"
     " ORDER BY ORDINAL_POSITION", "ST"},
    {"SELECT INDEX_NAME, MAX(CASE WHEN NON_UNIQUE=0 THEN 1 ELSE 0 END) AS INDEX_ISUNIQUE,"
     " MAX(CASE WHEN INDEX_NAME='PRIMARY' THEN 1 ELSE 0 END) AS INDEX_ISPK FROM information_schema.STATISTICS"
     " WHERE TABLE_SCHEMA=? AND TABLE_NAME=? GROUP BY INDEX_NAME ORDER BY INDEX_NAME", "ST"},
    {"SELECT COLUMN_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA=? AND TABLE_NAME=? AND INDEX_NAME=?"
     " ORDER BY SEQ_IN_INDEX", "STI"},
    {"SELECT COLUMN_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA=? AND TABLE_NAME=?"
     " AND INDEX_NAME='PRIMARY' ORDER BY SEQ_IN_INDEX", "ST"},
    {"SELECT CONSTRAINT_NAME AS FKEY_NAME, COLUMN_NAME, REFERENCED_TABLE_SCHEMA AS PKTABLE_SCHEMA,"
     " REFERENCED_TABLE_NAME AS PKTABLE_NAME, REFERENCED_COLUMN_NAME AS PKCOLUMN_NAME"
     " FROM information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA=? AND TABLE_NAME=?"
     " AND REFERENCED_TABLE_NAME IS NOT NULL ORDER BY CONSTRAINT_NAME, ORDINAL_POSITION", "ST"},
    {"SELECT ROUTINE_NAME AS PROC_NAME, ROUTINE_TYPE AS PROC_KIND FROM information_schema.ROUTINES"
     " WHERE ROUTINE_SCHEMA=DATABASE() ORDER BY ROUTINE_NAME, ROUTINE_TYPE", ""},
    {"SELECT DATABASE() AS SCHEMA_NAME", ""},
};

constexpr TMetaStatement SqlServerMeta[MetaKindCount] = {
    {"SELECT TABLE_SCHEMA, TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE='BASE TABLE'"
     " ORDER BY TABLE_SCHEMA, TABLE_NAME", ""},
    {"SELECT TABLE_SCHEMA, TABLE_NAME FROM INFORMATION_SCHEMA.VIEWS ORDER BY TABLE_SCHEMA, TABLE_NAME", ""},
    {"SELECT COLUMN_NAME, DATA_TYPE AS COLUMN_TYPENAME,"
     " CASE WHEN CHARACTER_MAXIMUM_LENGTH > 0 THEN CHARACTER_MAXIMUM_LENGTH ELSE 0 END AS COLUMN_LENGTH,"
     " CASE WHEN DATA_TYPE IN ('decimal','numeric') THEN NUMERIC_PRECISION ELSE 0 END AS COLUMN_PRECISION,"
     " CASE WHEN DATA_TYPE IN ('decimal','numeric') THEN NUMERIC_SCALE ELSE 0 END AS COLUMN_SCALE,"
     " IS_NULLABLE AS COLUMN_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA=? AND TABLE_NAME=?"
     " ORDER BY ORDINAL_POSITION", "ST"},
    {"SELECT i.name AS INDEX_NAME, CAST(i.is_unique AS int) AS INDEX_ISUNIQUE, CAST(i.is_primary_key AS int) AS INDEX_ISPK"
     " FROM sys.indexes i JOIN sys.tables t ON t.object_id=i.object_id JOIN sys.schemas s ON s.schema_id=t.schema_id"
     " WHERE s.name=? AND t.name=? AND i.name IS NOT NULL ORDER BY i.name", "ST"},
    {"SELECT c.name AS COLUMN_NAME FROM sys.indexes i JOIN sys.tables t ON t.object_id=i.object_id"
     " JOIN sys.schemas s ON s.schema_id=t.schema_id JOIN sys.index_columns ic ON ic.object_id=i.object_id"
     " AND ic.index_id=i.index_id JOIN sys.columns c ON c.object_id=ic.object_id AND c.column_id=ic.column_id"
     " WHERE s.name=? AND t.name=? AND i.name=? ORDER BY ic.key_ordinal", "STI"},
    {"SELECT k.COLUMN_NAME FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS c JOIN INFORMATION_SCHEMA.KEY_COLUMN_USAGE k"
     " ON k.CONSTRAINT_NAME=c.CONSTRAINT_NAME AND k.CONSTRAINT_SCHEMA=c.CONSTRAINT_SCHEMA"
     " WHERE c.CONSTRAINT_TYPE='PRIMARY KEY' AND c.TABLE_SCHEMA=? AND c.TABLE_NAME=? ORDER BY k.ORDINAL_POSITION", "ST"},
    {"SELECT fk.name AS FKEY_NAME, pc.name AS COLUMN_NAME, rs.name AS PKTABLE_SCHEMA, rt.name AS PKTABLE_NAME,"
     " rc.name AS PKCOLUMN_NAME FROM sys.foreign_keys fk JOIN sys.tables t ON t.object_id=fk.parent_object_id"
     " JOIN sys.schemas s ON s.schema_id=t.schema_id JOIN sys.foreign_key_columns fc ON fc.constraint_object_id=fk.object_id"
     " JOIN sys.columns pc ON pc.object_id=fc.parent_object_id AND pc.column_id=fc.parent_column_id"
     " JOIN sys.tables rt ON rt.object_id=fk.referenced_object_id JOIN sys.schemas rs ON rs.schema_id=rt.schema_id"
     " JOIN sys.columns rc ON rc.object_id=fc.referenced_object_id AND rc.column_id=fc.referenced_column_id"
     " WHERE s.name=? AND t.name=? ORDER BY fk.name, fc.constraint_column_id", "ST"},
    {"SELECT SCHEMA_NAME(schema_id) + '.' + name AS PROC_NAME, SCHEMA_NAME(schema_id) AS PROC_SCHEMA, name AS PROC_BASENAME"
     " FROM sys.procedures ORDER BY 1", ""},
    {"SELECT SCHEMA_NAME() AS SCHEMA_NAME", ""},
};

// Index and key columns come from pg_index and pg_constraint so that mixed-case names match exactly.
constexpr TMetaStatement PostgresMeta[MetaKindCount] = {
    {"SELECT table_schema AS \"TABLE_SCHEMA\", table_name AS \"TABLE_NAME\" FROM information_schema.tables"
     " WHERE table_type='BASE TABLE' AND table_schema NOT IN ('pg_catalog','information_schema')"
     " ORDER BY table_schema, table_name", ""},
    {"SELECT table_schema AS \"TABLE_SCHEMA\", table_name AS \"TABLE_NAME\" FROM information_schema.views"
     " WHERE table_schema NOT IN ('pg_catalog','information_schema') ORDER BY table_schema, table_name", ""},
    {"SELECT column_name AS \"COLUMN_NAME\", data_type AS \"COLUMN_TYPENAME\","
     " COALESCE(character_maximum_length,0) AS \"COLUMN_LENGTH\","
     " CASE WHEN data_type IN ('numeric','decimal') THEN COALESCE(numeric_precision,0) ELSE 0 END AS \"COLUMN_PRECISION\","
     " CASE WHEN data_type IN ('numeric','decimal') THEN COALESCE(numeric_scale,0) ELSE 0 END AS \"COLUMN_SCALE\","
     " is_nullable AS \"COLUMN_NULLABLE\" FROM information_schema.columns WHERE table_schema=? AND table_name=?"
     " ORDER BY ordinal_position", "ST"},
    {"SELECT i.relname AS \"INDEX_NAME\", CASE WHEN x.indisunique THEN 1 ELSE 0 END AS \"INDEX_ISUNIQUE\","
     " CASE WHEN x.indisprimary THEN 1 ELSE 0 END AS \"INDEX_ISPK\" FROM pg_index x"
     " JOIN pg_class t ON t.oid=x.indrelid JOIN pg_class i ON i.oid=x.indexrelid"
     " JOIN pg_namespace n ON n.oid=t.relnamespace WHERE n.nspname=? AND t.relname=? ORDER BY i.relname", "ST"},
    {"SELECT a.attname AS \"COLUMN_NAME\" FROM pg_index x JOIN pg_class t ON t.oid=x.indrelid"
     " JOIN pg_class i ON i.oid=x.indexrelid JOIN pg_namespace n ON n.oid=t.relnamespace"
     " CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord)"
     " JOIN pg_attribute a ON a.attrelid=t.oid AND a.attnum=k.attnum"
     " WHERE n.nspname=? AND t.relname=? AND i.relname=? ORDER BY k.ord", "STI"},
    {"SELECT a.attname AS \"COLUMN_NAME\" FROM pg_index x JOIN pg_class t ON t.oid=x.indrelid"
     " JOIN pg_namespace n ON n.oid=t.relnamespace"
     " CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord)"
     " JOIN pg_attribute a ON a.attrelid=t.oid AND a.attnum=k.attnum"
     " WHERE x.indisprimary AND n.nspname=? AND t.relname=? ORDER BY k.ord", "ST"},
    {"SELECT c.conname AS \"FKEY_NAME\", a.attname AS \"COLUMN_NAME\", rn.nspname AS \"PKTABLE_SCHEMA\","
     " rt.relname AS \"PKTABLE_NAME\", ra.attname AS \"PKCOLUMN_NAME\" FROM pg_constraint c"
     " JOIN pg_class t ON t.oid=c.conrelid JOIN pg_namespace n ON n.oid=t.relnamespace"
     " JOIN pg_class rt ON rt.oid=c.confrelid JOIN pg_namespace rn ON rn.oid=rt.relnamespace"
     " CROSS JOIN LATERAL unnest(c.conkey, c.confkey) WITH ORDINALITY AS k(col, refcol, ord)"
     " JOIN pg_attribute a ON a.attrelid=t.oid AND a.attnum=k.col"
     " JOIN pg_attribute ra ON ra.attrelid=rt.oid AND ra.attnum=k.refcol"
     " WHERE c.contype='f' AND n.nspname=? AND t.relname=? ORDER BY c.conname, k.ord", "ST"},
    {"SELECT n.nspname || '.' || p.proname AS \"PROC_NAME\","
     " CASE p.prokind WHEN 'f' THEN 'FUNCTION' ELSE 'PROCEDURE' END AS \"PROC_KIND\", p.oid::text AS \"PROC_OID\","
     " pg_get_function_identity_arguments(p.oid) AS \"PROC_ARGS\", n.nspname AS \"PROC_SCHEMA\", p.proname AS \"PROC_BASENAME\""
     " FROM pg_proc p JOIN pg_namespace n ON n.oid=p.pronamespace"
     " WHERE n.nspname NOT IN ('pg_catalog','information_schema') AND p.prokind IN ('p','f')"
     " ORDER BY n.nspname, p.proname, p.oid", ""},
    {"SELECT current_schema() AS \"SCHEMA_NAME\"", ""},
};

constexpr TMetaStatement OracleMeta[MetaKindCount] = {
    {"SELECT OWNER AS TABLE_SCHEMA, TABLE_NAME FROM ALL_TABLES WHERE OWNER NOT IN"
     " ('SYS','SYSTEM','XDB','MDSYS','CTXSYS','OUTLN','DBSNMP','ORDSYS','WMSYS','LBACSYS','OJVMSYS','GSMADMIN_INTERNAL')"
     " ORDER BY OWNER, TABLE_NAME", ""},
    {"SELECT OWNER AS TABLE_SCHEMA, VIEW_NAME AS TABLE_NAME FROM ALL_VIEWS WHERE OWNER NOT IN"
     " ('SYS','SYSTEM','XDB','MDSYS','CTXSYS','OUTLN','DBSNMP','ORDSYS','WMSYS','LBACSYS','OJVMSYS','GSMADMIN_INTERNAL')"
     " ORDER BY OWNER, VIEW_NAME", ""},
    {"SELECT COLUMN_NAME, DATA_TYPE AS COLUMN_TYPENAME,"
     " CASE WHEN DATA_TYPE IN ('CHAR','VARCHAR2','NCHAR','NVARCHAR2') THEN CHAR_LENGTH ELSE 0 END AS COLUMN_LENGTH,"
     " NVL(DATA_PRECISION,0) AS COLUMN_PRECISION, NVL(DATA_SCALE,0) AS COLUMN_SCALE, NULLABLE AS COLUMN_NULLABLE"
     " FROM ALL_TAB_COLUMNS WHERE OWNER=? AND TABLE_NAME=? ORDER BY COLUMN_ID", "ST"},
    {"SELECT i.INDEX_NAME, CASE WHEN i.UNIQUENESS='UNIQUE' THEN 1 ELSE 0 END AS INDEX_ISUNIQUE,"
     " CASE WHEN EXISTS (SELECT 1 FROM ALL_CONSTRAINTS c WHERE c.OWNER=i.TABLE_OWNER AND c.INDEX_NAME=i.INDEX_NAME"
     " AND c.CONSTRAINT_TYPE='P') THEN 1 ELSE 0 END AS INDEX_ISPK FROM ALL_INDEXES i"
     " WHERE i.TABLE_OWNER=? AND i.TABLE_NAME=? ORDER BY i.INDEX_NAME", "ST"},
    {"SELECT COLUMN_NAME FROM ALL_IND_COLUMNS WHERE TABLE_OWNER=? AND TABLE_NAME=? AND INDEX_NAME=?"
     " ORDER BY COLUMN_POSITION", "STI"},
    {"SELECT cc.COLUMN_NAME FROM ALL_CONSTRAINTS c JOIN ALL_CONS_COLUMNS cc ON cc.OWNER=c.OWNER"
     " AND cc.CONSTRAINT_NAME=c.CONSTRAINT_NAME WHERE c.CONSTRAINT_TYPE='P' AND c.OWNER=? AND c.TABLE_NAME=?"
     " ORDER BY cc.POSITION", "ST"},
    {"SELECT c.CONSTRAINT_NAME AS FKEY_NAME, cc.COLUMN_NAME, r.OWNER AS PKTABLE_SCHEMA, r.TABLE_NAME AS PKTABLE_NAME,"
     " rc.COLUMN_NAME AS PKCOLUMN_NAME FROM ALL_CONSTRAINTS c"
     " JOIN ALL_CONS_COLUMNS cc ON cc.OWNER=c.OWNER AND cc.CONSTRAINT_NAME=c.CONSTRAINT_NAME"
     " JOIN ALL_CONSTRAINTS r ON r.OWNER=c.R_OWNER AND r.CONSTRAINT_NAME=c.R_CONSTRAINT_NAME"
     " JOIN ALL_CONS_COLUMNS rc ON rc.OWNER=r.OWNER AND rc.CONSTRAINT_NAME=r.CONSTRAINT_NAME AND rc.POSITION=cc.POSITION"
     " WHERE c.CONSTRAINT_TYPE='R' AND c.OWNER=? AND c.TABLE_NAME=? ORDER BY c.CONSTRAINT_NAME, cc.POSITION", "ST"},
    {"SELECT OBJECT_NAME AS PROC_NAME, OBJECT_TYPE AS PROC_KIND FROM USER_PROCEDURES WHERE OBJECT_TYPE IN ('PROCEDURE','FUNCTION','PACKAGE')"
     " AND PROCEDURE_NAME IS NULL ORDER BY OBJECT_NAME", ""},
    {"SELECT USER AS SCHEMA_NAME FROM DUAL", ""},
};

// SQLite's table-valued pragmas take the table name as a bound value.
constexpr TMetaStatement SqliteMeta[MetaKindCount] = {
    {"SELECT '' AS TABLE_SCHEMA, name AS TABLE_NAME FROM sqlite_master WHERE type='table'"
     " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name", ""},
    {"SELECT '' AS TABLE_SCHEMA, name AS TABLE_NAME FROM sqlite_master WHERE type='view' ORDER BY name", ""},
    {"SELECT name AS COLUMN_NAME, type AS COLUMN_TYPENAME, 0 AS COLUMN_LENGTH, 0 AS COLUMN_PRECISION,"
     " 0 AS COLUMN_SCALE, CASE WHEN \"notnull\"<>0 THEN 'NO' ELSE 'YES' END AS COLUMN_NULLABLE"
     " FROM pragma_table_info(?) ORDER BY cid", "T"},
    {"SELECT name AS INDEX_NAME, \"unique\" AS INDEX_ISUNIQUE, CASE WHEN origin='pk' THEN 1 ELSE 0 END AS INDEX_ISPK"
     " FROM pragma_index_list(?) ORDER BY name", "T"},
    {"SELECT name AS COLUMN_NAME FROM pragma_index_info(?) ORDER BY seqno", "I"},
    {"SELECT name AS COLUMN_NAME FROM pragma_table_info(?) WHERE pk>0 ORDER BY pk", "T"},
    {"SELECT NULL AS FKEY_NAME, \"from\" AS COLUMN_NAME, '' AS PKTABLE_SCHEMA, \"table\" AS PKTABLE_NAME,"
     " \"to\" AS PKCOLUMN_NAME, id AS FKEY_ID FROM pragma_foreign_key_list(?) ORDER BY id, seq", "T"},
    {"SELECT NULL AS PROC_NAME WHERE 0", ""},
    {"SELECT '' AS SCHEMA_NAME", ""},
};

const TMetaStatement *MetaTable(TSQLDialect d)
{
    switch (d) {
    case sdFirebird:
    case sdInterBase: return FirebirdMeta;
    case sdMySQL: return MySqlMeta;
    case sdSQLServer: return SqlServerMeta;
    case sdPostgreSQL: return PostgresMeta;
    case sdOracle: return OracleMeta;
    case sdSQLite: return SqliteMeta;
    case sdStandard: break;
    }
    return nullptr;
}

// sdStandard (ODBC and unknown drivers): what the Qt driver itself can tell.
TMetaRows DriverMeta(const QSqlDatabase &db, TMetaKind kind, const TMetaArgs &args)
{
    TMetaRows r;
    auto fromNames = [&](const QStringList &names) {
        r.Columns = {QStringLiteral("TABLE_SCHEMA"), QStringLiteral("TABLE_NAME")};
        for (const QString &n : names)
            r.Rows.push_back({QString(), n});
    };
    switch (kind) {
    case TMetaKind::Tables: fromNames(db.tables(QSql::Tables)); break;
    case TMetaKind::Views: fromNames(db.tables(QSql::Views)); break;
    case TMetaKind::TableFields: {
        r.Columns = {QStringLiteral("COLUMN_NAME"), QStringLiteral("COLUMN_TYPENAME"), QStringLiteral("COLUMN_LENGTH"),
                     QStringLiteral("COLUMN_PRECISION"), QStringLiteral("COLUMN_SCALE"), QStringLiteral("COLUMN_NULLABLE")};
        const QSqlRecord rec = db.record(args.Table);
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField f = rec.field(i);
            r.Rows.push_back({f.name(), QString::fromLatin1(f.metaType().name()), qMax(0, f.length()),
                              qMax(0, f.precision()), 0,
                              f.requiredStatus() == QSqlField::Required ? 0 : 1});
        }
        break;
    }
    case TMetaKind::Indexes:
    case TMetaKind::IndexFields:
    case TMetaKind::PrimaryKey: {
        const QSqlIndex pk = db.primaryIndex(args.Table);
        if (kind == TMetaKind::Indexes) {
            r.Columns = {QStringLiteral("INDEX_NAME"), QStringLiteral("INDEX_ISUNIQUE"), QStringLiteral("INDEX_ISPK")};
            if (!pk.isEmpty())
                r.Rows.push_back({pk.name().isEmpty() ? QStringLiteral("PRIMARY") : pk.name(), 1, 1});
        } else {
            r.Columns = {QStringLiteral("COLUMN_NAME")};
            if (kind == TMetaKind::PrimaryKey || args.Index == pk.name() || (pk.name().isEmpty() && args.Index == QLatin1String("PRIMARY")))
                for (int i = 0; i < pk.count(); ++i)
                    r.Rows.push_back({pk.fieldName(i)});
        }
        break;
    }
    case TMetaKind::ForeignKeys:
        r.Columns = {QStringLiteral("FKEY_NAME"), QStringLiteral("COLUMN_NAME"), QStringLiteral("PKTABLE_SCHEMA"),
                     QStringLiteral("PKTABLE_NAME"), QStringLiteral("PKCOLUMN_NAME")};
        break;
    case TMetaKind::Procedures: r.Columns = {QStringLiteral("PROC_NAME")}; break;
    case TMetaKind::DefaultSchema:
        r.Columns = {QStringLiteral("SCHEMA_NAME")};
        r.Rows.push_back({QString()});
        break;
    }
    if (db.lastError().isValid() && db.lastError().type() != QSqlError::NoError) {
        r.Ok = false;
        r.Error = db.lastError().text();
    }
    return r;
}

} // namespace

int TMetaRows::Column(const QString &name) const
{
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<QVariant> TMetaRows::Value(int row, const QString &name) const
{
    const int c = Column(name);
    if (c < 0 || row < 0 || row >= Count() || c >= Rows[row].size())
        return std::nullopt;
    return Rows[row][c];
}

QString TMetaRows::Text(int row, const QString &name) const
{
    const auto v = Value(row, name);
    return v && !v->isNull() ? v->toString() : QString();
}

QString MetaSQL(TSQLDialect dialect, TMetaKind kind)
{
    const TMetaStatement *t = MetaTable(dialect);
    return t ? QString::fromLatin1(t[int(kind)].Sql) : QString();
}

QString MetaParamOrder(TSQLDialect dialect, TMetaKind kind)
{
    const TMetaStatement *t = MetaTable(dialect);
    return t ? QString::fromLatin1(t[int(kind)].Params) : QString();
}

TMetaRows RunCatalogQuery(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    TMetaRows r;
    if (!db.isOpen()) {
        r.Ok = false;
        r.Error = QStringLiteral("Not connected");
        return r;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        r.Ok = false;
        r.Error = q.lastError().text();
        return r;
    }
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec()) {
        r.Ok = false;
        r.Error = q.lastError().text();
        return r;
    }
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        r.Columns << rec.fieldName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        r.Rows.push_back(std::move(row));
    }
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError) {
        r.Ok = false;
        r.Error = q.lastError().text();
    }
    return r;
}

TMetaRows ReadMeta(const TDBConnection &conn, TMetaKind kind, const TMetaArgs &args)
{
    const QSqlDatabase db = conn.Database();
    if (!conn.Connected()) {
        TMetaRows r;
        r.Ok = false;
        r.Error = QStringLiteral("Not connected");
        return r;
    }
    const TSQLDialect d = conn.Dialect();
    if (!MetaTable(d))
        return DriverMeta(db, kind, args);
    QVariantList values;
    for (QChar p : MetaParamOrder(d, kind))
        values << (p == QLatin1Char('S') ? args.Schema : p == QLatin1Char('T') ? args.Table : args.Index);
    return RunCatalogQuery(db, MetaSQL(d, kind), values);
}

std::optional<TCatalogTableInfo> ReadTableInfo(const TDBConnection &conn, const QString &schema, const QString &table,
                                               QString *error)
{
    const TMetaArgs args{schema, table, QString()};
    const TMetaRows fields = ReadMeta(conn, TMetaKind::TableFields, args);
    const TMetaRows pk = fields.Ok ? ReadMeta(conn, TMetaKind::PrimaryKey, args) : TMetaRows();
    const TMetaRows fks = fields.Ok && pk.Ok ? ReadMeta(conn, TMetaKind::ForeignKeys, args) : TMetaRows();
    for (const TMetaRows *r : {&fields, &pk, &fks})
        if (!r->Ok) {
            if (error)
                *error = r->Error;
            return std::nullopt;
        }
    TCatalogTableInfo info;
    info.Schema = schema;
    info.Name = table;
    for (int i = 0; i < fields.Count(); ++i) {
        TCatalogField f;
        f.Name = fields.Text(i, QStringLiteral("COLUMN_NAME"));
        f.TypeName = fields.Text(i, QStringLiteral("COLUMN_TYPENAME"));
        const QString n = fields.Text(i, QStringLiteral("COLUMN_NULLABLE")).toUpper();
        f.Nullable = !(n == QLatin1String("NO") || n == QLatin1String("N") || n == QLatin1String("0") || n == QLatin1String("FALSE"));
        info.Fields.push_back(f);
    }
    for (int i = 0; i < pk.Count(); ++i)
        info.PrimaryKey << pk.Text(i, QStringLiteral("COLUMN_NAME"));
    QString lastKey;
    for (int i = 0; i < fks.Count(); ++i) {
        const QString name = fks.Text(i, QStringLiteral("FKEY_NAME"));
        // Unnamed keys (SQLite) are told apart by their id.
        const QString key = name.isEmpty() ? QStringLiteral("#") + fks.Text(i, QStringLiteral("FKEY_ID")) : name;
        if (info.ForeignKeys.empty() || lastKey != key) {
            TCatalogForeignKey fk;
            fk.Name = name;
            fk.RefSchema = fks.Text(i, QStringLiteral("PKTABLE_SCHEMA"));
            fk.RefTable = fks.Text(i, QStringLiteral("PKTABLE_NAME"));
            info.ForeignKeys.push_back(fk);
            lastKey = key;
        }
        info.ForeignKeys.back().Columns << fks.Text(i, QStringLiteral("COLUMN_NAME"));
        info.ForeignKeys.back().RefColumns << fks.Text(i, QStringLiteral("PKCOLUMN_NAME"));
    }
    return info;
}

} // namespace qv
