// Shared by the fuzz harnesses: turning raw input into text, and a check that
// fails loudly (libFuzzer reports an abort as a finding, with the input).
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace qvfuzz {

// Input as UTF-8; invalid bytes become U+FFFD, as a file read by the program would.
inline QString Text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The first byte picks options; the rest is the text.
inline uint8_t TakeByte(const uint8_t *&data, size_t &size)
{
    if (size == 0)
        return 0;
    --size;
    return *data++;
}

[[noreturn]] inline void Fail(const char *what, const QString &detail = QString())
{
    // Control characters as \xNN, so that a NUL does not end the message.
    QString shown;
    for (const QChar c : detail)
        shown += c.unicode() < 0x20 && c != QLatin1Char('\n') ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, shown.toUtf8().constData());
    std::abort();
}

} // namespace qvfuzz
