// A look into a workspace project file without opening it: its form, its
// workspace document and its connection rows, every secret parameter masked.
// Behind the program's --inspect-project option.
#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

// The text printed for a file's content; false with the reason when the
// content is no project file of either form. Nothing is decrypted.
bool InspectProjectBytes(const QByteArray &bytes, QString *out, QString *error);
bool InspectProjectFile(const QString &path, QString *out, QString *error);

// The option's whole run: prints to the streams and gives the exit code (0 or 1).
int RunInspectProject(const QStringList &arguments);

} // namespace qv
