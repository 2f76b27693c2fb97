// Where the program's files live: the per-user data folder, the temporary
// folder and the program's own folder.
#pragma once

#include <QDateTime>
#include <QString>

namespace qv {

// APPDATA when set, else the user's configuration folder.
QString AppDataFolder();
// TEMP, then TMP, then the system temporary folder.
QString TempFolder();
// The folder of the running executable.
QString ProgramFolder();
// Where new connection files are written: below APPDATA when that is set (tests
// point it at a scratch folder), else the per-user data folder
// (QStandardPaths::AppDataLocation). Files next to the program are still read.
QString UserConnectionsFolder();
// Joins path parts with "/", turning any "\" inside them into "/".
QString JoinPath(std::initializer_list<QString> parts);
// Creates the folder and its missing parents; true when it exists afterwards.
bool ForceDirectories(const QString &folder);
// The same for the program's own folders, which hold password hashes, keys and
// connection files: what it creates is readable by the user alone (0700).
bool ForcePrivateDirectories(const QString &folder);
// Where a file that cannot be read is kept aside: path.damaged-<date-time>,
// with a number added when that name is taken.
QString DamagedFileName(const QString &path, const QDateTime &when = QDateTime::currentDateTime());

} // namespace qv
