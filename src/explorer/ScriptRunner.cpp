/*
 * Runs a script one statement at a time on a single open connection: SplitSqlScript cuts it by the
 * connection's dialect, client commands go to RunClientCommand, the rest go to ExecOneStatement,
 * and the first failure ends the run.
 */
#include "explorer/ScriptRunner.h"

#include "editor/SQLExecScript.h"
#include "platform/Connection.h"
#include "platform/SafeFormat.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv {

bool ExecOneStatement(TDBConnection &conn, const QString &statement, QString *error)
{
    QSqlQuery q(conn.Database());
    if (q.exec(statement))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

TScriptResult RunSqlScript(TDBConnection *conn, const QString &script)
{
    // The result starts as a success, so a script that splits into no statements returns Ok with
    // Executed 0.
    TScriptResult r;
    if (!conn || !conn->Connected()) {
        r.Ok = false;
        r.Message = QStringLiteral("Not connected");
        return r;
    }
    const std::vector<TScriptStatement> statements = SplitSqlScript(script, conn->Dialect());
    for (int i = 0; i < int(statements.size()); ++i) {
        QString error;
        bool ok = true;
        if (statements[i].Client != ccNone) {
            // A client command is done as the client does it, or passed over; never sent.
            const TClientCommandRun c = RunClientCommand(conn->Database(), statements[i]);
            ok = c.Ok;
            error = c.Text;
        } else {
            ok = ExecOneStatement(*conn, statements[i].Text, &error);
        }
        if (!ok) {
            r.Ok = false;
            // If the second of three statements fails, Executed is 1, FailedIndex is 1 and the
            // message says "Statement 2". The first statement's effect is not undone here.
            r.FailedIndex = i;
            r.FailedLine = statements[i].Line;
            r.FailedStatement = statements[i].Text;
            r.Message = Fmt(QStringLiteral("Statement %d (line %d) failed: %s"), i + 1, statements[i].Line, error);
            return r;
        }
        ++r.Executed;
    }
    return r;
}

} // namespace qv
