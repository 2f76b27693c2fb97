// The dialog into which the user pastes CREATE TABLE text for the designer.
#pragma once

#include <QString>

class QWidget;

namespace qv {

// True with the pasted text when the user chose Import and the text is not blank.
bool AskImportDDLText(QWidget *owner, QString &text);

} // namespace qv
