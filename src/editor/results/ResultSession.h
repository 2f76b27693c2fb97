// The state of one editor tab's result: runs a statement on the tab's session,
// holds the result model, pages it in blocks and keeps the texts of the
// result bar (status, pager). Plain QtCore; the result panel paints it.
// Blocks, counts and re-runs of a result go to the session that produced it,
// so they see its open transaction, temporary tables and settings.
#pragma once

#include "editor/exec/SQLExecutionSession.h"
#include "editor/results/ResultModel.h"
#include "editor/exec/SQLExecution.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace qv {

class TDBConnection;
class TResultCursor;

class TResultSession : public QObject {
    Q_OBJECT
public:
    explicit TResultSession(QObject *parent = nullptr);
    ~TResultSession() override;

    TDBConnection *Connection = nullptr;
    // The session the next run goes to (the tab's); set with Connection.
    QPointer<TSQLSession> Sql;
    TSQLDialect Dialect = sdStandard;

    // Hooks of the editor; each may be empty.
    // Asks values for the parameter names; false cancels the run.
    std::function<bool(const QStringList &names, QStringList &values, bool &emptyAsNull)> AskParams;
    std::function<void(const QString &statement)> AddToHistory;
    std::function<void()> UpdateTransactionButtons;

    enum TStartResult { srStarted, srNotConnected, srEmpty, srCancelled, srBusy };
    // Runs the source text (the selection or the whole text); a run given while
    // another is still going waits behind it in the session's queue. The source's
    // first character stands at originLine (1-based) and originColumn of the editor.
    TStartResult Execute(const QString &source, int originLine = 1, int originColumn = 0);
    // The same with the statement already cut from the source (CleanStatement) and
    // read off the window's thread: a long one is neither copied nor read again here.
    TStartResult Execute(const QString &source, const QString &statement, int originLine, int originColumn);
    // Takes the last run's texts off show, and its rows unless they hold unsaved edits
    // (a script run starts, which gives no rows of its own).
    void ClearShown();
    // Next (or previous) block; false when nothing was started.
    bool FetchBlock(bool previous);
    void Cancel();
    bool Busy() const { return FPending > 0; }
    // Blocks until the session ran what was queued (the results then arrive as events).
    void Wait();
    // The session of the current result (blocks, counts, saves and exports go there).
    TSQLSession *ResultSql() const { return FResultSql; }
    // Where work on the current result goes: its own session, else the tab's; null when neither is.
    TSQLSession *WorkSql() const { return FResultSql ? FResultSql.data() : Sql.data(); }
    // Runs fn on that session and blocks until it is done; false with the reason
    // when there is no such session or it could not connect. The window's own
    // work waits with RunOnSessionWaiting instead, which does not hold it.
    bool RunOnSession(const std::function<void(QSqlDatabase db)> &fn, QString *error);
    // Gives the result's cursor back on its session and stops reading on; the rows
    // shown stay. Called before that session closes, so the cursor goes on its thread.
    void CloseCursor();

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
    // True while the result is read on after its first block (its rows kept, its total counted).
    bool Reading() const { return FReading; }

    // Result bar.
    // Rows the last command changed; -1 after a query or a failure.
    qint64 RowsAffected = -1;
    QString StatusText;
    quint32 StatusColor = 0x50C050;
    // After a failure: the editor line where it went wrong (0 when not known), and
    // whether StatusText ends with an excerpt and a caret line (shown in a fixed-pitch font).
    int ErrorLine = 0;
    bool StatusHasCaret = false;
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
    struct TRunAnswer;
    enum TJobKind { jRun, jBlock, jCount };
    void PostRun(const TSQLExecRequest &req, bool orderedFirst);
    void Post(TJobKind kind, const TSQLExecRequest &req);
    void OnFinished(TJobKind kind, const TSQLExecOutcome &out);
    // How the blocks after the first one come: from the rows in memory, by
    // running the statement again (its ORDER BY fixes the order), or from the cursor.
    enum TPaging { pgWhole, pgRerun, pgCursor };
    void FinishRun(const TSQLExecOutcome &out, const TResultKey &key, const QString &keyReason, TPaging paging);
    void FinishReading(const TRunAnswer &answer);
    void FinishBlock(const TSQLExecOutcome &out);
    void ShowClientBlock(qint64 offset);

    QPointer<TSQLSession> FResultSql;
    int FPending = 0;
    int FGeneration = 0; // bumped by every run: late answers of an older result are dropped
    QPointer<TResultModel> FModel;
    QString FStatement;
    int FOriginLine = 1;
    int FOriginColumn = 0;
    qint64 FBlockOffset = 0;
    qint64 FPendingOffset = 0;
    qint64 FTotal = -1;
    bool FServerPaging = true;  // the dialect pages by running the statement again with a clause
    bool FCachedPaging = false; // own limit or data change: every row cached, never re-run
    bool FRerunPaging = false;  // blocks run the statement again: its ORDER BY fixes the order
    std::shared_ptr<TResultCursor> FCursor;
    TSQLSession::TJobRef FRunJob;
    bool FReading = false;
    bool FMoreRows = false;
    TSQLExecRequest FParamsForBlocks; // the run's request, so blocks bind the same values
    void ShowFirstBlockTexts();
    qint64 FShown = 0;
    int FFieldCount = 0;
    qint64 FFirstElapsed = 0;
    bool FFirstCancelled = false;
};

} // namespace qv
