// The explorer's script runner: splits a script into statements so that
// routine and trigger bodies, string literals, dollar-quoted bodies and
// comments stay whole, and runs them one by one, stopping at the first failure.
#pragma once

#include "platform/OffThread.h"
#include "platform/SQLDialect.h"
#include "platform/ScriptSplit.h"

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace qv {

class TDBConnection;

// Runs one statement as a command; false with the driver's message.
bool ExecOneStatement(TDBConnection &conn, const QString &statement, QString *error);

// Firebird's lexer reports an unknown token by its first byte, half of a non-ASCII
// letter that no decoding can show; the letter is taken back from the statement at
// the line and byte column the message names.
QString RepairFirebirdTokenText(const QString &message, const QString &statement);

struct TScriptResult {
    bool Ok = true;
    int Executed = 0;     // statements that ran before the failure (or all)
    int FailedIndex = -1; // 0-based index of the failing statement
    int FailedLine = 0;
    QString FailedStatement;
    QString Message;      // "Not connected", or which statement failed and why
    int Total = 0;        // statements in the script
    bool RolledBack = false; // the engine undid every statement of the script
    QStringList Applied;  // the statements that ran and stay in effect
};
// Session settings the script changes (MySQL's FOREIGN_KEY_CHECKS, SQLite's
// legacy_alter_table) are set back to their value before the script, however it ends.
TScriptResult RunSqlScript(TDBConnection *conn, const QString &script);

// The same as one unit where the engine's DDL is transactional (PostgreSQL,
// Firebird, InterBase, SQLite, SQL Server): every statement stays or, after a failure, none.
// SQLite runs it with foreign-key enforcement off, as its table rebuild needs, and
// checks the keys before the commit. Elsewhere the statements before a failure stay
// done and Applied names them.
TScriptResult RunSqlScriptAtomic(TDBConnection *conn, const QString &script);

// Either of the two (atomic or not) for a script of the explorer's, without holding the
// window: DDL waits on locks other sessions hold (a DROP TABLE behind a transaction that
// read the table), so on a server engine it runs on a link of its own opened from conn's
// rows, on a worker; after a short while a wait with Cancel shows, which stops the
// statement (the script then fails as that statement did). SQLite runs on conn itself:
// its session settings and temporary objects are the connection's.
TScriptResult RunScriptOffThread(QWidget *busy, TDBConnection *conn, const QString &script, bool atomic);
// What that wait says.
TWaitTexts ScriptWaitTexts();

} // namespace qv
