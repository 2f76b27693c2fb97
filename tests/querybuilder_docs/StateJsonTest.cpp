#include "DocsTestModel.h"
#include "TestSupport.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBDocuments.h"
#include "querybuilder/documents/QBStateJson.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace qv;

namespace {

QString Write(const TQBModel &m, const TQBStateView &v = {}) { return WriteDesignerState(m, v); }

// Reads a text into a builder and writes it again.
QString Rewrite(const QString &text)
{
    TOstrivel b;
    EXPECT_TRUE(b.LoadStateJSON(text)) << b.Documents->LastLoadError.toStdString();
    return b.GetStateJSON();
}

} // namespace

TEST(StateJsonWrite, EmptyDocumentIsTwelveFixedLines)
{
    TQBModel m;
    const QString expected = QStringLiteral(
        "{\n"
        "\"version\":6,\"panX\":0,\"panY\":0,\"zoom\":1.000000,\"nextID\":1,\n"
        "\"distinct\":false,\"useTop\":false,\"topCount\":100,\"having\":\"\",\"genWhere\":false,"
        "\"genOrderBy\":false,\"gbMode\":0,\"lockHint\":0,\"lockExtra\":\"\",\"tableHint\":\"\","
        "\"useOffset\":false,\"offsetRows\":0,\"useRet\":false,\"retCols\":\"*\",\n"
        "\"tables\":[\n"
        "],\n"
        "\"rels\":[\n"
        "],\n"
        "\"ctes\":[\n"
        "],\n"
        "\"where\":[\n"
        "]\n"
        "}");
    EXPECT_EQ(Write(m).toStdString(), expected.toStdString());
}

TEST(StateJsonWrite, FullDiagramMatchesGoldenFile)
{
    TQBModel m;
    docstest::BuildFullModel(m);
    TQBStateView v;
    v.PanX = -120;
    v.PanY = 35;
    v.Zoom = 0.75;
    v.GenWhere = true;
    v.GenOrderBy = true;
    qvtest::ExpectGolden(QStringLiteral("querybuilder_docs"), QStringLiteral("full_state.json"), Write(m, v));
}

TEST(StateJsonRoundTrip, GoldenFileRewritesByteIdentical)
{
    const QString golden = docstest::ReadData(QStringLiteral("full_state.json"));
    const QString once = Rewrite(golden);
    EXPECT_EQ(once.toStdString(), golden.toStdString());
    EXPECT_EQ(Rewrite(once).toStdString(), golden.toStdString());
}

TEST(StateJsonRoundTrip, KeepsComputedExpressionsProcedureCallsAndEveryText)
{
    TOstrivel b;
    ASSERT_TRUE(b.LoadStateJSON(docstest::ReadData(QStringLiteral("full_state.json"))));
    ASSERT_EQ(b.Model.Nodes.size(), 5u);
    const TQBTable &orders = *b.Model.Nodes[0];
    EXPECT_EQ(orders.Comment, "Orders \"open\" and closed\nsince 2020");
    EXPECT_EQ(orders.Fields[3].Wrapper, 2);
    EXPECT_EQ(orders.Fields[3].WrapperText, "'n/a'");
    EXPECT_EQ(orders.Fields[1].CaseBranches.size(), 2u);
    EXPECT_EQ(orders.Fields[1].CaseBranches[1].Then, "'closed \\ done'");
    EXPECT_EQ(orders.Fields[2].LeadLagOffset, 2);
    EXPECT_EQ(orders.Fields[2].Comment, QString::fromUtf8("Gross total in €"));
    EXPECT_TRUE(orders.Fields[4].CaseEnabled);
    EXPECT_TRUE(orders.Fields[4].CaseBase.isEmpty());
    EXPECT_EQ(b.Model.Nodes[1]->SubquerySQL, "SELECT \"CUSTOMER_ID\", SUM(TOTAL) AS T\r\nFROM ORDERS\tGROUP BY 1");
    EXPECT_EQ(b.Model.Nodes[2]->NoteText, QStringLiteral("Check the totals\nwith accounting \x01 ok"));
    EXPECT_EQ(b.Model.Nodes[3]->ProcedureCall, "EXECUTE GET_STOCK");
    EXPECT_EQ(b.Model.Nodes[3]->Caption, "GET_STOCK");
    EXPECT_EQ(b.Model.WhereNodes[2]->Value1, "C:\\path\\x%");
    EXPECT_EQ(b.Model.WhereNodes[1]->ParentId, b.Model.WhereNodes[0]->Id);
    EXPECT_EQ(b.Zoom, 0.75);
    EXPECT_TRUE(b.GenWhere());
    EXPECT_EQ(b.Model.NextId.load(), 14);
}

