// The significant tokens of one statement, with their positions and parenthesis depth.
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
