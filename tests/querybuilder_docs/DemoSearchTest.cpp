/*
 * Checks the demo diagram, the search and the builder's properties on diagrams held in memory,
 * with no database behind them. Most tests place nodes straight into the model through a helper,
 * call one builder operation and read the model, selection, pan or undo list back. The demo tests
 * instead let LoadDemo fill the model, and one of them walks back through its undo steps. Expected
 * positions and counts are written out, so a change to the demo content or to the box measures has
 * to be made here too.
 */
#include "DocsFakes.h"
#include "i18n/LanguageManager.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBDocuments.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Pushes the node directly into the model, so no undo step is saved and no SQL is generated; tests
// that count either rely on this. With fields = 2 the node gets COL_0 and COL_1, neither of them a
// key.
void AddNode(TOstrivel &b, const QString &name, int x, int y, const QString &alias = QString(), int fields = 0)
{
    auto n = std::make_unique<TQBTable>();
    n->Id = b.TakeId();
    n->Name = name;
    n->Alias = alias;
    n->X = x;
    n->Y = y;
    for (int i = 0; i < fields; ++i)
        n->Fields.emplace_back(QStringLiteral("COL_%1").arg(i), QStringLiteral("INTEGER"), false, false);
    b.Model.Nodes.push_back(std::move(n));
}

} // namespace

TEST(Demo, ContentRelationsAndUndoSteps)
{
    docstest::TFakeEditor editor;
    TOstrivel b;
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    b.SetLanguage(0);
    b.SetSQLEditor(&editor);
    AddNode(b, QStringLiteral("BEFORE"), 10, 10);
    // Two steps are saved before the load so that the count of 6 further down shows they were
    // dropped.
    b.SaveUndo();
    b.SaveUndo();
    const QString before = b.GetStateJSON();
    b.LoadDemo();

    ASSERT_EQ(b.Model.Nodes.size(), 5u);
    ASSERT_EQ(b.Model.Relations.size(), 3u);
    // These references point into nodes the model owns, so they may be used only before the undo
    // steps below empty it.
    const TQBTable &clienti = *b.Model.Nodes[0];
    const TQBTable &ordini = *b.Model.Nodes[1];
    const TQBTable &prodotti = *b.Model.Nodes[2];
    const TQBTable &fatturato = *b.Model.Nodes[3];
    const TQBTable &note = *b.Model.Nodes[4];
    EXPECT_EQ(clienti.Name, "CLIENTI");
    EXPECT_EQ(clienti.X, 40);
    EXPECT_EQ(clienti.Y, 60);
    EXPECT_EQ(clienti.Fields.size(), 3u);
    EXPECT_EQ(clienti.Fields[0].Name, "ID_CLIENTI");
    EXPECT_TRUE(clienti.Fields[0].PrimaryKey);
    EXPECT_EQ(clienti.Fields[2].Type, "VARCHAR(100)");
    EXPECT_EQ(ordini.X, 280);
    EXPECT_EQ(ordini.Fields.size(), 4u);
    EXPECT_TRUE(ordini.Fields[1].ForeignKey);
    EXPECT_EQ(prodotti.X, 520);
    EXPECT_EQ(prodotti.Fields.size(), 4u);
    EXPECT_EQ(prodotti.Fields[3].Name, "PREZZO");
    EXPECT_EQ(fatturato.Kind, nkSubquery);
    EXPECT_EQ(fatturato.Name, "Fatturato");
    EXPECT_EQ(fatturato.Alias, "Fatturato");
    EXPECT_EQ(fatturato.SubquerySQL, "SELECT ID_CLIENTE, SUM(TOTALE) AS TOT\nFROM ORDINI\nGROUP BY ID_CLIENTE");
    EXPECT_TRUE(fatturato.Fields.empty());
    EXPECT_EQ(note.Kind, nkNote);
    EXPECT_EQ(note.Name, "Nota");
    EXPECT_EQ(note.NoteText, "Demo schema v5\nDouble-click = edit alias\nCtrl+Z = undo");
    EXPECT_EQ(note.NoteColor, 0x2A3A2A);

    // ff and tf are positions in the Fields lists. The last link has tf 0 although Fatturato has
    // no fields, so a relation's field position cannot be taken as a valid index without a check.
    struct Link {
        int from, ff, to, tf, jt;
    } links[] = {{clienti.Id, 0, ordini.Id, 1, 0}, {ordini.Id, 0, prodotti.Id, 1, 1}, {clienti.Id, 0, fatturato.Id, 0, 1}};
    for (size_t i = 0; i < 3; ++i) {
        const TQBRelation &r = *b.Model.Relations[i];
        EXPECT_EQ(r.FromTable, links[i].from);
        EXPECT_EQ(r.FromField, links[i].ff);
        EXPECT_EQ(r.ToTable, links[i].to);
        EXPECT_EQ(r.ToField, links[i].tf);
        EXPECT_EQ(r.JoinType, links[i].jt);
    }
    // The editor is told only of the three real tables, not of the subquery or the note.
    EXPECT_EQ(editor.Tables, (QStringList{QStringLiteral("CLIENTI"), QStringLiteral("ORDINI"), QStringLiteral("PRODOTTI")}));

    // One step for the state before the load and one for each of the five nodes. Caption 0
    // therefore belongs to the load itself, and the tables start at 1.
    ASSERT_EQ(b.UndoStates.size(), 6);
    EXPECT_EQ(b.UndoCaptions[1], "Add table 'CLIENTI'");
    EXPECT_EQ(b.UndoCaptions[3], "Add table 'PRODOTTI'");
    for (int i = 0; i < 5; ++i)
        b.Undo();
    // Five undos take the nodes away one by one, leaving the cleared diagram; the sixth brings
    // back the one from before the load.
    EXPECT_TRUE(b.Model.Nodes.empty());
    b.Undo();
    EXPECT_EQ(b.Model.Nodes.size(), 1u);
    EXPECT_EQ(b.Model.Nodes[0]->Name, "BEFORE");
    EXPECT_FALSE(b.CanUndo());
    b.SetSQLEditor(nullptr);
    (void)before;
}

