/*
 * Replaces the live diagram with a small sample: three tables, a subquery, three joins and a note.
 * The helpers each append to the builder's model and repaint, and all but the note's regenerate
 * the SQL. Tables and subqueries hand back the id drawn for them, and joins refer to nodes by id
 * and to fields by index, so a table and its fields must be in place before the joins that use
 * them.
 */
#include "querybuilder/documents/QBDocuments.h"

#include "i18n/LanguageManager.h"
#include "querybuilder/QueryBuilder.h"

namespace qv {

namespace {

// The demo is built the way the canvas's adders build nodes and links: ids from the
// counter, the same undo snapshots and captions, automatic places where none is given.

int DemoAddTable(TOstrivel &b, const QString &name, int x, int y)
{
    auto node = std::make_unique<TQBTable>();
    node->Id = b.TakeId();
    node->Name = name;
    // Taken after the id is drawn, so undoing the table never gives its id out again.
    b.PushUndo(Tr(QStringLiteral("qb.u_add_table"))
               + QStringLiteral(" '") + name + QStringLiteral("'"));
    node->X = x;
    node->Y = y;
    // The key field takes index 0, so the first DemoAddField lands at 1. ORDINI ends up as 0
    // ID_ORDINI, 1 ID_CLIENTE, 2 DATA_ORDINE, 3 TOTALE, and the joins in LoadDemo count on that
    // order.
    node->Fields.emplace_back(QStringLiteral("ID_") + name, QStringLiteral("INTEGER"), true, false);
    // The move below empties `node`, so the later calls need this plain pointer; the model owns
    // the table from then on.
    TQBTable *raw = node.get();
    b.Model.Nodes.push_back(std::move(node));
    b.AssignAutoAlias(raw);
    b.SyncEditorSchema();
    b.RefreshSQL();
    b.update();
    return raw->Id;
}

void DemoAddField(TOstrivel &b, int nodeId, const char *name, const char *type, bool fk = false)
{
    TQBTable *node = b.FindTable(nodeId);
    if (!node)
        return;
    // No snapshot is taken, so a field shares the undo step of the node added last before it.
    node->Fields.emplace_back(QString::fromLatin1(name), QString::fromLatin1(type), false, fk);
    b.RefreshSQL();
    b.update();
}

int DemoAddSubquery(TOstrivel &b, const QString &sql, const QString &alias)
{
    b.SaveUndo();
    auto node = std::make_unique<TQBTable>();
    node->Id = b.TakeId();
    node->Kind = nkSubquery;
    node->SubquerySQL = sql;
    node->Name = alias.isEmpty() ? QStringLiteral("subq") : alias;
    node->Alias = alias;
    node->Width = 220;
    b.FindFreePosition(120, node->X, node->Y);
    // Copied now because `node` is null once it has been moved into the model.
    const int id = node->Id;
    b.Model.Nodes.push_back(std::move(node));
    b.SyncEditorSchema();
    b.RefreshSQL();
    b.update();
    return id;
}

int DemoAddNote(TOstrivel &b, const QString &text, int color)
{
    b.SaveUndo();
    auto node = std::make_unique<TQBTable>();
    node->Id = b.TakeId();
    node->Kind = nkNote;
    node->NoteText = text;
    node->NoteColor = color;
    node->Name = QStringLiteral("Nota");
    node->Width = 200;
    b.FindFreePosition(80, node->X, node->Y);
    const int id = node->Id;
    b.Model.Nodes.push_back(std::move(node));
    b.SyncEditorSchema();
    b.update();
    return id;
}

void DemoAddRelation(TOstrivel &b, int fromId, int fromField, int toId, int toField, int joinType)
{
    // Ids and field indexes are stored unchecked, so the caller must pass ones that exist. Like a
    // field, a join records no undo step.
    auto r = std::make_unique<TQBRelation>();
    r->Id = b.TakeId();
    r->FromTable = fromId;
    r->FromField = fromField;
    r->ToTable = toId;
    r->ToField = toField;
    r->JoinType = joinType;
    b.Model.Relations.push_back(std::move(r));
    b.RefreshSQL();
    b.update();
}

} // namespace

void TQBDocuments::LoadDemo()
{
    B.SaveUndo();
    // The diagram shown before stays reachable by one undo; everything older goes.
    const QString before = B.UndoStates.last();
    const QString caption = B.UndoCaptions.last();
    B.ClearDiagram();
    // Set after ClearDiagram, so the history starts from this one entry whatever clearing did to
    // it. The adders below push their own steps on top.
    B.UndoStates = QStringList{before};
    B.UndoCaptions = QStringList{caption};

    const int clienti = DemoAddTable(B, QStringLiteral("CLIENTI"), 40, 60);
    DemoAddField(B, clienti, "NOME", "VARCHAR(50)");
    DemoAddField(B, clienti, "EMAIL", "VARCHAR(100)");

    const int ordini = DemoAddTable(B, QStringLiteral("ORDINI"), 280, 60);
    DemoAddField(B, ordini, "ID_CLIENTE", "INTEGER", true);
    DemoAddField(B, ordini, "DATA_ORDINE", "DATE");
    DemoAddField(B, ordini, "TOTALE", "NUMERIC");

    const int prodotti = DemoAddTable(B, QStringLiteral("PRODOTTI"), 520, 60);
    DemoAddField(B, prodotti, "ID_ORDINE", "INTEGER", true);
    DemoAddField(B, prodotti, "DESCR", "VARCHAR(100)");
    DemoAddField(B, prodotti, "PREZZO", "NUMERIC");

    // By index this joins ID_CLIENTI of CLIENTI to ID_CLIENTE of ORDINI, and the next line
    // ID_ORDINI of ORDINI to ID_ORDINE of PRODOTTI. Adding a field before these would shift the
    // numbers.
    DemoAddRelation(B, clienti, 0, ordini, 1, jtInner);
    DemoAddRelation(B, ordini, 0, prodotti, 1, jtLeft);

    const int fatturato = DemoAddSubquery(
        B, QStringLiteral("SELECT ID_CLIENTE, SUM(TOTALE) AS TOT\nFROM ORDINI\nGROUP BY ID_CLIENTE"),
        QStringLiteral("Fatturato"));
    DemoAddRelation(B, clienti, 0, fatturato, 0, jtLeft);

    DemoAddNote(B, QStringLiteral("Demo schema v5\nDouble-click = edit alias\nCtrl+Z = undo"), 0x2A3A2A);
}

} // namespace qv
