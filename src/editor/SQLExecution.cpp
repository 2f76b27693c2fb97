/*
 * Runs one statement, reads a limited block of its rows and works out the total, either on the
 * caller's thread or on a worker with a cloned connection. RunStatement does the work and calls
 * CountRows when a total is wanted; TSQLExecutor wraps it with threading and cancel. Worker and
 * caller share a cancel flag and the server's session id, which lets Cancel reach a statement that
 * blocks inside the driver. The outcome always returns through a queued step, so Finished is not
 * emitted from inside Start.
 */
#include "editor/SQLExecution.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>
#include <QtConcurrent>

namespace qv {

namespace {

// How a running statement is stopped from another session.
struct TCancelRule {
    TSQLDialect Dialect;
    // Has to run on the statement's own connection before the statement starts, as that connection
    // is blocked afterwards.
    const char *SessionIdQuery;
    const char *CancelStatement; // %1: the session id
};
// A dialect without an entry is stopped by the cancel flag alone, which RunStatement looks at
// between fetched rows and not during the execution itself.
const TCancelRule CancelRules[] = {
    {sdPostgreSQL, "SELECT pg_backend_pid()", "SELECT pg_cancel_backend(%1)"},
    {sdMySQL, "SELECT CONNECTION_ID()", "KILL QUERY %1"},
};

const TCancelRule *CancelRuleFor(TSQLDialect d)
{
    for (const TCancelRule &r : CancelRules)
        if (r.Dialect == d)
            return &r;
    return nullptr;
}

bool Cancelled(const std::atomic_bool *c)
{
    return c && c->load();
}

// Executes sql with the request's parameters bound by position of use.
bool ExecBound(QSqlQuery &q, const QString &sql, const TSQLExecRequest &req)
{
    // Without parameters the text is not prepared, so a "?" or ":name" in it is not taken for a
    // placeholder.
    if (req.ParamNames.isEmpty())
        return q.exec(sql);
    QStringList order;
    if (!q.prepare(PositionalStatement(sql, req.Dialect, &order)))
        return false;
    // Goes by place of use and not by name: with the order a, b, a and the values 1 and 2, it
    // binds 1, 2, 1. A name without a value is treated like an empty one.
    for (const QString &name : order) {
        const int i = req.ParamNames.indexOf(name);
        const QString v = i >= 0 && i < req.ParamValues.size() ? req.ParamValues[i] : QString();
        if (v.isEmpty())
            q.addBindValue(req.EmptyAsNull ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString(QLatin1String(""))));
        else
            q.addBindValue(v);
    }
    return q.exec();
}

} // namespace

qint64 CountRows(QSqlDatabase db, const TSQLExecRequest &req, const std::atomic_bool *cancel)
{
    const QString &statement = req.Statement;
    // Counting executes the statement again, which would repeat its changes, so such a statement
    // gets no total.
    if (IsDataChanging(statement, req.Dialect))
        return -1;
    {
        // The inner scope destroys this query before the fallback opens another on the same
        // connection.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (ExecBound(q, CountStatement(statement), req) && q.next())
            return q.value(0).toLongLong();
    }
    // The wrapper fails for statements that cannot be a derived table: count forward-only.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!ExecBound(q, statement, req) || !q.isSelect())
        return -1;
    qint64 n = 0;
    while (q.next()) {
        // Tests the flag at every 1024th row. A cancelled count gives -1 and not the partial
        // number, which would look like a real total.
        if ((++n & 1023) == 0 && Cancelled(cancel))
            return -1;
    }
    return n;
}

TSQLExecOutcome RunStatement(QSqlDatabase db, const TSQLExecRequest &req, const std::atomic_bool *cancel)
{
    TSQLExecOutcome out;
    QElapsedTimer timer;
    timer.start();
    if (req.CountOnly) {
        out.Total = CountRows(db, req, cancel);
        // Ok holds even when counting failed; a caller has to look for -1 in Total.
        out.Ok = true;
        out.ElapsedMs = timer.elapsed();
        return out;
    }
    const QString sent = req.SentSql.isEmpty() ? req.Statement : req.SentSql;
    QSqlQuery q(db);
    // Must be set before the statement executes, since the driver chooses its kind of result
    // there.
    q.setForwardOnly(true);
    // Decimals keep every digit as text instead of passing through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const bool ok = ExecBound(q, sent, req);
    if (!ok) {
        out.Cancelled = Cancelled(cancel);
        out.Error = q.lastError().text();
        out.ElapsedMs = timer.elapsed();
        return out;
    }
    out.Ok = true;
    out.IsSelect = q.isSelect();
    if (!out.IsSelect) {
        out.RowsAffected = q.numRowsAffected();
        out.ElapsedMs = timer.elapsed();
        return out;
    }
    const QSqlRecord rec = q.record();
    out.Fields = FieldsFromRecord(rec, db.driverName());
    const int n = rec.count();
    bool first = true;
    while (req.FetchLimit < 0 || out.Rows.size() < req.FetchLimit) {
        if (!q.next())
            break;
        TResultRow row(n);
        for (int c = 0; c < n; ++c)
            row[c] = q.value(c);
        out.Rows.push_back(std::move(row));
        // The time is taken at the first row, so reading the rest of the block does not count.
        if (first) {
            out.ElapsedMs = timer.elapsed();
            first = false;
        }
        // The flag is tested at every 256th row, and the rows read so far stay in the outcome.
        if ((out.Rows.size() & 255) == 0 && Cancelled(cancel)) {
            out.Cancelled = true;
            break;
        }
    }
    if (first)
        out.ElapsedMs = timer.elapsed();
    // Steps one row past the block and drops it, just to learn whether it exists: with a limit of
    // 500 and 501 rows, 500 are kept and MoreRows is true.
    if (!out.Cancelled && req.FetchLimit >= 0 && out.Rows.size() >= req.FetchLimit)
        out.MoreRows = q.next();
    // next() returns false both at the end of the rows and on an error, so a failed fetch shows up
    // only in lastError().
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError) {
        out.Ok = false;
        out.Error = q.lastError().text();
    }
    // Releases the result before CountRows uses the same connection.
    q.finish();
    // A full block is counted even when the limit sits in the statement (Firebird FIRST),
    // where no further row can show that more exist.
    const bool full = req.FetchLimit >= 0 && out.Rows.size() >= req.FetchLimit;
    if (out.Ok && req.CountTotal && (out.MoreRows || full) && !out.Cancelled) {
        // Counts req.Statement and not the text that was sent: if a limit of 500 in the sent text
        // filled the block and the count gives 1200, MoreRows becomes true here.
        out.Total = CountRows(db, req, cancel);
        if (out.Total > out.Rows.size())
            out.MoreRows = true;
    } else if (!out.MoreRows && !full) {
        out.Total = out.Rows.size();
    }
    return out;
}

