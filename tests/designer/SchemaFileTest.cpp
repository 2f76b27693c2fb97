// The .sdschema text: the writer's fixed layout, what the reader makes of
// reordered and sparse texts, and the refusals that keep a design untouched.
#include "DesignerFixtures.h"
#include "TestSupport.h"

#include "designer/SchemaFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Writes schemas with SchemaToJSON, reads them back with SchemaFromJSON and compares whole
// structures, so that a field lost or altered on the way shows as an inequality. Read() takes the
// texts that must be accepted, and AsStored() levels the expected side first. Where SchemaFromJSON
// must refuse, it gets a filled schema that is compared with a new sample afterwards, which would
// reveal a partial write. Layout is checked apart from that, against a golden file and literal
// fragments, since a round trip alone would not notice a changed layout.
TSDSchema ExampleSchema()
{
    // The right-hand lists below are built before they are assigned, so they may read from the
    // list they replace. Afterwards the indexes have moved: Columns[1] of the first table is the
    // sample's Columns[2], and Columns[2] of the second is its Columns[3].
    TSDSchema s = DesignerSampleSchema();
    s.Tables[0].X = 40;
    s.Tables[0].Y = 40;
    s.Tables[0].Width = 220;
    s.Tables[0].Columns = {s.Tables[0].Columns[0], s.Tables[0].Columns[2]};
    s.Tables[0].Columns[1].Length = 255;
    s.Tables[1].X = 300;
    s.Tables[1].Y = 40;
    s.Tables[1].Width = 220;
    s.Tables[1].Collapsed = true;
    s.Tables[1].Columns = {s.Tables[1].Columns[0], s.Tables[1].Columns[1], s.Tables[1].Columns[3]};
    return s;
}

// What survives the file: the colour is not stored.
TSDSchema AsStored(TSDSchema s)
{
    // s is a copy, so the caller's colours stay. The reader leaves a table at the default colour,
    // hence the expected side is set to it.
    for (TSDTable &t : s.Tables)
        t.Color = SDDefaultTableColor;
    return s;
}

TSDSchema Read(const QString &text)
{
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning
    // void. After a refusal the test is marked as failed but goes on with s as it stands, so
    // callers that index into the result assert its size first where it is in doubt.
    TSDSchema s;
    EXPECT_TRUE(SchemaFromJSON(s, text));
    return s;
}

} // namespace

TEST(SchemaFile, WriterLayout)
{
    ExpectGolden(QStringLiteral("designer"), QStringLiteral("example.sdschema"), SchemaToJSON(ExampleSchema()));
    TSDSchema empty;
    empty.Name = QStringLiteral("Schema");
    // An empty list still opens and closes on lines of its own, line ends are CRLF, and nothing
    // follows the last brace.
    EXPECT_EQ(SchemaToJSON(empty), QStringLiteral("{\r\n  \"name\": \"Schema\",\r\n  \"tables\": [\r\n  ],\r\n  \"fkeys\": [\r\n  ]\r\n}"));
}

TEST(SchemaFile, RoundTripKeepsEveryStoredField)
{
    for (const TSDSchema &s : {ExampleSchema(), RichSchema(), WideSchema(12)}) {
        const TSDSchema back = Read(SchemaToJSON(s));
        EXPECT_EQ(back, AsStored(s)) << s.Name.toStdString();
    }
}

TEST(SchemaFile, TextsAreEscapedIntoValidJson)
{
    TSDSchema s = ExampleSchema();
    const QString tricky = QStringLiteral("line\nbreak\rret\ttab \\ back \"quote\" ") + QChar(1) + QStringLiteral(" {brace ]bracket");
    s.Tables[0].Comment = tricky;
    // The brackets in these texts have no partner. A reader that looked for the end of an object
    // or list by counting them, without minding quotes, would stop in the wrong place.
    s.Tables[0].Columns[0].Check = QStringLiteral("a{");
    s.ForeignKeys[0].SourceColumns = {QStringLiteral("odd]name"), QStringLiteral("b")};
    const QString text = SchemaToJSON(s);
    EXPECT_TRUE(text.contains(QStringLiteral("\"line\\nbreak\\rret\\ttab \\\\ back \\\"quote\\\" \\u0001 {brace ]bracket\"")));
    QJsonParseError pe;
    // Qt's parser judges the text independently: an escaping mistake made alike by the writer and
    // the reader would still pass the round trip below.
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &pe);
    ASSERT_EQ(pe.error, QJsonParseError::NoError) << pe.errorString().toStdString();
    EXPECT_EQ(doc[QStringLiteral("tables")][0][QStringLiteral("comment")].toString(), tricky);
    EXPECT_EQ(Read(text), AsStored(s));
}

