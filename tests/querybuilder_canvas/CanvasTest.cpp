/*
 * Drives a shown builder with mouse, wheel and key events, then checks the model, the generated
 * SQL, the undo lists and painted pixels. Most tests share one fixture, which owns the builder,
 * points at its canvas and collects each published statement. Menus, dialogs and confirmations are
 * answered through hooks set before the event that opens them, so nothing waits for a user. Hit
 * points are computed from the layout at zoom 1 without panning, so a change of row height, box
 * width or toolbar height moves them too. Undo lists are mostly compared by count, taken just
 * before the edit under test.
 */
#include "platform/Connection.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Snapshots that tell states apart without the documents' JSON writer.
QString FakeState(const TOstrivel &b)
{
    // One node with id 1 at 40,40 gives "n=1 1:40,40". Fields, joins and conditions are left out,
    // so two states that differ only in those give the same text.
    QString s = QStringLiteral("n=%1").arg(b.Model.Nodes.size());
    for (const auto &n : b.Model.Nodes)
        s += QStringLiteral(" %1:%2,%3").arg(n->Id).arg(n->X).arg(n->Y);
    return s;
}

// Searches depth first and returns the first exact match. An entry's own text is compared before
// its submenu is entered, and null comes back when no level holds the text, which a menu hook
// passes on as no choice.
QAction *FindAction(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction *sub = FindAction(a->menu(), text))
                return sub;
    }
    return nullptr;
}

// Googletest builds a new fixture for each test, so model, zoom and undo lists start fresh. The
// hooks behind the static TQBCanvas functions do not, which is why they are set and cleared around
// each test.
struct Canvas : ::testing::Test {
    TOstrivel B;
    // Borrowed from B, which owns the canvas; valid only as long as B lives.
    TQBCanvas *C = nullptr;
    // Statements in the order they were published, the newest last.
    QStringList Published;

