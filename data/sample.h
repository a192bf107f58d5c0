#pragma once

#include <cmath>
#include <cstdint>

// A sample is a signed 32-bit integer with the stored value left-aligned into its
// top bits, so full scale is the full 32-bit range whatever width the file stores.
// Writing back keeps the top bits by an arithmetic shift: no rounding, no clipping.

inline int32_t Sample_FromU8(uint8_t stored)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(stored) - 128) << 24);
}

// 8 bits stored signed, as AIFF stores them (WAVE's are unsigned).
inline int32_t Sample_FromS8(int8_t stored)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(stored)) << 24);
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

inline int8_t Sample_ToS8(int32_t sample)
{
    return static_cast<int8_t>(sample >> 24);
}

inline int16_t Sample_ToS16(int32_t sample)
{
    return static_cast<int16_t>(sample >> 16);
}

inline int32_t Sample_ToS32(int32_t sample)
{
    return sample;
}

// 24 bits stored in the low three bytes of `stored` (the top byte is ignored).
inline int32_t Sample_FromS24(uint32_t stored)
{
    return static_cast<int32_t>(stored << 8);
}

// The top 24 bits of the sample, in the low three bytes.
inline uint32_t Sample_ToS24(int32_t sample)
{
    return static_cast<uint32_t>(sample) >> 8;
}

// A float sample x stands for round (x × 2^31), halves away from zero, clipped to
// the 32-bit range; values outside it (and NaN, which reads as 0) count in
// `clipped`. Full scale +1.0 is one step above the largest sample and clips.
inline int32_t Sample_FromF64(double x, uint64_t &clipped)
{
    const double scaled = x * 2147483648.0;
    if (scaled >= 2147483647.5)
    {
        ++clipped;
        return INT32_MAX;
    }
    if (scaled <= -2147483648.5)
    {
        ++clipped;
        return INT32_MIN;
    }
    if (!(scaled == scaled))
    {
        ++clipped;
        return 0;
    }
    return static_cast<int32_t>(std::round(scaled));
}

// A 32-bit float widens to a double exactly, so one rule serves both widths.
inline int32_t Sample_FromF32(float x, uint64_t &clipped)
{
    return Sample_FromF64(static_cast<double>(x), clipped);
}

// sample / 2^31: exact in a double, rounded to the nearest float for 32 bits. A
// float that is a multiple of 2^-31 within [-1, 1) comes back unchanged.
inline double Sample_ToF64(int32_t sample)
{
    return static_cast<double>(sample) * (1.0 / 2147483648.0);
}

inline float Sample_ToF32(int32_t sample)
{
    return static_cast<float>(Sample_ToF64(sample));
}
