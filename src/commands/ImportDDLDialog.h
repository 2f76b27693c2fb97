// The dialog into which the user pastes CREATE TABLE text for the designer.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <optional>

class QWidget;

namespace qv {

// True with the pasted text when the user chose Import and the text is not blank. dialect is the
// dialect the text is written in: offered first, and the user's choice on return (none: unknown,
// every engine's forms are read).
bool AskImportDDLText(QWidget *owner, QString &text, std::optional<TSQLDialect> &dialect);

} // namespace qv
