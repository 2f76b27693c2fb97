/*
 * Decodes script bytes to UTF-16 and encodes them back without loss: a byte that belongs to no
 * UTF-8 sequence travels as a lone low surrogate. Both directions try a quick path first, one
 * library call for the whole buffer, and walk the data piece by piece when a stray byte is found.
 * FirstRawByte decides which path encoding takes, and IsKept is the shared test for a stray byte,
 * so it has to match what the decoder writes. PlaceInText stands apart and turns an offset into a
 * line and column.
 */
#include "platform/ScriptText.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qv {

namespace {

constexpr char16_t KeptBase = 0xDC00; // a kept byte b (0x80..0xFF) is U+DC00 + b

// The same code units also occur as the second half of ordinary pairs: U+1F480 is D83D DC80. The
// unit before tells them apart, which works because the decoder emits a high surrogate only
// together with its low one.
bool IsKept(QStringView t, qsizetype i)
{
    const char16_t c = t[i].unicode();
    return c >= 0xDC80 && c <= 0xDCFF && !(i > 0 && QChar::isHighSurrogate(t[i - 1].unicode()));
}

// The length of the valid UTF-8 sequence at p (0 when there is none) and its code point.
int Utf8Sequence(const uchar *p, const uchar *end, char32_t *code)
{
    const uchar b = p[0];
    int n = 0;
    char32_t c = 0, min = 0;
    // C0 and C1 could only start overlong forms and F5 upwards would pass U+10FFFF, so these
    // ranges leave them out; a continuation byte standing first also ends in the last branch.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to p[n - 1]: a sequence cut short by the end of
    // the buffer counts as invalid.
    if (end - p < n)
        return 0;
    for (int k = 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        c = (c << 6) | (p[k] & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
    if (c < min || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return 0;
    *code = c;
    return n;
}

} // namespace

QString ScriptTextFromBytes(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString out;
    out.reserve(bytes.size());
    const uchar *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *end = p + bytes.size();
    while (p < end) {
        // Runs of ASCII go in one piece.
        const uchar *run = p;
        while (p < end && *p < 0x80)
            ++p;
        if (p > run)
            out += QLatin1StringView(reinterpret_cast<const char *>(run), p - run);
        if (p >= end)
            break;
        char32_t code = 0;
        const int n = Utf8Sequence(p, end, &code);
        if (n == 0) {
            // One byte is consumed, not the whole failed sequence, so decoding resumes at the very
            // next byte: E2 82 41 becomes U+DCE2, U+DC82 and "A".
            out += QChar(char16_t(KeptBase + *p));
            ++p;
            continue;
        }
        if (code >= 0x10000) {
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        } else {
            out += QChar(char16_t(code));
        }
        p += n;
    }
    return out;
}

qsizetype FirstRawByte(QStringView text)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Nearly every text holds no kept byte: eight characters go in one test.
    const __m128i mask = _mm_set1_epi16(short(0xFF80)), kept = _mm_set1_epi16(short(0xDC80));
    // The mask clears the low seven bits, so all of DC80..DCFF compare equal to DC80. A hit may
    // still be half of an ordinary pair, so it only ends this loop and the one below decides, from
    // the start of the same block.
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, mask), kept)) != 0)
            break;
    }
#endif
    // The subtraction wraps for units below DC80 (0x0041 gives 0x23C1), so one comparison checks
    // both ends of the range before the costlier IsKept.
    for (; i < n; ++i)
        if (char16_t(p[i] - 0xDC80) < 0x80 && IsKept(text, i))
            return i;
    return -1;
}

bool HoldsRawBytes(QStringView text)
{
    return FirstRawByte(text) >= 0;
}

QByteArray ScriptTextBytes(QStringView text)
{
    qsizetype first = FirstRawByte(text);
    if (first < 0)
        return text.toUtf8();
    QByteArray out = text.first(first).toUtf8();
    out.reserve(text.size() * 3 / 2);
    // The start of the stretch not yet written. Stretches between kept bytes are encoded whole, so
    // surrogate pairs in them stay together.
    qsizetype from = first;
    for (qsizetype i = first; i < text.size(); ++i) {
        if (!IsKept(text, i))
            continue;
        out += text.sliced(from, i - from).toUtf8();
        out += char(text[i].unicode() - KeptBase);
        from = i + 1;
    }
    out += text.sliced(from).toUtf8();
    return out;
}

void ScriptTextBytes(QStringView text, QByteArray &out)
{
    // Nearly every statement is ASCII: its characters narrow to its bytes,
    // sixteen at a time, until one that is not.
    const char16_t *u = text.utf16();
    const qsizetype n = text.size();
    // One byte per character is enough as long as the text is ASCII; the fallback below replaces
    // the whole buffer.
    out.resize(n);
    char *bytes = out.data();
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i high = _mm_set1_epi16(short(0xFF80)), zero = _mm_setzero_si128();
    // Or-ing the two halves lets one test cover sixteen characters. The packing instruction clamps
    // large values, so it may run only after the test has shown that all are below 0x80.
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i + 8));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(a, b), high), zero)) != 0xFFFF)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(bytes + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < n; ++i) {
        // The bytes narrowed so far are dropped and the whole text is encoded again by the other
        // overload, which also handles kept bytes.
        if (u[i] >= 0x80) {
            out = ScriptTextBytes(text);
            return;
        }
        bytes[i] = char(u[i]);
    }
}

TTextPlace PlaceInText(QStringView text, qsizetype offset, int firstLine, int firstColumn)
{
    TTextPlace p{firstLine, firstColumn};
    // An offset past the end means the end; zero or a negative one gives the starting place.
    offset = std::min(offset, text.size());
    for (qsizetype i = 0; i < offset; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && !(i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')))) {
            ++p.Line;
            p.Column = 1;
        } else if (c != QLatin1Char('\r')) {
            ++p.Column;
        }
    }
    return p;
}

} // namespace qv
