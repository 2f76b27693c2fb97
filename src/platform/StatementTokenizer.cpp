/*
 * Turns the lexer's callbacks into token lists whose entries hold positions in the statement plus
 * an upper-cased text for words and symbols. TokenizeStatement keeps every token it is handed and
 * saves allocations by sharing the upper-cased strings. TokenizeSelectHead feeds the tokens to
 * TSelectHeadTokens, a small state machine that keeps the start of a SELECT in full and just a few
 * telling tokens after it.
 */
#include "platform/StatementTokenizer.h"

#include <array>
#include <vector>

namespace qv {

QVector<TStatementToken> TokenizeStatement(const QString &s, TSQLDialect dialect, bool keepComments)
{
    // One character of ASCII as a string that copies without allocating.
    static const std::array<char16_t, 128> ascii = [] {
        std::array<char16_t, 128> a{};
        for (int c = 0; c < 128; ++c)
            a[size_t(c)] = char16_t(c >= 'a' && c <= 'z' ? c - 32 : c);
        return a;
    }();
    // The words met last, by a hash of their text: a long statement repeats
    // its words, and a repeated word then shares one upper-cased string.
    struct TSeen {
        QStringView Text;
        QString Upper;
    };
    // Short statements go without the table, as an empty vector. Its size must stay a power of
    // two, because the slot is picked by masking the hash with size - 1.
    std::vector<TSeen> seen(s.size() >= 4096 ? 1024 : 0);
    QVector<TStatementToken> out;
    out.reserve(s.size() / 4 + 16);
    LexStatement(s, dialect, keepComments, [&](TStatementToken::TKind k, int pos, int len, int depth) {
        TStatementToken t{k, pos, len, depth, QString()};
        const QStringView text = QStringView(s).sliced(pos, len);
        if (k == TStatementToken::Symbol && len == 1 && text[0].unicode() < 128) {
            // The string refers to the table without copying, which is valid because the table is
            // static and outlives the tokens.
            t.Upper = QString::fromRawData(reinterpret_cast<const QChar *>(&ascii[text[0].unicode()]), 1);
        } else if (k == TStatementToken::Word && len <= 32 && !seen.empty()) {
            size_t h = size_t(len);
            for (QChar c : text)
                h = h * 31 + c.unicode();
            TSeen &e = seen[h & (seen.size() - 1)];
            // A slot holds one word, and another word with the same slot simply replaces it. The
            // comparison is exact, so "select" and "SELECT" do not share an entry. The views point
            // into s, which outlives the table.
            if (e.Text != text) {
                e.Text = text;
                e.Upper = text.toString().toUpper();
            }
            t.Upper = e.Upper;
        } else if (k == TStatementToken::Word || k == TStatementToken::Symbol) {
            t.Upper = text.toString().toUpper();
        }
        out.push_back(std::move(t));
    });
    return out;
}

namespace {

bool IsAnyWord(QStringView text, std::initializer_list<QLatin1String> words)
{
    for (const QLatin1String &w : words)
        if (text.compare(w, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Other kinds get an empty string, so a quoted name spelled like a keyword is not mistaken for one
// by its Upper.
QString UpperOf(TStatementToken::TKind kind, QStringView text)
{
    return kind == TStatementToken::Word || kind == TStatementToken::Symbol ? text.toString().toUpper() : QString();
}

} // namespace

// Moves from First through List and TableName to Rest, or to Done when the statement does not
// begin with SELECT. From SELECT a, b FROM s.t WHERE x = 1 GROUP BY c it keeps SELECT a , b FROM s
// . t GROUP.
bool TSelectHeadTokens::TakeToken(TStatementToken::TKind kind, int pos, int length, int depth)
{
    const QStringView text = FSql.sliced(pos, length);
    const auto keep = [&] { Tokens.push_back({kind, pos, length, depth, UpperOf(kind, text)}); };
    const bool word = kind == TStatementToken::Word;
    const bool name = word || kind == TStatementToken::QuotedName;
    const bool dot = kind == TStatementToken::Symbol && text == QLatin1String(".");
    if (FPart == First) {
        // Kept even when it is not SELECT, so the caller can still see how the statement begins.
        keep();
        FPart = word && text.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0 ? List : Done;
        return FPart != Done;
    }
    if (FPart == List) {
        keep();
        // Depth 0 keeps a FROM inside a bracketed subquery from ending the list. A clause word
        // other than FROM means there is no table name to read, as in SELECT 1 LIMIT 5, and leads
        // straight to Rest.
        if (depth == 0 && word && IsAnyWord(text, {QLatin1String("FROM"), QLatin1String("WHERE"), QLatin1String("GROUP"),
                                                   QLatin1String("HAVING"), QLatin1String("ORDER"), QLatin1String("LIMIT"),
                                                   QLatin1String("UNION"), QLatin1String("INTERSECT"), QLatin1String("EXCEPT")}))
            FPart = text.compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0 ? TableName : Rest;
        FAfterName = false;
        return true;
    }
    if (FPart == TableName) {
        // The table's name: names joined by dots.
        if (FAfterName ? dot : name) {
            keep();
            // Alternates between expecting a name and expecting a dot, so in "FROM t x" the alias
            // x already ends the name.
            FAfterName = !FAfterName;
            return true;
        }
        // The token that ended the name falls through to the test below, so a comma or JOIN right
        // after the table is still kept.
        FPart = Rest;
    }
    // What the rest is asked for: the clause words and commas outside brackets.
    if ((kind == TStatementToken::Symbol && text == QLatin1String(","))
        || (word && IsAnyWord(text, {QLatin1String("JOIN"), QLatin1String("GROUP"), QLatin1String("HAVING"), QLatin1String("DISTINCT"),
                                     QLatin1String("UNION"), QLatin1String("INTERSECT"), QLatin1String("EXCEPT"), QLatin1String("FROM")})))
        keep();
    return true;
}

QVector<TStatementToken> TokenizeSelectHead(const QString &s, TSQLDialect dialect)
{
    TSelectHeadTokens head(s);
    // Comments are left out here, so one placed before SELECT does not count as the first token.
    LexStatement(s, dialect, false, [&head](TStatementToken::TKind k, int pos, int len, int depth) { return head.Take(k, pos, len, depth); });
    return std::move(head.Tokens);
}

} // namespace qv
