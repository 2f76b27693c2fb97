// The program's own fonts: free faces embedded in the resources, so every text and glyph it
// draws renders on a machine with no font installed by hand, with the same metrics everywhere.
#pragma once

#include <QFont>
#include <QStringList>

class QApplication;

namespace qv {

// Registers the embedded faces once (later calls do nothing); false when a face failed to load.
bool LoadUiFonts();

// Resource paths of the embedded face files, in the order they are registered.
QStringList UiFontFiles();

// Family lists: the text face first, then the faces holding symbols, emoji and CJK characters.
QStringList UiFontFamilies();
QStringList MonoFontFamilies();

// pointSize <= 0 keeps the application font's size.
QFont UiFont(int pointSize = 0, bool bold = false);
QFont MonoFont(int pointSize = 0);

// Loads the faces, makes UiFont the application font and maps the family names written in
// the code ("Segoe UI", "Tahoma", "Courier New"...) onto the embedded faces.
void ApplyUiFont(QApplication &app);

} // namespace qv
