// Colour values as the application's colour tables write them: 0xBBGGRR, blue
// in the high byte. Every fixed colour goes through TColorToQColor so the
// numbers in the code read the same as in the colour tables.
#pragma once

#include <QColor>
#include <cstdint>

namespace qv {

using TColor = std::uint32_t;

constexpr QRgb TColorToRgb(TColor c)
{
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

inline QColor TColorToQColor(TColor c) { return QColor::fromRgb(TColorToRgb(c)); }

constexpr TColor QColorToTColor(QRgb rgb)
{
    return ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

// The eight colours of connection groups (explorer slots, editor tab groups,
// builder query groups), taken by group id AND 7.
inline constexpr TColor ConnectionPalette[8] = {0xE07030, 0x3080E0, 0x30A060, 0x6070CC,
                                                0xCC6030, 0xE05050, 0xA030C0, 0x30C0C0};
constexpr TColor ConnectionPaletteColour(int group) { return ConnectionPalette[(group < 0 ? 0 : group) & 7]; }

// The shared dark palette of dialogs built in code.
namespace DialogPalette {
constexpr TColor Panel = 0x161B22;
constexpr TColor Edit = 0x0D1117;
constexpr TColor Text = 0xC9D1D9;
constexpr TColor SecondaryText = 0x8090A0;
constexpr TColor SecondaryTextTools = 0x808898; // compare, chart and AI dialogs
} // namespace DialogPalette

} // namespace qv
