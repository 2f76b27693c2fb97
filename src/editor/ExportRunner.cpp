/*
 * Turns a result into an export file, from rows already fetched or by running the statement again,
 * which TExportJob does on a worker thread where the connection allows it. A format writer takes
 * the fields and then the rows, and its finished bytes go to disk in one step at the end. Start
 * gives each run a fresh TState that carries progress out and the cancel request in; the outcome
 * arrives with the Finished signal.
 */
#include "editor/ExportRunner.h"

#include "editor/SQLExecution.h"

#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QtConcurrent>

namespace qv {

bool WriteExportFile(const QString &fileName, const QByteArray &data, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed step
    // leaves an existing file as it was.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

TExportOutcome ExportRows(const QList<TResultField> &fields, const QVector<TResultRow> &rows, TExportFormat format,
                          const TExportOptions &options, const QString &fileName)
{
    TExportOutcome out;
    auto w = MakeExportWriter(format, options);
    w->Begin(fields);
    for (const TResultRow &r : rows)
        w->AddRow(r);
    out.Rows = w->RowsWritten();
    out.Ok = WriteExportFile(fileName, w->Finish(), &out.Error);
    return out;
}

TExportOutcome ExportStatement(QSqlDatabase db, const QString &statement, TExportFormat format, const TExportOptions &options,
                               const QString &fileName, std::atomic<qint64> *progress, const std::atomic_bool *cancel)
{
    TExportOutcome out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Asks the driver for numerics as text, since a double would round long decimals.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(statement) || !q.isSelect()) {
        out.Error = q.lastError().text();
        return out;
    }
    const QSqlRecord rec = q.record();
    auto w = MakeExportWriter(format, options);
    w->Begin(FieldsFromRecord(rec, db.driverName()));
    const int n = rec.count();
    TResultRow row(n);
    while (q.next()) {
        for (int c = 0; c < n; ++c)
            row[c] = q.value(c);
        w->AddRow(row);
        // True at 1,024 rows, 2,048 and so on, which keeps the shared atomics out of most passes.
        // A cancel seen here returns before the target file is touched.
        if ((w->RowsWritten() & 1023) == 0) {
            if (progress)
                *progress = w->RowsWritten();
            if (cancel && cancel->load()) {
                out.Cancelled = true;
                out.Rows = w->RowsWritten();
                return out;
            }
        }
    }
    // next() returns false on an error as well as at the end; without this test a broken fetch
    // would be saved as a complete export.
    if (q.lastError().type() != QSqlError::NoError) {
        out.Error = q.lastError().text();
        return out;
    }
    out.Rows = w->RowsWritten();
    if (progress)
        *progress = out.Rows;
    out.Ok = WriteExportFile(fileName, w->Finish(), &out.Error);
    return out;
}

TExportJob::TExportJob(QObject *parent) : QObject(parent), FState(std::make_shared<TState>())
{
    qRegisterMetaType<qv::TExportOutcome>();
}

TExportJob::~TExportJob()
{
    Cancel();
    Wait();
}

void TExportJob::Start(QSqlDatabase db, const QString &statement, TExportFormat format, const TExportOptions &options,
                       const QString &fileName)
{
    FState = std::make_shared<TState>();
    auto state = FState;
    if (!TSQLExecutor::CanRunOnWorker(db)) {
        const TExportOutcome out = ExportStatement(db, statement, format, options, fileName, &state->Progress, &state->Cancel);
        // Queued, so that Finished comes after Start has returned, as it does from the worker.
        QMetaObject::invokeMethod(this, [this, out]() { emit Finished(out); }, Qt::QueuedConnection);
        return;
    }
    auto result = std::make_shared<TExportOutcome>();
    delete FWatcher;
    FWatcher = new QFutureWatcher<void>(this);
    // Connected before setFuture, so a run that ends at once is still reported. result is shared,
    // as the worker fills it and this slot reads it.
    connect(FWatcher, &QFutureWatcher<void>::finished, this, [this, result]() { emit Finished(*result); });
    // A connection may be used just in the thread that created it, so the worker gets the name and
    // clones a session of its own, outside any transaction open on the source.
    const QString source = db.connectionName();
    FWatcher->setFuture(QtConcurrent::run([=]() {
        const QString name = QStringLiteral("qvexport_") + QUuid::createUuid().toString(QUuid::Id128);
        {
            // The inner block destroys c before removeDatabase, which needs the connection to have
            // no user left.
            QSqlDatabase c = QSqlDatabase::cloneDatabase(source, name);
            if (c.open())
                *result = ExportStatement(c, statement, format, options, fileName, &state->Progress, &state->Cancel);
            else
                result->Error = c.lastError().text();
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
    }));
}

void TExportJob::Wait()
{
    if (FWatcher)
        FWatcher->waitForFinished();
}

} // namespace qv
