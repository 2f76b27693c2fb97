// The SQL word lists shared by the editor's highlighter, completion and
// formatter, and the small word-class tests built on them.
#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Keywords (106 entries, UPDATE listed twice), data types (44), functions (80).
const QStringList &SqlKeywordList();
const QStringList &SqlTypeNameList();
const QStringList &SqlFunctionList();

bool IsSqlKeyword(const QString &word);
bool IsSqlTypeName(const QString &word);
bool IsSqlFunctionName(const QString &word);

// Whether a piece of a script holds one of the statement keywords, as a
// plain upper-cased substring test.
bool LooksLikeSql(const QString &text);

} // namespace qv
