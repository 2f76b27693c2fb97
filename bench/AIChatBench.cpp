// The AI chat window answering long lines from a local server that speaks as
// the services do: the longest time the window's thread stayed away from a
// 5 ms timer from the click on Send until the answer was shown and painted.
#include "BenchSupport.h"

#include "../tests/ai/AIMockServer.h"

#include "ai/AIAssistantDialog.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>

using namespace qv;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("APPDATA", home.path().toLocal8Bit()); // the settings the turn saves stay in the bench's folder
    QApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 300 : 900);
    qvbench::PrintLoad();
    // Questions the window asks (insert the SQL?) are answered no at once.
    SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::No, QString()}; });

    // The server answers from a thread of its own: its work is not the window's.
    QThread serverThread;
    serverThread.start();
    QObject anchor;
    anchor.moveToThread(&serverThread);
    TAIMockServer *server = nullptr;
    auto onServer = [&](const std::function<void()> &fn) { QMetaObject::invokeMethod(&anchor, fn, Qt::BlockingQueuedConnection); };
    onServer([&] { server = new TAIMockServer; });
    QV_BENCH_CHECK(server->isListening(), "the local server does not listen");
    TAISettings settings;
    settings.Provider = QStringLiteral("OpenAI");
    settings.ApiKey = QStringLiteral("sk-bench");
    settings.OpenAIURL = server->Base();
    TAIHistory history;
    TAIChatHost host;
    TAIAssistantDialog d(settings, history, host);
    d.resize(900, 700);
    d.show();
    QApplication::processEvents();

    struct TCase {
        const char *Name;
        qsizetype Length;
        qsizetype LineLength; // 0: one line
    };
    const TCase cases[] = {{"one line of 200k characters", 200000, 0},
                           {"one line of 1 MB", 1 << 20, 0},
                           {"8 MB in lines of 100 characters", 8 << 20, 100},
                           {"8 MB in one line", 8 << 20, 0}};
    for (const TCase &c : cases) {
        QByteArray text;
        text.reserve(c.Length + c.Length / 50);
        for (qsizetype i = 0; i < c.Length; ++i)
            text += c.LineLength && i % c.LineLength == c.LineLength - 1 ? "\\n" : (i % 7 == 3 ? " " : "x");
        const QByteArray body = R"({"choices":[{"message":{"content":")" + text + R"("}}]})";
        onServer([&] { server->Routes[QStringLiteral("/v1/chat/completions")] = {200, body}; });
        const size_t turns = history.size();

        QElapsedTimer sinceTick, clock;
        qint64 worst = 0, worstAt = 0;
        QTimer ticker;
        ticker.setInterval(5);
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (sinceTick.nsecsElapsed() > worst) {
                worst = sinceTick.nsecsElapsed();
                worstAt = clock.elapsed();
            }
            sinceTick.restart();
        });
        d.Input->setPlainText(QString::fromLatin1(c.Name));
        ticker.start();
        sinceTick.start();
        clock.start();
        d.SendButton->click();
        while ((d.RequestRunning() || history.size() == turns) && clock.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QV_BENCH_CHECK(history.size() == turns + 2, "%s: no answer after %lld ms", c.Name, clock.elapsed());
        const qint64 answered = clock.elapsed();
        // The answer painted, and a few more ticks so a stall right after it is counted too.
        d.Transcript->viewport()->repaint();
        const qint64 settle = clock.elapsed() + 200;
        while (clock.elapsed() < settle)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ticker.stop();
        const QString &kept = history.back().second;
        QV_BENCH_CHECK(kept.size() <= 200000 + 200, "%s: the answer keeps %lld characters", c.Name, qlonglong(kept.size()));
        QV_BENCH_CHECK(kept.startsWith(QStringLiteral("x")), "%s: the answer is not the server's", c.Name);
        std::printf("%-36s answered after %7lld ms, %lld characters kept, %d lines in the window; longest stall ended at %lld ms\n",
                    c.Name, answered, qlonglong(kept.size()), d.Transcript->blockCount(), worstAt);
        qvbench::Target((std::string("AI chat: longest stall, ") + c.Name).c_str(), worst / 1e6, qvbench::AtMost, 100, "ms");
    }
    SetDialogHook(nullptr);
    onServer([&] { delete server; });
    serverThread.quit();
    serverThread.wait();
    return qvbench::Finish();
}
