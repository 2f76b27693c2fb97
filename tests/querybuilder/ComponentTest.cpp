/*
 * Drives the query builder widget and its helper functions without a database and checks state,
 * published SQL and undo history. The fixture gives each of its tests a fresh builder with a small
 * snapshot writer, so an undo entry can be read as node counts. Tests fill the model directly,
 * call the builder, then look at its public fields or at what a spy received through the editor
 * link or the SQL callback. Language and the canvas menu hook are shared by the whole process, so
 * a test that changes them puts them back. A local spy must be unlinked before it goes out of
 * scope.
 */
#include "QBTestModel.h"
#include "i18n/LanguageManager.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderHelpers.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using namespace qbtest;

namespace {

// Stands in for the documents' state writer: enough to tell snapshots apart.
QString FakeState(const TOstrivel &b)
{
    return QStringLiteral("nodes=%1 where=%2").arg(b.Model.Nodes.size()).arg(b.Model.WhereNodes.size());
}

// SQL collects each published statement, so its length tells how often the builder published.
// Tables and Columns keep only the latest schema.
struct TEditorSpy : TQBEditorLink {
    QStringList SQL;
    QStringList Tables;
    QMap<QString, QStringList> Columns;
    void SetBuilderSQL(const QString &sql) override { SQL.append(sql); }
    void SetSchemaInfo(const QStringList &t, const QMap<QString, QStringList> &c) override
    {
        Tables = t;
        Columns = c;
    }
};

struct Builder : ::testing::Test {
    TOstrivel B;
    // The writer is installed before a test body runs, since the undo checks compare its text,
    // such as "nodes=1 where=0".
    void SetUp() override { B.StateHooks.Write = FakeState; }
};

} // namespace

TEST_F(Builder, ConstructionDefaultsAndThemes)
{
    EXPECT_EQ(B.Dialect(), sdFirebird);
    EXPECT_EQ(B.ColorBg(), 0x170D0Du);
    EXPECT_EQ(B.Language(), 1);
    B.ApplyTheme(true);
    EXPECT_EQ(B.ColorBg(), 0x100A10u);
    B.ApplyTheme(false);
    EXPECT_EQ(B.ColorBg(), 0xF0EEF4u);
    EXPECT_EQ(B.GridColor, 0x201818u);
    EXPECT_FALSE(B.IsDark());

    QWidget dlg;
    auto *label = new QLabel("x", &dlg);
    auto *edit = new QLineEdit(&dlg);
    // The colour is read before theming, because the light theme must recolour the label but leave
    // the edit as it was. The dark theme does recolour edits, as the last test checks.
    const QColor editBefore = edit->palette().color(QPalette::Base);
    B.ApplyThemeToDialog(&dlg);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), TColorToQColor(0x101010));
    EXPECT_EQ(edit->palette().color(QPalette::Base), editBefore);

    const TQBActionState s = B.GetActionState();
    EXPECT_FALSE(s.CanUndo || s.CanRedo || s.HasNodes);
    EXPECT_TRUE(s.CanImport);
    EXPECT_EQ(s.NodeCount + s.RelationCount + s.WhereNodeCount, 0);
}

