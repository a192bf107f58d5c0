// Built whole, up front, as the WAVE layout is: the saver knows the number of
// frames before it writes the first one, so every size is final when written.
#include "sound/file_aiff_header.h"

#include <cmath>
#include <cstring>

#include "sound/file.h"

namespace {

// Builds the bytes that stand before and after the samples of an AIFF or AIFF-C file, and converts
// sample rates to and from the 80-bit floats such files store. AiffLayout_Build fills "COMM"
// first, then the body up to the samples, then the trailer, and only then the "FORM" header, whose
// size counts all of them. The samples themselves are not in the layout: they belong between its
// header and its trailer. Extended80_FromRate serves this writing side, while Extended80_ToRate
// and Extended80_ToDouble serve the "COMM" reader.
constexpr uint32_t FVER__AIFC_VERSION_1 = 0xA2805140; // the only AIFF-C version there is
constexpr int32_t EXTENDED80__BIAS = 16383;

void Put16(std::vector<uint8_t> &out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void Put32(std::vector<uint8_t> &out, uint32_t value)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutText(std::vector<uint8_t> &out, const char *text, size_t size)
{
    out.insert(out.end(), text, text + size);
}

// A Pascal string: its length, its bytes, and a pad byte to an even size.
void PutPascal(std::vector<uint8_t> &out, const char *text)
{
    const size_t size = std::strlen(text);
    out.push_back(static_cast<uint8_t>(size));
    PutText(out, text, size);
    // The length byte counts too, so an even text needs the pad: "not compressed" takes 1 + 14 + 1
    // = 16 bytes, while the 21 characters of "32-bit floating point" make 22 without one.
    if (!(size & 1))
        out.push_back(0);
}

void Chunks_Put(std::vector<uint8_t> &out, const std::vector<const RiffChunkKept *> &chunks, RiffChunkPlace place)
{
    for (const RiffChunkKept *chunk : chunks)
    {
        if (chunk->place != place)
            continue;
        PutText(out, chunk->fourcc, 4);
        // The stored size leaves out the pad byte: a chunk of 5 bytes says 5 but takes 8 + 5 + 1 =
        // 14 in the file.
        Put32(out, static_cast<uint32_t>(chunk->data.size()));
        out.insert(out.end(), chunk->data.begin(), chunk->data.end());
        if (chunk->data.size() & 1)
            out.push_back(0);
    }
}

uint64_t Be64(const uint8_t *bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

AiffLayout AiffLayout_Build(const FileInfo &info, SampleEncoding encoding, uint64_t frames,
                            const std::vector<const RiffChunkKept *> &chunks)
{
    const bool is_aifc = info.subformat != FILE_SUBFORMAT__PCM;
    // The cast comes first so that the whole product is computed in 64 bits.
    const uint64_t data_size = static_cast<uint64_t>(SampleEncoding_GetBytes(encoding)) * info.channels_num * frames;
    const char *type = "NONE";
    const char *name = "not compressed";
    // The encoding decides the float types, the subformat only "sowt". For plain AIFF the type and
    // name stay unused.
    if (encoding == SampleEncoding::F32_BE)
    {
        type = "fl32";
        name = "32-bit floating point";
    }
    else if (encoding == SampleEncoding::F64_BE)
    {
        type = "fl64";
        name = "64-bit floating point";
    }
    else if (info.subformat == FILE_SUBFORMAT__AIFC_SOWT)
        type = "sowt";

    std::vector<uint8_t> comm;
    Put16(comm, info.channels_num);
    // Held at the maximum, as a plain cast would wrap to a small, plausible count.
    Put32(comm, frames > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(frames));
    Put16(comm, info.bits_per_sample);
    uint8_t rate[10];
    Extended80_FromRate(info.sample_rate, rate);
    comm.insert(comm.end(), rate, rate + 10);
    if (is_aifc)
    {
        PutText(comm, type, 4);
        PutPascal(comm, name);
    }

    // Everything after the FORM type up to the samples.
    std::vector<uint8_t> body;
    if (is_aifc)
    {
        PutText(body, "FVER", 4);
        Put32(body, 4);
        Put32(body, FVER__AIFC_VERSION_1);
    }
    Chunks_Put(body, chunks, RiffChunkPlace::BEFORE_FMT);
    PutText(body, "COMM", 4);
    // 18 bytes for plain AIFF, 38 or 44 for AIFF-C. These are all even, so no pad follows.
    Put32(body, static_cast<uint32_t>(comm.size()));
    body.insert(body.end(), comm.begin(), comm.end());
    Chunks_Put(body, chunks, RiffChunkPlace::BEFORE_DATA);
    // The 8 are the offset and block size fields, which belong to the chunk's data. With both 0,
    // the samples start right where the header ends.
    const uint64_t ssnd_size = 8 + data_size;
    PutText(body, "SSND", 4);
    Put32(body, ssnd_size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(ssnd_size));
    Put32(body, 0); // offset
    Put32(body, 0); // block size

    AiffLayout layout;
    // The pad of "SSND" must come before any kept chunk, or a reader would look for the next chunk
    // one byte off. Neither chunk size counts it, but the form size does.
    if (data_size & 1)
        layout.trailer.push_back(0);
    Chunks_Put(layout.trailer, chunks, RiffChunkPlace::AFTER_DATA);

    // The 4 is the form type; "FORM" and its size field are not counted. Plain AIFF with 100 mono
    // 16-bit frames and no kept chunks gives 4 + 42 + 200 = 246, in a file of 254 bytes.
    layout.form_size = 4 + body.size() + data_size + layout.trailer.size();
    layout.is_too_large = layout.form_size > AIFF_FORM_SIZE_MAX;
    PutText(layout.header, "FORM", 4);
    Put32(layout.header, layout.is_too_large ? UINT32_MAX : static_cast<uint32_t>(layout.form_size));
    PutText(layout.header, is_aifc ? "AIFC" : "AIFF", 4);
    layout.header.insert(layout.header.end(), body.begin(), body.end());
    return layout;
}

void Extended80_FromRate(uint32_t rate, uint8_t bytes[10])
{
    std::memset(bytes, 0, 10);
    // Zero has no top bit, so the search below would not end; ten zero bytes stand for it.
    if (!rate)
        return;
    // Normalised: the top bit of the 64-bit mantissa is the rate's top bit.
    int top = 31;
    // For 48000 the top bit is 15: the exponent is 16383 + 15 = 0x400E and the mantissa starts
    // with 0xBB80.
    while (!(rate & (1u << top)))
        --top;
    const uint32_t exponent = static_cast<uint32_t>(EXTENDED80__BIAS + top);
    const uint64_t mantissa = static_cast<uint64_t>(rate) << (63 - top);
    bytes[0] = static_cast<uint8_t>(exponent >> 8);
    bytes[1] = static_cast<uint8_t>(exponent);
    for (int i = 0; i < 8; ++i)
        bytes[2 + i] = static_cast<uint8_t>(mantissa >> (8 * (7 - i)));
}

// Succeeds only for rates that round to 1 up to 2147483647. On false, rate is untouched, but
// is_exact may have been written.
bool Extended80_ToRate(const uint8_t bytes[10], uint32_t &rate, bool &is_exact)
{
    const bool is_negative = bytes[0] & 0x80;
    const int32_t exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
    const uint64_t mantissa = Be64(bytes + 2);
    if (exponent == 0x7FFF || is_negative || !mantissa)
        return false;
    // The value is mantissa × 2^shift; exponent 0 (denormals) is far below 1 either way.
    const int32_t shift = exponent - EXTENDED80__BIAS - 63;
    uint64_t whole = 0;
    if (shift >= 0)
    {
        // Tested before shifting, so no bits are lost: with a shift of 1 the mantissa may be at
        // most 1073741823.
        if (shift >= 31 || mantissa > (uint64_t(INT32_MAX) >> shift))
            return false;
        whole = mantissa << shift;
        is_exact = true;
    }
    else if (shift > -64)
    {
        // Here 1 to 63, so every shift below is defined. 44100 is stored with a shift of -48 and
        // comes back whole; 44100.5 leaves a fraction of exactly half and rounds up to 44101.
        const uint32_t right = static_cast<uint32_t>(-shift);
        const uint64_t fraction = mantissa & ((uint64_t(1) << right) - 1);
        whole = (mantissa >> right) + (fraction >= (uint64_t(1) << (right - 1)) ? 1 : 0);
        is_exact = fraction == 0;
    }
    else
    {
        // Below 1: only a value of a half or more rounds to a rate, 1.
        whole = shift == -64 && (mantissa >> 63) ? 1 : 0;
        is_exact = false;
    }
    // Needed after rounding as well: 2147483647.5 becomes 2147483648 and is refused, as is 0.25,
    // which becomes 0.
    if (whole < 1 || whole > uint64_t(INT32_MAX))
        return false;
    rate = static_cast<uint32_t>(whole);
    return true;
}

// Also gives a value for what Extended80_ToRate refuses, such as negative or infinite rates, so
// that messages can show it.
double Extended80_ToDouble(const uint8_t bytes[10])
{
    const bool is_negative = bytes[0] & 0x80;
    const int32_t exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
    const uint64_t mantissa = Be64(bytes + 2);
    double value;
    // The shift drops the mantissa's explicit top bit: any other bit set means not a number, none
    // means infinity.
    if (exponent == 0x7FFF)
        value = (mantissa << 1) ? std::nan("") : HUGE_VAL;
    else
        value = std::ldexp(static_cast<double>(mantissa), exponent - EXTENDED80__BIAS - 63);
    return is_negative ? -value : value;
}
