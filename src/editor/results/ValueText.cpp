/*
 * Writes cell values as text for display and CSV, orders two cells and reads typed dates back. A
 * TValueText serves one locale: its constructor marks where a second's fraction goes and compiles
 * the time layout, and later calls fill its date and time caches, so an object must not be shared
 * between threads; ValueTextFor and FileValueText keep theirs per thread. AppendText is the
 * general path, Text and AppendCsv put shortcuts before it, and AppendCsvFromText works on a
 * driver's raw bytes and falls back to AppendCsv. Output is added at the end of the caller's
 * buffer, which keeps what it already holds.
 */
#include "editor/results/ValueText.h"

#include <QDate>
#include <QRegularExpression>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace qv {

namespace {

// Marks where the fraction of a second goes in a rendered time: a character
// no locale writes, quoted so the layout takes it as it is.
constexpr char16_t FractionMark = 0xE000;

QString LongTimeFormat(const QLocale &l)
{
    // The zone abbreviation of some locales' long format is not part of a stored value.
    QString f = l.timeFormat(QLocale::LongFormat);
    // Trimming takes away the space the letter leaves behind: "HH:mm:ss t" becomes "HH:mm:ss".
    f.remove(QLatin1Char('t'));
    return f.trimmed();
}

// The locale's short date with the year in full: "1/1/24" would read as any century.
QString FullYearDateFormat(const QLocale &l)
{
    QString f = l.dateFormat(QLocale::ShortFormat);
    // Without this test a layout that already has "yyyy" would get each "yy" doubled and end with
    // eight letters.
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

// The layout with the mark right after its seconds (at its end when it shows none).
QString FormatWithMark(const QString &format)
{
    // Ends up behind the last unquoted run of "s", or stays -1 when there is none. In "h:mm:ss AP"
    // the mark lands before the space, so a fraction reads "1:02:03.5 PM".
    qsizetype after = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A doubled quote flips the state twice and so leaves it as it was.
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && c == QLatin1Char('s')) {
            // Steps over the whole run, so the mark cannot split "ss" in two.
            while (i + 1 < format.size() && format[i + 1] == QLatin1Char('s'))
                ++i;
            after = i + 1;
        }
    }
    const QString mark = QStringLiteral("'") + QChar(FractionMark) + QStringLiteral("'");
    if (after < 0)
        return format + mark;
    return format.left(after) + mark + format.mid(after);
}

// A strict check, since AppendCsvUtf8 copies bytes that pass into the output unchanged. Empty
// input passes.
bool IsUtf8(QByteArrayView s)
{
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const auto *e = p + s.size();
    while (p < e) {
        // Most text is ASCII: eight bytes at a time until one has its high bit set.
        for (quint64 w; e - p >= 8; p += 8) {
            // Copying the word avoids an unaligned read; the mask then tests the high bit of all
            // eight bytes at once.
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ULL)
                break;
        }
        // The word loop can stop exactly at the end, where reading one more byte would be out of
        // range.
        if (p == e)
            break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int n = 0;
        unsigned cp = 0;
        if ((*p & 0xE0) == 0xC0) {
            n = 1;
            cp = *p & 0x1F;
        } else if ((*p & 0xF0) == 0xE0) {
            n = 2;
            cp = *p & 0x0F;
        } else if ((*p & 0xF8) == 0xF0) {
            n = 3;
            cp = *p & 0x07;
        } else {
            return false;
        }
        // The lead byte needs n more bytes behind it. With E2 82 at the very end, e - p is 2 and n
        // is 2, so the sequence is cut short.
        if (e - p <= n)
            return false;
        for (int k = 1; k <= n; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += n + 1;
    }
    return true;
}

// Lengthens out by n and returns where the new bytes start. They are not initialised, so the
// caller must fill all n, and the pointer holds only until out changes again. Doubling the
// capacity spares many small appends a reallocation each.
char *GrowBy(QByteArray &out, qsizetype n)
{
    const qsizetype old = out.size();
    if (out.capacity() < old + n)
        out.reserve(qMax(old + n, out.capacity() * 2));
    out.resize(old + n);
    return out.data() + old;
}

// Bytes inside double quotes with every quote doubled.
void AppendQuoted(QByteArray &out, const char *p, qsizetype n)
{
    // Counted first so that the size is exact: a"b has 3 bytes and 1 quote and takes 3 + 1 + 2 =
    // 6.
    const qsizetype quotes = std::count(p, p + n, '"');
    char *d = GrowBy(out, n + quotes + 2);
    *d++ = '"';
    if (quotes == 0) {
        std::memcpy(d, p, size_t(n));
        d += n;
    } else {
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] == '"')
                *d++ = '"';
            *d++ = p[i];
        }
    }
    *d = '"';
}

// Pure ASCII is narrowed unit by unit. The first unit from 0x80 up sends the whole string through
// UTF-8 to the byte version, before anything has been written.
void AppendQuoted(QByteArray &out, QStringView s)
{
    const qsizetype n = s.size();
    const char16_t *p = s.utf16();
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] >= 0x80) {
            const QByteArray u = s.toUtf8();
            AppendQuoted(out, u.constData(), u.size());
            return;
        }
    qsizetype quotes = 0;
    for (qsizetype i = 0; i < n; ++i)
        quotes += p[i] == '"';
    char *d = GrowBy(out, n + quotes + 2);
    *d++ = '"';
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '"')
            *d++ = '"';
        *d++ = char(p[i]);
    }
    *d = '"';
}

void AppendInteger(QByteArray &out, qlonglong v)
{
    // The longest value, -9223372036854775808, takes 20 characters.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr - buf);
}

