// Text files of the diagram exports: UTF-8 with a byte-order mark, every line ended by CR LF.
#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

// The file bytes: the text cut into lines at LF, CR and CR LF (a break at the very end
// starts no further line), each line followed by CR LF.
QByteArray CrLfFileBytes(const QString &text);
// Writes those bytes through a temporary file; false with the reason.
bool WriteCrLfTextFile(const QString &path, const QString &text, QString *error = nullptr);

} // namespace qv
