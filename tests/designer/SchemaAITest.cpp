// The designer's fixed part of an AI request: prompt, summary and the reader of answers.
#include "DesignerFixtures.h"

#include "designer/SchemaAI.h"
#include "designer/SchemaFile.h"

#include <gtest/gtest.h>

using namespace qv;

// Checks the fixed prompt text, the summary of a schema and the reading of replies on constant
// strings. The prompt is compared by its start, its end and its equality across dialects, the
// summary as a whole. The replies embed what SchemaToJSON writes, so a change of the file format
// reaches these cases too.
TEST(SchemaAI, PromptNamesTheDialect)
{
    const QString std = TSDSchemaAI::SystemPrompt(sdStandard);
    EXPECT_TRUE(std.startsWith(QString::fromUtf8("Sei un esperto di database design. Devi rispondere ESCLUSIVAMENTE con un oggetto JSON "
                                                 "valido, senza testo prima o dopo, senza backtick, senza markdown. Il dialetto SQL "
                                                 "target \u00e8: Standard SQL.\n\nSchema JSON atteso")));
    EXPECT_TRUE(std.endsWith(QStringLiteral("Non usare backtick. Solo JSON puro.")));
    EXPECT_FALSE(std.contains(QLatin1Char('\r')));
    for (TSQLDialect d : {sdOracle, sdInterBase})
        EXPECT_EQ(TSDSchemaAI::SystemPrompt(d), std);
    // replace() edits mysql in place, so its equality with std shows that the dialect's name is
    // all that differs between the two prompts.
    QString mysql = TSDSchemaAI::SystemPrompt(sdMySQL);
    EXPECT_EQ(mysql.replace(QStringLiteral("MySQL/MariaDB"), QStringLiteral("Standard SQL")), std);
}

TEST(SchemaAI, Summary)
{
    TSDSchema shop;
    shop.Name = QStringLiteral("Shop");
    EXPECT_EQ(TSDSchemaAI::SchemaSummary(shop), QString::fromUtf8("Schema \"Shop\" \u2014 0 tabelle:\n"));
    TSDSchema s = DesignerSampleSchema();
    s.Name = QStringLiteral("Shop");
    // Two columns a table are enough here: the key column, which gets its "(PK)" mark, and a plain
    // one.
    s.Tables[0].Columns.resize(2);
    s.Tables[1].Columns.resize(2);
    EXPECT_EQ(TSDSchemaAI::SchemaSummary(s), QString::fromUtf8("Schema \"Shop\" \u2014 2 tabelle:\n  Customer: id(PK), name\n"
                                                                "  Order_: id(PK), customer_id\n"
                                                                "  FK fk_order_customer: Order_ \u2192 Customer\n"));
}

TEST(SchemaAI, RepliesAreCutOutOfTheirText)
{
    const QString json = SchemaToJSON(DesignerSampleSchema());
    for (const QString &answer : {QStringLiteral("Here it is: ") + json + QStringLiteral(" Enjoy."),
                                  QStringLiteral("```json\n") + json + QStringLiteral("\n```")}) {
        TSDSchema s;
        ASSERT_TRUE(TSDSchemaAI::ParseSchemaReply(answer, s));
        ASSERT_EQ(s.Tables.size(), 2);
        EXPECT_EQ(s.ForeignKeys.size(), 1);
    }
    // A reply without a table never replaces what the caller holds.
    for (const QString &bad : {QStringLiteral("} sorry {"), QStringLiteral("{\"name\":\"X\",\"tables\":[]}"),
                               QStringLiteral("{\"name\":\"X\",\"tables\":[{\"name\":\"T\",\"columns\":[]}]}"), QStringLiteral("no")}) {
        // Filled beforehand, so that a partial write by a refused reply would show in the
        // comparison below. In "} sorry {" the closing brace stands before the opening one, so a
        // cut from first "{" to last "}" has no text to give.
        TSDSchema s = DesignerSampleSchema();
        EXPECT_FALSE(TSDSchemaAI::ParseSchemaReply(bad, s));
        EXPECT_EQ(s, DesignerSampleSchema());
    }
}