// A plain decimal such as "-12.50": such a text always reads as a number.
bool IsPlainDecimal(QByteArrayView s)
{
    const qsizetype n = s.size();
    // At most 300 characters stay below the largest double, about 1.8e308, so such a text reads as
    // a finite number without being parsed.
    if (n == 0 || n > 300)
        return false;
    qsizetype i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    // A lone sign or point has no digit and is refused, while "5." and ".5" pass.
    return digits;
}

// The number of bytes a bytea text stands for, without decoding it. In the hex form "\xDEAD" is (6
// - 2) / 2 = 2. In the escape form a plain character takes 1 position, a doubled backslash 2 and
// an octal escape such as "\001" 4, each for one byte.
qint64 ByteaLength(QByteArrayView s)
{
    if (s.startsWith("\\x"))
        return qint64(s.size() - 2) / 2;
    qint64 n = 0;
    for (qsizetype i = 0; i < s.size(); ++n)
        i += s[i] != '\\' ? 1 : (i + 1 < s.size() && s[i + 1] == '\\' ? 2 : 4);
    return n;
}

qint64 BinaryLength(const QVariant &v)
{
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QByteArray)
        return static_cast<const QByteArray *>(v.constData())->size();
    return v.toString().toUtf8().size();
}

// The decimal types together with the two that IsFloatField leaves out.
bool IsFloatish(TFieldType t)
{
    return IsFloatField(t) || t == ftSingle || t == ftExtended;
}

// The offset of a time stamp that carries its own, as PostgreSQL writes one ("+05:30", "+00").
QByteArray OffsetText(int seconds)
{
    const char sign = seconds < 0 ? '-' : '+';
    seconds = std::abs(seconds);
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%c%02d", sign, seconds / 3600);
    // Also true when just seconds are left over, so the minutes are written as "00" and the
    // seconds keep their place: 3630 gives "+01:00:30". For 19800 the result is "+05:30".
    if (seconds % 3600)
        n += std::snprintf(buf + n, sizeof buf - size_t(n), ":%02d", seconds / 60 % 60);
    if (seconds % 60)
        n += std::snprintf(buf + n, sizeof buf - size_t(n), ":%02d", seconds % 60);
    return QByteArray(buf, n);
}

// Milliseconds as a fraction without trailing zeros ("5" for 500): a driver's
// value says no more than that.
QByteArray MsecFraction(int ms)
{
    if (ms <= 0)
        return {};
    char buf[16];
    // Padded to three digits before the zeros are cut, or 50 ms would read as half a second: 50
    // gives "050" and then "05".
    std::snprintf(buf, sizeof buf, "%03d", ms % 1000);
    int n = 3;
    while (n > 0 && buf[n - 1] == '0')
        --n;
    return QByteArray(buf, n);
}

} // namespace

namespace {

// ShortestFloatText's bytes in buf (64 bytes are enough); their count. No allocation: an
// export writes one for every float cell.
int ShortestFloatChars(double d, bool single, char *buf)
{
    const auto put = [buf](const char *text) {
        const int n = int(std::strlen(text));
        std::memcpy(buf, text, size_t(n));
        return n;
    };
    if (std::isnan(d))
        return put("NaN");
    if (std::isinf(d))
        return put(d > 0 ? "Infinity" : "-Infinity");
    if (d == 0)
        return put(std::signbit(d) ? "-0" : "0");
    char tmp[48];
    // The scientific form has one digit before its point, which makes digits and exponent easy to
    // part: 1234.5 is "1.2345e+03", so digits holds "12345" and exp is 3.
    const auto r = single ? std::to_chars(tmp, tmp + sizeof tmp, float(d), std::chars_format::scientific)
                          : std::to_chars(tmp, tmp + sizeof tmp, d, std::chars_format::scientific);
    // The shortest digits and the exponent, then laid out as QString::number(d, 'g', 15) would.
    const char *p = tmp;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[24];
    int nd = 0;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.' && nd < 24)
            digits[nd++] = *p;
    int exp = 0;
    // from_chars takes a minus sign but no plus, so "e+" is skipped whole and "e-" just up to its
    // sign.
    if (p < r.ptr)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exp);
    char *o = buf;
    if (negative)
        *o++ = '-';
    // Exponents from -4 to 14 are written out: 1e14 is "100000000000000", 1e15 is "1e+15".
    if (exp < -4 || exp >= 15) {
        *o++ = digits[0];
        if (nd > 1) {
            *o++ = '.';
            std::memcpy(o, digits + 1, size_t(nd - 1));
            o += nd - 1;
        }
        o += std::snprintf(o, 16, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    } else if (exp >= 0) {
        // Zeros stand in when the digits end before the point: 1200 has digits "12" and exp 3.
        for (int i = 0; i <= exp; ++i)
            *o++ = i < nd ? digits[i] : '0';
        if (nd > exp + 1) {
            *o++ = '.';
            std::memcpy(o, digits + exp + 1, size_t(nd - exp - 1));
            o += nd - exp - 1;
        }
    } else {
        *o++ = '0';
        *o++ = '.';
        // The zeros between point and first digit: 0.00125 has digits "125" and exp -3, so two of
        // them.
        for (int i = 0; i < -exp - 1; ++i)
            *o++ = '0';
        std::memcpy(o, digits, size_t(nd));
        o += nd;
    }
    return int(o - buf);
}

} // namespace

QByteArray ShortestFloatText(double d, bool single)
{
    char buf[64];
    return QByteArray(buf, ShortestFloatChars(d, single, buf));
}

