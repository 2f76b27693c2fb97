#include "editor/results/ResultSession.h"

#include "editor/results/ResultCursor.h"
#include "editor/exec/SQLExecErrorPlace.h"
#include "editor/exec/SQLExecutionSession.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/SafeFormat.h"

#include <QElapsedTimer>

namespace qv {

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
TResultSession::~TResultSession()
{
    CloseCursor();
}

// What a run hands back: the first block when it is shown, then the rest.
struct TResultSession::TRunAnswer {
    TSQLExecOutcome Out;
    TResultKey Key;
    QString KeyReason;
    TPaging Paging = pgWhole;
    std::shared_ptr<TResultCursor> Cursor;
    bool Delivered = false;      // the first block went to the window before the job's end
    bool Completed = false;      // every row was read: Total holds them
    qint64 Total = -1;
    QString ReadError;           // reading on after the first block failed
    QVector<TResultRow> Replace; // the cursor's first block where it differs from the one shown
    // The key of a result whose connection took no other statement before its end.
    bool KeyLate = false;
    TResultKey LateKey;
    QString LateKeyReason;
};

namespace {

void PostClose(TSQLSession *sql, std::shared_ptr<TResultCursor> cursor)
{
    if (sql && cursor)
        sql->Post([cursor](TSQLSessionRun &run) { cursor->Close(run.Db); }, {}, false);
}

} // namespace

void TResultSession::CloseCursor()
{
    // Reading on for a result nobody will see is stopped; its answer closes the cursor.
    if (FReading && FResultSql)
        FResultSql->CancelJob(FRunJob);
    FReading = false;
    PostClose(FResultSql, std::move(FCursor));
    FCursor.reset();
}

void TResultSession::PostRun(const TSQLExecRequest &req, bool orderedFirst)
{
    auto answer = std::make_shared<TRunAnswer>();
    const int generation = FGeneration;
    const QString statement = FStatement;
    const bool rerunDialect = FServerPaging;
    const bool cached = FCachedPaging;
    QPointer<TResultSession> self(this);
    QPointer<TSQLSession> sql(FResultSql);
    ++FPending;
    auto showFirst = [self, answer, generation]() {
        if (!self || generation != self->FGeneration)
            return;
        self->FReading = true;
        self->FinishRun(answer->Out, answer->Key, answer->KeyReason, pgCursor);
    };
    FRunJob = FResultSql->Post([self, generation, answer, req, statement, orderedFirst, rerunDialect, cached, showFirst](TSQLSessionRun &run) {
        TSQLExecOutcome &out = answer->Out;
        if (!run.Db.isOpen()) {
            out.Error = run.OpenError;
            out.Cancelled = run.Cancelled();
            return;
        }
        auto detectKey = [&](const TSQLExecOutcome &o) {
            // The key is read on the session too: a temporary table exists only there.
            if (o.Ok && o.IsSelect)
                answer->Key = DetectResultKey(run.Db, req.Dialect, statement, o.Fields, &answer->KeyReason);
        };
        if (cached) {
            out = RunStatement(run.Db, req, run.Cancel);
            run.Failed = !out.Ok && !out.Cancelled;
            detectKey(out);
            return;
        }
        QElapsedTimer timer;
        timer.start();
        // A sorted statement shows its first block from a limited run: the
        // engine then keeps only the first rows of its sort.
        QVector<TResultRow> shown;
        if (orderedFirst) {
            TSQLExecRequest first = req;
            first.Sent = FirstBlockStatement(req.Statement, req.Dialect);
            TSQLExecOutcome a = RunStatement(run.Db, first, run.Cancel);
            if (a.Ok && a.IsSelect) {
                detectKey(a);
                out = std::move(a);
                if (!out.MoreRows || (rerunDialect && OrderFixesRows(statement, req.Dialect, answer->Key, out.Fields))) {
                    answer->Paging = out.MoreRows ? pgRerun : pgWhole;
                    return;
                }
                shown = out.Rows;
                answer->Delivered = true;
                run.Deliver(showFirst);
                // The total comes from a count that does not sort, ahead of the
                // cursor's own sorted read (a server cursor counts as it moves).
                if (req.Dialect != sdPostgreSQL) {
                    const qint64 total = CountRowsWrapped(run.Db, req);
                    if (total >= 0)
                        run.Deliver([self, generation, total]() {
                            if (!self || generation != self->FGeneration || !self->FReading)
                                return;
                            self->FTotal = total;
                            self->ShowFirstBlockTexts();
                            emit self->StatusChanged();
                        });
                }
            } else if (a.Cancelled) {
                out = std::move(a);
                return;
            }
            // A failed limited run is no answer yet: the statement itself says what is wrong.
        }
        TSQLExecOutcome opened;
        std::shared_ptr<TResultCursor> cursor = TResultCursor::Open(run.Db, req, opened, run.Cancel);
        opened.ElapsedMs = timer.elapsed();
        if (!answer->Delivered) {
            out = opened;
            run.Failed = !out.Ok && !out.Cancelled;
            answer->KeyLate = cursor && cursor->HoldsConnection();
            if (!answer->KeyLate)
                detectKey(out);
            answer->Paging = pgWhole;
            if (!cursor)
                return;
            answer->Cursor = cursor;
            answer->Delivered = true;
            run.Deliver(showFirst);
        } else if (!opened.Ok) {
            answer->ReadError = opened.Cancelled ? QString() : opened.Error;
            run.Failed = !opened.Cancelled;
            return;
        } else {
            answer->Cursor = cursor;
            // Equal sort keys may come in another order from the full sort: its first block then serves.
            if (opened.Rows != shown)
                answer->Replace = opened.Rows;
            if (!cursor) {
                answer->Completed = true;
                answer->Total = opened.Rows.size();
                return;
            }
        }
        QString error;
        answer->Completed = cursor->Complete(run.Db, run.Cancel, &error);
        answer->Total = answer->Completed ? cursor->Rows() : -1;
        answer->ReadError = error;
        run.Failed = !error.isEmpty();
        // The first block went out without its key (the window reads Key): it comes now, apart.
        if (answer->KeyLate && answer->Completed)
            answer->LateKey = DetectResultKey(run.Db, req.Dialect, statement, answer->Out.Fields, &answer->LateKeyReason);
    }, [self, sql, answer, generation]() {
        if (!self || generation != self->FGeneration)
            PostClose(sql, std::move(answer->Cursor)); // a result nobody shows any more
        if (!self)
            return;
        --self->FPending;
        if (generation != self->FGeneration) {
            // A newer run replaced this result; only its end still counts.
            if (self->FPending == 0)
                emit self->Finished(answer->Out.Ok);
            return;
        }
        if (answer->Delivered)
            self->FinishReading(*answer);
        else
            self->FinishRun(answer->Out, answer->Key, answer->KeyReason, answer->Paging);
    });
}

void TResultSession::Post(TJobKind kind, const TSQLExecRequest &req)
{
    auto answer = std::make_shared<TSQLExecOutcome>();
    const int generation = FGeneration;
    std::shared_ptr<TResultCursor> cursor = kind == jBlock && !FRerunPaging ? FCursor : nullptr;
    const qint64 offset = FPendingOffset;
    QPointer<TResultSession> self(this);
    ++FPending;
    FResultSql->Post([answer, req, cursor, offset](TSQLSessionRun &run) {
        if (!run.Db.isOpen()) {
            answer->Error = run.OpenError;
            answer->Cancelled = run.Cancelled();
            return;
        }
        if (cursor) {
            QElapsedTimer timer;
            timer.start();
            answer->Ok = cursor->Read(run.Db, offset, ResultBlockSize, &answer->Rows, &answer->Error);
            answer->IsSelect = true;
            answer->ElapsedMs = timer.elapsed();
            run.Failed = !answer->Ok;
            return;
        }
        *answer = RunStatement(run.Db, req, run.Cancel);
        run.Failed = !answer->Ok && !answer->Cancelled;
    }, [self, answer, kind, generation]() {
        if (!self)
            return;
        --self->FPending;
        if (generation != self->FGeneration) {
            if (self->FPending == 0)
                emit self->Finished(answer->Ok);
            return;
        }
        self->OnFinished(kind, *answer);
    });
}

void TResultSession::Wait()
{
    if (FResultSql)
        FResultSql->Wait();
    if (Sql && Sql != FResultSql)
        Sql->Wait();
}

bool TResultSession::RunOnSession(const std::function<void(QSqlDatabase)> &fn, QString *error)
{
    TSQLSession *session = WorkSql();
    if (!session) {
        if (error)
            *error = QStringLiteral("Not connected");
        return false;
    }
    QString openError;
    session->RunSync([&](TSQLSessionRun &run) {
        if (!run.Db.isOpen()) {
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
    return FBlockOffset == 0 && !FMoreRows && FModel->CachedRowCount() < ResultBlockSize + 1;
}

TResultSession::TStartResult TResultSession::Execute(const QString &source, int originLine, int originColumn)
{
    return Execute(source, CleanStatement(source), originLine, originColumn);
}

TResultSession::TStartResult TResultSession::Execute(const QString &source, const QString &statement, int originLine,
                                                     int originColumn)
{
    if (!Connection || !Connection->Connected() || !Sql)
        return srNotConnected;
    if (QStringView(source).trimmed().isEmpty())
        return srEmpty;
    // The text sent starts past the blanks trimmed off: its place in the editor moves with them.
    FOriginLine = originLine;
    FOriginColumn = originColumn;
    for (qsizetype i = 0; i < source.size() && source[i].isSpace(); ++i) {
        if (source[i] == QLatin1Char('\n')) {
            ++FOriginLine;
            FOriginColumn = 0;
        } else {
            ++FOriginColumn;
        }
    }
    // Nothing of the last run stays on show while this one runs.
    StatusText.clear();
    StatusColor = ColorOk;
    StatusHasCaret = false;
    ErrorLine = 0;
    RowsAffected = -1;
    PagerText.clear();
    // The previous result goes now; whoever still points at it sees a null pointer.
    CloseCursor();
    if (FModel) {
        FModel->deleteLater();
        FModel = nullptr;
    }
    FooterVisible = false;
    NextEnabled = false;
    PrevEnabled = false;
    emit ResultChanged();
    emit StatusChanged();

    const QString &stmt = statement;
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
    FTotal = -1;
    FServerPaging = UsesServerPaging(Dialect, Connection->DriverID());
    const bool rows = ReturnsRows(stmt, Dialect);
    // A statement that limits itself, changes data or is not known to be a query is
    // fetched whole once and paged from the cache: running it again could change data.
    FCachedPaging = !rows || !TResultCursor::Suits(stmt, Dialect);
    FRerunPaging = false;
    req.FetchLimit = FCachedPaging ? -1 : ResultBlockSize;
    req.CountTotal = false;
    FParamsForBlocks = req;
    ++FGeneration;
    FResultSql = Sql;
    // A sorted statement's first block comes from a run limited on the server
    // (one block and one row more), where the engine keeps only the first rows of its sort.
    const bool limitsFirst = Dialect == sdPostgreSQL || Dialect == sdMySQL || Dialect == sdSQLite;
    const bool orderedFirst = !FCachedPaging && limitsFirst && HasOwnOrderBy(stmt, Dialect) &&
                              FirstBlockStatement(stmt, Dialect).Text != stmt;
    PostRun(req, orderedFirst);
    emit Started();
    return srStarted;
}

void TResultSession::ClearShown()
{
    StatusText.clear();
    StatusColor = ColorOk;
    StatusHasCaret = false;
    ErrorLine = 0;
    RowsAffected = -1;
    PagerText.clear();
    if (FModel && !FModel->HasPendingChanges()) {
        CloseCursor();
        FModel->deleteLater();
        FModel = nullptr;
        FooterVisible = false;
        NextEnabled = false;
        PrevEnabled = false;
        emit ResultChanged();
    }
    emit StatusChanged();
}

void TResultSession::Cancel()
{
    if (FResultSql)
        FResultSql->Cancel();
    if (Sql && Sql != FResultSql)
        Sql->Cancel();
}

void TResultSession::OnFinished(TJobKind job, const TSQLExecOutcome &out)
{
    if (job == jCount) {
        FTotal = out.Ok ? out.Total : -1;
        if (FTotal > FShown)
            FMoreRows = true;
        ShowFirstBlockTexts();
        emit StatusChanged();
        emit Finished(true);
    } else if (job == jBlock) {
        FinishBlock(out);
    }
}

void TResultSession::FinishRun(const TSQLExecOutcome &out, const TResultKey &key, const QString &keyReason, TPaging paging)
{
    RowsAffected = -1;
    if (!out.Ok) {
        // The engine counts lines from the text it was sent; the editor from its own start.
        const TErrorPlace at = out.Cancelled ? TErrorPlace{0, -1, out.Error, false}
                                             : PlaceStatementError(out.Error, FStatement, FOriginLine, FOriginColumn, Dialect,
                                                                   ErrorLinePrefix());
        ErrorLine = at.Line > 0 ? at.Line : out.Cancelled ? 0 : FOriginLine;
        StatusHasCaret = at.HasCaret;
        StatusText = Tr(QStringLiteral("msg.error_prefix")) +
                     (out.Cancelled ? Tr(QStringLiteral("editor.w_cancelled")) : QString()) + at.Text;
        StatusColor = ColorError;
        emit StatusChanged();
        emit Finished(false);
        return;
    }
    if (!out.IsSelect) {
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
        FTotal = out.Cancelled ? -1 : rowsHeld;
    } else {
        FTotal = out.Total;
    }
    FShown = shown;
    FFieldCount = out.Fields.size();
    FFirstElapsed = out.ElapsedMs;
    FFirstCancelled = out.Cancelled;
    FRerunPaging = paging == pgRerun;
    // A cursor counts the rows as it reads on; a statement paged by running it again is counted apart.
    const bool countLater = FRerunPaging && shown >= ResultBlockSize && !out.Cancelled;
    ShowFirstBlockTexts();
    if (AddToHistory)
        AddToHistory(FStatement);
    emit ResultChanged();
    emit StatusChanged();
    if (paging == pgCursor)
        return; // Finished comes when the cursor has read on
    if (countLater) {
        TSQLExecRequest req = FParamsForBlocks;
        req.CountOnly = true;
        if (FResultSql) {
            Post(jCount, req);
            return;
        }
    }
    emit Finished(true);
}

void TResultSession::FinishReading(const TRunAnswer &answer)
{
    FReading = false;
    if (!FModel) {
        // The first block never reached the window (the run failed before it was shown).
        FinishRun(answer.Out, answer.Key, answer.KeyReason, pgWhole);
        return;
    }
    if (!answer.Replace.isEmpty() && FBlockOffset == 0 && !FModel->HasPendingChanges()) {
        FModel->ReplaceRows(answer.Replace.mid(0, ResultBlockSize));
        emit ResultChanged();
    }
    if (answer.KeyLate && answer.Completed && !FModel->EditMode()) {
        FModel->SetKey(answer.LateKey, answer.LateKeyReason);
        emit ResultChanged();
    }
    if (answer.Cursor && answer.Cursor->Usable())
        FCursor = answer.Cursor;
    FTotal = answer.Completed ? answer.Total : -1;
    ShowFirstBlockTexts();
    if (!FCursor)
        NextEnabled = false;
    if (!answer.ReadError.isEmpty()) {
        StatusText += QStringLiteral("  ") + Tr(QStringLiteral("msg.error_prefix")) + answer.ReadError;
        StatusColor = ColorError;
    } else if (!answer.Completed) {
        StatusText += Tr(QStringLiteral("editor.exec.cancelled_suffix"));
    }
    emit StatusChanged();
    emit Finished(answer.ReadError.isEmpty());
}

void TResultSession::ShowFirstBlockTexts()
{
    const qint64 shown = FShown;
    QString rowsText;
    if (shown < ResultBlockSize && !FMoreRows)
        rowsText = QString::number(shown) + Tr(QStringLiteral("msg.rows_suffix"));
    else if (FTotal > shown)
        rowsText = Fmt(Tr(QStringLiteral("editor.exec.first_of")), shown, FTotal);
    else
        rowsText = Fmt(Tr(QStringLiteral("editor.exec.first")), shown);
    if (FFirstCancelled)
        rowsText += Tr(QStringLiteral("editor.exec.cancelled_suffix"));
    StatusText = rowsText + Fmt(Tr(QStringLiteral("editor.exec.col")), FFieldCount, ElapsedText(FFirstElapsed));
    StatusColor = ColorOk;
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
    const qint64 n = previous ? qMax<qint64>(0, FBlockOffset - ResultBlockSize) : FBlockOffset + ResultBlockSize;
    if (FCachedPaging) {
        ShowClientBlock(n);
        return true;
    }
    if (!FCursor && !FRerunPaging)
        return false; // the first block held the whole result
    TSQLExecRequest req = FParamsForBlocks;
    req.CountTotal = false;
    FPendingOffset = n;
    if (FRerunPaging) {
        req.Sent = BlockStatement(FStatement, Dialect, n);
        req.FetchLimit = ResultBlockSize;
        LastBlockSql = req.Sent.Text;
    } else {
        LastBlockSql = FCursor->BlockText(n, ResultBlockSize);
    }
    Post(jBlock, req);
    emit Started();
    return true;
}

void TResultSession::ShowClientBlock(qint64 n)
{
    const qint64 c = FModel->CachedRowCount();
    FModel->SetWindow(c > n ? n : qMax<qint64>(0, c - 1), ResultBlockSize);
    FBlockOffset = n;
    const qint64 b = n / ResultBlockSize + 1;
    const qint64 last = n + qMin<qint64>(qMax<qint64>(c - n, 0), ResultBlockSize);
    StatusText = Fmt(Tr(QStringLiteral("editor.w_block_status")), b, n + 1, last, c);
    StatusColor = ColorOk;
    NextEnabled = c > n + ResultBlockSize || (!FCachedPaging && FMoreRows && c >= n + ResultBlockSize);
    FooterVisible = true;
    PrevEnabled = n > 0;
    PagerText = Fmt(Tr(QStringLiteral("editor.pager.block_of")), b, n + 1, last, c);
    emit ResultChanged();
    emit StatusChanged();
}

void TResultSession::FinishBlock(const TSQLExecOutcome &out)
{
    if (!FModel)
        return;
    if (!out.Ok && FCursor && !FRerunPaging && !FCursor->Usable()) {
        // The cursor went with the user's transaction: no block of this result can be read any more.
        FCursor.reset();
        emit BlockFailed(Tr(QStringLiteral("editor.cursor_gone")) + QStringLiteral("\n") + out.Error, LastBlockSql);
        StatusText = Tr(QStringLiteral("editor.cursor_gone"));
        StatusColor = ColorError;
        NextEnabled = false;
        PrevEnabled = false;
        emit StatusChanged();
        emit Finished(false);
        return;
    }
    if (!out.Ok) {
        emit BlockFailed(Tr(QStringLiteral("msg.error_prefix")) + out.Error, LastBlockSql);
        StatusText = Tr(QStringLiteral("editor.w_block_error")) + QStringLiteral(": ") + out.Error.left(100);
        StatusColor = ColorError;
        emit StatusChanged();
        emit Finished(false);
        return;
    }
    FModel->ReplaceRows(out.Rows);
    const qint64 n = FPendingOffset;
    FModel->SetFirstRowNumber(n);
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
    SortAscending = column != SortColumnIndex || !SortAscending;
    SortColumnIndex = column;
    if (column >= FModel->Fields().size() || FModel->Fields()[column].FieldName.isEmpty())
        return false;
    StatusText += QStringLiteral("  [click col: ORDER BY ") + FModel->Fields()[column].FieldName +
                  Tr(SortAscending ? QStringLiteral("editor.sort.asc") : QStringLiteral("editor.sort.desc")) +
                  QStringLiteral("]");
    emit StatusChanged();
    return true;
}

} // namespace qv
