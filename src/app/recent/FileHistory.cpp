/*
 * Keeps earlier copies of a file in a folder beside it and finds, restores, deletes and prunes
 * them. No index is kept: a copy's name carries both its time and its source, so listing and
 * pruning work from the names alone. SaveCopy builds folder and name, writes the copy, then trims
 * the surplus; restoring runs the same file copy the other way round.
 */
#include "app/recent/FileHistory.h"

#include "app/home/HomeListItem.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

QString HistoryFolderOf(const QString &fileName)
{
    // Either separator splits the path: "C:\work\report.old.sql" gives "C:/work/history/report".
    // Without a slash the index is -1, so the whole string is the name and the folder stays
    // relative.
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
    // The size test asks for something before the dash, so a bare "-report.sql" is no copy.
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

namespace {

// Written beside and renamed in one step, so a failure leaves the target as it was.
bool CopyFileAtomically(const QString &source, const QString &target, QString *error)
{
    QByteArray bytes;
    return ReadFileWhole(source, bytes, error) && WriteFileAtomically(target, bytes, error);
}

} // namespace

bool RestoreHistoryCopy(const QString &fileName, const QString &copyName, QString *error)
{
    return CopyFileAtomically(QDir(HistoryFolderOf(fileName)).filePath(copyName), fileName, error);
}

QStringList DeleteHistoryCopies(const QString &fileName, const QStringList &copyNames)
{
    QStringList failed;
    const QDir dir(HistoryFolderOf(fileName));
    for (const QString &name : copyNames) {
        // A name that belongs to another file is passed over and not reported as a failure.
        if (!IsHistoryCopyOf(name, fileName))
            continue;
        if (!QFile::remove(dir.filePath(name)))
            failed << name;
    }
    return failed;
}

QString THistoryQVKORVEN::SaveCopy(const QString &fileName, const QDateTime &when, QString *error)
{
    const QString folder = HistoryFolderOf(fileName);
    ForceDirectories(folder); // a folder that cannot be made shows as the write's own reason
    const QString name = HistoryCopyName(fileName, when);
    // Pruning comes after a successful write, so a failed save costs no older copy.
    if (!CopyFileAtomically(fileName, QDir(folder).filePath(name), error))
        return {};
    QStringList copies = ListHistoryCopies(fileName);
    if (MaxFileInHistory > 0 && copies.size() > MaxFileInHistory) {
        // The names start with the date and time, so the oldest is found from them.
        std::sort(copies.begin(), copies.end(), [](const QString &a, const QString &b) {
            // The day leads the name, so sorting the text would put day 01 of a later month before
            // day 31 of an earlier one. The first 18 characters (8 digits, a dash, 9 digits) are
            // parsed back into a time instead.
            auto key = [](const QString &n) {
                return QDateTime::fromString(n.left(18), QStringLiteral("ddMMyyyy-hhmmsszzz"));
            };
            return key(a) < key(b);
        });
        const QDir dir(folder);
        // With 42 copies and a limit of 40, indexes 0 and 1 go. A limit of zero or less skips
        // pruning.
        for (int i = 0; i < copies.size() - MaxFileInHistory; ++i)
            QFile::remove(dir.filePath(copies.at(i)));
    }
    return name;
}

} // namespace qv
