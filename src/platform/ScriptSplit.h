// Splits an SQL script into statements so that routine and trigger bodies,
// string literals, quoted names, dollar-quoted bodies and comments stay whole.
// Shared by the explorer's script runner and the editor's script execution.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <vector>

namespace qv {

struct TScriptStatement {
    QString Text; // without its terminator and without comments after it
    int Line = 0; // 1-based line of its first code character
};

struct TScriptSplitOptions {
    // Comments in front of and after a statement stay in its text;
    // statements made only of comments are still dropped.
    bool KeepComments = false;
    // "GO" lines separate statements in every dialect, not only SQL Server.
    bool GoInEveryDialect = false;
    // Line breaks outside literals become CR LF; a literal keeps its bytes.
    bool CrLfLines = false;
};

// Line ends are LF, CR LF or a lone CR. Understands ";" and, as client commands, "SET TERM x ;" (Firebird),
// "DELIMITER x" (MySQL) and "GO" lines, "GO" optionally followed by a blank
// and a count or a comment (SQL Server).
std::vector<TScriptStatement> SplitSqlScript(const QString &script, TSQLDialect dialect,
                                             const TScriptSplitOptions &options = {});

} // namespace qv
