/*
 * Writes the builder's text files with a byte-order mark and CR LF line ends, and reads them back
 * without the mark.
 */
#include "querybuilder/documents/QBTextFile.h"

#include "platform/AtomicFile.h"


namespace qv {

bool WriteBuilderTextFile(const QString &path, const QString &text, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no file name given");
        return false;
    }
    QString lines = text;
    lines.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    lines.append(QLatin1String("\r\n"));
    QByteArray bytes("\xEF\xBB\xBF");
    bytes.append(lines.toUtf8());

    return WriteFileAtomically(path, bytes, error);
}

bool ReadBuilderTextFile(const QString &path, QString &text, QString *error)
{
    QByteArray bytes;
    if (!ReadFileWhole(path, bytes, error))
        return false;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Line ends stay as stored: a text "a" that was written comes back as "a" followed by CR LF.
    text = QString::fromUtf8(bytes);
    return true;
}

} // namespace qv
