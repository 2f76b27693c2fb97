// Password hashing of the users layer: salts, the salted iterated SHA-256 hash
// kept in users.json, and the wrapping of each user's stored-secret key under a
// key derived from the password, so that the secret key survives password changes.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace qv {

// 32 lower-case hexadecimal digits from 16 random bytes; nullopt when the
// random generator fails (never a fixed or all-zero salt).
std::optional<QString> GenerateSalt();
// The password followed by the salt, hashed 10000 times over the UTF-8 text of
// the previous round's lower-case hexadecimal digest: 64 lower-case digits.
QString HashPassword(const QString &password, const QString &salt);
// Exact, case-sensitive comparison with the stored hash text, in constant time.
bool VerifyPassword(const QString &password, const QString &salt, const QString &storedHash);

// Random bytes for salts, ids and keys. Tests replace the source to see how a
// failing generator is handled; an empty source restores the system generator.
using TRandomSource = std::function<std::optional<QByteArray>(int count)>;
void SetRandomSource(TRandomSource source);
std::optional<QByteArray> AuthRandomBytes(int count);
// 2 * count lower-case hexadecimal digits, nullopt on a generator failure.
std::optional<QString> RandomHex(int count);

// A session key (64 lower-case hexadecimal digits) encrypted under the key
// that HashPassword(password, keySalt) gives: Base64 IV "." Base64 cipher text.
std::optional<QString> WrapSessionKey(const QString &sessionKey, const QString &password, const QString &keySalt);
// nullopt when the text is damaged or was wrapped under another password.
std::optional<QString> UnwrapSessionKey(const QString &wrapped, const QString &password, const QString &keySalt);

} // namespace qv
