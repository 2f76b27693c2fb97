// Every edit the canvas offers, by mouse, key, field menu or side panel, is one undo step:
// undo gives back the saved state from before it, redo the one after it.
#include "CanvasDriver.h"

#include "platform/Dialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qv;
using namespace cvtest;

namespace {

// Searches the menu depth first for an entry whose text matches exactly, going into sub-menus. An
// entry's own text is compared before its sub-menu is entered, so a sub-menu title equal to the
// text wins over the entries inside it. The result is null when nothing matches, and Pick passes
// it on as the menu's answer.
QAction *MenuAction(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction *sub = MenuAction(a->menu(), text))
                return sub;
    }
    return nullptr;
}

// The id counter is left out: a dialog may draw an id before it is cancelled or accepted,
// and a higher counter after undo changes nothing the user sees.
QString Comparable(const QString &state)
{
    QString s = state;
    // Each "nextID" value becomes 0 and the spacing before it goes, so a state with "nextID": 17
    // equals one with "nextID":19. Ids stored under other keys are still compared, so an undo that
    // renumbers nodes is still caught.
    s.replace(QRegularExpression(QStringLiteral("\"nextID\":\\s*\\d+")), QStringLiteral("\"nextID\":0"));
    return s;
}

// The side panel's rows for the diagram of the fixture, every section open (unscrolled).
struct TPanelRows {
    // Panel() fills these four by position, so their order here must match its return statement.
    int Nodes, Fields, GroupBy, Ctes;
    // This gives 1022, for a canvas 1240 wide with a panel 240 wide. Build() must keep that width,
    // or the panel clicks miss their rows.
    static constexpr int X = 1240 - 240 + 22;  // content column
    static constexpr int R = 1240;
    // The sums below share one pattern: 62 is where the first section starts, 26 a section header,
    // 24 a row, and 12 the way to the middle of a row. Alias(0) is 62 + 26 + 12 = 100.
    int Alias(int node) const { return 62 + 26 + 24 * node + 12; }
    // Index runs over the fields of all nodes in model order, not within one node. With two nodes,
    // Field(0) is 62 + 26 + 48 + 26 + 12 = 174.
    int Field(int index) const { return 62 + 26 + 24 * Nodes + 26 + 24 * index + 12; }
    int GroupByTop() const { return 62 + 26 + 24 * Nodes + 26 + 24 * Fields; }
    // An empty GROUP BY list still takes one row, hence the max with 1. The HAVING row follows the
    // list, so with zero or one grouped field it is centred 62 below GroupByTop().
    int Having() const { return GroupByTop() + 26 + 24 * std::max(1, GroupBy) + 12; }
    // The last 24 is the HAVING row, which has to be passed before the next section begins.
    int CteTop() const { return GroupByTop() + 26 + 24 * std::max(1, GroupBy) + 24; }
    // CTE rows are 38 high, so the middle is 19 down. The add row below them is an ordinary one of
    // 24.
    int Cte(int i) const { return CteTop() + 26 + 38 * i + 19; }
    int AddCte() const { return CteTop() + 26 + 38 * Ctes + 12; }
    int OptionsTop() const { return CteTop() + 26 + 38 * Ctes + 24; }
    int Option(int k) const { return OptionsTop() + 26 + 24 * k + 12; }
    // The seven option rows used here, 0 to 6, end at 26 + 7 * 24 = 194, and the badge row starts
    // at 196.
    int Badges() const { return OptionsTop() + 196 + 12; }
    int WhereTop() const { return OptionsTop() + 222; }
    int WhereButtons() const { return WhereTop() + 26 + 24 + 12; }
    // The 74 is the header plus two rows of 24, the second of them holding the buttons. In the
    // fixture, row 0 is the group, row 1 its condition and row 2 the clear command.
    int WhereRow(int i) const { return WhereTop() + 74 + 24 * i + 12; }
};

