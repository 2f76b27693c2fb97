// The import worker: a schema's catalogue in one statement per kind, assembled into nodes.
#include "querybuilder/import/SchemaImport.h"

#include "platform/Catalog.h"
#include "platform/Connection.h"
#include "platform/catalog/CatalogLookups.h"
#include "querybuilder/sql/QuerySql.h"

#include <QHash>

namespace qv {

namespace {

// The type with its length, or with its precision and scale ("numeric(12,2)").
QString ComposeType(const QString &type, int length, int precision, int scale)
{
    // A type that already carries its arguments, such as "varchar(20)", is kept, so no second pair
    // of brackets is added.
    if (type.contains(QLatin1Char('(')))
        return type;
    const QString upper = type.toUpper();
    // "varchar" with length 50 becomes "varchar(50)". A length of 0, -1 or above 31999 adds
    // nothing and leaves the bare type name.
    if (length >= 1 && length <= 31999 && upper.contains(QLatin1String("CHAR")))
        return type + QStringLiteral("(%1)").arg(length);
    // These names must match in full, apart from case. Precision 12 with scale 2 gives "(12,2)",
    // precision 12 with scale 0 gives "(12)", and precision 0 leaves the type bare.
    const bool exact = upper == QLatin1String("NUMERIC") || upper == QLatin1String("DECIMAL") || upper == QLatin1String("NUMBER");
    if (exact && precision > 0)
        return type + (scale > 0 ? QStringLiteral("(%1,%2)").arg(precision).arg(scale) : QStringLiteral("(%1)").arg(precision));
    return type;
}

// The separator character keeps pairs apart that would join to the same text, such as "a" with
// "bc" and "ab" with "c".
QString TableKey(const QString &schema, const QString &table) { return schema + QChar(0x1F) + table; }

struct TRowColumns {
    int Schema, Table;
    explicit TRowColumns(const TMetaRows &r)
        : Schema(r.Column(QStringLiteral("TABLE_SCHEMA"))), Table(r.Column(QStringLiteral("TABLE_NAME"))) {}
};

// A missing column, a short row and a null value all read as an empty string, which toInt() turns
// into 0, so ComposeType then adds no length. The row index itself is not checked and must be
// valid.
QString Cell(const TMetaRows &r, int row, int column)
{
    if (column < 0 || column >= r.Rows[size_t(row)].size())
        return QString();
    const QVariant &v = r.Rows[size_t(row)][column];
    return v.isNull() ? QString() : v.toString();
}

// The rows of one table kind grouped by table key, in row order.
QHash<QString, std::vector<int>> GroupRows(const TMetaRows &r)
{
    QHash<QString, std::vector<int>> groups;
    const TRowColumns c(r);
    // The table name is trimmed but the schema is not. ReadSchemaMetadata must build its lookup
    // key the same way, or a table would not find its rows.
    for (int i = 0; i < r.Count(); ++i)
        groups[TableKey(Cell(r, i, c.Schema), TrimControl(Cell(r, i, c.Table)))].push_back(i);
    return groups;
}

} // namespace

// Reads the default schema first, then the table list and its details, and assembles one node per
// table. A cancelled or failed read returns early with Cancelled or Error set and may hold partial
// data, so the caller has to check both before using Tables.
TSchemaImportResult ReadSchemaMetadata(const TDBConnection &conn, const QString &schema,
                                       const TSchemaImportCallbacks &callbacks)
{
    TSchemaImportResult out;
    out.Schema = schema;
    const TSQLDialect d = conn.Dialect();
    const bool hasSchemas = d == sdPostgreSQL || d == sdMySQL || d == sdSQLServer || d == sdOracle;
    const bool withSchema = hasSchemas && !schema.isEmpty();
    auto cancelled = [&] { return callbacks.Cancelled && callbacks.Cancelled(); };
    auto read = [&](TImportQuery q, TMetaRows &rows) {
        // Cancelling is checked before a statement starts; one that is already running is not
        // interrupted.
        if (cancelled()) {
            out.Cancelled = true;
            return false;
        }
        const QString sql = ImportCatalogSQL(d, q, withSchema);
        QVariantList values;
        // Every placeholder in the statement stands for the schema, so the value is bound as often
        // as a question mark occurs. A statement without placeholders gets no values.
        for (int i = int(sql.count(QLatin1Char('?'))); i > 0; --i)
            values << schema;
        rows = RunCatalogQuery(conn.Database(), sql, values);
        ++out.QueryCount;
        if (!rows.Ok && d == sdSQLite && q == TImportQuery::Columns) {
            // A view over a dropped table fails the read of every column: the catalogue
            // reader reads the rest, and the view comes without fields, which the user is told.
            rows = ReadCatalog(conn.Database(), d, TMetaKind::TableFields, TCatalogScope::AllUser());
            ++out.QueryCount;
        }
        if (!rows.Ok)
            out.Error = rows.Error;
        return rows.Ok;
    };
    if (!conn.Connected()) {
        out.Error = QStringLiteral("Not connected");
        return out;
    }
    // The default schema has to be known before the nodes are built, because it decides which
    // tables carry a schema of their own.
    if (hasSchemas) {
        const TMetaRows def = ReadMeta(conn, TMetaKind::DefaultSchema);
        ++out.QueryCount;
        if (!def.Ok) {
            out.Error = def.Error;
            return out;
        }
        out.DefaultSchema = def.Count() > 0 ? def.Text(0, QStringLiteral("SCHEMA_NAME")) : QString();
    }

    TMetaRows tables, columns, keys, foreign;
    // An empty statement for the table list marks a dialect without bulk reading.
    const bool bulk = !ImportCatalogSQL(d, TImportQuery::Tables, false).isEmpty();
    if (bulk) {
        // The chain stops at the first read that fails or is cancelled; the lambda has then
        // already recorded the reason in the result.
        if (!read(TImportQuery::Tables, tables) || !read(TImportQuery::Columns, columns)
            || !read(TImportQuery::PrimaryKeys, keys) || !read(TImportQuery::ForeignKeys, foreign))
            return out;
    } else {
        // The driver alone knows this catalogue: it lists tables and views, then reads table by table.
        for (TMetaKind kind : {TMetaKind::Tables, TMetaKind::Views}) {
            const TMetaRows r = ReadMeta(conn, kind, {schema, QString(), QString()});
            ++out.QueryCount;
            if (!r.Ok) {
                out.Error = r.Error;
                return out;
            }
            // The column names come from the first list that has them. The rows of the views are
            // appended under the same names, so both lists must share one column layout.
            if (tables.Columns.isEmpty())
                tables.Columns = r.Columns;
            tables.Rows.insert(tables.Rows.end(), r.Rows.begin(), r.Rows.end());
        }
    }

    const TRowColumns tc(tables);
    const int total = tables.Count();
    const QHash<QString, std::vector<int>> colRows = GroupRows(columns), keyRows = GroupRows(keys),
                                            fkRows = GroupRows(foreign);
    const int cName = columns.Column(QStringLiteral("COLUMN_NAME")), cType = columns.Column(QStringLiteral("COLUMN_TYPENAME"));
    const int cLen = columns.Column(QStringLiteral("COLUMN_LENGTH")), cPrec = columns.Column(QStringLiteral("COLUMN_PRECISION"));
    const int cScale = columns.Column(QStringLiteral("COLUMN_SCALE"));
    const int kName = keys.Column(QStringLiteral("COLUMN_NAME"));
    const int fName = foreign.Column(QStringLiteral("COLUMN_NAME")), fSchema = foreign.Column(QStringLiteral("PKTABLE_SCHEMA"));
    const int fTable = foreign.Column(QStringLiteral("PKTABLE_NAME")), fColumn = foreign.Column(QStringLiteral("PKCOLUMN_NAME"));
    QStringList failed;
    for (int i = 0; i < total; ++i) {
        // An entry without a name is skipped but still counts in the total, so the reported
        // position can jump, for example from 3 to 5.
        const QString name = TrimControl(Cell(tables, i, tc.Table));
        if (name.isEmpty())
            continue;
        if (cancelled()) {
            out.Cancelled = true;
            return out;
        }
        if (callbacks.Progress)
            callbacks.Progress(i + 1, total, name);
        // Kept exactly as the catalogue gives it, since it is part of the key. With "public" as
        // default and no schema asked for, a table in "public" gets an empty node schema and one
        // in "sales" keeps "sales".
        const QString tableSchema = Cell(tables, i, tc.Schema);
        const QString key = TableKey(tableSchema, name);
        auto node = std::make_unique<TQBTable>();
        node->Name = name;
        // Without a schema asked for, a table outside the default schema keeps its own, so
        // same-named tables of two schemas stay apart.
        node->Schema = withSchema ? schema : tableSchema == out.DefaultSchema ? QString() : tableSchema;
        // A placeholder position: TQBFreePlacer::Place sets the real one when the import is
        // applied.
        node->X = node->Y = -1;
        node->Width = 200;

        TMetaRows one, onePk, oneFk;
        const TMetaRows *c = &columns, *k = &keys, *f = &foreign;
        std::vector<int> cr, kr, fr;
        if (bulk) {
            // A table without rows of a kind yields an empty list here. Without column rows the
            // node gets no fields and is listed in EmptyTables.
            cr = colRows.value(key);
            kr = keyRows.value(key);
            fr = fkRows.value(key);
        } else {
            const TMetaArgs args{tableSchema, name, QString()};
            one = ReadMeta(conn, TMetaKind::TableFields, args);
            onePk = ReadMeta(conn, TMetaKind::PrimaryKey, args);
            oneFk = ReadMeta(conn, TMetaKind::ForeignKeys, args);
            out.QueryCount += 3;
            // A failed table does not end the loop, so the final error names all tables that
            // failed. That error still keeps the whole import from being applied.
            if (!one.Ok || !onePk.Ok || !oneFk.Ok) {
                failed << name + QStringLiteral(" (") + (!one.Ok ? one.Error : !onePk.Ok ? onePk.Error : oneFk.Error)
                              + QLatin1Char(')');
                continue;
            }
            c = &one, k = &onePk, f = &oneFk;
            for (int r = 0; r < one.Count(); ++r)
                cr.push_back(r);
            for (int r = 0; r < onePk.Count(); ++r)
                kr.push_back(r);
            for (int r = 0; r < oneFk.Count(); ++r)
                fr.push_back(r);
        }
        // In table-by-table reading each result set has its own column positions, so they are
        // looked up again for every table.
        const int nameCol = bulk ? cName : c->Column(QStringLiteral("COLUMN_NAME"));
        const int typeCol = bulk ? cType : c->Column(QStringLiteral("COLUMN_TYPENAME"));
        const int lenCol = bulk ? cLen : c->Column(QStringLiteral("COLUMN_LENGTH"));
        const int precCol = bulk ? cPrec : c->Column(QStringLiteral("COLUMN_PRECISION"));
        const int scaleCol = bulk ? cScale : c->Column(QStringLiteral("COLUMN_SCALE"));
        for (int r : cr) {
            const QString type = typeCol >= 0 ? TrimControl(Cell(*c, r, typeCol)) : QStringLiteral("VARCHAR");
            node->Fields.emplace_back(TrimControl(Cell(*c, r, nameCol)),
                                      ComposeType(type, Cell(*c, r, lenCol).toInt(), Cell(*c, r, precCol).toInt(),
                                                  Cell(*c, r, scaleCol).toInt()),
                                      false, false);
        }
        // Flags the first field whose name matches exactly, including case; an unknown name
        // changes nothing. A field can carry both flags when its column is in both keys.
        auto mark = [&](const QString &column, bool pk) {
            for (TQBField &field : node->Fields)
                if (field.Name == column) {
                    (pk ? field.PrimaryKey : field.ForeignKey) = true;
                    return;
                }
        };
        const int kn = bulk ? kName : k->Column(QStringLiteral("COLUMN_NAME"));
        for (int r : kr)
            mark(TrimControl(Cell(*k, r, kn)), true);
        const int fn = bulk ? fName : f->Column(QStringLiteral("COLUMN_NAME"));
        const int fs = bulk ? fSchema : f->Column(QStringLiteral("PKTABLE_SCHEMA"));
        const int ft = bulk ? fTable : f->Column(QStringLiteral("PKTABLE_NAME"));
        const int fc = bulk ? fColumn : f->Column(QStringLiteral("PKCOLUMN_NAME"));
        for (int r : fr) {
            const QString column = TrimControl(Cell(*f, r, fn));
            mark(column, false);
            TQBImportForeignKey fk;
            // The node is appended after this loop, so the current size is the index it will get.
            // The loop counter would not do, since skipped tables leave no entry.
            fk.TableId = int(out.Tables.size());
            fk.Column = column;
            fk.RefSchema = TrimControl(Cell(*f, r, fs));
            fk.RefTable = TrimControl(Cell(*f, r, ft));
            fk.RefColumn = TrimControl(Cell(*f, r, fc));
            // A key without a target table or column gives no join, but its column has already
            // been marked as a foreign key.
            if (!fk.RefTable.isEmpty() && !fk.RefColumn.isEmpty())
                out.ForeignKeys.push_back(std::move(fk));
        }
        if (node->Fields.empty())
            out.EmptyTables << name;
        out.Tables.push_back(std::move(node));
        out.TableSchemas << tableSchema;
    }
    if (!failed.isEmpty())
        out.Error = failed.join(QStringLiteral(", "));
    return out;
}

} // namespace qv
