// The Run command: the editor's run on the builder page, the schema designer's
// DDL on the active connection on the designer page.
#include "commands/CommandMenu.h"

#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"
#include "platform/TextTrim.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

namespace qv {

// Gathers lines into a buffer and closes a statement when a line ends in a semicolon, which is
// taken off. Blank lines and whole-line "--" comments are dropped, even inside a statement.
// "CREATE TABLE a (", "  id INT" and ");" give one statement; "A; B;" on one line also stays one,
// since only a semicolon at the line's end counts.
QStringList SplitDesignerDDL(const QString &script)
{
    QStringList statements;
    QString buffer;
    const QStringList lines = script.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &raw : lines) {
        const QString test = TrimControl(raw);
        if (test.isEmpty() || test.startsWith(QLatin1String("--")))
            continue;
        // The line feed keeps the last word of one line apart from the first word of the next.
        buffer += TrimRightControl(raw) + QLatin1Char('\n');
        if (test.endsWith(QLatin1Char(';'))) {
            // The trimmed buffer is sure to end in the semicolon just tested, so chopping one
            // character removes exactly that. A line holding only ";" leaves nothing and adds no
            // statement.
            QString stmt = TrimControl(buffer);
            stmt.chop(1);
            stmt = TrimControl(stmt);
            if (!stmt.isEmpty())
                statements << stmt;
            buffer.clear();
        }
    }
    // The last statement may come without a semicolon.
    if (!TrimControl(buffer).isEmpty())
        statements << TrimControl(buffer);
    return statements;
}

// Returns the text from the first character that is neither a space, CR or LF nor part of a "--"
// comment: "-- a\n  SELECT 1" gives "SELECT 1". Tabs and block comments stop the skipping.
QString SkipLeadingSqlComments(const QString &sql)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (true) {
        while (i < n && (sql[i] == QLatin1Char(' ') || sql[i] == QLatin1Char('\r') || sql[i] == QLatin1Char('\n')))
            ++i;
        // The length test comes first, so sql[i + 1] is not read past the end.
        if (i + 1 >= n || sql[i] != QLatin1Char('-') || sql[i + 1] != QLatin1Char('-'))
            break;
        // A comment line ends only at a line feed.
        const qsizetype lf = sql.indexOf(QLatin1Char('\n'), i);
        // Stops on the line feed itself, which the next pass skips as white space. A comment
        // without one runs to the end, and the result is empty.
        i = lf < 0 ? n : lf;
    }
    return sql.mid(i);
}

// An empty script, or one of bare semicolon lines, counts as comment-only too.
bool IsCommentOnlyScript(const QString &script) { return SplitDesignerDDL(script).isEmpty(); }

void TVelmoraMenu::ConnectRunCommand()
{
    Connect(30, [this] { OnExecute(); });
}

void TVelmoraMenu::OnExecute()
{
    // Page mode 1 is the designer page; every other mode runs the editor.
    if (PageMode != 1) {
        if (Editor)
            Editor->RunSQL();
        return;
    }
    ExecuteDesignerDDL();
}

void TVelmoraMenu::ExecuteDesignerDDL()
{
    if (!Designer)
        return;
    const QString title = Tr(QStringLiteral("app.name"));
    TDBConnection *conn = Explorer ? Explorer->ActiveConnection() : nullptr;
    if (!conn || !conn->Connected()) {
        ShowMessage(MainForm, title, Tr(QStringLiteral("sd.execute_no_conn")));
        return;
    }
    // DDL written for another engine fails statement by statement, or worse, half succeeds.
    if (Designer->Dialect() != conn->Dialect()) {
        ShowWarning(MainForm, title,
                    Fmt(Tr(QStringLiteral("sd.execute_dialect_mismatch")), conn->ConnectionName));
        return;
    }
    const QString script = Designer->GenerateDDL(false);
    if (TrimControl(script).isEmpty())
        return;
    const QStringList statements = SplitDesignerDDL(script);
    if (statements.isEmpty()) {
        ShowMessage(MainForm, title, QStringLiteral("Nessuno statement DDL da eseguire."));
        return;
    }
    // An unnamed connection is shown by its database, so the question still says where the DDL
    // will run.
    const QString name = conn->ConnectionName.isEmpty() ? conn->Param(QStringLiteral("Database")) : conn->ConnectionName;
    // The name is joined on after arg() has filled in the count, so a percent sign in it is not
    // read as a placeholder.
    if (AskQuestion(MainForm, title,
                    QStringLiteral("Eseguire %1 statement DDL sulla connessione \"").arg(statements.size()) + name +
                        QStringLiteral("\"?")) != QMessageBox::Yes)
        return;
    int ok = 0, failed = 0;
    QString errors;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor when the block ends, before the result message is shown.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        for (const QString &stmt : statements) {
            QSqlQuery q(conn->Database());
            // A failed statement does not stop the run; the ones after it are still tried.
            if (q.exec(stmt)) {
                ++ok;
                continue;
            }
            ++failed;
            // The length is checked before appending, so the last entry may pass the limit; later
            // failures are only counted. The number shown is the statement's place in the script:
            // two successes and then a failure give "[3]".
            if (errors.size() <= 1999)
                errors += QLatin1Char('[') + QString::number(ok + failed) + QStringLiteral("] ") +
                          q.lastError().text() + QStringLiteral("\r\n");
        }
    }
    QString text = QStringLiteral("DDL eseguito: ") + QString::number(ok) + QStringLiteral(" statement OK");
    if (failed > 0)
        text += QStringLiteral(", ") + QString::number(failed) + QStringLiteral(" errori:\r\n\r\n") + errors;
    ShowMessage(MainForm, title, text);
    // Runs after failures as well, since other statements may have changed the schema.
    if (Explorer)
        Explorer->RebuildTree();
}

} // namespace qv
