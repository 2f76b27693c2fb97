// The settings file of the i18n layer, which the harnesses do not link: no file,
// so stored secrets use the default pass phrase.
#include "i18n/LanguageManager.h"

namespace qv {

QString ProgramIni()
{
    return QString();
}

QString SettingsFolder()
{
    return QString();
}

} // namespace qv
