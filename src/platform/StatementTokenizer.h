// The significant tokens of one statement, with their positions, parenthesis depth and
// upper-cased text: what the execution, the result grid, the query builder and the object
// scripts look for keywords, clauses and parameters in. Whitespace goes, comments go unless
// asked for. Two other readers differ in what they hand back: the editor's lossless one of
// whole scripts (editor/sql/ScriptTokenizer.h: every character kept, client command lines,
// operator runs) and the schema compare's of expressions (compare/SqlExpression.h: literal
// and quoted-name bodies decoded, numbers read whole, an unterminated text reported).
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <QVector>

namespace qv {

// One token of a statement; literals, quoted names and comments are skipped
// whole, so their contents never look like keywords or parameters.
struct TStatementToken {
    enum TKind { Word, Symbol, Literal, QuotedName, Comment };
    TKind Kind;
    int Pos;      // offset in the text
    int Length;
    int Depth;    // parenthesis depth at the token
    QString Upper; // upper-cased text for words and symbols
};

QVector<TStatementToken> TokenizeStatement(const QString &sql, TSQLDialect dialect, bool keepComments = false);

} // namespace qv
