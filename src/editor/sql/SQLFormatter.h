// The SQL editor's pretty-printer: a flat token list laid out again with clause
// keywords at line starts, sub-queries and CASE indented, and keywords re-cased.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <vector>

namespace qv {

enum TKeywordCase { kcUpper = 0, kcLower = 1, kcPreserve = 2 };

// The six formatter options of an editor; the defaults are the editor's.
struct TSQLFormatOptions {
    int KeywordCase = kcUpper;
    int IndentSize = 4;
    bool LeadingComma = false;
    bool AlignAs = false;
    bool AndOrNewLine = true;
    bool CompactCase = false;
};

enum TSQLTokenKind {
    tkWord,
    tkString,
    tkLineComment,
    tkBlockComment,
    tkQuotedIdent,
    tkSymbol,
    tkWhitespace,
    tkNumber,
    tkCommand, // a line the engine's client reads itself: SET TERM, DELIMITER, USE, GO, psql's backslash commands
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

// Lays the text out again; only the white space between tokens and the case
// of keywords change. Blank text comes back unchanged.
QString FormatSQL(const QString &text, const TSQLFormatOptions &options = {}, TSQLDialect dialect = sdStandard);

// Text helpers of the formatter: drop trailing blanks and append CR LF; append
// one blank unless the text is empty or ends with "(" or a blank; n blanks.
void AppendLineBreak(QString &text);
void AppendSpace(QString &text);
QString Spaces(int n);

} // namespace qv