namespace {

int Sign(qint64 v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Two decimals in plain or exponent-free text ("-0012.50", "3"), by value; false when either is none.
bool CompareDecimalText(QStringView a, QStringView b, int &out)
{
    // Whole loses its leading zeros and Fraction its trailing ones, so equal values have equal
    // parts. Both are views into the caller's strings, which must outlive them.
    struct TParts {
        bool Negative = false;
        QStringView Whole, Fraction;
    };
    auto split = [](QStringView s, TParts &p) {
        s = s.trimmed();
        if (!s.isEmpty() && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+'))) {
            p.Negative = s[0] == QLatin1Char('-');
            s = s.mid(1);
        }
        const qsizetype point = s.indexOf(QLatin1Char('.'));
        p.Whole = point < 0 ? s : s.left(point);
        p.Fraction = point < 0 ? QStringView() : s.mid(point + 1);
        for (QStringView part : {p.Whole, p.Fraction})
            for (QChar c : part)
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return false;
        if (p.Whole.isEmpty() && p.Fraction.isEmpty())
            return false;
        while (!p.Whole.isEmpty() && p.Whole[0] == QLatin1Char('0'))
            p.Whole = p.Whole.mid(1);
        while (!p.Fraction.isEmpty() && p.Fraction.back() == QLatin1Char('0'))
            p.Fraction.chop(1);
        if (p.Whole.isEmpty() && p.Fraction.isEmpty())
            p.Negative = false; // -0 is 0
        return true;
    };
    TParts x, y;
    if (!split(a, x) || !split(b, y))
        return false;
    if (x.Negative != y.Negative) {
        out = x.Negative ? -1 : 1;
        return true;
    }
    // Without leading zeros a longer whole part is the larger number ("120" over "99"), and equal
    // lengths compare as text. Fractions compare from the left: "5" over "45", as 0.5 is over
    // 0.45.
    int m = x.Whole.size() != y.Whole.size() ? (x.Whole.size() < y.Whole.size() ? -1 : 1) : x.Whole.compare(y.Whole);
    if (m == 0)
        m = x.Fraction.compare(y.Fraction);
    // Among negative numbers the larger magnitude is the smaller value.
    out = Sign(x.Negative ? -m : m);
    return true;
}

// False when the value does not read as a number; CompareCellValues then goes on to its general
// comparison.
bool NumberOf(const QVariant &v, double &d)
{
    if (v.typeId() == QMetaType::QString) {
        const QByteArray s = v.toString().trimmed().toLatin1();
        return ParseEngineDouble(s, d);
    }
    bool ok = false;
    d = v.toDouble(&ok);
    return ok;
}

// A date, time or time stamp's text as a point on one line: days, seconds of the day
// (the offset taken off) and the fraction's digits; false for other shapes.
struct TInstant {
    // Whole seconds on their own: the fraction stays as digits beside them, so no digit of it is
    // rounded away.
    qint64 Seconds = 0;
    QByteArray Fraction;
};
bool InstantOf(const QVariant &v, TTemporalKind kind, TInstant &out)
{
    if (v.typeId() != QMetaType::QString)
        return false;
    TTemporalText p;
    if (!ParseTemporalText(v.toString(), kind, p))
        return false;
    // A time without a date counts from day 0; Julian day numbers run on without gaps across
    // months and years.
    const qint64 day = kind == TTemporalKind::Time ? 0 : QDate(p.Year, p.Month, p.Day).toJulianDay();
    qint64 offset = 0;
    if (!p.Offset.isEmpty()) {
        const bool minus = p.Offset[0] == '-';
        int parts[3] = {0, 0, 0}, n = 0;
        for (qsizetype i = 1; i < p.Offset.size() && n < 3; ++i) {
            // A colon moves on to the next part, so "+05:30" fills 5, 30 and 0, which makes 19800
            // seconds.
            if (p.Offset[i] == ':') {
                ++n;
                continue;
            }
            parts[n] = parts[n] * 10 + (p.Offset[i] - '0');
        }
        offset = (parts[0] * 3600 + parts[1] * 60 + parts[2]) * (minus ? -1 : 1);
    }
    // Taking the offset off brings both sides to one zone: 12:00+02 and 10:00+00 on the same day
    // are equal.
    out.Seconds = day * 86400 + p.Hour * 3600 + p.Minute * 60 + p.Second - offset;
    out.Fraction = QByteArray(p.Fraction.data(), p.Fraction.size());
    // So that ".50" and ".5" compare as equal.
    while (out.Fraction.endsWith('0'))
        out.Fraction.chop(1);
    return true;
}

// Where an engine's words for the ends of time stand.
int EndOf(const QVariant &v)
{
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("-infinity"), Qt::CaseInsensitive) == 0)
        return -1;
    if (s.compare(QLatin1String("infinity"), Qt::CaseInsensitive) == 0)
        return 1;
    return 0;
}

} // namespace

// Gives -1, 0 or 1. Numbers and times are compared by value where both sides can be read;
// otherwise QVariant's own order decides, and after it the text.
int CompareCellValues(const QVariant &a, const QVariant &b, TFieldType t)
{
    TTemporalKind kind;
    if (IsSpreadsheetNumeric(t) || t == ftSingle || t == ftExtended || t == ftLongWord || t == ftShortint || t == ftByte) {
        double x = 0, y = 0;
        if (NumberOf(a, x) && NumberOf(b, y)) {
            const bool nx = std::isnan(x), ny = std::isnan(y);
            // NaN equals NaN and stands above all numbers. The comparison below would answer 1
            // whichever side it is on, and a sort needs a consistent order.
            if (nx || ny)
                return nx == ny ? 0 : (nx ? 1 : -1);
            if (x != y)
                return x < y ? -1 : 1;
            // Equal as doubles: exact decimals may still differ in a digit a double does not hold.
            int exact = 0;
            if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString &&
                CompareDecimalText(a.toString(), b.toString(), exact))
                return exact;
            return 0;
        }
    } else if (IsTemporalField(t, &kind) && (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)) {
        // Looked at before parsing, as these words are no date. "infinity" against a date gives 1,
        // and two equal ends give 0.
        const int ea = EndOf(a), eb = EndOf(b);
        if (ea || eb)
            return Sign(ea - eb);
        TInstant x, y;
        if (InstantOf(a, kind, x) && InstantOf(b, kind, y)) {
            if (x.Seconds != y.Seconds)
                return x.Seconds < y.Seconds ? -1 : 1;
            return Sign(x.Fraction.compare(y.Fraction));
        }
    }
    // Numeric and temporal fields come here too when one side could not be read. Values that
    // QVariant cannot order are compared as text.
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    if (o == QPartialOrdering::Equivalent)
        return 0;
    return Sign(a.toString().compare(b.toString()));
}

