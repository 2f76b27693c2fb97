#include "platform/StatementTokenizer.h"

#include "platform/SQLDialectInfo.h"

namespace qv {

namespace {

bool IsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

int SkipQuoted(const QString &s, int i, QChar close, bool backslash)
{
    const int n = s.size();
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

} // namespace

QVector<TStatementToken> TokenizeStatement(const QString &s, TSQLDialect dialect, bool keepComments)
{
    const TDialectLexing &r = DialectInfo(dialect).Lexing;
    QVector<TStatementToken> out;
    const int n = s.size();
    int depth = 0;
    int i = 0;
    auto push = [&](TStatementToken::TKind k, int pos, int len, int dep) {
        TStatementToken t{k, pos, len, dep, QString()};
        if (k == TStatementToken::Word || k == TStatementToken::Symbol)
            t.Upper = s.mid(pos, len).toUpper();
        out.push_back(t);
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace() || c.unicode() < 32) {
            ++i;
            continue;
        }
        const QChar nx = i + 1 < n ? s[i + 1] : QChar();
        if ((c == QLatin1Char('-') && nx == QLatin1Char('-')) || (r.HashComments && c == QLatin1Char('#'))) {
            int j = i;
            while (j < n && s[j] != QLatin1Char('\n') && s[j] != QLatin1Char('\r'))
                ++j;
            if (keepComments)
                push(TStatementToken::Comment, i, j - i, depth);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && nx == QLatin1Char('*')) {
            int j = s.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            if (keepComments)
                push(TStatementToken::Comment, i, j - i, depth);
            i = j;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            bool bs = DialectInfo(dialect).Quoting.BackslashEscapes;
            // PostgreSQL E'...' strings take backslash escapes.
            if (!out.isEmpty() && out.back().Kind == TStatementToken::Word && out.back().Pos + out.back().Length == i &&
                out.back().Upper == QLatin1String("E"))
                bs = true;
            const int j = SkipQuoted(s, i, QLatin1Char('\''), bs);
            push(TStatementToken::Literal, i, j - i, depth);
            i = j;
            continue;
        }
        if (c == QLatin1Char('"') || (r.BackQuotes && c == QLatin1Char('`')) || (r.Brackets && c == QLatin1Char('['))) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const int j = SkipQuoted(s, i, close, false);
            push(TStatementToken::QuotedName, i, j - i, depth);
            i = j;
            continue;
        }
        if (r.DollarQuotes && c == QLatin1Char('$') && (i == 0 || !IsWordChar(s[i - 1]))) {
            int j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            if (j < n && s[j] == QLatin1Char('$') && !(j > i + 1 && s[i + 1].isDigit())) {
                const QString tag = s.mid(i, j - i + 1);
                int e = s.indexOf(tag, j + 1);
                e = e < 0 ? n : e + tag.size();
                push(TStatementToken::Literal, i, e - i, depth);
                i = e;
                continue;
            }
        }
        if (IsWordStart(c) || c.isDigit()) {
            int j = i + 1;
            while (j < n && (IsWordChar(s[j]) || (c.isDigit() && s[j] == QLatin1Char('.'))))
                ++j;
            push(TStatementToken::Word, i, j - i, depth);
            i = j;
            continue;
        }
        if (c == QLatin1Char('(')) {
            push(TStatementToken::Symbol, i, 1, depth);
            ++depth;
            ++i;
            continue;
        }
        if (c == QLatin1Char(')')) {
            depth = qMax(0, depth - 1);
            push(TStatementToken::Symbol, i, 1, depth);
            ++i;
            continue;
        }
        if (c == QLatin1Char(':') && nx == QLatin1Char(':')) {
            push(TStatementToken::Symbol, i, 2, depth);
            i += 2;
            continue;
        }
        push(TStatementToken::Symbol, i, 1, depth);
        ++i;
    }
    return out;
}

} // namespace qv
