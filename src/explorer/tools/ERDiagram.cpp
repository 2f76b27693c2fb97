#include "explorer/tools/ERDiagram.h"

#include "platform/Catalog.h"
#include "platform/Connection.h"

#include <QHash>
#include <QSet>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

namespace qv {

namespace {

constexpr const char *PgSchemaFilter =
    " n.nspname NOT IN ('pg_catalog','information_schema') AND n.nspname NOT LIKE 'pg\\_%'";

constexpr const char *OracleOwners =
    "('SYS','SYSTEM','XDB','MDSYS','CTXSYS','OUTLN','DBSNMP','ORDSYS','WMSYS','LBACSYS','OJVMSYS','GSMADMIN_INTERNAL')";

constexpr const char *FirebirdType =
    "CASE WHEN f.RDB$FIELD_SCALE<0 THEN (CASE f.RDB$FIELD_SUB_TYPE WHEN 2 THEN 'DECIMAL' ELSE 'NUMERIC' END)"
    " ELSE (CASE f.RDB$FIELD_TYPE WHEN 7 THEN 'SMALLINT' WHEN 8 THEN 'INTEGER' WHEN 10 THEN 'FLOAT'"
    " WHEN 12 THEN 'DATE' WHEN 13 THEN 'TIME' WHEN 14 THEN 'CHAR' WHEN 16 THEN 'BIGINT' WHEN 23 THEN 'BOOLEAN'"
    " WHEN 27 THEN 'DOUBLE PRECISION' WHEN 35 THEN 'TIMESTAMP' WHEN 37 THEN 'VARCHAR' WHEN 261 THEN 'BLOB'"
    " ELSE 'UNKNOWN' END) END";

QString S(const char *text) { return QString::fromLatin1(text); }

TERDStatements FirebirdStatements()
{
    TERDStatements s;
    s.Tables = S("SELECT '', TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0"
                 " AND RDB$VIEW_BLR IS NULL AND COALESCE(RDB$RELATION_TYPE,0) IN (0,2) ORDER BY RDB$RELATION_NAME");
    s.Columns = S("SELECT '', TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME), ") + S(FirebirdType)
                + S(" FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE"
                    " JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME=rf.RDB$RELATION_NAME"
                    " WHERE COALESCE(r.RDB$SYSTEM_FLAG,0)=0 AND r.RDB$VIEW_BLR IS NULL"
                    " ORDER BY rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION");
    s.PrimaryKeys = S("SELECT '', TRIM(rc.RDB$RELATION_NAME), TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS rc"
                      " JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME=rc.RDB$INDEX_NAME"
                      " WHERE rc.RDB$CONSTRAINT_TYPE='PRIMARY KEY' ORDER BY rc.RDB$RELATION_NAME, s.RDB$FIELD_POSITION");
    s.ForeignKeys = S("SELECT '', TRIM(rc.RDB$RELATION_NAME), TRIM(s.RDB$FIELD_NAME), '', TRIM(rp.RDB$RELATION_NAME),"
                      " TRIM(sp.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS rc"
                      " JOIN RDB$REF_CONSTRAINTS rf ON rf.RDB$CONSTRAINT_NAME=rc.RDB$CONSTRAINT_NAME"
                      " JOIN RDB$RELATION_CONSTRAINTS rp ON rp.RDB$CONSTRAINT_NAME=rf.RDB$CONST_NAME_UQ"
                      " JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME=rc.RDB$INDEX_NAME"
                      " JOIN RDB$INDEX_SEGMENTS sp ON sp.RDB$INDEX_NAME=rp.RDB$INDEX_NAME"
                      " AND sp.RDB$FIELD_POSITION=s.RDB$FIELD_POSITION"
                      " WHERE rc.RDB$CONSTRAINT_TYPE='FOREIGN KEY'"
                      " ORDER BY rc.RDB$RELATION_NAME, rc.RDB$CONSTRAINT_NAME, s.RDB$FIELD_POSITION");
    return s;
}

TERDStatements MySqlStatements()
{
    TERDStatements s;
    s.Tables = S("SELECT TABLE_SCHEMA, TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE()"
                 " AND TABLE_TYPE='BASE TABLE' ORDER BY TABLE_NAME");
    s.Columns = S("SELECT TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS"
                  " WHERE TABLE_SCHEMA=DATABASE() ORDER BY TABLE_NAME, ORDINAL_POSITION");
    s.PrimaryKeys = S("SELECT TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE"
                      " WHERE TABLE_SCHEMA=DATABASE() AND CONSTRAINT_NAME='PRIMARY' ORDER BY TABLE_NAME, ORDINAL_POSITION");
    s.ForeignKeys = S("SELECT TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, REFERENCED_TABLE_SCHEMA, REFERENCED_TABLE_NAME,"
                      " REFERENCED_COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA=DATABASE()"
                      " AND REFERENCED_TABLE_NAME IS NOT NULL ORDER BY TABLE_NAME, CONSTRAINT_NAME, ORDINAL_POSITION");
    return s;
}

TERDStatements SqlServerStatements()
{
    TERDStatements s;
    s.Tables = S("SELECT s.name, t.name FROM sys.tables t JOIN sys.schemas s ON s.schema_id=t.schema_id"
                 " WHERE t.is_ms_shipped=0 ORDER BY s.name, t.name");
    s.Columns = S("SELECT s.name, t.name, c.name, TYPE_NAME(c.user_type_id) FROM sys.columns c"
                  " JOIN sys.tables t ON t.object_id=c.object_id JOIN sys.schemas s ON s.schema_id=t.schema_id"
                  " WHERE t.is_ms_shipped=0 ORDER BY s.name, t.name, c.column_id");
    s.PrimaryKeys = S("SELECT s.name, t.name, c.name FROM sys.indexes i JOIN sys.tables t ON t.object_id=i.object_id"
                      " JOIN sys.schemas s ON s.schema_id=t.schema_id JOIN sys.index_columns ic ON ic.object_id=i.object_id"
                      " AND ic.index_id=i.index_id JOIN sys.columns c ON c.object_id=ic.object_id AND c.column_id=ic.column_id"
                      " WHERE i.is_primary_key=1 ORDER BY s.name, t.name, ic.key_ordinal");
    s.ForeignKeys = S("SELECT s.name, t.name, pc.name, rs.name, rt.name, rc.name FROM sys.foreign_key_columns fc"
                      " JOIN sys.foreign_keys fk ON fk.object_id=fc.constraint_object_id"
                      " JOIN sys.tables t ON t.object_id=fc.parent_object_id JOIN sys.schemas s ON s.schema_id=t.schema_id"
                      " JOIN sys.columns pc ON pc.object_id=fc.parent_object_id AND pc.column_id=fc.parent_column_id"
                      " JOIN sys.tables rt ON rt.object_id=fc.referenced_object_id"
                      " JOIN sys.schemas rs ON rs.schema_id=rt.schema_id"
                      " JOIN sys.columns rc ON rc.object_id=fc.referenced_object_id AND rc.column_id=fc.referenced_column_id"
                      " ORDER BY s.name, t.name, fk.name, fc.constraint_column_id");
    return s;
}

TERDStatements PostgresStatements()
{
    TERDStatements s;
    s.Tables = S("SELECT n.nspname, c.relname FROM pg_catalog.pg_class c"
                 " JOIN pg_catalog.pg_namespace n ON n.oid=c.relnamespace WHERE c.relkind IN ('r','p') AND")
               + S(PgSchemaFilter) + S(" ORDER BY n.nspname, c.relname");
    s.Columns = S("SELECT n.nspname, c.relname, a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod)"
                  " FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid=a.attrelid"
                  " JOIN pg_catalog.pg_namespace n ON n.oid=c.relnamespace"
                  " WHERE a.attnum>0 AND NOT a.attisdropped AND c.relkind IN ('r','p') AND")
                + S(PgSchemaFilter) + S(" ORDER BY n.nspname, c.relname, a.attnum");
    s.PrimaryKeys = S("SELECT n.nspname, c.relname, a.attname FROM pg_catalog.pg_constraint k"
                      " JOIN pg_catalog.pg_class c ON c.oid=k.conrelid JOIN pg_catalog.pg_namespace n ON n.oid=c.relnamespace"
                      " CROSS JOIN LATERAL unnest(k.conkey) WITH ORDINALITY AS u(attnum, ord)"
                      " JOIN pg_catalog.pg_attribute a ON a.attrelid=c.oid AND a.attnum=u.attnum"
                      " WHERE k.contype='p' AND")
                    + S(PgSchemaFilter) + S(" ORDER BY n.nspname, c.relname, u.ord");
    s.ForeignKeys = S("SELECT n.nspname, c.relname, a.attname, rn.nspname, rc.relname, ra.attname"
                      " FROM pg_catalog.pg_constraint k JOIN pg_catalog.pg_class c ON c.oid=k.conrelid"
                      " JOIN pg_catalog.pg_namespace n ON n.oid=c.relnamespace"
                      " JOIN pg_catalog.pg_class rc ON rc.oid=k.confrelid JOIN pg_catalog.pg_namespace rn ON rn.oid=rc.relnamespace"
                      " CROSS JOIN LATERAL unnest(k.conkey, k.confkey) WITH ORDINALITY AS u(col, refcol, ord)"
                      " JOIN pg_catalog.pg_attribute a ON a.attrelid=c.oid AND a.attnum=u.col"
                      " JOIN pg_catalog.pg_attribute ra ON ra.attrelid=rc.oid AND ra.attnum=u.refcol"
                      " WHERE k.contype='f' AND")
                    + S(PgSchemaFilter) + S(" ORDER BY n.nspname, c.relname, k.conname, u.ord");
    return s;
}

TERDStatements OracleStatements()
{
    TERDStatements s;
    const QString owners = S(OracleOwners);
    s.Tables = S("SELECT OWNER, TABLE_NAME FROM ALL_TABLES WHERE TEMPORARY='N' AND OWNER NOT IN ") + owners
               + S(" ORDER BY OWNER, TABLE_NAME");
    s.Columns = S("SELECT OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE FROM ALL_TAB_COLUMNS WHERE OWNER NOT IN ") + owners
                + S(" ORDER BY OWNER, TABLE_NAME, COLUMN_ID");
    s.PrimaryKeys = S("SELECT c.OWNER, c.TABLE_NAME, cc.COLUMN_NAME FROM ALL_CONSTRAINTS c JOIN ALL_CONS_COLUMNS cc"
                      " ON cc.OWNER=c.OWNER AND cc.CONSTRAINT_NAME=c.CONSTRAINT_NAME"
                      " WHERE c.CONSTRAINT_TYPE='P' AND c.OWNER NOT IN ")
                    + owners + S(" ORDER BY c.OWNER, c.TABLE_NAME, cc.POSITION");
    s.ForeignKeys = S("SELECT c.OWNER, c.TABLE_NAME, cc.COLUMN_NAME, r.OWNER, r.TABLE_NAME, rc.COLUMN_NAME"
                      " FROM ALL_CONSTRAINTS c JOIN ALL_CONS_COLUMNS cc ON cc.OWNER=c.OWNER AND cc.CONSTRAINT_NAME=c.CONSTRAINT_NAME"
                      " JOIN ALL_CONSTRAINTS r ON r.OWNER=c.R_OWNER AND r.CONSTRAINT_NAME=c.R_CONSTRAINT_NAME"
                      " JOIN ALL_CONS_COLUMNS rc ON rc.OWNER=r.OWNER AND rc.CONSTRAINT_NAME=r.CONSTRAINT_NAME"
                      " AND rc.POSITION=cc.POSITION WHERE c.CONSTRAINT_TYPE='R' AND c.OWNER NOT IN ")
                    + owners + S(" ORDER BY c.OWNER, c.TABLE_NAME, c.CONSTRAINT_NAME, cc.POSITION");
    return s;
}

TERDStatements SqliteStatements()
{
    TERDStatements s;
    const QString tables = S("m.type='table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    s.Tables = S("SELECT '', m.name FROM sqlite_master m WHERE ") + tables + S(" ORDER BY m.name");
    s.Columns = S("SELECT '', m.name, p.name, p.type FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE ")
                + tables + S(" ORDER BY m.name, p.cid");
    s.PrimaryKeys = S("SELECT '', m.name, p.name FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE ") + tables
                    + S(" AND p.pk>0 ORDER BY m.name, p.pk");
    s.ForeignKeys = S("SELECT '', m.name, f.\"from\", '', f.\"table\", f.\"to\" FROM sqlite_master m"
                      " JOIN pragma_foreign_key_list(m.name) f WHERE ")
                    + tables + S(" ORDER BY m.name, f.id, f.seq");
    return s;
}

QString Cell(const QVariantList &row, int i)
{
    return i < row.size() && !row[i].isNull() ? row[i].toString() : QString();
}

// The driver's own listing where no catalogue statement is known: one record per table.
TERDReadResult ReadThroughDriver(const TDBConnection &conn)
{
    TERDReadResult r;
    const QSqlDatabase db = conn.Database();
    const QStringList names = db.tables(QSql::Tables);
    r.QueryCount = 1;
    for (const QString &name : names) {
        TERDTable t;
        t.TableName = name;
        const QSqlRecord rec = db.record(name);
        const QSqlIndex pk = db.primaryIndex(name);
        r.QueryCount += 2;
        for (int i = 0; i < rec.count(); ++i) {
            TERDColumn c;
            c.ColumnName = rec.fieldName(i);
            c.TypeName = QString::fromLatin1(rec.field(i).metaType().name());
            c.IsPrimaryKey = pk.contains(c.ColumnName);
            t.Columns.push_back(c);
        }
        r.Schema.Tables.push_back(std::move(t));
    }
    r.Ok = true;
    return r;
}

QString Num(int v) { return QString::number(v); }

} // namespace

QString ERDTableKey(const QString &schema, const QString &table)
{
    return schema + QChar(0x1F) + table;
}

QString TERDTable::Key() const { return ERDTableKey(Schema, TableName); }
QString TERDForeignKey::Key() const { return ERDTableKey(Schema, TableName); }
QString TERDForeignKey::RefKey() const { return ERDTableKey(RefSchema, RefTableName); }

TERDStatements ERDStatements(TSQLDialect dialect)
{
    switch (dialect) {
    case sdFirebird:
    case sdInterBase: return FirebirdStatements();
    case sdMySQL: return MySqlStatements();
    case sdSQLServer: return SqlServerStatements();
    case sdPostgreSQL: return PostgresStatements();
    case sdOracle: return OracleStatements();
    case sdSQLite: return SqliteStatements();
    case sdStandard: break;
    }
    return {};
}

TERDReadResult ReadERDSchema(const TDBConnection &conn)
{
    if (!conn.Connected()) {
        TERDReadResult r;
        r.Error = QStringLiteral("Not connected");
        return r;
    }
    const TERDStatements st = ERDStatements(conn.Dialect());
    if (st.Tables.isEmpty())
        return ReadThroughDriver(conn);

    TERDReadResult r;
    const QSqlDatabase db = conn.Database();
    ++r.QueryCount;
    const TMetaRows tables = RunCatalogQuery(db, st.Tables);
    if (!tables.Ok) {
        r.Error = tables.Error;
        return r;
    }
    QHash<QString, int> byKey;
    for (const QVariantList &row : tables.Rows) {
        TERDTable t;
        t.Schema = Cell(row, 0).trimmed();
        t.TableName = Cell(row, 1);
        if (t.TableName.isEmpty())
            continue;
        byKey.insert(t.Key(), int(r.Schema.Tables.size()));
        r.Schema.Tables.push_back(std::move(t));
    }
    QStringList missing;
    auto detail = [&](const QString &sql, const char *what) -> std::optional<TMetaRows> {
        ++r.QueryCount;
        TMetaRows rows = RunCatalogQuery(db, sql);
        if (!rows.Ok) {
            missing << QString::fromLatin1(what) + QStringLiteral(": ") + rows.Error;
            return std::nullopt;
        }
        return rows;
    };
    if (auto cols = detail(st.Columns, "columns")) {
        for (const QVariantList &row : cols->Rows) {
            const auto it = byKey.constFind(ERDTableKey(Cell(row, 0).trimmed(), Cell(row, 1)));
            if (it == byKey.constEnd())
                continue;
            TERDColumn c;
            c.ColumnName = Cell(row, 2);
            c.TypeName = Cell(row, 3).trimmed();
            r.Schema.Tables[size_t(*it)].Columns.push_back(c);
        }
    }
    if (auto pks = detail(st.PrimaryKeys, "primary keys")) {
        for (const QVariantList &row : pks->Rows) {
            const auto it = byKey.constFind(ERDTableKey(Cell(row, 0).trimmed(), Cell(row, 1)));
            if (it == byKey.constEnd())
                continue;
            for (TERDColumn &c : r.Schema.Tables[size_t(*it)].Columns)
                if (c.ColumnName == Cell(row, 2))
                    c.IsPrimaryKey = true;
        }
    }
    if (auto fks = detail(st.ForeignKeys, "foreign keys")) {
        for (const QVariantList &row : fks->Rows) {
            TERDForeignKey fk{Cell(row, 0).trimmed(), Cell(row, 1), Cell(row, 2),
                              Cell(row, 3).trimmed(), Cell(row, 4), Cell(row, 5)};
            if (fk.TableName.isEmpty() || fk.RefTableName.isEmpty())
                continue;
            r.Schema.ForeignKeys.push_back(fk);
            const auto it = byKey.constFind(fk.Key());
            if (it == byKey.constEnd())
                continue;
            for (TERDColumn &c : r.Schema.Tables[size_t(*it)].Columns)
                if (c.ColumnName == fk.ColumnName) {
                    c.IsForeignKey = true;
                    c.RefTableName = fk.RefTableName;
                }
        }
    }
    r.Warning = missing.join(QLatin1Char('\n'));
    r.Ok = true;
    return r;
}

TERDLayout LayoutERD(const std::vector<TERDTable> &tables)
{
    TERDLayout l;
    const int n = int(tables.size());
    l.Width = 940;
    l.Height = (n + 3) / 4 * 276 + 80;
    // Bottom of the allotted pitch of the last box placed in each grid column.
    int columnBottom[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        const int shown = qMin(int(tables[size_t(i)].Columns.size()), ERDMaxRows);
        const int pitch = 16 * shown + 76;
        const int col = i % 4, row = i / 4;
        // A short box under a tall one would start inside it; the allowance of
        // the box above is never larger than 268, so the height above still holds.
        const int top = qMax(20 + row * pitch, columnBottom[col]);
        columnBottom[col] = top + pitch;
        const QString key = tables[size_t(i)].Key();
        l.Left[key] = 20 + col * 225;
        l.Top[key] = top;
    }
    return l;
}

std::optional<TERDLine> PlaceERDLine(const TERDLayout &layout, const TERDForeignKey &fk)
{
    const auto from = layout.Left.find(fk.Key());
    if (from == layout.Left.end())
        return std::nullopt;
    const auto to = layout.Left.find(fk.RefKey());
    if (to == layout.Left.end())
        return std::nullopt;
    TERDLine line;
    line.X1 = from->second + ERDBoxWidth;
    line.Y1 = layout.Top.at(fk.Key()) + 14;
    line.X2 = to->second;
    line.Y2 = layout.Top.at(fk.RefKey()) + 14;
    return line;
}

QString ERDHtmlEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += ch;
        }
    }
    return out;
}

