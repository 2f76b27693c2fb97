// Statement execution: runs one statement with its parameters, fetches at most
// a block of rows and counts the total, on the thread of the connection given
// (an editor tab's session runs it on its worker thread, with cancel).
#pragma once

#include "editor/results/ResultTypes.h"
#include "editor/exec/SQLExecStatement.h"

#include <QSqlDatabase>
#include <atomic>

namespace qv {

struct TSQLExecRequest {
    QString Statement;        // the cleaned statement (kept for paging and counting)
    TSentStatement Sent;      // what goes to the server; the statement when its text is empty
    TSQLDialect Dialect = sdStandard;
    QStringList ParamNames;
    QStringList ParamValues;  // parallel to ParamNames
    bool EmptyAsNull = true;  // an empty value binds NULL, else an empty string
    int FetchLimit = ResultBlockSize; // -1: every row
    bool CountTotal = false;  // count when the limit was reached
    bool CountOnly = false;   // only count the statement's rows (Total)
};

struct TSQLExecOutcome {
    bool Ok = false;
    bool Cancelled = false;
    QString Error;
    bool IsSelect = false;
    qint64 RowsAffected = -1;
    QList<TResultField> Fields;
    QVector<TResultRow> Rows;
    bool MoreRows = false;    // the limit cut the result
    qint64 Total = -1;        // -1 when not counted or counting failed
    qint64 ElapsedMs = 0;     // executing and the first fetch
};

// sql with each parameter written as the driver writes a bound value, for
// statements that cannot be prepared (a cursor's declaration, an unbuffered read).
// The uses are sql's own, read from it when not given.
QString InlineParameters(const class QSqlDriver *driver, const TSQLExecRequest &req, const QString &sql,
                         const QVector<TParamUse> *uses = nullptr);

// Executes sql with the request's parameters bound by position of use.
bool ExecBoundRequest(class QSqlQuery &q, const QString &sql, const TSQLExecRequest &req, const QVector<TParamUse> *uses = nullptr);

// Runs on the calling thread with the given connection.
TSQLExecOutcome RunStatement(QSqlDatabase db, const TSQLExecRequest &req, const std::atomic_bool *cancel = nullptr);

// The total of a statement: the count wrapper, else counting rows forward-only
// (never for a statement that changes data); -1 when neither works.
qint64 CountRows(QSqlDatabase db, const TSQLExecRequest &req, const std::atomic_bool *cancel);
// The count of the statement taken as a derived table only; -1 where that fails.
qint64 CountRowsWrapped(QSqlDatabase db, const TSQLExecRequest &req);

} // namespace qv

Q_DECLARE_METATYPE(qv::TSQLExecOutcome)