TEST(SchemaFile, MembersInAnyOrderAreReadByName)
{
    // The same files as a JSON tool writes them back: members sorted, other blanks.
    for (const TSDSchema &s : {ExampleSchema(), RichSchema(), WideSchema(12)}) {
        SCOPED_TRACE(s.Name.toStdString());
        const QByteArray sorted = QJsonDocument::fromJson(SchemaToJSON(s).toUtf8()).toJson(QJsonDocument::Compact);
        ASSERT_TRUE(sorted.startsWith("{\"fkeys\":")); // the schema's "name" now stands after every nested one
        EXPECT_EQ(Read(QString::fromUtf8(sorted)), AsStored(s));
    }
}

TEST(SchemaFile, MissingMembersTakeTheirDefaults)
{
    // Entries without a name are dropped: the fourth column, the second table, the key that has
    // only "src" and the key whose name is empty. One table, three columns and one key remain. Two
    // columns are called "type" and "comment", so a value that equals a member's name must not be
    // taken for that member.
    const TSDSchema odd = Read(QStringLiteral(
        "{ \"tables\": [ { \"x\": -20, \"name\": \"T\", \"columns\": ["
        "{ \"type\": \"INT4\", \"len\": null, \"name\": \"type\", \"nullable\": false, \"unique\": true },"
        "{ \"name\": \"comment\", \"type\": \"serial\", \"custom\": \"SERIAL\", \"comment\": \"c\", \"prec\": 12.0 },"
        "{ \"name\": \"plain\" }, { \"type\": \"integer\" } ] }, { \"columns\": [] } ],"
        "\"fkeys\": [ { \"src\": \"T\" }, { \"name\": \"\" }, { \"name\": \"k\", \"on_delete\": \"SET_NULL\", \"src_cols\": [\"a\", \"b\"] } ] }"));
    EXPECT_EQ(odd.Name, QStringLiteral("Schema")); // no "name" of its own: a nested one is not the schema's
    ASSERT_EQ(odd.Tables.size(), 1);
    const TSDTable &t = odd.Tables[0];
    EXPECT_EQ(t.Name, QStringLiteral("T"));
    EXPECT_EQ(t.X, -20);
    // The reader's own default for a missing "y"; a newly made TSDTable starts at 80 instead.
    EXPECT_EQ(t.Y, 100);
    ASSERT_EQ(t.Columns.size(), 3);
    EXPECT_EQ(t.Columns[0].Name, QStringLiteral("type"));
    EXPECT_EQ(t.Columns[0].Type, ctInteger);
    EXPECT_EQ(t.Columns[0].Length, 255); // null, as a missing member
    EXPECT_FALSE(t.Columns[0].Nullable);
    EXPECT_TRUE(t.Columns[0].Unique);
    // "serial" is no type name the model knows, so the column becomes a custom one and its text
    // comes from "custom".
    EXPECT_EQ(t.Columns[1].Type, ctCustom);
    EXPECT_EQ(t.Columns[1].CustomType, QStringLiteral("SERIAL"));
    EXPECT_EQ(t.Columns[1].Comment, QStringLiteral("c"));
    // Written as 12.0 in the text: a number without a fractional part counts as an integer.
    EXPECT_EQ(t.Columns[1].Precision, 12);
    EXPECT_TRUE(t.Columns[2].Nullable); // no "nullable": as a new column
    ASSERT_EQ(odd.ForeignKeys.size(), 1);
    EXPECT_EQ(odd.ForeignKeys[0].OnDelete, faSetNull);
    EXPECT_EQ(odd.ForeignKeys[0].SourceColumns, (QStringList{"a", "b"}));
}

