/*
 * Translates between the chat and three AI services. BuildChatRequest picks the service from the
 * provider's name and writes the URL, headers and JSON body for it; ReadAIAnswer takes the body
 * and status that come back and yields either the answer's text or an error to display. Around
 * these two, helpers word the user's message, the progress line and the schema text, and take the
 * SQL out of an answer. Nothing is remembered between calls, so the history has to be passed in
 * with each request.
 */
#include "ai/AIProvider.h"

#include "i18n/LanguageManager.h"
#include "platform/JsonEscape.h"
#include "querybuilder/sql/QuerySql.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace qv {

const char *const AIProviderNames[3] = {"Anthropic Claude", "OpenAI", "Ollama (locale)"};

// A full name matches in any case, a part of a name only in exact case, and Anthropic is tested
// before OpenAI. A name that matches neither, an empty one included, is treated as Ollama.
TAIService AIServiceOf(const QString &provider)
{
    if (provider.compare(QLatin1String("Anthropic Claude"), Qt::CaseInsensitive) == 0 ||
        provider.contains(QLatin1String("Anthropic")))
        return TAIService::Anthropic;
    if (provider.compare(QLatin1String("OpenAI"), Qt::CaseInsensitive) == 0 || provider.contains(QLatin1String("OpenAI")))
        return TAIService::OpenAI;
    return TAIService::Ollama;
}

bool IsLocalModelProvider(const QString &provider)
{
    return provider.compare(QLatin1String("Ollama (locale)"), Qt::CaseInsensitive) == 0 ||
           provider.contains(QLatin1String("Ollama"));
}

