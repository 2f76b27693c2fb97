#include "i18n/LangTables.h"

namespace qv::lang {

// Placeholder order until the tables land: only the program name.
void BuildAll(TTableBuilder &b)
{
    b.Add(QStringLiteral("it"), QStringLiteral("app.name"), QStringLiteral("Velmora"));
    b.Copy(QStringLiteral("it"), QStringLiteral("en"));
    for (const char *l : {"ru", "de", "fr", "es", "pt", "zh", "ja"})
        b.Copy(QStringLiteral("en"), QString::fromLatin1(l));
}

} // namespace qv::lang