// Writes the kind only when it returns true; the pointer may be null when the caller just wants
// the answer.
bool IsTemporalField(TFieldType t, TTemporalKind *kind)
{
    TTemporalKind k;
    switch (t) {
    case ftDate: k = TTemporalKind::Date; break;
    case ftTime: k = TTemporalKind::Time; break;
    case ftDateTime:
    case ftTimeStamp: k = TTemporalKind::Stamp; break;
    default: return false;
    }
    if (kind)
        *kind = k;
    return true;
}

// The locale, point, layouts and pieces are set once by the constructor. The caches change while
// values are being written, so even plain formatting needs the object to itself.
struct TValueText::TPrivate {
    QLocale Locale;
    QByteArray Point;
    QString DateFormat;
    QString TimeFormat; // with the fraction's mark
    // Laid-out dates by day and times by second of the day, made as they come.
    std::unordered_map<qint64, QByteArray> Dates;
    // Matches no date's key, so the first call of Date cannot take the empty LastDate for an
    // answer.
    qint64 LastDay = std::numeric_limits<qint64>::min();
    QByteArray LastDate;
    struct TTimeText {
        QByteArray Text;   // UTF-8, without the mark
        // -1 also marks a second that has not been laid out yet.
        qsizetype At = -1; // where the fraction goes
    };
    // Empty until the first call of Time, then one entry for each second of the day.
    std::vector<TTimeText> Times;
    // The time layout as pieces written straight from the digits, when every piece
    // of it is a number in ASCII digits, an AM/PM word or literal text.
    enum TPieceKind : quint8 { pkText, pkHour24, pkHour12, pkMinute, pkSecond, pkAmPm, pkFraction };
    struct TPiece {
        TPieceKind Kind;
        bool TwoDigits = false;
        QByteArray Text; // pkText; pkAmPm: the AM word (PM in Pm)
        QByteArray Pm;
    };
    std::vector<TPiece> TimePieces; // empty: the locale lays each second out

    // Turns TimeFormat into TimePieces. Each early return leaves the list empty, which sends
    // Render through Time and QLocale instead; the pieces are collected in out and moved at the
    // end, so half a layout is never used.
    void CompileTime()
    {
        TimePieces.clear();
        // The pieces write ASCII digits, so a locale with digits of its own has to lay out its
        // times itself.
        if (Locale.zeroDigit() != QLatin1Char('0'))
            return;
        std::vector<TPiece> out;
        const QString &f = TimeFormat;
        for (qsizetype i = 0; i < f.size();) {
            const QChar c = f[i];
            qsizetype run = 1;
            while (i + run < f.size() && f[i + run] == c)
                ++run;
            if (c == QLatin1Char('\'')) {
                // Quoted text runs to the next quote, and without one the layout is given up. Two
                // quotes in a row enclose nothing and stand for one quote; the fraction's mark
                // becomes a piece of its own.
                const qsizetype end = f.indexOf(QLatin1Char('\''), i + 1);
                if (end < 0)
                    return;
                const QString lit = f.mid(i + 1, end - i - 1);
                if (lit == QString(QChar(FractionMark)))
                    out.push_back({pkFraction, false, {}, {}});
                else if (lit.isEmpty())
                    out.push_back({pkText, false, QByteArray("'"), {}});
                else
                    out.push_back({pkText, false, lit.toUtf8(), {}});
                i = end + 1;
                continue;
            }
            if (c == QLatin1Char('H') || c == QLatin1Char('h') || c == QLatin1Char('m') || c == QLatin1Char('s')) {
                if (run > 2)
                    return;
                const TPieceKind k = c == QLatin1Char('H') ? pkHour24 : c == QLatin1Char('h') ? pkHour12 : c == QLatin1Char('m') ? pkMinute : pkSecond;
                out.push_back({k, run == 2, {}, {}});
            } else if (c == QLatin1Char('A') || c == QLatin1Char('a')) {
                // AP / ap / A / a: the locale's words, upper or lower case.
                if (i + 1 < f.size() && (f[i + 1] == QLatin1Char('P') || f[i + 1] == QLatin1Char('p')))
                    run = 2;
                else if (run > 1)
                    return;
                // The first letter's case decides for both words.
                const bool upper = c == QLatin1Char('A');
                const QString am = Locale.amText(), pm = Locale.pmText();
                out.push_back({pkAmPm, false, (upper ? am.toUpper() : am.toLower()).toUtf8(), (upper ? pm.toUpper() : pm.toLower()).toUtf8()});
            } else if (c.isLetter()) {
                return; // a piece this writer does not know (t, z, ...): the locale writes it
            } else {
                out.push_back({pkText, false, f.mid(i, run).toUtf8(), {}});
            }
            i += run;
        }
        // h is the hour of a day of 24 unless the layout shows AM or PM.
        const bool twelve = std::any_of(out.begin(), out.end(), [](const TPiece &p) { return p.Kind == pkAmPm; });
        // Done after the loop, because the AM/PM word can stand behind the hour. Hour 13 stays 13
        // in "h:mm:ss" and becomes 1 in "h:mm:ss AP".
        for (TPiece &p : out)
            if (p.Kind == pkHour12 && !twelve)
                p.Kind = pkHour24;
        TimePieces = std::move(out);
    }

