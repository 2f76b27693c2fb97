// Whole-file writes that either replace the file or leave it as it was, and
// whole-file reads that give all of a file or fail with the reason.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QString>
#include <memory>

class QLockFile;

namespace qv {

// A file written to a temporary file beside its target and put in place only by
// Commit. Until then, and after any failure (a full disk, no permission), the
// previous file stays as it was. Every write is checked: the first failure is
// kept with the system's reason, later writes fail at once, and Commit reports
// it, so a writer that streams into the device (an export writer, QImage::save)
// cannot end in a short file taken for a whole one. Permissions other than none
// are set on the new file before the data goes in.
class TAtomicFile : public QIODevice {
public:
    explicit TAtomicFile(const QString &path, QFileDevice::Permissions permissions = {});
    // Discards the temporary file unless Commit put it in place.
    ~TAtomicFile() override;

    // Creates the temporary file; false with the reason in errorString().
    bool Open();
    // The whole of data, or false with the reason.
    bool Write(const QByteArray &data);
    // Writes out and syncs the temporary file and renames it over the target;
    // false with the reason, the target untouched.
    bool Commit();
    // Drops what was written; the target stays as it was.
    void Discard();
    bool Failed() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    bool Fail(const QString &reason);
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};

// Writes data through TAtomicFile in one go; error gets the reason on failure.
bool WriteFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr,
                         QFileDevice::Permissions permissions = {});

// Takes lock (a QLockFile beside path) for a save that reads the file as it is now and
// writes it back with its own changes, waiting a few seconds for another program's such
// save. False with the reason only when another program holds it; a lock that cannot be
// made at all leaves the save to fail on its own with the true reason.
bool LockForMergedSave(QLockFile &lock, const QString &path, QString *error);

// The whole of a file; false with the system's reason when it cannot be opened or
// a read fails part way: what came before the failure is not the file.
bool ReadFileWhole(const QString &path, QByteArray &bytes, QString *error = nullptr);

// Writes to each page of a large fresh buffer from a few threads side by side: the first
// write to a page costs the kernel a fault, several µs each in a virtual machine.
void TouchPages(char *data, qsizetype size);

// What QString::fromUtf8 makes of the bytes; a long text is decoded in parts side by side.
QString Utf8Text(QByteArrayView bytes);

// For tests where no small file system can be mounted: once `bytes` more bytes
// went through any TAtomicFile, its writes fail as on a full disk ("No space left
// on device"). A negative value ends the limit.
void SetAtomicWriteLimitForTests(qint64 bytes);

} // namespace qv
