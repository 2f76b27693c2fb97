// The body of a JSON string: what goes between its quotes.
#pragma once

#include <QString>

namespace qv {

// TAB, LF, CR, quote and backslash by their short escapes, every other control character as
// \u00XX, the rest unchanged. One pass to measure and one to write: linear in the text, one
// allocation, none at all when nothing needs escaping (the text comes back shared).
QString JsonEscape(const QString &text);

} // namespace qv
