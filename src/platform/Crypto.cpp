/*
 * Hashes through Qt and takes random bytes and AES from OpenSSL; encryption and decryption share
 * one helper, which gives nullopt for sizes it cannot take.
 */
#include "platform/Crypto.h"

#include <QCryptographicHash>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace qv {

QByteArray Sha256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

std::optional<QByteArray> RandomBytes(int count)
{
    QByteArray out(count, '\0');
    // A count of 0 skips the generator and gives an empty array, not nullopt.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), count) != 1)
        return std::nullopt;
    return out;
}

static std::optional<QByteArray> AesRaw(bool encrypt, const QByteArray &key, const QByteArray &iv, const QByteArray &data)
{
    // Without padding only whole blocks fit: 32 bytes of data pass, 20 or none are refused.
    if (key.size() != 32 || iv.size() != 16 || data.isEmpty() || data.size() % 16 != 0)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx)
        return std::nullopt;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // OpenSSL pads by default; left on, encrypting would add a block and decrypting would expect
    // padding bytes at the end.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    QByteArray out(data.size() + 16, '\0');
    int len = 0, tail = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size())) != 1)
        return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), o + len, &tail) != 1)
        return std::nullopt;
    // Drops the spare block: 32 bytes of data had a 48-byte buffer and leave 32 bytes.
    out.resize(len + tail);
    return out;
}

std::optional<QByteArray> Aes256CbcEncryptRaw(const QByteArray &key, const QByteArray &iv, const QByteArray &data)
{
    return AesRaw(true, key, iv, data);
}

std::optional<QByteArray> Aes256CbcDecryptRaw(const QByteArray &key, const QByteArray &iv, const QByteArray &data)
{
    return AesRaw(false, key, iv, data);
}

} // namespace qv
