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
    std::vector<TSeen> seen(s.size() >= 4096 ? 1024 : 0);
    QVector<TStatementToken> out;
    out.reserve(s.size() / 4 + 16);
    LexStatement(s, dialect, keepComments, [&](TStatementToken::TKind k, int pos, int len, int depth) {
        TStatementToken t{k, pos, len, depth, QString()};
        const QStringView text = QStringView(s).sliced(pos, len);
        if (k == TStatementToken::Symbol && len == 1 && text[0].unicode() < 128) {
            t.Upper = QString::fromRawData(reinterpret_cast<const QChar *>(&ascii[text[0].unicode()]), 1);
        } else if (k == TStatementToken::Word && len <= 32 && !seen.empty()) {
            size_t h = size_t(len);
            for (QChar c : text)
                h = h * 31 + c.unicode();
            TSeen &e = seen[h & (seen.size() - 1)];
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

} // namespace qv
