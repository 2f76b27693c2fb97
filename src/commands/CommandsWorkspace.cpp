// Workspace file and tool commands: the connection-file folder, the builder's auto-save,
// the editor's completion schema, the builder's connection, its query tabs and history,
// the diagram validation and the demo diagram.
#include "commands/CommandMenu.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBDocuments.h"

#include <QFileInfo>

namespace qv {

namespace {
// Shared by the auto-save, history and snippet file dialogs.
const QString JsonFilter = QStringLiteral("JSON (*.json)|*.json");
}

// Ties each command number to its handler. The handlers capture only this, so Explorer and Builder
// are looked up when the command runs, not when it is connected, and each handler checks its
// target for null itself. In the file commands an empty name from AskFileName ends the command
// without a change; its last argument is false where a file is loaded and true where one is saved.
void TVelmoraMenu::ConnectWorkspaceCommands()
{
    Connect(113, [this] {
        if (!Explorer)
            return;
        const QString file = AskFileName(Tr(QStringLiteral("dlg.load_connections")),
                                         QStringLiteral("FDC files (*.fdc)|*.fdc"), QString(), false);
        if (file.isEmpty())
            return;
        // The explorer is given the folder of the chosen file, not the file: "/data/x/a.fdc"
        // becomes "/data/x/".
        Explorer->ReloadConnections(QFileInfo(file).absolutePath() + QLatin1Char('/'));
    });
    Connect(114, [this] {
        if (!Builder)
            return;
        const QString file = AskFileName(Tr(QStringLiteral("dlg.auto_save_file")), JsonFilter, QString(), true);
        if (file.isEmpty())
            return;
        Builder->EnableAutoSave(file, 120);
        // Auto-save has just been switched on, so the enabled state of the commands is worked out
        // again; the handler that switches it off does the same.
        UpdateActionStates();
    });
    Connect(115, [this] {
        if (!Builder)
            return;
        Builder->DisableAutoSave();
        UpdateActionStates();
    });
    Connect(116, [this] {
        if (Explorer)
            Explorer->ShowBackupWizard();
    });
    Connect(117, [this] {
        if (Explorer)
            Explorer->ShowRestoreWizard();
    });
    Connect(119, [this] {
        if (Explorer)
            Explorer->RefreshEditorSchema();
    });
    Connect(120, [this] {
        if (Explorer)
            Explorer->SyncBuilderConnection();
    });

    // Query tabs.
    Connect(121, [this] {
        if (!Builder)
            return;
        // The new tab is made active through the id returned here, not through its position.
        const int id = Builder->AddQueryTabOnShow(QString());
        Builder->SwitchToQueryTab(id);
        UpdateActionStates();
    });
    Connect(122, [this] {
        // Closing needs at least two tabs, so the last one stays open.
        if (!Builder || Builder->GetQueryTabCount() < 2)
            return;
        Builder->CloseQueryTab(Builder->GetActiveQueryTabId());
        UpdateActionStates();
    });
    Connect(123, [this] {
        if (!Builder || Builder->GetQueryTabCount() < 1)
            return;
        // The id is taken before the question is asked, so the new name goes to the tab whose name
        // was offered.
        const int id = Builder->GetActiveQueryTabId();
        // Serves as both the text offered and the answer: it holds the current name when the
        // question opens and the name to set once it is confirmed.
        QString name = Builder->GetQueryTabName(id);
        if (!AskText(Tr(QStringLiteral("lbl.new_tab_name")), name))
            return;
        Builder->RenameQueryTab(id, name);
    });

    // The builder's query history: every command enables on it and acts on it.
    Connect(124, [this] {
        // The dialog may change the history, so the action states are refreshed after it returns;
        // this happens without a builder too.
        if (Builder)
            Builder->ShowHistoryDialog();
        UpdateActionStates();
    });
    Connect(125, [this] {
        if (!Builder)
            return;
        Builder->ClearHistory();
        UpdateActionStates();
    });
    Connect(126, [this] {
        if (!Builder)
            return;
        const QString file = AskFileName(Tr(QStringLiteral("dlg.load_history")), JsonFilter, QString(), false);
        if (file.isEmpty())
            return;
        // LoadHistoryFile gives no reason for a failure, so the message can only name the file.
        // The action states are refreshed whether or not the load worked.
        if (!Builder->LoadHistoryFile(file))
            ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.cant_open_file")) + file);
        UpdateActionStates();
    });
    Connect(127, [this] {
        if (!Builder)
            return;
        const QString file = AskFileName(Tr(QStringLiteral("dlg.save_history")), JsonFilter, QString(), true);
        if (file.isEmpty())
            return;
        QString error;
        // Saving does give a reason, and that text is shown instead of the file name.
        if (!Builder->SaveHistoryFile(file, &error))
            ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + error);
    });

    // The snippet library.
    Connect(128, [this] {
        // As with the history dialog, the refresh follows the call, when any change made there is
        // in place.
        if (Builder)
            Builder->ShowSnippetsDialog();
        UpdateActionStates();
    });
    Connect(129, [this] {
        if (!Builder)
            return;
        const QString file = AskFileName(Tr(QStringLiteral("dlg.load_snippets")), JsonFilter, QString(), false);
        if (file.isEmpty())
            return;
        // May stay empty after a failure; the message then ends with the file name, without an
        // extra line.
        QString error;
        // A damaged file leaves the snippets as they were; the user hears why.
        if (!Builder->LoadSnippetsFile(file, &error))
            ShowError(MainForm, Tr(QStringLiteral("app.name")),
                      Tr(QStringLiteral("msg.cant_open_file")) + file + (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
        UpdateActionStates();
    });
    Connect(130, [this] {
        if (!Builder)
            return;
        const QString file = AskFileName(Tr(QStringLiteral("dlg.save_snippets")), JsonFilter, QString(), true);
        if (file.isEmpty())
            return;
        QString error;
        // Saving leaves the snippets themselves alone, so no refresh of the action states follows.
        if (!Builder->SaveSnippetsFile(file, &error))
            ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + error);
    });
    Connect(133, [this] {
        if (Builder)
            Builder->ShowShortcutsDialog();
    });

    Connect(132, [this] {
        if (Builder)
            Builder->LoadDemo();
    });
    Connect(131, [this] {
        if (!Builder)
            return;
        // Only errors lead on to the list; without them the diagram is reported valid and the
        // handler ends.
        if (!Builder->HasValidationErrors()) {
            ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.diagram_valid")));
            return;
        }
        QString text;
        // Joins the builder's messages in their own order, one to a line, so that a single box
        // shows them all.
        for (int i = 0; i < Builder->GetValidationMessageCount(); ++i)
            text += Builder->GetValidationMessage(i) + QLatin1Char('\n');
        ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.validation_errors")) + text);
    });
}

} // namespace qv