// A member of another type than the program writes refuses the text, naming the member;
// the design stays as it was.
TEST(SchemaFile, MembersOfAnotherTypeAreRefused)
{
    // Member is the path expected in error.Detail. Its positions count from 1, unlike the indexes
    // in C++: in [{"name":"c"},7] the 7 is columns[2].
    struct Case { const char *Text, *Member; };
    const Case cases[] = {
        {R"({"tables":"x"})", "tables"},
        {R"({"name":["S"],"tables":[]})", "name"},
        {R"({"tables":[{"name":5}]})", "tables[1].name"},
        {R"({"tables":[7]})", "tables[1]"},
        {R"({"tables":[{"name":"A"},{"name":"B","x":"10"}]})", "tables[2].x"},
        {R"({"tables":[{"name":"A","collapsed":"yes"}]})", "tables[1].collapsed"},
        {R"({"tables":[{"name":"A","columns":{"name":"c"}}]})", "tables[1].columns"},
        {R"({"tables":[{"name":"A","columns":[{"name":"c"},7]}]})", "tables[1].columns[2]"},
        {R"({"tables":[{"name":"A","columns":[{"name":"c","len":"50"}]}]})", "tables[1].columns[1].len"},
        {R"({"tables":[{"name":"A","columns":[{"name":"c","pk":1}]}]})", "tables[1].columns[1].pk"},
        {R"({"tables":[{"name":"A","indexes":[{"name":"i","columns":["c",2]}]}]})", "tables[1].indexes[1].columns[2]"},
        {R"({"tables":[{"name":"A","indexes":[{"name":"i","columns":["c"],"lengths":["5"]}]}]})", "tables[1].indexes[1].lengths[1]"},
        {R"({"tables":[{"name":"A","checks":[{"name":"k","expr":false}]}]})", "tables[1].checks[1].expr"},
        {R"({"tables":[],"fkeys":{}})", "fkeys"},
        {R"({"tables":[],"fkeys":[{"name":"k","src_cols":["a",1]}]})", "fkeys[1].src_cols[2]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        TSDSchema s = DesignerSampleSchema();
        TSchemaReadError error;
        EXPECT_FALSE(SchemaFromJSON(s, QString::fromUtf8(c.Text), &error));
        EXPECT_EQ(error.Kind, TSchemaReadError::WrongType);
        EXPECT_EQ(error.Detail, QLatin1String(c.Member));
        EXPECT_EQ(s, DesignerSampleSchema());
    }
}

TEST(SchemaFile, IndexesAndChecksSurviveSaveAndReopen)
{
    TSDSchema s = ExampleSchema();
    s.Tables[1].Indexes = {{QStringLiteral("ix_total"), false, {QStringLiteral("Total")}, QString()},
                           {QStringLiteral("ux \"both\""), true, {QStringLiteral("Id"), QStringLiteral("Total")}, QStringLiteral("Total > 0")}};
    s.Tables[1].Checks = {{QStringLiteral("chk_total"), QStringLiteral("Total >= 0")}};
    const QString text = SchemaToJSON(s);
    // Indexes and checks follow the columns inside their table's object. An index without a
    // condition still gets an empty "where", whereas "lengths" is left out when there are none.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "      ],\r\n      \"indexes\": [\r\n        { \"name\": \"ix_total\", \"unique\": false, \"columns\": [\"Total\"], \"where\": \"\" },\r\n"
        "        { \"name\": \"ux \\\"both\\\"\", \"unique\": true, \"columns\": [\"Id\",\"Total\"], \"where\": \"Total > 0\" }\r\n"
        "      ],\r\n      \"checks\": [\r\n        { \"name\": \"chk_total\", \"expr\": \"Total >= 0\" }\r\n      ] }")));
    EXPECT_EQ(Read(text), AsStored(s));
    // A prefix length is written only where an index has one.
    s.Tables[1].Indexes[0].Lengths = {12};
    EXPECT_TRUE(SchemaToJSON(s).contains(QStringLiteral("\"columns\": [\"Total\"], \"where\": \"\", \"lengths\": [12] }")));
    EXPECT_EQ(Read(SchemaToJSON(s)), AsStored(s));
    // A table without either is written as before, so files without them keep their bytes.
    s.Tables[1].Indexes.clear();
    s.Tables[1].Checks.clear();
    EXPECT_EQ(SchemaToJSON(s), SchemaToJSON(ExampleSchema()));
}