TEST(Demo, LoadingTwiceGivesNewIds)
{
    TOstrivel b;
    b.LoadDemo();
    QList<int> first;
    for (const auto &n : b.Model.Nodes)
        first << n->Id;
    b.LoadDemo();
    // Still five, so the second load replaces the first instead of adding to it, yet the ids go on
    // counting up.
    ASSERT_EQ(b.Model.Nodes.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_GT(b.Model.Nodes[i]->Id, first.last());
}

TEST(Search, MatchesTrimmedCaseInsensitiveTextAndSelectsTheFirst)
{
    TOstrivel b;
    AddNode(b, QStringLiteral("CUSTOMERS"), 100, 100, QString(), 2);
    AddNode(b, QStringLiteral("ORDERS"), 300, 100, QStringLiteral("o"));
    AddNode(b, QStringLiteral("CUSTOMER_NOTES"), 500, 100);
    // Selection is kept both as a flag on the node and as an id in Selection, and the search has
    // to clear both.
    b.Model.Nodes[2]->Selected = true;
    b.Selection = {3};

    EXPECT_EQ(b.SearchDiagram(QString(), false), nullptr);
    EXPECT_TRUE(b.Model.Nodes[2]->Selected);  // an empty text changes nothing

    // Trimmed to "custom", this fits CUSTOMERS and CUSTOMER_NOTES; the first in model order wins.
    TQBTable *hit = b.SearchDiagram(QStringLiteral("  custom \t"), false);
    ASSERT_EQ(hit, b.Model.Nodes[0].get());
    EXPECT_TRUE(hit->Selected);
    EXPECT_FALSE(b.Model.Nodes[2]->Selected);
    EXPECT_TRUE(b.Selection.empty());
    EXPECT_EQ(b.SelectedNode, hit);
    EXPECT_EQ(b.PanX, 0);  // already well inside the view
    EXPECT_EQ(b.PanY, 0);

    // Column names count only when the second argument is true. A miss still clears the Selected
    // flags.
    EXPECT_EQ(b.SearchDiagram(QStringLiteral("col_1"), false), nullptr);
    EXPECT_FALSE(b.Model.Nodes[0]->Selected);
    EXPECT_EQ(b.SelectedNode, hit);  // kept when nothing matches
    EXPECT_EQ(b.SearchDiagram(QStringLiteral("col_1"), true), b.Model.Nodes[0].get());
    // CUSTOMERS contains an O as well and comes before ORDERS, whose alias would match exactly:
    // order decides, not closeness.
    EXPECT_EQ(b.SearchDiagram(QStringLiteral("O"), false), b.Model.Nodes[0].get());
}

TEST(Search, CentresANodeOutsideTheView)
{
    TOstrivel b;
    b.resize(900, 600);
    AddNode(b, QStringLiteral("FAR"), 2000, 1500, QString(), 25);
    TQBTable *hit = b.SearchDiagram(QStringLiteral("far"), false);
    ASSERT_NE(hit, nullptr);
    const int area = b.DiagramAreaWidth();
    // Puts the middle of the 180 wide box in the middle of the diagram area. Vertically, with a
    // box height of 324, that is 300 - 1500 - 162 = -1362.
    EXPECT_EQ(b.PanX, int(0.5 * area - 2000 - 0.5 * 180));
    EXPECT_EQ(b.PanY, int(0.5 * 600 - 1500 - 0.5 * 324));  // 25 fields count as 10 rows
}

TEST(Properties, SettersRegenerateAndTravelInTheState)
{
    TOstrivel b;
    QStringList sql;
    b.OnSQLChanged = [&](QObject *, const QString &text) { sql << text; };
    AddNode(b, QStringLiteral("T"), 40, 40, QString(), 1);
    b.SetDialect(sdMySQL);
    b.SetGenWhere(true);
    b.SetGenOrderBy(true);
    // One for each of the three setters; AddNode caused none.
    EXPECT_EQ(sql.size(), 3);
    b.SetColorBg(0x112233);
    b.SetShowMiniMap(false);
    b.SetShowSidePanel(false);
    EXPECT_EQ(sql.size(), 3);  // view properties only repaint
    // With the side panel hidden the diagram takes the whole width.
    EXPECT_EQ(b.DiagramAreaWidth(), b.width());

    TOstrivel c;
    ASSERT_TRUE(c.LoadStateJSON(b.GetStateJSON()));
    EXPECT_TRUE(c.GenWhere());
    EXPECT_TRUE(c.GenOrderBy());
    EXPECT_EQ(c.Dialect(), sdFirebird);  // the dialect belongs to the builder, not the document
    EXPECT_FALSE(c.IsExplainPlanVisible());
    EXPECT_EQ(c.GetSnippetCount(), 0);
}
