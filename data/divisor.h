#pragma once

#include <cstdint>

// Truncating division of a signed 64-bit value by a fixed divisor (at least 2)
// through one multiplication (round-up method for a full 64-bit dividend): the
// processing loops divide every sample by the same number.
struct Divisor
{
    __extension__ typedef unsigned __int128 uint128;
    uint64_t magic = 0;
    int shift = 0; // the divisor's bit length minus one

    explicit Divisor(uint64_t divisor)
    {
        int bits = 0;
        while ((uint64_t(1) << bits) < divisor)
            ++bits;
        magic = static_cast<uint64_t>((uint128(1) << (64 + bits)) / divisor - (uint128(1) << 64) + 1);
        shift = bits - 1;
    }

    int64_t Divide(int64_t value) const
    {
        const uint64_t negative = static_cast<uint64_t>(value >> 63);
        const uint64_t magnitude = (static_cast<uint64_t>(value) ^ negative) - negative;
        const uint64_t high = static_cast<uint64_t>((uint128(magnitude) * magic) >> 64);
        const uint64_t quotient = (high + ((magnitude - high) >> 1)) >> shift;
        return static_cast<int64_t>((quotient ^ negative) - negative);
    }
};