    // The reference is to LastDate, so it holds until the next call.
    const QByteArray &Date(int y, int m, int d)
    {
        // Months fit in 16 and days in 32, so no two dates share a key: 2024-03-05 gives (2024 *
        // 16 + 3) * 32 + 5 = 1036389.
        const qint64 key = (qint64(y) * 16 + m) * 32 + d;
        if (key == LastDay)
            return LastDate;
        auto it = Dates.find(key);
        if (it == Dates.end()) {
            // Keeps a result with very many different days from growing the cache without limit.
            // LastDate is a copy and survives the clearing.
            if (Dates.size() > 100000)
                Dates.clear();
            it = Dates.emplace(key, Locale.toString(QDate(y, m, d), DateFormat).toUtf8()).first;
        }
        LastDay = key;
        LastDate = it->second;
        return LastDate;
    }
    const TTimeText &Time(int h, int m, int s)
    {
        if (Times.empty())
            Times.resize(86400);
        // The index is the second of the day: 13:05:09 is (13 * 60 + 5) * 60 + 9 = 47109.
        TTimeText &t = Times[size_t((h * 60 + m) * 60 + s)];
        if (t.At < 0) {
            QString text = Locale.toString(QTime(h, m, s), TimeFormat);
            // The mark's place has to be found before the mark is removed; a layout that shows
            // none takes the fraction at its end.
            const qsizetype at = text.indexOf(QChar(FractionMark));
            t.At = at < 0 ? text.size() : at;
            text.remove(QChar(FractionMark));
            // The mark's position counts UTF-16 units; the cache holds UTF-8.
            t.At = text.left(t.At).toUtf8().size();
            t.Text = text.toUtf8();
        }
        return t;
    }
    // Where a layout is written: a line on the stack, or the output itself when the line is too short.
    struct TLineSink {
        char Bytes[256];
        qsizetype Size = 0;
        // Once set, bytes are missing from the line, and Append drops it and renders again into
        // the output.
        bool Over = false;
        void Put(char c)
        {
            if (Size < qsizetype(sizeof Bytes))
                Bytes[Size++] = c;
            else
                Over = true;
        }
        void Put(QByteArrayView v)
        {
            if (Size + v.size() <= qsizetype(sizeof Bytes)) {
                std::memcpy(Bytes + Size, v.data(), size_t(v.size()));
                Size += v.size();
            } else {
                Over = true;
            }
        }
    };
    struct TOutSink {
        QByteArray &Out;
        void Put(char c) { Out += c; }
        void Put(QByteArrayView v) { Out += v; }
    };
    template <class TSink>
    static void PutNumber(TSink &out, int v, bool two)
    {
        // For values from 0 to 99: 5 gives "05" when two digits are asked for and "5" otherwise,
        // while 10 and up show both anyway.
        if (two || v >= 10)
            out.Put(char('0' + v / 10 % 10));
        out.Put(char('0' + v % 10));
    }
    // One template for both sinks, so the second attempt in Append writes the same text as the
    // first. A date stops after its first part, a time skips it and a stamp has both with a space
    // between.
    template <class TSink>
    void Render(TSink &out, const TTemporalText &p, TTemporalKind kind, QByteArrayView fraction, QByteArrayView offset)
    {
        if (kind != TTemporalKind::Time) {
            out.Put(Date(p.Year, p.Month, p.Day));
            if (kind == TTemporalKind::Date)
                return;
            out.Put(' ');
        }
        // Fraction and offset go right behind the seconds, before any AM or PM. The fraction's
        // point is "." whatever the locale, and TemporalInput looks for it in that form.
        auto tail = [&] {
            if (!fraction.isEmpty()) {
                out.Put('.');
                out.Put(fraction);
            }
            out.Put(offset);
        };
        if (!TimePieces.empty()) {
            bool tailDone = false;
            for (const TPiece &piece : TimePieces) {
                switch (piece.Kind) {
                case pkText: out.Put(piece.Text); break;
                case pkHour24: PutNumber(out, p.Hour, piece.TwoDigits); break;
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                case pkHour12: PutNumber(out, p.Hour % 12 == 0 ? 12 : p.Hour % 12, piece.TwoDigits); break;
                case pkMinute: PutNumber(out, p.Minute, piece.TwoDigits); break;
                case pkSecond: PutNumber(out, p.Second, piece.TwoDigits); break;
                case pkAmPm: out.Put(p.Hour < 12 ? piece.Text : piece.Pm); break;
                case pkFraction:
                    tail();
                    tailDone = true;
                    break;
                }
            }
            if (!tailDone)
                tail();
            return;
        }
        // Without pieces the cached text is cut at At, counted in bytes, and the tail goes in
        // between.
        const TTimeText &t = Time(p.Hour, p.Minute, p.Second);
        out.Put(QByteArrayView(t.Text.constData(), t.At));
        tail();
        out.Put(QByteArrayView(t.Text.constData() + t.At, t.Text.size() - t.At));
    }
    // The layout of parsed parts; kind says which parts there are. Quoted: in
    // double quotes, false (nothing written) when the layout holds one itself.
    bool Append(QByteArray &out, const TTemporalText &p, TTemporalKind kind, QByteArrayView fraction, QByteArrayView offset,
                bool quoted = false)
    {
        // The line on the stack saves growing the output piece by piece. Only a layout longer than
        // its 256 bytes is rendered a second time, straight into out.
        TLineSink line;
        if (quoted)
            line.Put('"');
        Render(line, p, kind, fraction, offset);
        if (!line.Over) {
            if (quoted) {
                // The search starts behind the opening quote. Nothing has reached out yet, so
                // there is nothing to take back.
                if (std::memchr(line.Bytes + 1, '"', size_t(line.Size - 1)))
                    return false;
                line.Put('"');
            }
            // Asked again because the closing quote may be the one byte that no longer fitted.
            if (!line.Over) {
                out.append(line.Bytes, line.Size);
                return true;
            }
        }
        // Remembered so that a quote found in the layout can undo all that was added.
        const qsizetype start = out.size();
        TOutSink sink{out};
        if (quoted)
            out += '"';
        Render(sink, p, kind, fraction, offset);
        if (quoted) {
            if (std::memchr(out.constData() + start + 1, '"', size_t(out.size() - start - 1))) {
                out.truncate(start);
                return false;
            }
            out += '"';
        }
        return true;
    }
    // Expects a number in the C form and changes nothing but its point: "12.50" becomes "12,50"
    // where the locale writes a comma.
    void AppendDecimal(QByteArray &out, QByteArrayView s)
    {
        if (Point == ".") {
            out += s;
            return;
        }
        for (const char c : s) {
            if (c == '.')
                out += Point;
            else
                out += c;
        }
    }
    void AppendFloat(QByteArray &out, double v, bool single)
    {
        char buf[64];
        AppendDecimal(out, QByteArrayView(buf, ShortestFloatChars(v, single, buf)));
    }
};

