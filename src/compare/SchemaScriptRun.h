// Runs a schema migration on a connection: in one transaction where the engine
// can undo DDL (PostgreSQL, SQLite, Firebird, SQL Server), so the first failure
// leaves the schema as it was; elsewhere (MariaDB) it stops at the first failure
// and tells which statements had run and stay.
#pragma once

#include "platform/SQLDialect.h"

#include <QStringList>
#include <atomic>
#include <functional>

class QWidget;

namespace qv {

class TDBConnection;

struct TSchemaRunReport {
    bool Transactional = false;
    bool RolledBack = false; // a failure or Cancel undid every statement of the run
    bool Cancelled = false;
    QStringList Ran;         // the statements that ran; with RolledBack none of them stays
    QString FailedStatement;
    QString Error;
    bool Ok() const { return Error.isEmpty() && !Cancelled; }
};

// The statements of a script, comments and empty statements left out.
QStringList SchemaScriptStatements(const QString &script, TSQLDialect dialect);

// On the calling thread. progress gets the statements done and the total before each one.
TSchemaRunReport RunSchemaStatements(TDBConnection *connection, TSQLDialect dialect, const QStringList &statements,
                                     std::atomic<bool> *cancel = nullptr,
                                     const std::function<void(int done, int total)> &progress = {});

// The statements of SchemaScriptStatements, split as they run: the first goes at
// once, and the script is never held as statements all at once.
TSchemaRunReport RunSchemaScript(TDBConnection *connection, TSQLDialect dialect, const QString &script,
                                 std::atomic<bool> *cancel = nullptr, const std::function<void(int done, int total)> &progress = {});

// On a worker thread with a connection of its own, behind a progress window with Cancel.
TSchemaRunReport RunSchemaStatementsOffThread(QWidget *parent, TDBConnection *connection, TSQLDialect dialect,
                                              const QStringList &statements);
// The same for a script of total statements (CountSqlScriptStatements).
TSchemaRunReport RunSchemaScriptOffThread(QWidget *parent, TDBConnection *connection, TSQLDialect dialect, const QString &script,
                                          int total);

// The report in the language of the user: what ran, what failed, what was undone.
QString SchemaRunSummary(const TSchemaRunReport &report);

} // namespace qv
