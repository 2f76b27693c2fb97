// The schema designer's AI assistant: its transport against a local server that
// answers as the services do, and the dialog driven offscreen.
#include "AIMockServer.h"

#include "ai/AISettings.h"
#include "ai/SchemaAIDialog.h"
#include "ai/SchemaAIRequest.h"
#include "designer/SchemaAI.h"
#include "designer/SchemaDesigner.h"
#include "designer/SchemaFile.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

// Calls is a counter rather than a flag, so a completion called twice would show.
struct TResult {
    int Calls = 0;
    bool Ok = false;
    QString Text;
};

// Two raw literals joined into one JSON object with the tables a, b and c; the dialog tests rely
// on the count of 3.
const QByteArray ThreeTables =
    R"({"name":"Shop","tables":[{"name":"a","columns":[{"name":"id","type":"integer","pk":true}]},)"
    R"({"name":"b","columns":[{"name":"id","type":"integer"}]},{"name":"c","columns":[{"name":"id","type":"integer"}]}],"fkeys":[]})";

// Runs the real transport against the mock server. The addresses come from two places: the
// settings file for Anthropic and OpenAI, the tree's AIEndpoint for the local model.
class SchemaAIRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts are Italian, so the language is set rather than taken from an earlier
        // test.
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("it"));
        QFile::remove(AISettingsPath());
        TAISettings s;
        s.AnthropicURL = Server.Base();
        s.OpenAIURL = Server.Base();
        ASSERT_TRUE(SaveAISettings(s));
        Tree.AIApiKey = "sk-1";
        Tree.AIEndpoint = Server.Base();
    }
    void TearDown() override
    {
        // The hook is static and outlives the test; one set below refers to a local variable,
        // which a later call would find gone.
        TSDSchemaAI::ProgressHook = nullptr;
        QFile::remove(AISettingsPath());
    }
    std::shared_ptr<TResult> Send(TPalvenor *tree, const QString &system, const QString &user)
    {
        // Shared with the completion, because that may still be called after Send has stopped
        // waiting and returned.
        auto r = std::make_shared<TResult>();
        SchemaAIRequest(tree, system, user, nullptr, [r](bool ok, const QString &text) {
            ++r->Calls;
            r->Ok = ok;
            r->Text = text;
        });
        // Waits at most 250 x 20 ms = 5 s while the event loop serves both client and server. On a
        // timeout Calls stays 0, which the callers can check.
        for (int i = 0; i < 250 && r->Calls == 0; ++i)
            QTest::qWait(20);
        return r;
    }
    TAIMockServer Server;
    TPalvenor Tree;
};

// Replaces the transport with a handler that plays a script: it reports the given Seconds to the
// progress hook and then answers with AnswerText, all inside the click that started the run. No
// network is involved unless a test installs another handler.
class SchemaAIDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("it"));
        QFile::remove(AISettingsPath());
        // The handler is shared by the whole program, so it is kept here and put back in TearDown.
        SavedHandler = TSDSchemaAI::RequestHandler;
        TSDSchemaAI::RequestHandler = [this](const QString &system, const QString &user, QObject *,
                                             const TSDSchemaAICompletion &completion) {
            System = system;
            User = user;
            Pending = completion;
            for (int s : Seconds) {
                // The dialog must have set its hook before it calls the handler. A failed
                // assertion leaves only this lambda, so the run then gets no answer.
                ASSERT_TRUE(TSDSchemaAI::ProgressHook);
                // True means go on, false asks the transport to stop.
                HookAnswers << TSDSchemaAI::ProgressHook(s);
                // Read after each tick, because the dialog rewrites its progress line and the
                // earlier wording would be lost. Dialog must be set before a run that uses
                // Seconds.
                SpinnerLines << Dialog->Steps().last();
            }
            // With Answer off the run stays open, and the test can finish it later through
            // Pending.
            if (Answer)
                completion(AnswerOk, AnswerText);
        };
        // Message boxes are recorded and answered with Ok at once; a real one would block an
        // offscreen run.
        SetDialogHook([this](const TDialogRequest &r) {
            Messages << r.Text;
            return TDialogAnswer{QMessageBox::Ok, QString()};
        });
        Tree.AIProvider = "Anthropic Claude";
        Tree.AIApiKey = "";
    }
    void TearDown() override
    {
        TSDSchemaAI::RequestHandler = SavedHandler;
        TSDSchemaAI::ProgressHook = nullptr;
        SetDialogHook(nullptr);
        QFile::remove(AISettingsPath());
    }
    TPalvenor Tree;
    TSchemaDesigner Designer;
    // Points to a dialog on the test's stack; not owned.
    TSchemaAIDialog *Dialog = nullptr;
    TSDSchemaAI::THandler SavedHandler;
    QList<int> Seconds;
    bool Answer = true, AnswerOk = true;
    QString AnswerText;
    QString System, User;
    TSDSchemaAICompletion Pending;
    QList<bool> HookAnswers;
    QStringList SpinnerLines, Messages;
};

} // namespace