// Fixture that builds the same diagram afresh for every edit or gesture, and scripts the answers
// to the menus, prompts and dialogs that the input opens.
struct CanvasEdits : ::testing::Test {
    // Owns the canvas. B is a plain pointer to the same object, so it and any driver made from it
    // last only until the next Build().
    std::unique_ptr<TOstrivel> Owner;
    TOstrivel *B = nullptr;
    int A = -1, Bn = -1, Note = -1, Sub = -1, Group = -1, Cond = -1;

    void SetUp() override
    {
        // Every confirmation is answered with yes and every message dialog with Ok, so no modal
        // window waits for a user who isn't there.
        TQBCanvas::Confirm() = [](const QString &, const QString &) { return true; };
        SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::Ok, {}}; });
    }
    void TearDown() override
    {
        // These hooks are reached through static accessors and outlive the fixture, so they are
        // cleared here to keep one test's scripted answers out of the next.
        TQBCanvas::DialogRunner() = nullptr;
        TQBCanvas::MenuRunner() = nullptr;
        TQBCanvas::Confirm() = nullptr;
        SetDialogHook(nullptr);
    }

    // A(ID_A, NAME, AMOUNT) and B(ID_B, A_ID) joined ID_A = A_ID, a note, a sub-query, a CTE
    // and a WHERE group holding one condition; every panel section open.
    TCanvasDriver Build()
    {
        // Replacing the owner destroys the previous canvas together with its undo history and its
        // InputBox, so no edit depends on the ones run before it.
        Owner = std::make_unique<TOstrivel>();
        B = Owner.get();
        // The width has to agree with TPanelRows. The height leaves room for the lowest panel
        // rows, because the clicks in the edit table apply no scroll offset.
        B->resize(1240, 1100);
        B->show();
        // Menu entries are picked by their English text, so the language is fixed before any menu
        // is opened.
        B->SetLanguage(0);
        TCanvasDriver d{*B};
        A = d.C().AddTable("A", 40, 40);
        TQBTable *a = B->FindTable(A);
        // AddTable has already put one field at index 0, so NAME becomes 1 and AMOUNT 2. The RowY
        // calls in the tests rely on these indices.
        a->Fields.emplace_back("NAME", "VARCHAR(20)", false, false);
        a->Fields.emplace_back("AMOUNT", "NUMERIC(10,2)", false, false);
        // Left out of the SELECT so that "menu: select" has something to change.
        a->Fields[2].Selected = false;
        Bn = d.C().AddTable("B", 400, 40);
        TQBTable *b = B->FindTable(Bn);
        b->Fields.emplace_back("A_ID", "INTEGER", false, true);
        // B's fields carry what the field menu's removal commands take away.
        TQBField &id = b->Fields[0];
        id.CaseEnabled = true;
        id.CaseBranches = {{"1", "'one'"}};
        id.WindowFunction = 1;
        id.Wrapper = ewCoalesce;
        id.WrapperText = "ID_B, 0";
        id.ScalarFunction = 1;
        id.Comment = "key";
        // Serves two cases: "No aggregation" has something to remove, and picking COUNT again must
        // count as no change.
        b->Fields[1].Aggregate = agCount;
        b->Fields[1].Alias = "CNT_A_ID";
        // Joins by field index: field 0 of A to field 1 of B, the A_ID appended above.
        d.C().AddRelation(A, 0, Bn, 1, jtInner);
        Note = d.C().AddAnnotation("note", 0x2A3A2A, 40, 400);
        Sub = d.C().AddSubqueryNode("SELECT 1 AS X", "sq", 700, 40);
        d.C().AddCTE("C1", "SELECT 1", false);
        Group = B->AddWhereGroup(-1, wlAnd);
        auto c = std::make_unique<TWhereNode>();
        // The condition is put into the model directly, so it has to draw its id from the canvas's
        // own counter to stay distinct from the other ids.
        c->Id = B->TakeId();
        c->ParentId = Group;
        c->TableId = A;
        c->Field = "NAME";
        c->Value1 = "NAME";
        // Read before the push_back below, which moves the node away and leaves c empty.
        Cond = c->Id;
        B->Model.WhereNodes.push_back(std::move(c));
        // TPanelRows adds up the height of every section, so a closed one would shift all the rows
        // beneath it.
        B->SectionsOpen.fill(true);
        B->RefreshSQL();
        // Building the diagram may itself have recorded steps. Dropping them lets the tests count
        // only what the edit under test adds.
        B->UndoStates.clear();
        B->UndoCaptions.clear();
        d.Render();  // the minimap and the panel know their places from the first paint on
        return d;
    }
    // Counts the rows from the model as it is at the time of the call, so it is called right where
    // a click is aimed, after anything that changes the diagram.
    TPanelRows Panel() const
    {
        int fields = 0, groupBy = 0;
        for (const auto &n : B->Model.Nodes)
            for (const TQBField &f : n->Fields) {
                ++fields;
                groupBy += f.GroupBy ? 1 : 0;
            }
        return {int(B->Model.Nodes.size()), fields, groupBy, int(B->Model.Ctes.size())};
    }
    // Scripts the next prompts to be accepted with this text. The box belongs to the current
    // canvas, so this must come after Build() and before the input that opens the prompt.
    void Answer(const QString &text)
    {
        // The text is captured by value because the prompt runs after Answer() has returned.
        B->InputBox = [text](const QString &, const QString &, QString &v) {
            v = text;
            return true;
        };
    }
    // Scripts the choice made in the next context menu. Unlike Answer(), it sets a static hook
    // that survives a new canvas, so the loops clear it after each case.
    void Pick(const QString &entry)
    {
        TQBCanvas::MenuRunner() = [entry](QMenu *menu, const QPoint &) { return MenuAction(menu, entry); };
    }
};