    void SetUp() override
    {
        B.StateHooks.Write = FakeState;
        B.resize(1240, 700);
        B.show();
        C = B.Canvas.get();
        // Set before the first edit, so statements published while a test builds its tables are
        // collected too. Tests therefore compare against a count or look at the last entry.
        B.OnSQLChanged = [this](QObject *, const QString &sql) { Published.append(sql); };
        // Agrees to every question by default; a test about refusing replaces it.
        TQBCanvas::Confirm() = [](const QString &, const QString &) { return true; };
        // The tests look up menu entries and status texts by their English wording, so the
        // language is fixed before anything is opened.
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        B.SetLanguage(0);
        // The minimap's place is known from the first paint on, as in the running program.
        Render();
    }
    // The hooks often hold lambdas that capture a test's local variables by reference. Left in
    // place they would dangle once the test body returns, and the next test would call them.
    void TearDown() override
    {
        TQBCanvas::DialogRunner() = nullptr;
        TQBCanvas::MenuRunner() = nullptr;
        TQBCanvas::Confirm() = nullptr;
        SetDialogHook(nullptr);
    }
    // A table node with the given columns at (x, y) in diagram units.
    TQBTable *Table(const QString &name, int x, int y, const QStringList &fields, const QString &type = "INTEGER")
    {
        // AddTable already gives the box one ID field at index 0, so the columns passed here start
        // at index 1. They are appended straight to the model, without an undo step or a published
        // statement of their own.
        const int id = C->AddTable(name, x, y);
        // The pointer stays usable only while this node is in the model. Removing the node or
        // undoing an edit ends that, so tests crossing such a step keep the id.
        TQBTable *t = B.FindTable(id);
        for (const QString &f : fields)
            t->Fields.emplace_back(f, type, false, false);
        return t;
    }
    void Move(int x, int y, Qt::MouseButtons buttons = Qt::NoButton)
    {
        // A move event carries NoButton as its cause; the buttons held down go in the separate
        // argument. A drag must pass LeftButton there, or the event reads as plain hovering.
        QMouseEvent e(QEvent::MouseMove, QPointF(x, y), B.mapToGlobal(QPointF(x, y)), Qt::NoButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(&B, &e);
    }
    void Drag(QPoint from, QPoint to)
    {
        // Two moves are sent between press and release, by way of the midpoint, so a gesture that
        // wrongly recorded undo per move would show two steps instead of one.
        QTest::mousePress(&B, Qt::LeftButton, Qt::NoModifier, from);
        Move((from.x() + to.x()) / 2, (from.y() + to.y()) / 2, Qt::LeftButton);
        Move(to.x(), to.y(), Qt::LeftButton);
        QTest::mouseRelease(&B, Qt::LeftButton, Qt::NoModifier, to);
    }
    void Wheel(int x, int y, int delta)
    {
        // The pointer is brought to the spot first, with no button held, as it would be before a
        // real wheel turn.
        Move(x, y);
        // The angle delta counts eighths of a degree: 120 is one notch away from the user, -120
        // one notch back.
        QWheelEvent e(QPointF(x, y), B.mapToGlobal(QPointF(x, y)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&B, &e);
    }
    QImage Render()
    {
        // Paints through the canvas into an image, independent of the window's own repaint timing.
        // Painting also has an effect: it sets the minimap's rectangle, which hit tests and the
        // colour test rely on.
        QImage img(B.size(), QImage::Format_RGB32);
        QPainter p(&img);
        C->Paint(p);
        // With nodeY 40, row 0 is at 40 + 32 + 69 = 141, row 1 at 167 and row 2 at 193. A scrolled
        // list shifts which field lies under a row.
        return img;
    }
    // Screen y of the middle of field row k of a node at diagram y (no tabs, zoom 1).
    static int RowY(int nodeY, int k) { return nodeY + 32 + 69 + 26 * k; }
};

TEST_F(Canvas, DragSnapsToGridAndOnlyARealMoveRecordsUndo)
{
    TQBTable *t = Table("ORDERS", 40, 40, {});
    // Taken after the table was added, so that step is not counted.
    const int undo = int(B.UndoStates.size());
    // A plain click selects without an undo step or a cleared redo history.
    B.RedoStates.append("redo");
    // The point lies 60 right of the box's left edge at 40; the drag below starts from the same
    // point and so keeps that offset.
    QTest::mouseClick(&B, Qt::LeftButton, Qt::NoModifier, QPoint(100, 85));
    EXPECT_EQ(B.SelectedNode, t);
    EXPECT_TRUE(t->Selected);
    EXPECT_EQ(B.UndoStates.size(), undo);
    EXPECT_EQ(B.RedoStates.size(), 1);

    // The pointer travels 100 right and 60 down, so the box goes from 40,40 to 140,100, both
    // already multiples of 20.
    Drag(QPoint(100, 85), QPoint(200, 145));
    EXPECT_EQ(t->X, 140);  // (200 - 60) snapped to 20
    EXPECT_EQ(t->Y, 100);
    ASSERT_EQ(B.UndoStates.size(), undo + 1);
    // The recorded state is the one before the move, still at 40,40, so an undo has the old
    // position to return to.
    EXPECT_TRUE(B.UndoStates.last().contains(QStringLiteral(":40,40")));
    EXPECT_EQ(B.Gestures().DragNode, nullptr);
}

TEST_F(Canvas, LinkingTwoFieldsOpensChooserAndPicksJoinType)
{
    B.SetDialect(sdOracle);  // the dialect whose chooser offers all eight join types
    TQBTable *a = Table("CUSTOMERS", 40, 40, {"NAME"});
    TQBTable *b = Table("ORDERS", 400, 40, {"CUSTOMER_ID"});
    // Field 1 of each node is the added column; its port is on the right edge of node a.
    Drag(QPoint(220, RowY(40, 1)), QPoint(450, RowY(40, 1)));
    // Asserted, not merely expected: the rectangle read below means nothing when no chooser is
    // open.
    ASSERT_TRUE(B.Gestures().JoinPopupShown);
    // The two ends wait here until a type is chosen; no relation exists in the model yet.
    EXPECT_EQ(C->PendingFromTableId, a->Id);
    EXPECT_EQ(C->PendingFromFieldIndex, 1);
    EXPECT_EQ(C->PendingToTableId, b->Id);
    EXPECT_EQ(C->PendingToFieldIndex, 1);
    const QRect r = B.Gestures().JoinPopupRect;
    // The chooser is placed from the drop point, its left edge 95 to the left of x 450.
    EXPECT_EQ(r.left(), 450 - 95);
    // Row 1 is LEFT JOIN.
    QTest::mouseClick(&B, Qt::LeftButton, Qt::NoModifier, QPoint(r.left() + 40, r.top() + 22 + 26 + 5));
    EXPECT_FALSE(B.Gestures().JoinPopupShown);
    ASSERT_EQ(B.Model.Relations.size(), 1u);
    EXPECT_EQ(B.Model.Relations[0]->JoinType, jtLeft);
    // The builder is asked afresh here, while the next check looks at what was pushed to
    // listeners; both must carry the new join.
    EXPECT_TRUE(B.GenerateSQL().contains(QStringLiteral("LEFT JOIN")));
    EXPECT_TRUE(Published.last().contains(QStringLiteral("LEFT JOIN")));

    // A second link closed with Escape adds nothing; one dropped on its own node opens nothing.
    Drag(QPoint(220, RowY(40, 0)), QPoint(450, RowY(40, 0)));
    ASSERT_TRUE(B.Gestures().JoinPopupShown);
    QTest::keyClick(&B, Qt::Key_Escape);
    EXPECT_FALSE(B.Gestures().JoinPopupShown);
    // The drop point 100 lies inside the same box, which spans 40 to 220.
    Drag(QPoint(220, RowY(40, 0)), QPoint(100, RowY(40, 1)));
    EXPECT_FALSE(B.Gestures().JoinPopupShown);
    EXPECT_EQ(B.Model.Relations.size(), 1u);

    // Choosing CROSS JOIN from a fresh link gives the last row's type.
    Drag(QPoint(220, RowY(40, 0)), QPoint(450, RowY(40, 0)));
    const QRect r2 = B.Gestures().JoinPopupRect;
    // Rows start 22 below the frame's top and are 26 high, so 229 gives (229 - 22) / 26 = 7.96,
    // row 7, the last of Oracle's eight.
    QTest::mouseClick(&B, Qt::LeftButton, Qt::NoModifier, QPoint(r2.left() + 40, r2.top() + 229));
    ASSERT_EQ(B.Model.Relations.size(), 2u);
    EXPECT_EQ(B.Model.Relations[1]->JoinType, jtCross);
}

TEST_F(Canvas, FieldMenuSetsAggregateSortAndWhere)
{
    TQBTable *t = Table("ORDERS", 40, 40, {"AMOUNT"}, "NUMERIC(10,2)");
    // The sort set further down appears in the statement only with ORDER BY generation switched
    // on.
    B.SetGenOrderBy(true);
    QString pick;
    // The hook holds pick by reference, so each step only changes the text and clicks again. The
    // action returned counts as the user's choice.
    TQBCanvas::MenuRunner() = [&](QMenu *menu, const QPoint &) { return FindAction(menu, pick); };
    auto rightClick = [&] { QTest::mouseClick(&B, Qt::RightButton, Qt::NoModifier, QPoint(100, RowY(40, 1))); };

    pick = "SUM";
    rightClick();
    EXPECT_EQ(B.Gestures().FieldMenuTable, t);
    EXPECT_EQ(B.Gestures().FieldMenuIndex, 1);
    EXPECT_EQ(t->Fields[1].Aggregate, agSum);
    // The alias is made from the function and the field name; going back to no aggregation below
    // has to clear it again.
    EXPECT_EQ(t->Fields[1].Alias, "SUM_AMOUNT");
    EXPECT_TRUE(B.GenerateSQL().contains(QStringLiteral("SUM(")));
    pick = "No aggregation";
    rightClick();
    EXPECT_EQ(t->Fields[1].Aggregate, agNone);
    EXPECT_TRUE(t->Fields[1].Alias.isEmpty());

    pick = "DESC (descending)";
    rightClick();
    EXPECT_EQ(t->Fields[1].SortDirection, sdDescending);
    // The first sorted field gets position 1.
    EXPECT_EQ(t->Fields[1].SortOrder, 1);
    EXPECT_TRUE(B.GenerateSQL().contains(QStringLiteral("DESC")));

    // The condition dialog: BETWEEN on a numeric field, then OK.
    TQBCanvas::DialogRunner() = [](QDialog *dlg) {
        auto *op = dlg->findChild<QComboBox *>("operator");
        EXPECT_EQ(op->count(), 15);  // orderable list
        op->setCurrentIndex(op->findText("BETWEEN v1 AND v2"));
        // The runner stands in for showing the dialog, so isVisible would be false for its
        // children. isVisibleTo asks whether the box would show along with the dialog, which holds
        // only after BETWEEN was picked.
        EXPECT_TRUE(dlg->findChild<QLineEdit *>("value2")->isVisibleTo(dlg));
        // The blanks and line break around the value are there to be trimmed; the condition must
        // hold plain "lo".
        dlg->findChild<QPlainTextEdit *>("value")->setPlainText("  lo \n");
        dlg->findChild<QLineEdit *>("value2")->setText("hi");
        return int(mrOk);
    };
    pick = "Add WHERE condition...";
    rightClick();
    ASSERT_EQ(B.Model.WhereNodes.size(), 1u);
    const TWhereNode &w = *B.Model.WhereNodes[0];
    EXPECT_EQ(w.Operator, woBetween);
    EXPECT_EQ(w.Value1, "lo");
    EXPECT_EQ(w.Value2, "hi");
    EXPECT_EQ(w.TableId, t->Id);

    // Cancel adds nothing and records no undo step.
    const int undo = int(B.UndoStates.size());
    // Still answers the same menu entry, since pick is unchanged; only the dialog's result
    // differs.
    TQBCanvas::DialogRunner() = [](QDialog *) { return int(mrCancel); };
    rightClick();
    EXPECT_EQ(B.Model.WhereNodes.size(), 1u);
    EXPECT_EQ(B.UndoStates.size(), undo);

    // A plain text field offers no SUM and no AVG.
    t->Fields[1].Type = "VARCHAR(20)";
    // Starts as true so the check also fails when the menu never opens: only a hook that ran and
    // found no SUM can turn it false.
    bool sawSum = true;
    TQBCanvas::MenuRunner() = [&](QMenu *menu, const QPoint &) {
        sawSum = FindAction(menu, "SUM") != nullptr;
        return nullptr;
    };
    rightClick();
    EXPECT_FALSE(sawSum);
}

// Every mouse and key edit publishes the new statement (which the side panel's preview
// shows), undo and redo included.
TEST_F(Canvas, EveryEditPublishesTheNewStatement)
{
    // The fake snapshot text cannot rebuild fields or joins, so the hooks a new builder starts
    // with are copied from a temporary one.
    B.StateHooks = TOstrivel().StateHooks;  // the documents' real state JSON, for undo
    B.SetGenOrderBy(true);
    Table("CUSTOMERS", 40, 40, {"NAME"});
    Table("ORDERS", 400, 40, {"CUSTOMER_ID", "AMOUNT"}, "NUMERIC(10,2)");
    QString pick;
    TQBCanvas::MenuRunner() = [&](QMenu *menu, const QPoint &) { return FindAction(menu, pick); };
    TQBCanvas::DialogRunner() = [](QDialog *dlg) {
        dlg->findChild<QPlainTextEdit *>("value")->setPlainText("10");
        return int(mrOk);
    };
    // The edits run in this order on one diagram and build on each other: undo needs the
    // select-all before it, redo needs that undo, and Delete needs the join and SUM in place.
    // Boxes are found by screen point, not by pointer, because undo replaces the nodes.
    const struct {
        const char *Edit;
        std::function<void()> Run;
    } edits[] = {
        {"link and INNER JOIN",
         [&] {
             Drag(QPoint(220, RowY(40, 1)), QPoint(450, RowY(40, 1)));
             const QRect r = B.Gestures().JoinPopupRect;
             // 22 + 5 lands in row 0, INNER JOIN.
             QTest::mouseClick(&B, Qt::LeftButton, Qt::NoModifier, QPoint(r.left() + 40, r.top() + 22 + 5));
         }},
        {"SUM from the field menu",
         [&] {
             pick = "SUM";
             // Row 2 of the ORDERS box is AMOUNT, a numeric field, so its menu offers SUM.
             QTest::mouseClick(&B, Qt::RightButton, Qt::NoModifier, QPoint(460, RowY(40, 2)));
         }},
        {"DESC from the field menu",
         [&] {
             pick = "DESC (descending)";
             QTest::mouseClick(&B, Qt::RightButton, Qt::NoModifier, QPoint(100, RowY(40, 1)));
         }},
        {"WHERE condition",
         [&] {
             pick = "Add WHERE condition...";
             // Row 0 is the ID field that AddTable made.
             QTest::mouseClick(&B, Qt::RightButton, Qt::NoModifier, QPoint(100, RowY(40, 0)));
         }},
        {"clear-all box", [&] { QTest::mouseClick(&B, Qt::LeftButton, Qt::NoModifier, QPoint(40 + 180 - 24, 72 + 13)); }},
        {"select-all box", [&] { QTest::mouseClick(&B, Qt::LeftButton, Qt::NoModifier, QPoint(40 + 180 - 41, 72 + 13)); }},
        {"Ctrl+Z", [&] { QTest::keyClick(&B, Qt::Key_Z, Qt::ControlModifier); }},
        {"Ctrl+Y", [&] { QTest::keyClick(&B, Qt::Key_Y, Qt::ControlModifier); }},
        {"Delete",
         [&] {
             // The press on the box's header selects it, which the Delete key needs.
             QTest::mouseClick(&B, Qt::LeftButton, Qt::NoModifier, QPoint(460, 85));
             QTest::keyClick(&B, Qt::Key_Delete);
         }},
        {"Ctrl+Z after Delete", [&] { QTest::keyClick(&B, Qt::Key_Z, Qt::ControlModifier); }},
    };
    QString previous = B.GenerateSQL();
    for (const auto &e : edits) {
        // Counted before the edit, so a statement left over from an earlier step cannot pass for
        // this one.
        const int published = int(Published.size());
        e.Run();
        const QString sql = B.GenerateSQL();
        // An edit that leaves the SQL as it was would make the checks below pass without proving
        // anything.
        EXPECT_NE(sql, previous) << e.Edit << " changed nothing";
        // At least one new statement is required; an edit may publish several, and only the last
        // has to match.
        ASSERT_GT(int(Published.size()), published) << e.Edit;
        EXPECT_EQ(Published.last(), sql) << e.Edit;
        EXPECT_EQ(C->PreviewSQL(), sql) << e.Edit;
        previous = sql;
    }
    // Deleting ORDERS took the join and the sum with it, so finding both here shows that the final
    // undo restored the box together with its relation and field settings.
    EXPECT_TRUE(previous.contains("JOIN")) << previous.toStdString();
    EXPECT_TRUE(previous.contains("SUM(")) << previous.toStdString();
}

TEST_F(Canvas, StringAggSeparatorHasItsOwnMemberAndCancelAddsNothing)
{
    TQBTable *t = Table("ORDERS", 40, 40, {"NAME"}, "VARCHAR(20)");
    // The menu opened on the field and closed without a choice leaves its target set.
    TQBCanvas::MenuRunner() = [](QMenu *, const QPoint &) -> QAction * { return nullptr; };
    QTest::mouseClick(&B, Qt::RightButton, Qt::NoModifier, QPoint(100, RowY(40, 1)));
    ASSERT_EQ(B.Gestures().FieldMenuTable, t);
    ASSERT_EQ(B.Gestures().FieldMenuIndex, 1);
    // A scalar function with its own argument is put on the same field, so a separator stored in
    // that argument would overwrite "keep".
    t->Fields[1].ScalarFunction = 1;
    t->Fields[1].ScalarArg = "keep";
    // Returning false is the user cancelling the prompt; the aggregate must then stay unset.
    B.InputBox = [](const QString &, const QString &, QString &) { return false; };
    // Called directly, this acts on the field the last menu was opened for, hence the right click
    // above.
    C->OnFieldMenuAggregate(7);
    EXPECT_EQ(t->Fields[1].Aggregate, agNone);
    B.InputBox = [](const QString &, const QString &, QString &v) {
        // The prompt comes pre-filled with a default separator that includes its SQL quotes, and
        // the answer is stored quoted as well.
        EXPECT_EQ(v, "', '");
        v = "';'";
        return true;
    };
    C->OnFieldMenuAggregate(7);
    EXPECT_EQ(t->Fields[1].Aggregate, agStringAgg);
    EXPECT_EQ(t->Fields[1].StringAggSeparator, "';'");
    EXPECT_EQ(t->Fields[1].ScalarArg, "keep");
    EXPECT_EQ(t->Fields[1].Alias, "NAME_list");
}

TEST_F(Canvas, DeleteKeyRemovesSelectionRelationOrNodeInOneStep)
{
    TQBTable *a = Table("A", 40, 40, {});
    TQBTable *b = Table("B", 400, 40, {});
    C->AddRelation(a->Id, 0, b->Id, 0, jtInner);
    // Ids, not the nodes: a deleted node is freed.
    const int aId = a->Id, bId = b->Id;
    QTest::mouseClick(&B, Qt::LeftButton, Qt::NoModifier, QPoint(100, 85));
    // The click before this records no step, so the difference below belongs to the key alone.
    const int undo = int(B.UndoStates.size());
    QTest::keyClick(&B, Qt::Key_Delete);
    EXPECT_EQ(B.FindTable(aId), nullptr);
    EXPECT_TRUE(B.Model.Relations.empty());
    EXPECT_EQ(B.SelectedNode, nullptr);
    // The box and its relation go in a single step, so one undo would bring both back.
    EXPECT_EQ(B.UndoStates.size(), undo + 1);

    // Deleting the node being dragged ends the gesture; a later move touches nothing.
    QTest::mousePress(&B, Qt::LeftButton, Qt::NoModifier, QPoint(460, 85));
    // The button is still down here: the key arrives in the middle of a drag, when the gesture
    // holds a pointer to the node about to be freed.
    ASSERT_EQ(B.Gestures().DragNode, B.FindTable(bId));
    QTest::keyClick(&B, Qt::Key_Delete);
    EXPECT_EQ(B.Gestures().DragNode, nullptr);
    Move(600, 300, Qt::LeftButton);
    QTest::mouseRelease(&B, Qt::LeftButton, Qt::NoModifier, QPoint(600, 300));
    EXPECT_TRUE(B.Model.Nodes.empty());

    // Nothing selected: the key is not taken.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // A key event starts out accepted, so reading false afterwards means a handler ignored it and
    // left it for others. It is sent by hand because QTest::keyClick does not hand its event back.
    QApplication::sendEvent(&B, &e);
    EXPECT_FALSE(e.isAccepted());
}

TEST_F(Canvas, RemovingANodeDropsItsWhereConditionsAndStaleIds)
{
    TQBTable *a = Table("A", 40, 40, {});
    auto w = std::make_unique<TWhereNode>();
    // Nodes, conditions and groups draw their ids from the builder, so a hand-made condition takes
    // one too.
    w->Id = B.TakeId();
    w->TableId = a->Id;
    w->Field = a->Fields[0].Name;
    B.Model.WhereNodes.push_back(std::move(w));
    // 999 belongs to no node. Removing a table must drop its own id from the selection and clear
    // out such leftovers as well.
    B.Selection = {a->Id, 999};
    C->RemoveTable(a->Id);
    EXPECT_TRUE(B.Model.WhereNodes.empty());
    EXPECT_TRUE(B.Selection.empty());
}

TEST_F(Canvas, WheelZoomsScrollsLongListsAndClamps)
{
    // The point is over empty canvas, where a notch zooms: 1.0 becomes 1.1.
    Wheel(600, 400, 120);
    EXPECT_DOUBLE_EQ(B.Zoom, 1.1);
    B.Zoom = 3.9;
    Wheel(600, 400, 120);
    // The upper limit is 4.0.
    EXPECT_DOUBLE_EQ(B.Zoom, 4.0);
    B.Zoom = 1.0;
    QStringList many;
    for (int i = 0; i < 10; ++i)
        many << QStringLiteral("F%1").arg(i);
    TQBTable *t = Table("LONG", 40, 40, many);  // 11 fields
    Wheel(100, RowY(40, 2), -120);
    EXPECT_EQ(t->Scroll, 1);
    Wheel(100, RowY(40, 2), -120);
    // Ten of the eleven fields fit, so 1 is the largest offset and the second notch changes
    // nothing.
    EXPECT_EQ(t->Scroll, 1);
    // Even at the end of the list the wheel does not fall through to zooming.
    EXPECT_DOUBLE_EQ(B.Zoom, 1.0);
}

TEST_F(Canvas, ZoomToFitAndSelectionFollowTheWorkedExample)
{
    TQBTable *t = Table("T", 100, 50, {"A", "B", "C"});  // 4 fields, width 180
    // The 1240 wide control less the 240 wide side panel.
    ASSERT_EQ(B.DiagramAreaWidth(), 1000);
    C->ZoomToFit();
    EXPECT_DOUBLE_EQ(B.Zoom, 2.0);
    // Fitting puts the box's corner 60 from the area's edges: 100 * 2 - 140 = 60 across and 50 * 2
    // - 40 = 60 down.
    EXPECT_EQ(B.PanX, -140);
    EXPECT_EQ(B.PanY, -40);
    t->Selected = true;
    C->ZoomToSelection();
    EXPECT_NEAR(B.Zoom, 700.0 / 288, 1e-9);
    // Here the box is centred instead: its middle is at x 190, and 500 - 190 * 2.4306 = 38.2 is
    // cut to 38.
    EXPECT_EQ(B.PanX, 38);
    EXPECT_EQ(B.PanY, 24);
    // A control too small for the margins keeps a usable zoom.
    B.resize(30, 30);
    B.SetShowSidePanel(false);
    C->ZoomToFit();
    // In a 30 pixel area nothing is left once the margins are taken off; a zoom of zero or below
    // would break every conversion from screen to diagram.
    EXPECT_GT(B.Zoom, 0.0);
}

TEST_F(Canvas, SearchDialogFindsAndSelectsAllMatches)
{
    Table("CUSTOMERS", 40, 40, {"CITY"});
    TQBTable *orders = Table("ORDERS", 400, 40, {"TOTAL"});
    Table("ORDER_LINES", 700, 40, {});
    // Counts how often the dialog was run. Each answer except Cancel makes the canvas open it
    // again.
    int round = 0;
    QString status;
    TQBCanvas::DialogRunner() = [&](QDialog *dlg) {
        auto *edit = dlg->findChild<QLineEdit *>("text");
        // The status line shows the result of the previous answer, so each round checks what the
        // round before it caused.
        status = dlg->findChild<QLabel *>("status")->text();
        switch (round++) {
        case 0:
            return int(mrRetry);  // empty text
        case 1:
            EXPECT_EQ(status, "Enter a search term.");
            edit->setText("order");
            return int(mrRetry);
        case 2:
            // "order" is matched regardless of case, and ORDERS was added before ORDER_LINES.
            // CUSTOMERS does not contain it.
            EXPECT_EQ(status, "Found: ORDERS");
            return int(mrYes);
        default:
            EXPECT_EQ(status, "Selected 2 node(s).");
            return int(mrCancel);
        }
    };
    B.setFocus();
    QTest::keyClick(&B, Qt::Key_F, Qt::ControlModifier);
    // Empty search, search, select all and cancel.
    EXPECT_EQ(round, 4);
    EXPECT_EQ(B.SelectedNode, orders);
    EXPECT_EQ(B.Selection.size(), 2u);
}

TEST_F(Canvas, ScalarWizardReopensOnTheCurrentFunction)
{
    TQBTable *t = Table("T", 40, 40, {"PRICE"}, "NUMERIC");
    // A reference into the field vector; it holds as long as no field is added or removed.
    TQBField &f = t->Fields[1];
    f.ScalarFunction = 16;  // ROUND
    f.ScalarArg = "3";
    // Checks what the wizard preselects and presses OK without touching anything, so function and
    // argument must survive a plain reopen.
    TQBCanvas::DialogRunner() = [](QDialog *dlg) {
        EXPECT_EQ(dlg->findChild<QComboBox *>("category")->currentText(), "Numeric functions");
        EXPECT_EQ(dlg->findChild<QComboBox *>("function")->currentText(), "ROUND(field, decimals)");
        return int(mrOk);
    };
    C->ShowScalarFunctionWizard(t->Id, 1);
    EXPECT_EQ(f.ScalarFunction, 16);
    EXPECT_EQ(f.ScalarArg, "3");
    EXPECT_EQ(f.Alias, "PRICE_fn");
}

TEST(CaseLines, ParseAndReopen)
{
    struct Case {
        QString Line;
        QString When;
        QString Then;
    };
    // The keywords are optional, in either case, and need no space after them. Only the first bar
    // separates the parts: in the last line "a=1" is the condition and the later "||" stays in the
    // result.
    const Case cases[] = {
        {"WHEN status = 1 | THEN 'Active'", "status = 1", "'Active'"},
        {"when status = 2 | then 'Closed'", "status = 2", "'Closed'"},
        {"status = 3 | 'Other'", "status = 3", "'Other'"},
        {"WHENx=1|THENy", "x=1", "y"},
        {"WHEN a=1 | THEN 'x' || 'y'", "a=1", "'x' || 'y'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        const auto b = TQBCanvas::ParseCaseLines({c.Line});
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].When, c.When);
        EXPECT_EQ(b[0].Then, c.Then);
    }
    // An empty condition, a line without a bar and an empty line each give no branch.
    EXPECT_TRUE(TQBCanvas::ParseCaseLines({"WHEN | THEN 'x'", "WHEN a = 1", ""}).empty());
    // A condition holding "|" comes back unchanged when its line is left as shown.
    const std::vector<TQBCaseBranch> stored = {{"a || b = 'xy'", "1"}};
    // Split at its first bar, this line would give the condition "a". The stored branches passed
    // along let an untouched line be recognised and returned whole.
    const auto again = TQBCanvas::ParseCaseLines({TQBCanvas::CaseBranchLine(stored[0])}, stored);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].When, "a || b = 'xy'");
}

