/*
 * Sends one system and user prompt as a chat request built from the explorer's AI settings. A
 * request that cannot be sent is answered through completion at once; otherwise a TAIHttpPost
 * owned by the sender carries it, and its Finished signal delivers the result and schedules its
 * deletion.
 */
#include "ai/SchemaAIRequest.h"

#include "ai/AIHttp.h"
#include "ai/AISettings.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"

#include <QGuiApplication>
#include <memory>

namespace qv {

void SchemaAIRequest(TPalvenor *tree, const QString &systemPrompt, const QString &userPrompt, QObject *sender,
                     const TSDSchemaAICompletion &completion)
{
    if (!tree) {
        completion(false, TLanguageManager::Instance()->Translate(QStringLiteral("ai.sd_no_tree")));
        return;
    }
    // Copied now: a change made while the request waits counts from the next one.
    const QString provider = tree->AIProvider;
    const QString apiKey = tree->AIApiKey;
    TAISettings settings;
    LoadAISettings(settings);
    settings.Endpoint = tree->AIEndpoint;
    const TAIService service = AIServiceOf(provider);
    // A blank model falls back to the first in the service's list; value(0) gives an empty string
    // if that list is empty.
    QString model = tree->AIModel.trimmed();
    if (model.isEmpty())
        model = (service == TAIService::Ollama ? LoadLocalModels() : RemoteModels(service)).value(0);
    if (service != TAIService::Ollama && apiKey.trimmed().isEmpty()) {
        completion(false, TLanguageManager::Instance()->Translate(QStringLiteral("ai.sd_no_key")));
        return;
    }
    const TAIRequest request =
        BuildChatRequest(provider, model, apiKey, settings.Endpoints(), systemPrompt, {}, userPrompt, 4096);

    auto *http = new TAIHttpPost(sender ? sender : tree);
    // Override cursors stack, so each set needs exactly one restore. Both Finished and destroyed
    // can follow one request; the shared flag keeps the second from popping another cursor.
    auto ended = std::make_shared<bool>(false);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    QObject::connect(http, &QObject::destroyed, [ended] {
        if (!*ended)
            QGuiApplication::restoreOverrideCursor();
    });
    QObject::connect(http, &TAIHttpPost::Progress, http, [http](int seconds) {
        if (TSDSchemaAI::ProgressHook && !TSDSchemaAI::ProgressHook(seconds))
            http->Cancel();
    });
    QObject::connect(http, &TAIHttpPost::Finished, http, [http, ended, completion](const TAIReply &reply) {
        *ended = true;
        QGuiApplication::restoreOverrideCursor();
        // Deferred, because http is still emitting this signal.
        http->deleteLater();
        completion(reply.Kind == TAIReply::Answer, reply.Text);
    });
    http->Start(request);
}

} // namespace qv
