#include "platform/Keyring.h"

#include "platform/Crypto.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <qt6keychain/keychain.h>

namespace qv {

namespace {

const QString Service = QStringLiteral("Velmora");
const QString Entry = QStringLiteral("stored-secrets-key");
constexpr int KeySize = 32;
// A bus that accepts the call and never answers must not hold the program.
constexpr int WaitMs = 5000;
// The window's thread waits no longer than this for an answer on its way; without
// one it goes on as if no keyring answered, and a later call has the answer.
constexpr int WindowWaitMs = 40;

// The one question to the keyring. Its jobs run on the window's thread, whose event
// loop carries the client library's answers, and never wait there: each step starts
// the next when its answer comes.
struct TAsk {
    std::mutex Mutex;
    std::condition_variable Answered;
    std::optional<std::optional<QByteArray>> Answer;
    bool Asking = false;
    quint64 Round = 0; // a Forget starts a new one: an answer of an older round is dropped
};

TAsk &Ask()
{
    static TAsk ask;
    return ask;
}

void Settle(quint64 round, const std::optional<QByteArray> &key)
{
    TAsk &a = Ask();
    std::lock_guard<std::mutex> lock(a.Mutex);
    if (a.Round != round || a.Answer)
        return;
    a.Asking = false;
    a.Answer = key;
    a.Answered.notify_all();
}

// Starts job; then calls with its error and the job, or gives up with OtherError
// after WaitMs. A job that runs late frees itself once it ends.
void RunJob(QKeychain::Job *job, std::function<void(QKeychain::Error, QKeychain::Job *)> then)
{
    auto *timer = new QTimer(job);
    timer->setSingleShot(true);
    auto settled = std::make_shared<bool>(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [then, settled](QKeychain::Job *j) {
        if (std::exchange(*settled, true))
            return;
        then(j->error(), j);
    });
    QObject::connect(timer, &QTimer::timeout, job, [then, settled, job] {
        if (std::exchange(*settled, true))
            return;
        then(QKeychain::OtherError, job);
    });
    job->setAutoDelete(true);
    timer->start(WaitMs);
    job->start();
}

void AskKeyring(quint64 round)
{
    auto *read = new QKeychain::ReadPasswordJob(Service);
    read->setKey(Entry);
    RunJob(read, [round](QKeychain::Error error, QKeychain::Job *job) {
        if (error == QKeychain::NoError) {
            // Anything else under the entry was not written by this program: it is left alone.
            const QByteArray stored = static_cast<QKeychain::ReadPasswordJob *>(job)->binaryData();
            Settle(round, stored.size() == KeySize ? std::optional<QByteArray>(stored) : std::nullopt);
            return;
        }
        const std::optional<QByteArray> key = error == QKeychain::EntryNotFound ? RandomBytes(KeySize) : std::nullopt;
        if (!key) {
            Settle(round, std::nullopt);
            return;
        }
        auto *write = new QKeychain::WritePasswordJob(Service);
        write->setKey(Entry);
        write->setBinaryData(*key);
        RunJob(write, [round, key](QKeychain::Error error, QKeychain::Job *) {
            Settle(round, error == QKeychain::NoError ? key : std::nullopt);
        });
    });
}

bool OnWindowThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Starts the question unless it is answered or under way; the caller holds the lock.
void StartAsking(TAsk &a)
{
    if (a.Answer || a.Asking)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        a.Answer = std::optional<QByteArray>();
        return;
    }
    a.Asking = true;
    QMetaObject::invokeMethod(app, [round = a.Round] { AskKeyring(round); }, Qt::QueuedConnection);
}

} // namespace

void StartKeyringSecretKey()
{
    TAsk &a = Ask();
    std::lock_guard<std::mutex> lock(a.Mutex);
    StartAsking(a);
}

std::optional<QByteArray> KeyringSecretKey()
{
    TAsk &a = Ask();
    std::unique_lock<std::mutex> lock(a.Mutex);
    StartAsking(a);
    if (a.Answer)
        return *a.Answer;
    if (!OnWindowThread()) {
        a.Answered.wait_for(lock, std::chrono::milliseconds(WaitMs + 1000), [&] { return a.Answer.has_value(); });
        return a.Answer ? *a.Answer : std::nullopt;
    }
    // The answers come through this thread's events: they run a moment, input waits.
    lock.unlock();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        std::lock_guard<std::mutex> l(a.Mutex);
        if (a.Answer)
            loop.quit();
    });
    QTimer::singleShot(WindowWaitMs, &loop, &QEventLoop::quit);
    poll.start(2);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    lock.lock();
    return a.Answer ? *a.Answer : std::nullopt;
}

void ForgetKeyringSecretKey()
{
    TAsk &a = Ask();
    std::lock_guard<std::mutex> lock(a.Mutex);
    a.Answer.reset();
    a.Asking = false;
    ++a.Round;
}

} // namespace qv
