#include "editor/exec/SQLExecEditorLink.h"

#include "editor/sql/SQLEditor.h"
#include "editor/exec/SQLExecParamsDialog.h"
#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtConcurrent/QtConcurrentRun>

namespace qv {

namespace {

const char *const TxDoneTexts[] = {"Transaction started.", "Transaction committed.", "Transaction rolled back."};
const char *const TxErrorPrefixes[] = {"BEGIN error: ", "COMMIT error: ", "ROLLBACK error: "};

// Where the text run starts in the editor: the selection's start, or the top (1-based line, column).
std::pair<int, int> SourceOrigin(TSQLEditor *editor, bool selection)
{
    if (!selection || !editor->reEditor)
        return {1, 0};
    const int start = editor->reEditor->textCursor().selectionStart();
    const QTextBlock block = editor->reEditor->document()->findBlock(start);
    return {block.blockNumber() + 1, start - block.position()};
}

// The dialect a text is read and run in: that of the connection it runs on. The editor's
// own follows the explorer and may still be the one of a connection active before.
TSQLDialect RunDialect(const TSQLEditor *editor, const TDBConnection *conn)
{
    const TSQLDialect own = conn ? conn->Dialect() : sdStandard;
    return own != sdStandard ? own : editor->Dialect;
}

} // namespace

TSQLExecEditorLink::TSQLExecEditorLink(TSQLEditor *editor)
    : QObject(editor), FEditor(editor), FPanel(new TResultGrid(editor->ResultArea()))
{
    if (editor->ResultArea() && editor->ResultArea()->layout())
        editor->ResultArea()->layout()->addWidget(FPanel);
    FPanel->OnCancelRun = [this]() { CancelTab(FShownTab); };
    TabActivated(editor->GetActiveTabId());
}

TSQLExecEditorLink::~TSQLExecEditorLink()
{
    if (FPanel)
        FPanel->SetSession(nullptr);
    // Every tab's work is told to stop at once, so the sessions' ends wait on the servers together.
    for (auto &[id, t] : FTabs)
        if (t.Sql)
            t.Sql->Cancel();
    // A result's cursor is closed on its session, before the session closes.
    for (auto &[id, t] : FTabs) {
        delete t.Result;
        t.Result = nullptr;
    }
    // Every session closes on its own thread; the servers roll back what was left open.
    FTabs.clear();
}

TSQLExecEditorLink::TTabExec &TSQLExecEditorLink::Tab(int tabId)
{
    auto it = FTabs.find(tabId);
    if (it != FTabs.end())
        return it->second;
    TTabExec &t = FTabs[tabId];
    t.Result = new TResultSession(this);
    t.Result->AskParams = [this](const QStringList &names, QStringList &values, bool &emptyAsNull) {
        return TSQLExecParamsDialog::Ask(FEditor, names, values, emptyAsNull);
    };
    t.Result->AddToHistory = [this](const QString &s) { FEditor->AddToHistory(s); };
    t.Result->UpdateTransactionButtons = [this]() { FEditor->UpdateTransactionButtons(); };
    // A failed statement marks its line while its text is on show.
    connect(t.Result, &TResultSession::Finished, this, [this, tabId, result = t.Result](bool ok) {
        if (!ok && result->ErrorLine > 0 && FEditor->GetActiveTabId() == tabId)
            FEditor->MarkErrorLines({result->ErrorLine});
        ShowRunning(tabId);
    });
    connect(t.Result, &TResultSession::Started, this, [this, tabId]() { ShowRunning(tabId); });
    t.Scripts = new TScriptExecutor(this);
    connect(t.Scripts, &TScriptExecutor::Logged, this, [this](const QString &text, bool e) { FEditor->LogMessage(text, e); });
    connect(t.Scripts, &TScriptExecutor::Progress, this, [this](int i, int n) {
        if (FEditor->lblResultInfo)
            FEditor->lblResultInfo->setText(QStringLiteral("[%1/%2] executing...").arg(i).arg(n));
    });
    connect(t.Scripts, &TScriptExecutor::Finished, this, [this, tabId](const TScriptSummary &s) {
        if (FEditor->lblResultInfo) {
            FEditor->lblResultInfo->setText(s.Text);
            FEditor->lblResultInfo->setStyleSheet(QStringLiteral("color:") + TColorToQColor(s.IsError ? 0x6666FF : 0x50C050).name());
        }
        auto found = FTabs.find(tabId);
        if (found != FTabs.end())
            FEditor->AddToHistory(found->second.ScriptText);
        if (!s.ErrorLines.empty() && FEditor->GetActiveTabId() == tabId)
            FEditor->MarkErrorLines(s.ErrorLines);
        ShowRunning(tabId);
        if (s.Lost)
            OfferReconnect(tabId, s.Ok + s.Errors);
    });
    return t;
}

TSQLSession *TSQLExecEditorLink::TabSql(int tabId) const
{
    auto it = FTabs.find(tabId);
    return it == FTabs.end() ? nullptr : it->second.Sql.get();
}

TSQLSession *TSQLExecEditorLink::SessionFor(int tabId, TDBConnection *conn)
{
    TTabExec &t = Tab(tabId);
    if (!conn)
        return nullptr;
    if (t.Sql && t.Sql->Source() == conn)
        return t.Sql.get();
    if (t.Sql && t.Sql->InTransaction()) {
        // The tab now runs on another connection: its transaction must not be left behind unseen.
        const auto answer = AskQuestion(FEditor, Tr(QStringLiteral("app.name")),
                                        Tr(QStringLiteral("editor.session_tx_switch")),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return nullptr;
        QString error;
        if (!EndTabTransaction(tabId, answer == QMessageBox::Yes, &error)) {
            ShowError(FEditor, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + error);
            return nullptr;
        }
    }
    if (t.Sql)
        DropSession(tabId, QString());
    t.Sql = std::make_unique<TSQLSession>(conn);
    TSQLSession *sql = t.Sql.get();
    connect(sql, &TSQLSession::StateChanged, this, [this]() {
        FEditor->UpdateTransactionButtons();
        FEditor->update();
    });
    connect(sql, &TSQLSession::Notice, this, [this](const QString &text, bool e) { FEditor->LogMessage(text, e); });
    // A connection the explorer closes takes the tab sessions on it along.
    auto drop = [this, tabId, sql]() {
        if (TabSql(tabId) == sql)
            DropSession(tabId, Tr(QStringLiteral("editor.conn_was_closed")));
    };
    connect(conn, &TDBConnection::AfterDisconnect, this, drop, Qt::QueuedConnection);
    connect(conn, &QObject::destroyed, this, drop, Qt::QueuedConnection);
    return sql;
}

void TSQLExecEditorLink::DropSession(int tabId, const QString &why)
{
    auto it = FTabs.find(tabId);
    if (it == FTabs.end() || !it->second.Sql)
        return;
    TSQLSession *sql = it->second.Sql.release();
    // A closing session runs nothing more on its thread: the result read there gives its cursor back first.
    if (it->second.Result && it->second.Result->ResultSql() == sql)
        it->second.Result->CloseCursor();
    if (!why.isEmpty() && sql->InTransaction())
        FEditor->LogMessage(why + QStringLiteral(": the tab's open transaction was rolled back."), true);
    // Closing may wait on the server: the session goes away once its thread is done.
    sql->setParent(this);
    connect(sql, &TSQLSession::Closed, sql, &QObject::deleteLater);
    sql->CloseAsync();
    FEditor->UpdateTransactionButtons();
    FEditor->update();
}

void TSQLExecEditorLink::ExecuteQuery(TSQLEditor *editor)
{
    TDBConnection *conn = editor->ExecConnection;
    if (!conn || !conn->Connected())
        return;
    const QString sel = editor->SelectedText();
    const QString source = sel.isEmpty() ? editor->GetText() : sel;
    const int tabId = editor->GetActiveTabId();
    const TSQLDialect dialect = RunDialect(editor, conn);
    // A copy of a long text costs its size again: one is made for the statement, the
    // trimmed text only where the hook takes it.
    auto read = [source, dialect, hook = bool(editor->OnExecuteSQL)] {
        TReadAhead r;
        r.Source = source;
        r.Blank = QStringView(source).trimmed().isEmpty();
        if (hook)
            r.Trimmed = source.trimmed();
        // The driver sends text: a NUL would cut the statement short, a byte that is no UTF-8 would change.
        r.Refusal = UnsendableText(source, false);
        if (r.Refusal.isEmpty()) {
            r.Statement = CleanStatement(source);
            ReadStatementFacts(r.Statement, dialect);
        }
        return r;
    };
    const bool selected = !sel.isEmpty();
    const auto [originLine, originColumn] = SourceOrigin(editor, selected);
    ReadAhead(source.size(), read,
              [this, editor, conn = QPointer<TDBConnection>(conn), tabId, selected, originLine, originColumn](const TReadAhead &r) {
        RunQuery(editor, conn, tabId, selected, r, originLine, originColumn);
    });
}

void TSQLExecEditorLink::ReadAhead(qsizetype size, std::function<TReadAhead()> read, std::function<void(const TReadAhead &)> then)
{
    if (size < LongStatementText) {
        then(read());
        return;
    }
    // A long text is read on a worker while the window goes on; its run follows.
    auto *watcher = new QFutureWatcher<TReadAhead>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, then = std::move(then)] {
        watcher->deleteLater();
        then(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(std::move(read)));
}

void TSQLExecEditorLink::RunQuery(TSQLEditor *editor, TDBConnection *conn, int tabId, bool selected, const TReadAhead &r,
                                  int originLine, int originColumn)
{
    if (!conn || !conn->Connected() || editor->ExecConnection != conn)
        return;
    if (r.Blank) {
        ShowMessage(editor, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.no_sql")));
        return;
    }
    if (!r.Refusal.isEmpty()) {
        editor->LogMessage(r.Refusal, true);
        editor->ShowMessagesPanel(true);
        return;
    }
    // A new run replaces the tab's result: edits not saved in it are asked about first.
    if (!SettleEdits(tabId, QStringLiteral("edit.pending_rerun")))
        return;
    TSQLSession *sql = SessionFor(tabId, conn);
    if (!sql)
        return;
    if (FShownTab != tabId)
        TabActivated(tabId);
    TTabExec &t = Tab(tabId);
    t.Result->Connection = conn;
    t.Result->Sql = sql;
    t.Result->Dialect = RunDialect(editor, conn);
    const bool queued = sql->Busy();
    editor->ShowResultPanel(true);
    // Nothing of the last run (a script's summary, its marks) stays on show while this one runs.
    editor->ClearErrorMarks();
    if (editor->lblResultInfo)
        editor->lblResultInfo->clear();
    const auto result = t.Result->Execute(r.Source, r.Statement, originLine, originColumn);
    if (result == TResultSession::srStarted && queued)
        editor->LogMessage(Tr(QStringLiteral("editor.session_queued")), false);
    if (editor->OnExecuteSQL && result == TResultSession::srStarted)
        editor->OnExecuteSQL(editor, r.Trimmed.isNull() ? r.Source.trimmed() : r.Trimmed, selected);
}

void TSQLExecEditorLink::ExecuteScript(TSQLEditor *editor)
{
    TDBConnection *conn = editor->ExecConnection;
    if (!conn || !conn->Connected()) {
        ShowMessage(editor, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.no_connection")));
        return;
    }
    const QString sel = editor->SelectedText();
    const QString text = sel.isEmpty() ? editor->GetText() : sel;
    if (QStringView(text).trimmed().isEmpty()) {
        ShowMessage(editor, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.no_sql")));
        return;
    }
    const int tabId = editor->GetActiveTabId();
    TTabExec &t = Tab(tabId);
    if (t.Scripts->Busy()) {
        editor->LogMessage(QStringLiteral("A script is still running"), true);
        return;
    }
    TSQLSession *sql = SessionFor(tabId, conn);
    if (!sql)
        return;
    if (editor->memMessages)
        editor->memMessages->clear();
    // Nothing of the last run stays on show while this one runs.
    editor->ClearErrorMarks();
    t.Result->ClearShown();
    if (editor->lblResultInfo)
        editor->lblResultInfo->clear();
    editor->LogMessage(QStringLiteral("Running script..."), false);
    editor->ShowResultPanel(true);
    editor->ShowMessagesPanel(true);
    const TSQLDialect dialect = RunDialect(editor, conn);
    // The split begins here and the run takes it over: the look for a first
    // statement waits only for it, and no statement is split twice.
    auto read = [text, dialect] {
        TReadAhead r;
        r.Split = SplitScriptAhead(text, dialect);
        r.HasStatement = r.Split->HoldsStatement();
        return r;
    };
    const auto [originLine, originColumn] = SourceOrigin(editor, !sel.isEmpty());
    ReadAhead(text.size(), read,
              [this, editor, conn = QPointer<TDBConnection>(conn), tabId, text, dialect, originLine, originColumn](const TReadAhead &r) {
        if (!r.HasStatement) {
            editor->LogMessage(QStringLiteral("No statements found (missing ';' or 'GO'?)"), false);
            return;
        }
        TTabExec &t = Tab(tabId);
        // Another script may have started while this one was read.
        if (t.Scripts->Busy()) {
            editor->LogMessage(QStringLiteral("A script is still running"), true);
            return;
        }
        TSQLSession *sql = conn && conn->Connected() ? SessionFor(tabId, conn) : nullptr;
        if (!sql)
            return;
        t.ScriptText = text;
        t.Scripts->Start(sql, r.Split, dialect, TScriptOrigin{originLine, originColumn});
        ShowRunning(tabId);
    });
}

void TSQLExecEditorLink::OfferReconnect(int tabId, int ran)
{
    TSQLSession *sql = TabSql(tabId);
    if (!sql)
        return;
    if (AskQuestion(FEditor, Tr(QStringLiteral("app.name")), Fmt(Tr(QStringLiteral("editor.script.reconnect_ask")), ran),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    QPointer<TSQLEditor> editor(FEditor);
    sql->Reconnect([editor](const QString &error) {
        if (!editor)
            return;
        if (error.isEmpty())
            editor->LogMessage(Tr(QStringLiteral("editor.session.reconnected")), false);
        else
            editor->LogMessage(Fmt(Tr(QStringLiteral("editor.session.reconnect_failed")), error), true);
        editor->UpdateTransactionButtons();
    });
}

bool TSQLExecEditorLink::TabInTransaction(int tabId) const
{
    const TSQLSession *sql = TabSql(tabId);
    return sql && sql->InTransaction();
}

bool TSQLExecEditorLink::TabBusy(int tabId) const
{
    auto it = FTabs.find(tabId);
    if (it == FTabs.end())
        return false;
    const TTabExec &t = it->second;
    return (t.Sql && t.Sql->Busy()) || t.Result->Busy() || t.Scripts->Busy();
}

void TSQLExecEditorLink::TabTransaction(int tabId, TTxStep step)
{
    TSQLSession *sql = step == txBegin ? SessionFor(tabId, FEditor->ExecConnection) : TabSql(tabId);
    if (!sql)
        return;
    QPointer<TSQLEditor> editor(FEditor);
    sql->Transaction(step, [editor, step](bool ok, const QString &error) {
        if (!editor)
            return;
        if (ok)
            editor->LogMessage(QString::fromLatin1(TxDoneTexts[step]), false);
        else
            editor->LogMessage(QString::fromLatin1(TxErrorPrefixes[step]) + error, true);
        editor->UpdateTransactionButtons();
    });
}

bool TSQLExecEditorLink::EndTabTransaction(int tabId, bool commit, QString *error)
{
    TSQLSession *sql = TabSql(tabId);
    if (!sql || !sql->InTransaction())
        return true;
    const TTxStep step = commit ? txCommit : txRollback;
    QString e;
    // A commit may wait on another session's lock (a deferred check, a trigger): the window does not.
    const bool ok = sql->TransactionWaiting(FEditor, step, &e);
    if (ok)
        FEditor->LogMessage(QString::fromLatin1(TxDoneTexts[step]), false);
    else
        FEditor->LogMessage(QString::fromLatin1(TxErrorPrefixes[step]) + e, true);
    if (error)
        *error = e;
    FEditor->UpdateTransactionButtons();
    return ok;
}

void TSQLExecEditorLink::CancelTab(int tabId)
{
    auto it = FTabs.find(tabId);
    if (it == FTabs.end())
        return;
    it->second.Result->Cancel();
    it->second.Scripts->Cancel();
    if (it->second.Sql)
        it->second.Sql->Cancel();
}

void TSQLExecEditorLink::TabActivated(int tabId)
{
    if (FShownTab == tabId)
        return;
    FShownTab = tabId;
    if (FPanel)
        FPanel->SetSession(Tab(tabId).Result);
    ShowRunning(tabId);
}

void TSQLExecEditorLink::ShowRunning(int tabId)
{
    if (FPanel && tabId == FShownTab)
        FPanel->ShowRunning(TabBusy(tabId));
}

void TSQLExecEditorLink::TabClosed(int tabId)
{
    auto it = FTabs.find(tabId);
    if (it == FTabs.end())
        return;
    DropSession(tabId, QString());
    if (FShownTab == tabId) {
        if (FPanel)
            FPanel->SetSession(nullptr);
        FShownTab = -2;
    }
    it->second.Result->deleteLater();
    it->second.Scripts->deleteLater();
    FTabs.erase(it);
}

bool TSQLExecEditorLink::SettleTabEdits(int tabId) { return SettleEdits(tabId, QStringLiteral("edit.pending_close")); }

bool TSQLExecEditorLink::SettleEdits(int tabId, const QString &questionKey)
{
    auto it = FTabs.find(tabId);
    TResultSession *result = it == FTabs.end() ? nullptr : it->second.Result;
    TResultModel *m = result ? result->Model() : nullptr;
    if (!m || !m->HasPendingChanges())
        return true;
    // The question comes with the rows it is about on show.
    if (FEditor->GetActiveTabId() != tabId)
        FEditor->ActivateTabNoSync(tabId);
    const TEditorTab *tab = FEditor->FindTab(tabId);
    const auto answer = AskQuestion(FEditor, Tr(QStringLiteral("app.name")),
                                    Fmt(Tr(questionKey), tab ? tab->Name : QStringLiteral("Query"),
                                        m->PendingCount()),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::No) {
        m->CancelChanges();
        return true;
    }
    return answer == QMessageBox::Yes && FPanel && FPanel->Session() == result && FPanel->SaveEdits();
}

TResultSession *TSQLExecEditorLink::Session()
{
    const int id = FEditor->GetActiveTabId();
    if (FShownTab != id)
        TabActivated(id);
    return Tab(id).Result;
}

TScriptExecutor *TSQLExecEditorLink::Scripts() { return Tab(FEditor->GetActiveTabId()).Scripts; }

TSQLExecEditorLink *InstallSQLExecution(TSQLEditor *editor)
{
    auto *link = new TSQLExecEditorLink(editor);
    editor->Executor = link;
    return link;
}

} // namespace qv
