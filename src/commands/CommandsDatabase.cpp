// Database object and connection commands.
#include "commands/CommandMenu.h"

#include "explorer/objects/DDLBuilders.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SqlQuote.h"

namespace qv {

// Turns typed object names into SQL and runs it on the explorer's active connection, and opens or
// closes that connection. Dropping a table has its own path with a confirmation and quotes the
// name part by part, so sales.orders becomes two quoted identifiers joined by a dot, not one
// identifier containing a dot. The other immediate commands are rows of a table that share one
// handler: ask for the names, build the statement for the active dialect, run it. Commands that
// only refer the user to the tree come from a second table.
QString QuoteObjectName(const QString &name, TSQLDialect dialect)
{
    QStringList parts;
    for (const QString &part : name.split(QLatin1Char('.')))
        parts << QuoteSqlIdent(part, dialect);
    return parts.join(QLatin1Char('.'));
}

// Returns true only if the script was run without an error. A script made of comments alone is
// reported and gives false, so the caller does not refresh for nothing. The caller must have made
// sure that Explorer is not null.
bool TVelmoraMenu::RunImmediateDDL(const QString &sql)
{
    if (IsCommentOnlyScript(sql)) {
        ShowMessage(MainForm, Tr(QStringLiteral("app.name")), QStringLiteral("Nessuno statement DDL da eseguire."));
        return false;
    }
    QString error;
    // Only a negative result is a failure: -1 leads to the error message, while a count of 0 still
    // passes as done.
    if (Explorer->RunSQLScript(sql, &error) < 0) {
        ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + error);
        return false;
    }
    return true;
}

void TVelmoraMenu::DropTable()
{
    if (!Explorer || !Explorer->ActiveConnection())
        return;
    QString name;
    if (!AskText(Tr(QStringLiteral("lbl.table_name")), name) || name.trimmed().isEmpty())
        return;
    // Quoting would make surrounding blanks part of the identifier, so " orders " is cut to orders
    // first. The question below then shows the same name that the statement drops.
    name = name.trimmed();
    if (AskQuestion(MainForm, Tr(QStringLiteral("app.name")),
                    QStringLiteral("Eliminare definitivamente la tabella \"") + name +
                        QStringLiteral("\"?\nL'operazione \u00e8 irreversibile.")) != QMessageBox::Yes)
        return;
    // The tree is reloaded only when the drop went through; after an error it stays as it was.
    if (RunImmediateDDL(QStringLiteral("DROP TABLE ") + QuoteObjectName(name, Explorer->ActiveDialect()) +
                        QLatin1Char(';')))
        Explorer->RebuildTree();
}