TEST_F(Canvas, SidePanelTogglesOptionsAndConfirmsDestructiveCommands)
{
    Table("T", 40, 40, {});
    // The side panel begins at x 1000, and its row contents are 22 further in.
    const int X = 1240 - 240 + 22;
    // Options header top: title 62, alias 26+24, fields 26+2*24? table T has one field.
    // Walk: header Alias at 62, 1 alias row -> 112, Fields header 112, 1 row -> 162,
    // GROUP BY header 162, none row + HAVING row -> 236, CTE header 236 (closed) -> 262,
    // Options header 262, DISTINCT row at 288.
    QTest::mouseClick(&B, Qt::LeftButton, Qt::NoModifier, QPoint(X + 50, 290));
    EXPECT_TRUE(B.Model.Options.distinct);
    EXPECT_TRUE(B.GenerateSQL().contains(QStringLiteral("DISTINCT")));

    const int cte = C->AddCTE("C1", "SELECT 1", false);
    // The section is opened by hand; a closed one shows only its header and has no row to press.
    B.SectionsOpen[3] = true;  // CTE rows now at 262
    TQBCanvas::Confirm() = [](const QString &, const QString &) { return false; };
    // The right end of the CTE's row holds its delete control. The same point is pressed twice,
    // first with the question refused, then agreed to.
    QTest::mouseClick(&B, Qt::LeftButton, Qt::NoModifier, QPoint(1240 - 30, 270));
    EXPECT_EQ(B.Model.Ctes.size(), 1u);
    TQBCanvas::Confirm() = [](const QString &, const QString &) { return true; };
    const int undo = int(B.UndoStates.size());
    QTest::mouseClick(&B, Qt::LeftButton, Qt::NoModifier, QPoint(1240 - 30, 270));
    EXPECT_TRUE(B.Model.Ctes.empty());
    EXPECT_EQ(B.UndoStates.size(), undo + 1);
    (void)cte;
}

