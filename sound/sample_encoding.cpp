/*
 * Converts one channel at a time between the bytes of a file and 32-bit samples in memory. The
 * encoding is first derived from a format record, by SampleEncoding_ForLoad or
 * SampleEncoding_ForSave, then handed to Channel_Decode or Channel_Encode, which choose a loop
 * once per call rather than per sample. Integers of one, two and four bytes run through the
 * Integer templates here, which join a load or store in the right byte order to the Sample_
 * conversions; 24-bit and float samples go to functions of their own. No state is kept between
 * calls: findings of a decode go into the caller's tally.
 */
#include "sound/sample_encoding.h"

#include <cstring>

#include "data/sample.h"
#include "sound/file.h"
#include "sound/file_float.h"
#include "sound/file_pcm24.h"

namespace {

// Known at compile time, so the choice between swapping and not swapping in the loads and stores
// costs nothing per sample.
constexpr bool HOST_IS_BIG_ENDIAN = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// One unaligned load in the file's byte order, turned round only when the
// machine's differs; the compiler makes a byte swap of it, which vectorises.
template <bool IS_BIG>
uint16_t Load16(const uint8_t *p)
{
    uint16_t value;
    // Copying bytes is defined at any address, while reading through a cast pointer would need `p`
    // to be aligned for the type.
    std::memcpy(&value, p, 2);
    // The big-endian bytes 12 34 (hex) are read as 0x3412 on a little-endian machine and swapped
    // to 0x1234.
    return IS_BIG == HOST_IS_BIG_ENDIAN ? value : __builtin_bswap16(value);
}

template <bool IS_BIG>
uint32_t Load32(const uint8_t *p)
{
    uint32_t value;
    std::memcpy(&value, p, 4);
    return IS_BIG == HOST_IS_BIG_ENDIAN ? value : __builtin_bswap32(value);
}

template <bool IS_BIG>
void Store16(uint8_t *p, uint16_t value)
{
    // The swap comes before the copy, so the bytes land in the file's order: on a little-endian
    // machine 0x1234 for a big-endian file becomes 0x3412 and is stored as 12 34.
    value = IS_BIG == HOST_IS_BIG_ENDIAN ? value : __builtin_bswap16(value);
    std::memcpy(p, &value, 2);
}

template <bool IS_BIG>
void Store32(uint8_t *p, uint32_t value)
{
    value = IS_BIG == HOST_IS_BIG_ENDIAN ? value : __builtin_bswap32(value);
    std::memcpy(p, &value, 4);
}

// The integer encodings of one, two and four bytes, by their bytes and order.
template <SampleEncoding ENCODING>
struct Integer;
// A specialisation gives the sample's size in the file and a Load and Store between its bytes and
// the 32-bit sample. The general template has no body, so using an encoding without a
// specialisation, such as S24, does not compile.
template <>
struct Integer<SampleEncoding::U8>
{
    static constexpr size_t BYTES = 1;
    static int32_t Load(const uint8_t *p) { return Sample_FromU8(p[0]); }
    static void Store(uint8_t *p, int32_t sample) { p[0] = Sample_ToU8(sample); }
};
template <>
struct Integer<SampleEncoding::S8>
{
    static constexpr size_t BYTES = 1;
    // The cast to a signed type comes before any widening, so that the byte 0xFF counts as -1 and
    // not as 255.
    static int32_t Load(const uint8_t *p) { return Sample_FromS8(static_cast<int8_t>(p[0])); }
    static void Store(uint8_t *p, int32_t sample) { p[0] = static_cast<uint8_t>(Sample_ToS8(sample)); }
};
// Shared by both byte orders; the specialisations of Integer below inherit it and thereby fix
// IS_BIG for their encoding.
template <bool IS_BIG>
struct Integer16
{
    static constexpr size_t BYTES = 2;
    static int32_t Load(const uint8_t *p) { return Sample_FromS16(static_cast<int16_t>(Load16<IS_BIG>(p))); }
    static void Store(uint8_t *p, int32_t sample) { Store16<IS_BIG>(p, static_cast<uint16_t>(Sample_ToS16(sample))); }
};
template <bool IS_BIG>
struct Integer32
{
    static constexpr size_t BYTES = 4;
    static int32_t Load(const uint8_t *p) { return Sample_FromS32(static_cast<int32_t>(Load32<IS_BIG>(p))); }
    static void Store(uint8_t *p, int32_t sample) { Store32<IS_BIG>(p, static_cast<uint32_t>(Sample_ToS32(sample))); }
};
template <>
struct Integer<SampleEncoding::S16> : Integer16<false>
{
};
template <>
struct Integer<SampleEncoding::S16_BE> : Integer16<true>
{
};
template <>
struct Integer<SampleEncoding::S32> : Integer32<false>
{
};
template <>
struct Integer<SampleEncoding::S32_BE> : Integer32<true>
{
};

// A STRIDE known at compile time lets the loop vectorise for mono and stereo.
template <SampleEncoding ENCODING, size_t STRIDE>
void Integer_Decode(const uint8_t *in, size_t stride_given, size_t frames_num, int32_t *out)
{
    // A STRIDE of 0 means that the stride is known only at run time and is taken from
    // `stride_given`.
    const size_t stride = STRIDE ? STRIDE : stride_given;
    for (size_t f = 0; f < frames_num; ++f)
        out[f] = Integer<ENCODING>::Load(in + f * stride);
}

template <SampleEncoding ENCODING>
void Integer_DecodeByStride(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out)
{
    // For S16, a stride of 2 (mono) or 4 (stereo) gets a loop with a fixed step, and a stride of 6
    // (three channels) the general one. The results are the same; only the speed can differ.
    constexpr size_t BYTES = Integer<ENCODING>::BYTES;
    switch (stride)
    {
    case BYTES: Integer_Decode<ENCODING, BYTES>(in, stride, frames_num, out); break;
    case 2 * BYTES: Integer_Decode<ENCODING, 2 * BYTES>(in, stride, frames_num, out); break;
    default: Integer_Decode<ENCODING, 0>(in, stride, frames_num, out); break;
    }
}

// The input is contiguous and the output is not: for stereo S16, with `stride` 4, the samples go
// to offsets 0, 2 bytes each, then 4, 8 and so on, leaving the other channel's bytes between them
// alone.
template <SampleEncoding ENCODING>
void Integer_Encode(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    for (size_t f = 0; f < frames_num; ++f)
        Integer<ENCODING>::Store(out + f * stride, in[f]);
}

// Integers by bits per sample in one byte order; `s8` the 8-bit one.
SampleEncoding Integer_ByBits(uint16_t bits, bool is_big_endian, SampleEncoding s8)
{
    switch (bits)
    {
    // Eight bits have no byte order, but signedness differs by file format, so the caller supplies
    // the encoding.
    case 8: return s8;
    case 16: return is_big_endian ? SampleEncoding::S16_BE : SampleEncoding::S16;
    case 24: return is_big_endian ? SampleEncoding::S24_BE : SampleEncoding::S24;
    case 32: return is_big_endian ? SampleEncoding::S32_BE : SampleEncoding::S32;
    // A width such as 12 or 20 ends here. NONE then has a size of 0, and decoding or encoding with
    // it does nothing.
    default: return SampleEncoding::NONE;
    }
}

SampleEncoding Float_ByBits(uint16_t bits, bool is_big_endian)
{
    switch (bits)
    {
    case 32: return is_big_endian ? SampleEncoding::F32_BE : SampleEncoding::F32;
    case 64: return is_big_endian ? SampleEncoding::F64_BE : SampleEncoding::F64;
    default: return SampleEncoding::NONE;
    }
}

} // namespace