namespace {

QString JStr(const QString &text) { return QLatin1Char('"') + JsonEscape(text) + QLatin1Char('"'); }

QString Message(const QString &role, const QString &content)
{
    // One arg call fills both places, so a "%1" or "%2" typed in the message text stays as it is;
    // chained calls could replace it.
    return QStringLiteral("{\"role\":%1,\"content\":%2}").arg(JStr(role), JStr(content));
}

// The members are written in a fixed order, which a JSON object type would sort.
QString Messages(const QString &systemPrompt, const TAIHistory &history, const QString &userText)
{
    QStringList items;
    // The system prompt becomes the first message. The Anthropic branch passes an empty one,
    // because there the prompt travels in a "system" member beside the messages.
    if (!systemPrompt.isEmpty())
        items << Message(QStringLiteral("system"), systemPrompt);
    for (const auto &[role, text] : history)
        items << Message(role, text);
    items << Message(QStringLiteral("user"), userText);
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString StripTrailingSlashes(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

} // namespace

TAIRequest BuildChatRequest(const QString &provider, const QString &model, const QString &apiKey,
                            const TAIEndpoints &endpoints, const QString &systemPrompt, const TAIHistory &history,
                            const QString &userText, int maxTokens)
{
    TAIRequest r;
    QString body;
    switch (AIServiceOf(provider)) {
    case TAIService::Anthropic: {
        r.Url = StripTrailingSlashes(endpoints.Anthropic) + QStringLiteral("/v1/messages");
        r.Headers = {{QStringLiteral("x-api-key"), apiKey}, {QStringLiteral("anthropic-version"), QStringLiteral("2023-06-01")}};
        body = QStringLiteral("{\"model\":%1,\"max_tokens\":%2").arg(JStr(model), QString::number(maxTokens));
        if (!systemPrompt.isEmpty())
            body += QStringLiteral(",\"system\":") + JStr(systemPrompt);
        body += QStringLiteral(",\"messages\":") + Messages(QString(), history, userText) + QLatin1Char('}');
        break;
    }
    case TAIService::OpenAI:
        r.Url = StripTrailingSlashes(endpoints.OpenAI) + QStringLiteral("/v1/chat/completions");
        r.Headers = {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + apiKey}};
        body = QStringLiteral("{\"model\":%1,\"max_tokens\":%2,\"messages\":%3}")
                   .arg(JStr(model), QString::number(maxTokens), Messages(systemPrompt, history, userText));
        break;
    case TAIService::Ollama: {
        // An empty Ollama address falls back to the default held by TAIEndpoints.
        const QString base = endpoints.Ollama.isEmpty() ? TAIEndpoints().Ollama : endpoints.Ollama;
        r.Url = StripTrailingSlashes(base) + QStringLiteral("/api/chat");
        // Makes TAIHttpPost probe the server first and, unless WaitLimit is set, allow 1800 waits
        // instead of 90.
        r.LocalServer = true;
        // With streaming off the answer comes as one JSON document, which ReadAIAnswer needs
        // because it parses the body in one go. maxTokens has no effect in this branch.
        body = QStringLiteral("{\"model\":%1,\"stream\":false,\"messages\":%2}")
                   .arg(JStr(model), Messages(systemPrompt, history, userText));
        break;
    }
    }
    r.Body = body.toUtf8();
    return r;
}

namespace {

std::optional<QString> TextOf(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    // The value is wrapped in an array because QJsonDocument is built from an array or object: 42
    // is written as "[42]", mid(1) leaves "42]" and chopped(1) leaves "42".
    if (v.isDouble() || v.isBool())
        return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    return std::nullopt;
}

// Tries three layouts in turn: the text of the first content item, the message of the first
// choice, then a message at the top level. The first layout whose text member exists decides, even
// if its value is null and so gives no text. toArray() and toObject() return empty values for a
// missing or differently typed member, so an odd body falls through to the end.
std::optional<QString> AnswerText(const QJsonObject &o)
{
    const QJsonArray content = o.value(QLatin1String("content")).toArray();
    if (!content.isEmpty() && content.first().isObject() && content.first().toObject().contains(QLatin1String("text")))
        return TextOf(content.first().toObject().value(QLatin1String("text")));
    const QJsonArray choices = o.value(QLatin1String("choices")).toArray();
    if (!choices.isEmpty()) {
        const QJsonValue msg = choices.first().toObject().value(QLatin1String("message"));
        if (msg.isObject() && msg.toObject().contains(QLatin1String("content")))
            return TextOf(msg.toObject().value(QLatin1String("content")));
    }
    const QJsonValue msg = o.value(QLatin1String("message"));
    if (msg.isObject() && msg.toObject().contains(QLatin1String("content")))
        return TextOf(msg.toObject().value(QLatin1String("content")));
    return std::nullopt;
}

} // namespace

TAIReply ReadAIAnswer(const QByteArray &body, int httpStatus)
{
    TAIReply r;
    // Set before parsing, so it holds whichever return is taken.
    r.KeyRejected = httpStatus == 401 || httpStatus == 403;
    const bool httpFailed = httpStatus >= 400;
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &perr);
    r.Kind = TAIReply::Error;
    if (perr.error != QJsonParseError::NoError || doc.isNull()) {
        const QString text = QString::fromUtf8(body);
        // The status is filled in first and the body last, so percent signs in the body are not
        // taken for placeholders. At most 500 characters of the body are shown.
        r.Text = httpFailed ? QStringLiteral("[ERROR] HTTP %1:\n%2").arg(httpStatus).arg(text.left(500))
                            : Tr(QStringLiteral("ai.w_bad_json")) + text.left(500);
        return r;
    }
    if (doc.isObject()) {
        const QJsonObject o = doc.object();
        // An error member wins over an answer, even with status 200, and its wording is shown
        // instead of the raw body. An error object without a message falls through to the checks
        // below.
        const QJsonValue err = o.value(QLatin1String("error"));
        if (err.isObject() && err.toObject().contains(QLatin1String("message"))) {
            r.Text = QStringLiteral("[ERROR API] ") + TextOf(err.toObject().value(QLatin1String("message"))).value_or(QString());
            return r;
        }
        if (err.isString()) {
            r.Text = QStringLiteral("[ERROR API] ") + err.toString();
            return r;
        }
        // Text found in the body of a failed request is not passed off as an answer.
        if (!httpFailed)
            if (const auto text = AnswerText(o)) {
                r.Kind = TAIReply::Answer;
                r.Text = *text;
                return r;
            }
    }
    // Reached by valid JSON with neither an error text nor an answer, such as a bare array, and by
    // a failed status whose body does not explain itself.
    const QString raw = QString::fromUtf8(body).left(500);
    r.Text = httpFailed ? QStringLiteral("[ERROR] HTTP %1:\n%2").arg(httpStatus).arg(raw)
                        : Tr(QStringLiteral("ai.w_no_text")) + raw;
    return r;
}

