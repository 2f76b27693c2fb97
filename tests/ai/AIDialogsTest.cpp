// The chat window and the builder's AI query dialog driven offscreen against a
// local server that answers as the services do.
#include "AIMockServer.h"

#include "ai/AIAssistantDialog.h"
#include "ai/AIQueryDialog.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

struct TAnswered {
    std::vector<TDialogRequest> Asked;
    QMessageBox::StandardButton Button = QMessageBox::Yes;
    QString Text;
    TAnswered()
    {
        SetDialogHook([this](const TDialogRequest &r) {
            Asked.push_back(r);
            return TDialogAnswer{Button, Text};
        });
    }
    ~TAnswered() { SetDialogHook(nullptr); }
};

class AIChat : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(AISettingsPath());
        Settings.Provider = "OpenAI";
        Settings.ApiKey = "sk-test";
        Settings.OpenAIURL = Server.Base();
        Host.HasEditor = [this] { return true; };
        Host.EditorText = [this] { return Editor; };
        Host.SetEditorText = [this](const QString &t) { Editor = t; };
        Host.ReadSchemaContext = [this](std::function<void(const QString &, const QString &)> done) {
            ++SchemaReads;
            done("Database schema (SQLite connection):\nTABLE T(A)\n", QString());
        };
    }
    void TearDown() override { QFile::remove(AISettingsPath()); }

    // Types the request, clicks Send and waits until the window is idle again.
    void Send(TAIAssistantDialog &d, const QString &text)
    {
        d.Input->setPlainText(text);
        QTest::mouseClick(d.SendButton, Qt::LeftButton);
        for (int i = 0; i < 200 && d.RequestRunning(); ++i)
            QTest::qWait(20);
    }

    TAIMockServer Server;
    TAISettings Settings;
    TAIHistory History;
    TAIChatHost Host;
    QString Editor = "SELECT * FROM T";
    int SchemaReads = 0;
};

TEST_F(AIChat, OpensWithTheSavedChoicesAndSwitchesModelListsWithTheProvider)
{
    TAISettings defaults;
    TAIAssistantDialog d(defaults, History, Host);
    EXPECT_EQ(d.ProviderBox->currentText(), QString("Anthropic Claude"));
    EXPECT_EQ(d.ModelBox->currentText(), QString("claude-sonnet-4-20250514"));
    EXPECT_FALSE(d.SchemaBox->isChecked());
    EXPECT_TRUE(d.AddModelButton->isHidden());
    EXPECT_EQ(d.ActionBox->currentIndex(), 0);

    d.ProviderBox->setCurrentText("Ollama (locale)");
    EXPECT_FALSE(d.AddModelButton->isHidden());
    EXPECT_TRUE(d.ModelBox->isEditable());
    EXPECT_EQ(d.ModelBox->currentText(), QString("gpt-oss:20b"));
    d.ProviderBox->setCurrentText("OpenAI");
    EXPECT_TRUE(d.RemoveModelButton->isHidden());
    EXPECT_EQ(d.ModelBox->currentText(), QString("gpt-4o"));

    // A saved Claude model does not fit OpenAI: the provider's first model is shown.
    TAISettings saved;
    saved.Provider = "openai";
    saved.Model = "claude-haiku-4-5-20251001";
    TAIAssistantDialog e(saved, History, Host);
    EXPECT_EQ(e.ProviderBox->currentText(), QString("OpenAI"));
    EXPECT_EQ(e.ModelBox->currentText(), QString("gpt-4o"));
    e.reject();
    EXPECT_EQ(saved.Provider, QString("OpenAI"));
    EXPECT_EQ(saved.Model, QString("gpt-4o"));
}