unsigned SampleEncoding_GetBytes(SampleEncoding encoding)
{
    switch (encoding)
    {
    case SampleEncoding::U8:
    case SampleEncoding::S8: return 1;
    case SampleEncoding::S16:
    case SampleEncoding::S16_BE: return 2;
    case SampleEncoding::S24:
    case SampleEncoding::S24_BE: return 3;
    case SampleEncoding::S32:
    case SampleEncoding::S32_BE:
    // Counts the whole container, not the three bytes that carry the sample.
    case SampleEncoding::S24_IN_32:
    case SampleEncoding::F32:
    case SampleEncoding::F32_BE: return 4;
    case SampleEncoding::F64:
    case SampleEncoding::F64_BE: return 8;
    // The switch lists every encoding and has no default, so a compiler's switch warning can point
    // out one added later.
    case SampleEncoding::NONE: break;
    }
    return 0;
}

SampleEncoding SampleEncoding_ForLoad(const FileInfo &info, uint32_t container_bytes)
{
    // The only case where loading differs from saving: packed 24-bit samples, in containers of
    // three bytes, go on to SampleEncoding_ForSave and come out as S24.
    if (info.format == FILE_FORMAT__RIFF && info.subformat != FILE_SUBFORMAT__FLOAT && info.bits_per_sample == 24 &&
        container_bytes == 4)
        return SampleEncoding::S24_IN_32;
    return SampleEncoding_ForSave(info);
}

