// Splits an SQL script into statements so that routine and trigger bodies,
// string literals, quoted names, dollar-quoted bodies and comments stay whole.
// Shared by the explorer's script runner and the editor's script execution.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <atomic>
#include <memory>
#include <vector>

namespace qv {

// A command that the engine's own command-line client reads itself: the
// server never sees it, so a runner handles it or skips it, never sends it.
enum TClientCommand {
    ccNone,           // SQL for the server
    ccUse,            // MySQL USE: Argument holds the database name
    ccSetSqlDialect,  // isql SET SQL DIALECT n
    ccSetNames,       // isql SET NAMES charset
    ccSetAutoDdl,     // isql SET AUTODDL ON|OFF
    ccConnect,        // isql CONNECT 'database' ...
    ccCreateDatabase, // isql CREATE DATABASE 'file' ...
    ccPsql,           // psql's backslash command (\restrict, \connect ...): Argument holds its name
    ccSource,         // the MySQL client's source (or \.) line: Argument holds the file name
};

// What a PostgreSQL COPY moves through the client: rows that follow it in the
// script (FROM STDIN, as psql reads them), rows for the client (TO STDOUT).
enum TCopyKind { ckNone, ckFromStdin, ckToStdout };

struct TScriptStatement {
    QString Text; // the script's own text, line ends included, without its terminator and the comments after it
    int Line = 0; // 1-based line of its first code character
    TClientCommand Client = ccNone;
    QString Argument; // the unquoted database name of a USE, the name of a psql command
    TCopyKind Copy = ckNone;
    QString CopyData; // ckFromStdin: the script's lines after the statement up to "\.", line ends included
    // Where Text starts in the script (1-based; the column counts characters). The
    // editor's run moves it to the editor's place of the script (PlaceScriptStatements).
    int TextLine = 0;
    int TextColumn = 0;
    // ckFromStdin split by a TScriptStatementStream: the rows stay in its
    // script, at [CopyStart, CopyEnd), and CopyData is empty.
    qsizetype CopyStart = -1;
    qsizetype CopyEnd = -1;
    // Split without its text made (TScriptStatementStream::LeaveTexts): Text is
    // null and the text stands in the script at [TextStart, TextEnd).
    qsizetype TextStart = -1;
    qsizetype TextEnd = -1;
};

// The statement's text: its own, or the stretch of script it stands in.
inline QStringView StatementText(const TScriptStatement &statement, QStringView script)
{
    if (statement.Text.isNull() && statement.TextStart >= 0 && statement.TextEnd <= script.size())
        return script.sliced(statement.TextStart, statement.TextEnd - statement.TextStart);
    return statement.Text;
}

struct TScriptSplitOptions {
    // Comments in front of and after a statement stay in its text;
    // statements made only of comments are still dropped.
    bool KeepComments = false;
    // "GO" lines separate statements in every dialect, not only SQL Server.
    bool GoInEveryDialect = false;
};

// Line ends are LF, CR LF or a lone CR. The client command lines below change
// the terminator or end a statement; USE lines, the isql commands among the
// statements and psql's backslash commands come out marked with their
// TClientCommand. A PostgreSQL COPY ... FROM STDIN takes the lines after it
// as its rows, as psql does.
std::vector<TScriptStatement> SplitSqlScript(const QString &script, TSQLDialect dialect,
                                             const TScriptSplitOptions &options = {});

// A script split one statement at a time, only as far as the next one needs,
// as SplitSqlScript splits it: the first statement comes at once however long
// the script, and no more than a statement or two are held at any time. It
// keeps the script (a shared copy of the text) while it lives.
class TScriptStatementStream {
public:
    TScriptStatementStream(QString script, TSQLDialect dialect, const TScriptSplitOptions &options = {});
    ~TScriptStatementStream();
    TScriptStatementStream(const TScriptStatementStream &) = delete;
    TScriptStatementStream &operator=(const TScriptStatementStream &) = delete;
    // The next statement; false at the end of the script. A COPY FROM STDIN
    // comes once its rows are read, with CopyStart and CopyEnd set.
    bool Next(TScriptStatement &statement);
    const QString &Script() const;
    // From now on a statement that is one stretch of the script and no client
    // command nor COPY comes without its text, only with where it stands
    // (TextStart, TextEnd): whoever runs it makes the text once, when it needs it.
    void LeaveTexts();

private:
    struct TState;
    std::unique_ptr<TState> D;
};

// The number of statements SplitSqlScript gives, without making their texts;
// -1 when stop was set on the way.
qsizetype CountSqlScriptStatements(const QString &script, TSQLDialect dialect, const TScriptSplitOptions &options = {},
                                   const std::atomic_bool *stop = nullptr);

// A command that the engine's client reads itself where a statement starts:
// "SET TERM x" ended by the current terminator (Firebird, InterBase; it may
// share its line), and the lines "DELIMITER x" and "USE db" (MySQL) and "GO"
// (SQL Server, or every dialect when asked), "source FILE" and "\. FILE" (MySQL,
// no terminator needed), a line starting with "#" (the SQLite shell's comment).
// The formatter keeps it as it is.
enum TScriptLineKind { slNone, slTerminator, slGo, slUse, slSource, slShellComment };
struct TScriptCommandLine {
    TScriptLineKind Kind = slNone;
    int Length = 0;     // the characters of the line the command takes

    QString Terminator; // slTerminator: the new terminator
    QString Argument;   // slUse: the unquoted database name; slSource: the file name
};
TScriptCommandLine ReadScriptCommandLine(QStringView line, TSQLDialect dialect, const QString &terminator,
                                         bool goInEveryDialect = false);

// The COPY kind of a PostgreSQL statement (FROM STDIN or TO STDOUT outside
// parentheses, quotes and comments).
TCopyKind PsqlCopyKind(QStringView statement);
// The rows of a COPY FROM STDIN that start at from, as psql reads them: up to
// a line that holds only "\." or to the end of the text. End is where the
// rows end, Next where the script goes on (after the "\." line).
struct TCopyRows {
    qsizetype End = 0;
    qsizetype Next = 0;
};
TCopyRows PsqlCopyRows(QStringView text, qsizetype from);

} // namespace qv
