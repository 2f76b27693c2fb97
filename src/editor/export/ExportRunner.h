// Runs an export over every row of a result: from the cached rows when the
// result is complete, else by running its statement again on the editor tab's
// session (which sees the tab's open transaction, temporary tables and
// settings, as the result did), with progress and cancel. The file is written
// only when every row is in.
#pragma once

#include "editor/exec/SQLExecutionSession.h"
#include "editor/export/ExportFormats.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <atomic>
#include <memory>

namespace qv {

class TResultModel;

struct TExportOutcome {
    bool Ok = false;
    bool Cancelled = false;
    qint64 Rows = 0;
    QString Error;
};

// Writes data to the file in one go (the file is replaced only on success).
bool WriteExportFile(const QString &fileName, const QByteArray &data, QString *error);

// Exports rows that are already in memory.
TExportOutcome ExportRows(const QList<TResultField> &fields, const QVector<TResultRow> &rows, TExportFormat format,
                          const TExportOptions &options, const QString &fileName);
// Runs the statement and exports every row it returns (on the calling thread).
TExportOutcome ExportStatement(QSqlDatabase db, const QString &statement, TExportFormat format, const TExportOptions &options,
                               const QString &fileName, std::atomic<qint64> *progress, const std::atomic_bool *cancel);

// Every row the statement returns, read on the calling thread.
bool FetchAllRows(QSqlDatabase db, const QString &statement, QVector<TResultRow> *rows, QString *error);

// The data of a result saved as a file of its own, for data that lives only in
// memory: the local-data table file (by default) or, for a name ending in .xml,
// the XML export.
enum TTableFileFormat { tfTableFile, tfXML };
TTableFileFormat TableFileFormatFor(const QString &fileName);
TExportOutcome SaveTableFile(const QList<TResultField> &fields, const QVector<TResultRow> &rows, const QString &fileName);

class TExportJob : public QObject {
    Q_OBJECT
public:
    explicit TExportJob(QObject *parent = nullptr);
    ~TExportJob() override;
    void Start(TSQLSession *session, const QString &statement, TExportFormat format, const TExportOptions &options,
               const QString &fileName);
    void Cancel();
    qint64 RowsSoFar() const { return FState->Progress.load(); }
    void Wait();

signals:
    void Finished(const qv::TExportOutcome &outcome);

private:
    struct TState {
        std::atomic_bool Cancel{false};
        std::atomic<qint64> Progress{0};
    };
    std::shared_ptr<TState> FState;
    QPointer<TSQLSession> FSession;
    bool FRunning = false;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::TExportOutcome)
