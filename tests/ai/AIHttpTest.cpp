// The request runner against a local server that answers as the services do:
// what goes over the wire, answers, errors, slow answers, Cancel and the limits.
#include "AIMockServer.h"

#include "ai/AIHttp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Runs the request to its end and returns the one Finished reply.
TAIReply RunPost(TAIHttpPost &http, const TAIRequest &req, const std::function<void()> &whileRunning = {})
{
    // The spy is connected before Start so that no Finished can slip by unseen.
    QSignalSpy done(&http, &TAIHttpPost::Finished);
    // Start has to accept even a request that is bound to fail: the plain http address in the last
    // test passes through here too, and its refusal arrives as a Finished reply.
    EXPECT_TRUE(http.Start(req));
    // Runs before the event loop turns again, so the request is certain to be still open at this
    // point.
    if (whileRunning)
        whileRunning();
    // wait sees only signals sent while it runs, so Finished must come from the event loop and not
    // from inside Start. The mock server lives in this thread as well and is served by the same
    // loop.
    EXPECT_TRUE(done.wait(10000));
    EXPECT_EQ(done.count(), 1);
    // With no signal recorded a default reply is returned, so the caller's checks fail instead of
    // reading from an empty list.
    return done.isEmpty() ? TAIReply{} : done.first().first().value<TAIReply>();
}

TEST(AIHttp, PostsTheServiceRequestAndReadsItsAnswer)
{
    TAIMockServer server;
    server.Routes["/v1/messages"] = {200, R"({"content":[{"type":"text","text":"SELECT 1"}]})"};
    TAIEndpoints ep;
    ep.Anthropic = server.Base();
    // The accented letter takes two bytes in UTF-8, so a length counted in characters would cut
    // the body the server receives.
    const TAIRequest req = BuildChatRequest("Anthropic Claude", "claude-x", "sk-test", ep, "sys", {}, "hi \u00e9");
    TAIHttpPost http;
    const TAIReply r = RunPost(http, req);
    EXPECT_EQ(r.Kind, TAIReply::Answer);
    EXPECT_EQ(r.Text, QString("SELECT 1"));
    // The local-server probe only runs for local model servers: one request here.
    ASSERT_EQ(server.Requests.size(), 1u);
    const auto &got = server.Requests[0];
    EXPECT_EQ(got.Method, QByteArray("POST"));
    EXPECT_EQ(got.Path, QString("/v1/messages"));
    // The server stores header names in lower case, so the lookups must be in lower case too.
    EXPECT_EQ(got.Headers.value("content-type"), QByteArray("application/json"));
    EXPECT_EQ(got.Headers.value("x-api-key"), QByteArray("sk-test"));
    EXPECT_EQ(got.Headers.value("anthropic-version"), QByteArray("2023-06-01"));
    EXPECT_EQ(got.Body, req.Body);
}

TEST(AIHttp, ErrorObjectsAndBrokenAnswersComeBackAsErrors)
{
    TAIMockServer server;
    server.Routes["/v1/chat/completions"] = {401, R"({"error":{"message":"Incorrect API key provided"}})"};
    TAIEndpoints ep;
    ep.OpenAI = server.Base();
    TAIHttpPost http;
    TAIReply r = RunPost(http, BuildChatRequest("OpenAI", "gpt-4o", "bad", ep, "", {}, "x"));
    EXPECT_EQ(r.Kind, TAIReply::Error);
    EXPECT_EQ(r.Text, QString("[ERROR API] Incorrect API key provided"));
    EXPECT_TRUE(r.KeyRejected);
    EXPECT_EQ(server.Requests[0].Headers.value("authorization"), QByteArray("Bearer bad"));

    // The route is read when a request is complete, so replacing it between two runs is enough.
    // Status 200 with JSON cut short leaves the parse failure as the cause of the error.
    server.Routes["/v1/chat/completions"] = {200, "{\"choices\":[{\"mess"};
    // The same object is started again: a finished run, even a failed one, must leave it ready for
    // the next.
    r = RunPost(http, BuildChatRequest("OpenAI", "gpt-4o", "k", ep, "", {}, "x"));
    EXPECT_EQ(r.Kind, TAIReply::Error);
    EXPECT_TRUE(r.Text.startsWith("[ERROR] Risposta JSON non valida:\n{\"choices\"")) << r.Text.toStdString();
}

