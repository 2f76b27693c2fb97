// Tool locators and the process runner.
#include "TestSupport.h"

#include "explorer/tools/ToolRunner.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;

// An empty file is enough to count as a tool, since the locator is checked here on existence and
// order alone.
TEST(ToolRunner, LocatorsPreferTheFirstExistingCandidate)
{
    const QString dir = qvtest::ScratchDir() + QStringLiteral("/tools");
    QDir().mkpath(dir + QStringLiteral("/16"));
    QDir().mkpath(dir + QStringLiteral("/15"));
    // The temporary QFile creates the file and closes it at the end of the statement.
    QFile(dir + QStringLiteral("/15/pg_dump")).open(QIODevice::WriteOnly);
    QFile(dir + QStringLiteral("/16/pg_dump")).open(QIODevice::WriteOnly);
    // The 17 folder was not created, so the search moves on and 16 wins by list order, ahead of
    // the existing 15.
    EXPECT_EQ(FindFirstExistingTool({dir + QStringLiteral("/17/pg_dump"), dir + QStringLiteral("/16/pg_dump"), dir + QStringLiteral("/15/pg_dump")},
                                    QStringLiteral("pg_dump")), dir + QStringLiteral("/16/pg_dump"));
    EXPECT_EQ(FindFirstExistingTool({dir + QStringLiteral("/16")}, QStringLiteral("pg_dump")), QStringLiteral("pg_dump")) << "a folder is no tool";
    EXPECT_TRUE(FindPgToolExe(true).endsWith(QStringLiteral("pg_restore")));
    EXPECT_TRUE(FindGbakExe().endsWith(QStringLiteral("gbak")));
}

TEST(ToolRunner, CapturesLinesAndExitCode)
{
    QPlainTextEdit log;
    log.setPlainText(QStringLiteral("start"));
    // The child prints a, a blank line and an indented b without a final newline: the log drops
    // the carriage return and the blank line, keeps the indent and still gets the last line.
    EXPECT_EQ(RunProcessCapture(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf 'a\\r\\n\\r\\n  b'; exit 3")}, &log), 3);
    EXPECT_EQ(log.toPlainText(), QStringLiteral("start\na\n  b"));
    EXPECT_EQ(RunProcessCapture(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("true")}, nullptr), 0);
    // A tool that cannot start gives -2 and leaves the log as it was.
    EXPECT_EQ(RunProcessCapture(qvtest::ScratchDir() + QStringLiteral("/no such tool"), {}, &log), -2);
    EXPECT_EQ(log.toPlainText(), QStringLiteral("start\na\n  b"));
}

TEST(ToolRunner, SecretGoesOnlyToTheChild)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), QStringLiteral("s3cret"));
    QPlainTextEdit log;
    EXPECT_EQ(RunProcessCapture(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo \"$PGPASSWORD\"")}, &log, env), 0);
    EXPECT_EQ(log.toPlainText(), QStringLiteral("s3cret"));
    // The password was put into a copy of the environment, so this process must not see it.
    EXPECT_FALSE(qEnvironmentVariableIsSet("PGPASSWORD"));
}

TEST(ToolRunner, ARunningToolCanBeStopped)
{
    // The runner fills this pointer while the child lives and the timer can fire during the call;
    // afterwards it is null again.
    TToolProcess *running = nullptr;
    QTimer::singleShot(200, [&] {
        ASSERT_NE(running, nullptr);
        running->Stop();
    });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(RunProcessCapture(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 20")}, nullptr,
                                QProcessEnvironment::systemEnvironment(), &running), -3);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(running, nullptr);
}