TEST_F(Builder, UndoSnapshotsKeepThirtyAndCaptionsFollowLanguage)
{
    // Filled by hand so that the test can see a new undo step empty both redo lists.
    B.RedoStates << "r";
    B.RedoCaptions << "r";
    // Pushes the captions "0" to "30", one more than the history holds. The oldest is dropped, so
    // the first one left is "1".
    for (int i = 0; i < 31; ++i)
        B.PushUndo(QString::number(i));
    EXPECT_EQ(B.UndoStates.size(), 30);
    EXPECT_EQ(B.UndoCaptions.first(), "1");
    EXPECT_TRUE(B.RedoStates.isEmpty() && B.RedoCaptions.isEmpty());
    B.SaveUndo();
    EXPECT_EQ(B.UndoCaptions.last(), "Modifica");
    // The caption follows the interface language.
    for (const char *code : {"en", "de", "ja"}) {
        TLanguageManager::Instance()->SetLanguage(QLatin1String(code));
        B.SaveUndo();
        EXPECT_EQ(B.UndoCaptions.last(), Tr(QStringLiteral("qb.u_change"))) << code;
        EXPECT_NE(B.UndoCaptions.last(), "Modifica") << code;
    }
    // Leaves out 1, the index a new builder starts with; the others listed have to fall back to
    // the English text.
    for (int lang : {0, 2, 3, 4, 5}) {
        B.SetLanguage(lang);
        EXPECT_EQ(B.PickLanguageText("Undo", "Annulla"), "Undo");
    }
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("it"));
}

TEST_F(Builder, RefreshPublishesAndClearResetsPointers)
{
    TEditorSpy editor;
    B.SetEditorLink(&editor);
    QStringList seen;
    B.OnSQLChanged = [&](QObject *, const QString &sql) { seen.append(sql); };
    TQBTable &t = AddNode(B.Model, "T", "", {"a"});
    AddNode(B.Model, "U", "", {"b"});
    AddJoin(B.Model, t, 0, *B.Model.Nodes[1], 0);
    B.RefreshSQL();
    // The second call changes nothing in the model and must still publish, with identical text.
    B.RefreshSQL();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(editor.SQL.last(), seen[1]);

    // Gestures in progress on both nodes: a field menu and a resize on T, a drag of U.
    B.resize(1240, 700);
    B.show();
    B.Model.Nodes[1]->X = 400;
    // The hook replaces the popup menu, which would otherwise wait for a user. It returns no
    // action, as if the menu had been dismissed, and is reset right after the click because it
    // does not belong to one canvas.
    TQBCanvas::MenuRunner() = [](QMenu *, const QPoint &) -> QAction * { return nullptr; };
    QTest::mouseClick(&B, Qt::RightButton, Qt::NoModifier, QPoint(100, 141));
    TQBCanvas::MenuRunner() = nullptr;
    // Presses without a release, so that the resize and the drag are still under way when the
    // diagram is cleared. The second node was moved to X = 400 to put the two presses on different
    // nodes.
    QTest::mousePress(&B, Qt::LeftButton, Qt::NoModifier, QPoint(220, 85));
    QTest::mousePress(&B, Qt::LeftButton, Qt::NoModifier, QPoint(460, 85));
    // These checks are fatal: if a gesture had not started, its pointer would be null anyway and
    // the checks after clearing would prove nothing.
    ASSERT_EQ(B.Gestures().FieldMenuTable, &t);
    ASSERT_EQ(B.Gestures().ResizeNode, &t);
    ASSERT_EQ(B.Gestures().DragNode, B.Model.Nodes[1].get());
    B.SelectedNode = &t;
    B.SelectedRelation = B.Model.Relations[0].get();
    B.PushUndo("x");
    const int next = B.Model.NextId.load();
    // Clearing destroys the nodes and relations, so any selection or gesture pointer left set
    // would dangle. The id counter must go on from where it was, so that ids are not handed out
    // twice.
    B.ClearDiagram();
    EXPECT_EQ(B.SelectedNode, nullptr);
    EXPECT_EQ(B.Gestures().DragNode, nullptr);
    EXPECT_EQ(B.Gestures().ResizeNode, nullptr);
    EXPECT_EQ(B.Gestures().FieldMenuTable, nullptr);
    EXPECT_EQ(B.SelectedRelation, nullptr);
    EXPECT_TRUE(B.UndoStates.isEmpty());
    EXPECT_EQ(B.Model.NextId.load(), next);
    EXPECT_EQ(seen.last(), Tr("sql.no_tables"));
    // The spy is local while the builder belongs to the fixture and outlives it, so the link has
    // to be cut here.
    B.SetEditorLink(nullptr);
}

