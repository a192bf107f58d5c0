/*
 * Converts one channel of 24-bit samples to 32-bit integers with the sample in the top three
 * bytes, and packed ones back. Packed samples are decoded in one pass. Samples in 32-bit
 * containers need two: Channel_DecodeS24In32 stores them unchanged and gathers their low bytes
 * over all blocks and channels, and only then can Samples_AreRightJustified24 tell whether
 * Samples_RightJustify24 must shift them. The caller starts the gathered value at zero.
 */
#include "sound/file_pcm24.h"

#include <cstring>

#include "data/sample.h"

namespace {

// memcpy allows any address, which packed samples need: with a stride of 3 most loads are
// unaligned.
uint32_t Le32_Load(const uint8_t *p)
{
    uint32_t value;
    std::memcpy(&value, p, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    value = __builtin_bswap32(value);
#endif
    return value;
}

// The first byte in memory becomes the highest: 12 34 56 78 reads as 0x12345678, which Decode24Be
// masks to 0x12345600.
uint32_t Be32_Load(const uint8_t *p)
{
    uint32_t value;
    std::memcpy(&value, p, 4);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    value = __builtin_bswap32(value);
#endif
    return value;
}

// A STRIDE known at compile time lets the loop vectorise for mono and stereo.
template <size_t STRIDE>
void Decode24(const uint8_t *in, size_t stride_given, size_t frames_num, int32_t *out)
{
    // STRIDE 0 means the stride is known only at run time.
    const size_t stride = STRIDE ? STRIDE : stride_given;
    // One unaligned load a sample: the fourth byte is shifted out.
    for (size_t f = 0; f < frames_num; ++f)
        out[f] = Sample_FromS24(Le32_Load(in + f * stride));
}

// The three bytes and the next, swapped: the sample is already in the top 24
// bits, and the next byte is masked out.
template <size_t STRIDE>
void Decode24Be(const uint8_t *in, size_t stride_given, size_t frames_num, int32_t *out)
{
    const size_t stride = STRIDE ? STRIDE : stride_given;
    for (size_t f = 0; f < frames_num; ++f)
        out[f] = static_cast<int32_t>(Be32_Load(in + f * stride) & 0xFFFFFF00u);
}

// Stores each container as if it were left-justified; the choice has to wait, since a single later
// sample can settle it.
template <size_t STRIDE>
void Decode24In32(const uint8_t *in, size_t stride_given, size_t frames_num, int32_t *out, uint32_t &low_bytes)
{
    const size_t stride = STRIDE ? STRIDE : stride_given;
    uint32_t low = 0;
    for (size_t f = 0; f < frames_num; ++f)
    {
        const uint32_t value = Le32_Load(in + f * stride);
        low |= value;
        out[f] = static_cast<int32_t>(value);
    }
    // Whole values are or-ed in the loop and cut to the low byte once here. Or-ing into low_bytes
    // keeps what earlier blocks and channels found.
    low_bytes |= low & 0xFFu;
}

} // namespace

// Strides 3 and 6 are packed mono and stereo. The last sample's load reaches one byte past it, so
// the buffer must extend that far; Waves_Convert allocates slack for this.
void Channel_DecodeS24(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out)
{
    switch (stride)
    {
    case 3: Decode24<3>(in, stride, frames_num, out); break;
    case 6: Decode24<6>(in, stride, frames_num, out); break;
    default: Decode24<0>(in, stride, frames_num, out); break;
    }
}

// Stores bits 0 to 23, lowest byte first: 0x123456 becomes 56 34 12. Unlike the decoder it touches
// exactly three bytes, so a neighbouring channel's sample already written stays whole.
void Channel_EncodeS24(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    for (size_t f = 0; f < frames_num; ++f)
    {
        const uint32_t value = Sample_ToS24(in[f]);
        uint8_t *p = out + f * stride;
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
    }
}

// Has the same one-byte overread as Channel_DecodeS24, though the extra byte is masked out instead
// of shifted out.
void Channel_DecodeS24Be(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out)
{
    switch (stride)
    {
    case 3: Decode24Be<3>(in, stride, frames_num, out); break;
    case 6: Decode24Be<6>(in, stride, frames_num, out); break;
    default: Decode24Be<0>(in, stride, frames_num, out); break;
    }
}

// Highest byte first: 0x123456 becomes 12 34 56.
void Channel_EncodeS24Be(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    for (size_t f = 0; f < frames_num; ++f)
    {
        const uint32_t value = Sample_ToS24(in[f]);
        uint8_t *p = out + f * stride;
        p[0] = static_cast<uint8_t>(value >> 16);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value);
    }
}

// Strides 4 and 8 are mono and stereo containers.
void Channel_DecodeS24In32(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out, uint32_t &low_bytes)
{
    switch (stride)
    {
    case 4: Decode24In32<4>(in, stride, frames_num, out, low_bytes); break;
    case 8: Decode24In32<8>(in, stride, frames_num, out, low_bytes); break;
    default: Decode24In32<0>(in, stride, frames_num, out, low_bytes); break;
    }
}

// One nonzero low byte anywhere is enough. Pure silence gives false, and its zeros need no shift.
bool Samples_AreRightJustified24(uint32_t low_bytes)
{
    return low_bytes != 0;
}

// Works in place and must run once: 0x00FFFFFF, which is -1 in 24 bits, becomes 0xFFFFFF00, and a
// second pass would shift that again and lose its top byte.
void Samples_RightJustify24(int32_t *samples, uint64_t samples_num)
{
    for (uint64_t i = 0; i < samples_num; ++i)
        samples[i] = Sample_FromS24(static_cast<uint32_t>(samples[i]));
}
