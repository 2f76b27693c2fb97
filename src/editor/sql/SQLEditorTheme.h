// The SQL editor's colour record: 20 colour values (0xBBGGRR) for the surface,
// syntax classes, gutter, tab strip and completion popup, with a dark and a
// light set.
#pragma once

#include "platform/Colors.h"

namespace qv {

struct TSQLEditorTheme {
    TColor Background = 0x181412;
    TColor Text = 0xC8D0D4;
    TColor Keyword = 0xD69C56;
    TColor DataType = 0xB0C94E;
    TColor Function = 0xAADCDC;
    TColor String = 0x7891CE;
    TColor Comment = 0x55996A;
    TColor Number = 0xA8CEB5;
    TColor Reserved1 = 0xD4D4D4;
    TColor GutterBackground = 0x24201E;
    TColor GutterText = 0x695F5A;
    TColor GutterBorder = 0x3E3632;
    TColor TabActive = 0x24201E;
    TColor TabStrip = 0x1A1614;
    TColor TabText = 0xC8D0D4;
    TColor TabBorder = 0x3E3632;
    TColor PopupBackground = 0x262525;
    TColor PopupText = 0xC8D0D4;
    TColor Reserved2 = 0x714709;
    TColor Reserved3 = 0x5A5050;

    static TSQLEditorTheme Dark() { return {}; }
    static TSQLEditorTheme Light()
    {
        return {0xFFFFFF, 0x000000, 0xFF0000, 0x808000, 0x004080, 0x1515A3, 0x008000,
                0x588609, 0x000000, 0xF0F0F0, 0x808080, 0xC8C8C8, 0xFFFFFF, 0xF0F0F0,
                0x000000, 0xC8C8C8, 0xFAFAFA, 0x000000, 0xD77800, 0xC8B4B4};
    }
    bool operator==(const TSQLEditorTheme &) const = default;
};

} // namespace qv
