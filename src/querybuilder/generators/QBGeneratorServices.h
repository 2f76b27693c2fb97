// Connects the canvas's toolbar buttons and keys to the generators and their dialogs.
#pragma once

namespace qv {

class TOstrivel;

void InstallGeneratorServices(TOstrivel &builder);
// The toolbar's DDL Script window: the script goes to the clipboard and is shown.
void ShowDDLScriptWindow(TOstrivel &builder);
// The toolbar's Export Diagram dialog: a format, then a file name.
void ShowExportDiagramDialog(TOstrivel &builder);

} // namespace qv
