// Stored secrets: connection passwords and other secret parameters written to
// definition and project files as "ENC:" + Base64 IV + "." + Base64
// AES-256-CBC cipher text, with the key bound to the logged-in user's session
// key or, while nobody is logged in, to a SecretPassPhrase setting of the
// user's, else to a key the desktop's keyring holds. With none of them a
// secret is kept in clear, and the user is told so: the built-in phrase only
// reads files written under it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace qv {

// Result of a secret conversion: Ok false means Text must not be used.
struct TSecretResult {
    bool Ok = true;
    QString Text;
    QString Error;
    bool InClear = false; // the secret was kept as it is: no key of the user's to encrypt it
};

// The factory default of the SecretPassPhrase setting.
QString DefaultSecretPassPhrase();
// The setting (section "Security" of the program's settings file), default above.
QString SecretPassPhrase();
bool SetSecretPassPhrase(const QString &value);

// Without a provider the key follows the signed-in user's session
// (platform/SessionKey); tests install one to stand for a login: it returns the
// session key, or nullopt for nobody. An empty provider removes it again.
using TSessionKeyProvider = std::function<std::optional<QString>()>;
void SetSessionKeyProvider(TSessionKeyProvider provider);

// The key the desktop's keyring holds for stored secrets, nullopt when no keyring
// answers. The program installs one (platform/Keyring); without it none is asked.
using TKeyringKeySource = std::function<std::optional<QByteArray>()>;
void SetKeyringKeySource(TKeyringKeySource source);

// The 32-byte AES key for the current login state.
QByteArray DeriveSecretKey();
// True when a secret written now is encrypted under a key of the user's (a
// signed-in user's session key, a pass phrase the user set, or the keyring's key).
bool SecretsEncrypted();
// Called whenever a secret is kept in clear for want of such a key (the window
// tells the user); an empty function removes it.
void SetSecretInClearNotice(std::function<void()> notice);
QString Base64Encode(const QByteArray &data);

// Empty text gives empty text; anything else becomes the stored form. Fails
// (Ok false) when the random generator or the cipher fails.
TSecretResult EncryptSecret(const QString &plain);
// Text without the "ENC:" prefix passes unchanged. A prefixed text that is
// damaged or was written under another key fails with Ok false.
TSecretResult DecryptSecret(const QString &stored);
bool IsStoredSecret(const QString &value);

// Without regard to case: names holding "password" or "secret", and Pwd,
// Passwd, ApiKey and OSAuthStr.
bool IsSecretParamName(const QString &name);

// Secret parameters, also secret "Key=Value" parts inside composite values
// such as ODBC connection strings ("DRIVER={x};PWD=...").
TSecretResult EncryptParamValue(const QString &name, const QString &value);
TSecretResult DecryptParamValue(const QString &name, const QString &value);
QString MaskParamValue(const QString &name, const QString &value);
// Whole "Key=Value" lists; the first failure stops and is reported.
std::optional<QStringList> EncryptParamLines(const QStringList &lines, QString *error = nullptr);
std::optional<QStringList> DecryptParamLines(const QStringList &lines, QString *error = nullptr);

} // namespace qv
