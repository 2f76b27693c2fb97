// The AI clients' settings: one INI file in the per-user configuration folder
// ("Velmora/settings.ini"), section "AI" for the provider, model, service key
// (stored-secret text only), local server and schema choice, the services'
// addresses, and section "OllamaModels" for the local model list.
#pragma once

#include "ai/AIProvider.h"

#include <QString>
#include <QStringList>

namespace qv {

struct TAISettings {
    QString Provider = QStringLiteral("Anthropic Claude");
    QString Model = QStringLiteral("claude-sonnet-4-20250514");
    QString ApiKey; // in clear in memory only
    QString Endpoint = TAIEndpoints().Ollama;
    // Off until the user asks: the schema leaves the machine with every request.
    bool UseSchema = false;
    QString AnthropicURL = TAIEndpoints().Anthropic;
    QString OpenAIURL = TAIEndpoints().OpenAI;

    TAIEndpoints Endpoints() const { return {AnthropicURL, OpenAIURL, Endpoint}; }
};

QString AISettingsPath();

// Fills what the file holds; absent keys keep their values. False with the
// reason when the file cannot be read or the stored key cannot be decrypted
// (written under another login): the key is then left empty.
bool LoadAISettings(TAISettings &settings, QString *error = nullptr);
// Writes every setting, the key as stored-secret text (an empty key as an empty
// value). False with the reason; nothing is written in clear on failure.
bool SaveAISettings(const TAISettings &settings, QString *error = nullptr);

// The models offered for a provider; the local list comes from the settings file
// and is seeded with five defaults when it holds none.
QStringList RemoteModels(TAIService service);
QStringList LoadLocalModels(QString *error = nullptr);
bool SaveLocalModels(const QStringList &models, QString *error = nullptr);

} // namespace qv
