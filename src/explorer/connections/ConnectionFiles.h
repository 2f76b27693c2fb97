// Stored connection definitions: the "[FireDAC]" + "Key=Value" text of .fdc
// files and of the connection table's PARAMS, its writer (secrets encrypted)
// and its readers, which turn a definition into a connection.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace qv {

class TDBConnection;
class TIniFile;

// The program's own keys, kept off the driver and restored after the open.
extern const QStringList LocalSQLKeys;
bool IsLocalSQLKey(const QString &key);

// "[FireDAC]" followed by the parameter lines, each ended by eol; the line
// "LoginPrompt=False" is left out, every secret value is encrypted and a value
// a line cannot hold is escaped (EscapeIniText). Fails with the reason when a
// secret cannot be encrypted or a line is no Key=Value pair whose key a line
// can hold.
bool BuildDefinitionText(const QStringList &params, QString *text, QString *error, const QString &eol = QStringLiteral("\r\n"));
// Writes a .fdc file (UTF-8, no byte-order mark, mode 0600) through a temporary
// file, so a failed write keeps the previous file; false with the reason.
bool WriteFdcFile(const QString &path, const QStringList &params, QString *error);

// The parameter lines of a PARAMS text: lines trimmed; empty, "#" and "[" lines
// and "LoginPrompt=False" dropped; escaped values decoded.
QStringList ParseParamsText(const QString &text);
// The parameter lines of the first section of a .fdc document, "LoginPrompt=False"
// dropped; false when the document has no section.
bool FdcSectionParams(const TIniFile &ini, QStringList &params);

// An unopened connection from parameter lines: LocalSQL keys left out,
// secret values decrypted. Null with the reason when a secret does not decrypt,
// so it is never sent to a server.
std::unique_ptr<TDBConnection> CreateConnectionFromParams(const QStringList &params, QString *error);
// Opens the connection and puts the LocalSQL keys of params back afterwards.
bool OpenWithLocalSQLKeys(TDBConnection &conn, const QStringList &params, QString *error);

// A check run on the parameters before a connection is opened; false with the reason.
using TOpenProbe = std::function<bool(const QStringList &params, QString *error)>;
// Opens and closes a copy of the connection on a worker thread while busy takes
// no input and the window keeps painting; after a short while the wait shows with
// Cancel, which returns at once. False with the driver's message or the cancel's.
bool ProbeOpenOffThread(QWidget *busy, const QStringList &params, QString *error);
// The same probe without waiting: done gets the driver's message (empty when it opened)
// on the context's thread once the worker ends, and is dropped when the context is gone.
void ProbeOpenAsync(QObject *context, const QStringList &params, std::function<void(const QString &error)> done);

// Reads the first section of a .fdc file and opens it; null with the reason.
std::unique_ptr<TDBConnection> LoadFdcFile(const QString &path, QString *error, const TOpenProbe &probe = {});
// Opens a PARAMS text of the connection table; null with the reason.
std::unique_ptr<TDBConnection> OpenParamsText(const QString &params, QString *error, const TOpenProbe &probe = {});

} // namespace qv
