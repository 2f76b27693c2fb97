// The state of one editor's result: runs a statement through the executor,
// holds the result model, pages it in blocks and keeps the texts of the
// result bar (status, pager). Plain QtCore; the result panel paints it.
#pragma once

#include "editor/ResultModel.h"
#include "editor/SQLExecution.h"

#include <QPointer>
#include <functional>

namespace qv {

class TDBConnection;

class TResultSession : public QObject {
    Q_OBJECT
public:
    explicit TResultSession(QObject *parent = nullptr);
    ~TResultSession() override;

    TDBConnection *Connection = nullptr;
    TSQLDialect Dialect = sdStandard;

    // Hooks of the editor; each may be empty.
    // Asks values for the parameter names; false cancels the run.
    std::function<bool(const QStringList &names, QStringList &values, bool &emptyAsNull)> AskParams;
    std::function<void(const QString &statement)> AddToHistory;
    std::function<void()> UpdateTransactionButtons;
    std::function<bool()> InTransaction; // true keeps the run on the editor's own session

    enum TStartResult { srStarted, srNotConnected, srEmpty, srCancelled, srBusy };
    // Runs the source text (the selection or the whole text).
    TStartResult Execute(const QString &source);
    // Next (or previous) block; false when nothing was started.
    bool FetchBlock(bool previous);
    void Cancel();
    bool Busy() const { return FExecutor.Busy(); }
    void Wait() { FExecutor.Wait(); }

    // The current result; replaced (the old one deleted later) by every run.
    TResultModel *Model() const { return FModel; }
    QString Statement() const { return FStatement; }
    qint64 BlockOffset() const { return FBlockOffset; }
    qint64 Total() const { return FTotal; }
    bool HasResult() const { return FModel && !FModel->Fields().isEmpty(); }
    // True when every row of the result is in the model's cache.
    bool CacheComplete() const;
    // The statement may run again (for exports of the whole result).
    bool CanRerun() const { return !FCachedPaging; }

    // Result bar.
    QString StatusText;
    quint32 StatusColor = 0x50C050;
    QString PagerText;
    bool FooterVisible = false;
    bool NextEnabled = false;
    bool PrevEnabled = false;
    QString LastBlockSql;

    // Sort hint of a clicked title; shared by every session, as the hint is a program-wide choice.
    static int SortColumnIndex;
    static bool SortAscending;
    bool TitleClick(int column);

signals:
    void Started();
    void ResultChanged();   // a new model (or none)
    void StatusChanged();
    void BlockFailed(const QString &message, const QString &blockSql);
    void Finished(bool ok);

private:
    void OnFinished(const TSQLExecOutcome &out);
    void FinishRun(const TSQLExecOutcome &out);
    void FinishBlock(const TSQLExecOutcome &out, bool grow);
    void ShowClientBlock(qint64 offset);
    QSqlDatabase Db() const;

    TSQLExecutor FExecutor;
    QPointer<TResultModel> FModel;
    QString FStatement;
    qint64 FBlockOffset = 0;
    qint64 FPendingOffset = 0;
    qint64 FTotal = -1;
    bool FServerPaging = true;
    bool FCachedPaging = false; // own limit or data change: every row cached, never re-run
    bool FMoreRows = false;
    TSQLExecRequest FParamsForBlocks; // the run's request, so blocks bind the same values
    enum { jNone, jRun, jBlock, jGrow, jCount } FJob = jNone;
    void ShowFirstBlockTexts();
    qint64 FShown = 0;
    int FFieldCount = 0;
    qint64 FFirstElapsed = 0;
    bool FFirstCancelled = false;
};

} // namespace qv