TEST_F(Canvas, PaintMarksSelectionAndBandsInTheirColours)
{
    TQBTable *a = Table("A", 40, 40, {"X"});
    TQBTable *b = Table("B", 400, 40, {"Y"});
    a->Selected = true;
    B.SelectedNode = a;
    B.Selection = {b->Id};
    const QImage img = Render();
    // The top byte is masked off so only red, green and blue are compared.
    auto rgb = [&](int x, int y) { return QColor(img.pixel(x, y)).rgb() & 0xFFFFFF; };
    EXPECT_EQ(rgb(2, 2), TColorToQColor(0x1A1E24).rgb() & 0xFFFFFF);  // toolbar band
    // Selected node without schema: 2-pixel border in the accent colour, left edge at x 40.
    EXPECT_EQ(rgb(40, 150), TColorToQColor(B.ColorAccent()).rgb() & 0xFFFFFF);
    // Node in the multi-selection: border 0x58C8FF.
    EXPECT_EQ(rgb(400, 150), TColorToQColor(0x58C8FF).rgb() & 0xFFFFFF);
    // Side panel body and minimap frame fill.
    EXPECT_EQ(rgb(1239 - 5, 690), TColorToQColor(0x130A0A).rgb() & 0xFFFFFF);
    const QRect mm = B.MiniMapRect;
    // The area is 1000 wide, so the minimap ends at 990, clear of the side panel.
    EXPECT_EQ(mm.right(), B.DiagramAreaWidth() - 10);
    EXPECT_EQ(rgb(mm.left() + 1, mm.bottom() - 2), TColorToQColor(0x1A1A1A).rgb() & 0xFFFFFF);

    // A scroll offset out of range (from a file) paints without reading past the fields.
    a->Scroll = 50;
    Render();
    // Pictures for looking at, written only when the variable names a file; a normal run ends
    // above.
    if (const char *path = getenv("QV_CANVAS_SCREENSHOT")) {
        a->Scroll = 0;
        C->AddRelation(a->Id, 1, b->Id, 1, jtLeft);
        auto w = std::make_unique<TWhereNode>();
        w->Id = B.TakeId();
        w->TableId = a->Id;
        w->Field = "X";
        w->Value1 = "X";
        B.Model.WhereNodes.push_back(std::move(w));
        B.RefreshSQL();
        Render().save(QString::fromLocal8Bit(path));
        // The demo diagram with a WHERE group in the side panel, grabbed from the widget itself.
        B.resize(1600, 1000);
        B.LoadDemo();
        B.ApplyTheme(true);
        const int clienti = B.Model.Nodes[0]->Id;
        const int g = B.AddWhereGroup(-1, 1);
        for (const char *v : {"'Rossi'", "'Bianchi'"}) {
            auto c = std::make_unique<TWhereNode>();
            c->Id = B.TakeId();
            c->ParentId = g;
            c->TableId = clienti;
            c->Field = "NOME";
            c->Value1 = QString::fromLatin1(v);
            B.Model.WhereNodes.push_back(std::move(c));
        }
        // Needs a demo diagram with at least two relations; the second is shown selected.
        B.Model.Relations[1]->Selected = true;
        B.RefreshSQL();
        // "shot.png" also gives "shot-demo.png". The path needs to contain ".png", or both
        // pictures get the same name.
        B.grab().save(QString::fromLocal8Bit(path).replace(".png", "-demo.png"));
    }
}

