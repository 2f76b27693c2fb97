#include "i18n/InfoNotesMultiLingua.h"

namespace qv {

TNoteInfo::TNoteInfo(QObject *owner) : QObject(owner) {}

TNoteInfo::~TNoteInfo() = default;

void TNoteInfo::Assign(QStringList &own, const QStringList *lines)
{
    // Assign in place: the list object itself is never replaced.
    if (!lines) {
        own.clear();
        return;
    }
    if (lines == &own)
        return;
    own.clear();
    own.reserve(lines->size());
    for (const QString &l : *lines)
        own.append(l);
}

} // namespace qv
