// The significant tokens of one statement, with their positions, parenthesis depth and
// upper-cased text: what the execution, the result grid, the query builder and the object
// scripts look for keywords, clauses and parameters in. Whitespace goes, comments go unless
// asked for. Two other readers differ in what they hand back: the editor's lossless one of
// whole scripts (editor/sql/ScriptTokenizer.h: every character kept, client command lines,
// operator runs) and the schema compare's of expressions (compare/SqlExpression.h: literal
// and quoted-name bodies decoded, numbers read whole, an unterminated text reported).
#pragma once

#include "platform/SQLDialect.h"
#include "platform/SQLDialectInfo.h"

#include <QString>
#include <QStringView>
#include <QVector>
#include <type_traits>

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
// The tokens a look at a single table's SELECT needs, for a statement of any length:
// the first alone when it is no SELECT; every token of the select list (up to the
// first FROM, WHERE, GROUP, HAVING, ORDER, LIMIT, UNION, INTERSECT or EXCEPT outside
// brackets); the table's name after FROM; after that only the commas and the words
// JOIN, GROUP, HAVING, DISTINCT, UNION, INTERSECT, EXCEPT and FROM outside brackets.
// The body of a long list or condition is read, never kept.
QVector<TStatementToken> TokenizeSelectHead(const QString &sql, TSQLDialect dialect);
// The same kept from the tokens of a LexStatement pass that reads for more besides.
class TSelectHeadTokens {
public:
    explicit TSelectHeadTokens(QStringView sql) : FSql(sql) {}
    // False once no later token is kept.
    bool Take(TStatementToken::TKind kind, int pos, int length, int depth)
    {
        if (FPart == Done)
            return false;
        // Past the select list only tokens outside brackets are kept: the body
        // of a long list costs no more than this test.
        if (depth > 0 && FPart >= TableName)
            return true;
        return TakeToken(kind, pos, length, depth);
    }
    QVector<TStatementToken> Tokens;

private:
    enum TPart { First, List, TableName, Rest, Done };
    bool TakeToken(TStatementToken::TKind kind, int pos, int length, int depth);
    QStringView FSql;
    TPart FPart = First;
    bool FAfterName = false;
};