TEST_F(CanvasEdits, EveryEditIsOneStepThatUndoesAndRedoes)
{
    using P = TPanelRows;
    // Each case gets the fixture and a driver on a fresh diagram. The lambdas capture nothing and
    // reach the current canvas through their arguments.
    const struct {
        const char *Edit;
        std::function<void(CanvasEdits &, TCanvasDriver &)> Run;
    } edits[] = {
        // ---- mouse on the diagram ----
        {"move a box by its title", [](auto &, auto &d) { d.Drag({100, 85}, {200, 145}); }},
        {"widen a box at its edge", [](auto &, auto &d) { d.Drag({219, 100}, {279, 100}); }},
        {"tick a field", [](auto &, auto &d) { d.Click({100, RowY(40, 2)}); }},
        {"link two fields, LEFT JOIN",
         [](auto &, auto &d) {
             // The drag starts at x 220, on A's right edge (40 + 180), where a link begins. From x
             // 100, on the field's name, the same movement makes no link, as the next test checks.
             d.Drag({220, RowY(40, 1)}, {450, RowY(40, 0)});
             // Dropping the link only opens the chooser; the join type picked here completes the
             // edit.
             ASSERT_TRUE(d.ChooseJoin(jtLeft));
         }},
        {"close box", [](auto &, auto &d) { d.Click({212, 80}); }},
        {"select-all box", [](auto &, auto &d) { d.Click({179, 85}); }},
        {"clear-all box", [](auto &, auto &d) { d.Click({196, 85}); }},
        {"double click: table alias",
         [](auto &t, auto &d) {
             // The answer is set first because the prompt opens while the double click is being
             // handled.
             t.Answer("x");
             d.DoubleClick({100, 85});
         }},
        {"double click: table comment",
         [](auto &t, auto &d) {
             // Still on box A, but the spot decides the prompt: (100, 85) asks for the alias,
             // (205, 100) for the comment.
             t.Answer("about A");
             d.DoubleClick({205, 100});
         }},
        {"double click: field alias",
         [](auto &t, auto &d) {
             t.Answer("key");
             d.DoubleClick({100, RowY(40, 0)});
         }},
        {"double click: note text",
         [](auto &t, auto &d) {
             t.Answer("other");
             d.DoubleClick({100, 500});
         }},
        {"double click: sub-query editor",
         [](auto &, auto &d) {
             TQBCanvas::DialogRunner() = [](QDialog *dlg) {
                 // The editor is found by its object name, so renaming the "sql" widget makes
                 // findChild return null and breaks this step. The text must differ from the
                 // fixture's "SELECT 1 AS X", or nothing would change.
                 dlg->findChild<QPlainTextEdit *>("sql")->setPlainText("SELECT 2 AS X");
                 return int(mrOk);
             };
             d.DoubleClick({800, 180});
         }},
        // ---- keys ----
        {"Delete a box",
         [](auto &, auto &d) {
             d.Click({460, 85});
             d.Key(Qt::Key_Delete);
         }},
        {"Delete a join",
         [](auto &t, auto &d) {
             // x 310 is halfway between A's right edge at 220 and B's left edge at 400, so the
             // click falls in the gap that the join line crosses.
             d.Click({310, 154});
             ASSERT_NE(t.B->SelectedRelation, nullptr) << "the click lands on the join line";
             d.Key(Qt::Key_Delete);
         }},
        {"Delete a multi-selection",
         [](auto &, auto &d) {
             // Ctrl adds each box to the selection. Deleting both with one key press must still
             // give a single step.
             d.Click({100, 85}, Qt::LeftButton, Qt::ControlModifier);
             d.Click({460, 85}, Qt::LeftButton, Qt::ControlModifier);
             d.Key(Qt::Key_Delete);
         }},
        {"Ctrl+D",
         [](auto &, auto &d) {
             d.Click({100, 85});
             d.Key(Qt::Key_D, Qt::ControlModifier);
         }},
        // ---- the field menu (A.AMOUNT, B.ID_B, B.A_ID) ----
        {"menu: SUM",
         [](auto &t, auto &d) {
             t.Pick("SUM");
             d.Click({100, RowY(40, 2)}, Qt::RightButton);
         }},
        {"menu: STRING_AGG",
         [](auto &t, auto &d) {
             // This entry also asks for a separator, so both the prompt's answer and the menu
             // choice are needed before the click.
             t.Answer("';'");
             t.Pick("STRING_AGG / LISTAGG / GROUP_CONCAT");
             d.Click({100, RowY(40, 1)}, Qt::RightButton);
         }},
        {"menu: no aggregation",
         [](auto &t, auto &d) {
             t.Pick("No aggregation");
             d.Click({460, RowY(40, 1)}, Qt::RightButton);
         }},
        {"menu: ASC",
         [](auto &t, auto &d) {
             t.Pick("ASC (ascending)");
             d.Click({100, RowY(40, 1)}, Qt::RightButton);
         }},
        {"menu: add WHERE",
         [](auto &t, auto &d) {
             // Accepts the dialog as it opens, so the values it is preset with must already amount
             // to a change.
             TQBCanvas::DialogRunner() = [](QDialog *) { return int(mrOk); };
             t.Pick("Add WHERE condition...");
             d.Click({100, RowY(40, 1)}, Qt::RightButton);
         }},
        {"menu: select",
         [](auto &t, auto &d) {
             t.Pick("Select (include in SELECT)");
             d.Click({100, RowY(40, 2)}, Qt::RightButton);
         }},
        {"menu: deselect",
         [](auto &t, auto &d) {
             t.Pick("Deselect");
             d.Click({100, RowY(40, 1)}, Qt::RightButton);
         }},
        {"menu: GROUP BY",
         [](auto &t, auto &d) {
             t.Pick("GROUP BY");
             d.Click({100, RowY(40, 1)}, Qt::RightButton);
         }},
        {"menu: add CASE WHEN",
         [](auto &t, auto &d) {
             TQBCanvas::DialogRunner() = [](QDialog *) { return int(mrOk); };
             t.Pick("Add CASE WHEN...");
             d.Click({100, RowY(40, 1)}, Qt::RightButton);
         }},
        {"menu: remove CASE WHEN",
         [](auto &t, auto &d) {
             // The removal commands aim at B.ID_B, at x 460 in row 0, because Build() gave that
             // field a CASE, a window function, a wrapper, a scalar function and a comment.
             t.Pick("Remove CASE WHEN (restore field)");
             d.Click({460, RowY(40, 0)}, Qt::RightButton);
         }},
        {"menu: add OVER",
         [](auto &t, auto &d) {
             TQBCanvas::DialogRunner() = [](QDialog *) { return int(mrOk); };
             t.Pick("Add OVER (window function)...");
             d.Click({100, RowY(40, 1)}, Qt::RightButton);
         }},
        {"menu: remove OVER",
         [](auto &t, auto &d) {
             t.Pick("Remove OVER (window function)");
             d.Click({460, RowY(40, 0)}, Qt::RightButton);
         }},
        {"menu: COALESCE",
         [](auto &t, auto &d) {
             t.Answer("NAME, '-'");
             t.Pick("COALESCE(a, b, ...) -- NULL-safe");
             d.Click({100, RowY(40, 1)}, Qt::RightButton);
         }},
        {"menu: remove expression",
         [](auto &t, auto &d) {
             t.Pick("Remove computed expression");
             d.Click({460, RowY(40, 0)}, Qt::RightButton);
         }},
        {"menu: self-join",
         [](auto &t, auto &d) {
             t.Answer("A2");
             t.Pick("Add self-join (same table, new alias)...");
             d.Click({100, RowY(40, 1)}, Qt::RightButton);
         }},
        {"menu: scalar function",
         [](auto &t, auto &d) {
             TQBCanvas::DialogRunner() = [](QDialog *) { return int(mrOk); };
             t.Pick("Add scalar function (TRIM/CAST/DATE...)...");
             d.Click({100, RowY(40, 1)}, Qt::RightButton);
         }},
        {"menu: remove scalar function",
         [](auto &t, auto &d) {
             t.Pick("Remove scalar function");
             d.Click({460, RowY(40, 0)}, Qt::RightButton);
         }},
        {"menu: field comment",
         [](auto &t, auto &d) {
             t.Answer("the name");
             t.Pick("Set field comment...");
             d.Click({100, RowY(40, 1)}, Qt::RightButton);
         }},
        {"menu: remove comment",
         [](auto &t, auto &d) {
             t.Pick("Remove field comment");
             d.Click({460, RowY(40, 0)}, Qt::RightButton);
         }},
        {"menu: duplicate",
         [](auto &t, auto &d) {
             t.Pick("Duplicate table node");
             d.Click({100, RowY(40, 1)}, Qt::RightButton);
         }},
        // ---- the side panel ----
        {"panel: alias",
         [](auto &t, auto &d) {
             t.Answer("aa");
             // Near the right edge of the node's row, at x 1230.
             d.Click({P::R - 10, t.Panel().Alias(0)});
         }},
        {"panel: field tick", [](auto &t, auto &d) { d.Click({P::X + 1, t.Panel().Field(0)}); }},
        {"panel: field aggregate", [](auto &t, auto &d) { d.Click({P::X + 60, t.Panel().Field(0)}); }},
        {"panel: field GROUP BY", [](auto &t, auto &d) { d.Click({P::R - 70, t.Panel().Field(0)}); }},
        {"panel: field sort", [](auto &t, auto &d) { d.Click({P::R - 20, t.Panel().Field(0)}); }},
        {"panel: HAVING of GROUP BY",
         [](auto &t, auto &d) {
             t.Answer("COUNT(*) > 1");
             d.Click({P::X + 60, t.Panel().Having()});
         }},
        {"panel: edit CTE",
         [](auto &t, auto &d) {
             TQBCanvas::DialogRunner() = [](QDialog *dlg) {
                 dlg->findChild<QLineEdit *>("name")->setText("C2");
                 return int(mrOk);
             };
             d.Click({P::X + 60, t.Panel().Cte(0)});
         }},
        {"panel: delete CTE", [](auto &t, auto &d) { d.Click({P::R - 30, t.Panel().Cte(0)}); }},
        {"panel: add CTE",
         [](auto &t, auto &d) {
             t.Answer("C3");
             d.Click({P::X + 60, t.Panel().AddCte()});
         }},
        {"panel: DISTINCT", [](auto &t, auto &d) { d.Click({P::X + 60, t.Panel().Option(0)}); }},
        {"panel: TOP",
         [](auto &t, auto &d) {
             t.Answer("10");
             d.Click({P::X + 60, t.Panel().Option(1)});
         }},
        {"panel: HAVING option",
         [](auto &t, auto &d) {
             t.Answer("SUM(1) > 0");
             d.Click({P::X + 60, t.Panel().Option(2)});
         }},
        {"panel: OFFSET",
         [](auto &t, auto &d) {
             t.Answer("5");
             d.Click({P::X + 60, t.Panel().Option(3)});
         }},
        {"panel: RETURNING",
         [](auto &t, auto &d) {
             t.Answer("ID_A");
             d.Click({P::X + 60, t.Panel().Option(4)});
         }},
        {"panel: GROUP BY mode", [](auto &t, auto &d) { d.Click({P::X + 60, t.Panel().Option(5)}); }},
        {"panel: lock hint", [](auto &t, auto &d) { d.Click({P::X + 60, t.Panel().Option(6)}); }},
        {"panel: note",
         [](auto &t, auto &d) {
             t.Answer("hello");
             // The badges share one row and are told apart by x: 10 past the content column for
             // the note, 100 for the sub-query, 180 for the automatic aliases.
             d.Click({P::X + 10, t.Panel().Badges()});
         }},
        {"panel: sub-query",
         [](auto &t, auto &d) {
             TQBCanvas::DialogRunner() = [](QDialog *) { return int(mrOk); };
             d.Click({P::X + 100, t.Panel().Badges()});
         }},
        {"panel: auto aliases", [](auto &t, auto &d) { d.Click({P::X + 180, t.Panel().Badges()}); }},
        {"panel: WHERE group",
         [](auto &t, auto &d) {
             t.Answer("2");
             // Both WHERE buttons sit in one row, the group button near the right edge and the
             // condition button near the left.
             d.Click({P::R - 20, t.Panel().WhereButtons()});
         }},
        {"panel: WHERE condition",
         [](auto &t, auto &d) {
             TQBCanvas::DialogRunner() = [](QDialog *) { return int(mrOk); };
             d.Click({100, 85});  // a selected table presets the condition
             d.Click({P::X + 20, t.Panel().WhereButtons()});
         }},
        {"panel: group AND/OR", [](auto &t, auto &d) { d.Click({P::X + 60, t.Panel().WhereRow(0)}); }},
        {"panel: group +c",
         [](auto &t, auto &d) {
             // Accepts the prompt without touching its text, so whatever it offers by default is
             // used.
             t.B->InputBox = [](const QString &, const QString &, QString &) { return true; };
             // In a group's row x selects the action: 60 switches AND/OR, 170 adds a condition,
             // 190 adds a group and 205 removes the group.
             d.Click({P::X + 170, t.Panel().WhereRow(0)});
         }},
        {"panel: group +g",
         [](auto &t, auto &d) {
             t.Answer("1");
             d.Click({P::X + 190, t.Panel().WhereRow(0)});
         }},
        {"panel: group remove", [](auto &t, auto &d) { d.Click({P::X + 205, t.Panel().WhereRow(0)}); }},
        {"panel: condition on/off", [](auto &t, auto &d) { d.Click({P::X + 60, t.Panel().WhereRow(1)}); }},
        {"panel: condition edit",
         [](auto &t, auto &d) {
             TQBCanvas::DialogRunner() = [](QDialog *dlg) {
                 dlg->findChild<QPlainTextEdit *>("value")->setPlainText("'Ann'");
                 return int(mrOk);
             };
             // The same x of 190 that adds a group in a group's row opens the editor in a
             // condition's row, so the row index matters as much as the column.
             d.Click({P::X + 190, t.Panel().WhereRow(1)});
         }},
        {"panel: condition remove", [](auto &t, auto &d) { d.Click({P::X + 205, t.Panel().WhereRow(1)}); }},
        {"panel: clear WHERE", [](auto &t, auto &d) { d.Click({P::X + 60, t.Panel().WhereRow(2)}); }},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.Edit);
        TCanvasDriver d = Build();
        // Taken after Build() and before the edit, as the state that undo has to give back.
        const QString before = Comparable(B->GetStateJSON());
        e.Run(*this, d);
        // A failed ASSERT inside a case returns only from its lambda, so without this check the
        // loop would go on with a half-done edit. Returning ends the whole test, and TearDown()
        // still clears the hooks.
        if (HasFatalFailure())
            return;
        const QString after = Comparable(B->GetStateJSON());
        // Guards the checks below: if the edit had missed its target, comparing the states after
        // undo and redo would prove nothing.
        EXPECT_NE(after, before) << "the edit changed nothing";
        // Zero means the edit was not recorded, and two or more that one action was split into
        // several steps. The captions in the message show which ones were recorded.
        EXPECT_EQ(B->UndoStates.size(), 1) << B->UndoCaptions.join(" | ").toStdString();
        d.Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Comparable(B->GetStateJSON()), before) << "undo";
        d.Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Comparable(B->GetStateJSON()), after) << "redo";
        // Static hooks would otherwise answer for the next case. InputBox needs no reset, since it
        // goes with the canvas.
        TQBCanvas::DialogRunner() = nullptr;
        TQBCanvas::MenuRunner() = nullptr;
    }
}

