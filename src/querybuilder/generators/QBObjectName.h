// The check of a name typed for a table or field of the diagram.
#pragma once

#include <QString>

namespace qv {

// Empty when the name may serve as a table or field name, else the reason (fixed English).
QString ValidateObjectName(const QString &name);

} // namespace qv