TSQLExecutor::TSQLExecutor(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<qv::TSQLExecOutcome>();
}

TSQLExecutor::~TSQLExecutor()
{
    // Cancel comes first, since Wait alone would last as long as the statement does.
    Cancel();
    Wait();
}

bool TSQLExecutor::CanRunOnWorker(QSqlDatabase db)
{
    if (!db.isValid() || !db.isOpen())
        return false;
    const QString name = db.databaseName();
    // Such a SQLite database belongs to the one connection that opened it; a clone would see a
    // new, empty one.
    if (db.driverName() == QLatin1String("QSQLITE") &&
        (name.isEmpty() || name == QLatin1String(":memory:") || name.contains(QLatin1String("mode=memory"))))
        return false;
    return true;
}

bool TSQLExecutor::Start(QSqlDatabase db, const TSQLExecRequest &req, bool allowWorker)
{
    if (FBusy)
        return false;
    FBusy = true;
    FMainDb = db;
    FDialect = req.Dialect;
    // Each run gets its own flag and session id, and the worker holds a reference of its own.
    FShared = std::make_shared<TShared>();
    if (!allowWorker || !CanRunOnWorker(db)) {
        TSQLExecOutcome out = RunStatement(db, req, &FShared->Cancel);
        // The statement has already run at this point; just the report is queued, so the caller
        // sees Start return before Finished arrives.
        QMetaObject::invokeMethod(this, [this, out]() {
            FBusy = false;
            FMainDb = QSqlDatabase();
            emit Finished(out);
        }, Qt::QueuedConnection);
        return true;
    }
    // A connection may be used only in the thread that created it, so the worker gets the name and
    // clones from that.
    const QString source = db.connectionName();
    std::shared_ptr<TShared> shared = FShared;
    const TCancelRule *rule = CancelRuleFor(req.Dialect);
    delete FWatcher;
    FWatcher = new QFutureWatcher<void>(this);
    auto result = std::make_shared<TSQLExecOutcome>();
    connect(FWatcher, &QFutureWatcher<void>::finished, this, [this, result]() {
        FBusy = false;
        FMainDb = QSqlDatabase(); // no copy may outlive the editor's connection
        emit Finished(*result);
    });
    FWatcher->setFuture(QtConcurrent::run([source, req, shared, rule, result]() {
        const QString name = QStringLiteral("qvexec_") + QUuid::createUuid().toString(QUuid::Id128);
        {
            // The scope ends before removeDatabase, which requires that no QSqlDatabase or query
            // on the connection is left.
            QSqlDatabase c = QSqlDatabase::cloneDatabase(source, name);
            if (!c.open()) {
                result->Error = c.lastError().text();
            } else {
                // If the id cannot be read, ServerId stays -1 and Cancel falls back to the flag.
                if (rule) {
                    QSqlQuery q(c);
                    if (q.exec(QString::fromLatin1(rule->SessionIdQuery)) && q.next())
                        shared->ServerId = q.value(0).toLongLong();
                }
                *result = RunStatement(c, req, &shared->Cancel);
                if (shared->Cancel.load())
                    result->Cancelled = true;
                c.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }));
    return true;
}

void TSQLExecutor::Cancel()
{
    if (!FBusy || !FShared)
        return;
    // The flag is set before the server is asked, so a worker that wakes up with an error already
    // finds it and reports a cancel. The request goes through the caller's connection, as the
    // worker's is busy. A run on the caller's thread never sets ServerId and gets the flag alone.
    FShared->Cancel = true;
    const TCancelRule *rule = CancelRuleFor(FDialect);
    const qint64 id = FShared->ServerId.load();
    if (rule && id > 0 && FMainDb.isOpen()) {
        QSqlQuery q(FMainDb);
        q.exec(QString::fromLatin1(rule->CancelStatement).arg(id));
    }
}

void TSQLExecutor::Wait()
{
    // Returns when the worker function is done; Finished still needs the event loop to be
    // delivered.
    if (FWatcher)
        FWatcher->waitForFinished();
}

} // namespace qv