TEST_F(AIChat, ATurnSendsTheConversationAndOffersTheSqlOfTheAnswer)
{
    const qvtest::TSignedIn signedIn; // secrets are encrypted under a key of the user's
    Server.Routes["/v1/chat/completions"] = {200, R"({"choices":[{"message":{"content":"Try:\n```sql\nSELECT A FROM T;\n```"}}]})"};
    History = {{"user", "earlier"}, {"assistant", "before"}};
    TAnswered answers;
    TAIAssistantDialog d(Settings, History, Host);
    Send(d, "  top customers \n");
    ASSERT_EQ(Server.Requests.size(), 1u);
    const QByteArray body = Server.Requests[0].Body;
    const QString prefix = TLanguageManager::Instance()->Translate("ai.prefix_generate");
    EXPECT_TRUE(body.contains((R"({"role":"user","content":"earlier"},{"role":"assistant","content":"before"},)"
                               R"({"role":"user","content":")" +
                               prefix + R"(top customers\nCurrent SQL:\nSELECT * FROM T"}]})")
                                  .toUtf8()))
        << body.toStdString();
    EXPECT_FALSE(body.contains("Context:")); // the schema stays home unless asked for
    EXPECT_EQ(SchemaReads, 0);
    ASSERT_EQ(History.size(), 4u);
    EXPECT_EQ(History[2], std::make_pair(QString("user"), QString("top customers")));
    EXPECT_EQ(Editor, QString("SELECT A FROM T;"));
    ASSERT_EQ(answers.Asked.size(), 1u);
    EXPECT_EQ(answers.Asked[0].Kind, TDialogKind::Question);
    EXPECT_TRUE(d.Transcript->toPlainText().contains(QString::fromUtf8("\u25B6 Tu: top customers\n\n\u25C0 AI: Try:")));
    EXPECT_TRUE(d.Input->toPlainText().isEmpty());
    EXPECT_TRUE(d.SendButton->isEnabled());
    EXPECT_TRUE(d.CancelButton->isHidden());
    // The settings were saved with the turn, the key encrypted.
    QFile f(AISettingsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("sk-test"));
}

// A long answer goes below the transcript as it is, cut to what an answer may
// hold and in lines the window lays out quickly; short ones stay whole.
TEST_F(AIChat, AnAnswerIsAppendedAndALongOneIsCut)
{
    struct Case {
        const char *Name;
        int Length;
        bool Cut;
    };
    const Case cases[] = {{"short", 40, false}, {"at the limit", 200000, false}, {"one long line", 1000000, true}};
    TAnswered answers;
    History = {{"user", "earlier"}, {"assistant", "before"}};
    TAIAssistantDialog d(Settings, History, Host);
    d.ActionBox->setCurrentIndex(caChat);
    const QString before = d.Transcript->toPlainText();
    qsizetype shownX = before.count(QLatin1Char('x'));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray text = QByteArray(c.Length - 1, 'x') + "\u00e9";
        Server.Routes["/v1/chat/completions"] = {200, R"({"choices":[{"message":{"content":")" + text + R"("}}]})"};
        const int turns = int(History.size());
        Send(d, QString::fromLatin1(c.Name));
        ASSERT_EQ(int(History.size()), turns + 2);
        const QString kept = History.back().second;
        const QString note = TLanguageManager::Instance()->Translate("ai.answer_cut");
        if (c.Cut) {
            EXPECT_TRUE(kept.startsWith(QString(200000, QLatin1Char('x')) + QLatin1Char('\n')));
            EXPECT_EQ(kept.mid(200001), note.arg(QLocale().toString(200000), QLocale().toString(c.Length)));
        } else {
            EXPECT_EQ(kept, QString(c.Length - 1, QLatin1Char('x')) + QChar(0xE9));
        }
        const QString shown = d.Transcript->toPlainText();
        EXPECT_TRUE(shown.startsWith(before));
        EXPECT_TRUE(shown.contains(QStringLiteral("\u25B6 Tu: ") + QString::fromLatin1(c.Name) + QStringLiteral("\n\n\u25C0 AI: x")));
        // Every kept character once: the transcript before the answer was not laid out again.
        shownX += qMin(c.Length - 1, 200000);
        EXPECT_EQ(QString(shown).remove(QLatin1Char('\n')).count(QLatin1Char('x')), shownX);
        int longest = 0;
        for (const QString &line : shown.split(QLatin1Char('\n')))
            longest = qMax(longest, int(line.size()));
        EXPECT_LE(longest, 2000 + 8);
    }
}