// A kept picture of a node box must show what drawing the box directly shows, also for
// texts reaching past the box, and must follow every change of what the box shows.
TEST_F(Canvas, CachedNodePicturesMatchDirectDrawing)
{
    TQBTable *t = Table("CUSTOMER_ACCOUNTS_WITH_A_VERY_LONG_NAME", 60, 60,
                        {"ID", "CUSTOMER_REFERENCE_NUMBER_THAT_DOES_NOT_FIT", "AMOUNT", "A", "B", "C", "D", "E", "F",
                         "G", "H"});
    t->Schema = "sales";
    t->Alias = "cust";
    t->Comment = "note";
    // Several markers are switched on for one field, so its row holds more than fits and the
    // clipping is compared as well.
    TQBField &f = t->Fields[1];
    f.ForeignKey = true;
    f.Aggregate = 2;
    f.GroupBy = true;
    f.CaseEnabled = true;
    f.WindowFunction = 1;
    f.Wrapper = 3;
    f.ScalarFunction = 4;
    f.Comment = "c";
    f.Alias = "reference";
    t->Fields[2].Type = "NUMERIC_WITH_A_TYPE_NAME_WIDER_THAN_THE_BOX(18,4)";
    t->Fields[3].Selected = false;
    t->FieldSearch = "AMO";
    t->FoundField = 2;
    const int proc = B.AddProcedureNode("P_TOTALS", "EXECUTE PROCEDURE P_TOTALS(:FROM_DATE, :TO_DATE, :REGION)", 500, 60);
    const int note = C->AddAnnotation("A note long enough to wrap onto more than one line of the box", 0x2A3A2A, 500,
                                      200);
    const int sub = C->AddSubqueryNode("SELECT ID, NAME FROM CUSTOMERS WHERE ACTIVE = 1 ORDER BY NAME", "sq", 760, 60);
    // Drawn with a whole-pixel offset, as a widget inside a window is.
    auto compare = [&](const TQBTable &node, const char *what) {
        // Both images get the same size, background, offset and font, so a difference can come
        // only from the way the box is drawn. The painters live in inner blocks and end before the
        // pixels are read.
        QImage direct(B.size(), QImage::Format_RGB32), cached(B.size(), QImage::Format_RGB32);
        direct.fill(Qt::darkBlue);
        cached.fill(Qt::darkBlue);
        {
            QPainter p(&direct);
            p.translate(7, 3);
            p.setFont(C->BaseFont);
            C->DrawNode(p, node);
        }
        {
            QPainter p(&cached);
            p.translate(7, 3);
            p.setFont(C->BaseFont);
            C->DrawNodeCached(p, node);
        }
        // The largest difference in any colour channel over the whole image, so a single stray
        // pixel outside the box counts too.
        int worst = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                const QRgb a = direct.pixel(x, y), b = cached.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        // Glyph edges over the transparent picture may round one step apart, nothing more.
        EXPECT_LE(worst, 2) << what << " at zoom " << B.Zoom;
    };
    for (double zoom : {1.0, 0.3, 0.55, 2.0}) {
        B.Zoom = zoom;
        // The four ids cover a table, a procedure, a note and a sub-query.
        for (int id : {t->Id, proc, note, sub})
            compare(*B.FindTable(id), "node");
    }
    // Every change of what a box shows is drawn, never an old picture.
    B.Zoom = 1.0;
    // Leaves a picture of the present state behind. Each change below then fails its comparison if
    // that picture is still used for the box.
    compare(*t, "first");
    t->Fields[0].Name = "RENAMED";
    compare(*t, "field name");
    t->Fields[4].Alias = "x";
    compare(*t, "field alias");
    t->Scroll = 1;
    compare(*t, "scroll");
    t->Selected = true;
    compare(*t, "selected");
    B.Selection = {t->Id};
    compare(*t, "multi-selection");
    // A link drag from field 2's port, held while both pictures are drawn.
    const QPoint port(B.DiagramToScreenX(t->X + t->Width), C->FieldRowAnchorY(*t, 2));
    QTest::mousePress(&B, Qt::LeftButton, Qt::NoModifier, port);
    ASSERT_TRUE(B.Gestures().FieldDrag);
    ASSERT_EQ(B.Gestures().FieldDragNode, t->Id);
    ASSERT_EQ(B.Gestures().FieldDragField, 2);
    compare(*t, "link drag");
    // Let go where it was pressed, so the link gesture ends without a join.
    QTest::mouseRelease(&B, Qt::LeftButton, Qt::NoModifier, port);
    ASSERT_FALSE(B.Gestures().FieldDrag);
    B.ApplyTheme(false);
    compare(*t, "theme");
    t->Width = 320;
    compare(*t, "width");
    // 37 is no multiple of the grid step, so the box lands where no earlier picture was drawn.
    t->X += 37;
    compare(*t, "moved");
}

