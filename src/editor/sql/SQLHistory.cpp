/*
 * Keeps the run history in a vector the caller owns, oldest entry at the front, and turns it into
 * newest-first rows that a case-insensitive search narrows.
 */
#include "editor/sql/SQLHistory.h"

#include "platform/TextTrim.h"

namespace qv {

bool AddHistoryEntry(std::vector<TSQLHistoryEntry> &history, const QString &sql, const QString &database)
{
    const QString t = TrimControl(sql);
    if (t.isEmpty())
        return false;
    // Only the newest entry is compared, so running A, B, A keeps three entries.
    if (!history.empty() && history.back().SQL == t)
        return false;
    history.push_back({t, QDateTime::currentDateTime(), database});
    // Each call adds at most one entry, so dropping one restores the limit.
    if (int(history.size()) > MaxHistoryEntries)
        history.erase(history.begin());
    return true;
}

QStringList HistoryRows(const std::vector<TSQLHistoryEntry> &history)
{
    QStringList rows;
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        rows << it->SQL;
    return rows;
}

QStringList FilterHistoryRows(const QStringList &rows, const QString &search)
{
    const QString f = TrimControl(search).toUpper();
    if (f.isEmpty())
        return rows;
    QStringList out;
    for (const QString &r : rows)
        if (r.toUpper().contains(f))
            out << r;
    return out;
}

} // namespace qv
