/*
 * Changes the diagram's model: adds tables, notes, subqueries and fields, and removes nodes and
 * relations. The methods that add a node record an undo step, fill the node while they still own
 * it, move it into B.Model.Nodes and then refresh what depends on the model.
 * AddTableFromConnection first reads the catalogue on a copy of the connection and touches the
 * model only if the columns were read; afterwards it joins the new table to tables on the diagram
 * through its foreign keys. Relations name nodes by id and fields by index, so the order of a
 * node's fields matters.
 */
#include "querybuilder/canvas/QBCanvas.h"

#include "i18n/LanguageManager.h"
#include "platform/Catalog.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/OffThread.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SafeFormat.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/generators/QBObjectName.h"
#include "querybuilder/sql/QuerySql.h"


#include <algorithm>

namespace qv {

namespace {

// The id is used up as soon as the node is made. The caller owns the node until it is moved into
// the model.
std::unique_ptr<TQBTable> NewNode(TOstrivel &b)
{
    auto n = std::make_unique<TQBTable>();
    n->Id = b.TakeId();
    return n;
}

// Only character types carry their length: VARCHAR with 20 becomes VARCHAR(20), while INTEGER with
// 10 stays INTEGER. A length of 0 or of 32000 and more leaves the type bare.
QString ComposeType(const QString &type, int length)
{
    if (length >= 1 && length <= 31999 && type.toUpper().contains(QLatin1String("CHAR")))
        return type + QStringLiteral("(%1)").arg(length);
    return type;
}

// The first of the type columns the result has; "VARCHAR" when it has none. Catalogues that
// compute the name as a CHAR value (Firebird) pad it with blanks, which are no part of it.
QString ColumnType(const TMetaRows &rows, int row)
{
    for (const char *c : {"COLUMN_TYPENAME", "COLUMN_DATATYPE_NAME", "COLUMN_NATIVE_TYPE"})
        if (const auto v = rows.Value(row, QLatin1String(c)))
            return TrimControl(v->toString());
    return QStringLiteral("VARCHAR");
}

// The precision column stands in only when the result has no length column at all, not when a
// length is empty. A missing value gives 0, which ComposeType takes as no length.
int ColumnLength(const TMetaRows &rows, int row)
{
    const QString column = rows.Column(QStringLiteral("COLUMN_LENGTH")) >= 0 ? QStringLiteral("COLUMN_LENGTH")
                                                                            : QStringLiteral("COLUMN_PRECISION");
    const auto v = rows.Value(row, column);
    return v ? v->toInt() : 0;
}

// The table as the catalogue knows it: its schema for the lookups (the connection's default
// schema when none is given), the spelling of its name, its columns, keys and foreign keys.
struct TCatalogueTable {
    // The schema used for the lookups. The node itself keeps the schema the caller gave, which may
    // be empty.
    QString Schema;
    // Stays empty for dialects whose column query takes no schema.
    QString DefaultSchema;
    QString Name;
    TMetaRows Columns;
};

// Returns false only when a read failed, with the reason in error. A table for which no columns
// are found is still a success, with Columns empty.
bool ReadCatalogueTable(const TDBConnection &conn, const QString &name, const QString &schema, TCatalogueTable &out,
                        QString &error)
{
    const TSQLDialect d = conn.Dialect();
    // The default schema costs a query of its own, so it is read only when the column query binds
    // a schema.
    const bool bindsSchema = MetaParamOrder(d, TMetaKind::TableFields).contains(QLatin1Char('S'));
    if (bindsSchema) {
        const TMetaRows def = ReadMeta(conn, TMetaKind::DefaultSchema);
        if (!def.Ok) {
            error = def.Error;
            return false;
        }
        out.DefaultSchema = def.Count() > 0 ? def.Text(0, QStringLiteral("SCHEMA_NAME")) : QString();
    }
    out.Schema = schema.isEmpty() ? out.DefaultSchema : schema;
    out.Name = name;
    out.Columns = ReadMeta(conn, TMetaKind::TableFields, {out.Schema, name, QString()});
    // The name is tried as given first, so a table stored as orders is found before ORDERS. The
    // folded name is tried only when the first read worked but found no columns.
    if (out.Columns.Ok && out.Columns.Count() == 0 && CatalogueFolded(name, d) != name) {
        TMetaRows folded = ReadMeta(conn, TMetaKind::TableFields, {out.Schema, CatalogueFolded(name, d), QString()});
        // A second read that fails or finds nothing is dropped; the first, empty result then
        // stands and the name stays as given.
        if (folded.Ok && folded.Count() > 0) {
            out.Name = CatalogueFolded(name, d);
            out.Columns = std::move(folded);
        }
    }
    if (!out.Columns.Ok) {
        error = out.Columns.Error;
        return false;
    }
    return true;
}

// The comparison is exact, including letter case. Returns -1 when no field has the name.
int FieldIndex(const TQBTable &node, const QString &name)
{
    for (size_t i = 0; i < node.Fields.size(); ++i)
        if (node.Fields[i].Name == name)
            return int(i);
    return -1;
}

} // namespace

// The qualifier is needed: a plain call would find this member itself and recurse without end.
QString TQBCanvas::ValidateObjectName(const QString &name) { return qv::ValidateObjectName(name); }

// Adds a table without asking a database. Returns the new node's id, or -1 after a message when
// the name is refused, in which case the model is untouched.
int TQBCanvas::AddTable(const QString &name, int x, int y)
{
    const QString err = ValidateObjectName(name);
    if (!err.isEmpty()) {
        ShowMessage(&B, QString(),
                    Tr(QStringLiteral("msg.addtable_error_pre")) + err + Tr(QStringLiteral("msg.addtable_error_suf")));
        return -1;
    }
    auto node = NewNode(B);
    node->Name = name;
    B.PushUndo(Tr(QStringLiteral("qb.u_add_table")) + QStringLiteral(" '")
               + name + QLatin1Char('\''));
    if (x >= 0 && y >= 0) {
        node->X = x;
        node->Y = y;
    } else {
        int fx = 0, fy = 0;
        // 90 is the height of a table box with one field, 64 + 26, which is what this node will
        // have.
        B.FindFreePosition(90, fx, fy);
        node->X = x < 0 ? fx : x;
        // Each axis is settled on its own: x 100 with y -1 keeps 100 and takes only the free y.
        node->Y = y < 0 ? fy : y;
    }
    // The node starts with one assumed key column: ORDERS gets ID_ORDERS.
    node->Fields.emplace_back(QStringLiteral("ID_") + name, QStringLiteral("INTEGER"), true, false);
    // Taken before the move empties node. The model holds pointers to nodes, so the address stays
    // good when its list grows.
    TQBTable *raw = node.get();
    B.Model.Nodes.push_back(std::move(node));
    B.AssignAutoAlias(raw);
    B.SyncEditorSchema();
    B.RefreshSQL();
    Repaint();
    return raw->Id;
}

// An unknown node id is ignored. The field goes to the end, so the indexes that relations hold for
// this node's fields stay right.
void TQBCanvas::AddField(int nodeId, const QString &name, const QString &type, bool primaryKey, bool foreignKey)
{
    TQBTable *n = B.FindTable(nodeId);
    if (!n)
        return;
    n->Fields.emplace_back(name, type, primaryKey, foreignKey);
    B.RefreshSQL();
    Repaint();
}

// Notes take no part in the refresh of the SQL; only the editor's schema and the picture are
// brought up to date.
int TQBCanvas::AddAnnotation(const QString &text, int color, int x, int y)
{
    B.SaveUndo();
    auto node = NewNode(B);
    node->Kind = nkNote;
    node->NoteText = text;
    node->NoteColor = color;
    node->Name = QStringLiteral("Nota");
    node->Width = 200;
    if (x >= 0 && y >= 0) {
        node->X = x;
        node->Y = y;
    } else {
        // One negative coordinate is enough to replace both here, unlike in AddTable. The 80 is
        // the height DrawNoteNode gives the box.
        B.FindFreePosition(80, node->X, node->Y);
    }
    const int id = node->Id;
    B.Model.Nodes.push_back(std::move(node));
    B.SyncEditorSchema();
    Repaint();
    return id;
}

// Without an alias the node is named subq, but its Alias stays empty, so the box header shows
// none.
int TQBCanvas::AddSubqueryNode(const QString &sql, const QString &alias, int x, int y)
{
    B.SaveUndo();
    auto node = NewNode(B);
    node->Kind = nkSubquery;
    node->SubquerySQL = sql;
    node->Name = alias.isEmpty() ? QStringLiteral("subq") : alias;
    node->Alias = alias;
    node->Width = 220;
    if (x >= 0 && y >= 0) {
        node->X = x;
        node->Y = y;
    } else {
        B.FindFreePosition(120, node->X, node->Y);
    }
    // Copied before the move, after which node is null.
    const int id = node->Id;
    B.Model.Nodes.push_back(std::move(node));
    B.SyncEditorSchema();
    B.RefreshSQL();
    Repaint();
    return id;
}

// Removes the node together with the relations at either end of it and the conditions on it. An id
// without a node still clears relations and conditions that name it.
void TQBCanvas::RemoveTable(int nodeId)
{
    auto &nodes = B.Model.Nodes;
    auto it = std::find_if(nodes.begin(), nodes.end(), [&](const auto &n) { return n->Id == nodeId; });
    if (it != nodes.end())
        nodes.erase(it);
    auto &rels = B.Model.Relations;
    rels.erase(std::remove_if(rels.begin(), rels.end(),
                              [&](const auto &r) { return r->FromTable == nodeId || r->ToTable == nodeId; }),
               rels.end());
    // Conditions on the removed node would generate SQL naming a table no longer in FROM.
    std::vector<int> stale;
    // Groups are skipped, so a group stays in the list even when its last condition goes.
    for (const auto &w : B.Model.WhereNodes)
        if (!w->IsGroup && w->TableId == nodeId)
            stale.push_back(w->Id);
    auto &where = B.Model.WhereNodes;
    where.erase(std::remove_if(where.begin(), where.end(),
                               [&](const auto &w) {
                                   // Matched by id against the list gathered above, so only the
                                   // conditions found there are erased.
                                   return std::find(stale.begin(), stale.end(), w->Id) != stale.end();
                               }),
                where.end());
    ForgetRemoved();
    B.RefreshSQL();
    Repaint();
}

// An unknown id removes nothing, but the SQL and the picture are refreshed all the same.
void TQBCanvas::RemoveRelation(int relationId)
{
    auto &rels = B.Model.Relations;
    auto it = std::find_if(rels.begin(), rels.end(), [&](const auto &r) { return r->Id == relationId; });
    if (it != rels.end())
        rels.erase(it);
    ForgetRemoved();
    B.RefreshSQL();
    Repaint();
}

void TQBCanvas::DeselectAll()
{
    // The selection and the single selected node are separate marks, and the table painter reads
    // both; clearing only one would leave a box highlighted.
    B.Selection.clear();
    if (B.SelectedNode) {
        B.SelectedNode->Selected = false;
        B.SelectedNode = nullptr;
    }
    Repaint();
}

// Returns the new node's id, or -1 when there is no open connection, the name is blank or the
// columns cannot be read. Unread keys do not stop the table from being added.
int TQBCanvas::AddTableFromConnection(TDBConnection *connection, const QString &tableName, const QString &schema,
                                      int x, int y)
{
    if (!connection || !connection->Connected())
        return -1;
    const QString name = TrimControl(tableName);
    if (name.isEmpty())
        return -1;
    // The table's columns and keys are read off the window's thread: a table another
    // session holds a lock on makes the read wait, and the user may cancel it.
    TCatalogueTable table;
    QString error, openError;
    // Tells a failed column read from a connection copy that could not be used: the message below
    // takes its text from error in the first case and from openError in the second.
    bool read = false;
    TMetaRows pk, fks;
    const bool opened = RunOnCopyOffThread(&B, *connection, [&](const TDBConnection &c) {
        read = ReadCatalogueTable(c, name, schema, table, error);
        if (!read)
            return;
        // Uses the schema and spelling the column read settled on, so that the keys are those of
        // the same table.
        const TMetaArgs keyArgs{table.Schema, table.Name, QString()};
        pk = ReadMeta(c, TMetaKind::PrimaryKey, keyArgs);
        fks = ReadMeta(c, TMetaKind::ForeignKeys, keyArgs);
    }, {Tr(QStringLiteral("app.name")), Tr(QStringLiteral("tree.read_waiting")), Tr(QStringLiteral("btn.cancel")),
        Tr(QStringLiteral("tree.read_cancelled"))}, &openError);
    if (!opened || !read) {
        ShowMessage(&B, QString(), Tr(QStringLiteral("msg.addtable_col_error")) + (opened ? error : openError));
        return -1;
    }
    // Taken once the columns are known, so a failed read leaves no step that changes nothing.
    B.SaveUndo();
    auto node = NewNode(B);
    // A name given in another letter case than the catalogue's (orders for ORDERS) takes the
    // catalogue's spelling: the generated SQL quotes names, so only that spelling finds the table.
    node->Name = table.Name;
    // Kept as the caller gave it, not as table.Schema: an empty schema here means the default one,
    // and sameSchema below relies on that.
    node->Schema = schema;
    node->Width = 200;
    node->X = x;
    node->Y = y;
    const TMetaRows &columns = table.Columns;
    for (int i = 0; i < columns.Count(); ++i)
        node->Fields.emplace_back(TrimControl(columns.Text(i, QStringLiteral("COLUMN_NAME"))),
                                  ComposeType(ColumnType(columns, i), ColumnLength(columns, i)), false, false);
    // A table without columns still gets one row, which also keeps the height computed below from
    // counting none.
    if (node->Fields.empty())
        node->Fields.emplace_back(QStringLiteral("*"), QString(), false, false);

    // Failed key reads are collected here and reported at the very end, when the table is already
    // on the diagram.
    QStringList keyProblems;
    if (pk.Ok) {
        for (int r = 0; r < pk.Count(); ++r) {
            // Trimmed in the same way as the field names above, or padded names would not match. A
            // key column that is not among the fields is skipped.
            const int i = FieldIndex(*node, TrimControl(pk.Text(r, QStringLiteral("COLUMN_NAME"))));
            if (i >= 0)
                node->Fields[size_t(i)].PrimaryKey = true;
        }
    } else {
        keyProblems.append(pk.Error);
    }
    if (fks.Ok) {
        for (int r = 0; r < fks.Count(); ++r) {
            const int i = FieldIndex(*node, TrimControl(fks.Text(r, QStringLiteral("COLUMN_NAME"))));
            if (i >= 0)
                node->Fields[size_t(i)].ForeignKey = true;
        }
    } else {
        keyProblems.append(fks.Error);
    }

    if (x < 0 || y < 0) {
        int fx = 0, fy = 0;
        // The same height the table painter uses: 12 fields count as ten rows, 26 * 10 + 64 = 324.
        B.FindFreePosition(26 * std::min<int>(int(node->Fields.size()), 10) + 64, fx, fy);
        if (x < 0)
            node->X = fx;
        if (y < 0)
            node->Y = fy;
    }
    // Lists the schema now, so its place in the palette is fixed before the box is first painted.
    if (!schema.isEmpty() && !KnownSchemas.contains(schema))
        KnownSchemas.append(schema);
    TQBTable *raw = node.get();
    B.Model.Nodes.push_back(std::move(node));
    B.AssignAutoAlias(raw);
    B.SyncEditorSchema();

    // A node without a schema stands for the table of the default schema, so a key into
    // another schema never joins a same-named table of this one.
    auto sameSchema = [&](const TQBTable &n, const QString &refSchema) {
        // With default schema PUBLIC, a node without a schema matches a key into PUBLIC but not
        // one into SALES. A key that names no schema matches nodes with an empty schema or with
        // PUBLIC only when the default is read that way.
        if (n.Schema == refSchema)
            return true;
        return n.Schema.isEmpty() ? refSchema == table.DefaultSchema : refSchema.isEmpty() && n.Schema == table.DefaultSchema;
    };
    // Each row pairs one column with the one it refers to, so a key of two columns gives two
    // relations.
    for (int r = 0; fks.Ok && r < fks.Count(); ++r) {
        const QString refTable = TrimControl(fks.Text(r, QStringLiteral("PKTABLE_NAME")));
        const QString refColumn = TrimControl(fks.Text(r, QStringLiteral("PKCOLUMN_NAME")));
        const QString refSchema = TrimControl(fks.Text(r, QStringLiteral("PKTABLE_SCHEMA")));
        if (refTable.isEmpty() || refColumn.isEmpty())
            continue;
        TQBTable *ref = nullptr;
        // The new node is already in this list, so a key that refers to its own table can join the
        // node to itself. When a table stands on the diagram twice, the first match is taken.
        for (const auto &n : B.Model.Nodes)
            if (n->Name == refTable && sameSchema(*n, refSchema)) {
                ref = n.get();
                break;
            }
        if (!ref)
            continue;
        const int from = FieldIndex(*raw, TrimControl(fks.Text(r, QStringLiteral("COLUMN_NAME"))));
        // The table on the diagram may lack the column, for instance one made by AddTable with its
        // single assumed field; the row is then skipped.
        const int to = FieldIndex(*ref, refColumn);
        if (from < 0 || to < 0)
            continue;
        // Guards against the same pair of columns coming up in more than one row, as when two
        // constraints cover it.
        const bool dup = std::any_of(B.Model.Relations.begin(), B.Model.Relations.end(), [&](const auto &rel) {
            return rel->FromTable == raw->Id && rel->FromField == from && rel->ToTable == ref->Id && rel->ToField == to;
        });
        if (!dup)
            AddRelation(raw->Id, from, ref->Id, to, jtInner);
    }
    B.RefreshSQL();
    Repaint();
    if (!keyProblems.isEmpty())
        ShowMessage(&B, QString(),
                    Fmt(Tr(QStringLiteral("qb.u_keys_unread")),
                        name, keyProblems.join(QStringLiteral("; "))));
    return raw->Id;
}

} // namespace qv
