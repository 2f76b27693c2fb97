// AI service requests and answers: the chat's three request formats (messages
// API, chat-completions API, local model server), the one set of rules that
// reads every answer, the chat's progress texts and the helpers that turn a turn
// into a message and an answer into SQL.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace qv {

// Earlier turns of a chat, oldest first: ("user", text) and ("assistant", text).
using TAIHistory = std::vector<std::pair<QString, QString>>;

enum class TAIService { Anthropic, OpenAI, Ollama };

// "Anthropic Claude" in any case or any text holding "Anthropic"; then the same
// for "OpenAI"; every other provider text (the empty one too) is the local server.
TAIService AIServiceOf(const QString &provider);
// Chooses the chat's local-server progress texts.
bool IsLocalModelProvider(const QString &provider);

// The three provider names the chat lists, in list order.
extern const char *const AIProviderNames[3];

// Where the services are reached; the settings can point them elsewhere.
struct TAIEndpoints {
    QString Anthropic = QStringLiteral("https://api.anthropic.com");
    QString OpenAI = QStringLiteral("https://api.openai.com");
    QString Ollama = QStringLiteral("http://localhost:11434");
};

struct TAIRequest {
    QString Url;
    // Name and value of each header after Content-Type, in sending order.
    std::vector<std::pair<QString, QString>> Headers;
    QByteArray Body; // UTF-8 JSON
    // A local model server: probed first, and given far longer to answer.
    bool LocalServer = false;
};

// One chat turn for the chosen service. The local server's URL is the endpoint
// with its trailing slashes removed, then "/api/chat"; it takes no token limit.
TAIRequest BuildChatRequest(const QString &provider, const QString &model, const QString &apiKey,
                            const TAIEndpoints &endpoints, const QString &systemPrompt, const TAIHistory &history,
                            const QString &userText, int maxTokens = 2048);

struct TAIReply {
    enum TKind { Answer, Error, Cancelled };
    TKind Kind = Answer;
    QString Text; // the answer, or the error shown to the user
    bool KeyRejected = false; // the service refused the key (HTTP 401 or 403)
};

// Reads a service's answer body: a text block ("content"[0]."text"), a choice
// ("choices"[0]."message"."content"), a message ("message"."content") or an
// error object ("error"."message", also a bare "error" string). A body that is
// not JSON, an HTTP error status without an error object, or a JSON answer that
// holds no text is an error, never an answer.
TAIReply ReadAIAnswer(const QByteArray &body, int httpStatus);

// Status shown in place of the answer while a request waits: a spinner that
// turns each second and the stage of the request.
QString AIProgressText(int seconds, const QString &model, bool isLocalModel);

// The chat's four actions in the order of its action list.
enum TAIChatAction { caGenerate = 0, caExplain = 1, caOptimize = 2, caChat = 3 };

// The user message of a turn; explain and optimise need the editor's SQL and
// give an empty text without it. The prefixes are the language tables' texts.
QString BuildChatUserMessage(int action, const QString &request, bool hasEditor, const QString &editorSql,
                             const QString &prefixGenerate, const QString &prefixExplain,
                             const QString &prefixOptimize);

// The statement of an answer: the first ```sql block, else the first ``` block,
// trimmed; the whole answer when no fence opens or none closes.
QString ExtractSQLFromAnswer(const QString &answer);
// Whether a generate or optimise answer is offered to the editor.
bool OffersSQL(int action, const QString &answer);

// The chat's schema context: a header naming the dialect, then one line per
// table with its column names, at most 60 tables and a count of the rest.
QString SchemaContextText(const QString &dialectName, const QStringList &tables,
                          const std::function<QStringList(const QString &table)> &columnsOf);

} // namespace qv
