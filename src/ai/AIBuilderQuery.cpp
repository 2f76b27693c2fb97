/*
 * Builds the AI request that turns a query-builder diagram and a typed wish into one SQL
 * statement. The diagram becomes plain text lines, the prompt puts fixed instructions before them
 * and the user's words after, and the last step wraps that prompt as JSON with its URL and
 * headers. The functions keep no state and send nothing.
 */
#include "ai/AIBuilderQuery.h"

#include "platform/JsonEscape.h"
#include "platform/SQLDialectInfo.h"
#include "querybuilder/QBModel.h"

namespace qv {

QString BuilderDialectName(TSQLDialect dialect)
{
    // An engine unknown is named by its language alone: "SQL dialect".
    return dialect == sdStandard ? QStringLiteral("SQL") : QString::fromLatin1(DialectInfo(dialect).FamilyName);
}

QString BuilderSchemaText(const TQBModel &model, TSQLDialect dialect)
{
    QString text = QStringLiteral("Database schema (%1 dialect):\n").arg(BuilderDialectName(dialect));
    for (const auto &node : model.Nodes) {
        if (node->Kind != nkTable && node->Kind != nkSubquery)
            continue;
        QStringList fields;
        for (const TQBField &f : node->Fields)
            fields << f.Name + QLatin1Char(' ') + f.Type + (f.PrimaryKey ? QStringLiteral(" PK") : QString()) +
                          (f.ForeignKey ? QStringLiteral(" FK") : QString());
        text += QStringLiteral("TABLE ") + node->Name + QStringLiteral(" (") + fields.join(QStringLiteral(", ")) +
                QStringLiteral(")\n");
    }
    for (const auto &rel : model.Relations) {
        // A relation that carries a set operation is not a field-to-field join, so it gets no
        // arrow line.
        if (rel->SetOperation != soNone)
            continue;
        const TQBTable *from = model.FindTable(rel->FromTable);
        const TQBTable *to = model.FindTable(rel->ToTable);
        // A table may not be found and a field number may be out of range, -1 included. The line
        // is dropped then, since the size_t casts below would turn -1 into a huge index.
        if (!from || !to || rel->FromField < 0 || rel->FromField >= int(from->Fields.size()) || rel->ToField < 0 ||
            rel->ToField >= int(to->Fields.size()))
            continue;
        text += from->Name + QLatin1Char('.') + from->Fields[size_t(rel->FromField)].Name + QStringLiteral(" -> ") +
                to->Name + QLatin1Char('.') + to->Fields[size_t(rel->ToField)].Name + QLatin1Char('\n');
    }
    return text;
}

QString BuilderPrompt(const QString &schemaText, const QString &request)
{
    return QStringLiteral("You are a SQL expert. Given the schema below, write ONLY the SQL query described by the "
                          "user. Return ONLY the SQL, no explanation, no markdown.\n\n") +
           schemaText + QStringLiteral("\nUser request: ") + request;
}

TAIRequest BuildBuilderAIRequest(const QString &apiKey, const QString &anthropicUrl, const QString &prompt)
{
    TAIRequest r;
    QString base = anthropicUrl;
    // A base ending in two slashes still gives a single slash before v1.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    r.Url = base + QStringLiteral("/v1/messages");
    r.Headers = {{QStringLiteral("x-api-key"), apiKey}, {QStringLiteral("anthropic-version"), QStringLiteral("2023-06-01")}};
    // The prompt holds line breaks and may hold quotes, so it goes through JsonEscape; written
    // raw, either would make the body invalid JSON.
    r.Body = (QStringLiteral("{\"model\":\"") + JsonEscape(BuilderAIModel) +
              QStringLiteral("\",\"max_tokens\":1024,\"messages\":[{\"role\":\"user\",\"content\":\"") +
              JsonEscape(prompt) + QStringLiteral("\"}]}"))
                 .toUtf8();
    return r;
}

} // namespace qv
