// The one dark visual style of the application: palette and style sheet,
// applied in main before the first window is created.
#pragma once

class QApplication;
class QWidget;
class QFont;

namespace qv {

void ApplyDarkStyle(QApplication &app);
// Gives a dialog built in code the shared dark dialog palette.
void ApplyDialogPalette(QWidget *w);
// A monospaced font for code.
QFont CodeFont(int pointSize = 10);

} // namespace qv
