// The locale and the catalogue of Qt's own texts that go with each interface language.
#pragma once

#include <QLocale>
#include <QString>

namespace qv {

// The locale a language shows dates and numbers in (the C locale for an unknown code).
QLocale LanguageLocale(const QString &code);
// The file of Qt's own translations for a language, empty for an unknown code.
QString QtCatalogueFile(const QString &code);

} // namespace qv
