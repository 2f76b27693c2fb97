#include "editor/sql/RecoveryFiles.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/TextTrim.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// The same lines broken by LF, changed in place: reading a long file back costs one
// pass over it and no second copy.
void ToLineFeeds(QString &text)
{
    qsizetype i = text.indexOf(QLatin1Char('\r'));
    if (i >= 0) {
        QChar *p = text.data();
        const qsizetype n = text.size();
        qsizetype w = i;
        for (; i < n; ++i) {
            if (p[i] != QLatin1Char('\r')) {
                p[w++] = p[i];
                continue;
            }
            p[w++] = QLatin1Char('\n');
            if (i + 1 < n && p[i + 1] == QLatin1Char('\n'))
                ++i;
        }
        text.truncate(w);
    }
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text.append(QLatin1Char('\n'));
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
    const bool bom = data.startsWith("\xEF\xBB\xBF");
    text = Utf8Text(QByteArrayView(data).sliced(bom ? 3 : 0));
    ToLineFeeds(text);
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
