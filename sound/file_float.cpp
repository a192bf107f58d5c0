#include "sound/file_float.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "data/sample.h"

namespace {

static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE floats of 4 and 8 bytes");

#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
#error "float samples are read in the machine's byte order, which must be little-endian"
#endif

// The rule of Sample_FromF64 without branches and in single precision, so that
// the loop vectorises four samples wide. Every step is exact: scaling by 2^31,
// truncating to an integer and taking the fraction off; a fraction of a half or
// more then rounds away from zero. No float lies between 2147483520 and 2^31, nor
// between -2^31 and -2147483648.5, so the clipping is that of the double rule
// (checked over every float).
template <size_t STRIDE>
void DecodeF32(const uint8_t *in, size_t stride_given, size_t frames_num, int32_t *out, uint64_t &clipped)
{
    const size_t stride = STRIDE ? STRIDE : stride_given;
    uint64_t count = 0;
    for (size_t f = 0; f < frames_num; ++f)
    {
        float x;
        std::memcpy(&x, in + f * stride, 4);
        const float y = x * 2147483648.0f;
        const bool is_high = y >= 2147483648.0f;
        count += static_cast<uint64_t>(is_high | (y < -2147483648.0f) | (y != y));
        float c = y < -2147483648.0f ? -2147483648.0f : y;
        c = c > 2147483520.0f ? 2147483520.0f : c;
        c = c == c ? c : 0.0f;
        const int32_t whole = static_cast<int32_t>(c);
        const float fraction = c - static_cast<float>(whole);
        const int32_t rounded =
            whole + static_cast<int32_t>(fraction >= 0.5f) - static_cast<int32_t>(fraction <= -0.5f);
        out[f] = is_high ? INT32_MAX : rounded;
    }
    clipped += count;
}

} // namespace

void Channel_DecodeF32(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out, uint64_t &clipped)
{
    switch (stride)
    {
    case 4: DecodeF32<4>(in, stride, frames_num, out, clipped); break;
    case 8: DecodeF32<8>(in, stride, frames_num, out, clipped); break;
    default: DecodeF32<0>(in, stride, frames_num, out, clipped); break;
    }
}

void Channel_DecodeF64(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out, uint64_t &clipped)
{
    for (size_t f = 0; f < frames_num; ++f)
    {
        double x;
        std::memcpy(&x, in + f * stride, 8);
        out[f] = Sample_FromF64(x, clipped);
    }
}

void Channel_EncodeF32(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    for (size_t f = 0; f < frames_num; ++f)
    {
        const float x = Sample_ToF32(in[f]);
        std::memcpy(out + f * stride, &x, 4);
    }
}

void Channel_EncodeF64(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    for (size_t f = 0; f < frames_num; ++f)
    {
        const double x = Sample_ToF64(in[f]);
        std::memcpy(out + f * stride, &x, 8);
    }
}
