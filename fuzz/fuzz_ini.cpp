// The settings reader on any bytes, and the writer's promise: a value written under
// a name it accepts reads back exactly.
#include "FuzzSupport.h"
#include "platform/IniFile.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // A file name whose folder does not exist: every save fails at once, touching nothing.
    TIniFile ini = TIniFile::FromBytes(bytes, QStringLiteral("/nonexistent-qv-fuzz/settings.ini"));
    for (const QString &section : ini.ReadSections()) {
        for (const QString &key : ini.ReadSection(section))
            (void)ini.ReadString(section, key, QString());
        (void)ini.ReadSectionValues(section);
    }

    // The input also gives a section, a key and a value, split at the first two NULs.
    const QString text = qvfuzz::Text(data, size);
    const QStringList parts = text.split(QChar(0));
    const QString section = parts.value(0), key = parts.value(1, QStringLiteral("k"));
    const QString value = parts.size() > 2 ? parts.mid(2).join(QChar(0)) : text;
    for (const QStringView specials : {QStringView(), QStringView(u";")})
        for (const bool trailingBlank : {true, false})
            if (UnescapeIniText(EscapeIniText(value, specials, trailingBlank), specials, trailingBlank) != value)
                qvfuzz::Fail("escaped text does not come back", value);
    if (!IniNameProblem(section, false).isEmpty() || !IniNameProblem(key, true).isEmpty())
        return 0;
    ini.WriteString(section, key, value); // no file: the save fails, the document holds the value
    const TIniFile back = TIniFile::FromBytes(ini.ToBytes());
    if (back.ReadString(section, key, QStringLiteral("<missing>")) != value)
        qvfuzz::Fail("a written value reads back otherwise", value);
    return 0;
}
