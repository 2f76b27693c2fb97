/*
 * Turns a connected database into one HTML page with a box per table and an arrow per foreign-key
 * column. ReadERDSchema fills the table and key lists, LayoutERD gives each table a position, and
 * BuildERDHtml writes both out, asking PlaceERDLine for the ends of each arrow. The steps meet in
 * the string made by ERDTableKey: it finds a table while details are attached, and it indexes the
 * layout's Left and Top maps. The layout must therefore come from the same table list as the page.
 * A failed table listing ends the read, while failed detail listings only leave gaps.
 */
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

// The driver's own listing where no catalogue statement is known: one record per table.
TERDReadResult ReadThroughDriver(const TDBConnection &conn)
{
    // Schema and ForeignKeys stay empty on this path, so the diagram has boxes but no arrows.
    // QueryCount is a tally of driver calls, one for the listing and two per table: 5 tables give
    // 11.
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
            // This is the name of the Qt value type the driver maps the field to, such as QString,
            // and not the type declared in SQL.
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
    // The unit separator keeps the two parts from running together: "a" with "bc" and "ab" with
    // "c" would otherwise give the same key.
    return schema + QChar(0x1F) + table;
}

QString TERDTable::Key() const { return ERDTableKey(Schema, TableName); }
// Both keys are built exactly like TERDTable::Key(), so either end of a link can be looked up in
// the layout directly.
QString TERDForeignKey::Key() const { return ERDTableKey(Schema, TableName); }
QString TERDForeignKey::RefKey() const { return ERDTableKey(RefSchema, RefTableName); }

