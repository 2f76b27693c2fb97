#include "auth/PasswordHash.h"

#include "platform/Crypto.h"

#include <QCryptographicHash>
#include <openssl/crypto.h>

namespace qv {

namespace {

constexpr int HashRounds = 10000;
constexpr int SessionKeyLength = 64;

TRandomSource &RandomSource()
{
    static TRandomSource source;
    return source;
}

bool IsLowerHex(const QByteArray &text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// The 32 raw bytes behind the hexadecimal hash: the AES key of a wrapped session key.
QByteArray WrapKey(const QString &password, const QString &keySalt)
{
    return QByteArray::fromHex(HashPassword(password, keySalt).toLatin1());
}

} // namespace

void SetRandomSource(TRandomSource source)
{
    RandomSource() = std::move(source);
}

std::optional<QByteArray> AuthRandomBytes(int count)
{
    std::optional<QByteArray> bytes = RandomSource() ? RandomSource()(count) : RandomBytes(count);
    if (!bytes || bytes->size() != count)
        return std::nullopt;
    return bytes;
}

std::optional<QString> RandomHex(int count)
{
    const std::optional<QByteArray> bytes = AuthRandomBytes(count);
    if (!bytes)
        return std::nullopt;
    return QString::fromLatin1(bytes->toHex());
}

std::optional<QString> GenerateSalt()
{
    return RandomHex(16);
}

QString HashPassword(const QString &password, const QString &salt)
{
    QByteArray text = (password + salt).toUtf8();
    for (int i = 0; i < HashRounds; ++i)
        text = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(text);
}

bool VerifyPassword(const QString &password, const QString &salt, const QString &storedHash)
{
    // In constant time: how long a comparison takes says nothing of how much of the hash matched.
    const QByteArray computed = HashPassword(password, salt).toUtf8();
    const QByteArray stored = storedHash.toUtf8();
    return computed.size() == stored.size() && CRYPTO_memcmp(computed.constData(), stored.constData(), size_t(stored.size())) == 0;
}

std::optional<QString> WrapSessionKey(const QString &sessionKey, const QString &password, const QString &keySalt)
{
    QByteArray plain = sessionKey.toLatin1();
    if (plain.size() != SessionKeyLength || !IsLowerHex(plain))
        return std::nullopt;
    const std::optional<QByteArray> iv = AuthRandomBytes(16);
    if (!iv)
        return std::nullopt;
    plain.append(QByteArray(16, char(16))); // a whole block of padding
    const std::optional<QByteArray> cipher = Aes256CbcEncryptRaw(WrapKey(password, keySalt), *iv, plain);
    if (!cipher)
        return std::nullopt;
    return QString::fromLatin1(iv->toBase64()) + QLatin1Char('.') + QString::fromLatin1(cipher->toBase64());
}

std::optional<QString> UnwrapSessionKey(const QString &wrapped, const QString &password, const QString &keySalt)
{
    const int dot = wrapped.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    const auto iv = QByteArray::fromBase64Encoding(wrapped.left(dot).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto cipher = QByteArray::fromBase64Encoding(wrapped.mid(dot + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!iv || !cipher || iv.decoded.size() != 16 || cipher.decoded.size() != SessionKeyLength + 16)
        return std::nullopt;
    const std::optional<QByteArray> plain = Aes256CbcDecryptRaw(WrapKey(password, keySalt), iv.decoded, cipher.decoded);
    if (!plain)
        return std::nullopt;
    // A wrong key leaves garbage: the padding block and the digits tell it apart.
    const QByteArray key = plain->left(SessionKeyLength);
    if (plain->mid(SessionKeyLength) != QByteArray(16, char(16)) || !IsLowerHex(key))
        return std::nullopt;
    return QString::fromLatin1(key);
}

} // namespace qv
