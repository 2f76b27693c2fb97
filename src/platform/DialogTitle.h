// The title of a box asked for without one: the program's, in the interface's language.
// Apart from the dialogs themselves so that the language manager, which needs only Qt
// Core, can set it.
#pragma once

#include <QString>

namespace qv {

void SetDefaultDialogTitle(const QString &title);
const QString &DefaultDialogTitle();

} // namespace qv