TValueText::TValueText(const QLocale &locale) : TValueText(locale, FullYearDateFormat(locale), LongTimeFormat(locale)) {}

TValueText::TValueText(const QLocale &locale, const QString &dateFormat, const QString &timeFormat) : d(std::make_unique<TPrivate>())
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    d->Locale = l;
    d->Point = l.decimalPoint().toUtf8();
    d->DateFormat = dateFormat;
    // The mark has to be in the layout before CompileTime runs, which reads both TimeFormat and
    // Locale.
    d->TimeFormat = FormatWithMark(timeFormat);
    d->CompileTime();
}

TValueText::~TValueText() = default;

const QLocale &TValueText::Locale() const { return d->Locale; }

const QByteArray &TValueText::DecimalPoint() const { return d->Point; }

// False, with out untouched, when the text has no known shape. The views in p go on without a
// copy, as no other parse comes before they are written.
bool TValueText::AppendTemporal(QByteArray &out, QByteArrayView text, TTemporalKind kind)
{
    TTemporalText p;
    if (!ParseTemporalText(text, kind, p))
        return false;
    d->Append(out, p, kind, p.Fraction, p.Offset);
    return true;
}

// NULL adds nothing. Text from the engine is read by the field type t, while other values go
// mostly by the variant's own type; text that does not fit its field type is written as it came.
void TValueText::AppendText(QByteArray &out, const QVariant &v, TFieldType t)
{
    if (v.isNull() || !v.isValid())
        return;
    const int meta = v.metaType().id();
    TTemporalKind kind;
    if (meta == QMetaType::QString) {
        const QString &s = *static_cast<const QString *>(v.constData());
        if (IsTemporalField(t, &kind)) {
            // The engine's text of a date or time: laid out when it is of a known shape.
            TTemporalText p;
            if (ParseTemporalText(s, kind, p)) {
                // The parts point into a buffer of the parser's: copied before the next parse.
                const QByteArray fraction(p.Fraction.data(), p.Fraction.size()), offset(p.Offset.data(), p.Offset.size());
                d->Append(out, p, kind, fraction, offset);
                return;
            }
            out += s.toUtf8();
            return;
        }
        if (t == ftBoolean) {
            const QString l = s.trimmed().toLower();
            // Other words, and an empty text, count as False.
            out += l == QLatin1String("t") || l == QLatin1String("true") || l == QLatin1String("1") ? "True" : "False";
            return;
        }
        if (IsFloatish(t)) {
            // Exact decimals arrive as text: every digit kept, with the locale's point.
            const QString trimmed = s.trimmed();
            const QByteArray latin = trimmed.toLatin1();
            bool ok = IsPlainDecimal(latin);
            // Spellings such as "1.5e10" are not plain decimals but still numbers, and they too
            // keep their digits as written.
            if (!ok)
                trimmed.toDouble(&ok);
            if (ok) {
                d->AppendDecimal(out, latin);
                return;
            }
            // What Qt refuses but the engine parser accepts is written anew from its numeric
            // value.
            double x = 0;
            if (ParseEngineDouble(latin, x)) {
                d->AppendFloat(out, x, t == ftSingle);
                return;
            }
        }
        out += s.toUtf8();
        return;
    }
    // Comes before the switch so that a Boolean field delivered as an integer also shows a word: 1
    // gives "True".
    if (t == ftBoolean || meta == QMetaType::Bool) {
        out += v.toBool() ? "True" : "False";
        return;
    }
    switch (meta) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        AppendInteger(out, v.toLongLong());
        return;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULongLong:
        out += QByteArray::number(v.toULongLong());
        return;
    case QMetaType::Double:
        // An integer field delivered as a double is written as a whole number: 1e15 gives
        // "1000000000000000", where the float form would be "1e+15".
        if (IsIntegerType(t))
            AppendInteger(out, v.toLongLong());
        else
            d->AppendFloat(out, v.toDouble(), t == ftSingle);
        return;
    case QMetaType::Float:
        // Treated as a single whatever the field type, or the digits of the widened double would
        // show.
        d->AppendFloat(out, v.toDouble(), true);
        return;
    case QMetaType::QDate: {
        const QDate date = v.toDate();
        // An invalid date adds nothing, like NULL; times and time stamps below do the same.
        if (!date.isValid())
            return;
        TTemporalText p;
        date.getDate(&p.Year, &p.Month, &p.Day);
        d->Append(out, p, TTemporalKind::Date, {}, {});
        return;
    }
    case QMetaType::QTime: {
        const QTime time = v.toTime();
        if (!time.isValid())
            return;
        TTemporalText p;
        p.Hour = time.hour();
        p.Minute = time.minute();
        p.Second = time.second();
        d->Append(out, p, TTemporalKind::Time, MsecFraction(time.msec()), {});
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return;
        TTemporalText p;
        dt.date().getDate(&p.Year, &p.Month, &p.Day);
        p.Hour = dt.time().hour();
        p.Minute = dt.time().minute();
        p.Second = dt.time().second();
        // A value that carries an offset of its own says so; a local time has none to tell.
        const QByteArray offset = dt.timeSpec() == Qt::LocalTime ? QByteArray() : OffsetText(dt.offsetFromUtc());
        d->Append(out, p, TTemporalKind::Stamp, MsecFraction(dt.time().msec()), offset);
        return;
    }
    case QMetaType::QByteArray:
        // The bytes go in as they are, not as hex digits.
        out += *static_cast<const QByteArray *>(v.constData());
        return;
    case QMetaType::QUuid:
        out += v.toUuid().toString().toLatin1();
        return;
    default:
        out += v.toString().toUtf8();
    }
}