TEST_F(SchemaAIRequestTest, EachServiceGetsItsRequestAndTheAnswerText)
{
    Server.Routes["/v1/messages"] = {200, R"({"content":[{"type":"text","text":"from claude"}]})"};
    Server.Routes["/v1/chat/completions"] = {200, R"({"choices":[{"message":{"role":"assistant","content":"from gpt"}}]})"};
    // The local provider is probed at the root before the chat request.
    Server.Routes["/"] = {200, "Ollama is running"};
    Server.Routes["/api/chat"] = {200, R"({"message":{"role":"assistant","content":"from local"}})"};
    const struct {
        const char *Provider, *Model, *System, *Path, *Body, *Answer;
    } cases[] = {
        {"Anthropic Claude", "claude-x", "S", "/v1/messages",
         R"({"model":"claude-x","max_tokens":4096,"system":"S","messages":[{"role":"user","content":"U\t\"q\"\n\\ \u000c"}]})",
         "from claude"},
        // An empty model takes the provider's own first model.
        {"OpenAI", "", "", "/v1/chat/completions",
         R"({"model":"gpt-4o","max_tokens":4096,"messages":[{"role":"user","content":"U\t\"q\"\n\\ \u000c"}]})", "from gpt"},
        {"Ollama (locale)", "llama3", "S", "/api/chat",
         R"({"model":"llama3","stream":false,"messages":[{"role":"system","content":"S"},{"role":"user","content":"U\t\"q\"\n\\ \u000c"}]})",
         "from local"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Provider);
        // Emptied per case, so that the last entry belongs to this provider.
        Server.Requests.clear();
        Tree.AIProvider = c.Provider;
        Tree.AIModel = c.Model;
        // The local provider has to work without a key.
        Tree.AIApiKey = QString(c.Provider).startsWith("Ollama") ? "" : "sk-1";
        const auto r = Send(&Tree, c.System, "U\t\"q\"\n\\ \f");
        ASSERT_EQ(r->Calls, 1);
        EXPECT_TRUE(r->Ok);
        EXPECT_EQ(r->Text, QString(c.Answer));
        ASSERT_FALSE(Server.Requests.empty());
        // The last entry and not the first, since the local case records its probe before the chat
        // request.
        const auto &req = Server.Requests.back();
        EXPECT_EQ(req.Path, QString(c.Path));
        EXPECT_EQ(req.Body.toStdString(), std::string(c.Body));
        // Each key header may go to its own service only; the local server must get neither.
        EXPECT_EQ(req.Headers.contains("x-api-key"), QString(c.Provider).startsWith("Anthropic"));
        EXPECT_EQ(req.Headers.value("authorization"), QString(c.Provider) == "OpenAI" ? QByteArray("Bearer sk-1") : QByteArray());
    }
    // A wait cursor set during a run must be gone once it has ended.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(SchemaAIRequestTest, FailuresReachTheCompletionAsErrors)
{
    // Without a tree there are no settings to use, yet the completion must still be called, with
    // an error text.
    auto r = Send(nullptr, "", "x");
    EXPECT_EQ(r->Text, QString::fromUtf8("FTree non disponibile \u2014 collega prima il componente tree."));
    // Blanks count as no key. The run ends before anything is sent, which the empty request list
    // shows.
    Tree.AIApiKey = "  ";
    r = Send(&Tree, "", "x");
    EXPECT_FALSE(r->Ok);
    EXPECT_EQ(r->Text, QString("Chiave API non configurata.\nApri AI Assistant dal builder e inserisci la chiave API."));
    EXPECT_TRUE(Server.Requests.empty());

    Tree.AIApiKey = "sk-1";
    // A rejected key, a body that is no JSON and JSON without any answer text: each must end in
    // one failed completion with a text to show.
    for (const TAIMockServer::TReply &reply : {TAIMockServer::TReply{401, R"({"error":{"message":"invalid x-api-key"}})"},
                                               TAIMockServer::TReply{200, "not json"},
                                               TAIMockServer::TReply{200, R"({"unexpected":1})"}}) {
        Server.Routes["/v1/messages"] = reply;
        r = Send(&Tree, "", "x");
        EXPECT_EQ(r->Calls, 1);
        EXPECT_FALSE(r->Ok) << reply.Body.toStdString();
        EXPECT_FALSE(r->Text.isEmpty());
    }

    // The run's progress hook decides on cancel.
    Server.Routes["/v1/messages"] = {200, "", 0, true};
    QList<int> seen;
    // The comma operator appends the second and then returns false, which cancels.
    TSDSchemaAI::ProgressHook = [&seen](int s) { return seen << s, false; };
    r = Send(&Tree, "", "x");
    // One entry only: after the first false the hook is not asked again.
    EXPECT_EQ(seen, QList<int>{1});
    EXPECT_FALSE(r->Ok);
    EXPECT_EQ(r->Text, QString("[CANCELLED]"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(SchemaAIDialogTest, OpensWithTheSavedChoicesAndSwitchesTheProvider)
{
    // The saved name differs in case from the entry in the list and must still select it.
    Tree.AIProvider = "ollama (LOCALE)";
    // Not a listed model; the box is editable for the local provider, so such a name is kept.
    Tree.AIModel = "my-own:7b";
    Tree.AIEndpoint = "http://127.0.0.1:9999";
    TSchemaAIDialog d(false, QString(), &Tree, &Designer);
    EXPECT_EQ(d.windowTitle(), QString("AI - Schema Designer"));
    EXPECT_EQ(d.GenerateButton->text(), QString("Genera"));
    EXPECT_EQ(d.DescriptionLabel->text(), QString("Descrivi lo schema:"));
    EXPECT_EQ(d.ProviderBox->currentText(), QString("Ollama (locale)"));
    EXPECT_TRUE(d.ModelBox->isEditable());
    EXPECT_EQ(d.ModelBox->currentText(), QString("my-own:7b"));
    EXPECT_EQ(d.EndpointEdit->text(), QString("http://127.0.0.1:9999"));
    // isHidden rather than isVisible, because the dialog is never shown and its children would all
    // count as invisible.
    EXPECT_FALSE(d.EndpointEdit->isHidden());
    EXPECT_TRUE(d.KeyEdit->isHidden());
    // Switching swaps the address field for the key field and refills the model list; the local
    // model name is dropped for the first entry.
    d.ProviderBox->setCurrentText("OpenAI");
    EXPECT_TRUE(d.EndpointEdit->isHidden());
    EXPECT_TRUE(d.EndpointLabel->isHidden());
    EXPECT_FALSE(d.KeyEdit->isHidden());
    EXPECT_FALSE(d.ModelBox->isEditable());
    QStringList models;
    for (int i = 0; i < d.ModelBox->count(); ++i)
        models << d.ModelBox->itemText(i);
    EXPECT_EQ(models, (QStringList{"gpt-4o", "gpt-4o-mini", "o3-mini"}));
    EXPECT_EQ(d.ModelBox->currentText(), QString("gpt-4o"));

    // The first argument selects refining, which has its own texts and a ready instruction.
    TSchemaAIDialog refine(true, QString(), &Tree, &Designer);
    EXPECT_EQ(refine.windowTitle(), QString("AI - Raffina schema"));
    EXPECT_EQ(refine.DescriptionLabel->text(), QString("Istruzione:"));
    EXPECT_EQ(refine.DescriptionMemo->toPlainText(), QString("Aggiungi timestamps (created_at, updated_at) a tutte le tabelle"));
    EXPECT_EQ(refine.GenerateButton->text(), QString("Raffina"));
}

TEST_F(SchemaAIDialogTest, ARunShowsItsStepsAndReplacesTheSchemaUndoably)
{
    const qvtest::TSignedIn signedIn; // secrets are encrypted under a key of the user's
    const TSDSchema before = Designer.Schema();
    TSchemaAIDialog d(false, QString(), &Tree, &Designer);
    // Needed by the scripted handler, which reads the steps after each tick.
    Dialog = &d;
    d.KeyEdit->setText("sk-typed");
    d.DescriptionMemo->setPlainText("  a shop with three tables \n");
    Seconds = {1, 2, 3, 4};
    // The JSON sits between ordinary sentences, so the dialog has to cut the object out of the
    // answer.
    AnswerText = "Sure! " + QString::fromUtf8(ThreeTables) + " Enjoy.";
    // The handler answers at once, so the whole run is over when the click returns.
    QTest::mouseClick(d.GenerateButton, Qt::LeftButton);

    EXPECT_EQ(User, QString("a shop with three tables"));
    EXPECT_EQ(System, TSDSchemaAI::SystemPrompt(Designer.Dialect()));
    EXPECT_EQ(HookAnswers, (QList<bool>{true, true, true, true}));
    // The sign follows the seconds modulo 4: 1 gives the slash, 2 the hyphen, 3 the backslash and
    // 4 the bar again. The wording changes at 3 s.
    EXPECT_EQ(SpinnerLines, (QStringList{"/ Invio richiesta (1s)...", "- Invio richiesta (2s)...", "\\ Elaborazione (3s)...",
                                         "| Elaborazione (4s)..."}));
    // None of the four ticking lines remains in the list; the check mark line stands where they
    // were.
    EXPECT_EQ(d.Steps(), (QStringList{"Preparazione richiesta...", "Invio richiesta (0s)...",
                                      QString::fromUtf8("\u2713 Invio richiesta"), "Risposta ricevuta.", "OK: 3 tabelle.",
                                      "Fatto!"}));
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(Designer.Schema().Tables.size(), 3);
    EXPECT_FALSE(TSDSchemaAI::ProgressHook);
    // The choices went to the explorer and the settings file, the key never in clear.
    EXPECT_EQ(Tree.AIApiKey, QString("sk-typed"));
    QFile f(AISettingsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("sk-typed"));
    // One undo must be enough, so the whole replacement is a single step.
    Designer.Undo();
    EXPECT_EQ(Designer.Schema().Tables, before.Tables);
}

TEST_F(SchemaAIDialogTest, FailedRunsLeaveTheDesignAndTheDialogReady)
{
    const TSDSchema before = Designer.Schema();
    const QString json = SchemaToJSON(before);
    TSchemaAIDialog d(true, json, &Tree, &Designer);
    Dialog = &d;

    AnswerOk = false;
    // Each line break, of either kind, is shown as two blanks. The text is then cut to 140
    // characters, not counting "Errore: ": 28 up to the x's, so 112 of the 200 remain.
    AnswerText = "[ERROR] line one\r\nline two\n" + QString(200, QChar('x'));
    QTest::mouseClick(d.GenerateButton, Qt::LeftButton);
    // The refine message holds, in this order, a readable summary, the full JSON, the instruction
    // and the demand for plain JSON.
    EXPECT_TRUE(User.startsWith("Schema attuale:\nSchema \""));
    EXPECT_TRUE(User.contains("\n\nSchema JSON completo:\n" + json + "\n\nIstruzione:\nAggiungi timestamps"));
    EXPECT_TRUE(User.endsWith("\n\nRestituisci lo schema come JSON puro (stessa struttura)."));
    const QString shown = d.Steps().last();
    EXPECT_EQ(shown, "Errore: " + ("[ERROR] line one  line two  " + QString(200, QChar('x'))).left(140));
    EXPECT_TRUE(d.GenerateButton->isEnabled());
    EXPECT_EQ(d.CancelButton->text(), QString("Annulla"));

    AnswerOk = true;
    // Valid JSON, but without tables it must not replace the design with an empty one.
    AnswerText = R"({"name":"X","tables":[]})";
    QTest::mouseClick(d.GenerateButton, Qt::LeftButton);
    EXPECT_EQ(d.Steps().last(), QString("JSON schema non valido."));

    // Interrompi: the next wait answers false and the late answer is dropped.
    Answer = false;
    // With Answer off this run stays open after the click, so the next lines see the dialog as it
    // is while waiting.
    QTest::mouseClick(d.GenerateButton, Qt::LeftButton);
    EXPECT_EQ(d.CancelButton->text(), QString("Interrompi"));
    EXPECT_FALSE(d.GenerateButton->isEnabled());
    // During a run this button stops the request instead of closing the dialog.
    QTest::mouseClick(d.CancelButton, Qt::LeftButton);
    EXPECT_FALSE(TSDSchemaAI::ProgressHook(1));
    // A good answer that comes after the stop; applying it would change a design the user had
    // chosen to keep.
    Pending(true, QString::fromUtf8(ThreeTables));
    EXPECT_EQ(d.Steps().last(), QString("Interrotto."));
    EXPECT_TRUE(d.isVisible() || d.result() != int(QDialog::Accepted));
    EXPECT_EQ(Designer.Schema(), before);

    // A blank description asks for one; without a handler the run says so.
    Messages.clear();
    // Only white space: the dialog asks for text and starts no run.
    d.DescriptionMemo->setPlainText("  \n ");
    QTest::mouseClick(d.GenerateButton, Qt::LeftButton);
    EXPECT_EQ(Messages, QStringList{"Inserisci una descrizione."});
    d.DescriptionMemo->setPlainText("again");
    // Restored in TearDown, so later tests get the original handler back.
    TSDSchemaAI::RequestHandler = nullptr;
    QTest::mouseClick(d.GenerateButton, Qt::LeftButton);
    EXPECT_EQ(d.Steps().last(), QString("Errore: RequestHandler non configurato."));
    EXPECT_EQ(Designer.Schema(), before);
}

TEST_F(SchemaAIDialogTest, ClosingDuringARequestAbandonsIt)
{
    TAIMockServer server;
    server.Routes["/v1/messages"] = {200, "", 0, true};
    TAISettings s;
    s.AnthropicURL = server.Base();
    ASSERT_TRUE(SaveAISettings(s));
    // Puts the real transport behind the dialog and passes the sender on, so that closing is tried
    // with a request that is truly open.
    TSDSchemaAI::RequestHandler = [this](const QString &system, const QString &user, QObject *sender,
                                         const TSDSchemaAICompletion &completion) {
        SchemaAIRequest(&Tree, system, user, sender, completion);
    };
    const TSDSchema before = Designer.Schema();
    {
        // The inner block destroys the dialog before the last wait below.
        TSchemaAIDialog d(false, QString(), &Tree, &Designer);
        d.KeyEdit->setText("sk-1");
        d.DescriptionMemo->setPlainText("anything");
        QTest::mouseClick(d.GenerateButton, Qt::LeftButton);
        // Waits up to 100 x 20 ms = 2 s until the request has reached the server; closing earlier
        // would not test an open request.
        for (int i = 0; i < 100 && server.Requests.empty(); ++i)
            QTest::qWait(20);
        ASSERT_EQ(server.Requests.size(), 1u);
        EXPECT_TRUE(d.Running());
        // The run must be over when reject returns: hook removed and cursor restored, with no help
        // from the event loop.
        d.reject();
        EXPECT_FALSE(d.Running());
        EXPECT_FALSE(TSDSchemaAI::ProgressHook);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // Gives leftover events time to run; a completion arriving now would meet a dialog that no
    // longer exists.
    QTest::qWait(50);
    EXPECT_EQ(Designer.Schema(), before);
}

TEST_F(SchemaAIDialogTest, PastedTextIsImportedWithoutARequest)
{
    TSchemaAIDialog d(false, QString(), &Tree, &Designer);
    const QString idle = d.ImportStatus->text();
    d.ImportMemo->setPlainText("   ");
    QTest::mouseClick(d.ImportButton, Qt::LeftButton);
    // A blank paste only brings up the message; the status line keeps its idle text.
    EXPECT_EQ(Messages, QStringList{"Incolla il testo da importare."});
    EXPECT_EQ(d.ImportStatus->text(), idle);

    const TSDSchema before = Designer.Schema();
    // A foreign key without its table is not enough: nothing is imported, and the button stays
    // enabled for another try.
    d.ImportMemo->setPlainText("ALTER TABLE a ADD FOREIGN KEY (x) REFERENCES b (id);");
    QTest::mouseClick(d.ImportButton, Qt::LeftButton);
    EXPECT_EQ(d.ImportStatus->text(), QString("Nessuna tabella trovata. Verifica che il testo contenga CREATE TABLE."));
    EXPECT_TRUE(d.ImportButton->isEnabled());
    EXPECT_EQ(Designer.Schema(), before);

    // The fence marks around the SQL must not disturb the import, and a REFERENCES written at the
    // column counts as a foreign key, hence 2 tables and 1 FK.
    d.ImportMemo->setPlainText("```sql\nCREATE TABLE a (id INT PRIMARY KEY, name VARCHAR(40) NOT NULL);\n"
                               "CREATE TABLE b (id INT, a_id INT REFERENCES a (id));\n```");
    QTest::mouseClick(d.ImportButton, Qt::LeftButton);
    EXPECT_EQ(d.ImportStatus->text(), QString("Importato: 2 tabelle, 1 FK."));
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    ASSERT_EQ(Designer.Schema().Tables.size(), 2);
    // VARCHAR(40) gives the length, NOT NULL clears Nullable and PRIMARY KEY marks the first
    // column.
    EXPECT_EQ(Designer.Schema().Tables[0].Columns[1].Length, 40);
    EXPECT_FALSE(Designer.Schema().Tables[0].Columns[1].Nullable);
    EXPECT_TRUE(Designer.Schema().Tables[0].Columns[0].PrimaryKey);
}