// Gestures and prompts that end where they began leave no step and keep the redo history.
TEST_F(CanvasEdits, WhatChangesNothingRecordsNothing)
{
    const struct {
        const char *Gesture;
        std::function<void(CanvasEdits &, TCanvasDriver &)> Run;
    } gestures[] = {
        {"a box dragged back to where it was",
         [](auto &, auto &d) {
             QTest::mousePress(&d.B, Qt::LeftButton, Qt::NoModifier, {100, 85});
             // The box really travels 100 each way before it returns, so this checks that the end
             // is compared with the start, not merely that a click without movement is ignored.
             d.Move({200, 185});
             d.Move({100, 85});
             QTest::mouseRelease(&d.B, Qt::LeftButton, Qt::NoModifier, {100, 85});
         }},
        {"an edge pressed and let go", [](auto &, auto &d) { d.Drag({219, 100}, {219, 100}); }},
        {"a drag from a field's name onto the other box",
         [](auto &, auto &d) { d.Drag({100, RowY(40, 1)}, {460, RowY(40, 0)}); }},
        {"a link dropped on empty canvas", [](auto &, auto &d) { d.Drag({220, RowY(40, 1)}, {300, 600}); }},
        {"a link whose chooser is closed",
         [](auto &, auto &d) {
             // Same drag as in the LEFT JOIN case above, but Escape closes the chooser, so no
             // relation may remain.
             d.Drag({220, RowY(40, 1)}, {450, RowY(40, 0)});
             d.Key(Qt::Key_Escape);
         }},
        {"the aggregate already set",
         [](auto &t, auto &d) {
             // B.A_ID already has the COUNT aggregate from Build(), so the pick sets what is
             // there.
             t.Pick("COUNT");
             d.Click({460, RowY(40, 1)}, Qt::RightButton);
         }},
        {"an alias prompt answered with the same alias",
         [](auto &t, auto &d) {
             t.Answer("");
             d.DoubleClick({100, 85});
         }},
        {"a field ticked twice by a double click whose editor is cancelled",
         [](auto &t, auto &d) {
             // A single click on a field's row can toggle its tick, so the double click must leave
             // the tick as it was, and cancelling the prompt must leave no step behind.
             t.B->InputBox = [](const QString &, const QString &, QString &) { return false; };
             d.DoubleClick({100, RowY(40, 0)});
         }},
    };
    for (const auto &g : gestures) {
        SCOPED_TRACE(g.Gesture);
        TCanvasDriver d = Build();
        // Puts one entry in the redo history after Build(), so that a gesture wrongly recorded as
        // an edit can be seen to drop it.
        B->RedoStates = {B->GetStateJSON()};
        B->RedoCaptions = {"kept"};
        const QString before = Comparable(B->GetStateJSON());
        g.Run(*this, d);
        EXPECT_EQ(Comparable(B->GetStateJSON()), before);
        // Comparing states alone would miss an empty step that restores the same diagram, so the
        // undo list is checked as well.
        EXPECT_TRUE(B->UndoStates.isEmpty()) << B->UndoCaptions.join(" | ").toStdString();
        EXPECT_EQ(B->RedoCaptions, QStringList{"kept"});
        TQBCanvas::MenuRunner() = nullptr;
    }
}