QString TValueText::Text(const QVariant &v, TFieldType t)
{
    if (v.isNull() || !v.isValid())
        return QString();
    const int meta = v.metaType().id();
    // The common cells need no detour through UTF-8.
    if (meta == QMetaType::QString && t != ftBoolean && !IsFloatish(t) && !IsTemporalField(t))
        return *static_cast<const QString *>(v.constData());
    // Boolean fields are kept out of both shortcuts, since they show a word instead of their
    // stored text or number.
    if ((meta == QMetaType::LongLong || meta == QMetaType::Int) && t != ftBoolean)
        return QString::number(v.toLongLong());
    QByteArray out;
    AppendText(out, v, t);
    return QString::fromUtf8(out);
}

void TValueText::AppendCsv(QByteArray &out, const QVariant &v, TFieldType t)
{
    // Asked before NULL, so a NULL in a binary column reads "<BLOB:0 bytes>" and not an empty
    // cell.
    if (IsBinaryField(t)) {
        out += "\"<BLOB:" + QByteArray::number(BinaryLength(v)) + " bytes>\"";
        return;
    }
    if (v.isNull() || !v.isValid()) {
        // The same as for an empty text, so the two cannot be told apart in the file.
        out += "\"\"";
        return;
    }
    const int meta = v.metaType().id();
    if (meta == QMetaType::QString && t != ftBoolean && !IsFloatish(t) && !IsTemporalField(t)) {
        AppendQuoted(out, *static_cast<const QString *>(v.constData()));
        return;
    }
    if ((meta == QMetaType::LongLong || meta == QMetaType::Int) && t != ftBoolean) {
        out += '"';
        AppendInteger(out, v.toLongLong());
        out += '"';
        return;
    }
    // Cells written earlier are full of quotes, so the search below must begin behind this cell's
    // opening one.
    const qsizetype start = out.size();
    out += '"';
    AppendText(out, v, t);
    // A layout or a text with a quote of its own: written again with the quote doubled.
    if (std::memchr(out.constData() + start + 1, '"', size_t(out.size() - start - 1))) {
        // Copied out before the cut, which would otherwise take the text away with the quote.
        const QByteArray text = out.mid(start + 1);
        out.truncate(start);
        AppendQuoted(out, text.constData(), text.size());
        return;
    }
    out += '"';
}

// Here kind tells how the driver wrote s, and t what the field is. A case either writes a whole
// cell and returns, or breaks with out unchanged; the value then goes through AppendCsv, so both
// ways must give the same text.
void TValueText::AppendCsvFromText(QByteArray &out, QByteArrayView s, TTextCell kind, TFieldType t)
{
    if (IsBinaryField(t)) {
        // Bytea text is longer than the bytes it stands for, so its length is worked out; for the
        // other kinds the size of s is the count.
        const qint64 n = kind == TTextCell::PgBytea ? ByteaLength(s) : qint64(s.size());
        out += "\"<BLOB:" + QByteArray::number(n) + " bytes>\"";
        return;
    }
    switch (kind) {
    case TTextCell::Text:
        if (AppendCsvUtf8(out, s, t))
            return;
        break;
    case TTextCell::Integer:
        if (!s.isEmpty() && t != ftBoolean && s.size() < 20) {
            // The engines write whole numbers as a number prints.
            bool plain = true;
            for (qsizetype i = s[0] == '-' ? 1 : 0; i < s.size() && plain; ++i)
                plain = s[i] >= '0' && s[i] <= '9';
            // A text such as "007" or "-0" would print differently as a number, so it takes the
            // long way; "0" alone passes.
            if (plain && s != "-" && (s.size() == 1 || s[0] != '0') && !s.startsWith("-0")) {
                AppendQuoted(out, s.data(), s.size());
                return;
            }
        }
        break;
    case TTextCell::Decimal:
        if (IsFloatish(t) && IsPlainDecimal(s)) {
            if (d->Point == ".") {
                AppendQuoted(out, s.data(), s.size());
                return;
            }
            out += '"';
            d->AppendDecimal(out, s);
            out += '"';
            return;
        }
        break;
    case TTextCell::Float8:
    case TTextCell::Float4: {
        double x = 0;
        // The number of digits follows the field type, not which of the two cell kinds came in.
        if (IsFloatish(t) && ParseEngineDouble(s, x)) {
            out += '"';
            d->AppendFloat(out, x, t == ftSingle);
            out += '"';
            return;
        }
        break;
    }
    case TTextCell::BoolWord:
        // The first byte alone decides, so "t", "true" and "1" are True and an empty text is
        // False.
        out += !s.isEmpty() && (s[0] == 't' || s[0] == '1') ? QByteArrayView("\"True\"") : QByteArrayView("\"False\"");
        return;
    case TTextCell::Date:
    case TTextCell::Time:
    case TTextCell::Stamp: {
        TTemporalKind k;
        if (!IsTemporalField(t, &k))
            break;
        TTemporalText p;
        // The field's kind k picks the layout. Append also returns false when the layout contains
        // a quote, and the way through AppendCsv then doubles it.
        if (ParseTemporalText(s, k, p) && d->Append(out, p, k, p.Fraction, p.Offset, true))
            return;
        break;
    }
    case TTextCell::Bytes:
    case TTextCell::PgBytea:
    case TTextCell::Bits: break;
    }
    AppendCsv(out, TextCellValue(s, kind), t);
}