TEST(StateJsonWrite, ZoomIsSixDecimalsWhateverTheLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        double zoom;
        const char *text;
    } cases[] = {{1.0, "\"zoom\":1.000000,"}, {0.75, "\"zoom\":0.750000,"}, {1.2345678, "\"zoom\":1.234568,"},
                 {2.5, "\"zoom\":2.500000,"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TQBModel m;
        TQBStateView v;
        v.Zoom = c.zoom;
        EXPECT_TRUE(Write(m, v).contains(QLatin1String(c.text)));
    }
    QLocale::setDefault(saved);
}

TEST(StateJsonWrite, EscapesControlCharactersAndKeepsNonAscii)
{
    TQBModel m;
    auto n = std::make_unique<TQBTable>();
    n->Name = QString::fromUtf8("a\"b\\c\nd\re\tf\x1f g ü 表");
    m.Nodes.push_back(std::move(n));
    EXPECT_TRUE(Write(m).contains(QString::fromUtf8("\"name\":\"a\\\"b\\\\c\\nd\\re\\tf\\u001f g ü 表\"")));
}

TEST(StateJsonRead, MissingKeysGiveTheDefaults)
{
    TOstrivel b;
    b.PanX = 9;
    b.Zoom = 3.0;
    ASSERT_TRUE(b.LoadStateJSON(QStringLiteral(
        "{\"tables\":[{\"fields\":[{},{\"wf\":4},{\"ce\":true}]},7,{\"nt\":2}],"
        "\"rels\":[{}],\"ctes\":[{}],\"where\":[{}]}")));
    EXPECT_EQ(b.PanX, 0);
    EXPECT_EQ(b.Zoom, 1.0);
    EXPECT_EQ(b.SelectOptions().topCount, 100);
    EXPECT_EQ(b.SelectOptions().retCols, "*");
    ASSERT_EQ(b.Model.Nodes.size(), 2u);  // the number 7 is skipped
    const TQBTable &n = *b.Model.Nodes[0];
    EXPECT_EQ(n.Id, 0);
    EXPECT_EQ(n.X, 40);
    EXPECT_EQ(n.Y, 40);
    EXPECT_EQ(n.Width, 180);
    EXPECT_EQ(n.NoteColor, 0x2A3A2A);
    EXPECT_EQ(n.FoundField, -1);
    ASSERT_EQ(n.Fields.size(), 3u);
    EXPECT_TRUE(n.Fields[0].Selected);
    EXPECT_EQ(n.Fields[0].NtileCount, 4);
    EXPECT_EQ(n.Fields[0].LeadLagOffset, 1);
    EXPECT_EQ(n.Fields[1].WindowFunction, 4);
    EXPECT_EQ(n.Fields[1].NtileCount, 0);     // a window field without "wn"
    EXPECT_EQ(n.Fields[1].LeadLagOffset, 1);  // ... but its offset stays usable
    EXPECT_TRUE(n.Fields[2].CaseEnabled);
    EXPECT_TRUE(n.Fields[2].CaseBranches.empty());
    const TQBRelation &r = *b.Model.Relations[0];
    EXPECT_EQ(r.FromTable, 0);
    EXPECT_EQ(r.ToField, 0);
    const TWhereNode &w = *b.Model.WhereNodes[0];
    EXPECT_EQ(w.ParentId, -1);
    EXPECT_EQ(w.TableId, -1);
    EXPECT_TRUE(w.Enabled);
    EXPECT_FALSE(b.Model.Ctes[0]->Recursive);
}

