#include "platform/Keyring.h"

#include "platform/Crypto.h"

#include <QEventLoop>
#include <QMutex>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace qv {

namespace {

const QString Service = QStringLiteral("Velmora");
const QString Entry = QStringLiteral("stored-secrets-key");
constexpr int KeySize = 32;
// A bus that accepts the call and never answers must not hold the program.
constexpr int WaitMs = 5000;

QMutex &CacheLock()
{
    static QMutex lock;
    return lock;
}

std::optional<std::optional<QByteArray>> &Cache()
{
    static std::optional<std::optional<QByteArray>> cached;
    return cached;
}

// Runs a job to its end: the error, or OtherError when it did not end in time. A job
// that runs late is left to free itself once it ends, as the keyring still answers it.
QKeychain::Error RunJob(QKeychain::Job *job, QByteArray *data = nullptr)
{
    job->setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    const QMetaObject::Connection done = QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(WaitMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec();
    QObject::disconnect(done);
    if (!finished) {
        job->setAutoDelete(true);
        return QKeychain::OtherError;
    }
    const QKeychain::Error error = job->error();
    if (data && error == QKeychain::NoError)
        *data = static_cast<QKeychain::ReadPasswordJob *>(job)->binaryData();
    delete job;
    return error;
}

std::optional<QByteArray> AskKeyring()
{
    auto *read = new QKeychain::ReadPasswordJob(Service);
    read->setKey(Entry);
    QByteArray stored;
    const QKeychain::Error error = RunJob(read, &stored);
    if (error == QKeychain::NoError)
        // Anything else under the entry was not written by this program: it is left alone.
        return stored.size() == KeySize ? std::optional<QByteArray>(stored) : std::nullopt;
    if (error != QKeychain::EntryNotFound)
        return std::nullopt;
    const std::optional<QByteArray> key = RandomBytes(KeySize);
    if (!key)
        return std::nullopt;
    auto *write = new QKeychain::WritePasswordJob(Service);
    write->setKey(Entry);
    write->setBinaryData(*key);
    if (RunJob(write) != QKeychain::NoError)
        return std::nullopt;
    return key;
}

} // namespace

std::optional<QByteArray> KeyringSecretKey()
{
    QMutexLocker locker(&CacheLock());
    if (!Cache())
        Cache() = AskKeyring();
    return *Cache();
}

void ForgetKeyringSecretKey()
{
    QMutexLocker locker(&CacheLock());
    Cache().reset();
}

} // namespace qv