// False, with nothing written, for types that need a layout of their own and for bytes that are
// not UTF-8; the caller then has to format the value another way.
bool TValueText::AppendCsvUtf8(QByteArray &out, QByteArrayView s, TFieldType t)
{
    if (t == ftBoolean || IsFloatish(t) || IsTemporalField(t) || IsBinaryField(t) || !IsUtf8(s))
        return false;
    AppendQuoted(out, s.data(), s.size());
    return true;
}

// Turns a typed date or time into text in ISO order, or an empty text when it cannot be read.
// Input that already has a shape the parser knows is returned as typed, merely trimmed.
QString TValueText::TemporalInput(const QString &typed, TTemporalKind kind)
{
    const QString s = typed.trimmed();
    TTemporalText p;
    if (ParseTemporalText(s, kind, p))
        return s;
    // The grid's own layout, as this formatter writes it: the fraction and the
    // offset follow the seconds, which the locale's layout cannot read.
    QString main = s, fraction, offset;
    if (kind != TTemporalKind::Date) {
        static const QRegularExpression tail(QStringLiteral("(:\\d\\d)(\\.\\d+)?([+-]\\d\\d(?::\\d\\d){0,2})?(?!\\d)"));
        QRegularExpressionMatch last;
        for (QRegularExpressionMatchIterator it = tail.globalMatch(main); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Plain ":20" matches as well, but has nothing to take out; the last match with a
            // fraction or an offset counts.
            if (m.hasCaptured(2) || m.hasCaptured(3))
                last = m;
        }
        if (last.hasMatch()) {
            fraction = last.captured(2);
            offset = last.captured(3);
            // The seconds stay and the rest goes: "10:20:30.5+02 AM" leaves "10:20:30 AM" to read,
            // with ".5" and "+02" set aside.
            main.replace(last.capturedStart(0), last.capturedLength(0), last.captured(1));
        }
    }
    const QLocale &l = d->Locale;
    QString timeFormat = d->TimeFormat;
    // The typed text contains no mark, so a layout that still had it would match nothing.
    timeFormat.remove(QStringLiteral("'") + QChar(FractionMark) + QStringLiteral("'"));
    // The year may also be typed with two digits, as the locale's short date writes it: it
    // is taken in the century that puts it nearest to today.
    const QString twoDigits = l.dateFormat(QLocale::ShortFormat);
    auto fixYear = [&](QDate date) {
        // In 2025 a year "24", read as 1924, lies before 1975 and moves to 2024, while "80" stays
        // 1980. An invalid date ends the loop at once.
        const int now = QDate::currentDate().year();
        while (date.isValid() && date.year() < now - 50)
            date = date.addYears(100);
        return date;
    };
    // What was set aside above is put back behind the seconds exactly as typed.
    auto timeText = [&](const QTime &t) { return t.toString(QStringLiteral("HH:mm:ss")) + fraction + offset; };
    switch (kind) {
    case TTemporalKind::Date: {
        QDate date = l.toDate(main, d->DateFormat);
        // The second try makes sense only where the short date has a two-digit year; the full year
        // was tried first, so four typed digits are not moved to another century.
        if (!date.isValid() && twoDigits != d->DateFormat && !twoDigits.contains(QLatin1String("yyyy")))
            date = fixYear(l.toDate(main, twoDigits));
        return date.isValid() ? date.toString(Qt::ISODate) : QString();
    }
    case TTemporalKind::Time: {
        const QTime t = l.toTime(main, timeFormat);
        return t.isValid() ? timeText(t) : QString();
    }
    case TTemporalKind::Stamp: {
        // Date, one space and time, joined the way Render writes them.
        QDateTime dt = l.toDateTime(main, d->DateFormat + QLatin1Char(' ') + timeFormat);
        if (!dt.isValid() && twoDigits != d->DateFormat && !twoDigits.contains(QLatin1String("yyyy"))) {
            dt = l.toDateTime(main, twoDigits + QLatin1Char(' ') + timeFormat);
            dt.setDate(fixYear(dt.date()));
        }
        if (!dt.isValid())
            return QString();
        return dt.date().toString(Qt::ISODate) + QLatin1Char(' ') + timeText(dt.time());
    }
    }
    return QString();
}

bool IsUtf8Text(QByteArrayView s)
{
    return IsUtf8(s);
}

// Has fixed ISO layouts and a "." whatever the locale. The object belongs to the calling thread,
// so the reference must not be handed to another.
TValueText &FileValueText()
{
    thread_local TValueText text(QLocale::c(), QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"));
    return text;
}

// The reference points to an object of its own on the heap, so it survives the vector moving its
// entries. It ends when the entry is pushed out by further locales, so it is to be fetched again
// rather than kept.
TValueText &ValueTextFor(const QLocale &locale)
{
    struct TEntry {
        QLocale Locale;
        std::unique_ptr<TValueText> Text;
    };
    thread_local std::vector<TEntry> entries;
    for (TEntry &e : entries)
        if (e.Locale == locale)
            return *e.Text;
    // The entry added first goes, however recently it was used.
    if (entries.size() >= 4)
        entries.erase(entries.begin());
    entries.push_back({locale, std::make_unique<TValueText>(locale)});
    return *entries.back().Text;
}

} // namespace qv