namespace statementlex {

inline bool IsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
inline bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

inline int SkipQuoted(QStringView s, int i, QChar close, bool backslash)
{
    const int n = int(s.size());
    ++i;
    while (i < n) {
        const QChar c = s[i];
        if (backslash && c == QLatin1Char('\\')) {
            i += 2;
            continue;
        }
        if (c == close) {
            if (i + 1 < n && s[i + 1] == close && close != QLatin1Char(']')) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return n;
}

} // namespace statementlex

// Hands every token of s to token(kind, pos, length, depth), in order, without building
// them: one pass and no copy, so a statement of megabytes costs one reading.
// Hands every token of s to token(kind, pos, length, depth), in order, without building
// them: one pass and no copy, so a statement of megabytes costs one reading. A token
// function that returns bool stops the reading with false.
template <class TToken>
void LexStatement(QStringView s, TSQLDialect dialect, bool keepComments, TToken &&token)
{
    using namespace statementlex;
    // A token function that answers false stops the reading there.
    const auto give = [&token](TStatementToken::TKind kind, int pos, int length, int depth) -> bool {
        if constexpr (std::is_same_v<std::invoke_result_t<TToken &, TStatementToken::TKind, int, int, int>, bool>)
            return token(kind, pos, length, depth);
        else {
            token(kind, pos, length, depth);
            return true;
        }
    };
    const TDialectLexing &r = DialectInfo(dialect).Lexing;
    const bool backslashEscapes = DialectInfo(dialect).Quoting.BackslashEscapes;
    const int n = int(s.size());
    int depth = 0;
    int i = 0;
    // The last word, for PostgreSQL's E'...' strings.
    int lastWordEnd = -1;
    bool lastWordIsE = false;
    while (i < n) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        if (u <= 32 || (u >= 0x7F && c.isSpace())) {
            ++i;
            continue;
        }
        // Digits and letters of ASCII come first: a long statement is mostly them.
        const bool digit = u >= '0' && u <= '9';
        if (digit || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || (u >= 0x80 && c.isLetter())) {
            int j = i + 1;
            while (j < n) {
                const QChar d = s[j];
                const char16_t v = d.unicode();
                if ((v >= '0' && v <= '9') || (v >= 'a' && v <= 'z') || (v >= 'A' && v <= 'Z') || v == '_' || v == '$'
                    || (digit && v == '.') || (v >= 0x80 && d.isLetterOrNumber()))
                    ++j;
                else
                    break;
            }
            if (!give(TStatementToken::Word, i, j - i, depth))
                return;
            lastWordEnd = j;
            lastWordIsE = j == i + 1 && (u == 'E' || u == 'e');
            i = j;
            continue;
        }
        if (u == ',') { // the other half of a long list
            if (!give(TStatementToken::Symbol, i, 1, depth))
                return;
            ++i;
            continue;
        }
        const QChar nx = i + 1 < n ? s[i + 1] : QChar();
        if ((c == QLatin1Char('-') && nx == QLatin1Char('-')) || (r.HashComments && c == QLatin1Char('#'))) {
            int j = i;
            while (j < n && s[j] != QLatin1Char('\n') && s[j] != QLatin1Char('\r'))
                ++j;
            if (keepComments)
                if (!give(TStatementToken::Comment, i, j - i, depth))
                    return;
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && nx == QLatin1Char('*')) {
            int j = int(s.indexOf(QLatin1String("*/"), i + 2));
            j = j < 0 ? n : j + 2;
            if (keepComments)
                if (!give(TStatementToken::Comment, i, j - i, depth))
                    return;
            i = j;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            // PostgreSQL E'...' strings take backslash escapes.
            const bool bs = backslashEscapes || (lastWordIsE && lastWordEnd == i);
            const int j = SkipQuoted(s, i, QLatin1Char('\''), bs);
            if (!give(TStatementToken::Literal, i, j - i, depth))
                return;
            i = j;
            continue;
        }
        if (c == QLatin1Char('"') || (r.BackQuotes && c == QLatin1Char('`')) || (r.Brackets && c == QLatin1Char('['))) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const int j = SkipQuoted(s, i, close, false);
            if (!give(TStatementToken::QuotedName, i, j - i, depth))
                return;
            i = j;
            continue;
        }
        if (r.DollarQuotes && c == QLatin1Char('$') && (i == 0 || !IsWordChar(s[i - 1]))) {
            int j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            if (j < n && s[j] == QLatin1Char('$') && !(j > i + 1 && s[i + 1].isDigit())) {
                const QStringView tag = s.sliced(i, j - i + 1);
                int e = int(s.indexOf(tag, j + 1));
                e = e < 0 ? n : e + int(tag.size());
                if (!give(TStatementToken::Literal, i, e - i, depth))
                    return;
                i = e;
                continue;
            }
        }
        if (IsWordStart(c) || c.isDigit()) {
            // Letters and digits outside ASCII that the fast path above leaves.
            int j = i + 1;
            while (j < n && (IsWordChar(s[j]) || (c.isDigit() && s[j] == QLatin1Char('.'))))
                ++j;
            if (!give(TStatementToken::Word, i, j - i, depth))
                return;
            lastWordEnd = j;
            lastWordIsE = false;
            i = j;
            continue;
        }
        if (c == QLatin1Char('(')) {
            if (!give(TStatementToken::Symbol, i, 1, depth))
                return;
            ++depth;
            ++i;
            continue;
        }
        if (c == QLatin1Char(')')) {
            depth = qMax(0, depth - 1);
            if (!give(TStatementToken::Symbol, i, 1, depth))
                return;
            ++i;
            continue;
        }
        if (c == QLatin1Char(':') && nx == QLatin1Char(':')) {
            if (!give(TStatementToken::Symbol, i, 2, depth))
                return;
            i += 2;
            continue;
        }
        if (!give(TStatementToken::Symbol, i, 1, depth))
            return;
        ++i;
    }
}

} // namespace qv

// Tokens move in memory as bytes: a long statement has millions of them.
Q_DECLARE_TYPEINFO(qv::TStatementToken, Q_RELOCATABLE_TYPE);
