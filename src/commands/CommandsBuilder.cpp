// Builder and generator commands: script run, transactions, the SELECT generator,
// view toggles, tree commands and the diagram edits the builder offers.
#include "commands/CommandMenu.h"

#include "ai/AIQueryDialog.h"

#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"
#include "querybuilder/explain/ExplainRunner.h"
#include "querybuilder/explain/PerfAdvisorDialog.h"
#include "querybuilder/explain/PlanCompareDialog.h"
#include "querybuilder/explain/PlanGraphWindow.h"
#include "querybuilder/run/BuilderRun.h"

#include <QAction>

namespace qv {

// Binds command numbers to handlers that pass the work to the explorer, the editor or the query
// builder. The handlers capture the menu object and read those pointers when a command fires, so a
// target may still be null while binding and is tested before use. Families of similar commands
// come from local tables walked in a loop, and the handlers keep copies of the entries they need.
// Generated SQL goes through OpenGenerated, while run and plan commands look up the connection at
// that moment. Handlers that change what other commands may do end with UpdateActionStates, and
// toggles set their own check mark.
void TVelmoraMenu::ConnectBuilderCommands()
{
    // The AI command opens the explorer's chat, or without an explorer the builder's own dialog.
    Connect(50, [this] {
        if (Explorer)
            Explorer->OpenAIAssistant();
        else if (Builder)
            ShowAIQueryDialog(*Builder, QString());
    });
    // Execution and transactions.
    Connect(31, [this] {
        // With PageMode 1 the command is handed to OnExecute alone; the script run and the tree
        // rebuild below are skipped.
        if (PageMode == 1) {
            OnExecute();
            return;
        }
        // The whole text as a script, statement by statement.
        if (Editor)
            Editor->ExecuteScript();
        // A script can create or drop objects, so the tree is reloaded after it. The test stands
        // apart from the editor's, so the tree is rebuilt even when there is no editor.
        if (Explorer)
            Explorer->RebuildTree();
    });
    using TTxStep = bool (TCmdExplorer::*)(QString *);
    // Pointers to members let the three transaction commands share one handler. A call through
    // such a pointer is still virtual, so the concrete explorer's override runs.
    const std::pair<int, TTxStep> tx[] = {
        {33, &TCmdExplorer::StartTransaction}, {34, &TCmdExplorer::Commit}, {35, &TCmdExplorer::Rollback}};
    for (const auto &[index, step] : tx) {
        // A plain local is needed because C++17 does not let a lambda capture a structured
        // binding. The handler then owns its copy after the table goes out of scope.
        const TTxStep s = step;
        Connect(index, [this, s] {
            if (!Explorer)
                return;
            TDBConnection *conn = Explorer->ActiveConnection();
            // An active slot may hold a closed connection, so a non-null pointer is not enough to
            // start, commit or roll back.
            if (!conn || !conn->Connected())
                return;
            QString error;
            if (!(Explorer->*s)(&error))
                ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + error);
            // Reached after a failed step as well as a successful one, so the command states are
            // worked out again in both cases.
            UpdateActionStates();
        });
    }

    // The builder's statement on the explorer's active connection.
    Connect(32, [this] {
        // The connection is looked up at each run, so the command follows a change of the active
        // slot. Without an explorer the run function gets null, as it does when no slot is active.
        if (Builder)
            ExecuteBuilderQuery(*Builder, Explorer ? Explorer->ActiveConnection() : nullptr);
    });
    Connect(89, [this] {
        if (Builder)
            ExecuteBuilderQueryWithParameters(*Builder, Explorer ? Explorer->ActiveConnection() : nullptr);
    });

    // Explain plans and the advisor on the explorer's active connection (none without one).
    auto active = [this] { return Explorer ? Explorer->ActiveConnection() : nullptr; };
    // With an empty canvas the plan is the editor's statement's, on the editor's connection.
    auto editorStatement = [this] {
        // All conditions must hold: an empty canvas, text that is more than white space, and an
        // open editor connection. With one table on the canvas this is false, and the builder's
        // own statement is explained even if the editor holds a query. The pointer tests come
        // first because the later terms dereference them.
        return Builder && Editor && !Builder->GetActionState().HasNodes && Editor->HasText(true) && Editor->IsConnected();
    };
    // Both helper lambdas are captured by value: they are locals of this method and would be gone
    // when the command fires. Each holds only the menu pointer, so the copies still see the
    // current targets.
    Connect(60, [this, active, editorStatement] {
        // The editor's statement is the selection if there is one, and it goes with the editor's
        // own connection, which may differ from the explorer's active one. If the helper says no,
        // for example because the editor is not connected, the plan falls back to the builder and
        // the active connection.
        if (Builder && editorStatement())
            ShowExplainPlan(*Builder, Editor->StatementConnection(), Editor->StatementText());
        else if (Builder)
            ShowExplainPlan(*Builder, active());
        UpdateActionStates();
    });
    Connect(61, [this] {
        if (Builder)
            HideExplainPlan(*Builder);
        UpdateActionStates();
    });
    // Chooses between editor and builder by the same test as the text plan, so both views explain
    // the same source for the same state.
    Connect(62, [this, active, editorStatement] {
        if (Builder && editorStatement())
            ShowExplainPlanGraph(*Builder, Editor->StatementConnection(), Editor->StatementText());
        else if (Builder)
            ShowExplainPlanGraph(*Builder, active());
        UpdateActionStates();
    });
    // Unlike the two plan commands above, the comparison and the advisor have no editor variant:
    // they get the builder and the explorer's active connection whatever the editor holds.
    Connect(63, [this, active] {
        if (Builder)
            ShowPlanComparison(*Builder, active());
    });
    Connect(134, [this, active] {
        if (Builder)
            ShowPerformanceAdvisor(*Builder, active());
    });
    Connect(88, [this] {
        if (!Builder)
            return;
        // The node's id is read below, so a missing selection must end here, with a hint to the
        // user.
        if (!Builder->SelectedNode) {
            ShowMessage(MainForm, QString(), Tr(QStringLiteral("msg.select_table_first")));
            return;
        }
        AnalyzeBuilderField(*Builder, Builder->SelectedNode->Id, 0, Explorer ? Explorer->ActiveConnection() : nullptr);
    });

