// Gestures and prompts of the canvas that end where they began change nothing, the undo
// history included.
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
    s.replace(QRegularExpression(QStringLiteral("\"nextID\":\\s*\\d+")), QStringLiteral("\"nextID\":0"));
    return s;
}

// The side panel's rows for the diagram of the fixture, every section open (unscrolled).
struct TPanelRows {
    int Nodes, Fields, GroupBy, Ctes;
    static constexpr int X = 1240 - 240 + 22;  // content column
    static constexpr int R = 1240;
    int Alias(int node) const { return 62 + 26 + 24 * node + 12; }
    int Field(int index) const { return 62 + 26 + 24 * Nodes + 26 + 24 * index + 12; }
    int GroupByTop() const { return 62 + 26 + 24 * Nodes + 26 + 24 * Fields; }
    int Having() const { return GroupByTop() + 26 + 24 * std::max(1, GroupBy) + 12; }
    int CteTop() const { return GroupByTop() + 26 + 24 * std::max(1, GroupBy) + 24; }
    int Cte(int i) const { return CteTop() + 26 + 38 * i + 19; }
    int AddCte() const { return CteTop() + 26 + 38 * Ctes + 12; }
    int OptionsTop() const { return CteTop() + 26 + 38 * Ctes + 24; }
    int Option(int k) const { return OptionsTop() + 26 + 24 * k + 12; }
    int Badges() const { return OptionsTop() + 196 + 12; }
    int WhereTop() const { return OptionsTop() + 222; }
    int WhereButtons() const { return WhereTop() + 26 + 24 + 12; }
    int WhereRow(int i) const { return WhereTop() + 74 + 24 * i + 12; }
};

struct CanvasEdits : ::testing::Test {
    std::unique_ptr<TOstrivel> Owner;
    TOstrivel *B = nullptr;
    int A = -1, Bn = -1, Note = -1, Sub = -1, Group = -1, Cond = -1;

    void SetUp() override
    {
        TQBCanvas::Confirm() = [](const QString &, const QString &) { return true; };
        SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::Ok, {}}; });
    }
    void TearDown() override
    {
        TQBCanvas::DialogRunner() = nullptr;
        TQBCanvas::MenuRunner() = nullptr;
        TQBCanvas::Confirm() = nullptr;
        SetDialogHook(nullptr);
    }

    // A(ID_A, NAME, AMOUNT) and B(ID_B, A_ID) joined ID_A = A_ID, a note, a sub-query, a CTE
    // and a WHERE group holding one condition; every panel section open.
    TCanvasDriver Build()
    {
        Owner = std::make_unique<TOstrivel>();
        B = Owner.get();
        B->resize(1240, 1100);
        B->show();
        B->SetLanguage(0);
        TCanvasDriver d{*B};
        A = d.C().AddTable("A", 40, 40);
        TQBTable *a = B->FindTable(A);
        a->Fields.emplace_back("NAME", "VARCHAR(20)", false, false);
        a->Fields.emplace_back("AMOUNT", "NUMERIC(10,2)", false, false);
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
        b->Fields[1].Aggregate = agCount;
        b->Fields[1].Alias = "CNT_A_ID";
        d.C().AddRelation(A, 0, Bn, 1, jtInner);
        Note = d.C().AddAnnotation("note", 0x2A3A2A, 40, 400);
        Sub = d.C().AddSubqueryNode("SELECT 1 AS X", "sq", 700, 40);
        d.C().AddCTE("C1", "SELECT 1", false);
        Group = B->AddWhereGroup(-1, wlAnd);
        auto c = std::make_unique<TWhereNode>();
        c->Id = B->TakeId();
        c->ParentId = Group;
        c->TableId = A;
        c->Field = "NAME";
        c->Value1 = "NAME";
        Cond = c->Id;
        B->Model.WhereNodes.push_back(std::move(c));
        B->SectionsOpen.fill(true);
        B->RefreshSQL();
        B->UndoStates.clear();
        B->UndoCaptions.clear();
        d.Render();  // the minimap and the panel know their places from the first paint on
        return d;
    }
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
    void Answer(const QString &text)
    {
        B->InputBox = [text](const QString &, const QString &, QString &v) {
            v = text;
            return true;
        };
    }
    void Pick(const QString &entry)
    {
        TQBCanvas::MenuRunner() = [entry](QMenu *menu, const QPoint &) { return MenuAction(menu, entry); };
    }
};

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
             d.Drag({220, RowY(40, 1)}, {450, RowY(40, 0)});
             d.Key(Qt::Key_Escape);
         }},
        {"the aggregate already set",
         [](auto &t, auto &d) {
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
             t.B->InputBox = [](const QString &, const QString &, QString &) { return false; };
             d.DoubleClick({100, RowY(40, 0)});
         }},
    };
    for (const auto &g : gestures) {
        SCOPED_TRACE(g.Gesture);
        TCanvasDriver d = Build();
        B->RedoStates = {B->GetStateJSON()};
        B->RedoCaptions = {"kept"};
        const QString before = Comparable(B->GetStateJSON());
        g.Run(*this, d);
        EXPECT_EQ(Comparable(B->GetStateJSON()), before);
        EXPECT_TRUE(B->UndoStates.isEmpty()) << B->UndoCaptions.join(" | ").toStdString();
        EXPECT_EQ(B->RedoCaptions, QStringList{"kept"});
        TQBCanvas::MenuRunner() = nullptr;
    }
}

} // namespace
