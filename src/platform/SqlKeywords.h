// The words each SQL dialect reserves: a name spelled like one of them must be
// quoted to be read as a name at all.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>

namespace qv {

// Case is ignored. SQLite asks the linked library; the others read their dialect's record.
// A word listed that the engine would also take bare is harmless: quoting it in the
// engine's own letter case names the same object.
bool IsReservedSqlWord(const QString &word, TSQLDialect dialect);

} // namespace qv