TEST(AIHttp, SlowAnswersTickAndCanBeCancelledOrTimeOut)
{
    TAIMockServer server;
    // The last member is Never: the request is recorded but no reply is written, so the run can
    // end only from the client's side.
    server.Routes["/v1/messages"] = {200, "{}", 0, true};
    TAIEndpoints ep;
    ep.Anthropic = server.Base();
    const TAIRequest req = BuildChatRequest("Anthropic Claude", "m", "k", ep, "", {}, "x");

    TAIHttpPost http;
    http.TickMs = 30;
    // Connected before the lambda below; slots run in the order of connection, so the third tick
    // is recorded before Cancel is called.
    QSignalSpy ticks(&http, &TAIHttpPost::Progress);
    // Cancel from the progress handler, as the chat's Cancel button does between ticks.
    QObject::connect(&http, &TAIHttpPost::Progress, &http, [&http](int n) {
        if (n == 3)
            http.Cancel();
    });
    TAIReply r = RunPost(http, req);
    EXPECT_EQ(r.Kind, TAIReply::Cancelled);
    // Ticks are numbered from 1: calls 1 and 2 pass, call 3 cancels, and no fourth may follow.
    EXPECT_EQ(ticks.count(), 3);
    EXPECT_EQ(ticks.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(http.Running());

    // A fresh object, because the first one still carries the handler that cancels on tick 3.
    TAIHttpPost limited;
    limited.TickMs = 30;
    limited.WaitLimit = 2;
    r = RunPost(limited, req);
    EXPECT_EQ(r.Kind, TAIReply::Error);
    // The number in the text is the WaitLimit set above, 2.
    EXPECT_EQ(r.Text, QString("[ERROR] Timeout (2s): nessuna risposta dal server.\nVerifica la connessione e la chiave API."));
}

TEST(AIHttp, ASecondStartWhileRunningIsRefused)
{
    TAIMockServer server;
    // The 200 ms delay keeps the first request open while the second Start is tried.
    server.Routes["/v1/messages"] = {200, R"({"content":[{"text":"late"}]})", 200};
    TAIEndpoints ep;
    ep.Anthropic = server.Base();
    const TAIRequest req = BuildChatRequest("Anthropic Claude", "m", "k", ep, "", {}, "x");
    TAIHttpPost http;
    // The refused Start must leave the running request alone: RunPost still expects exactly one
    // Finished, with the first answer.
    const TAIReply r = RunPost(http, req, [&] { EXPECT_FALSE(http.Start(req)); });
    EXPECT_EQ(r.Text, QString("late"));
    EXPECT_EQ(server.Requests.size(), 1u);
}

TEST(AIHttp, LocalServerIsProbedFirstAndAMissingOneIsNamed)
{
    TAIMockServer server;
    server.Routes["/api/chat"] = {200, R"({"message":{"role":"assistant","content":"local answer"}})"};
    TAIEndpoints ep;
    // The extra slash checks the joining of base and path: the server must see /api/chat, not
    // //api/chat.
    ep.Ollama = server.Base() + "/";
    TAIHttpPost http;
    TAIReply r = RunPost(http, BuildChatRequest("Ollama (locale)", "llama3", "", ep, "", {}, "x"));
    EXPECT_EQ(r.Text, QString("local answer"));
    // One request for the probe and one for the chat, in that order.
    ASSERT_EQ(server.Requests.size(), 2u);
    EXPECT_EQ(server.Requests[0].Method, QByteArray("GET")); // the 404 of the root still proves a server
    EXPECT_EQ(server.Requests[0].Path, QString("/"));
    EXPECT_EQ(server.Requests[1].Path, QString("/api/chat"));

    // A port nobody listens on.
    QTcpServer closed;
    // Port 0 lets the system pick a free port; closing the listener then leaves a number where a
    // connection is refused.
    closed.listen(QHostAddress::LocalHost, 0);
    // Read before close, since a server that no longer listens reports port 0.
    const quint16 port = closed.serverPort();
    closed.close();
    ep.Ollama = QStringLiteral("http://127.0.0.1:%1").arg(port);
    r = RunPost(http, BuildChatRequest("Ollama (locale)", "llama3", "", ep, "", {}, "x"));
    EXPECT_EQ(r.Kind, TAIReply::Error);
    // Only the start is compared, because what follows "Dettaglio: " is the network layer's own
    // wording. The address named is the full chat address, not the root that was probed.
    EXPECT_TRUE(r.Text.startsWith(QStringLiteral("[ERROR] Ollama non risponde su http://127.0.0.1:%1/api/chat\n"
                                                 "Verifica che Ollama sia avviato:\n  ollama serve\nDettaglio: ")
                                      .arg(port)))
        << r.Text.toStdString();
}

TEST(AIHttp, PlainHttpIsRefusedBeyondThisMachine)
{
    const struct {
        const char *Url;
        bool Ok;
    } cases[] = {
        {"https://api.example.com/v1", true}, {"http://localhost:11434/api/chat", true},
        {"http://127.0.0.1:8080/x", true},    {"http://[::1]:8080/x", true},
        {"http://10.0.0.5:11434/api/chat", false}, {"http://ollama.example.com/api/chat", false},
        {"ftp://x/y", false},                 {"not a url", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Url);
        // An empty result means that the address is acceptable; otherwise it holds the reason.
        EXPECT_EQ(AIUrlProblem(QString::fromUtf8(c.Url)).isEmpty(), c.Ok);
    }
    TAIHttpPost http;
    TAIRequest req;
    // Nothing but the address is set, as the refusal depends on it alone.
    req.Url = "http://10.0.0.5:11434/api/chat";
    const TAIReply r = RunPost(http, req);
    EXPECT_EQ(r.Kind, TAIReply::Error);
    EXPECT_TRUE(r.Text.contains("https")) << r.Text.toStdString();
}

} // namespace
