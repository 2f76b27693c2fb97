// Finding the first of a few given bytes in a run of text eight bytes at a
// time: the readers and writers of bulk text spend most of their time
// passing over bytes that need nothing done.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace qv {

// The first byte of [p, end) that equals one of bytes, or end.
template <typename... TBytes>
inline const char *FindFirstOf(const char *p, const char *end, TBytes... bytes)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t Ones = 0x0101010101010101ULL, Highs = 0x8080808080808080ULL;
        // A byte equal to b is a zero byte of w ^ b; the lowest flag marks
        // the first one exactly (a borrow can only flag bytes above it).
        const auto hits = [&](const char *at) {
            std::uint64_t w;
            std::memcpy(&w, at, 8);
            std::uint64_t hit = 0;
            ((hit |= ((w ^ (Ones * std::uint8_t(bytes))) - Ones) & ~(w ^ (Ones * std::uint8_t(bytes))) & Highs), ...);
            return hit;
        };
        const char *const start = p;
        for (; end - p >= 8; p += 8)
            if (const std::uint64_t hit = hits(p))
                return p + std::countr_zero(hit) / 8;
        // The last bytes as the tail of a word that ends with them: the bytes
        // before p in it hold none of those wanted, so they flag nothing.
        if (p < end && end - start >= 8) {
            const std::uint64_t hit = hits(end - 8);
            return hit ? end - 8 + std::countr_zero(hit) / 8 : end;
        }
    }
    for (; p < end; ++p)
        if (((*p == char(bytes)) || ...))
            return p;
    return end;
}

} // namespace qv
