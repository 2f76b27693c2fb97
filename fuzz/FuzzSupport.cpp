// The settings file and the translator of the i18n layer, which the harnesses
// do not link: no file, so stored secrets use the default pass phrase, and a
// text is its key.
#include "i18n/Langmanager.h"

namespace qv {

QString ProgramIni()
{
    return QString();
}

QString SettingsFolder()
{
    return QString();
}

TLanguageManager::TLanguageManager() = default;

TLanguageManager *TLanguageManager::Instance()
{
    static TLanguageManager manager;
    return &manager;
}

QString TLanguageManager::Translate(const QString &key) const
{
    return key;
}

} // namespace qv
