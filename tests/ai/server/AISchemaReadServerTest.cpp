// The AI chat's read of the active connection's schema, on a PostgreSQL server whose
// catalogue another session holds locked: the read stops at the schema read limit of
// the settings with the reason in the transcript, and Cancel ends it at once; either
// way its worker ends, at the latest at the login limit, while the lock is held.
#include "TestSupport.h"

#include "ai/AIAssistantDialog.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/ConnectionLimits.h"
#include "platform/IniFile.h"
#include "platform/SafeFormat.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

TEST(AISchemaRead, StopsAtTheLimitAndOnCancelWhileTheServerDoesNotAnswer)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    const std::optional<TServerSettings> pg = PostgresSettings();
    QV_REQUIRE_SERVER(pg, "PostgreSQL");
    TIniFile ini(SettingsIniPath());
    ini.WriteInteger(QStringLiteral("Connections"), QStringLiteral("SchemaReadLimit"), 2);
    ini.WriteInteger(QStringLiteral("Connections"), QStringLiteral("LoginTimeout"), 3);
    const auto unset = qScopeGuard([] { QFile::remove(SettingsIniPath()); });
    auto *conn = new TDBConnection;
    QString error;
    ASSERT_TRUE(OpenServerConnection(*conn, QStringLiteral("PG"), *pg, &error)) << error.toStdString();
    // The catalogue waits on the lock, and so do the first statements of a session.
    TDBConnection holder;
    ASSERT_TRUE(OpenServerConnection(holder, QStringLiteral("PG"), *pg, &error)) << error.toStdString();
    ASSERT_TRUE(holder.Database().transaction());
    ASSERT_TRUE(QSqlQuery(holder.Database()).exec(QStringLiteral("LOCK TABLE pg_catalog.pg_proc IN ACCESS EXCLUSIVE MODE")));
    const auto unlock = qScopeGuard([&holder] { holder.Database().rollback(); });
    TPalvenor explorer;
    explorer.AddConnection(conn, nullptr, QStringLiteral("own"), nullptr);
    ASSERT_NE(explorer.ActiveSlot(), nullptr);

    for (const bool press : {false, true}) {
        SCOPED_TRACE(press ? "Cancel" : "time limit");
        TAISettings settings;
        settings.Provider = QStringLiteral("OpenAI");
        settings.ApiKey = QStringLiteral("sk-test");
        settings.OpenAIURL = QStringLiteral("http://127.0.0.1:9/v1/chat/completions"); // never reached
        settings.UseSchema = true;
        TAIHistory history;
        TAIAssistantDialog d(settings, history, ExplorerChatHost(explorer, nullptr));
        d.SchemaBox->setChecked(true);
        d.Input->setPlainText(QStringLiteral("list the tables"));
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(d.SendButton, Qt::LeftButton);
        ASSERT_TRUE(d.RequestRunning());
        if (press) {
            QTest::qWait(500);
            ASSERT_TRUE(d.RequestRunning()) << "the read did not wait for the lock";
            QTest::mouseClick(d.CancelButton, Qt::LeftButton);
            EXPECT_FALSE(d.RequestRunning());
        } else {
            for (int i = 0; i < 500 && d.RequestRunning(); ++i)
                QTest::qWait(20);
            RecordProperty("ai_schema_limit_ms", int(clock.elapsed()));
            EXPECT_FALSE(d.RequestRunning());
            EXPECT_GE(clock.elapsed(), 1800);
            EXPECT_TRUE(d.Transcript->toPlainText().contains(Fmt(Tr(QStringLiteral("tree.schema_time_limit")), 2)))
                << d.Transcript->toPlainText().toStdString();
        }
        // The read's worker gives its link up, or its login at the login limit: it ends while the lock is still held.
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(6000)) << "the read goes on after it was stopped";
        const QString shown = d.Transcript->toPlainText();
        QTest::qWait(50);
        EXPECT_EQ(d.Transcript->toPlainText(), shown) << "a stopped read reported late";
    }
}