void TVelmoraMenu::ConnectDatabaseCommands()
{
    Connect(92, [this] { DropTable(); });
    // Commands whose dialogs live in the explorer's tree: they send the user there.
    const std::pair<int, const char *> pointers[] = {
        {90, "msg.use_tree_create_table"}, {91, "msg.use_tree_alter_table"}, {96, "msg.use_tree_create_trigger"},
        {99, "msg.use_tree_create_view"},  {101, "msg.use_tree_create_proc"}, {103, "msg.use_tree_exec_proc"},
        {104, "msg.use_tree_create_fk"},   {106, "msg.use_tree_create_seq"},  {108, "msg.use_tree_reset_seq"},
    };
    for (const auto &[index, key] : pointers)
        Connect(index, [this, key = QString::fromLatin1(key)] {
            if (Explorer)
                ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(key));
        });
    // Names as the user typed them; each builder gets the active dialect and the
    // statement runs at once. Comment-only results run nothing and count as done.
    using TBuild = std::function<QString(const QStringList &names, TSQLDialect d, bool yes)>;
    // One row for each command that runs a statement at once. The answers are collected in the
    // order of Prompts and Build reads them by position, so the two must be changed together. For
    // command 93, n[0] is the table, n[1] the index and n[2] the column list, although the builder
    // function takes the index name first.
    struct TImmediate {
        int Index;
        std::vector<const char *> Prompts;
        bool Ask; // the enable question of the trigger toggle
        // Reloads the explorer's tree after the statement has succeeded.
        bool Rebuild;
        TBuild Build;
    };
    // Turns typed text into the name type the builders take. The column list of command 93 is
    // passed on as plain text, since it is a list and not one object name.
    auto typed = [](const QString &s) { return TDdlName::FromTyped(s); };
    const std::vector<TImmediate> immediate = {
        {93, {"lbl.table_name", "lbl.index_name", "lbl.cols_csv"}, false, true,
         [typed](const QStringList &n, TSQLDialect d, bool) { return CreateIndexSQL(typed(n[1]), typed(n[0]), n[2], false, false, d); }},
        {94, {"lbl.index_name", "lbl.table_optional"}, false, false,
         [typed](const QStringList &n, TSQLDialect d, bool) { return DropIndexSQL(typed(n[0]), typed(n[1]), d); }},
        {95, {"lbl.index_name", "lbl.table_name"}, false, false,
         [typed](const QStringList &n, TSQLDialect d, bool) { return RebuildIndexSQL(typed(n[0]), typed(n[1]), d); }},
        {97, {"lbl.trigger_name", "lbl.table_name"}, false, false,
         [typed](const QStringList &n, TSQLDialect d, bool) { return DropTriggerSQL(typed(n[0]), typed(n[1]), d); }},
        {98, {"lbl.trigger_name", "lbl.table_name"}, true, false,
         [typed](const QStringList &n, TSQLDialect d, bool yes) { return ToggleTriggerSQL(typed(n[0]), typed(n[1]), yes, d); }},
        {100, {"lbl.view_name"}, false, false, [typed](const QStringList &n, TSQLDialect d, bool) { return DropViewSQL(typed(n[0]), true, d); }},
        {102, {"lbl.proc_func_name"}, false, false,
         [typed](const QStringList &n, TSQLDialect d, bool) { return DropProcedureSQL(typed(n[0]), false, true, d); }},
        {105, {"lbl.table_name", "lbl.fk_name"}, false, false,
         [typed](const QStringList &n, TSQLDialect d, bool) { return DropForeignKeySQL(typed(n[0]), typed(n[1]), d); }},
        {107, {"lbl.seq_name"}, false, false, [typed](const QStringList &n, TSQLDialect d, bool) { return DropSequenceSQL(typed(n[0]), d); }},
    };
    for (const TImmediate &c : immediate)
        Connect(c.Index, [this, c] {
            if (!Explorer || !Explorer->ActiveConnection())
                return;
            QStringList names;
            for (const char *prompt : c.Prompts) {
                QString value;
                // Cancelling any prompt drops the whole command before SQL is built. An empty
                // answer is not stopped here, which lets the optional table name of command 94 be
                // left blank.
                if (!AskText(Tr(QString::fromLatin1(prompt)), value))
                    return;
                names << value;
            }
            // The short circuit shows the question only for rows with Ask set; the others get
            // false, which their builders ignore. For the trigger toggle, an answer other than Yes
            // does not cancel: the statement is built with false and still runs.
            const bool yes = c.Ask && AskQuestion(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("dlg.confirm.enable_trigger")))
                == QMessageBox::Yes;
            QString error;
            if (Explorer->RunSQLScript(c.Build(names, Explorer->ActiveDialect(), yes), &error) < 0) {
                ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + error);
                return;
            }
            if (c.Rebuild)
                Explorer->RebuildTree();
        });
    Connect(109, [this] {
        if (!Explorer || !Explorer->ActiveConnection())
            return;
        QString table;
        if (!AskText(Tr(QStringLiteral("lbl.table_name")), table))
            return;
        const QString sql = SelectTopSQL(TDdlName::FromTyped(table), Explorer->SelectTopRows(), Explorer->ActiveDialect());
        if (!Editor)
            return;
        Editor->AddTab(QStringLiteral("Generated"), sql, -1);
        // RunSQL takes no text of its own but runs what the editor holds, on the editor's
        // connection, so the statement has to be put into a tab first.
        Editor->RunSQL();
    });
    Connect(110, [this] {
        if (Explorer)
            Explorer->NewConnection();
    });
    Connect(111, [this] {
        if (!Explorer)
            return;
        TDBConnection *conn = Explorer->ActiveConnection();
        // The reverse of the test for transactions: this command needs a slot whose connection is
        // closed, and leaves an open one alone.
        if (!conn || conn->Connected())
            return;
        QString error;
        if (!Explorer->ConnectActive(&error)) {
            ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + error);
            return;
        }
        // Reached only after a successful connect, when commands that need an open connection may
        // become available.
        UpdateActionStates();
    });
    Connect(112, [this] {
        if (Explorer)
            Explorer->DisconnectActive();
    });
}

} // namespace qv
