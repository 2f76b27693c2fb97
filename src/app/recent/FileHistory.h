// The file history: settings of a file's history of earlier copies, and the
// rules that place those copies in the file's history folder.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>

namespace qv {

// The file's folder, "history", then the file's name cut before its first ".".
QString HistoryFolderOf(const QString &fileName);
// A copy is named "DDMMYYYY-hhmmsszzz-" followed by the file's own name.
QString HistoryCopyName(const QString &fileName, const QDateTime &when);
// Whether a name in the history folder is a copy of this file (and not of a
// file that shares the folder, such as report.sql beside report.old.sql).
bool IsHistoryCopyOf(const QString &copyName, const QString &fileName);
// The copies of the file, in the order the file system lists them.
QStringList ListHistoryCopies(const QString &fileName);
// Copies a history copy back over the file; false with the reason otherwise.
bool RestoreHistoryCopy(const QString &fileName, const QString &copyName, QString *error);
// Deletes the listed copies of the file; returns the names that could not be deleted.
QStringList DeleteHistoryCopies(const QString &fileName, const QStringList &copyNames);

class THistoryQVKORVEN : public QObject {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *sender)>;
    explicit THistoryQVKORVEN(QObject *parent = nullptr) : QObject(parent) {}

    int MaxFileInHistory = 40;
    TNotifyEvent OnRecovery;

    // Writes a copy of the file into its history folder and keeps at most
    // MaxFileInHistory copies of it, dropping the oldest. Empty on failure, with
    // the reason in error.
    QString SaveCopy(const QString &fileName, const QDateTime &when = QDateTime::currentDateTime(),
                     QString *error = nullptr);
};

} // namespace qv
