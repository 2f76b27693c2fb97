// Connection definitions: a .fdc file and a PARAMS text of any bytes are read, and
// parameter lines the writer accepts come back exactly from both forms.
#include "FuzzSupport.h"
#include "explorer/connections/ConnectionFiles.h"
#include "explorer/connections/StoredSecrets.h"
#include "platform/IniFile.h"

#include <QSet>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList fromFile;
    if (FdcSectionParams(TIniFile::FromBytes(bytes), fromFile))
        (void)DecryptParamLines(fromFile);
    const QString text = qvfuzz::Text(data, size);
    (void)DecryptParamLines(ParseParamsText(text));

    // The input as parameter lines, one per NUL-separated piece.
    const QStringList params = text.split(QChar(0));
    QString written, error;
    if (!BuildDefinitionText(params, &written, &error)) {
        if (error.isEmpty())
            qvfuzz::Fail("a refused definition without a reason");
        return 0;
    }
    QStringList expected;
    QSet<QString> keys;
    bool uniqueKeys = true;
    for (const QString &line : params) {
        if (line.trimmed().compare(QLatin1String("LoginPrompt=False"), Qt::CaseInsensitive) == 0)
            continue;
        expected << line;
        const QString key = line.left(line.indexOf(QLatin1Char('='))).toLower();
        uniqueKeys = uniqueKeys && !keys.contains(key);
        keys.insert(key);
    }
    const std::optional<QStringList> viaText = DecryptParamLines(ParseParamsText(written), &error);
    if (!viaText || *viaText != expected)
        qvfuzz::Fail("a PARAMS text does not give its lines back", written);
    // The .fdc reader keeps one value per key, as every ini reader does.
    QStringList viaFile;
    if (!uniqueKeys)
        return 0;
    if (!FdcSectionParams(TIniFile::FromBytes(written.toUtf8()), viaFile))
        qvfuzz::Fail("a written definition has no section", written);
    const std::optional<QStringList> decrypted = DecryptParamLines(viaFile, &error);
    if (!decrypted || *decrypted != expected)
        qvfuzz::Fail("a .fdc file does not give its lines back", written);
    return 0;
}
