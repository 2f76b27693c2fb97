/*
 * Keeps dated copies of a file in a "history" folder beside it, and lists, restores, deletes and
 * trims them. HistoryFolderOf and HistoryCopyName fix where a copy lies and what it is called; the
 * other functions depend on both, since the name alone tells which file a copy belongs to.
 * SaveCopy adds a copy and then removes the oldest ones above the limit.
 */
#include "app/FileHistory.h"

#include "app/HomeListItem.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qv {

// The name is cut at its first dot: "C:\work\a.b.sql" gives "C:/work/history/a". So a.sql and
// a.txt share one folder, which is why listing and deleting test each name with IsHistoryCopyOf.
QString HistoryFolderOf(const QString &fileName)
{
    QString f = fileName;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = int(f.lastIndexOf(QLatin1Char('/')));
    const QString folder = slash >= 0 ? f.left(slash + 1) : QString();
    const QString name = f.mid(slash + 1);
    const int dot = int(name.indexOf(QLatin1Char('.')));
    return folder + QStringLiteral("history/") + (dot >= 0 ? name.left(dot) : name);
}

QString HistoryCopyName(const QString &fileName, const QDateTime &when)
{
    return when.toString(QStringLiteral("ddMMyyyy-hhmmsszzz-")) + FileNamePart(fileName);
}

bool IsHistoryCopyOf(const QString &copyName, const QString &fileName)
{
    const QString suffix = QLatin1Char('-') + FileNamePart(fileName);
    return copyName.size() > suffix.size() && copyName.endsWith(suffix);
}

QStringList ListHistoryCopies(const QString &fileName)
{
    QStringList out;
    const QDir dir(HistoryFolderOf(fileName));
    if (!dir.exists())
        return out;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted))
        if (IsHistoryCopyOf(name, fileName))
            out << name;
    return out;
}

bool RestoreHistoryCopy(const QString &fileName, const QString &copyName, QString *error)
{
    QFile src(QDir(HistoryFolderOf(fileName)).filePath(copyName));
    if (!src.open(QIODevice::ReadOnly)) {
        if (error)
            *error = src.errorString();
        return false;
    }
    // Written beside and renamed in one step, so a failure leaves the file as it was.
    QSaveFile dst(fileName);
    if (!dst.open(QIODevice::WriteOnly) || dst.write(src.readAll()) < 0 || !dst.commit()) {
        if (error)
            *error = dst.errorString();
        return false;
    }
    return true;
}

QStringList DeleteHistoryCopies(const QString &fileName, const QStringList &copyNames)
{
    QStringList failed;
    const QDir dir(HistoryFolderOf(fileName));
    for (const QString &name : copyNames) {
        // Names that are not copies of this file are passed over and not reported as failed.
        if (!IsHistoryCopyOf(name, fileName))
            continue;
        if (!QFile::remove(dir.filePath(name)))
            failed << name;
    }
    return failed;
}

QString THistoryQVKORVEN::SaveCopy(const QString &fileName, const QDateTime &when)
{
    const QString folder = HistoryFolderOf(fileName);
    if (!ForceDirectories(folder))
        return {};
    const QString name = HistoryCopyName(fileName, when);
    const QString target = QDir(folder).filePath(name);
    // QFile::copy does not overwrite, so a copy with the same millisecond stamp is removed first.
    QFile::remove(target);
    if (!QFile::copy(fileName, target))
        return {};
    QStringList copies = ListHistoryCopies(fileName);
    if (MaxFileInHistory > 0 && copies.size() > MaxFileInHistory) {
        // The names start with the date and time, so the oldest is found from them.
        std::sort(copies.begin(), copies.end(), [](const QString &a, const QString &b) {
            auto key = [](const QString &n) {
                // The first 18 characters are the stamp: 8 for the date, a dash, 9 for the time.
                // The day comes first, so plain text order would put 01022024 before 31012024.
                return QDateTime::fromString(n.left(18), QStringLiteral("ddMMyyyy-hhmmsszzz"));
            };
            return key(a) < key(b);
        });
        const QDir dir(folder);
        // With a limit of 40 and 42 copies, the first two go. A limit of 0 or less keeps them all.
        for (int i = 0; i < copies.size() - MaxFileInHistory; ++i)
            QFile::remove(dir.filePath(copies.at(i)));
    }
    return name;
}

} // namespace qv
