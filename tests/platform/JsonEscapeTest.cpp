// The one JSON string escape and the forms the file formats fix for their own bytes.
#include "platform/JsonEscape.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace qv;

TEST(JsonEscape, OptionsOfTheFileFormats)
{
    const QString text = QStringLiteral("a/b\"c\\d\r\ne\rf\tg") + QChar(8) + QChar(12) + QChar(1) + QStringLiteral("\u00e8");
    const struct {
        const char *Name;
        unsigned Options;
        QString Expected;
        bool Json; // the result is a valid JSON string body that reads back as the text
    } cases[] = {
        {"plain", 0, QStringLiteral("a/b\\\"c\\\\d\\r\\ne\\rf\\tg\\u0008\\u000c\\u0001\u00e8"), true},
        {"users file", jeSolidus | jeShortControls, QStringLiteral("a\\/b\\\"c\\\\d\\r\\ne\\rf\\tg\\b\\f\\u0001\u00e8"), true},
        {"export", jeCrLfAsOneBreak, QStringLiteral("a/b\\\"c\\\\d\\ne\\rf\\tg\\u0008\\u000c\\u0001\u00e8"), false},
        {"raw controls", jeRawControls,
         QStringLiteral("a/b\\\"c\\\\d\\r\\ne\\rf\tg") + QChar(8) + QChar(12) + QChar(1) + QStringLiteral("\u00e8"), false},
        {"raw controls and CR", jeRawControls | jeRawCarriageReturn,
         QStringLiteral("a/b\\\"c\\\\d\r\\ne\rf\tg") + QChar(8) + QChar(12) + QChar(1) + QStringLiteral("\u00e8"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString escaped = JsonEscape(text, c.Options);
        EXPECT_EQ(escaped, c.Expected);
        if (c.Json) {
            const QJsonDocument doc = QJsonDocument::fromJson(("[\"" + escaped + "\"]").toUtf8());
            ASSERT_TRUE(doc.isArray());
            EXPECT_EQ(doc.array().at(0).toString(), text);
        }
    }
    // Nothing to escape: the text comes back as it was, under every option.
    for (unsigned options : {0u, unsigned(jeSolidus), unsigned(jeCrLfAsOneBreak)})
        EXPECT_EQ(JsonEscape(QStringLiteral("plain \u4e2d"), options), QStringLiteral("plain \u4e2d"));
}
