// Requests and answers of the AI services, the chat's texts and the builder's
// prompt, as exact text.
#include "ai/AIBuilderQuery.h"
#include "ai/AIProvider.h"
#include "platform/JsonEscape.h"
#include "querybuilder/QBModel.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Upper and lower case make no difference, but "anthropic" alone is not enough and falls to
// Ollama, as does an empty text. Where both names occur, as in "My Anthropic OpenAI", Anthropic
// wins.
TEST(AIService, ProviderTextChoosesTheService)
{
    const struct {
        const char *Provider;
        TAIService Service;
    } cases[] = {
        {"Anthropic Claude", TAIService::Anthropic}, {"anthropic CLAUDE", TAIService::Anthropic},
        {"anthropic", TAIService::Ollama},           {"My Anthropic OpenAI", TAIService::Anthropic},
        {"openai", TAIService::OpenAI},              {"Azure OpenAI", TAIService::OpenAI},
        {"Ollama (locale)", TAIService::Ollama},     {"", TAIService::Ollama},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Provider);
        EXPECT_EQ(AIServiceOf(QString::fromUtf8(c.Provider)), c.Service);
    }
    EXPECT_TRUE(IsLocalModelProvider(QStringLiteral("OLLAMA (LOCALE)")));
    EXPECT_FALSE(IsLocalModelProvider(QStringLiteral("OpenAI")));
}