SampleEncoding SampleEncoding_ForSave(const FileInfo &info)
{
    if (info.format == FILE_FORMAT__AIFF)
    {
        if (info.subformat == FILE_SUBFORMAT__FLOAT)
            return Float_ByBits(info.bits_per_sample, true);
        // AIFF integers are big-endian unless the subformat is the little-endian one, and at 8
        // bits both give S8.
        return Integer_ByBits(info.bits_per_sample, info.subformat != FILE_SUBFORMAT__AIFC_SOWT, SampleEncoding::S8);
    }
    if (info.format == FILE_FORMAT__RIFF && info.subformat == FILE_SUBFORMAT__FLOAT)
        return Float_ByBits(info.bits_per_sample, false);
    // Reached by integer RIFF files and by every format other than AIFF and RIFF, whatever its
    // subformat; 8 bits are unsigned here.
    return Integer_ByBits(info.bits_per_sample, false, SampleEncoding::U8);
}

void Channel_Decode(SampleEncoding encoding, const uint8_t *in, size_t stride, size_t frames_num, int32_t *out,
                    SampleDecodeTally &tally)
{
    // Only S24_IN_32 is given `low_bytes` and only the floats `clipped`; the other encodings leave
    // the tally alone. NONE leaves `out` unwritten as well.
    switch (encoding)
    {
    case SampleEncoding::U8: Integer_DecodeByStride<SampleEncoding::U8>(in, stride, frames_num, out); break;
    case SampleEncoding::S8: Integer_DecodeByStride<SampleEncoding::S8>(in, stride, frames_num, out); break;
    case SampleEncoding::S16: Integer_DecodeByStride<SampleEncoding::S16>(in, stride, frames_num, out); break;
    case SampleEncoding::S16_BE: Integer_DecodeByStride<SampleEncoding::S16_BE>(in, stride, frames_num, out); break;
    case SampleEncoding::S24: Channel_DecodeS24(in, stride, frames_num, out); break;
    case SampleEncoding::S24_BE: Channel_DecodeS24Be(in, stride, frames_num, out); break;
    case SampleEncoding::S32: Integer_DecodeByStride<SampleEncoding::S32>(in, stride, frames_num, out); break;
    case SampleEncoding::S32_BE: Integer_DecodeByStride<SampleEncoding::S32_BE>(in, stride, frames_num, out); break;
    case SampleEncoding::S24_IN_32: Channel_DecodeS24In32(in, stride, frames_num, out, tally.low_bytes); break;
    case SampleEncoding::F32: Channel_DecodeF32(in, stride, frames_num, out, tally.clipped); break;
    case SampleEncoding::F32_BE: Channel_DecodeF32Be(in, stride, frames_num, out, tally.clipped); break;
    case SampleEncoding::F64: Channel_DecodeF64(in, stride, frames_num, out, tally.clipped); break;
    case SampleEncoding::F64_BE: Channel_DecodeF64Be(in, stride, frames_num, out, tally.clipped); break;
    case SampleEncoding::NONE: break;
    }
}

void Channel_Encode(SampleEncoding encoding, const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    switch (encoding)
    {
    case SampleEncoding::U8: Integer_Encode<SampleEncoding::U8>(in, frames_num, out, stride); break;
    case SampleEncoding::S8: Integer_Encode<SampleEncoding::S8>(in, frames_num, out, stride); break;
    case SampleEncoding::S16: Integer_Encode<SampleEncoding::S16>(in, frames_num, out, stride); break;
    case SampleEncoding::S16_BE: Integer_Encode<SampleEncoding::S16_BE>(in, frames_num, out, stride); break;
    case SampleEncoding::S24: Channel_EncodeS24(in, frames_num, out, stride); break;
    case SampleEncoding::S24_BE: Channel_EncodeS24Be(in, frames_num, out, stride); break;
    case SampleEncoding::S32: Integer_Encode<SampleEncoding::S32>(in, frames_num, out, stride); break;
    case SampleEncoding::S32_BE: Integer_Encode<SampleEncoding::S32_BE>(in, frames_num, out, stride); break;
    case SampleEncoding::F32: Channel_EncodeF32(in, frames_num, out, stride); break;
    case SampleEncoding::F32_BE: Channel_EncodeF32Be(in, frames_num, out, stride); break;
    case SampleEncoding::F64: Channel_EncodeF64(in, frames_num, out, stride); break;
    case SampleEncoding::F64_BE: Channel_EncodeF64Be(in, frames_num, out, stride); break;
    case SampleEncoding::S24_IN_32: // never written: 24 bits are saved packed
    case SampleEncoding::NONE: break;
    }
}
