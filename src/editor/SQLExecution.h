// Statement execution: runs one statement with its parameters, fetches at most
// a block of rows, counts the total, off the UI thread with cancel.
#pragma once

#include "editor/ResultTypes.h"
#include "editor/SQLExecStatement.h"

#include <QFutureWatcher>
#include <QObject>
#include <QSqlDatabase>
#include <atomic>
#include <memory>

namespace qv {

struct TSQLExecRequest {
    QString Statement;        // the cleaned statement (kept for paging and counting)
    QString SentSql;          // what goes to the server; the statement when empty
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

// Runs on the calling thread with the given connection.
TSQLExecOutcome RunStatement(QSqlDatabase db, const TSQLExecRequest &req, const std::atomic_bool *cancel = nullptr);

// The total of a statement: the count wrapper, else counting rows forward-only
// (never for a statement that changes data); -1 when neither works.
qint64 CountRows(QSqlDatabase db, const TSQLExecRequest &req, const std::atomic_bool *cancel);

// Runs requests one at a time on a worker thread, on a connection cloned from
// the caller's, and reports with a queued signal. Connections that cannot be
// shared (an in-memory SQLite database, an open explicit transaction) run on
// the caller's thread instead.
class TSQLExecutor : public QObject {
    Q_OBJECT
public:
    explicit TSQLExecutor(QObject *parent = nullptr);
    ~TSQLExecutor() override;

    // False when a run is in progress.
    bool Start(QSqlDatabase db, const TSQLExecRequest &req, bool allowWorker = true);
    void Cancel();
    bool Busy() const { return FBusy; }
    // Waits for a running request (used on shutdown and in tests).
    void Wait();

    static bool CanRunOnWorker(QSqlDatabase db);

signals:
    void Finished(const qv::TSQLExecOutcome &outcome);

private:
    struct TShared {
        std::atomic_bool Cancel{false};
        std::atomic<qint64> ServerId{-1};
    };
    std::shared_ptr<TShared> FShared;
    QSqlDatabase FMainDb;
    TSQLDialect FDialect = sdStandard;
    bool FBusy = false;
    QFutureWatcher<void> *FWatcher = nullptr;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::TSQLExecOutcome)
