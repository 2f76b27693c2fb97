#include "editor/sql/RecoveryFiles.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/TextTrim.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// The same lines broken by LF, changed in place while still bytes: a CR is never part of
// a longer UTF-8 sequence, and moving bytes is half the work of moving the decoded text.
void ToLineFeeds(QByteArray &bytes, qsizetype from)
{
    char *p = bytes.data();
    const qsizetype n = bytes.size();
    const char *cr = static_cast<const char *>(memchr(p + from, '\r', size_t(n - from)));
    if (!cr)
        return;
    qsizetype r = cr - p, w = r;
    while (r < n) { // p[r] is a CR
        p[w++] = '\n';
        if (++r < n && p[r] == '\n')
            ++r;
        const char *next = r < n ? static_cast<const char *>(memchr(p + r, '\r', size_t(n - r))) : nullptr;
        const qsizetype end = next ? next - p : n;
        memmove(p + w, p + r, size_t(end - r));
        w += end - r;
        r = end;
    }
    bytes.truncate(w);
}

} // namespace

QString RecoveryFolder()
{
    const QString folder = JoinPath({TempFolder(), QStringLiteral("qv-recovery-%1").arg(getuid())});
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    // Another user's folder or a link planted in a shared temporary folder is not used.
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return {};
    if ((st.st_mode & 0777) != 0700 && chmod(path.constData(), 0700) != 0)
        return {};
    return folder;
}

QString RecoveryFilePath(const QString &editorName, int tabId)
{
    const QString folder = RecoveryFolder();
    if (folder.isEmpty())
        return {};
    return JoinPath({folder, QStringLiteral("velmora_recovery_%1_%2_%3.sql")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(editorName)
                                 .arg(tabId)});
}

bool WriteRecoveryFile(const QString &path, const QString &text, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("No private recovery folder");
        return false;
    }
    const QByteArray data = QByteArray("\xEF\xBB\xBF") + BrokenLines(text, u"\r\n").toUtf8();
    // A failed or interrupted write leaves the last good copy.
    return WriteFileAtomically(path, data, error, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool ReadRecoveryFile(const QString &path, QString &text, QString *error)
{
    QByteArray data;
    if (!ReadFileWhole(path, data, error))
        return false;
    const qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    ToLineFeeds(data, start);
    text = Utf8Text(QByteArrayView(data).sliced(start));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text.append(QLatin1Char('\n'));
    return true;
}

namespace {

QStringList Matching(const QString &pattern)
{
    const QString folder = RecoveryFolder();
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    QStringList out;
    for (const QString &name : dir.entryList({pattern}, QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

} // namespace

QStringList OrphanRecoveryFiles()
{
    static const QRegularExpression re(QStringLiteral("^velmora_recovery_(\\d+)_.*\\.sql$"));
    QStringList out;
    for (const QString &path : Matching(QStringLiteral("velmora_recovery_*.sql"))) {
        const auto m = re.match(QFileInfo(path).fileName());
        if (!m.hasMatch())
            continue;
        const qint64 pid = m.captured(1).toLongLong();
        // Files of a running program (this one or another instance) are its own.
        if (pid == QCoreApplication::applicationPid() || (pid > 0 && kill(pid_t(pid), 0) == 0))
            continue;
        out << path;
    }
    return out;
}

QStringList OwnRecoveryFiles(const QString &editorName)
{
    return Matching(QStringLiteral("velmora_recovery_%1_%2_*.sql").arg(QCoreApplication::applicationPid()).arg(editorName));
}

} // namespace qv
