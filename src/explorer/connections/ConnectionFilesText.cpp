/*
 * Converts between parameter lines and their stored text. Writing checks each line, encrypts the
 * secrets and then escapes the values; reading undoes only the escaping and leaves decryption to
 * CreateConnectionFromParams. WriteFdcFile builds the whole text before it touches the file, so a
 * refused parameter leaves the old file as it was.
 */
#include "explorer/connections/ConnectionFiles.h"

#include "explorer/connections/StoredSecrets.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"

namespace qv {

static bool IsLoginPromptOff(const QString &line)
{
    // Case and outer blanks are ignored, but "LoginPrompt = False" with blanks around the sign
    // does not match.
    return line.trimmed().toUpper() == QLatin1String("LOGINPROMPT=FALSE");
}

bool BuildDefinitionText(const QStringList &params, QString *text, QString *error, const QString &eol)
{
    QStringList lines;
    for (const QString &line : params) {
        if (IsLoginPromptOff(line))
            continue;
        // A line of the text holds one Key=Value pair; a name it cannot hold is refused, not mangled.
        const int eq = line.indexOf(QLatin1Char('='));
        const QString problem = eq < 0 ? QStringLiteral("A parameter needs the form Key=Value")
                                       : IniNameProblem(line.left(eq), true);
        if (!problem.isEmpty()) {
            if (error)
                *error = problem;
            return false;
        }
        lines << line;
    }
    // Encryption comes before escaping, so readers must unescape first and decrypt second. On
    // failure the caller's text is left unchanged.
    const std::optional<QStringList> stored = EncryptParamLines(lines, error);
    if (!stored)
        return false;
    QString out = QStringLiteral("[FireDAC]") + eol;
    for (const QString &line : *stored) {
        const int eq = line.indexOf(QLatin1Char('='));
        out += line.left(eq + 1) + EscapeIniText(line.mid(eq + 1)) + eol;
    }
    *text = out;
    return true;
}

bool WriteFdcFile(const QString &path, const QStringList &params, QString *error)
{
    QString text;
    if (!BuildDefinitionText(params, &text, error))
        return false;
    // The file names a server and its login: only its owner reads it.
    return WriteFileAtomically(path, text.toUtf8(), error, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QStringList ParseParamsText(const QString &text)
{
    QStringList out;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return left by splitting CRLF text at the line feed.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('[')) || IsLoginPromptOff(line))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // The value is decoded after the trim, so blanks or line breaks that were stored escaped
        // are not cut off.
        out << (eq < 0 ? line : line.left(eq + 1) + UnescapeIniText(line.mid(eq + 1)));
    }
    return out;
}

bool FdcSectionParams(const TIniFile &ini, QStringList &params)
{
    QStringList sections = ini.ReadSections();
    sections.removeAll(QString()); // lines before any header belong to no section
    if (sections.isEmpty())
        return false;
    // Cleared only once a section is found; a false return leaves the caller's list as it was.
    params.clear();
    for (const QString &line : ini.ReadSectionValues(sections.first()))
        if (!IsLoginPromptOff(line))
            params << line;
    return true;
}

} // namespace qv