    // Statement generators.
    Connect(36, [this] {
        if (Builder)
            OpenGenerated(Builder->GenerateSQL());
    });
    // Each generator takes the builder as a parameter instead of capturing it. The table can
    // therefore be built while Builder is null, and the handler passes in the builder that exists
    // when the command fires.
    const std::pair<int, std::function<QString(TOstrivel &)>> generators[] = {
        {37, [](TOstrivel &b) { return b.GenerateInsert(-1); }},
        {38, [](TOstrivel &b) { return b.GenerateMultiRowInsert(-1, 3); }},
        {39, [](TOstrivel &b) { return b.GenerateUpdate(-1); }},
        {40, [](TOstrivel &b) { return b.GenerateDelete(-1); }},
        {41, [](TOstrivel &b) { return b.GenerateUpsert(-1, -1); }},
        {42, [](TOstrivel &b) { return b.GenerateTruncate(-1); }},
        {43, [](TOstrivel &b) { return b.GenerateDDL(true, true); }},
        {45, [](TOstrivel &b) { return b.GenerateCreateView(-1); }},
        {46, [](TOstrivel &b) { return b.GenerateCreateTempTable(-1); }},
        {47, [](TOstrivel &b) { return b.GeneratePivot(-1); }},
        {48, [](TOstrivel &b) { return b.GenerateUnpivot(-1); }},
        {49, [](TOstrivel &b) { return b.GenerateCommentScript(); }},
    };
    for (const auto &[index, generate] : generators) {
        // Copies the std::function out of the table, which dies when this method returns; a
        // reference to the entry would dangle by the time the command is used.
        auto g = generate;
        Connect(index, [this, g] {
            if (Builder)
                OpenGenerated(g(*Builder));
        });
    }

    // View toggles.
    Connect(51, [this] {
        if (!Editor)
            return;
        Editor->SetCompletionEnabled(!Editor->CompletionEnabled());
        // The mark is set from what the editor reports after the change, not from the value asked
        // for, so it stays right if the editor does not take the new setting. The other toggles
        // that read their state back follow the same pattern.
        SetChecked(51, Editor->CompletionEnabled());
    });
    Connect(52, [this] {
        if (!Editor)
            return;
        Editor->SetLineNumbersShown(!Editor->LineNumbersShown());
        SetChecked(52, Editor->LineNumbersShown());
    });
    Connect(53, [this] {
        // The theme flag belongs to the menu, so it flips even when neither editor nor builder
        // exists. Both receive the same value, which keeps them in step with each other and with
        // the check mark.
        DarkTheme = !DarkTheme;
        if (Editor)
            Editor->SetDarkMode(DarkTheme);
        if (Builder)
            Builder->ApplyTheme(DarkTheme);
        SetChecked(53, DarkTheme);
    });
    Connect(54, [this] {
        if (!Builder)
            return;
        Builder->SetShowMiniMap(!Builder->ShowMiniMap());
        SetChecked(54, Builder->ShowMiniMap());
    });
    Connect(55, [this] {
        if (!Builder)
            return;
        Builder->SetShowSidePanel(!Builder->ShowSidePanel());
        SetChecked(55, Builder->ShowSidePanel());
    });
    Connect(59, [this] {
        if (!Builder)
            return;
        // The builder flips this mode itself, so no new value is passed and the mark is read back
        // afterwards.
        Builder->ToggleERMode();
        SetChecked(59, Builder->IsERMode());
    });
    // The editor's message panel and its own query history.
    Connect(64, [this] {
        if (!Editor)
            return;
        Editor->ShowMessagesPanel(!Editor->MessagesPanelShown());
        SetChecked(64, Editor->MessagesPanelShown());
    });
    Connect(65, [this] {
        if (Editor)
            Editor->ShowHistoryDialog();
    });

