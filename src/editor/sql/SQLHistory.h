// The SQL editor's in-memory query history: the statements and scripts run
// since the editor was created, newest last, at most 200.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

struct TSQLHistoryEntry {
    QString SQL;
    QDateTime Time;
    QString Database;
};

constexpr int MaxHistoryEntries = 200;

// Records one run: trimmed, skipped when blank or equal to the newest entry,
// the oldest dropped beyond the limit. True when an entry was added.
bool AddHistoryEntry(std::vector<TSQLHistoryEntry> &history, const QString &sql, const QString &database);

// The dialog's rows, newest first, and the search over them.
QStringList HistoryRows(const std::vector<TSQLHistoryEntry> &history);
QStringList FilterHistoryRows(const QStringList &rows, const QString &search);

} // namespace qv