// The stage is chosen from the elapsed time alone, not from anything the server reports. seconds
// must not be negative, since its remainder indexes spin. A local model at 125 seconds shows
// spin[1] and "2m 5s".
QString AIProgressText(int seconds, const QString &model, bool isLocalModel)
{
    static const QChar spin[4] = {QLatin1Char('|'), QLatin1Char('/'), QChar(0x2212), QLatin1Char('\\')};
    const QString n = QString::number(seconds);
    QString stage;
    if (isLocalModel) {
        if (seconds <= 3)
            stage = QStringLiteral(" Connessione a Ollama in corso...");
        else if (seconds <= 19)
            stage = QStringLiteral(" Caricamento modello \u00AB") + model + QStringLiteral("\u00BB (") + n + QStringLiteral("s)...");
        else if (seconds <= 59)
            stage = QStringLiteral(" Generazione risposta (") + n + QStringLiteral("s)  \u2014 il modello sta pensando...");
        else
            stage = QStringLiteral(" Generazione (%1m %2s)  \u2014 quasi pronto...").arg(seconds / 60).arg(seconds % 60);
    } else {
        if (seconds <= 2)
            stage = QStringLiteral(" Invio richiesta...");
        else if (seconds <= 14)
            stage = QStringLiteral(" Elaborazione (") + n + QStringLiteral("s)...");
        else
            stage = QStringLiteral(" In attesa della risposta (") + n + QStringLiteral("s)...");
    }
    return spin[seconds % 4] + stage;
}

QString BuildChatUserMessage(int action, const QString &request, bool hasEditor, const QString &editorSql,
                             const QString &prefixGenerate, const QString &prefixExplain,
                             const QString &prefixOptimize)
{
    const QString sql = hasEditor ? editorSql : QString();
    switch (action) {
    case caGenerate:
        return prefixGenerate + request + (sql.isEmpty() ? QString() : QStringLiteral("\nCurrent SQL:\n") + sql);
    case caExplain:
    case caOptimize:
        // These two actions work on the editor's SQL and ignore request; without SQL the empty
        // result tells the caller that there is nothing to ask.
        if (sql.isEmpty())
            return QString();
        return (action == caExplain ? prefixExplain : prefixOptimize) + sql;
    default:
        return request;
    }
}

QString ExtractSQLFromAnswer(const QString &answer)
{
    const QString fence = QStringLiteral("```");
    int start = -1;
    // A fence marked sql is preferred even when an unmarked one comes earlier. If the answer is
    // just a marked block with SELECT 1 on its own line, start is 6 and end is 16, so ten
    // characters, line breaks included, go to TrimControl.
    const int sqlFence = int(answer.indexOf(fence + QStringLiteral("sql")));
    if (sqlFence >= 0)
        start = sqlFence + 6;
    else if (const int f = int(answer.indexOf(fence)); f >= 0)
        start = f + 3;
    if (start < 0)
        return answer;
    const int end = int(answer.indexOf(fence, start));
    // A block that is never closed, as when an answer stops at the token limit, gives back the
    // whole answer.
    if (end < 0)
        return answer;
    return TrimControl(answer.mid(start, end - start));
}

bool OffersSQL(int action, const QString &answer)
{
    // "[ERROR" without its closing bracket matches both "[ERROR] HTTP" and "[ERROR API]". The
    // search for SELECT is case-sensitive.
    return (action == caGenerate || action == caOptimize) && !answer.contains(QLatin1String("[ERROR")) &&
           answer.contains(QLatin1String("SELECT"));
}

QString SchemaContextText(const QString &dialectName, const QStringList &tables,
                          const std::function<QStringList(const QString &)> &columnsOf)
{
    QString text = QStringLiteral("Database schema (%1 connection):\n").arg(dialectName);
    // Keeps the prompt short for large schemas. columnsOf is called just for the tables shown, so
    // 75 tables cost 60 calls and end with a line counting the other 15.
    const int shown = std::min<int>(60, int(tables.size()));
    for (int i = 0; i < shown; ++i)
        text += QStringLiteral("TABLE ") + tables.at(i) + QLatin1Char('(') + columnsOf(tables.at(i)).join(QStringLiteral(", ")) +
                QStringLiteral(")\n");
    if (tables.size() > 60)
        text += QStringLiteral("[...e altri %1 tabelle]\n").arg(tables.size() - 60);
    return text;
}

} // namespace qv
