// The SQL editor's pretty-printer: a flat token list laid out again with clause
// keywords at line starts, sub-queries and CASE indented, and keywords re-cased.
#pragma once

#include "editor/sql/ScriptTokenizer.h"

#include <QString>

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

// Lays the text out again; only the white space between tokens and the case
// of keywords change. Blank text comes back unchanged.
QString FormatSQL(const QString &text, const TSQLFormatOptions &options = {}, TSQLDialect dialect = sdStandard);

// Text helpers of the formatter: drop trailing blanks and append CR LF; append
// one blank unless the text is empty or ends with "(" or a blank; n blanks.
void AppendLineBreak(QString &text);
void AppendSpace(QString &text);
QString Spaces(int n);

} // namespace qv
