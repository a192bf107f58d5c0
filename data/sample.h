#pragma once

#include <cstdint>

// A sample is a signed 32-bit integer with the stored value left-aligned into its
// top bits, so full scale is the full 32-bit range whatever width the file stores.
// Writing back keeps the top bits by an arithmetic shift: no rounding, no clipping.

inline int32_t Sample_FromU8(uint8_t stored)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(stored) - 128) << 24);
}

inline int32_t Sample_FromS16(int16_t stored)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(stored)) << 16);
}

inline int32_t Sample_FromS32(int32_t stored)
{
    return stored;
}

inline uint8_t Sample_ToU8(int32_t sample)
{
    return static_cast<uint8_t>((sample >> 24) + 128);
}

inline int16_t Sample_ToS16(int32_t sample)
{
    return static_cast<int16_t>(sample >> 16);
}

inline int32_t Sample_ToS32(int32_t sample)
{
    return sample;
}