// The order of the listings matters. Tables come first because the details are attached to them
// through byKey, and columns come before the keys because the key passes only set flags on columns
// already there.
TERDReadResult ReadERDSchema(const TDBConnection &conn)
{
    if (!conn.Connected()) {
        TERDReadResult r;
        r.Error = QStringLiteral("Not connected");
        return r;
    }
    const TSQLDialect d = conn.Dialect();
    if (d == sdStandard)
        return ReadThroughDriver(conn);

    TERDReadResult r;
    const QSqlDatabase db = conn.Database();
    const TCatalogScope scope = TCatalogScope::AllUser();
    // Counted before the call, so a listing that fails is included in the tally.
    ++r.QueryCount;
    const TCatalogList<TCatalogTable> tables = ReadCatalogTables(db, d, scope);
    if (!tables.Ok) {
        r.Error = tables.Error;
        return r;
    }
    // Holds positions and not pointers, since the vector may move its elements while tables are
    // still being added.
    QHash<QString, int> byKey;
    for (const TCatalogTable &ct : tables.Items) {
        // Base tables alone: views, foreign and temporary tables hold no rows of the schema's own.
        if (ct.IsView() || ct.Kind == QLatin1String("FOREIGN") || ct.Kind == QLatin1String("TEMPORARY") || ct.Name.isEmpty())
            continue;
        TERDTable t;
        // Trimmed here and again in tableOf and for foreign keys, so padded and unpadded schema
        // names give the same key. Table names are compared as they come.
        t.Schema = ct.Schema.trimmed();
        t.TableName = ct.Name;
        // The size before the push is the index the table is about to get. The key has to be taken
        // before t is moved away.
        byKey.insert(t.Key(), int(r.Schema.Tables.size()));
        r.Schema.Tables.push_back(std::move(t));
    }
    QStringList missing;
    // Takes a listing that has already run, counts it, and on failure notes a line such as
    // "columns: <message>". The result tells the caller whether the items may be used.
    auto detail = [&](const auto &list, const char *what) {
        ++r.QueryCount;
        if (!list.Ok)
            missing << QString::fromLatin1(what) + QStringLiteral(": ") + list.Error;
        return list.Ok;
    };
    // Returns null for an owner that was not kept above, for example a view, whose columns are
    // then passed over. The pointer stays valid because Tables no longer grows from here on.
    auto tableOf = [&](const QString &schema, const QString &table) -> TERDTable * {
        const auto it = byKey.constFind(ERDTableKey(schema.trimmed(), table));
        return it == byKey.constEnd() ? nullptr : &r.Schema.Tables[size_t(*it)];
    };
    // Firebird and SQL Server show the type's name, the others the type as declared.
    const bool typeName = d == sdFirebird || d == sdInterBase || d == sdSQLServer;
    const TCatalogList<TCatalogColumn> cols = ReadCatalogColumns(db, d, scope);
    if (detail(cols, "columns"))
        for (const TCatalogColumn &cc : cols.Items)
            if (TERDTable *t = tableOf(cc.Schema, cc.Table)) {
                TERDColumn c;
                c.ColumnName = cc.Name;
                c.TypeName = (typeName ? cc.Type.Name : cc.Type.Text).trimmed();
                t->Columns.push_back(c);
            }
    // A composite primary key marks each of its columns that was read. If the column listing
    // failed, there is nothing to mark and the boxes stay without rows.
    const TCatalogList<TCatalogKey> pks = ReadCatalogPrimaryKeys(db, d, scope);
    if (detail(pks, "primary keys"))
        for (const TCatalogKey &k : pks.Items)
            if (TERDTable *t = tableOf(k.Schema, k.Table))
                for (TERDColumn &c : t->Columns)
                    if (k.Columns.contains(c.ColumnName))
                        c.IsPrimaryKey = true;
    // A foreign key is split into one link per column pair: (a, b) referencing (x, y) gives a to x
    // and b to y, which counts as 2 in the caption and the footer. The loop ends at the shorter of
    // the two column lists.
    const TCatalogList<TCatalogForeignKey> fks = ReadCatalogForeignKeys(db, d, scope);
    if (detail(fks, "foreign keys"))
        for (const TCatalogForeignKey &k : fks.Items)
            for (qsizetype i = 0; i < k.Columns.size() && i < k.RefColumns.size(); ++i) {
                TERDForeignKey fk{k.Schema.trimmed(), k.Table, k.Columns[i], k.RefSchema.trimmed(), k.RefTable, k.RefColumns[i]};
                if (fk.TableName.isEmpty() || fk.RefTableName.isEmpty())
                    continue;
                // Kept even when one of its tables is not on the diagram; PlaceERDLine gives no
                // line for it later.
                r.Schema.ForeignKeys.push_back(fk);
                if (TERDTable *t = tableOf(fk.Schema, fk.TableName))
                    for (TERDColumn &c : t->Columns)
                        if (c.ColumnName == fk.ColumnName) {
                            c.IsForeignKey = true;
                            c.RefTableName = fk.RefTableName;
                        }
            }
    // Empty when every detail listing worked, otherwise one line per failure. Ok is set either
    // way, so callers have to look at Warning as well.
    r.Warning = missing.join(QLatin1Char('\n'));
    r.Ok = true;
    return r;
}

TERDLayout LayoutERD(const std::vector<TERDTable> &tables)
{
    TERDLayout l;
    const int n = int(tables.size());
    l.Width = 940;
    // The division rounds up to whole grid rows: 5 tables take 2 rows, so 2 * 276 + 80 = 632. No
    // tables leave 80.
    l.Height = (n + 3) / 4 * 276 + 80;
    // Bottom of the allotted pitch of the last box placed in each grid column.
    int columnBottom[4] = {0, 0, 0, 0};
    // Example for grid column 0: a first box with 12 columns has pitch 16 * 12 + 76 = 268, top 20
    // and bottom 288. A box with 2 columns below it has pitch 108 and would start at 20 + 108 =
    // 128, so it is pushed down to 288.
    for (int i = 0; i < n; ++i) {
        const int shown = qMin(int(tables[size_t(i)].Columns.size()), ERDMaxRows);
        const int pitch = 16 * shown + 76;
        const int col = i % 4, row = i / 4;
        // A short box under a tall one would start inside it; the allowance of
        // the box above is never larger than 268, so the height above still holds.
        const int top = qMax(20 + row * pitch, columnBottom[col]);
        columnBottom[col] = top + pitch;
        const QString key = tables[size_t(i)].Key();
        // Left edges are 20, 245, 470 and 695. With boxes 185 wide this leaves 40 between
        // neighbours for the arrows, and the last box ends at 880, inside the width of 940.
        l.Left[key] = 20 + col * 225;
        l.Top[key] = top;
    }
    return l;
}

