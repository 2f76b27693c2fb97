/*
 * Runs one editor's SQL on a background session and turns the answers into a pageable result with
 * its status and pager texts. Execute prepares a request and Post queues it; the answer returns
 * through OnFinished to FinishRun or FinishBlock, which update the model and emit the signals. A
 * generation number separates answers of the current run from those of a replaced one. Later
 * blocks come from the model's cache, from a server-side block query or from a longer repeat of
 * the statement, depending on the flags Execute sets.
 */
#include "editor/ResultSession.h"

#include "editor/SQLExecutionSession.h"
#include "i18n/Langmanager.h"
#include "platform/Connection.h"
#include "platform/SafeFormat.h"

namespace qv {

// No title has been clicked while this is -1. TitleClick rejects negative columns, so the first
// accepted click always counts as a new column and sorts ascending.
int TResultSession::SortColumnIndex = -1;
bool TResultSession::SortAscending = true;

namespace {
constexpr quint32 ColorOk = 0x50C050;
constexpr quint32 ColorError = 0x4060FF;
} // namespace

TResultSession::TResultSession(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<qv::TSQLExecOutcome>();
}

// The session belongs to the tab; answers still queued for this object are dropped with it.
TResultSession::~TResultSession() = default;

// The work lambda touches only copies and the shared answer, never this object. The completion
// lambda reaches the object through a QPointer, so an answer that outlives it is ignored. FPending
// goes up here and down once per completion, stale or not.
void TResultSession::Post(TJobKind kind, const TSQLExecRequest &req)
{
    struct TAnswer {
        TSQLExecOutcome Out;
        TResultKey Key;
        QString KeyReason;
    };
    auto answer = std::make_shared<TAnswer>();
    // Captured by value, so the completion can tell whether Execute has started another run in the
    // meantime.
    const int generation = FGeneration;
    const QString statement = FStatement;
    QPointer<TResultSession> self(this);
    ++FPending;
    FResultSql->Post([answer, req, kind, statement](TSQLSessionRun &run) {
        if (!run.Db.isOpen()) {
            answer->Out.Error = run.OpenError;
            return;
        }
        answer->Out = RunStatement(run.Db, req, run.Cancel);
        // A cancelled statement is not reported to the session as a failure.
        run.Failed = !answer->Out.Ok && !answer->Out.Cancelled;
        // The key is read on the session too: a temporary table exists only there.
        if (kind == jRun && answer->Out.Ok && answer->Out.IsSelect)
            answer->Key = DetectResultKey(run.Db, req.Dialect, statement, answer->Out.Fields, &answer->KeyReason);
    }, [self, answer, kind, generation]() {
        if (!self)
            return;
        --self->FPending;
        if (generation != self->FGeneration) {
            // A newer run replaced this result; only its end still counts.
            if (self->FPending == 0)
                emit self->Finished(answer->Out.Ok);
            return;
        }
        self->OnFinished(kind, answer->Out, answer->Key, answer->KeyReason);
    });
}

void TResultSession::Wait()
{
    if (FResultSql)
        FResultSql->Wait();
    // The two pointers differ once Sql has been replaced after the last Execute; the comparison
    // avoids waiting twice on the same session.
    if (Sql && Sql != FResultSql)
        Sql->Wait();
}

bool TResultSession::RunOnSession(const std::function<void(QSqlDatabase)> &fn, QString *error)
{
    // The session that produced the result comes first, because temporary tables and open
    // transactions exist only there.
    TSQLSession *session = FResultSql ? FResultSql.data() : Sql.data();
    if (!session) {
        if (error)
            *error = QStringLiteral("Not connected");
        return false;
    }
    QString openError;
    session->RunSync([&](TSQLSessionRun &run) {
        if (!run.Db.isOpen()) {
            // The text must not stay empty: after the call, an empty openError is what signals
            // success.
            openError = run.OpenError.isEmpty() ? QStringLiteral("Not connected") : run.OpenError;
            return;
        }
        fn(run.Db);
    });
    if (!openError.isEmpty()) {
        if (error)
            *error = openError;
        return false;
    }
    return true;
}

bool TResultSession::CacheComplete() const
{
    if (!FModel)
        return false;
    if (FCachedPaging)
        return true;
    // With server paging the cache holds just the current block, so it covers the result only at
    // offset 0, with no rows left to fetch and at most ResultBlockSize rows held.
    return FBlockOffset == 0 && !FMoreRows && FModel->CachedRowCount() < ResultBlockSize + 1;
}

// The old result is dropped before parameters are asked for, so a run cancelled at that prompt
// leaves the session without a result.
TResultSession::TStartResult TResultSession::Execute(const QString &source)
{
    if (!Connection || !Connection->Connected() || !Sql)
        return srNotConnected;
    const QString trimmed = source.trimmed();
    if (trimmed.isEmpty())
        return srEmpty;
    // The previous result goes now; whoever still points at it sees a null pointer.
    if (FModel) {
        // deleteLater acts only when control returns to the event loop, so FModel is cleared by
        // hand to make HasResult and FetchBlock see the change at once.
        FModel->deleteLater();
        FModel = nullptr;
    }
    FooterVisible = false;
    NextEnabled = false;
    PrevEnabled = false;
    emit ResultChanged();

    const QString stmt = CleanStatement(trimmed);
    TSQLExecRequest req;
    req.Statement = stmt;
    req.Dialect = Dialect;
    req.ParamNames = ScanParameters(stmt, Dialect);
    if (!req.ParamNames.isEmpty()) {
        QStringList values;
        bool emptyAsNull = true;
        if (!AskParams || !AskParams(req.ParamNames, values, emptyAsNull))
            return srCancelled;
        req.ParamValues = values;
        req.EmptyAsNull = emptyAsNull;
    }
    FStatement = stmt;
    FBlockOffset = 0;
    // -1 means the total is unknown, which the pager treats as "there may be more".
    FTotal = -1;
    FServerPaging = UsesServerPaging(Dialect, Connection->DriverID());
    const bool rows = ReturnsRows(stmt, Dialect);
    // A statement that limits itself, changes data or is not known to be a query is
    // fetched whole once and paged from the cache: running it again could change data.
    FCachedPaging = !rows || HasOwnLimit(stmt, Dialect) || IsDataChanging(stmt, Dialect);
    if (FCachedPaging) {
        req.FetchLimit = -1;
    } else {
        req.SentSql = FirstBlockStatement(stmt, Dialect);
        req.FetchLimit = ResultBlockSize;
        // The total is counted by a second job, after the first block is on screen.
        req.CountTotal = false;
    }
    FParamsForBlocks = req;
    // Must precede Post, which captures the number; raised afterwards, it would make this run's
    // own answer look stale.
    ++FGeneration;
    // Pins the session, so the count and later blocks run where the statement ran even if Sql is
    // replaced.
    FResultSql = Sql;
    Post(jRun, req);
    emit Started();
    return srStarted;
}

void TResultSession::Cancel()
{
    if (FResultSql)
        FResultSql->Cancel();
    if (Sql && Sql != FResultSql)
        Sql->Cancel();
}

void TResultSession::OnFinished(TJobKind job, const TSQLExecOutcome &out, const TResultKey &key, const QString &keyReason)
{
    if (job == jRun) {
        FinishRun(out, key, keyReason);
    } else if (job == jCount) {
        // A failed count only leaves the total unknown. The rows are already on screen, so the run
        // still ends with Finished(true).
        FTotal = out.Ok ? out.Total : -1;
        if (FTotal > FShown)
            FMoreRows = true;
        ShowFirstBlockTexts();
        emit StatusChanged();
        emit Finished(true);
    }
    else if (job == jBlock || job == jGrow)
        FinishBlock(out, job == jGrow);
}

void TResultSession::FinishRun(const TSQLExecOutcome &out, const TResultKey &key, const QString &keyReason)
{
    RowsAffected = -1;
    if (!out.Ok) {
        StatusText = Tr(QStringLiteral("msg.error_prefix")) +
                     (out.Cancelled ? Tr(QStringLiteral("editor.w_cancelled")) : QString()) + out.Error;
        StatusColor = ColorError;
        emit StatusChanged();
        emit Finished(false);
        return;
    }
    if (!out.IsSelect) {
        // A negative count from the executor is shown as 0, which takes the plural text; only
        // exactly 1 takes the singular.
        const qint64 n = out.RowsAffected < 0 ? 0 : out.RowsAffected;
        RowsAffected = n;
        StatusText = Fmt(Tr(n == 1 ? QStringLiteral("editor.w_exec_ok_one") : QStringLiteral("editor.exec.ok")), n);
        StatusColor = ColorOk;
        if (UpdateTransactionButtons)
            UpdateTransactionButtons();
        emit StatusChanged();
        emit Finished(true);
        return;
    }
    auto *model = new TResultModel(this);
    model->Reset(out.Fields);
    model->AppendRows(out.Rows);
    model->SetKey(key, keyReason);
    FModel = model;
    FMoreRows = out.MoreRows;
    const qint64 rowsHeld = out.Rows.size();
    const qint64 shown = FCachedPaging ? qMin<qint64>(rowsHeld, ResultBlockSize) : rowsHeld;
    if (FCachedPaging) {
        model->SetWindow(0, ResultBlockSize);
        // A cancelled fetch may have stopped early, so the rows held cannot be taken as the total.
        FTotal = out.Cancelled ? -1 : rowsHeld;
    } else {
        FTotal = out.Total;
    }
    FShown = shown;
    FFieldCount = out.Fields.size();
    FFirstElapsed = out.ElapsedMs;
    FFirstCancelled = out.Cancelled;
    // A first block that is not full already shows the whole result, so counting is needed only
    // for a full one.
    const bool countLater = !FCachedPaging && shown >= ResultBlockSize && !out.Cancelled;
    ShowFirstBlockTexts();
    if (AddToHistory)
        AddToHistory(FStatement);
    emit ResultChanged();
    emit StatusChanged();
    if (countLater) {
        TSQLExecRequest req = FParamsForBlocks;
        req.CountOnly = true;
        if (FResultSql) {
            Post(jCount, req);
            // Finished is left to the count's answer, so listeners hear one end for the run and
            // not two.
            return;
        }
    }
    emit Finished(true);
}

void TResultSession::ShowFirstBlockTexts()
{
    const qint64 shown = FShown;
    QString rowsText;
    if (shown < ResultBlockSize && !FMoreRows)
        rowsText = QString::number(shown) + QStringLiteral(" righe");
    else if (FTotal > shown)
        rowsText = Fmt(QStringLiteral("Primi %d di %d righe"), shown, FTotal);
    else
        rowsText = Fmt(QStringLiteral("Primi %d righe"), shown);
    if (FFirstCancelled)
        rowsText += QStringLiteral(" (cancelled)");
    StatusText = rowsText + Fmt(QStringLiteral("  x  %d col  [%s]"), FFieldCount, ElapsedText(FFirstElapsed));
    StatusColor = ColorOk;
    // Suppose blocks of 100 rows: 100 shown with total -1 or 250 enables paging, while 100 shown
    // of 100 hides the footer.
    const bool full = shown >= ResultBlockSize && (FTotal < 0 || FTotal > shown);
    FooterVisible = full;
    NextEnabled = full;
    PrevEnabled = false;
    if (shown < ResultBlockSize)
        PagerText.clear();
    else if (FTotal > shown)
        PagerText = Fmt(Tr(QStringLiteral("editor.pager.block_of")), 1, 1, shown, FTotal);
    else
        PagerText = Fmt(Tr(QStringLiteral("editor.pager.block")), 1, 1, shown);
}

bool TResultSession::FetchBlock(bool previous)
{
    if (!FModel || !FResultSql || !Connection || !Connection->Connected() || Busy())
        return false;
    // With blocks of 100 and offset 200, next gives 300 and previous gives 100; the clamp keeps
    // the first block at 0.
    const qint64 n = previous ? qMax<qint64>(0, FBlockOffset - ResultBlockSize) : FBlockOffset + ResultBlockSize;
    QString s = FStatement;
    while (!s.isEmpty() && (s.endsWith(QLatin1Char(';')) || s.endsWith(QLatin1Char(' '))))
        s.chop(1);
    if (s.isEmpty())
        return false;
    if (FCachedPaging) {
        // Served from memory: no job is posted, so neither Started nor Finished is emitted.
        ShowClientBlock(n);
        return true;
    }
    TSQLExecRequest req = FParamsForBlocks;
    req.CountTotal = false;
    // FBlockOffset changes only when the block arrives, so a failed fetch leaves the current
    // position valid.
    FPendingOffset = n;
    if (FServerPaging) {
        req.SentSql = BlockStatement(s, Dialect, n);
        req.FetchLimit = ResultBlockSize;
    } else {
        // Client-side paging of a statement that may run again: fetch up to the block's end.
        if (FModel->CachedRowCount() >= n + ResultBlockSize || (!FMoreRows && n < FModel->CachedRowCount())) {
            // With blocks of 100 and n = 200, the cache is enough at 300 rows, or at 250 if the
            // result ended there.
            ShowClientBlock(n);
            return true;
        }
        req.SentSql = s;
        // The statement restarts from its first row, so reaching the block at 200 with blocks of
        // 100 means fetching 300 rows.
        req.FetchLimit = int(n + ResultBlockSize);
    }
    LastBlockSql = req.SentSql;
    Post(FServerPaging ? jBlock : jGrow, req);
    emit Started();
    return true;
}

void TResultSession::ShowClientBlock(qint64 n)
{
    const qint64 c = FModel->CachedRowCount();
    // The window start is held inside the cache: at the last row when n lies past the end, at 0
    // when the cache is empty.
    FModel->SetWindow(c > n ? n : qMax<qint64>(0, c - 1), ResultBlockSize);
    FBlockOffset = n;
    const qint64 b = n / ResultBlockSize + 1;
    // With 250 cached rows, n = 200 and blocks of 100, this is block 3, rows 201 to 250.
    const qint64 last = n + qMin<qint64>(qMax<qint64>(c - n, 0), ResultBlockSize);
    StatusText = Fmt(Tr(QStringLiteral("editor.w_block_status")), b, n + 1, last, c);
    StatusColor = ColorOk;
    // Next is possible when the cache goes on past this block, or when the block is full and the
    // statement can be fetched further.
    NextEnabled = c > n + ResultBlockSize || (!FCachedPaging && FMoreRows && c >= n + ResultBlockSize);
    FooterVisible = true;
    PrevEnabled = n > 0;
    PagerText = Fmt(Tr(QStringLiteral("editor.pager.block_of")), b, n + 1, last, c);
    emit ResultChanged();
    emit StatusChanged();
}

void TResultSession::FinishBlock(const TSQLExecOutcome &out, bool grow)
{
    if (!FModel)
        return;
    // The model and offset stay untouched, so the previous block remains displayed. The signal
    // carries the full error, the status bar its first 100 characters.
    if (!out.Ok) {
        emit BlockFailed(Tr(QStringLiteral("msg.error_prefix")) + out.Error, LastBlockSql);
        StatusText = Tr(QStringLiteral("editor.w_block_error")) + QStringLiteral(": ") + out.Error.left(100);
        StatusColor = ColorError;
        emit StatusChanged();
        emit Finished(false);
        return;
    }
    if (grow) {
        FModel->ReplaceRows(out.Rows);
        // Set before ShowClientBlock, which reads it to decide NextEnabled.
        FMoreRows = out.MoreRows;
        ShowClientBlock(FPendingOffset);
        emit Finished(true);
        return;
    }
    // The model now holds this block alone: its row 0 is row n of the result.
    FModel->ReplaceRows(out.Rows);
    const qint64 n = FPendingOffset;
    const qint64 c = out.Rows.size();
    FBlockOffset = n;
    const qint64 b = n / ResultBlockSize + 1;
    StatusText = Fmt(Tr(QStringLiteral("editor.w_block_rows")), b, c, out.ElapsedMs);
    StatusColor = ColorOk;
    // A full block may have a successor; the known total rules it out at the end.
    NextEnabled = c > ResultBlockSize - 1 && (FTotal < 0 || n + c < FTotal);
    FooterVisible = true;
    PrevEnabled = n > 0;
    PagerText = Fmt(Tr(QStringLiteral("editor.pager.block")), b, n + 1, n + c);
    emit ResultChanged();
    emit StatusChanged();
    emit Finished(true);
}

bool TResultSession::TitleClick(int column)
{
    if (!HasResult() || column < 0)
        return false;
    // Compared before the index is overwritten: clicking column 2 three times gives ascending,
    // descending, ascending, and then column 3 starts ascending. Nothing is re-sorted or re-run
    // here; only the hint and the status text change.
    SortAscending = column != SortColumnIndex || !SortAscending;
    SortColumnIndex = column;
    // The shared sort choice has already changed at this point, even though false is returned for
    // a column without a name.
    if (column >= FModel->Fields().size() || FModel->Fields()[column].FieldName.isEmpty())
        return false;
    StatusText += QStringLiteral("  [click col: ORDER BY ") + FModel->Fields()[column].FieldName +
                  Tr(SortAscending ? QStringLiteral("editor.sort.asc") : QStringLiteral("editor.sort.desc")) +
                  QStringLiteral("]");
    emit StatusChanged();
    return true;
}

} // namespace qv