TEST_F(AIChat, TheSchemaGoesAlongOnlyWhenTicked)
{
    Server.Routes["/v1/chat/completions"] = {200, R"({"choices":[{"message":{"content":"ok"}}]})"};
    TAnswered answers;
    TAIAssistantDialog d(Settings, History, Host);
    d.SchemaBox->setChecked(true);
    d.ActionBox->setCurrentIndex(caChat);
    Send(d, "hello");
    ASSERT_EQ(Server.Requests.size(), 1u);
    EXPECT_EQ(SchemaReads, 1);
    EXPECT_TRUE(Server.Requests[0].Body.contains("\\n\\nContext:\\nDatabase schema (SQLite connection):\\nTABLE T(A)\\n"));
    EXPECT_TRUE(answers.Asked.empty()); // free chat offers no SQL
}

TEST_F(AIChat, ErrorsAreShownButNeverKeptAsAnswers)
{
    Server.Routes["/v1/chat/completions"] = {401, R"({"error":{"message":"Incorrect API key"}})"};
    TAnswered answers;
    TAIAssistantDialog d(Settings, History, Host);
    Send(d, "top customers");
    EXPECT_TRUE(History.empty());
    EXPECT_TRUE(d.Transcript->toPlainText().contains("[ERROR API] Incorrect API key"));
    EXPECT_EQ(d.Input->toPlainText(), QString("top customers")); // ready to send again
    EXPECT_TRUE(answers.Asked.empty());
    EXPECT_EQ(Editor, QString("SELECT * FROM T"));
}

TEST_F(AIChat, AnEmptyKeyOrAMissingQueryStopsBeforeAnyRequest)
{
    TAnswered answers;
    Settings.ApiKey.clear();
    TAIAssistantDialog d(Settings, History, Host);
    Send(d, "top customers");
    ASSERT_EQ(answers.Asked.size(), 1u);
    EXPECT_EQ(answers.Asked[0].Kind, TDialogKind::Warning);

    d.KeyEdit->setText("sk-x");
    d.ActionBox->setCurrentIndex(caExplain);
    Editor.clear();
    Send(d, "why slow");
    ASSERT_EQ(answers.Asked.size(), 2u);
    EXPECT_EQ(answers.Asked[1].Kind, TDialogKind::Information);
    EXPECT_TRUE(Server.Requests.empty());
    EXPECT_TRUE(d.Transcript->toPlainText().isEmpty());
}

TEST_F(AIChat, CancelEndsTheTurnAndClosingCancelsToo)
{
    Server.Routes["/v1/chat/completions"] = {200, "{}", 0, true};
    TAnswered answers;
    {
        TAIAssistantDialog d(Settings, History, Host);
        d.Input->setPlainText("slow one");
        QTest::mouseClick(d.SendButton, Qt::LeftButton);
        EXPECT_TRUE(d.RequestRunning());
        EXPECT_FALSE(d.SendButton->isEnabled());
        EXPECT_FALSE(d.CancelButton->isHidden());
        QTest::mouseClick(d.CancelButton, Qt::LeftButton);
        EXPECT_FALSE(d.RequestRunning());
        EXPECT_TRUE(d.Transcript->toPlainText().endsWith(QString::fromUtf8("\u25C0 AI: \u26D4 Richiesta annullata.")));
        EXPECT_TRUE(History.empty());
        EXPECT_TRUE(d.SendButton->isEnabled());

        d.Input->setPlainText("again");
        QTest::mouseClick(d.SendButton, Qt::LeftButton);
        EXPECT_TRUE(d.RequestRunning());
        d.reject();
        EXPECT_FALSE(d.Http->Running());
    }
    EXPECT_TRUE(History.empty());
}