TEST(StateJsonRead, KeyRulesAndRawControlCharacters)
{
    TOstrivel b;
    // First of two equal keys wins, other letter case is not the key, any version reads,
    // raw line breaks and tabs inside strings are kept.
    ASSERT_TRUE(b.LoadStateJSON(QStringLiteral(
        "{\"version\":3,\"tables\":[{\"id\":1,\"name\":\"A\",\"name\":\"B\",\"X\":500,\"sql\":\"x\ny\tz\r\"}]}")));
    const TQBTable &n = *b.Model.Nodes[0];
    EXPECT_EQ(n.Name, "A");
    EXPECT_EQ(n.X, 40);
    EXPECT_EQ(n.SubquerySQL, "x\ny\tz\r");
}

TEST(StateJsonRead, IdCounterNeverBelowHighestIdPlusOne)
{
    struct Case {
        const char *text;
        int nextId;
    } cases[] = {
        {"{\"nextID\":50,\"tables\":[{\"id\":7}]}", 50},
        {"{\"nextID\":3,\"tables\":[{\"id\":7}]}", 8},
        {"{\"tables\":[{\"id\":7}],\"where\":[{\"id\":12}]}", 13},
        {"{\"nextID\":2,\"rels\":[{\"id\":9}],\"ctes\":[{\"id\":4}]}", 10},
        {"{}", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TOstrivel b;
        ASSERT_TRUE(b.LoadStateJSON(QString::fromLatin1(c.text)));
        EXPECT_EQ(b.Model.NextId.load(), c.nextId);
    }
}

TEST(StateJsonRead, DamagedTextLeavesTheDocumentAndReportsFailure)
{
    const char *damaged[] = {
        "",
        "[]",
        "null",
        "{\"tables\":[{\"id\":1}",
        "{\"tables\":[{\"id\":\"one\"}]}",
        "{\"zoom\":true}",
        "{\"tables\":[{\"fields\":[{\"sel\":1}]}]}",
        "{\"having\":[1]}",
        "{} trailing",
    };
    for (const char *text : damaged) {
        TOstrivel b;
        ASSERT_TRUE(b.LoadStateJSON(docstest::ReadData(QStringLiteral("full_state.json"))));
        b.SelectedNode = b.Model.Nodes[0].get();
        const QString before = b.GetStateJSON();
        EXPECT_FALSE(b.LoadStateJSON(QString::fromLatin1(text))) << text;
        EXPECT_FALSE(b.Documents->LastLoadError.isEmpty()) << text;
        EXPECT_EQ(b.GetStateJSON(), before) << text;
        EXPECT_EQ(b.SelectedNode, b.Model.Nodes[0].get()) << text;
    }
}

TEST(StateJsonRead, ClearsSelectionAndSetsSwitchesWithoutRegenerating)
{
    TOstrivel b;
    ASSERT_TRUE(b.LoadStateJSON(docstest::ReadData(QStringLiteral("full_state.json"))));
    b.SelectedNode = b.Model.Nodes[1].get();
    b.SelectedRelation = b.Model.Relations[0].get();
    b.Selection = {1, 2};
    int refreshes = 0;
    b.OnSQLChanged = [&](QObject *, const QString &) { ++refreshes; };
    ASSERT_TRUE(b.LoadStateJSON(QStringLiteral("{\"genWhere\":true,\"genOrderBy\":true}")));
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(b.GenWhere());
    EXPECT_TRUE(b.GenOrderBy());
    EXPECT_EQ(b.SelectedNode, nullptr);
    EXPECT_EQ(b.SelectedRelation, nullptr);
    EXPECT_TRUE(b.Selection.empty());
    EXPECT_TRUE(b.Model.Nodes.empty());
}