TEST_F(CanvasEdits, SidePanelScrollFollowsContentThatShrinks)
{
    TCanvasDriver d = Build();
    // Made lower than in Build() so that the panel's content no longer fits and can be scrolled.
    B->resize(1240, 500);
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("C%1").arg(i);
    // Adding the table is the step that Ctrl+Z takes back below. The 40 fields are appended
    // straight to the model and record nothing, so they vanish along with the table.
    const int id = d.C().AddTable("WIDE", 40, 300);
    for (const QString &f : many)
        B->FindTable(id)->Fields.emplace_back(f, "INTEGER", false, false);
    // Painting updates the panel's content height, which the scrolling depends on.
    d.Render();
    for (int i = 0; i < 80; ++i) {
        // x 1100 lies inside the panel, which begins at 1240 - 240 = 1000, so the wheel turns over
        // the panel and not over the diagram.
        d.Move({1100, 300}, Qt::NoButton);
        // An angle of -120 is one notch down. The 80 notches are meant to overshoot, and the
        // assertion after the loop confirms that scrolling stopped at the end.
        QWheelEvent w(QPointF(1100, 300), B->mapToGlobal(QPointF(1100, 300)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(B, &w);
    }
    // The furthest scroll leaves 40 pixels free below the content: content 1500 high in a 500 high
    // canvas gives 1040.
    const int bottom = B->SidePanelContentHeight - B->height() + 40;
    ASSERT_EQ(B->SidePanelScroll, bottom) << "scrolled to the end of the long list";

    d.Key(Qt::Key_Z, Qt::ControlModifier);  // the table goes, and its 41 rows with it
    ASSERT_EQ(B->FindTable(id), nullptr);
    d.Render();
    // Content that fits would give a negative limit, so 0 is the least.
    const int limit = std::max(0, B->SidePanelContentHeight - B->height() + 40);
    EXPECT_LT(limit, bottom);
    // Checked only after the repaint, with no further wheel event: the old offset must have been
    // pulled back to the new end by itself.
    EXPECT_EQ(B->SidePanelScroll, limit);
    // A press lands on the row painted under it: the WHERE group's AND/OR switch.
    const TPanelRows p = Panel();
    // Read before the click, so the test needs only a change and not a particular value.
    const int logic = B->FindWhereNode(Group)->Logic;
    // TPanelRows gives positions in the unscrolled content, so the scroll offset is subtracted to
    // get the place on the canvas: a row at 700 with a scroll of 300 is pressed at 400.
    d.Click({TPanelRows::X + 60, p.WhereRow(0) - B->SidePanelScroll});
    EXPECT_NE(B->FindWhereNode(Group)->Logic, logic);
}

} // namespace
