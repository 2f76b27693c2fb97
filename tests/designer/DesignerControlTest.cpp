// The designer control driven offscreen: geometry and hit tests on the sample,
// the mouse and keys, the dialogs, files, DDL import and undo.
#include "DesignerFixtures.h"
#include "TestSupport.h"

#include "designer/SchemaDesigner.h"
#include "designer/SchemaFile.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Drives a live TSchemaDesigner with synthetic mouse, key and wheel events and compares its
// schema, selection, zoom and pan with worked-out coordinates. Each test starts with the two-table
// sample in an 800 by 600 control. Changes counts the reports of a modified project, and Asked
// records the message requests, which the hook answers with Answer, so a test sets Answer before
// the action that asks. Edit dialogs go through the separate DialogRunner instead, filled by
// AnswerDialog. Both hooks outlive the fixture object, so TearDown has to clear them.
struct DesignerFixture : ::testing::Test {
    TSchemaDesigner D;
    int Changes = 0;
    QList<TDialogRequest> Asked;
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
    void SetUp() override
    {
        // Message texts are compared word for word in the tests, so the language is fixed before
        // anything can ask.
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        // The zoom and fit numbers in the tests derive from this size: the centre is 400, 300.
        D.resize(800, 600);
        D.OnSchemaChanged = [this] { ++Changes; };
        // The hook captures this fixture, so it must not remain installed once the test is over.
        SetDialogHook([this](const TDialogRequest &r) {
            Asked << r;
            TDialogAnswer a;
            a.Button = Answer;
            return a;
        });
    }
    void TearDown() override
    {
        SetDialogHook({});
        // The runner is reached through the class, not through D, so a leftover would answer
        // dialogs in the next test.
        TSchemaDesigner::DialogRunner() = {};
    }
    // button is the one that caused the event and held is the set that is down afterwards; a move
    // has no causing button, and a release no longer lists its own.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(at), QPointF(D.mapToGlobal(at)), button, held, mods);
        // sendEvent delivers at once, so the control has finished handling the event when the
        // helper returns and the test can read its state directly.
        QApplication::sendEvent(&D, &e);
    }
    void Click(QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, at, b, b);
        Mouse(QEvent::MouseButtonRelease, at, b, Qt::NoButton);
    }
    void Drag(QPoint from, QPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // One move carries the whole distance, so the control sees a single jump and not a path.
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void Wheel(QPoint at, int delta)
    {
        // The delta goes in as the vertical angle, where 120 is one notch of an ordinary wheel.
        QWheelEvent e(QPointF(at), QPointF(D.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&D, &e);
    }
    void Key(Qt::Key k) { QTest::keyClick(&D, k); }
    void MenuItem(const char *key)
    {
        // Items are found by object name, not by caption, so translated texts do not matter, and
        // they are triggered without the menu having to be open.
        for (QAction *a : D.PopupMenu()->actions())
            if (a->objectName() == QLatin1String(key))
                return a->trigger();
        ADD_FAILURE() << "no menu item " << key;
    }
    QStringList TableNames() const
    {
        QStringList out;
        for (const TSDTable &t : D.Schema().Tables)
            out << t.Name;
        return out;
    }
    // Answers the next designer dialog: fills edits by object name, then OK or Cancel.
    void AnswerDialog(std::map<QString, QString> edits, bool ok = true, std::map<QString, bool> boxes = {})
    {
        // The values are captured by copy because the runner is called after AnswerDialog has
        // returned. It stays installed and gives the same answer until it is replaced or TearDown
        // clears it.
        TSchemaDesigner::DialogRunner() = [=](QDialog *dlg) {
            // Each name is looked up first as a line edit and then as a combo box, so one map can
            // fill both kinds of field.
            for (const auto &[name, text] : edits) {
                if (auto *e = dlg->findChild<QLineEdit *>(name))
                    e->setText(text);
                else if (auto *c = dlg->findChild<QComboBox *>(name))
                    c->setCurrentText(text);
                else
                    ADD_FAILURE() << "no field " << name.toStdString();
            }
            for (const auto &[name, on] : boxes)
                dlg->findChild<QCheckBox *>(name)->setChecked(on);
            // The dialog is never shown: its result code is simply returned, as if the user had
            // pressed the button.
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }
};

} // namespace

TEST_F(DesignerFixture, SampleGeometryAndHitTests)
{
    // Customer is a 28 pixel header, four rows of 22 and a strip of 4: 28 + 88 + 4 = 120, hence 60
    // to 180. Order_ has five rows, so 28 + 110 + 4 = 142 and it ends at 202.
    EXPECT_EQ(D.TableRect(0), (TSDRect{50, 60, 250, 180}));
    EXPECT_EQ(D.TableRect(1), (TSDRect{340, 60, 540, 202}));
    // An anchor lies on the table's side at the middle of the row: for row 1 that is 60 + 28 + 22
    // + 11 = 121. The last argument picks the right side when true.
    EXPECT_EQ(D.ColumnAnchor(1, 1, false), QPoint(340, 121));
    EXPECT_EQ(D.ColumnAnchor(0, 0, true), QPoint(250, 99));
    EXPECT_EQ(D.TableAt(249, 179), 0);
    EXPECT_EQ(D.TableAt(250, 100), -1); // the right edge is outside
    // Row 2 starts at 60 + 28 + 44 = 132, so 133 is just inside it.
    EXPECT_EQ(D.ColumnAt(0, 60, 60 + 28 + 22 * 2 + 1), 2);
    EXPECT_EQ(D.ColumnAt(0, 60, 70), -1); // header
    EXPECT_EQ(D.ColumnAt(0, 60, 60 + 28 + 88), -1); // bottom strip
    // The hit segment runs anchor to anchor: 5 pixels off hits, 6 do not.
    EXPECT_EQ(D.ForeignKeyAt(295, 110), 0);
    // The key runs from 250, 99 to 340, 121, so its direction is 90, 22 and its middle is 295,
    // 110. Turning the direction by a right angle and dividing by the length gives the unit normal
    // n, along which the distance is measured.
    const double len = std::hypot(90.0, 22.0);
    const QPointF n(-22.0 / len, 90.0 / len);
    // After rounding, the tested point is 294, 115.
    EXPECT_EQ(D.ForeignKeyAt(int(std::lround(295 + 5 * n.x())), int(std::lround(110 + 5 * n.y()))), 0);
    // Seven pixels straight down is 7 * 0.971, about 6.8 pixels from the slanted line.
    EXPECT_EQ(D.ForeignKeyAt(295, 117), -1);
    // The bounds are the union of both tables, 50, 60 to 540, 202, widened by 20 on each side.
    EXPECT_EQ(D.SchemaBounds(), (TSDRect{30, 40, 560, 202 + 20}));
    EXPECT_TRUE(D.IsInMinimap(0, 0)); // before the first paint
    // grab() paints the control, and from then on the minimap has a real place in the lower right
    // corner, which the last two checks depend on.
    const QImage shot = D.grab().toImage();
    EXPECT_EQ(shot.pixelColor(150, 64), TColorToQColor(0x703020)); // Customer's header band
    EXPECT_EQ(shot.pixelColor(5, 5), TColorToQColor(0x0D1117));
    EXPECT_TRUE(D.IsInMinimap(790, 590));
    EXPECT_FALSE(D.IsInMinimap(789 - 180, 590));
}

TEST_F(DesignerFixture, ClickSelectsDragMovesAndUndoes)
{
    // 130 - 60 - 28 = 42 lies in the second row of 22, so the click selects column 1 along with
    // the table.
    Click({100, 130});
    EXPECT_EQ(D.SelectedTable(), 0);
    EXPECT_EQ(D.SelectedColumn(), 1);
    EXPECT_EQ(Changes, 0) << "a plain click does not modify the project";
    EXPECT_FALSE(D.CanUndo());
    // The pointer moves by 30, 20, and the table goes from 50, 60 to 80, 80. The whole drag is one
    // change and one undo step.
    Drag({100, 130}, {130, 150});
    EXPECT_EQ(QPoint(D.Schema().Tables[0].X, D.Schema().Tables[0].Y), QPoint(80, 80));
    EXPECT_EQ(Changes, 1);
    D.Undo();
    EXPECT_EQ(QPoint(D.Schema().Tables[0].X, D.Schema().Tables[0].Y), QPoint(50, 60));
    D.Redo();
    EXPECT_EQ(D.Schema().Tables[0].X, 80);

    // Alt pans instead of dragging; a right press on empty canvas pans too.
    Mouse(QEvent::MouseButtonPress, {100, 130}, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    // The press is on the table, now at 80, 80, yet Alt wins over dragging: the pan grows by 10,
    // 10 and the table keeps its model position.
    Mouse(QEvent::MouseMove, {110, 140}, Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
    Mouse(QEvent::MouseButtonRelease, {110, 140}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(QPoint(D.PanX(), D.PanY()), QPoint(10, 10));
    EXPECT_EQ(D.Schema().Tables[0].X, 80);
    Mouse(QEvent::MouseButtonPress, {700, 300}, Qt::RightButton, Qt::RightButton);
    // Ten pixels to the left take the horizontal pan from 10 back to 0. Because the pointer moved
    // while the button was down, the release opens no menu.
    Mouse(QEvent::MouseMove, {690, 300}, Qt::NoButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, {690, 300}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(D.PanX(), 0);
    EXPECT_FALSE(D.PopupMenu()->isVisible());
}

TEST_F(DesignerFixture, AddTablesAndDrawAForeignKey)
{
    D.AddTable(QStringLiteral("NewTable"));
    // t refers into the live table list, so it is read before the next table is added, which may
    // move the elements.
    const TSDTable &t = D.Schema().Tables[2];
    EXPECT_EQ(QPoint(t.X, t.Y), QPoint(100, 100));
    ASSERT_EQ(t.Columns.size(), 1);
    EXPECT_TRUE(t.Columns[0].PrimaryKey && t.Columns[0].AutoIncrement && !t.Columns[0].Nullable);
    EXPECT_EQ(D.SelectedTable(), 2);
    EXPECT_EQ(Changes, 1);

    // Double-click on empty canvas: Table4, its header under the pointer.
    D.resize(1200, 900);
    // The point lies outside the former 800 by 600 only in spirit of room: the new table is placed
    // 100 to the left of the pointer and 14 above it, half its width and half the header, which
    // gives 600, 386.
    QTest::mouseDClick(&D, Qt::LeftButton, Qt::NoModifier, QPoint(700, 400));
    ASSERT_EQ(D.Schema().Tables.size(), 4);
    EXPECT_EQ(D.Schema().Tables[3].Name, QStringLiteral("Table4"));
    EXPECT_EQ(QPoint(D.Schema().Tables[3].X, D.Schema().Tables[3].Y), QPoint(600, 386));

    // Draw FK from Order_ to Customer by the menu: the first key columns of both.
    Click({400, 70}, Qt::RightButton);
    EXPECT_EQ(D.SelectedTable(), 1);
    MenuItem("sd.cm.draw_fk");
    // Triggering the action does not close the menu that the right click opened. It is hidden here
    // so that the later visibility check speaks only of the click on the target.
    D.PopupMenu()->hide();
    EXPECT_TRUE(D.DrawingFK());
    ASSERT_FALSE(Asked.isEmpty());
    EXPECT_EQ(Asked.last().Text, QStringLiteral("Click the target table to create the FK.\nPress ESC to cancel."));
    Click({100, 70}, Qt::RightButton);
    EXPECT_FALSE(D.DrawingFK());
    ASSERT_EQ(D.Schema().ForeignKeys.size(), 2);
    const TSDForeignKey &k = D.Schema().ForeignKeys[1];
    // The name is fk_, the source, an underscore and the target; the source name itself ends in an
    // underscore, hence the two in a row.
    EXPECT_EQ(k.Name, QStringLiteral("fk_Order__Customer"));
    EXPECT_EQ(k.SourceColumns, QStringList{"id"});
    EXPECT_EQ(k.TargetColumns, QStringList{"id"});
    EXPECT_FALSE(D.PopupMenu()->isVisible()) << "the drawing press opens no menu";

    // Escape ends drawing without a key; StartDrawFK without selection only tells the user.
    D.StartDrawFK();
    Key(Qt::Key_Escape);
    EXPECT_FALSE(D.DrawingFK());
    // A click on empty canvas clears the selection, so the next StartDrawFK has no source table.
    Click({700, 50});
    // The count is taken first so that exactly one new message can be proved.
    const int asked = int(Asked.size());
    D.StartDrawFK();
    EXPECT_FALSE(D.DrawingFK());
    EXPECT_EQ(Asked.size(), asked + 1);
    EXPECT_EQ(D.Schema().ForeignKeys.size(), 2);
}

TEST_F(DesignerFixture, ZoomKeepsItsPoints)
{
    D.ZoomIn();
    EXPECT_DOUBLE_EQ(D.Zoom(), 1.2);
    // Zooming in keeps the centre of the control still: 400 - 400 * 1.2 = -80 and 300 - 300 * 1.2
    // = -60.
    EXPECT_EQ(QPoint(D.PanX(), D.PanY()), QPoint(-80, -60));
    D.ZoomOut();
    EXPECT_DOUBLE_EQ(D.Zoom(), 1.0);
    EXPECT_EQ(QPoint(D.PanX(), D.PanY()), QPoint(0, 0));
    // Eight steps would give 1.2 to the eighth, about 4.3, so the upper limit of 4 takes effect.
    for (int i = 0; i < 8; ++i)
        D.ZoomIn();
    EXPECT_DOUBLE_EQ(D.Zoom(), 4.0);

    D.SetZoom(1.0);
    // The model point under the pointer should survive the zoom. Model points are whole numbers,
    // so a difference of one is allowed.
    const QPoint before = D.ScreenToModel(300, 200);
    Wheel({300, 200}, 120);
    EXPECT_NEAR(D.Zoom(), 1.1, 1e-9);
    const QPoint after = D.ScreenToModel(300, 200);
    EXPECT_LE(std::abs(after.x() - before.x()), 1);
    EXPECT_LE(std::abs(after.y() - before.y()), 1);
    // A delta of two notches still divides by 1.1 just once, which brings the zoom from 1.1 back
    // to 1.
    Wheel({300, 200}, -240);
    EXPECT_NEAR(D.Zoom(), 1.0, 1e-9) << "one step per message";
    // Twenty steps down would reach about 0.15, so the zoom stops at the lower limit of 0.2.
    for (int i = 0; i < 20; ++i)
        Wheel({300, 200}, -120);
    EXPECT_DOUBLE_EQ(D.Zoom(), 0.2);
    // Zooming and panning are view state and must not mark the project as modified.
    EXPECT_EQ(Changes, 0);
}

TEST_F(DesignerFixture, ZoomToFitFramesTheTablesWhereverTheyAre)
{
    TSDSchema s = DesignerSampleSchema();
    s.Tables[0].X = 40;
    s.Tables[0].Y = 40;
    s.Tables[0].Width = 220;
    s.Tables[0].Columns.resize(3);
    s.Tables[1].X = 300;
    s.Tables[1].Y = 40;
    s.Tables[1].Width = 220;
    s.Tables[1].Columns.resize(2);
    D.SetSchema(s);
    D.ZoomToFit();
    // The tables span 40 to 520, counted as 481 pixels, and a margin of 20 on both sides leaves
    // 760 of the 800. Three rows are only 98 high, so the width decides the zoom.
    EXPECT_NEAR(D.Zoom(), 760.0 / 481.0, 1e-9);
    // Far from the origin the corner of the tables still comes to 20, 20.
    for (TSDTable &t : s.Tables)
        t.X += 5000, t.Y += 3000;
    D.SetSchema(s);
    for (int i = 0; i < s.Tables.size(); ++i) { // SetSchema lays out; put them back far away
        D.Undo();
        break;
    }
    TSDSchema far = s;
    QString error;
    // Loading JSON keeps the stored coordinates, so the tables really are at 5040, 3040 when the
    // fit is computed.
    ASSERT_TRUE(D.LoadFromJSON(SchemaToJSON(far), &error)) << error.toStdString();
    D.ZoomToFit();
    EXPECT_EQ(D.ModelToScreen(5040, 3040), QPoint(20, 20));
    // TableRect answers in screen coordinates: the right edge comes to about 20 + 480 * 1.58 =
    // 778.
    const TSDRect r = D.TableRect(1);
    EXPECT_LE(r.Right, 800 - 20 + 1);
}

TEST_F(DesignerFixture, DeleteWithKeysAndMenu)
{
    Click({100, 100}); // Customer
    // The click also selected row 0, yet the Delete key removes the whole table, and the key that
    // referenced it goes too.
    Key(Qt::Key_Delete);
    EXPECT_EQ(TableNames(), QStringList{"Order_"});
    EXPECT_TRUE(D.Schema().ForeignKeys.isEmpty());
    EXPECT_EQ(Changes, 1);
    // Table and foreign key come back together in one undo step.
    D.Undo();
    EXPECT_EQ(TableNames(), (QStringList{"Customer", "Order_"}));
    EXPECT_EQ(D.Schema().ForeignKeys.size(), 1);

    // Deleting a column that a key names takes the key with it, after the question.
    Click({100, 100}, Qt::RightButton); // Customer, row 0: id
    Answer = QMessageBox::No;
    // Answering No leaves the selection as it was, so the same menu item can be triggered again
    // without another click.
    MenuItem("sd.cm.delete_col");
    EXPECT_EQ(D.Schema().Tables[0].Columns.size(), 4);
    EXPECT_EQ(Asked.last().Text, QStringLiteral("Delete column \"id\"?"));
    Answer = QMessageBox::Yes;
    MenuItem("sd.cm.delete_col");
    EXPECT_EQ(D.Schema().Tables[0].Columns.size(), 3);
    EXPECT_TRUE(D.Schema().ForeignKeys.isEmpty());
    // The undo also restores the foreign key, whose line the next click needs.
    D.Undo();

    // A click on the key line selects it; Delete removes it alone.
    Click({295, 110});
    EXPECT_EQ(D.SelectedFK(), 0);
    D.DeleteSelected();
    EXPECT_TRUE(D.Schema().ForeignKeys.isEmpty());
    EXPECT_EQ(TableNames().size(), 2);
    // With nothing selected, deletion must neither report a change nor alter the schema.
    const int changes = Changes;
    D.DeleteSelected(); // nothing selected
    EXPECT_EQ(Changes, changes);
}

TEST_F(DesignerFixture, ColumnDialog)
{
    Click({100, 70}, Qt::RightButton); // header: no column selected
    // An empty map accepts the dialog with its defaults, which describe the new column appended
    // below.
    AnswerDialog({});
    MenuItem("sd.cm.edit_col");
    const TSDColumn &added = D.Schema().Tables[0].Columns.last();
    EXPECT_EQ(added.Name, QStringLiteral("new_column"));
    EXPECT_EQ(added.Type, ctVarChar);
    EXPECT_EQ(added.Length, 100);
    EXPECT_TRUE(added.Nullable);

    // The name is trimmed, an empty length falls back to 255, and a negative scale is accepted as
    // typed.
    AnswerDialog({{"name", "  amount  "}, {"type", "DECIMAL"}, {"len", ""}, {"prec", "12"}, {"scale", "-5"}},
                 true, {{"nullable", false}, {"unique", true}});
    D.ShowColumnDialog(0, 1);
    const TSDColumn &edited = D.Schema().Tables[0].Columns[1];
    EXPECT_EQ(edited.Name, QStringLiteral("amount"));
    EXPECT_EQ(edited.Type, ctDecimal);
    EXPECT_EQ(edited.Length, 255);
    EXPECT_EQ(edited.Precision, 12);
    EXPECT_EQ(edited.Scale, -5);
    EXPECT_FALSE(edited.Nullable);
    EXPECT_TRUE(edited.Unique);

    // This is a copy, so later edits of the live schema cannot change what they are compared with.
    const TSDSchema before = D.Schema();
    // A blank name and a length that is not a whole number each reject the entire edit, even
    // though the dialog itself was accepted.
    for (const auto &fields : {std::map<QString, QString>{{"name", "   "}}, std::map<QString, QString>{{"len", "1.5"}}}) {
        SCOPED_TRACE(fields.begin()->first.toStdString());
        AnswerDialog(fields);
        D.ShowColumnDialog(0, 2);
        EXPECT_EQ(D.Schema(), before);
    }
    // Here the field is valid and only Cancel keeps it from being applied.
    AnswerDialog({{"name", "zzz"}}, false);
    D.ShowColumnDialog(0, 2);
    EXPECT_EQ(D.Schema(), before);
}

TEST_F(DesignerFixture, RenamingATableFollowsOnlyItsOwnKeys)
{
    TSDSchema s = DesignerSampleSchema();
    TSDTable other;
    other.Name = QStringLiteral("Audit");
    other.Columns = {Col(QStringLiteral("customer_id"), ctInteger)}; // looks alike, references nothing
    s.Tables << other;
    TSDForeignKey k;
    k.Name = QStringLiteral("fk_Order__Customer");
    k.SourceTable = QStringLiteral("Order_");
    k.SourceColumns = {QStringLiteral("customer_id")};
    k.TargetTable = QStringLiteral("Customer");
    // The target column carries the same name as the source column, which shows that only the
    // source side of a key is renamed.
    k.TargetColumns = {QStringLiteral("customer_id")};
    s.ForeignKeys << k;
    D.SetSchema(s);
    AnswerDialog({{"name", "Client"}});
    D.ShowTableDialog(0);
    const TSDSchema &r = D.Schema();
    EXPECT_EQ(r.Tables[0].Name, QStringLiteral("Client"));
    EXPECT_EQ(r.ForeignKeys[0].Name, QStringLiteral("fk_order_customer")); // lower-case customer is not Customer
    EXPECT_EQ(r.ForeignKeys[0].TargetTable, QStringLiteral("Client"));
    EXPECT_EQ(r.ForeignKeys[1].Name, QStringLiteral("fk_Order__Client"));
    // The source column customer_id matches the table name without regard to case and becomes
    // Client_id, while the replacement in a key's name is exact about case.
    EXPECT_EQ(r.ForeignKeys[1].SourceColumns, QStringList{"Client_id"});
    EXPECT_EQ(r.ForeignKeys[1].TargetColumns, QStringList{"customer_id"});
    EXPECT_EQ(r.Tables[1].Columns[1].Name, QStringLiteral("Client_id"));
    // No key uses the Audit column, so its similar name is not enough to rename it.
    EXPECT_EQ(r.Tables[2].Columns[0].Name, QStringLiteral("customer_id"));
    // The table, the key names and the column all change within a single reported change.
    EXPECT_EQ(Changes, 1);
    D.Undo();
    EXPECT_EQ(D.Schema().Tables[0].Name, QStringLiteral("Customer"));
}

TEST_F(DesignerFixture, FilesKeepPositionsAndRefuseDamage)
{
    const QString path = ScratchDir() + QStringLiteral("/d.sdschema");
    Drag({100, 130}, {130, 150});
    QString error;
    ASSERT_TRUE(D.SaveToFile(path, &error)) << error.toStdString();
    QFile f(path);
    // The file is opened without text mode, so the line ends are read exactly as written.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // The file starts with the UTF-8 byte order mark and uses CR LF line ends, the last line
    // included.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF{\r\n"));
    EXPECT_TRUE(bytes.endsWith("}\r\n"));

    TSchemaDesigner other;
    other.resize(800, 600);
    ASSERT_TRUE(other.LoadFromFile(path, &error)) << error.toStdString();
    // The position after the drag, not the sample's own, must come back.
    EXPECT_EQ(QPoint(other.Schema().Tables[0].X, other.Schema().Tables[0].Y), QPoint(80, 80));
    EXPECT_EQ(other.Schema().Tables[0].Width, 200);

    // Cut short, not JSON, a number too large or a member of another type: refused, the design as it was.
    const TSDSchema before = other.Schema();
    // Each case pairs damaged file content with a fragment its error must contain. Elements are
    // counted from one in the messages: tables[1] is the first table.
    struct Bad {
        QByteArray Data;
        const char *Reason;
    } bad[] = {{bytes.left(bytes.size() / 2), "at character"},
               {QByteArray("\xEF\xBB\xBF\xFF\xFE garbage"), "at character"},
               {QByteArray("{\"tables\":[{\"name\":\"A\",\"x\":99999999999}]}"), "99999999999"},
               {QByteArray("{\"tables\":\"x\"}"), "the member tables is not of the expected type"},
               {QByteArray("{\"tables\":[{\"name\":7}]}"), "the member tables[1].name is not"}};
    for (const Bad &b : bad) {
        QFile w(path);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(b.Data);
        w.close();
        // Clearing the text makes sure the fragment comes from this load and not from the one
        // before.
        error.clear();
        EXPECT_FALSE(other.LoadFromFile(path, &error));
        EXPECT_TRUE(error.contains(QLatin1String(b.Reason))) << error.toStdString();
        // A refused file must leave nothing half loaded, so the whole schema is compared and not
        // just a count.
        EXPECT_EQ(other.Schema(), before);
    }
    EXPECT_FALSE(other.LoadFromFile(ScratchDir() + QStringLiteral("/missing.sdschema"), &error));
    EXPECT_FALSE(other.SaveToFile(ScratchDir() + QStringLiteral("/no/such/dir/x.sdschema"), &error));
    EXPECT_EQ(other.Schema(), before);
}

TEST_F(DesignerFixture, ImportDDLReplacesUndoably)
{
    Click({100, 100});
    // Text without any table is refused before anything is touched: selection, tables and change
    // count stay.
    EXPECT_FALSE(D.ImportDDL(QStringLiteral("SELECT 1;")));
    EXPECT_EQ(D.SelectedTable(), 0);
    EXPECT_EQ(TableNames(), (QStringList{"Customer", "Order_"}));
    EXPECT_EQ(Changes, 0);
    ASSERT_TRUE(D.ImportDDL(QStringLiteral("CREATE TABLE a (id INT PRIMARY KEY); CREATE TABLE b (x INT REFERENCES a(id));")));
    EXPECT_EQ(TableNames(), (QStringList{"a", "b"}));
    // Imported tables are laid out afresh, the second one 260 to the right of the first at 40, 40.
    EXPECT_EQ(QPoint(D.Schema().Tables[1].X, D.Schema().Tables[1].Y), QPoint(300, 40));
    EXPECT_EQ(D.Schema().ForeignKeys.size(), 1);
    // The old selection was an index into the replaced tables, so it is cleared.
    EXPECT_EQ(D.SelectedTable(), -1);
    EXPECT_EQ(Changes, 1);
    D.Undo();
    EXPECT_EQ(TableNames(), (QStringList{"Customer", "Order_"}));
    // One undo brings back the former tables with their positions.
    EXPECT_EQ(D.Schema().Tables[0].X, 50);
}

TEST_F(DesignerFixture, GenerateDDLGoesToTheClipboard)
{
    int generated = 0;
    D.OnDDLGenerated = [&] { ++generated; };
    // The generated text is standard SQL all the same: the menu item does not follow the dialect
    // set here.
    D.SetDialect(sdOracle);
    MenuItem("sd.cm.gen_ddl");
    EXPECT_EQ(generated, 1);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("-- Dialetto: Standard SQL")));
    EXPECT_TRUE(Asked.last().Text.endsWith(QStringLiteral("Dialect: Standard")));
    QString json;
    bool refine = false;
    D.OnAIRequest = [&](bool r, const QString &j) {
        refine = r;
        json = j;
    };
    MenuItem("sd.cm.ai_refine");
    EXPECT_TRUE(refine);
    // The request carries the same JSON that ToJSON gives for the current schema.
    EXPECT_EQ(json, D.ToJSON());
}
