// The designer's joins: the type chosen for a further link between two boxes, the types
// each dialect offers, and join lines that stay visible where boxes cover them.
#include "CanvasDriver.h"
#include "JoinRows.h"
#include "TestSupport.h"

#include "platform/Dialogs.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qv;
using namespace cvtest;

namespace {

struct CanvasJoins : ::testing::Test {
    TOstrivel B;
    TCanvasDriver D{B};

    void SetUp() override
    {
        B.resize(1240, 700);
        B.show();
        B.SetLanguage(0);
        D.Render();
    }
    // A(ID_A, REGION) at 40,40 and B(ID_B, A_ID, REGION) at 400,40.
    std::pair<TQBTable *, TQBTable *> TwoTables()
    {
        TQBTable *a = B.FindTable(D.C().AddTable("A", 40, 40));
        a->Fields.emplace_back("REGION", "VARCHAR(2)", false, false);
        TQBTable *b = B.FindTable(D.C().AddTable("B", 400, 40));
        b->Fields.emplace_back("A_ID", "INTEGER", false, false);
        b->Fields.emplace_back("REGION", "VARCHAR(2)", false, false);
        for (TQBTable *t : {a, b})
            for (TQBField &f : t->Fields)
                f.Selected = false;
        a->Fields[0].Selected = true;
        B.RefreshSQL();
        return {a, b};
    }
    void Link(int fromRow, int toRow, int joinType)
    {
        D.Drag({220, RowY(40, fromRow)}, {450, RowY(40, toRow)});
        ASSERT_TRUE(B.Gestures().JoinPopupShown);
        ASSERT_TRUE(D.ChooseJoin(joinType)) << TQBCanvas::JoinTypeLabel(joinType).toStdString();
    }
};

// The links between two boxes are one join: its ON holds every link's condition and its type
// is the one chosen last, which the earlier links then show too.
TEST_F(CanvasJoins, AFurtherLinkGivesTheJoinTheTypeChosenForIt)
{
    const QString on = "\n  ON \"A\".\"ID_A\" = \"B\".\"A_ID\"\n  AND \"A\".\"REGION\" = \"B\".\"REGION\";";
    const struct {
        int First, Second;
        QString From;
    } cases[] = {
        {jtInner, jtLeft, "FROM \"A\"\nLEFT JOIN \"B\"" + on},
        {jtLeft, jtInner, "FROM \"A\"\nINNER JOIN \"B\"" + on},
        {jtInner, jtFull, "FROM \"A\"\nFULL JOIN \"B\"" + on},
        {jtRight, jtRight, "FROM \"A\"\nRIGHT JOIN \"B\"" + on},
        {jtLeft, jtCross, "FROM \"A\"\nCROSS JOIN \"B\";"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(TQBCanvas::JoinTypeLabel(c.Second).toStdString());
        B.ClearDiagram();
        TwoTables();
        Link(0, 1, c.First);
        Link(1, 2, c.Second);
        EXPECT_EQ(B.GenerateSQL(), "SELECT\n  \"A\".\"ID_A\"\n" + c.From);
        ASSERT_EQ(B.Model.Relations.size(), 2u);
        EXPECT_EQ(B.Model.Relations[0]->JoinType, c.Second);
        EXPECT_EQ(B.Model.Relations[1]->JoinType, c.Second);
        // One undo takes the second link away and gives the first its own type back.
        D.Key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(B.Model.Relations.size(), 1u);
        EXPECT_EQ(B.Model.Relations[0]->JoinType, c.First);
    }
}

// Links that differ in type (a file saved before) join with the newest one's type, and a
// link listed before the one that places the box still adds its condition.
TEST_F(CanvasJoins, StoredLinksOfTwoTypesAndEveryConditionOfAPair)
{
    auto [a, b] = TwoTables();
    D.C().AddRelation(a->Id, 0, b->Id, 1, jtInner);
    D.C().AddRelation(b->Id, 2, a->Id, 1, jtRight);
    EXPECT_EQ(B.GenerateSQL(), "SELECT\n  \"A\".\"ID_A\"\nFROM \"A\"\nRIGHT JOIN \"B\"\n  ON \"A\".\"ID_A\" = "
                               "\"B\".\"A_ID\"\n  AND \"A\".\"REGION\" = \"B\".\"REGION\";");

    // B-C listed first, then A-B, then B-C again: C is placed by the last link, both B-C
    // conditions go into its ON.
    B.ClearDiagram();
    std::tie(a, b) = TwoTables();
    TQBTable *c = B.FindTable(D.C().AddTable("C", 700, 40));
    c->Fields.emplace_back("REGION", "VARCHAR(2)", false, false);
    c->Fields[0].Selected = c->Fields[1].Selected = false;
    D.C().AddRelation(b->Id, 0, c->Id, 0, jtInner);
    D.C().AddRelation(a->Id, 0, b->Id, 1, jtInner);
    D.C().AddRelation(b->Id, 2, c->Id, 1, jtInner);
    EXPECT_EQ(B.GenerateSQL(), "SELECT\n  \"A\".\"ID_A\"\nFROM \"A\"\nINNER JOIN \"B\"\n  ON \"A\".\"ID_A\" = "
                               "\"B\".\"A_ID\"\nINNER JOIN \"C\"\n  ON \"B\".\"ID_B\" = \"C\".\"ID_C\"\n  AND "
                               "\"B\".\"REGION\" = \"C\".\"REGION\";");
}

TEST_F(CanvasJoins, TheChooserOffersTheTypesOfTheDialect)
{
    const QStringList every = {"INNER JOIN", "LEFT JOIN", "RIGHT JOIN", "FULL JOIN", "CROSS APPLY", "OUTER APPLY",
                               "JOIN LATERAL", "CROSS JOIN"};
    auto without = [&](QStringList names) {
        QStringList l = every;
        for (const QString &n : names)
            l.removeAll(n);
        return l;
    };
    const struct {
        TSQLDialect Dialect;
        QStringList Rows;
    } cases[] = {
        {sdFirebird, without({"CROSS APPLY", "OUTER APPLY"})},
        {sdInterBase, without({"CROSS APPLY", "OUTER APPLY", "JOIN LATERAL"})},
        {sdMySQL, without({"FULL JOIN", "CROSS APPLY", "OUTER APPLY", "JOIN LATERAL"})},
        {sdSQLServer, without({"JOIN LATERAL"})},
        {sdPostgreSQL, without({"CROSS APPLY", "OUTER APPLY"})},
        {sdOracle, every},
        {sdSQLite, without({"CROSS APPLY", "OUTER APPLY", "JOIN LATERAL"})},
        {sdStandard, without({"CROSS APPLY", "OUTER APPLY"})},
    };
    auto [a, b] = TwoTables();
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Dialect));
        B.SetDialect(c.Dialect);
        D.Drag({220, RowY(40, 0)}, {450, RowY(40, 1)});
        ASSERT_TRUE(B.Gestures().JoinPopupShown);
        QStringList rows;
        for (int t : D.C().ChooserJoinTypes)
            rows << TQBCanvas::JoinTypeLabel(t);
        EXPECT_EQ(rows, c.Rows);
        // The frame fits the rows; the last row is pressed and adds its type.
        const QRect r = B.Gestures().JoinPopupRect;
        EXPECT_EQ(r.bottom() - r.top(), 28 + 26 * int(rows.size()));
        EXPECT_EQ(D.C().JoinTypeChooserRowAt(r.left() + 40, r.top() + 22 + 26 * int(rows.size())), -1);
        D.Click({r.left() + 40, r.top() + 22 + 26 * int(rows.size()) - 1});
        EXPECT_FALSE(B.Gestures().JoinPopupShown);
        EXPECT_EQ(TQBCanvas::JoinTypeLabel(B.Model.Relations.back()->JoinType), rows.last());
    }
}

