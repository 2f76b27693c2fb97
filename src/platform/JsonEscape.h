// The body of a JSON string: what goes between its quotes.
#pragma once

#include <QString>

namespace qv {

// TAB, LF, CR, quote and backslash by their short escapes, every other control character as
// \u00XX, the rest unchanged. One pass to measure and one to write: linear in the text, one
// allocation, none at all when nothing needs escaping (the text comes back shared).
QString JsonEscape(const QString &text);

// The forms a file format fixes for its own bytes, as options of the one escape.
enum TJsonEscapeOption : unsigned {
    jeSolidus = 1u << 0,          // '/' as \/ (the users file)
    jeShortControls = 1u << 1,    // backspace and form feed as \b and \f (the users file)
    jeCrLfAsOneBreak = 1u << 2,   // CR LF as one \n (exports)
    jeRawControls = 1u << 3,      // control characters other than LF and CR as they are
    jeRawCarriageReturn = 1u << 4 // CR as it is
};
QString JsonEscape(const QString &text, unsigned options);

} // namespace qv
