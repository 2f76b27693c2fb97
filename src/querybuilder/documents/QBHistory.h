// The builder's query history: the in-memory list rules and the history file format.
#pragma once

#include "querybuilder/QBRecords.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace qv {

constexpr int QBHistoryLimit = 100;

// Appends unless the SQL is blank or repeats the newest entry; keeps the newest 100.
void AddHistoryEntry(std::vector<TQBHistoryEntry> &history, const QString &sql, const QString &note,
                     const QDateTime &when);

// The history file text: header line, all entries on one line, closing line.
QString WriteHistoryText(const std::vector<TQBHistoryEntry> &history);

// False when the text is not a JSON object with a "history" array; `history` is then
// untouched. Otherwise it is replaced by the newest 100 entries read.
bool ReadHistoryText(const QString &text, std::vector<TQBHistoryEntry> &history);

// One line of the history dialog's list.
QString HistoryListItemText(const TQBHistoryEntry &entry);

} // namespace qv