// Only Left is searched; Top.at() relies on LayoutERD filling both maps with the same keys. A
// table that references itself gets a line across its own box, from X1 = 205 back to X2 = 20 in
// the first grid column.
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

// Works in one pass over the source characters, so the ampersand of an entity just written is not
// escaped again. The single quote matters because BuildERDHtml puts its attributes in single
// quotes.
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

// Needs a layout holding every table of the schema: a missing table makes at() throw, whereas a
// foreign key without both ends is just skipped. Names and types from the catalogue go through
// ERDHtmlEscape before they enter the markup.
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
    // A row is 1 + 14 + 1 = 16 high, the same 16 per column that LayoutERD reserves. Changing the
    // padding or line height here means changing the pitch there.
    p += QLatin1String(".col{padding:1px 8px;color:#8B949E;font-size:10px;line-height:14px;white-space:nowrap;"
                       "overflow:hidden;text-overflow:ellipsis}");
    p += QLatin1String(".col.pk{color:#FFD700}.col.fk{color:#7EE787}");
    p += QLatin1String("svg.arrows{position:absolute;top:0;left:0;pointer-events:none;overflow:visible}");
    p += QLatin1String("line{stroke:#4080C0;stroke-width:1.5;opacity:0.6;marker-end:url(#arr)}");
    p += QLatin1String(".tbl:hover{border-color:#58AAFF;z-index:10}");
    p += QLatin1String("</style></head><body>");
    p += QLatin1String("<div id='erd' style='position:relative;width:") + W + QLatin1String("px;height:") + H
         + QLatin1String("px'>");
    // The arrows are written before the boxes, so boxes are painted over the lines that pass
    // behind them.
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
        // The tooltip gives the full number of columns, not the number of rows drawn.
        p += QLatin1String("<div class='tbl-hdr' title='") + ERDHtmlEscape(name) + QLatin1String(": ") + Num(c)
             + QLatin1String(" colonne'>") + ERDHtmlEscape(name) + QLatin1String("</div>");
        for (int i = 0; i < qMin(c, ERDMaxRows); ++i) {
            const TERDColumn &col = t.Columns[size_t(i)];
            // A column that is both primary and foreign key is shown as primary key, in the colour
            // class as well as in the marker.
            const char *cls = col.IsPrimaryKey ? "col pk" : col.IsForeignKey ? "col fk" : "col";
            const QString marker = col.IsPrimaryKey   ? QStringLiteral("\u26BF ")
                                   : col.IsForeignKey ? QStringLiteral("\u21AA ")
                                                      : QStringLiteral("\u00A0\u00A0");
            // The text is cut before it is escaped, so an entity can't be split. VARCHAR(255)
            // becomes "VARCHAR(25.."; the row's tooltip has the whole type.
            const QString type = col.TypeName.size() > 10 ? ERDHtmlEscape(col.TypeName.left(10)) + QLatin1String("..")
                                                          : ERDHtmlEscape(col.TypeName);
            p += QLatin1String("<div class='") + QString::fromLatin1(cls) + QLatin1String("' title='")
                 + ERDHtmlEscape(col.TypeName.isEmpty() ? col.ColumnName : col.ColumnName + QLatin1Char(' ') + col.TypeName)
                 + QLatin1String("'>") + marker
                 + ERDHtmlEscape(col.ColumnName) + QLatin1String(" <span style='color:#404860;font-size:9px'>") + type
                 + QLatin1String("</span></div>");
        }
        // With 15 columns the box lists 12 and ends in "...+3 altri". The fixed 76 in the layout's
        // pitch leaves room for this extra row.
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
