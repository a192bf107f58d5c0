#include "sound/sample_encoding.h"

#include "data/sample.h"
#include "sound/file.h"
#include "sound/file_float.h"
#include "sound/file_pcm24.h"

namespace {

// A STRIDE known at compile time lets the loop vectorise for mono and stereo.
template <unsigned BYTES, size_t STRIDE>
void Integer_Decode(const uint8_t *in, size_t stride_given, size_t frames_num, int32_t *out)
{
    const size_t stride = STRIDE ? STRIDE : stride_given;
    for (size_t f = 0; f < frames_num; ++f)
    {
        const uint8_t *p = in + f * stride;
        if constexpr (BYTES == 1)
            out[f] = Sample_FromU8(p[0]);
        else if constexpr (BYTES == 2)
            out[f] = Sample_FromS16(static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))));
        else
            out[f] = Sample_FromS32(static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                                         (static_cast<uint32_t>(p[2]) << 16) |
                                                         (static_cast<uint32_t>(p[3]) << 24)));
    }
}

template <unsigned BYTES>
void Integer_DecodeByStride(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out)
{
    switch (stride)
    {
    case BYTES: Integer_Decode<BYTES, BYTES>(in, stride, frames_num, out); break;
    case 2 * BYTES: Integer_Decode<BYTES, 2 * BYTES>(in, stride, frames_num, out); break;
    default: Integer_Decode<BYTES, 0>(in, stride, frames_num, out); break;
    }
}

template <unsigned BYTES>
void Integer_Encode(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    for (size_t f = 0; f < frames_num; ++f)
    {
        uint8_t *p = out + f * stride;
        if constexpr (BYTES == 1)
            p[0] = Sample_ToU8(in[f]);
        else if constexpr (BYTES == 2)
        {
            const uint16_t value = static_cast<uint16_t>(Sample_ToS16(in[f]));
            p[0] = static_cast<uint8_t>(value);
            p[1] = static_cast<uint8_t>(value >> 8);
        }
        else
        {
            const uint32_t value = static_cast<uint32_t>(Sample_ToS32(in[f]));
            p[0] = static_cast<uint8_t>(value);
            p[1] = static_cast<uint8_t>(value >> 8);
            p[2] = static_cast<uint8_t>(value >> 16);
            p[3] = static_cast<uint8_t>(value >> 24);
        }
    }
}

SampleEncoding Integer_ByBits(uint16_t bits)
{
    switch (bits)
    {
    case 8: return SampleEncoding::U8;
    case 16: return SampleEncoding::S16;
    case 24: return SampleEncoding::S24;
    case 32: return SampleEncoding::S32;
    default: return SampleEncoding::NONE;
    }
}

SampleEncoding Float_ByBits(uint16_t bits)
{
    switch (bits)
    {
    case 32: return SampleEncoding::F32;
    case 64: return SampleEncoding::F64;
    default: return SampleEncoding::NONE;
    }
}

} // namespace

unsigned SampleEncoding_GetBytes(SampleEncoding encoding)
{
    switch (encoding)
    {
    case SampleEncoding::U8: return 1;
    case SampleEncoding::S16: return 2;
    case SampleEncoding::S24: return 3;
    case SampleEncoding::S32:
    case SampleEncoding::S24_IN_32:
    case SampleEncoding::F32: return 4;
    case SampleEncoding::F64: return 8;
    case SampleEncoding::NONE: break;
    }
    return 0;
}

SampleEncoding SampleEncoding_ForLoad(const FileInfo &info, uint32_t container_bytes)
{
    if (info.format == FILE_FORMAT__RIFF && info.subformat != FILE_SUBFORMAT__FLOAT && info.bits_per_sample == 24 &&
        container_bytes == 4)
        return SampleEncoding::S24_IN_32;
    return SampleEncoding_ForSave(info);
}

SampleEncoding SampleEncoding_ForSave(const FileInfo &info)
{
    if (info.format == FILE_FORMAT__RIFF && info.subformat == FILE_SUBFORMAT__FLOAT)
        return Float_ByBits(info.bits_per_sample);
    return Integer_ByBits(info.bits_per_sample);
}

void Channel_Decode(SampleEncoding encoding, const uint8_t *in, size_t stride, size_t frames_num, int32_t *out,
                    SampleDecodeTally &tally)
{
    switch (encoding)
    {
    case SampleEncoding::U8: Integer_DecodeByStride<1>(in, stride, frames_num, out); break;
    case SampleEncoding::S16: Integer_DecodeByStride<2>(in, stride, frames_num, out); break;
    case SampleEncoding::S24: Channel_DecodeS24(in, stride, frames_num, out); break;
    case SampleEncoding::S32: Integer_DecodeByStride<4>(in, stride, frames_num, out); break;
    case SampleEncoding::S24_IN_32: Channel_DecodeS24In32(in, stride, frames_num, out, tally.low_bytes); break;
    case SampleEncoding::F32: Channel_DecodeF32(in, stride, frames_num, out, tally.clipped); break;
    case SampleEncoding::F64: Channel_DecodeF64(in, stride, frames_num, out, tally.clipped); break;
    case SampleEncoding::NONE: break;
    }
}

void Channel_Encode(SampleEncoding encoding, const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    switch (encoding)
    {
    case SampleEncoding::U8: Integer_Encode<1>(in, frames_num, out, stride); break;
    case SampleEncoding::S16: Integer_Encode<2>(in, frames_num, out, stride); break;
    case SampleEncoding::S24: Channel_EncodeS24(in, frames_num, out, stride); break;
    case SampleEncoding::S32: Integer_Encode<4>(in, frames_num, out, stride); break;
    case SampleEncoding::F32: Channel_EncodeF32(in, frames_num, out, stride); break;
    case SampleEncoding::F64: Channel_EncodeF64(in, frames_num, out, stride); break;
    case SampleEncoding::S24_IN_32: // never written: 24 bits are saved packed
    case SampleEncoding::NONE: break;
    }
}