TEST_F(Canvas, AddTableFromSQLiteReadsColumnsKeysAndJoins)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shop.db");
    {
        // The handle and the query live in this block because Qt wants no copy in use when the
        // named connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "canvas-setup");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE customers (id INTEGER PRIMARY KEY, name VARCHAR(40))"));
        ASSERT_TRUE(q.exec("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER REFERENCES "
                           "customers(id), total NUMERIC)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("canvas-setup");
    TDBConnection conn;
    conn.Params = QStringList{"DriverID=SQLite", "Database=" + path};
    ASSERT_TRUE(conn.Open());
    B.SetDialect(sdSQLite);
    // The blanks around the name are trimmed, as the stored name shows. customers goes in first,
    // so it is already there when the foreign key of orders looks for its table.
    const int c = C->AddTableFromConnection(&conn, "  customers ", QString(), -1, -1);
    ASSERT_GT(c, 0);
    const int o = C->AddTableFromConnection(&conn, "orders", QString(), -1, -1);
    const TQBTable *orders = B.FindTable(o);
    ASSERT_TRUE(orders);
    EXPECT_EQ(B.FindTable(c)->Name, "customers");
    // The columns come from the database, in place of the single ID field a plain AddTable gives.
    ASSERT_EQ(orders->Fields.size(), 3u);
    EXPECT_TRUE(orders->Fields[0].PrimaryKey);
    EXPECT_TRUE(orders->Fields[1].ForeignKey);
    EXPECT_EQ(B.FindTable(c)->Fields[1].Type, "VARCHAR(40)");
    ASSERT_EQ(B.Model.Relations.size(), 1u);
    // The relation runs from the table holding the foreign key, at customer_id, to the table it
    // references.
    EXPECT_EQ(B.Model.Relations[0]->FromTable, o);
    EXPECT_EQ(B.Model.Relations[0]->FromField, 1);
    EXPECT_EQ(B.Model.Relations[0]->ToTable, c);
    EXPECT_TRUE(B.GenerateSQL().contains(QStringLiteral("JOIN")));
    conn.Close();
    // With the connection closed the call reports -1 and adds nothing to look up.
    EXPECT_EQ(C->AddTableFromConnection(&conn, "orders", QString(), -1, -1), -1);
}

TEST_F(Canvas, AddTableRefusesBadNamesWithOneMessage)
{
    QStringList shown;
    // Answers message boxes with OK and keeps their text, so they can be counted afterwards.
    SetDialogHook([&](const TDialogRequest &r) {
        shown << r.Text;
        return TDialogAnswer{QMessageBox::Ok, {}};
    });
    EXPECT_EQ(C->AddTable("select", -1, -1), -1);
    EXPECT_EQ(C->AddTable("1abc", -1, -1), -1);
    EXPECT_EQ(C->AddTable("a b", -1, -1), -1);
    // A name that merely begins with a reserved word is accepted.
    EXPECT_GT(C->AddTable("Selects", -1, -1), 0);
    // One message for each refused name and none for the accepted one.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[1].contains("Name cannot start with a digit"));
    EXPECT_TRUE(shown[2].contains("Name contains invalid character ' '"));
    // Refused names leave no undo step; the single one belongs to "Selects".
    EXPECT_TRUE(B.UndoStates.size() == 1);
}

} // namespace

namespace {

// With the documents' own state JSON: a drag and a link are undone and redone by the keys.
TEST(CanvasUndo, KeysUndoAndRedoCanvasEdits)
{
    // Made without the fixture, so the builder keeps its own state hooks and undo can rebuild the
    // model.
    TOstrivel b;
    b.resize(1240, 700);
    b.show();
    b.SetLanguage(0);
    TQBCanvas &c = *b.Canvas;
    QImage img(b.size(), QImage::Format_RGB32);
    {
        QPainter p(&img);
        c.Paint(p);
    }
    // The id is kept and looked up again after each key, since undo and redo replace the node
    // objects.
    const int id = c.AddTable("ORDERS", 40, 40);
    QTest::mousePress(&b, Qt::LeftButton, Qt::NoModifier, QPoint(100, 85));
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 185), b.mapToGlobal(QPointF(300, 185)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&b, &move);
    QTest::mouseRelease(&b, Qt::LeftButton, Qt::NoModifier, QPoint(300, 185));
    // The pointer went 200 to the right, so 40 becomes 240.
    ASSERT_EQ(b.FindTable(id)->X, 240);
    QTest::keyClick(&b, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(b.FindTable(id));
    EXPECT_EQ(b.FindTable(id)->X, 40);
    EXPECT_EQ(b.SelectedNode, nullptr);  // pointers into the replaced model are dropped
    QTest::keyClick(&b, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(b.FindTable(id)->X, 240);
    QTest::keyClick(&b, Qt::Key_Z, Qt::ControlModifier);
    // The first undo takes back the drag, the second the adding of the table, which leaves the
    // diagram empty.
    QTest::keyClick(&b, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(b.Model.Nodes.empty());
}

} // namespace

// Line breaks in a sub-query's SQL or a note's text read as spaces in the box, so the words
// on either side of a break stay apart.
TEST_F(Canvas, BoxTextsShowLineBreaksAsSpaces)
{
    struct Case {
        const char *WithBreaks, *WithSpaces;
        bool Note;
    };
    const Case cases[] = {
        {"SELECT ID, SUM(T) AS TOT\nFROM ORDERS\r\nGROUP BY ID", "SELECT ID, SUM(T) AS TOT FROM ORDERS GROUP BY ID", false},
        {"first line\rsecond\tline", "first line second line", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.WithBreaks);
        // Adds the box, draws it alone and removes it again, so both texts are painted at the same
        // place in an otherwise equal image.
        auto paint = [&](const char *text) {
            const int id = c.Note ? C->AddAnnotation(text, 0x2A3A2A, 100, 100)
                                  : C->AddSubqueryNode(text, "sq", 100, 100);
            QImage img(B.size(), QImage::Format_RGB32);
            // Only the box is drawn, and a new QImage holds undefined pixels; without the fill two
            // equal boxes could compare as different.
            img.fill(Qt::black);
            {
                QPainter p(&img);
                p.setFont(C->BaseFont);
                C->DrawNode(p, *B.FindTable(id));
            }
            C->RemoveTable(id);
            return img;
        };
        // Compared pixel for pixel: "\r\n" has to become one space, not two, or the words after it
        // would shift.
        EXPECT_EQ(paint(c.WithBreaks), paint(c.WithSpaces));
    }
}

// On a control narrower than the button row the zoom controls cover the last buttons: a press
// on them zooms instead of running the hidden button, and no hidden button shows through.
TEST_F(Canvas, ZoomControlsCoverTheLastButtonsOnANarrowControl)
{
    const int W = B.width();
    ASSERT_LT(W, 1402); // the button row reaches x = 1402
    // Hits the minus control: one step down from 1.0.
    QTest::mouseClick(&B, Qt::LeftButton, Qt::NoModifier, QPoint(W - 160, 15));
    EXPECT_NEAR(B.Zoom, 0.9, 1e-9);
    // The plus control follows the label, so its place depends on the width of the text "90%" in
    // the label's font.
    const int tw = QFontMetrics(QFont(C->BaseFont.family(), 8)).horizontalAdvance(QStringLiteral("90%"));
    QTest::mouseClick(&B, Qt::LeftButton, Qt::NoModifier, QPoint(W - 134 + tw + 10, 15));
    QTest::mouseClick(&B, Qt::LeftButton, Qt::NoModifier, QPoint(W - 134 + tw + 10, 15));
    // Steps are added, not multiplied: 0.9 + 0.1 + 0.1 = 1.1, where factors of 1.1 would give
    // 1.089.
    EXPECT_NEAR(B.Zoom, 1.1, 1e-9);
    // Above the label's text, where a button's box would be drawn.
    EXPECT_EQ(Render().pixelColor(W - 120, 6), QColor(0x24, 0x1E, 0x1A));
}
