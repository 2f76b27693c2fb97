// The builder's snippet library as data: adding and deleting records and the snippets
// file's text (one JSON object with a "snippets" array, four lines).
#pragma once

#include "querybuilder/QBRecords.h"

#include <QString>
#include <vector>

namespace qv {

// Appends a snippet with the next id ("Snippet <id>" and "General" stand in for an empty
// title and category) and returns the id.
int AddSnippetRecord(std::vector<TQBSnippet> &list, int &nextId, const QString &title, const QString &sql,
                     const QString &category, const QString &tags);
// Removes the first snippet with the id; false when none has it.
bool DeleteSnippetRecord(std::vector<TQBSnippet> &list, int id);
// The first snippet with the id, or null.
const TQBSnippet *FindSnippet(const std::vector<TQBSnippet> &list, int id);

// The file's text with line feeds (the writer turns them into CR LF).
QString WriteSnippetsText(const std::vector<TQBSnippet> &list);
// Reads the whole file's text. On success `list` holds the read records and `nextId` is
// raised past their ids; on failure both stay as they were and `error` says why.
bool ReadSnippetsText(const QString &text, std::vector<TQBSnippet> &list, int &nextId, QString *error = nullptr);

} // namespace qv
