#include "ai/AISettings.h"

#include "explorer/connections/StoredSecrets.h"
#include "platform/ConnectionLimits.h"
#include "platform/IniFile.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>

namespace qv {

namespace {
const QString Section = QStringLiteral("AI");
const QString Models = QStringLiteral("OllamaModels");
} // namespace

QString AISettingsPath()
{
    return SettingsIniPath();
}

namespace {

// The file holds the services' key: readable by the user alone.
TIniFile SettingsFile()
{
    TIniFile ini(AISettingsPath());
    ini.SetFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ini;
}

} // namespace

bool LoadAISettings(TAISettings &s, QString *error)
{
    if (error)
        error->clear();
    const QString path = AISettingsPath();
    if (!QFileInfo::exists(path))
        return true;
    TIniFile ini(path);
    if (!ini.Loaded()) {
        if (error)
            *error = ini.ErrorString();
        return false;
    }
    s.Provider = ini.ReadString(Section, QStringLiteral("Provider"), s.Provider);
    s.Model = ini.ReadString(Section, QStringLiteral("Model"), s.Model);
    s.Endpoint = ini.ReadString(Section, QStringLiteral("Endpoint"), s.Endpoint);
    s.UseSchema = ini.ReadBool(Section, QStringLiteral("UseSchema"), s.UseSchema);
    s.AnthropicURL = ini.ReadString(Section, QStringLiteral("AnthropicURL"), s.AnthropicURL);
    s.OpenAIURL = ini.ReadString(Section, QStringLiteral("OpenAIURL"), s.OpenAIURL);
    if (ini.ValueExists(Section, QStringLiteral("ApiKey"))) {
        const TSecretResult key = DecryptSecret(ini.ReadString(Section, QStringLiteral("ApiKey"), QString()));
        s.ApiKey = key.Ok ? key.Text : QString();
        if (!key.Ok) {
            if (error)
                *error = key.Error;
            return false;
        }
    }
    return true;
}

bool SaveAISettings(const TAISettings &s, QString *error)
{
    const TSecretResult key = EncryptSecret(s.ApiKey);
    if (!key.Ok) {
        if (error)
            *error = key.Error;
        return false;
    }
    TIniFile ini = SettingsFile();
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("Provider"), s.Provider},         {QStringLiteral("Model"), s.Model},
        {QStringLiteral("ApiKey"), key.Text},             {QStringLiteral("Endpoint"), s.Endpoint},
        {QStringLiteral("UseSchema"), s.UseSchema ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("AnthropicURL"), s.AnthropicURL}, {QStringLiteral("OpenAIURL"), s.OpenAIURL}};
    // One save for the whole section; the local model list stays as it is.
    const std::vector<std::pair<QString, QString>> pairs(std::begin(values), std::end(values));
    if (!ini.WriteSectionPairs(Section, pairs)) {
        if (error)
            *error = ini.ErrorString();
        return false;
    }
    return true;
}

QStringList RemoteModels(TAIService service)
{
    if (service == TAIService::OpenAI)
        return {QStringLiteral("gpt-4o"), QStringLiteral("gpt-4o-mini"), QStringLiteral("o3-mini")};
    return {QStringLiteral("claude-sonnet-4-20250514"), QStringLiteral("claude-haiku-4-5-20251001")};
}

QStringList LoadLocalModels(QString *error)
{
    TIniFile ini(AISettingsPath());
    QStringList keys = ini.ReadSection(Models);
    QStringList list;
    if (keys.isEmpty()) {
        list = {QStringLiteral("gpt-oss:20b"), QStringLiteral("llama3"), QStringLiteral("mistral"),
                QStringLiteral("codellama"), QStringLiteral("deepseek-coder")};
        SaveLocalModels(list, error);
        return list;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    for (const QString &k : keys) {
        const QString v = ini.ReadString(Models, k, QString()).trimmed();
        if (!v.isEmpty())
            list << v;
    }
    return list;
}

bool SaveLocalModels(const QStringList &models, QString *error)
{
    TIniFile ini = SettingsFile();
    std::vector<std::pair<QString, QString>> pairs;
    for (int i = 0; i < models.size(); ++i)
        if (const QString m = models.at(i).trimmed(); !m.isEmpty())
            pairs.emplace_back(QStringLiteral("Model%1").arg(i + 1), m);
    const bool ok = pairs.empty() ? ini.EraseSection(Models) : ini.WriteSectionPairs(Models, pairs);
    if (!ok && error)
        *error = ini.ErrorString();
    return ok;
}

} // namespace qv