TEST(AIRequest, BodiesHoldTheMembersInOrderForEachService)
{
    // Pairs of role and text, oldest first; the new message is expected after them as one more
    // user entry.
    const TAIHistory history = {{"user", "q1"}, {"assistant", "a1"}};
    // One slash, none and three at the end: each must give an address with a single slash before
    // the path.
    TAIEndpoints ep{"https://a.example/", "https://o.example", "http://localhost:11434///"};
    // The bodies are compared as text, so the order of the members counts. The system text is a
    // member of its own for Anthropic but the first message for OpenAI, and an empty one is left
    // out entirely. The Ollama body carries "stream":false and no token limit.
    const struct {
        const char *Provider;
        const char *System;
        const char *Url;
        const char *Body;
    } cases[] = {
        {"Anthropic Claude", "sys", "https://a.example/v1/messages",
         R"({"model":"m","max_tokens":2048,"system":"sys","messages":[{"role":"user","content":"q1"},{"role":"assistant","content":"a1"},{"role":"user","content":"hi"}]})"},
        {"Anthropic Claude", "", "https://a.example/v1/messages",
         R"({"model":"m","max_tokens":2048,"messages":[{"role":"user","content":"q1"},{"role":"assistant","content":"a1"},{"role":"user","content":"hi"}]})"},
        {"OpenAI", "sys", "https://o.example/v1/chat/completions",
         R"({"model":"m","max_tokens":2048,"messages":[{"role":"system","content":"sys"},{"role":"user","content":"q1"},{"role":"assistant","content":"a1"},{"role":"user","content":"hi"}]})"},
        {"Ollama (locale)", "", "http://localhost:11434/api/chat",
         R"({"model":"m","stream":false,"messages":[{"role":"user","content":"q1"},{"role":"assistant","content":"a1"},{"role":"user","content":"hi"}]})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Provider);
        const TAIRequest r = BuildChatRequest(QString::fromUtf8(c.Provider), "m", "KEY", ep, QString::fromUtf8(c.System),
                                              history, "hi");
        EXPECT_EQ(r.Url.toStdString(), c.Url);
        EXPECT_EQ(r.Body.toStdString(), c.Body);
    }
    const TAIRequest a = BuildChatRequest("Anthropic Claude", "m", "KEY", ep, "", {}, "hi");
    // The size is asserted first because the elements are read by index next.
    ASSERT_EQ(a.Headers.size(), 2u);
    EXPECT_EQ(a.Headers[0], std::make_pair(QString("x-api-key"), QString("KEY")));
    EXPECT_EQ(a.Headers[1], std::make_pair(QString("anthropic-version"), QString("2023-06-01")));
    const TAIRequest o = BuildChatRequest("OpenAI", "m", "KEY", ep, "", {}, "hi");
    ASSERT_EQ(o.Headers.size(), 1u);
    EXPECT_EQ(o.Headers[0].second, QString("Bearer KEY"));
    // A key is passed, yet no header may carry it to a local model server.
    EXPECT_TRUE(BuildChatRequest("Ollama (locale)", "m", "KEY", ep, "", {}, "hi").Headers.empty());
    TAIEndpoints noLocal;
    // An emptied address must fall back to the standard local one instead of giving a relative
    // address.
    noLocal.Ollama.clear();
    EXPECT_EQ(BuildChatRequest("Ollama", "m", "", noLocal, "", {}, "x").Url, QString("http://localhost:11434/api/chat"));
}

TEST(AIRequest, EveryControlCharacterIsEscapedSoTheBodyStaysJson)
{
    EXPECT_EQ(JsonEscape(QString::fromUtf8("a\"b\\c\td\re\nf\x01g/h\u00e9")).toStdString(),
              "a\\\"b\\\\c\\td\\re\\nf\\u0001g/h\u00e9");
    // Besides two control characters this holds the quote and brackets that would end the string,
    // the object and the array if they went out unescaped. 0x7f is legal in a JSON string as it
    // stands.
    const QString nasty = QString::fromUtf8("x\x02\x1f\"}]{") + QChar(0x7f);
    // The text goes in as model, system text, role and content, so each place where the body is
    // filled from outside has to escape it.
    const TAIRequest r = BuildChatRequest("OpenAI", nasty, "k", {}, nasty, {{nasty, nasty}}, nasty);
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(r.Body, &e);
    ASSERT_EQ(e.error, QJsonParseError::NoError) << r.Body.toStdString();
    // Reading the model back unchanged shows that escaping loses nothing, beyond the body being
    // valid JSON.
    EXPECT_EQ(doc.object().value("model").toString(), nasty);
}

TEST(AIAnswer, RulesReadEveryServiceAndErrorsNeverPassAsAnswers)
{
    // Longer than the 500 characters an error quotes, so the expected text ends after 500 of the
    // 600.
    const QString longText(600, QLatin1Char('x'));
    // An error member is reported first, whether it is an object with a message or a plain string,
    // and it takes precedence over the status. Next, a status such as 500 turns even a readable
    // answer into an error. With status 200, broken JSON and valid JSON without text give
    // different messages; a null content counts as no text.
    const struct {
        QByteArray Body;
        int Status;
        TAIReply::TKind Kind;
        QString Text;
    } cases[] = {
        {R"({"content":[{"type":"text","text":"SELECT 1"}]})", 200, TAIReply::Answer, "SELECT 1"},
        {R"({"choices":[{"message":{"role":"assistant","content":"hello"}}]})", 200, TAIReply::Answer, "hello"},
        {R"({"message":{"role":"assistant","content":"local"},"done":true})", 200, TAIReply::Answer, "local"},
        {R"({"content":[{"type":"text","text":"a\nb"}]})", 200, TAIReply::Answer, "a\nb"},
        {R"({"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}})", 401,
         TAIReply::Error, "[ERROR API] invalid x-api-key"},
        {R"({"error":"model 'x' not found"})", 404, TAIReply::Error, "[ERROR API] model 'x' not found"},
        {"not json", 200, TAIReply::Error, "[ERROR] Risposta JSON non valida:\nnot json"},
        {longText.toUtf8(), 200, TAIReply::Error, "[ERROR] Risposta JSON non valida:\n" + longText.left(500)},
        {"<html>bad gateway</html>", 502, TAIReply::Error, "[ERROR] HTTP 502:\n<html>bad gateway</html>"},
        {R"(["a"])", 200, TAIReply::Error, "[ERROR] Risposta senza testo:\n[\"a\"]"},
        {R"({"content":[]})", 200, TAIReply::Error, "[ERROR] Risposta senza testo:\n{\"content\":[]}"},
        {R"({"choices":[{"message":{"content":null}}]})", 200, TAIReply::Error,
         "[ERROR] Risposta senza testo:\n{\"choices\":[{\"message\":{\"content\":null}}]}"},
        {R"({"content":[{"text":"ok"}]})", 500, TAIReply::Error, "[ERROR] HTTP 500:\n{\"content\":[{\"text\":\"ok\"}]}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Body.constData());
        const TAIReply r = ReadAIAnswer(c.Body, c.Status);
        EXPECT_EQ(r.Kind, c.Kind) << c.Body.toStdString();
        EXPECT_EQ(r.Text, c.Text) << c.Body.toStdString();
    }
    // The flag follows the status alone, since the body is an empty object in these three calls:
    // 401 and 403 set it, 500 does not.
    EXPECT_TRUE(ReadAIAnswer("{}", 401).KeyRejected);
    EXPECT_TRUE(ReadAIAnswer("{}", 403).KeyRejected);
    EXPECT_FALSE(ReadAIAnswer("{}", 500).KeyRejected);
}

