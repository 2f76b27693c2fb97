/*
 * Turns text with any mix of line breaks into the bytes of an export file and hands them to the
 * atomic writer.
 */
#include "querybuilder/generators/QBLineFile.h"

#include "platform/AtomicFile.h"

namespace qv {

QByteArray CrLfFileBytes(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16 + 2);
    const int n = int(text.size());
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        out += QStringView(text).mid(start, i - start);
        out += QLatin1String("\r\n");
        // Takes CR LF as one break: in "a\r\nb" the CR at 1 skips the LF, and the next line starts
        // at 3.
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Ends an unterminated last line; empty text yields the byte-order mark alone.
    if (start < n) {
        out += QStringView(text).mid(start);
        out += QLatin1String("\r\n");
    }
    QByteArray bytes("\xEF\xBB\xBF");
    bytes.append(out.toUtf8());
    return bytes;
}

bool WriteCrLfTextFile(const QString &path, const QString &text, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no file name given");
        return false;
    }
    return WriteFileAtomically(path, CrLfFileBytes(text), error);
}

} // namespace qv
