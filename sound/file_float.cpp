/*
 * Converts one channel of interleaved IEEE float samples to 32-bit integers and back, in either
 * byte order. The public functions at the end pick the byte order as a template argument, so the
 * loops carry no run-time test for it. 32-bit decoding also picks a loop by stride and does its
 * own rounding and clipping, while 64-bit decoding leaves both to Sample_FromF64. The caller
 * passes the address of the channel's first sample and the frame size as stride. Nothing is kept
 * between calls; the decoders add to the caller's clip count, so a file can be decoded block by
 * block.
 */
#include "sound/file_float.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "data/sample.h"

namespace {

// The loads and stores below copy fixed counts of 4 and 8 bytes.
static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE floats of 4 and 8 bytes");

#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
#error "float samples are read in the machine's byte order, which must be little-endian"
#endif

// memcpy allows a sample at any address. The swap is done on the integer: the big-endian bytes 3F
// 00 00 00 load as 0x0000003F and swap to 0x3F000000, which is 0.5.
float Float_Load(const uint8_t *p, bool is_big)
{
    uint32_t bits;
    std::memcpy(&bits, p, 4);
    if (is_big)
        bits = __builtin_bswap32(bits);
    float x;
    std::memcpy(&x, &bits, 4);
    return x;
}

double Double_Load(const uint8_t *p, bool is_big)
{
    uint64_t bits;
    std::memcpy(&bits, p, 8);
    if (is_big)
        bits = __builtin_bswap64(bits);
    double x;
    std::memcpy(&x, &bits, 8);
    return x;
}

// The rule of Sample_FromF64 without branches and in single precision, so that
// the loop vectorises four samples wide. Every step is exact: scaling by 2^31,
// truncating to an integer and taking the fraction off; a fraction of a half or
// more then rounds away from zero. No float lies between 2147483520 and 2^31, nor
// between -2^31 and -2147483648.5, so the clipping is that of the double rule
// (checked over every float).
template <bool IS_BIG, size_t STRIDE>
void DecodeF32(const uint8_t *in, size_t stride_given, size_t frames_num, int32_t *out, uint64_t &clipped)
{
    // STRIDE 0 stands for a stride known only at run time.
    const size_t stride = STRIDE ? STRIDE : stride_given;
    // Counted locally, so the loop does not write through the caller's reference for each sample.
    uint64_t count = 0;
    for (size_t f = 0; f < frames_num; ++f)
    {
        const float x = Float_Load(in + f * stride, IS_BIG);
        const float y = x * 2147483648.0f;
        const bool is_high = y >= 2147483648.0f;
        // At most one of the three tests holds for a value, so it counts once; y != y is true only
        // for NaN. An input of 1.0 scales to 2^31 and is clipped, while -1.0 scales to -2^31 and
        // fits. The single | avoids the branches of ||.
        count += static_cast<uint64_t>(is_high | (y < -2147483648.0f) | (y != y));
        // These three lines must come before the cast to int32_t, which is undefined for NaN and
        // for values out of range. NaN fails both comparisons, passes through unchanged and
        // becomes 0 in the third.
        float c = y < -2147483648.0f ? -2147483648.0f : y;
        c = c > 2147483520.0f ? 2147483520.0f : c;
        c = c == c ? c : 0.0f;
        const int32_t whole = static_cast<int32_t>(c);
        // For -2.5, whole is -2 and fraction -0.5, so the result is -3; 2.5 gives 3. Floats of
        // 2^23 and more have no fraction, so the added 1 cannot overflow.
        const float fraction = c - static_cast<float>(whole);
        const int32_t rounded =
            whole + static_cast<int32_t>(fraction >= 0.5f) - static_cast<int32_t>(fraction <= -0.5f);
        // A high value was held at 2147483520 for the cast and gets its true limit here.
        out[f] = is_high ? INT32_MAX : rounded;
    }
    clipped += count;
}

// Strides 4 and 8 are mono and stereo files of 32-bit floats. The result is the same in every
// case; only the speed can differ.
template <bool IS_BIG>
void DecodeF32_ByStride(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out, uint64_t &clipped)
{
    switch (stride)
    {
    case 4: DecodeF32<IS_BIG, 4>(in, stride, frames_num, out, clipped); break;
    case 8: DecodeF32<IS_BIG, 8>(in, stride, frames_num, out, clipped); break;
    default: DecodeF32<IS_BIG, 0>(in, stride, frames_num, out, clipped); break;
    }
}

// Takes clipped straight to Sample_FromF64, which is where values are counted.
template <bool IS_BIG>
void DecodeF64(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out, uint64_t &clipped)
{
    for (size_t f = 0; f < frames_num; ++f)
        out[f] = Sample_FromF64(Double_Load(in + f * stride, IS_BIG), clipped);
}

// The swapped bits stay in an integer until they are stored, as a float holding them could be a
// NaN pattern that the machine alters. Only four bytes per stride are written, so channels can be
// interleaved by one call each.
template <bool IS_BIG>
void EncodeF32(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    for (size_t f = 0; f < frames_num; ++f)
    {
        const float x = Sample_ToF32(in[f]);
        uint32_t bits;
        std::memcpy(&bits, &x, 4);
        if (IS_BIG)
            bits = __builtin_bswap32(bits);
        std::memcpy(out + f * stride, &bits, 4);
    }
}

// As EncodeF32, with eight bytes for each sample.
template <bool IS_BIG>
void EncodeF64(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    for (size_t f = 0; f < frames_num; ++f)
    {
        const double x = Sample_ToF64(in[f]);
        uint64_t bits;
        std::memcpy(&bits, &x, 8);
        if (IS_BIG)
            bits = __builtin_bswap64(bits);
        std::memcpy(out + f * stride, &bits, 8);
    }
}

} // namespace

void Channel_DecodeF32(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out, uint64_t &clipped)
{
    DecodeF32_ByStride<false>(in, stride, frames_num, out, clipped);
}

void Channel_DecodeF64(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out, uint64_t &clipped)
{
    DecodeF64<false>(in, stride, frames_num, out, clipped);
}

void Channel_EncodeF32(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    EncodeF32<false>(in, frames_num, out, stride);
}

void Channel_EncodeF64(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    EncodeF64<false>(in, frames_num, out, stride);
}

void Channel_DecodeF32Be(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out, uint64_t &clipped)
{
    DecodeF32_ByStride<true>(in, stride, frames_num, out, clipped);
}

void Channel_DecodeF64Be(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out, uint64_t &clipped)
{
    DecodeF64<true>(in, stride, frames_num, out, clipped);
}

void Channel_EncodeF32Be(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    EncodeF32<true>(in, frames_num, out, stride);
}

void Channel_EncodeF64Be(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    EncodeF64<true>(in, frames_num, out, stride);
}
