/*
 * Gives an editor two ways to run its text: ExecuteQuery hands it to the result session in one
 * piece, while ExecuteScript splits it and passes the list to the script executor. The constructor
 * sets up the way back, as callbacks on the session and signal connections on the executor. Both
 * commands leave early when there is no live connection or no text.
 */
#include "editor/SQLExecEditorLink.h"

#include "editor/SQLEditor.h"
#include "editor/SQLExecParamsDialog.h"
#include "i18n/Langmanager.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>

namespace qv {

TSQLExecEditorLink::TSQLExecEditorLink(TSQLEditor *editor)
    : QObject(editor), FEditor(editor), FSession(new TResultSession(this)), FPanel(new TResultGrid(editor->ResultArea())),
      FScripts(new TScriptExecutor(this))
{
    if (editor->ResultArea() && editor->ResultArea()->layout())
        editor->ResultArea()->layout()->addWidget(FPanel);
    FPanel->SetSession(FSession);
    // Ask returns false on cancel and then leaves values and emptyAsNull untouched, so the session
    // has to look at the result before it uses them.
    FSession->AskParams = [this](const QStringList &names, QStringList &values, bool &emptyAsNull) {
        return TSQLExecParamsDialog::Ask(FEditor, names, values, emptyAsNull);
    };
    FSession->AddToHistory = [this](const QString &s) { FEditor->AddToHistory(s); };
    FSession->UpdateTransactionButtons = [this]() { FEditor->UpdateTransactionButtons(); };
    FSession->InTransaction = [this]() { return FEditor->TransactionActive(); };
    connect(FScripts, &TScriptExecutor::Logged, this, [this](const QString &t, bool e) { FEditor->LogMessage(t, e); });
    connect(FScripts, &TScriptExecutor::Progress, this, [this](int i, int n) {
        if (FEditor->lblResultInfo)
            FEditor->lblResultInfo->setText(QStringLiteral("[%1/%2] executing...").arg(i).arg(n));
    });
    connect(FScripts, &TScriptExecutor::Finished, this, [this](const TScriptSummary &s) {
        if (FEditor->lblResultInfo) {
            FEditor->lblResultInfo->setText(s.Text);
            // A cancelled script takes the error colour too, since RunScript sets IsError for
            // skipped statements as well as for failed ones.
            FEditor->lblResultInfo->setStyleSheet(QStringLiteral("color:") + TColorToQColor(s.IsError ? 0x6666FF : 0x50C050).name());
        }
        FEditor->AddToHistory(FScriptText);
    });
}

void TSQLExecEditorLink::ExecuteQuery(TSQLEditor *editor)
{
    FSession->Connection = editor->ExecConnection;
    FSession->Dialect = editor->Dialect;
    if (!FSession->Connection || !FSession->Connection->Connected())
        return;
    // The selection wins over the whole text. A selection of blanks is not empty here, so it ends
    // in the message below and not in a run of the full text.
    const QString sel = editor->SelectedText();
    const QString source = sel.isEmpty() ? editor->GetText() : sel;
    if (source.trimmed().isEmpty()) {
        ShowMessage(editor, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.no_sql")));
        return;
    }
    editor->ShowResultPanel(true);
    const auto r = FSession->Execute(source);
    if (r == TResultSession::srBusy)
        editor->LogMessage(QStringLiteral("A statement is still running"), true);
    // Called for started runs only, not when the session was busy. The last argument tells whether
    // the text was a selection.
    if (editor->OnExecuteSQL && r == TResultSession::srStarted)
        editor->OnExecuteSQL(editor, source.trimmed(), !sel.isEmpty());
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
    if (text.trimmed().isEmpty()) {
        ShowMessage(editor, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.no_sql")));
        return;
    }
    if (FScripts->Busy()) {
        editor->LogMessage(QStringLiteral("A script is still running"), true);
        return;
    }
    // The old log is cleared after the checks above, so a refused start does not wipe the messages
    // of the script still running.
    if (editor->memMessages)
        editor->memMessages->clear();
    editor->LogMessage(QStringLiteral("Running script..."), false);
    editor->ShowResultPanel(true);
    editor->ShowMessagesPanel(true);
    const QStringList stmts = SplitScript(text, editor->Dialect);
    if (stmts.isEmpty()) {
        editor->LogMessage(QStringLiteral("No statements found (missing ';' or 'GO'?)"), false);
        return;
    }
    // Kept for the Finished handler, which adds the text to the history later, when the editor may
    // already hold something else.
    FScriptText = text;
    // Statements of the run all go to the connection taken here.
    FScripts->Start(conn->Database(), stmts, !editor->TransactionActive());
}

TSQLExecEditorLink *InstallSQLExecution(TSQLEditor *editor)
{
    auto *link = new TSQLExecEditorLink(editor);
    editor->Executor = link;
    return link;
}

} // namespace qv