QString BuildERDHtml(const TERDSchema &schema, const TERDLayout &layout)
{
    QSet<QString> schemas;
    for (const TERDTable &t : schema.Tables)
        schemas.insert(t.Schema);
    // Tables of several schemas carry their schema, so same-named ones can be told apart.
    const bool qualify = schemas.size() > 1;
    const QString W = Num(layout.Width), H = Num(layout.Height);
    QString p;
    p.reserve(4096 + int(schema.Tables.size()) * 1200);
    p += QLatin1String("<!DOCTYPE html><html><head><meta charset='utf-8'><title>ERD</title>");
    p += QLatin1String("<style>body{background:#0d1117;font-family:'Cascadia Code',monospace;margin:8px;overflow:auto}");
    // Boxes have exactly the width the arrows leave from; longer texts end in an ellipsis.
    p += QLatin1String(".tbl{position:absolute;background:#161b22;border:1px solid #378ADD;border-radius:5px;"
                       "width:185px;box-sizing:border-box;overflow:hidden}");
    p += QLatin1String(".tbl-hdr{background:#1a3a5c;color:#90CAFF;padding:4px 8px;font-weight:bold;font-size:12px;"
                       "line-height:16px;border-bottom:1px solid #378ADD;border-radius:4px 4px 0 0;cursor:pointer;"
                       "white-space:nowrap;overflow:hidden;text-overflow:ellipsis}");
    p += QLatin1String(".col{padding:1px 8px;color:#8B949E;font-size:10px;line-height:14px;white-space:nowrap;"
                       "overflow:hidden;text-overflow:ellipsis}");
    p += QLatin1String(".col.pk{color:#FFD700}.col.fk{color:#7EE787}");
    p += QLatin1String("svg.arrows{position:absolute;top:0;left:0;pointer-events:none;overflow:visible}");
    p += QLatin1String("line{stroke:#4080C0;stroke-width:1.5;opacity:0.6;marker-end:url(#arr)}");
    p += QLatin1String(".tbl:hover{border-color:#58AAFF;z-index:10}");
    p += QLatin1String("</style></head><body>");
    p += QLatin1String("<div id='erd' style='position:relative;width:") + W + QLatin1String("px;height:") + H
         + QLatin1String("px'>");
    p += QLatin1String("<svg class='arrows' width='") + W + QLatin1String("' height='") + H + QLatin1String("'>");
    p += QLatin1String("<defs><marker id='arr' markerWidth='8' markerHeight='8' refX='6' refY='3' orient='auto'>");
    p += QLatin1String("<path d='M0,0 L0,6 L8,3 z' fill='#4080C0'/></marker></defs>");
    for (const TERDForeignKey &fk : schema.ForeignKeys) {
        const std::optional<TERDLine> l = PlaceERDLine(layout, fk);
        if (!l)
            continue;
        p += QLatin1String("<line x1='") + Num(l->X1) + QLatin1String("' y1='") + Num(l->Y1) + QLatin1String("' x2='")
             + Num(l->X2) + QLatin1String("' y2='") + Num(l->Y2) + QLatin1String("'/>");
    }
    p += QLatin1String("</svg>");
    for (const TERDTable &t : schema.Tables) {
        const QString key = t.Key();
        const int c = int(t.Columns.size());
        const QString name = qualify && !t.Schema.isEmpty() ? t.Schema + QLatin1Char('.') + t.TableName : t.TableName;
        p += QLatin1String("<div class='tbl' style='left:") + Num(layout.Left.at(key)) + QLatin1String("px;top:")
             + Num(layout.Top.at(key)) + QLatin1String("px'>");
        p += QLatin1String("<div class='tbl-hdr' title='") + ERDHtmlEscape(name) + QLatin1String(": ") + Num(c)
             + QLatin1String(" colonne'>") + ERDHtmlEscape(name) + QLatin1String("</div>");
        for (int i = 0; i < qMin(c, ERDMaxRows); ++i) {
            const TERDColumn &col = t.Columns[size_t(i)];
            const char *cls = col.IsPrimaryKey ? "col pk" : col.IsForeignKey ? "col fk" : "col";
            const QString marker = col.IsPrimaryKey   ? QStringLiteral("\u26BF ")
                                   : col.IsForeignKey ? QStringLiteral("\u21AA ")
                                                      : QStringLiteral("\u00A0\u00A0");
            const QString type = col.TypeName.size() > 10 ? ERDHtmlEscape(col.TypeName.left(10)) + QLatin1String("..")
                                                          : ERDHtmlEscape(col.TypeName);
            p += QLatin1String("<div class='") + QString::fromLatin1(cls) + QLatin1String("' title='")
                 + ERDHtmlEscape(col.TypeName.isEmpty() ? col.ColumnName : col.ColumnName + QLatin1Char(' ') + col.TypeName)
                 + QLatin1String("'>") + marker
                 + ERDHtmlEscape(col.ColumnName) + QLatin1String(" <span style='color:#404860;font-size:9px'>") + type
                 + QLatin1String("</span></div>");
        }
        if (c > ERDMaxRows)
            p += QLatin1String("<div class='col' style='color:#404860'>  ...+") + Num(c - ERDMaxRows)
                 + QLatin1String(" altri</div>");
        p += QLatin1String("</div>");
    }
    p += QLatin1String("</div>");
    p += QLatin1String("<div style='color:#404860;font-size:10px;padding:6px'>") + Num(int(schema.Tables.size()))
         + QLatin1String(" tabelle &nbsp; ") + Num(int(schema.ForeignKeys.size()))
         + QStringLiteral(" FK &nbsp; \u26BF=PK &nbsp; \u21AA=FK</div></body></html>");
    return p;
}

QString ERDWindowCaption(const QString &database, int tables, int foreignKeys)
{
    return QStringLiteral("ERD \u2014 ") + database + QStringLiteral("  (") + Num(tables) + QStringLiteral(" tabelle, ")
           + Num(foreignKeys) + QStringLiteral(" FK)");
}

} // namespace qv
