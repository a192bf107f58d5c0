// The layout is built whole, up front: the saver knows the number of frames
// before it writes the first one, so a file never needs to grow into RF64 in
// place and plain WAVE files keep the canonical layout, with no reserved "JUNK".
#include "sound/file_riff_header.h"

#include <cstring>

#include "sound/file.h"

namespace {

constexpr uint16_t FORMAT_TAG__PCM = 1;
constexpr uint16_t FORMAT_TAG__FLOAT = 3;
constexpr uint16_t FORMAT_TAG__EXTENSIBLE = 0xFFFE;
// Counts what follows the extra-size field itself: 2 bytes of valid bits, 4 of channel mask and 16
// of GUID (2 for the tag, 14 for the tail).
constexpr uint16_t EXTENSIBLE__EXTRA_SIZE = 22;
// The sub-format GUID of an extensible chunk: the format tag, then always these.
constexpr uint8_t SUBFORMAT_GUID__TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
constexpr uint32_t DS64_SIZE = 28; // three 64-bit sizes and an empty table

// The Put functions append with the lowest byte first whatever the host's byte order, so 0x1234
// goes out as 34 12.
void Put16(std::vector<uint8_t> &out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t> &out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Put64(std::vector<uint8_t> &out, uint64_t value)
{
    Put32(out, static_cast<uint32_t>(value));
    Put32(out, static_cast<uint32_t>(value >> 32));
}

void PutText(std::vector<uint8_t> &out, const char *text, size_t size)
{
    out.insert(out.end(), text, text + size);
}

// Overwrites four bytes that are already in the vector and never grows it, so at + 4 must not pass
// its size.
void Set32(std::vector<uint8_t> &out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Saturates instead of wrapping: a count too large for the field becomes 0xFFFFFFFF.
uint32_t Size32(uint64_t size)
{
    return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

// Appends the chunks of one place in list order. RiffLayout_Build calls it once for each of three
// places, so a single unsorted list serves them all.
void Chunks_Put(std::vector<uint8_t> &out, const std::vector<const RiffChunkKept *> &chunks, RiffChunkPlace place)
{
    for (const RiffChunkKept *chunk : chunks)
    {
        if (chunk->place != place)
            continue;
        PutText(out, chunk->fourcc, 4);
        // The chunk's own size leaves out the pad byte; the RIFF size counts it, being taken from
        // the lengths of the built vectors.
        Put32(out, static_cast<uint32_t>(chunk->data.size()));
        out.insert(out.end(), chunk->data.begin(), chunk->data.end());
        if (chunk->data.size() & 1)
            out.push_back(0);
    }
}

} // namespace

RiffLayout RiffLayout_Build(const FileInfo &info, SampleEncoding encoding, uint64_t frames, uint32_t channel_mask,
                            const std::vector<const RiffChunkKept *> &chunks)
{
    const bool is_float = encoding == SampleEncoding::F32 || encoding == SampleEncoding::F64;
    const bool is_extensible = info.channels_num > 2 || info.bits_per_sample > 16;
    const uint16_t tag = is_float ? FORMAT_TAG__FLOAT : FORMAT_TAG__PCM;
    const uint16_t block_align =
        static_cast<uint16_t>((static_cast<uint32_t>(info.bits_per_sample) * info.channels_num) / 8);
    // Widened before multiplying, since a long recording's byte count can pass 32 bits.
    const uint64_t data_size = static_cast<uint64_t>(block_align) * frames;

    // Everything after "WAVE" up to the samples; its size decides whether the file
    // must become RF64.
    std::vector<uint8_t> body;
    Chunks_Put(body, chunks, RiffChunkPlace::BEFORE_FMT);
    PutText(body, "fmt ", 4);
    // The base fields take 16 bytes and the extra-size field 2 more, so the sizes are 16 for plain
    // PCM, 18 for plain float and 18 + 22 = 40 for extensible.
    Put32(body, is_extensible ? 18 + EXTENSIBLE__EXTRA_SIZE : is_float ? 18 : 16);
    Put16(body, is_extensible ? FORMAT_TAG__EXTENSIBLE : tag);
    Put16(body, info.channels_num);
    Put32(body, info.sample_rate);
    Put32(body, static_cast<uint32_t>(block_align) * info.sample_rate);
    Put16(body, block_align);
    Put16(body, info.bits_per_sample);
    if (is_extensible)
    {
        Put16(body, EXTENSIBLE__EXTRA_SIZE);
        Put16(body, info.bits_per_sample); // every bit of the container is the sample's
        Put32(body, channel_mask);
        Put16(body, tag);
        body.insert(body.end(), SUBFORMAT_GUID__TAIL, SUBFORMAT_GUID__TAIL + sizeof SUBFORMAT_GUID__TAIL);
    }
    else if (is_float)
        Put16(body, 0);
    if (is_float)
    {
        PutText(body, "fact", 4);
        Put32(body, 4);
        Put32(body, Size32(frames));
    }
    Chunks_Put(body, chunks, RiffChunkPlace::BEFORE_DATA);
    PutText(body, "data", 4);
    // The data size stays 0 until the RIFF or RF64 choice is made, which needs the finished body
    // and trailer. The offset counts from the start of body, so the field must be set before body
    // is copied behind the header.
    const size_t data_size_at = body.size();
    Put32(body, 0);

    RiffLayout layout;
    // The pad belongs directly after the samples, so it must enter the trailer before any kept
    // chunk.
    if (data_size & 1)
        layout.trailer.push_back(0);
    Chunks_Put(layout.trailer, chunks, RiffChunkPlace::AFTER_DATA);

    // The 4 is "WAVE". Plain 16-bit PCM with no kept chunks has a body of 24 + 8 = 32 bytes, which
    // gives 36 plus the samples.
    const uint64_t riff_size = 4 + body.size() + data_size + layout.trailer.size();
    layout.is_rf64 = riff_size > RIFF_SIZE_MAX;
    std::vector<uint8_t> &header = layout.header;
    if (!layout.is_rf64)
    {
        PutText(header, "RIFF", 4);
        Put32(header, static_cast<uint32_t>(riff_size));
        PutText(header, "WAVE", 4);
        // The cast loses nothing, because data_size is part of a riff_size that fits in 32 bits.
        Set32(body, data_size_at, static_cast<uint32_t>(data_size));
    }
    else
    {
        PutText(header, "RF64", 4);
        Put32(header, UINT32_MAX);
        PutText(header, "WAVE", 4);
        PutText(header, "ds64", 4);
        Put32(header, DS64_SIZE);
        // The "ds64" chunk adds its 8-byte header and 28 bytes of content, which riff_size did not
        // yet include.
        Put64(header, riff_size + 8 + DS64_SIZE);
        Put64(header, data_size);
        Put64(header, frames);
        Put32(header, 0);
        // Set even when the data alone would fit in 32 bits; this value sends Rf64_ChunkSize_Get
        // to the size in "ds64".
        Set32(body, data_size_at, UINT32_MAX);
    }
    header.insert(header.end(), body.begin(), body.end());
    return layout;
}
