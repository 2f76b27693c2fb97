// Where a failed statement went wrong, read from the engine's message. Each engine
// counts from the start of the text it was sent and in its own units: a caret under
// an excerpt in display columns, a column in bytes, the quoted rest of the text, or
// only the name it did not know. The place comes back in the editor's numbering,
// with the message rewritten to it and an excerpt whose caret stands under the
// character in a fixed-pitch font.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>

namespace qv {

struct TErrorPlace {
    int Line = 0;    // 1-based line in the editor's text; 0 when the message tells no place
    int Column = -1; // 0-based character in that line; -1 when only the line is known
    QString Text;    // the message in the editor's numbering; the message as it came without a place
    bool HasCaret = false; // Text ends with an excerpt line and a caret line under it
};

// statement: the text as sent, without what the runner put around it; its first
// character stands at originLine (1-based) and originColumn (0-based) of the editor.
// linePrefix: the label of the excerpt line, with one %d for the line number.
TErrorPlace PlaceStatementError(const QString &message, const QString &statement, int originLine, int originColumn,
                                TSQLDialect dialect, const QString &linePrefix);

// The label of the excerpt line in the interface's language ("Line %d: ").
QString ErrorLinePrefix();

// Columns a fixed-pitch font gives the text: two for East Asian wide characters,
// none for combining marks, one for the others.
int DisplayWidth(QStringView text);

} // namespace qv
