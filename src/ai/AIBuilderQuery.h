// The builder's own AI client: the diagram described for the messages API, the
// one-message request that asks for a single statement, and the statement read
// back from the answer.
#pragma once

#include "ai/AIProvider.h"
#include "platform/SQLDialect.h"

namespace qv {

struct TQBModel;

// The dialect as the prompt names it (InterBase is "Firebird", sdStandard "SQL").
QString BuilderDialectName(TSQLDialect dialect);

// A header line, one line per table or sub-query node with every field (name,
// type, PK, FK), then one line per join; notes and procedure nodes are left out.
QString BuilderSchemaText(const TQBModel &model, TSQLDialect dialect);

QString BuilderPrompt(const QString &schemaText, const QString &request);

// The model and token limit of the builder's generation.
inline const QString BuilderAIModel = QStringLiteral("claude-opus-4-5");

TAIRequest BuildBuilderAIRequest(const QString &apiKey, const QString &anthropicUrl, const QString &prompt);

} // namespace qv
