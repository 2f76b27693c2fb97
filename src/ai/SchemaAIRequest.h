// The transport of the schema designer's AI requests: provider, model, key and
// local server are read from the explorer's AI settings at each request, the
// services' addresses from the settings file.
#pragma once

#include "designer/SchemaAI.h"

class QObject;

namespace qv {

class TPalvenor;

// Sends one request without blocking the window and calls completion exactly
// once: at once for a request that cannot be sent (no explorer, no key), else
// when the answer, an error, the time-out or a cancel by the progress hook
// ends it. The request belongs to sender (the explorer when null): destroying
// it abandons the request without a completion.
void SchemaAIRequest(TPalvenor *tree, const QString &systemPrompt, const QString &userPrompt, QObject *sender,
                     const TSDSchemaAICompletion &completion);

} // namespace qv