    // View commands of the canvas.
    Connect(56, [this] {
        if (Builder)
            Builder->Canvas->ZoomToFit();
    });
    Connect(57, [this] {
        if (Builder)
            Builder->Canvas->ZoomToSelection();
    });
    Connect(58, [this] {
        if (Builder)
            Builder->Canvas->ResetView();
    });

    // Tree commands.
    Connect(67, [this] {
        if (Explorer)
            Explorer->RebuildTree();
    });
    Connect(68, [this] {
        if (Explorer)
            Explorer->ExpandRootNodes();
    });

    // Diagram edits.
    Connect(71, [this] { ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.drag_to_join"))); });
    Connect(69, [this] {
        if (!Builder)
            return;
        QString name;
        // A cancelled prompt and an empty name both end the command before the canvas is touched;
        // the other naming prompts of the diagram edits do the same.
        if (!AskText(Tr(QStringLiteral("lbl.table_name")), name) || name.isEmpty())
            return;
        Builder->Canvas->AddTable(name, -1, -1);
    });
    // Removals record an undo step first, as the diagram's own Delete key does.
    Connect(70, [this] {
        if (!Builder || !Builder->SelectedNode)
            return;
        // The id is copied first, so nothing has to be read through SelectedNode once the undo
        // step is saved and the removal has begun.
        const int id = Builder->SelectedNode->Id;
        Builder->SaveUndo();
        Builder->Canvas->RemoveTable(id);
    });
    Connect(72, [this] {
        if (!Builder || !Builder->SelectedRelation)
            return;
        const int id = Builder->SelectedRelation->Id;
        Builder->SaveUndo();
        Builder->Canvas->RemoveRelation(id);
    });
    Connect(74, [this] {
        if (Builder)
            Builder->Canvas->SelectAll();
    });
    Connect(75, [this] {
        if (Builder)
            Builder->Canvas->DeselectAll();
    });
    Connect(76, [this] {
        if (Builder)
            Builder->Canvas->AutoAliasTables(false);
    });
    Connect(77, [this] {
        if (!Builder)
            return;
        QString name;
        if (!AskText(Tr(QStringLiteral("lbl.cte_name")), name) || name.isEmpty())
            return;
        // The undo step is saved only after the name has been given, so a cancelled prompt leaves
        // no empty step behind. The new CTE starts with SELECT 1 as its body.
        Builder->SaveUndo();
        Builder->Canvas->AddCTE(name, QStringLiteral("SELECT 1"), false);
    });
    Connect(80, [this] {
        if (Builder)
            Builder->Canvas->PromptAddAnnotation();
    });
    Connect(81, [this] {
        if (Builder)
            Builder->Canvas->ShowAddSubqueryDialog();
    });
    Connect(73, [this] {
        if (!Builder)
            return;
        // Only an explicit Yes clears the diagram; every other result of the question leaves it
        // alone.
        if (AskQuestion(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("dlg.confirm.clear_diagram"))) ==
            QMessageBox::Yes)
            Builder->ClearDiagram();
    });
    Connect(78, [this] {
        if (Builder)
            Builder->AddWhereGroup(-1, 0);
    });
    Connect(79, [this] {
        if (Builder)
            Builder->ClearWhere();
    });
    Connect(82, [this] {
        if (!Builder)
            return;
        QString name;
        if (!AskText(Tr(QStringLiteral("lbl.proc_name")), name) || name.isEmpty())
            return;
        // The node's statement is built from the typed name: daily_totals gives a node with the
        // text EXECUTE daily_totals.
        Builder->AddProcedureNode(name, QStringLiteral("EXECUTE ") + name, -1, -1);
    });
    Connect(83, [this] {
        if (!Builder)
            return;
        if (!Builder->SelectedNode) {
            ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.select_table_first")));
            return;
        }
        // Taken before the prompt opens, so the join applies to the table that was selected when
        // the command started, whatever happens to the selection while the dialog is up.
        const int id = Builder->SelectedNode->Id;
        QString alias;
        if (!AskText(Tr(QStringLiteral("lbl.self_join_alias")), alias) || alias.isEmpty())
            return;
        Builder->AddSelfJoin(id, alias, -1, -1);
    });
    Connect(84, [this] {
        // Without a selected table this ends silently, whereas the self join command above tells
        // the user to select one.
        if (Builder && Builder->SelectedNode)
            Builder->DuplicateTable(Builder->SelectedNode->Id);
    });
    Connect(85, [this] {
        if (!Builder)
            return;
        QString text;
        if (!AskText(Tr(QStringLiteral("lbl.search_query")), text) || text.isEmpty())
            return;
        Builder->SearchDiagram(text, true);
    });
    Connect(86, [this] {
        if (Builder)
            Builder->Canvas->ShowSearchDialog();
    });
    Connect(87, [this] {
        if (!Builder)
            return;
        if (!Builder->SelectedNode) {
            ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.select_table_first")));
            return;
        }
        Builder->Canvas->ShowScalarFunctionWizard(Builder->SelectedNode->Id, 0);
    });
}

} // namespace qv
