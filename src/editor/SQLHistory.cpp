/*
 * Adds SQL texts to a history vector owned by the caller, oldest first, and turns it into rows
 * that run newest first and can be narrowed by a search text.
 */
#include "editor/SQLHistory.h"

namespace qv {

namespace {

// Removes the characters U+0000 to U+0020 at both ends.
QString TrimControl(const QString &s)
{
    int b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

} // namespace

bool AddHistoryEntry(std::vector<TSQLHistoryEntry> &history, const QString &sql, const QString &database)
{
    const QString t = TrimControl(sql);
    if (t.isEmpty())
        return false;
    // Only the newest entry is compared: A, A stores one entry, while A, B, A stores three.
    if (!history.empty() && history.back().SQL == t)
        return false;
    history.push_back({t, QDateTime::currentDateTime(), database});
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
    // Both sides are upper-cased, so case is ignored; a search of blanks alone returns the rows
    // unfiltered.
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
