// Crash-recovery files of the SQL editor: the text of every modified tab is
// copied into a per-user folder so that it survives an abnormal end.
#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// "qv-recovery-<user id>" under the temporary folder, created with mode 0700
// (and set to it when it exists); empty when it cannot be made private.
QString RecoveryFolder();

// The file of one tab of one editor control of this process:
// "velmora_recovery_<pid>_<editor>_<tab id>.sql".
QString RecoveryFilePath(const QString &editorName, int tabId);

// UTF-8 with byte-order mark, every line followed by CR LF, mode 0600, written
// through a temporary file so that the previous copy survives a failed write;
// false with the system's reason.
bool WriteRecoveryFile(const QString &path, const QString &text, QString *error = nullptr);
// The text with each line followed by a line feed, as the editor holds it; false
// with the system's reason when the file cannot be read to its end.
bool ReadRecoveryFile(const QString &path, QString &text, QString *error = nullptr);

// Files left by processes that no longer run, for the main editor to offer.
QStringList OrphanRecoveryFiles();
// This process's files of one editor control.
QStringList OwnRecoveryFiles(const QString &editorName);

} // namespace qv
