// The .sdschema text: the writer's fixed layout, what the tolerant reader
// makes of odd texts, and the refusals that keep a design untouched.
#include "DesignerFixtures.h"
#include "GoldenFiles.h"

#include "designer/SchemaFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

TSDSchema ExampleSchema()
{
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

// What survives the file: colour, indexes and checks are not stored.
TSDSchema AsStored(TSDSchema s)
{
    for (TSDTable &t : s.Tables) {
        t.Color = SDDefaultTableColor;
        t.Indexes.clear();
        t.Checks.clear();
    }
    return s;
}

TSDSchema Read(const QString &text)
{
    TSDSchema s;
    EXPECT_TRUE(SchemaFromJSON(s, text));
    return s;
}

} // namespace

TEST(SchemaFile, WriterLayout)
{
    ExpectGolden(QStringLiteral("example.sdschema"), SchemaToJSON(ExampleSchema()));
    TSDSchema empty;
    empty.Name = QStringLiteral("Schema");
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
    s.Tables[0].Columns[0].Check = QStringLiteral("a{");
    s.ForeignKeys[0].SourceColumns = {QStringLiteral("odd]name"), QStringLiteral("b")};
    const QString text = SchemaToJSON(s);
    EXPECT_TRUE(text.contains(QStringLiteral("\"line\\nbreak\\rret\\ttab \\\\ back \\\"quote\\\" \\u0001 {brace ]bracket\"")));
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &pe);
    ASSERT_EQ(pe.error, QJsonParseError::NoError) << pe.errorString().toStdString();
    EXPECT_EQ(doc[QStringLiteral("tables")][0][QStringLiteral("comment")].toString(), tricky);
    EXPECT_EQ(Read(text), AsStored(s));
}

TEST(SchemaFile, ReaderTolerance)
{
    const TSDSchema odd = Read(QStringLiteral(
        "junk { \"tables\": [ { \"x\": -20, \"name\": \"T\", \"columns\": ["
        "{ \"name\": \"type\", \"type\": \"INT4\", \"len\": \"50\", \"nullable\": True, \"unique\": true },"
        "{ \"name\": \"comment\", \"type\": \"serial\", \"custom\": \"SERIAL\", \"comment\": \"c\" },"
        "{ \"name\": \"plain\" }, { \"type\": \"integer\" } ] }, { \"columns\": [] } ],"
        "\"fkeys\": [ { \"src\": \"T\" }, { \"name\": \"\" }, { \"name\": \"k\", \"on_delete\": \"SET_NULL\" } ] } trailing"));
    EXPECT_EQ(odd.Name, QStringLiteral("T")); // the first "name" anywhere, nested ones included
    ASSERT_EQ(odd.Tables.size(), 1);
    const TSDTable &t = odd.Tables[0];
    EXPECT_EQ(t.X, -20);
    EXPECT_EQ(t.Y, 100);
    ASSERT_EQ(t.Columns.size(), 3);
    EXPECT_EQ(t.Columns[0].Type, ctInteger);
    EXPECT_EQ(t.Columns[0].Length, 255);
    EXPECT_FALSE(t.Columns[0].Nullable); // True with a capital is not true
    EXPECT_TRUE(t.Columns[0].Unique);
    EXPECT_EQ(t.Columns[1].Type, ctCustom);
    EXPECT_EQ(t.Columns[1].CustomType, QStringLiteral("SERIAL"));
    EXPECT_EQ(t.Columns[1].Comment, QStringLiteral("c"));
    EXPECT_TRUE(t.Columns[2].Nullable); // no "nullable": as a new column
    ASSERT_EQ(odd.ForeignKeys.size(), 1);
    EXPECT_EQ(odd.ForeignKeys[0].OnDelete, faSetNull);

    const TSDSchema keysOnly = Read(QStringLiteral("{\"name\":\"S\",\"tables\":[],\"fkeys\":[{\"name\":\"k\",\"src_cols\":[\"a\",\"b\"]}]}"));
    EXPECT_EQ(keysOnly.Name, QStringLiteral("S"));
    EXPECT_TRUE(keysOnly.Tables.isEmpty());
    ASSERT_EQ(keysOnly.ForeignKeys.size(), 1);
    EXPECT_EQ(keysOnly.ForeignKeys[0].SourceColumns, (QStringList{"a", "b"}));

    TSDSchema notJson = DesignerSampleSchema();
    EXPECT_TRUE(SchemaFromJSON(notJson, QStringLiteral("hello world")));
    EXPECT_EQ(notJson.Name, QStringLiteral("Schema"));
    EXPECT_TRUE(notJson.Tables.isEmpty() && notJson.ForeignKeys.isEmpty());
}

TEST(SchemaFile, TablesWithoutPositionAreReported)
{
    QList<int> unplaced;
    TSDSchema s;
    ASSERT_TRUE(SchemaFromJSON(s, QStringLiteral("{\"tables\":[{\"name\":\"A\",\"x\":5,\"y\":6},{\"name\":\"B\",\"x\":5},{\"name\":\"C\"}]}"),
                               nullptr, &unplaced));
    EXPECT_EQ(unplaced, (QList<int>{1, 2}));
}

TEST(SchemaFile, NumberTooLargeLeavesTheSchemaAlone)
{
    for (const char *number : {"2147483648", "-2147483649", "99999999999999999999999"}) {
        TSDSchema s = DesignerSampleSchema();
        TSchemaReadError error;
        const QString text = QStringLiteral("{\"name\":\"N\",\"tables\":[{\"name\":\"A\",\"columns\":[{\"name\":\"c\",\"len\":%1}]}]}")
                                 .arg(QLatin1String(number));
        EXPECT_FALSE(SchemaFromJSON(s, text, &error)) << number;
        EXPECT_EQ(error.Kind, TSchemaReadError::NumberTooLarge);
        EXPECT_EQ(error.Detail, QLatin1String(number));
        EXPECT_EQ(s, DesignerSampleSchema());
    }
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
    for (const QString &bad : {good.left(good.size() / 2), QStringLiteral("[1,2]"), QString(), QStringLiteral("\x01\x02garbage")}) {
        EXPECT_FALSE(IsJsonObjectText(bad, &error)) << bad.left(20).toStdString();
        EXPECT_EQ(error.Kind, TSchemaReadError::NotJson);
    }
}
