// The schema designer's part in an AI request: the hook through which a
// request leaves, the prompts, and the reader of an answer.
#pragma once

#include "designer/SchemaModel.h"
#include "platform/SQLDialect.h"

#include <QString>
#include <functional>

class QObject;

namespace qv {

// Called exactly once by a request handler: the answer, or an error text for the user.
using TSDSchemaAICompletion = std::function<void(bool success, const QString &text)>;

class TSDSchemaAI {
public:
    TSDSchemaAI() = delete;
    using THandler = std::function<void(const QString &systemPrompt, const QString &userPrompt, QObject *sender,
                                        const TSDSchemaAICompletion &completion)>;
    // Empty until the host assigns it; callers test it before each use.
    static THandler RequestHandler;
    // Set by a generation run while its request waits: called each second with
    // the seconds waited; false cancels the request.
    static std::function<bool(int seconds)> ProgressHook;

    static QString SystemPrompt(TSQLDialect dialect);
    static QString SchemaSummary(const TSDSchema &schema);
    // Reads the JSON object out of an answer (text around it is cut away). An
    // answer without a table is refused and schema stays as it was, so a reply
    // that holds no schema never replaces a design.
    static bool ParseSchemaReply(const QString &answer, TSDSchema &schema);
};

} // namespace qv
