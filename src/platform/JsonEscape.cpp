/*
 * Turns text into the body of a JSON string in two ways. The form without options counts the extra
 * characters with a table built at compile time, then fills a buffer of exactly that size. The
 * form with options appends piece by piece, since its choices change the length from case to case,
 * and hands over to the first form when no option is set.
 */
#include "platform/JsonEscape.h"

#include <cstring>

namespace qv {

namespace {

// The characters the escape of c takes beyond c itself: 0 for every character written as it is.
struct TExtra {
    unsigned char Of[0x60] = {};
    constexpr TExtra()
    {
        for (int c = 0; c < 0x20; ++c)
            Of[c] = 5; // \u00XX
        // Must follow the loop, which has already set 5 for TAB, LF and CR. The counts have to
        // agree with what JsonEscape writes, or its buffer would come out too short or too long.
        Of[int('\t')] = Of[int('\n')] = Of[int('\r')] = Of[int('"')] = Of[int('\\')] = 1;
    }
};
constexpr TExtra Extra;

// 0x60 entries are enough, as the highest character escaped is the backslash, 0x5C.
inline unsigned ExtraOf(char16_t c) { return c < 0x60 ? Extra.Of[c] : 0; }

} // namespace

QString JsonEscape(const QString &text)
{
    const char16_t *const in = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype extra = 0;
    for (qsizetype i = 0; i < n; ++i)
        extra += ExtraOf(in[i]);
    if (extra == 0)
        return text;
    // Nothing fills this buffer beforehand, so the loop and the last copy must write exactly n +
    // extra characters: a, LF, b takes 3 + 1 = 4.
    QString out(n + extra, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    static constexpr char16_t Hex[] = u"0123456789abcdef";
    qsizetype run = 0; // the start of the characters not yet written, all of them written as they are
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (ExtraOf(c) == 0)
            continue;
        std::memcpy(o, in + run, size_t(i - run) * sizeof(char16_t));
        o += i - run;
        run = i + 1;
        *o++ = u'\\';
        switch (c) {
        case u'\t': *o++ = u't'; break;
        case u'\n': *o++ = u'n'; break;
        case u'\r': *o++ = u'r'; break;
        case u'"':
        case u'\\': *o++ = c; break;
        default:
            *o++ = u'u';
            *o++ = u'0';
            *o++ = u'0';
            *o++ = Hex[(c >> 4) & 0xF];
            *o++ = Hex[c & 0xF];
        }
    }
    // The characters after the last escape, which the loop leaves uncopied.
    std::memcpy(o, in + run, size_t(n - run) * sizeof(char16_t));
    return out;
}

QString JsonEscape(const QString &text, unsigned options)
{
    if (options == 0)
        return JsonEscape(text);
    static constexpr char Hex[] = "0123456789abcdef";
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'"':
        case u'\\': out += QLatin1Char('\\') + QChar(c); continue;
        case u'\n': out += QLatin1String("\\n"); continue;
        case u'\r':
            // The LF is skipped with its CR, so the pair gives one break; a lone CR goes on to the
            // other branch.
            if ((options & jeCrLfAsOneBreak) && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                out += QLatin1String("\\n");
                ++i;
            } else {
                out += (options & jeRawCarriageReturn) ? QString(QChar(c)) : QStringLiteral("\\r");
            }
            continue;
        case u'/': out += (options & jeSolidus) ? QStringLiteral("\\/") : QStringLiteral("/"); continue;
        default: break;
        }
        // Tested first, so with jeRawControls set TAB, backspace and form feed stay raw even if
        // jeShortControls is set too.
        if (c >= 0x20 || (options & jeRawControls))
            out += QChar(c);
        else if (c == u'\t')
            out += QLatin1String("\\t");
        else if ((options & jeShortControls) && (c == u'\b' || c == u'\f'))
            out += c == u'\b' ? QLatin1String("\\b") : QLatin1String("\\f");
        else
            out += QLatin1String("\\u00") + QLatin1Char(Hex[(c >> 4) & 0xF]) + QLatin1Char(Hex[c & 0xF]);
    }
    return out;
}

} // namespace qv
