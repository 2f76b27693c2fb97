// Database object and connection commands.
#include "commands/CommandMenu.h"

#include "i18n/Langmanager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"

namespace qv {

namespace {
struct TQuoteChars {
    QChar Open, Close;
};
// Brackets for SQL Server, back quotes for MySQL, double quotes for every other dialect.
TQuoteChars QuoteCharsFor(TSQLDialect d)
{
    static const TQuoteChars table[SQLDialectCount] = {
        {'"', '"'}, {'"', '"'}, {'`', '`'}, {'[', ']'}, {'"', '"'}, {'"', '"'}, {'"', '"'}, {'"', '"'}};
    return table[int(d)];
}
} // namespace

QString QuoteObjectName(const QString &name, TSQLDialect dialect)
{
    const TQuoteChars q = QuoteCharsFor(dialect);
    QStringList parts;
    for (QString part : name.split(QLatin1Char('.'))) {
        part.replace(q.Close, QString(q.Close) + q.Close);
        parts << q.Open + part + q.Close;
    }
    return parts.join(QLatin1Char('.'));
}

bool TVelmoraMenu::RunImmediateDDL(const QString &sql)
{
    if (IsCommentOnlyScript(sql)) {
        ShowMessage(MainForm, Tr(QStringLiteral("app.name")), QStringLiteral("Nessuno statement DDL da eseguire."));
        return false;
    }
    QString error;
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
    name = name.trimmed();
    if (AskQuestion(MainForm, Tr(QStringLiteral("app.name")),
                    QStringLiteral("Eliminare definitivamente la tabella \"") + name +
                        QStringLiteral("\"?\nL'operazione \u00e8 irreversibile.")) != QMessageBox::Yes)
        return;
    if (RunImmediateDDL(QStringLiteral("DROP TABLE ") + QuoteObjectName(name, Explorer->ActiveDialect()) +
                        QLatin1Char(';')))
        Explorer->RebuildTree();
}

void TVelmoraMenu::ConnectDatabaseCommands()
{
    // The create, alter and maintenance statements (90..109 but 92) wait for the explorer's DDL builders.
    Connect(92, [this] { DropTable(); });
    Connect(110, [this] {
        if (Explorer)
            Explorer->NewConnection();
    });
    Connect(111, [this] {
        if (!Explorer)
            return;
        TDBConnection *conn = Explorer->ActiveConnection();
        if (!conn || conn->Connected())
            return;
        QString error;
        if (!Explorer->ConnectActive(&error)) {
            ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + error);
            return;
        }
        UpdateActionStates();
    });
    Connect(112, [this] {
        if (Explorer)
            Explorer->DisconnectActive();
    });
}

} // namespace qv