TEST(AIProgress, SpinnerAndStageFollowTheSeconds)
{
    // The spinner sign depends on the seconds modulo 4: 0 and 4 give the bar, 21 and 125 leave 1
    // and give the slash, 18 leaves 2 and gives the minus sign, 3 gives the backslash. The wording
    // depends on whether the model is local: at 3 s a local run is still connecting while a remote
    // one is already processing. From minutes on the time is split, so 125 s reads 2m 5s.
    const struct {
        int Seconds;
        bool Local;
        const char *Text;
    } cases[] = {
        {0, false, "| Invio richiesta..."},
        {3, false, "\\ Elaborazione (3s)..."},
        {18, false, "\u2212 In attesa della risposta (18s)..."},
        {3, true, "\\ Connessione a Ollama in corso..."},
        {4, true, "| Caricamento modello \u00ABllama3\u00BB (4s)..."},
        {21, true, "/ Generazione risposta (21s)  \u2014 il modello sta pensando..."},
        {125, true, "/ Generazione (2m 5s)  \u2014 quasi pronto..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Seconds << " s, local " << c.Local);
        EXPECT_EQ(AIProgressText(c.Seconds, "llama3", c.Local).toStdString(), c.Text) << c.Seconds;
    }
}

TEST(AIChatText, MessagesPerActionAndTheSqlOfAnAnswer)
{
    // The lead-in texts are arguments, so the function adds no wording of its own except "Current
    // SQL:".
    const QString g = "Generate a SQL query for: ", e = "Explain:\n", o = "Optimize:\n";
    EXPECT_EQ(BuildChatUserMessage(caGenerate, "top", true, "SELECT * FROM T", g, e, o),
              QString("Generate a SQL query for: top\nCurrent SQL:\nSELECT * FROM T"));
    // With the flag off, the editor's SQL is left out although there is some.
    EXPECT_EQ(BuildChatUserMessage(caGenerate, "top", false, "SELECT 1", g, e, o), QString("Generate a SQL query for: top"));
    // Two blanks still count as SQL: the text is neither trimmed nor treated as empty.
    EXPECT_EQ(BuildChatUserMessage(caGenerate, "top", true, "  ", g, e, o), QString("Generate a SQL query for: top\nCurrent SQL:\n  "));
    EXPECT_EQ(BuildChatUserMessage(caExplain, "top", true, "SELECT 1", g, e, o), QString("Explain:\nSELECT 1"));
    // Explain and optimize work on the SQL itself, so without any the result is empty and there is
    // nothing to send. The typed "top" is not used in its place.
    EXPECT_EQ(BuildChatUserMessage(caOptimize, "top", true, "", g, e, o), QString());
    EXPECT_EQ(BuildChatUserMessage(caChat, "top", true, "SELECT 1", g, e, o), QString("top"));

    // The first closed block wins and later ones are ignored. The language tag is removed only in
    // lower case, so "SQL" stays as part of the text. A block that is never closed, or an answer
    // without a block, comes back whole.
    const struct {
        const char *Answer;
        const char *Sql;
    } answers[] = {
        {"Here:\n```sql\nSELECT 1;\n```\nand ```sql\nSELECT 2;\n```", "SELECT 1;"},
        {"```\nSELECT 3\n```", "SELECT 3"},
        {"```SQL\nSELECT 4\n```", "SQL\nSELECT 4"},
        {"```sql\nSELECT 5", "```sql\nSELECT 5"},
        {"SELECT 6 FROM t", "SELECT 6 FROM t"},
    };
    for (const auto &a : answers)
        EXPECT_EQ(ExtractSQLFromAnswer(QString::fromUtf8(a.Answer)).toStdString(), a.Sql) << a.Answer;
    // Two conditions must hold: the action is one that produces SQL, and the answer contains
    // SELECT in capitals. The same text is not offered for explain, nor is "select 1" for
    // generate.
    EXPECT_TRUE(OffersSQL(caGenerate, "SELECT 1"));
    EXPECT_TRUE(OffersSQL(caOptimize, "SELECT 1"));
    EXPECT_FALSE(OffersSQL(caExplain, "SELECT 1"));
    EXPECT_FALSE(OffersSQL(caGenerate, "select 1"));
}

TEST(AIChatText, SchemaContextListsSixtyTablesAndCountsTheRest)
{
    // Knows the columns of T1 alone; T2 shows that a table without known columns is still listed,
    // with empty brackets.
    const auto cols = [](const QString &t) { return t == "T1" ? QStringList{"ID", "NAME"} : QStringList{}; };
    EXPECT_EQ(SchemaContextText("PostgreSQL", {"T1", "T2"}, cols).toStdString(),
              "Database schema (PostgreSQL connection):\nTABLE T1(ID, NAME)\nTABLE T2()\n");
    QStringList many;
    // T0 to T60 are 61 names, one more than the limit: the last one listed is T59 and the closing
    // line counts 61 - 60 = 1.
    for (int i = 0; i < 61; ++i)
        many << QStringLiteral("T%1").arg(i);
    const QString text = SchemaContextText("SQLite", many, cols);
    // The heading line comes first, so each table line, the first included, has a line break
    // before it and is counted.
    EXPECT_EQ(text.count("\nTABLE "), 60);
    EXPECT_TRUE(text.endsWith("TABLE T59()\n[...e altri 1 tabelle]\n")) << text.toStdString();
    // Exactly 60 tables fit, so the closing line must not appear with a count of 0.
    EXPECT_FALSE(SchemaContextText("SQLite", many.mid(0, 60), cols).contains("[...e altri"));
}

TEST(AIBuilder, SchemaPromptAndRequestDescribeTheDiagram)
{
    TQBModel m;
    // Builds a table and hands its ownership to the model. Relations refer to the id given here,
    // not to the position in Nodes.
    auto node = [&m](int id, const char *name, int kind, std::vector<TQBField> fields) {
        auto t = std::make_unique<TQBTable>();
        t->Id = id;
        t->Name = name;
        t->Kind = kind;
        t->Fields = std::move(fields);
        m.Nodes.push_back(std::move(t));
    };
    auto field = [](const char *n, const char *type, bool pk, bool fk) {
        TQBField f;
        f.Name = n;
        f.Type = type;
        f.PrimaryKey = pk;
        f.ForeignKey = fk;
        return f;
    };
    node(1, "CUSTOMERS", nkTable, {field("ID", "INTEGER", true, false), field("NAME", "VARCHAR(60)", false, false)});
    node(2, "ORDERS", nkTable,
         {field("ID", "INTEGER", true, false), field("CUSTOMER_ID", "INTEGER", false, true),
          field("TOTAL", "NUMERIC(12,2)", false, false)});
    // A note is a node without table meaning, and the expected text below has no line for it.
    node(3, "a note", nkNote, {});
    // Tables are given by id and fields by position from 0: (2, 1, 1, 0) is field 1 of ORDERS,
    // CUSTOMER_ID, pointing to field 0 of CUSTOMERS, ID.
    auto rel = [&m](int ft, int ff, int tt, int tf, int so) {
        auto r = std::make_unique<TQBRelation>();
        r->FromTable = ft;
        r->FromField = ff;
        r->ToTable = tt;
        r->ToField = tf;
        r->SetOperation = so;
        m.Relations.push_back(std::move(r));
    };
    rel(2, 1, 1, 0, soNone);
    rel(2, 9, 1, 0, soNone);  // field out of range: skipped
    rel(2, 0, 1, 0, soUnion); // a set operation is no join
    // Three relations went in and one line comes out. Tables appear in the order of Nodes, and PK
    // or FK follows the type.
    EXPECT_EQ(BuilderSchemaText(m, sdPostgreSQL).toStdString(),
              "Database schema (PostgreSQL dialect):\n"
              "TABLE CUSTOMERS (ID INTEGER PK, NAME VARCHAR(60))\n"
              "TABLE ORDERS (ID INTEGER PK, CUSTOMER_ID INTEGER FK, TOTAL NUMERIC(12,2))\n"
              "ORDERS.CUSTOMER_ID -> CUSTOMERS.ID\n");
    // The name shown to the model is not always that of the enum value: the InterBase dialect is
    // presented as Firebird.
    EXPECT_EQ(BuilderDialectName(sdInterBase), QString("Firebird"));
    EXPECT_EQ(BuilderDialectName(sdStandard), QString("SQL"));
    // The quotes stay as typed in the prompt; escaping happens only when the request body is
    // built, as the next check shows.
    const QString prompt = BuilderPrompt("S\n", "top \"10\"");
    EXPECT_TRUE(prompt.endsWith("no markdown.\n\nS\n\nUser request: top \"10\""));
    const TAIRequest r = BuildBuilderAIRequest("k", "https://a.example", "p\n\"q\"");
    EXPECT_EQ(r.Url, QString("https://a.example/v1/messages"));
    // The builder's request has its own fixed model and a limit of 1024 tokens, where the chat's
    // asks for 2048, and it sends neither history nor system text.
    EXPECT_EQ(r.Body.toStdString(),
              R"({"model":"claude-opus-4-5","max_tokens":1024,"messages":[{"role":"user","content":"p\n\"q\""}]})");
}

} // namespace
