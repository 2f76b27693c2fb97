// A script file is bytes. Its text is read as UTF-8, and a byte that is not
// part of a UTF-8 sequence (binary values in a dump written without hex, text
// in another encoding) is kept as a character of its own, so the bytes can be
// sent as they stand or refused with their place, never replaced.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace qv {

// The bytes as text: UTF-8 decoded, every byte outside a valid sequence kept
// as one character of its own (U+DC00 + the byte, a lone surrogate that no
// valid UTF-8 decodes to), so ScriptTextBytes gives back the same bytes.
QString ScriptTextFromBytes(QByteArrayView bytes);
// The bytes of a text read by ScriptTextFromBytes: UTF-8, the kept bytes as they were.
QByteArray ScriptTextBytes(QStringView text);
// The same bytes in out, whose room is kept from one call to the next: a run
// of many small statements allocates nothing for them.
void ScriptTextBytes(QStringView text, QByteArray &out);
// Whether the text holds a byte kept by ScriptTextFromBytes.
bool HoldsRawBytes(QStringView text);
// The offset of the first kept byte, -1 when there is none.
qsizetype FirstRawByte(QStringView text);

// A place in a text: 1-based line and column (in characters). Line ends are
// LF, CR LF or a lone CR, as the script splitter counts them.
struct TTextPlace {
    int Line = 1;
    int Column = 1;
};
// The place of offset in text, the first character being at firstLine, firstColumn.
TTextPlace PlaceInText(QStringView text, qsizetype offset, int firstLine = 1, int firstColumn = 1);

} // namespace qv
