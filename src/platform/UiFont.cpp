/*
 * Registers the embedded font faces with Qt and builds fonts from family lists that start with a
 * text face and fall back to the glyph faces. ApplyUiFont ties it together: it loads the faces,
 * redirects older family names to them, then sets the application font. UiFont and MonoFont start
 * from that application font, so their default size follows it.
 */
#include "platform/UiFont.h"

#include <QApplication>
#include <QFontDatabase>

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void InitFontResources() { Q_INIT_RESOURCE(fonts); }

namespace qv {

namespace {

const char *const FontFiles[] = {
    "VelmoraSans-Regular.ttf", "VelmoraSans-Bold.ttf",          "VelmoraMono-Regular.ttf",
    "VelmoraMono-Bold.ttf",    "VelmoraSymbols-Regular.ttf",    "VelmoraSymbolsTwo-Regular.ttf",
    "VelmoraMath-Regular.ttf", "VelmoraEmoji-Regular.ttf",      "VelmoraCJK-Regular.ttf",
};

// Faces that only add what the text faces lack; their order decides which one draws a
// character held by more than one.
QStringList GlyphFamilies()
{
    return {QStringLiteral("Velmora Symbols"), QStringLiteral("Velmora Symbols Two"), QStringLiteral("Velmora Math"),
            QStringLiteral("Velmora Emoji"), QStringLiteral("Velmora CJK")};
}

// Family names the code and the saved settings carry from the program's first platform.
const char *const ProportionalNames[] = {"Segoe UI", "Segoe UI Symbol", "Segoe UI Emoji", "Tahoma", "Arial",
                                         "MS Shell Dlg 2", "Verdana"};
const char *const MonospaceNames[] = {"Courier New", "Cascadia Code", "Consolas", "Lucida Console"};

} // namespace

QStringList UiFontFiles()
{
    InitFontResources();
    QStringList paths;
    for (const char *file : FontFiles)
        paths << QStringLiteral(":/fonts/") + QLatin1String(file);
    return paths;
}

bool LoadUiFonts()
{
    // The static initializer runs once, so later calls return the first result and a failed face
    // is not retried. The loop goes on past a failure, so the remaining faces still get
    // registered.
    static const bool loaded = [] {
        bool ok = true;
        for (const QString &path : UiFontFiles())
            if (QFontDatabase::addApplicationFont(path) < 0) {
                qWarning("Embedded font %s did not load", qPrintable(path));
                ok = false;
            }
        return ok;
    }();
    return loaded;
}

QStringList UiFontFamilies() { return QStringList{QStringLiteral("Velmora Sans")} + GlyphFamilies(); }

QStringList MonoFontFamilies() { return QStringList{QStringLiteral("Velmora Mono")} + GlyphFamilies(); }

QFont UiFont(int pointSize, bool bold)
{
    QFont f = QApplication::font();
    f.setFamilies(UiFontFamilies());
    // With an application font of 9 points, 0 leaves 9 and 12 replaces it.
    if (pointSize > 0)
        f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

QFont MonoFont(int pointSize)
{
    QFont f = QApplication::font();
    f.setFamilies(MonoFontFamilies());
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    if (pointSize > 0)
        f.setPointSize(pointSize);
    // Clears any bold inherited from the application font.
    f.setBold(false);
    return f;
}

void ApplyUiFont(QApplication &app)
{
    LoadUiFonts();
    // insertSubstitutions skips names already in a family's list, so a repeated call adds no
    // duplicates.
    for (const char *name : ProportionalNames)
        QFont::insertSubstitutions(QLatin1String(name), UiFontFamilies());
    for (const char *name : MonospaceNames)
        QFont::insertSubstitutions(QLatin1String(name), MonoFontFamilies());
    // Changes only the families of a copy, so the application font's size and weight carry over.
    QFont f = app.font();
    f.setFamilies(UiFontFamilies());
    app.setFont(f);
}

} // namespace qv