TEST(BuilderLifetime, DestructionDoesNotPublish)
{
    int calls = 0;
    {
        TOstrivel b;
        AddNode(b.Model, "T", "", {"a"});
        // Set after the node was added, so that only the destruction of b could raise the counter.
        // The counter is declared outside the scope and is still valid at that moment.
        b.OnSQLChanged = [&](QObject *, const QString &) { ++calls; };
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(Builder, DuplicateGivesCopyAFreeAlias)
{
    // An unknown id gives -1 and must not leave an undo step behind.
    EXPECT_EQ(B.DuplicateTable(42), -1);
    EXPECT_TRUE(B.UndoStates.isEmpty());
    TQBTable &t = AddNode(B.Model, "a", "", {"id"});  // its label "a" is taken
    t.X = 100;
    t.Y = 50;
    t.Fields[0].Aggregate = agMax;
    t.Comment = "doc";
    // The copy is shifted by 30 in both directions, from 100, 50 to 130, 80. It keeps field
    // settings such as the aggregate but not the comment. The undo snapshot is taken before the
    // copy is added, hence one node in it.
    const int id = B.DuplicateTable(t.Id);
    const TQBTable *copy = B.FindTable(id);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->X, 130);
    EXPECT_EQ(copy->Y, 80);
    EXPECT_EQ(copy->Alias, "b");
    EXPECT_EQ(copy->Fields[0].Aggregate, agMax);
    EXPECT_TRUE(copy->Comment.isEmpty());
    EXPECT_EQ(B.UndoStates, QStringList{"nodes=1 where=0"});
    EXPECT_EQ(B.UndoCaptions.last(), "Duplica tabella");
    // No relation connects the copy to its source, so the statement starts from the source alone
    // and reports the copy in a warning.
    EXPECT_TRUE(B.GenerateSQL().contains("FROM \"a\"\n-- WARNING: table \"a\" (b)"));
}

TEST_F(Builder, SelfJoinProcedureAndAutoAlias)
{
    TQBTable &t = AddNode(B.Model, "emp", "e", {"id", "boss"});
    // A self join needs an alias to tell the two uses of the table apart, so an empty one is
    // refused with -1. Spaces around a given alias are trimmed.
    EXPECT_EQ(B.AddSelfJoin(t.Id, ""), -1);
    const int sj = B.AddSelfJoin(t.Id, " m ");
    EXPECT_EQ(B.FindTable(sj)->Alias, "m");
    EXPECT_EQ(B.FindTable(sj)->X, 250);
    const int p = B.AddProcedureNode("  ", "EXECUTE x");
    EXPECT_EQ(B.FindTable(p)->Name, "");
    EXPECT_EQ(B.FindTable(B.AddProcedureNode("", "EXECUTE p"))->Name, "procedure");
    EXPECT_EQ(B.FindTable(p)->Width, 200);
    EXPECT_EQ(B.FindTable(p)->Kind, nkProcedure);

    TQBTable &n = AddNode(B.Model, "new", "", {"x"});
    B.AssignAutoAlias(&n);
    EXPECT_EQ(n.Alias, "e");  // four counted nodes before it

    TEditorSpy editor;
    B.SetEditorLink(&editor);
    // Setting the link publishes the schema at once. The list follows the nodes, so the self join
    // repeats "emp", while the column map has one entry for that name.
    EXPECT_EQ(editor.Tables, (QStringList{"emp", "emp", "", "procedure", "new"}));
    EXPECT_EQ(editor.Columns["emp"], (QStringList{"id  INTEGER", "boss  INTEGER"}));
    B.SetEditorLink(nullptr);
}

TEST_F(Builder, WhereWizardCancelLeavesNodeAndCommandsRecordUndo)
{
    TQBTable &t = AddNode(B.Model, "CUSTOMERS", "", {"ID", "LASTNAME"});
    QStringList answers;
    bool cancelAt = false;
    int asked = 0, cancelStep = -1;
    // Plays the user: gives the prepared answers in turn, or the proposed value when they run out,
    // and returns false at cancelStep to stand for a cancelled dialog.
    B.InputBox = [&](const QString &, const QString &, QString &value) {
        if (cancelAt && asked == cancelStep)
            return false;
        value = answers.value(asked++, value);
        return true;
    };
    TWhereNode w;
    // The choices count from 1: table 1, then field 2, which is LASTNAME, and operator 7, which is
    // LIKE. The last answer is the value.
    answers = {"1", "2", "7", "2", "'A%'"};
    ASSERT_TRUE(B.RunWhereWizard(&w));
    EXPECT_EQ(w.TableId, t.Id);
    EXPECT_EQ(w.Field, "LASTNAME");
    EXPECT_EQ(w.Operator, woLike);
    EXPECT_EQ(w.Value1, "'A%'");

    // Cancels at each of the five questions in turn. The node must stay untouched even after the
    // last one, so the wizard may write to it only once it has every answer.
    for (int step = 0; step < 5; ++step) {
        TWhereNode fresh;
        asked = 0;
        cancelAt = true;
        cancelStep = step;
        EXPECT_FALSE(B.RunWhereWizard(&fresh)) << step;
        EXPECT_EQ(fresh.TableId, -1) << step;
        EXPECT_TRUE(fresh.Field.isEmpty()) << step;
    }
    cancelAt = false;

    const int g = B.AddWhereGroup(-1, 1);
    EXPECT_EQ(B.UndoStates.size(), 1);
    // Put into the model directly, which records no undo step. The counts that follow therefore
    // come only from the group, the click and the removal.
    auto cond = std::make_unique<TWhereNode>(w);
    cond->Id = B.TakeId();
    cond->ParentId = g;
    B.Model.WhereNodes.push_back(std::move(cond));
    int y = 0;
    // a click left of the buttons on the condition's row (second row) switches it off
    EXPECT_TRUE(B.ClickWhereTreeRow(B.FindWhereNode(g), 0, 10, 30, 0, 240, y));
    EXPECT_FALSE(B.Model.WhereNodes[1]->Enabled);
    EXPECT_EQ(B.UndoStates.size(), 2);
    // Removing a group takes its children along. The snapshot precedes the removal and so still
    // counts both nodes.
    B.RemoveWhereNode(g);
    EXPECT_TRUE(B.Model.WhereNodes.empty());
    EXPECT_EQ(B.UndoStates.size(), 3);
    EXPECT_EQ(B.UndoStates.last(), "nodes=1 where=2");

    QImage img(240, 100, QImage::Format_ARGB32);
    // The painter must be declared after the image: it is then destroyed first, while the image it
    // paints on still exists.
    QPainter p(&img);
    int rows = 0, top = 0;
    const int g2 = B.AddWhereGroup(-1, 0);
    B.DrawWhereTreeRow(p, 0, rows, 0, B.FindWhereNode(g2), 240, top);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(top, 24);
}

TEST(BuilderHelpers, EscapingAndTrimming)
{
    EXPECT_EQ(EscapeJSONString("a\\b\"c\r\n\t"), "a\\\\b\\\"c\\r\\n\t");
    EXPECT_EQ(EscapeJSONText("\r\\n"), "\r\\\\n");
    // Semicolons and blanks are stripped from the end repeatedly. A comment in braces is removed
    // only at the start and only when it is closed; elsewhere it stays in the statement.
    EXPECT_EQ(TrimSQLStatement(" ; ;"), "");
    EXPECT_EQ(TrimSQLStatement("SELECT 1; ;"), "SELECT 1");
    EXPECT_EQ(TrimSQLStatement("{x} SELECT 1"), "SELECT 1");
    EXPECT_EQ(TrimSQLStatement(" {x SELECT 1 "), "{x SELECT 1");
    EXPECT_EQ(TrimSQLStatement("SELECT {a} 1"), "SELECT {a} 1");

    TOstrivel b;
    TQBTable &t = AddNode(b.Model, "T", "", {"id"});
    t.Fields[0].PrimaryKey = true;
    EXPECT_TRUE(IsColumnIndexed(b, {}, "T", "id"));
    // Names are compared with letter case: "ID" is not the key field "id", so the index list
    // decides, and an index on "t" does not count for "T". A primary key needs no entry in the
    // list.
    EXPECT_FALSE(IsColumnIndexed(b, {{"t", "ID", false}}, "T", "ID"));
    EXPECT_TRUE(IsColumnIndexed(b, {{"T", "ID", false}}, "T", "ID"));
}

TEST(BuilderHelpers, SnippetFilterAndDialogLabels)
{
    TOstrivel b;
    b.Snippets = {{1, "TOP CUSTOMERS", "Sales", "SELECT 1", "rank"},
                  {2, "Daily totals", "sales", "SELECT 2", "report"},
                  {3, "Stock", "Store", "SELECT customers", "inventory"}};
    QListWidget list;
    QComboBox category;
    category.addItems({"(all)", "Sales", "Store"});
    QLineEdit search;
    auto titles = [&] {
        // Joins the title and the id stored in the item, so one comparison covers both.
        QStringList t;
        for (int i = 0; i < list.count(); ++i)
            t.append(list.item(i)->text() + "#" + list.item(i)->data(Qt::UserRole).toString());
        return t;
    };
    search.setText("  ");
    FilterSnippetList(b, &list, &category, &search);
    EXPECT_EQ(titles(), (QStringList{"TOP CUSTOMERS#1", "Daily totals#2", "Stock#3"}));
    search.setText("customers");  // found in a title, never in the SQL
    FilterSnippetList(b, &list, &category, &search);
    EXPECT_EQ(titles(), QStringList{"TOP CUSTOMERS#1"});
    search.setText("");
    category.setCurrentIndex(1);  // "Sales" differs from "sales" in letter case
    FilterSnippetList(b, &list, &category, &search);
    EXPECT_EQ(titles(), QStringList{"TOP CUSTOMERS#1"});
    // Matches "report", the last text of the second snippet, which shows that this text is
    // searched as well and that letter case is ignored.
    search.setText("REP");
    category.setCurrentIndex(0);
    FilterSnippetList(b, &list, &category, &search);
    EXPECT_EQ(titles(), QStringList{"Daily totals#2"});

    QWidget dlg;
    QLabel *l = AddFindRenameLabel(&dlg, "Find:", 30);
    EXPECT_EQ(l->pos(), QPoint(10, 30));
    EXPECT_EQ(l->font().pointSize(), 9);
    QLabel *legend = AddCompareLegendItem(&dlg, 0x00FF00, 50, "Added");
    // The label sits 18 to the right of the position passed in: 50 + 18 = 68.
    EXPECT_EQ(legend->pos(), QPoint(68, 11));
    EXPECT_EQ(legend->font().pointSize(), 8);
}

TEST(BuilderHelpers, DarkThemeColoursEditsOfDialogs)
{
    TOstrivel b;
    b.ApplyTheme(true);
    QWidget dlg;
    auto *edit = new QLineEdit(&dlg);
    auto *label = new QLabel("x", &dlg);
    // Called after the widgets have been created, as it recolours the children the dialog already
    // has.
    b.ApplyThemeToDialog(&dlg);
    EXPECT_EQ(edit->palette().color(QPalette::Base), TColorToQColor(0x201820));
    EXPECT_EQ(edit->palette().color(QPalette::Text), TColorToQColor(0xC8C0C8));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), TColorToQColor(0xFFFFFF));
}