// A key in another order than its columns, or over prefixes, keeps both; a file's key order names
// only columns marked as key, and a length list that does not match it is no list.
TEST(SchemaFile, KeyOrderAndPrefixesSurviveSaveAndReopen)
{
    TSDSchema s = ExampleSchema();
    // t refers into s, so each change made through it reaches the texts written from s below.
    TSDTable &t = s.Tables[1];
    // No column is marked at first, so the key tested is the work of SetTablePrimaryKey alone.
    for (TSDColumn &c : t.Columns)
        c.PrimaryKey = c.Nullable = false;
    // The key runs against the column order, column 2 before column 0. The lengths go with the
    // names given: 8 is a prefix of column 2, 0 takes column 0 whole.
    SetTablePrimaryKey(t, {t.Columns[2].Name, t.Columns[0].Name}, {8, 0});
    ASSERT_EQ(TablePrimaryKey(t), (QStringList{t.Columns[2].Name, t.Columns[0].Name}));
    const QString text = SchemaToJSON(s);
    EXPECT_TRUE(text.contains(QStringLiteral("      ],\r\n      \"key\": [\"%1\",\"%2\"], \"key_lengths\": [8,0] }")
                                  .arg(t.Columns[2].Name, t.Columns[0].Name)));
    EXPECT_EQ(Read(text), AsStored(s));
    // A key in column order over whole columns is written as before.
    SetTablePrimaryKey(t, {t.Columns[0].Name, t.Columns[2].Name}, {});
    // Both lists empty means that the marked columns form the key in table order, here column 0
    // and then 2.
    EXPECT_TRUE(t.KeyOrder.isEmpty() && t.KeyLengths.isEmpty());
    EXPECT_FALSE(SchemaToJSON(s).contains(QStringLiteral("\"key\"")));
    // Member is the JSON put into the file, Key and Lengths what must be read from it; %1 to %3
    // stand for the names of columns 0 to 2. Columns 0 and 2 are marked as key, so %2 drops out of
    // the first case. One length for two names discards the list in the second. In the third,
    // three lengths match three names, then "nope" goes and takes its 1 along, which leaves 2 and
    // 0.
    struct Case {
        const char *Name;
        const char *Member;
        const char *Key;
        QList<int> Lengths;
    } cases[] = {
        {"not_a_key_column", "\"key\": [\"%2\",\"%3\",\"%1\"]", "%3,%1", {}},
        {"lengths_of_another_size", "\"key\": [\"%3\",\"%1\"], \"key_lengths\": [8]", "%3,%1", {}},
        {"an_unknown_column", "\"key\": [\"nope\",\"%3\",\"%1\"], \"key_lengths\": [1,2,0]", "%3,%1", {2, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const auto names = [&](const char *f) {
            // Not arg(), which fills the lowest marker present first: in "%3,%1" its second
            // argument would land in %3.
            return QString::fromLatin1(f)
                .replace(QStringLiteral("%1"), t.Columns[0].Name)
                .replace(QStringLiteral("%2"), t.Columns[1].Name)
                .replace(QStringLiteral("%3"), t.Columns[2].Name);
        };
        QString file = SchemaToJSON(s);
        // Searching from the table's name on skips the "columns" of the table before it. The key
        // then stands ahead of the columns it names, so the reader cannot rely on having seen
        // them.
        const qsizetype at = file.indexOf(QStringLiteral("\"columns\""), file.indexOf(t.Name));
        file.insert(at, names(c.Member) + QStringLiteral(", "));
        const TSDSchema read = Read(file);
        QList<int> lengths;
        EXPECT_EQ(TablePrimaryKey(read.Tables[1], &lengths).join(QLatin1Char(',')), names(c.Key));
        EXPECT_EQ(lengths, c.Lengths);
    }
}

TEST(SchemaFile, TextsThatAreNoJsonObjectAreRefused)
{
    // Text around the object refuses the whole here, while ParseSchemaReply cuts the object out of
    // such text. "[1,2]" is valid JSON but no object, and True fails because JSON's literals are
    // lower case.
    for (const char *text : {"hello world", "", "[1,2]", "junk {\"name\":\"S\",\"tables\":[]}", "{\"name\":\"S\",\"tables\":[] } trailing",
                             "{\"tables\":[{\"name\":\"T\",\"collapsed\":True}]}"}) {
        SCOPED_TRACE(text);
        TSDSchema s = DesignerSampleSchema();
        TSchemaReadError error;
        EXPECT_FALSE(SchemaFromJSON(s, QString::fromUtf8(text), &error));
        EXPECT_EQ(error.Kind, TSchemaReadError::NotJson);
        EXPECT_EQ(s, DesignerSampleSchema());
    }
}

TEST(SchemaFile, TablesWithoutPositionAreReported)
{
    QList<int> unplaced;
    TSDSchema s;
    ASSERT_TRUE(SchemaFromJSON(s, QStringLiteral("{\"tables\":[{\"name\":\"A\",\"x\":5,\"y\":6},{\"name\":\"B\",\"x\":5},{\"name\":\"C\"}]}"),
                               nullptr, &unplaced));
    // Indexes into Tables, counted from 0. B has an "x" but no "y" and is listed too: a table
    // counts as placed only with both.
    EXPECT_EQ(unplaced, (QList<int>{1, 2}));
}

TEST(SchemaFile, NumberTooLargeLeavesTheSchemaAlone)
{
    // The first two lie one step outside the range of int, the third exceeds 64 bits as well, and
    // the last is large through its exponent.
    for (const char *number : {"2147483648", "-2147483649", "99999999999999999999999", "1e300"}) {
        TSDSchema s = DesignerSampleSchema();
        TSchemaReadError error;
        const QString text = QStringLiteral("{\"name\":\"N\",\"tables\":[{\"name\":\"A\",\"columns\":[{\"name\":\"c\",\"len\":%1}]}]}")
                                 .arg(QLatin1String(number));
        EXPECT_FALSE(SchemaFromJSON(s, text, &error)) << number;
        EXPECT_EQ(error.Kind, TSchemaReadError::NumberTooLarge);
        // Detail repeats the number as the text spells it, so 1e300 is not written out.
        EXPECT_EQ(error.Detail, QLatin1String(number));
        EXPECT_EQ(s, DesignerSampleSchema());
    }
    // The limits themselves must be accepted, which catches a range check that is off by one.
    TSDSchema edge;
    ASSERT_TRUE(SchemaFromJSON(edge, QStringLiteral("{\"tables\":[{\"name\":\"A\",\"x\":-2147483648,\"y\":2147483647}]}")));
    EXPECT_EQ(edge.Tables[0].X, std::numeric_limits<int>::min());
    EXPECT_EQ(edge.Tables[0].Y, std::numeric_limits<int>::max());
}

TEST(SchemaFile, StrictCheckOfFiles)
{
    const QString good = SchemaToJSON(DesignerSampleSchema());
    TSchemaReadError error;
    EXPECT_TRUE(IsJsonObjectText(good, &error));
    // Half of a good text leaves its object unclosed, as in a file that was cut short.
    for (const QString &bad : {good.left(good.size() / 2), QStringLiteral("[1,2]"), QString(), QStringLiteral("\x01\x02garbage")}) {
        EXPECT_FALSE(IsJsonObjectText(bad, &error)) << bad.left(20).toStdString();
        EXPECT_EQ(error.Kind, TSchemaReadError::NotJson);
    }
}
