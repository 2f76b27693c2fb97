// The SQL editor's tokenizer: a text split into words, literals, comments,
// symbols and the client command lines of each dialect, with no text lost.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <functional>
#include <vector>

namespace qv {

enum TSQLTokenKind {
    tkWord,
    tkString,
    tkLineComment,
    tkBlockComment,
    tkQuotedIdent,
    tkSymbol,
    tkWhitespace,
    tkNumber,
    tkCommand, // a line the engine's client reads itself: SET TERM, DELIMITER, USE, GO, \echo
    tkData     // lines of data the client sends for a command (the rows after psql's COPY ... FROM STDIN)
};

struct TSQLToken {
    TSQLTokenKind Kind;
    QString Text;
};

// Splits SQL into tokens whose texts, joined, give the input back unchanged.
// The dialect decides how literals, comments and operators are read (MySQL
// "\'", "#" and user@host, PostgreSQL runs of operator characters) and which
// client command lines there are.
std::vector<TSQLToken> TokenizeSQL(const QString &text, TSQLDialect dialect = sdStandard);

// Every token as a range of the input, handed to sink(kind, start, length,
// terminator): whitespace included, so the ranges cover the text. Client
// command lines (SET TERM, DELIMITER, USE, GO, psql's backslash commands)
// come whole as tkCommand; the terminator they set comes as a symbol marked
// as one. The rows after a PostgreSQL COPY ... FROM STDIN come whole as tkData:
// no layout may touch them.
using TSQLTokenSink = std::function<void(TSQLTokenKind kind, int start, int length, bool terminator)>;
void ScanSQLTokens(const QString &text, TSQLDialect dialect, const TSQLTokenSink &sink);

} // namespace qv
