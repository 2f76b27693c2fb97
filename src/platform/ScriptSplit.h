// Splits an SQL script into statements so that routine and trigger bodies,
// string literals, quoted names, dollar-quoted bodies and comments stay whole.
// Shared by the explorer's script runner and the editor's script execution.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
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
};

struct TScriptStatement {
    QString Text; // the script's own text, line ends included, without its terminator and the comments after it
    int Line = 0; // 1-based line of its first code character
    TClientCommand Client = ccNone;
    QString Argument; // the unquoted database name of a USE
    // Where Text's first character stands in the editor (1-based line, 0-based
    // column); TextLine 0 when not known. Set by those who know the text's place.
    int TextLine = 0;
    int TextColumn = 0;
};

struct TScriptSplitOptions {
    // Comments in front of and after a statement stay in its text;
    // statements made only of comments are still dropped.
    bool KeepComments = false;
    // "GO" lines separate statements in every dialect, not only SQL Server.
    bool GoInEveryDialect = false;
};

// Line ends are LF, CR LF or a lone CR. The client command lines below change
// the terminator or end a statement; USE lines and the isql commands among
// the statements come out marked with their TClientCommand.
std::vector<TScriptStatement> SplitSqlScript(const QString &script, TSQLDialect dialect,
                                             const TScriptSplitOptions &options = {});

// A command that the engine's client reads itself where a statement starts:
// "SET TERM x" ended by the current terminator (Firebird, InterBase; it may
// share its line), and the lines "DELIMITER x" and "USE db" (MySQL) and "GO"
// (SQL Server, or every dialect when asked). The formatter keeps it as it is.
enum TScriptLineKind { slNone, slTerminator, slGo, slUse };
struct TScriptCommandLine {
    TScriptLineKind Kind = slNone;
    int Length = 0;     // the characters of the line the command takes

    QString Terminator; // slTerminator: the new terminator
    QString Argument;   // slUse: the unquoted database name
};
TScriptCommandLine ReadScriptCommandLine(QStringView line, TSQLDialect dialect, const QString &terminator,
                                         bool goInEveryDialect = false);

} // namespace qv
