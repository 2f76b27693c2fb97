#include "platform/AtomicFile.h"

#include "platform/InParts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace qv {

namespace {

std::atomic<qint64> &WriteLimit()
{
    static std::atomic<qint64> limit{-1};
    return limit;
}

// How much of a write of len bytes the test limit lets through.
qint64 AllowedByLimit(qint64 len)
{
    std::atomic<qint64> &limit = WriteLimit();
    qint64 left = limit.load();
    while (left >= 0) {
        const qint64 take = std::min(left, len);
        if (limit.compare_exchange_weak(left, left - take))
            return take;
    }
    return len;
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

struct TAtomicFile::TPrivate {
    explicit TPrivate(const QString &path) : File(path) {}
    QSaveFile File;
    QFileDevice::Permissions Permissions;
    QString Error;
    qint64 Written = 0;
    qint64 WritebackFrom = 0; // the bytes before it are on their way to the disk
};

namespace {

// Long files hand their pages to the disk while the rest is still being made: the
// sync at Commit then waits only for the tail instead of the whole file.
constexpr qint64 WritebackStep = 2 << 20;

} // namespace

TAtomicFile::TAtomicFile(const QString &path, QFileDevice::Permissions permissions) : d(std::make_unique<TPrivate>(path))
{
    d->Permissions = permissions;
}

TAtomicFile::~TAtomicFile()
{
    Discard();
}

bool TAtomicFile::Fail(const QString &reason)
{
    if (d->Error.isEmpty())
        d->Error = reason.isEmpty() ? QStringLiteral("write failed") : reason;
    setErrorString(d->Error);
    return false;
}

bool TAtomicFile::Failed() const
{
    return !d->Error.isEmpty();
}

bool TAtomicFile::Open()
{
    // Unbuffered: a buffered save file commits even when its last flush failed,
    // leaving a short or empty file. Here each write reaches the file at once.
    if (!d->File.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(d->File.errorString());
    if (d->Permissions && !d->File.setPermissions(d->Permissions))
        return Fail(d->File.errorString());
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered) || Fail(QStringLiteral("cannot open"));
}

qint64 TAtomicFile::writeData(const char *data, qint64 len)
{
    if (Failed())
        return -1;
    const qint64 allowed = AllowedByLimit(len);
    // A short write sets no error of its own: the rest is written again until the system names its reason.
    for (qint64 done = 0; done < allowed;) {
        const qint64 n = d->File.write(data + done, allowed - done);
        if (n <= 0) {
            Fail(d->File.errorString());
            return -1;
        }
        done += n;
    }
    d->Written += allowed;
    if (d->Written - d->WritebackFrom >= WritebackStep) {
        // Only a start: the pages go out in the background, and a failure shows at the sync.
        ::sync_file_range(d->File.handle(), d->WritebackFrom, d->Written - d->WritebackFrom, SYNC_FILE_RANGE_WRITE);
        d->WritebackFrom = d->Written;
    }
    if (allowed < len) {
        Fail(SystemReason(ENOSPC));
        return -1;
    }
    return len;
}

bool TAtomicFile::Write(const QByteArray &data)
{
    if (!isOpen())
        return Fail(QStringLiteral("file not open"));
    return write(data) == data.size() || Fail(errorString());
}

bool TAtomicFile::Commit()
{
    if (!isOpen())
        return Fail(d->Error.isEmpty() ? QStringLiteral("file not open") : d->Error);
    if (Failed()) {
        Discard();
        return false;
    }
    // The save file syncs before its rename but ignores a failure there; a file
    // system that reports a lost write only at the sync is caught here.
    if (::fsync(d->File.handle()) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
        Fail(SystemReason(errno));
        Discard();
        return false;
    }
    const bool committed = d->File.commit();
    QIODevice::close();
    return committed || Fail(d->File.errorString());
}

void TAtomicFile::Discard()
{
    if (d->File.isOpen()) {
        // A cancelled save file's commit removes the temporary file and renames nothing.
        d->File.cancelWriting();
        d->File.commit();
    }
    if (isOpen())
        QIODevice::close();
}

bool WriteFileAtomically(const QString &path, const QByteArray &data, QString *error, QFileDevice::Permissions permissions)
{
    TAtomicFile f(path, permissions);
    if (f.Open() && f.Write(data) && f.Commit())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}

namespace {

constexpr qsizetype TouchAside = qsizetype(4) << 20;

} // namespace

void TouchPages(char *data, qsizetype size)
{
    if (size < TouchAside)
        return;
    const int parts = FewParts();
    RunInParts(parts, [data, size, parts](int k) {
        for (qsizetype i = size * k / parts, end = size * (k + 1) / parts; i < end; i += 4096)
            data[i] = 0;
    });
}

QString Utf8Text(QByteArrayView bytes)
{
    if (bytes.size() < TouchAside)
        return QString::fromUtf8(bytes);
    // Decoded in parts side by side, cut after line feeds: no sequence spans a cut, so each
    // part decodes as it does within the whole. Each part goes into room of its own, and the
    // parts then close up. Decoding keeps a core busy, so it takes more threads than a few.
    const int parts = std::clamp(QThread::idealThreadCount(), 1, 8);
    std::vector<qsizetype> cut(parts + 1, bytes.size()), room(parts + 1, 0), got(parts, 0);
    cut[0] = 0;
    for (int k = 1; k < parts; ++k) {
        const qsizetype from = std::max(cut[k - 1], bytes.size() * k / parts);
        const void *lf = std::memchr(bytes.data() + from, '\n', size_t(bytes.size() - from));
        cut[k] = lf ? static_cast<const char *>(lf) - bytes.data() + 1 : bytes.size();
    }
    // Stateless, as fromUtf8: a sequence cut off at the end is a replacement character. As
    // there, a mark at the start is dropped; one at a later part's start is text.
    const auto flags = [](int k) {
        return k == 0 ? QStringConverter::Flag::Stateless : QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    };
    for (int k = 0; k < parts; ++k)
        room[k + 1] = room[k] + QStringDecoder(QStringConverter::Utf8, flags(k)).requiredSpace(cut[k + 1] - cut[k]);
    QString text(room[parts], Qt::Uninitialized);
    QChar *base = text.data();
    RunInParts(parts, [&](int k) {
        QStringDecoder decode(QStringConverter::Utf8, flags(k));
        got[k] = decode.appendToBuffer(base + room[k], bytes.sliced(cut[k], cut[k + 1] - cut[k])) - (base + room[k]);
    });
    qsizetype end = got[0];
    for (int k = 1; k < parts; ++k) {
        std::memmove(base + end, base + room[k], size_t(got[k]) * sizeof(QChar));
        end += got[k];
    }
    text.truncate(end);
    return text;
}

bool LockForMergedSave(QLockFile &lock, const QString &path, QString *error)
{
    lock.setStaleLockTime(30000);
    // Polled in short steps: QLockFile's own wait doubles its sleeps up to
    // seconds, and a second window saving in a row would keep it out for good.
    QElapsedTimer waited;
    waited.start();
    bool locked = lock.tryLock(0);
    while (!locked && lock.error() == QLockFile::LockFailedError && waited.elapsed() < 10000) {
        QThread::msleep(5);
        locked = lock.tryLock(0);
    }
    if (!locked && lock.error() == QLockFile::LockFailedError) {
        if (error)
            *error = QStringLiteral("%1 is being written by another program; try again").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

bool ReadFileWhole(const QString &path, QByteArray &bytes, QString *error)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const qint64 size = f.size();
        if (size >= TouchAside) {
            bytes = QByteArray(size, Qt::Uninitialized);
            TouchPages(bytes.data(), size);
            const qint64 got = f.read(bytes.data(), size);
            bytes.truncate(std::max<qint64>(got, 0));
            if (got == size) // what the file grew by meanwhile
                bytes += f.readAll();
        } else {
            bytes = f.readAll();
        }
        if (f.error() == QFileDevice::NoError)
            return true;
    }
    bytes.clear();
    if (error)
        *error = f.errorString();
    return false;
}

void SetAtomicWriteLimitForTests(qint64 bytes)
{
    WriteLimit() = bytes;
}

} // namespace qv
