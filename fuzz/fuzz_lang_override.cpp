// Language override files (lang_<code>.json) of any text merged into a table
// of their own, then looked up by every key they gave.
#include "FuzzSupport.h"
#include "i18n/LanguageManager.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TLanguageManager *m = TLanguageManager::Instance();
    const QString language = QStringLiteral("fuzz");
    m->MergeOverrideText(language, qvfuzz::Text(data, size));
    const TLanguageManager::TTable table = m->Tables[language];
    const QString previous = m->CurrentLanguage;
    m->CurrentLanguage = language;
    for (const auto &[key, text] : table)
        if (m->Translate(key) != text)
            qvfuzz::Fail("an override text is not what its key gives", key);
    m->CurrentLanguage = previous;
    m->Tables.erase(language);
    return 0;
}
