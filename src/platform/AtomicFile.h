// Whole-file writes that either replace the file or leave it as it was.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace qv {

// Writes data to a temporary file beside path and renames it over path. On any
// failure (a full disk, no permission) the previous file stays untouched and
// error gets the system's reason. Permissions other than none are set on the
// new file before the data goes in.
bool WriteFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr,
                         QFileDevice::Permissions permissions = {});

} // namespace qv