// Each offered type, given to a second link, runs on SQLite and returns its rows.
TEST_F(CanvasJoins, SecondLinkTypesRunOnSQLite)
{
    const QString path = qvtest::ScratchDir() + "/joins.db";
    QFile::remove(path);
    TDBConnection conn;
    conn.Params = QStringList{"DriverID=SQLite", "Database=" + path};
    ASSERT_TRUE(conn.Open());
    for (const QString &sql : JoinRowsSetup())
        ASSERT_TRUE(QSqlQuery(conn.Database()).exec(sql)) << sql.toStdString();
    B.SetDialect(sdSQLite);
    const std::vector<int> types = CheckedJoinTypes(sdSQLite);
    EXPECT_EQ(types.size(), 5u);
    for (int t : types) {
        SCOPED_TRACE(TQBCanvas::JoinTypeLabel(t).toStdString());
        CheckSecondLinkType(B, conn, t);
    }
    conn.Close();
}

// A join whose line runs under another box, or ends under one, still shows over it.
TEST_F(CanvasJoins, JoinLinesShowWhereBoxesCoverThem)
{
    auto [a, b] = TwoTables();
    b->X = 600;
    // C lies across the line between A and B, D over B's left edge where the line ends.
    TQBTable *c = B.FindTable(D.C().AddTable("C", 300, 20));
    c->Fields.emplace_back("X", "INTEGER", false, false);
    c->Fields.emplace_back("Y", "INTEGER", false, false);
    TQBTable *d = B.FindTable(D.C().AddTable("D", 560, 120));
    const int rel = D.C().AddRelation(a->Id, 0, b->Id, 1, jtInner);
    auto inside = [&](const QImage &with, const QImage &without, const TQBTable &box) {
        const QRect r(B.DiagramToScreenX(box.X) + 3, B.DiagramToScreenY(box.Y) + 3, box.Width - 6,
                      CanvasBoxHeight(box) - 6);
        int differ = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                differ += with.pixel(x, y) != without.pixel(x, y);
        return differ;
    };
    // The to end: where the line meets B, under D.
    const int endX = B.DiagramToScreenX(b->X), endY = D.C().FieldRowAnchorY(*b, 1);
    ASSERT_TRUE(QRect(B.DiagramToScreenX(d->X), B.DiagramToScreenY(d->Y), d->Width, CanvasBoxHeight(*d))
                    .contains(endX, endY));
    for (bool print : {false, true}) {
        SCOPED_TRACE(print ? "printed" : "on screen");
        auto render = [&] {
            if (!print)
                return D.Render();
            QImage img(B.size(), QImage::Format_RGB32);
            img.fill(Qt::black);
            QPainter p(&img);
            D.C().PaintDiagramTo(p, 0, 0, 1.0);
            return img;
        };
        const QImage with = render();
        auto saved = std::move(B.Model.Relations);
        B.Model.Relations.clear();
        const QImage without = render();
        B.Model.Relations = std::move(saved);
        EXPECT_GT(inside(with, without, *c), 20) << "the line over C";
        EXPECT_NE(with.pixel(endX + 2, endY), without.pixel(endX + 2, endY)) << "the end dot over D";
    }
    EXPECT_EQ(B.Model.Relations.size(), 1u);
    EXPECT_EQ(B.Model.Relations[0]->Id, rel);
}

} // namespace
