// The explorer's script runner: splits a script into statements so that
// routine and trigger bodies, string literals, dollar-quoted bodies and
// comments stay whole, and runs them one by one, stopping at the first failure.
#pragma once

#include "platform/SQLDialect.h"
#include "platform/ScriptSplit.h"

#include <QString>
#include <vector>

namespace qv {

class TDBConnection;

// Runs one statement as a command; false with the driver's message.
bool ExecOneStatement(TDBConnection &conn, const QString &statement, QString *error);

struct TScriptResult {
    bool Ok = true;
    int Executed = 0;     // statements that ran before the failure (or all)
    int FailedIndex = -1; // 0-based index of the failing statement
    int FailedLine = 0;
    QString FailedStatement;
    QString Message;      // "Not connected", or which statement failed and why
};
TScriptResult RunSqlScript(TDBConnection *conn, const QString &script);

} // namespace qv
