// Small cryptographic layer over OpenSSL: SHA-256, random bytes and raw
// AES-256-CBC without padding (callers pad themselves). Every call reports
// failure in its result instead of returning partial output.
#pragma once

#include <QByteArray>
#include <optional>

namespace qv {

QByteArray Sha256(const QByteArray &data);
// Cryptographically strong random bytes; nullopt when the generator fails.
std::optional<QByteArray> RandomBytes(int count);
// Key 32 bytes, IV 16 bytes, data a whole number of 16-byte blocks.
std::optional<QByteArray> Aes256CbcEncryptRaw(const QByteArray &key, const QByteArray &iv, const QByteArray &data);
std::optional<QByteArray> Aes256CbcDecryptRaw(const QByteArray &key, const QByteArray &iv, const QByteArray &data);

} // namespace qv
