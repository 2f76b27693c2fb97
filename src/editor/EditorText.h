// Text routines of the SQL editor that need no widget: XML names and markup
// escaping for the result exports, the syntax check, caret position, line
// comment toggle, find and replace, the result filter and the status text.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <QStringList>

namespace qv {

// An XML element name for a result column; never a name that XML forbids.
QString MakeXmlElementName(const QString &fieldName);
// &, < and > as entities, in that order.
QString EscapeMarkup(const QString &text);

// Problems of the quick syntax check: unbalanced parentheses outside
// literals and comments, SELECT without FROM, GROUP BY without aggregates.
QStringList CheckSyntaxProblems(const QString &text);
// The syntax label's text: each problem after a warning sign, two blanks apart.
QString SyntaxLabelText(const QStringList &problems);

struct TCaretPos {
    int Line = 1;
    int Col = 1;
};
TCaretPos CaretLineCol(const QString &text, int caret);

// The lines of a text as the editing surface makes them (a CR LF, a CR, an LF
// and a paragraph separator each end one), in characters: the longest, the first
// and the last of them.
struct TTextShape {
    qsizetype Lines = 1;
    qsizetype Longest = 0;
    qsizetype First = 0;
    qsizetype Last = 0;
};
TTextShape TextShape(QStringView text);

// text with [from, from + length) replaced by with. A short stretch goes in place when no one
// else holds the text: a new text of tens of megabytes costs more in fresh pages than the move
// of its tail. A new one that long is copied by several threads, which take those pages side by
// side; a short one is made from the pieces, never from a copy of the whole text.
QString Spliced(QString text, qsizetype from, qsizetype length, QStringView with);

// How many leading characters of a text a read-only view shows: a view lays its
// text out on the window's thread, each line whole, so it takes up to 10,000
// lines of up to 65,536 characters, 1,048,576 characters in all; the text is cut
// where it passes one of them, never inside a surrogate pair.
inline constexpr qsizetype ViewLines = 10000;
inline constexpr qsizetype ViewLineChars = qsizetype(1) << 16;
inline constexpr qsizetype ViewChars = qsizetype(1) << 20;
qsizetype ViewableLength(QStringView text);
// That start of a text, with a last line of an ellipsis where it was cut.
QString ViewableStart(const QString &text);

// The line comment toggle of the caret's line: the range [Start, End) of the
// line (its line break included) and the text that replaces it.
struct TLineEdit {
    int Start = 0;
    int End = 0;
    QString Replacement;
};
TLineEdit ToggleLineComment(const QString &text, int selStart);

// Next occurrence of find after the selection, wrapping to the start, ignoring
// case; -1 when there is none.
int FindNextOccurrence(const QString &text, const QString &find, int selStart, int selLength);
// Every occurrence replaced, left to right, without searching replaced text.
QString ReplaceAllOccurrences(const QString &text, const QString &find, const QString &replacement);

// The result filter: every text field LIKE '%text%', joined with OR; field
// names quoted for the dialect and the text's apostrophes doubled. Empty when
// there is no text field or no text.
QString BuildResultFilter(const QStringList &textFields, const QString &text, TSQLDialect dialect);

// The connection status line for an open connection.
QString ConnectionStatusText(const QString &driver, const QString &server, const QString &hostName,
                             const QString &database);

} // namespace qv
