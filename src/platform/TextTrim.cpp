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

} // namespace qv