// Settings that cannot be saved are said so, when sending and when closing;
// the request still goes.
TEST_F(AIChat, SettingsThatCannotBeSavedAreReported)
{
    Server.Routes["/v1/chat/completions"] = {200, R"({"choices":[{"message":{"content":"ok"}}]})"};
    ASSERT_TRUE(QDir().mkpath(AISettingsPath())); // a folder where the file should be
    TAnswered answers;
    {
        TAIAssistantDialog d(Settings, History, Host);
        Send(d, "top customers");
        EXPECT_TRUE(d.Transcript->toPlainText().contains(Tr("ai.sd_unsaved"))) << d.Transcript->toPlainText().toStdString();
        EXPECT_EQ(Server.Requests.size(), 1u);
        EXPECT_TRUE(answers.Asked.empty());
        d.reject();
    }
    ASSERT_EQ(answers.Asked.size(), 1u);
    EXPECT_EQ(answers.Asked[0].Kind, TDialogKind::Warning);
    EXPECT_TRUE(answers.Asked[0].Text.startsWith(Tr("ai.sd_unsaved"))) << answers.Asked[0].Text.toStdString();
    EXPECT_TRUE(QDir(AISettingsPath()).removeRecursively());
}

TEST(AIQuery, GeneratesIntoTheResultAndTheHistoryAndAsksAgainForARejectedKey)
{
    QFile::remove(AISettingsPath());
    TAIMockServer server;
    TAISettings s;
    s.AnthropicURL = server.Base();
    ASSERT_TRUE(SaveAISettings(s));
    server.Routes["/v1/messages"] = {200, R"({"content":[{"type":"text","text":"```sql\nSELECT 1\n```"}]})"};
    TOstrivel builder;
    TAnswered answers;
    answers.Button = QMessageBox::Ok;
    answers.Text = "  sk-ant-typed  ";
    TAIQueryDialog d(builder, QString());
    auto generate = [&d] {
        QTest::mouseClick(d.GenerateButton, Qt::LeftButton);
        for (int i = 0; i < 200 && d.RequestRunning(); ++i)
            QTest::qWait(20);
    };
    generate(); // no description
    ASSERT_EQ(answers.Asked.size(), 1u);
    EXPECT_EQ(answers.Asked[0].Kind, TDialogKind::Information);
    EXPECT_TRUE(server.Requests.empty());

    d.DescriptionBox->setPlainText("  all rows of a table with a very long description text  ");
    generate();
    ASSERT_EQ(server.Requests.size(), 1u);
    EXPECT_EQ(server.Requests[0].Headers.value("x-api-key"), QByteArray("sk-ant-typed"));
    EXPECT_EQ(builder.AIApiKey, QString("sk-ant-typed"));
    EXPECT_EQ(d.ResultBox->toPlainText(), QString("SELECT 1"));
    EXPECT_EQ(builder.GetHistoryCount(), 1);

    server.Routes["/v1/messages"] = {401, R"({"type":"error","error":{"message":"invalid x-api-key"}})"};
    generate();
    EXPECT_EQ(d.ResultBox->toPlainText(), QString("SELECT 1")); // the statement stays, the error is apart
    EXPECT_FALSE(d.ErrorLabel->isHidden());
    EXPECT_EQ(d.ErrorLabel->text(), QString("[ERROR API] invalid x-api-key"));
    EXPECT_EQ(builder.GetHistoryCount(), 1);
    EXPECT_TRUE(builder.AIApiKey.isEmpty());

    answers.Button = QMessageBox::Cancel;
    generate(); // the key prompt cancelled: nothing is sent
    EXPECT_EQ(server.Requests.size(), 2u);

    QGuiApplication::clipboard()->setText("before");
    QTest::mouseClick(d.CopyButton, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("SELECT 1"));
    QFile::remove(AISettingsPath());
}

} // namespace
