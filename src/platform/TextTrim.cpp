/*
 * Moves indexes inward past low characters and copies what remains once; line breaks are rewritten
 * in one forward scan.
 */
#include "platform/TextTrim.h"

namespace qv {

namespace {
bool IsLow(QChar c) { return c.unicode() <= 0x20; }
} // namespace

QString TrimControl(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && IsLow(text[b]))
        ++b;
    // Stopping at b leaves an all-blank text empty.
    while (e > b && IsLow(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

QString TrimRightControl(const QString &text)
{
    qsizetype e = text.size();
    while (e > 0 && IsLow(text[e - 1]))
        --e;
    return text.left(e);
}

QString BrokenLines(QStringView text, QStringView lineBreak)
{
    QString out;
    out.reserve(text.size() + text.size() / 16 + 2);
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        out.append(text.mid(start, i - start));
        out.append(lineBreak);
        // CR LF is one break: without this skip, "a\r\nb" would gain an empty line.
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // After a final break start equals n, so "a\n" gets no second break and empty text stays
    // empty.
    if (start < n) {
        out.append(text.mid(start));
        out.append(lineBreak);
    }
    return out;
}

} // namespace qv
