// The header is built whole, up front: the saver knows the number of frames
// before it writes the first one, so a file never needs to grow into RF64 in
// place and plain WAVE files keep the canonical layout, with no reserved "JUNK".
#include "sound/file_riff_header.h"

#include <cstring>

#include "sound/file.h"

namespace {

constexpr uint16_t FORMAT_TAG__PCM = 1;
constexpr uint16_t FORMAT_TAG__FLOAT = 3;
constexpr uint32_t DS64_SIZE = 28; // three 64-bit sizes and an empty table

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

void PutText(std::vector<uint8_t> &out, const char *text)
{
    out.insert(out.end(), text, text + std::strlen(text));
}

void Set32(std::vector<uint8_t> &out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Size32(uint64_t size)
{
    return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

} // namespace

bool RiffHeader_Build(const FileInfo &info, SampleEncoding encoding, uint64_t frames, std::vector<uint8_t> &header)
{
    const bool is_float = encoding == SampleEncoding::F32 || encoding == SampleEncoding::F64;
    const uint16_t block_align =
        static_cast<uint16_t>((static_cast<uint32_t>(info.bits_per_sample) * info.channels_num) / 8);
    const uint64_t data_size = static_cast<uint64_t>(block_align) * frames;

    // The plain layout first; its size decides whether it must become RF64.
    std::vector<uint8_t> chunks;
    PutText(chunks, "fmt ");
    Put32(chunks, is_float ? 18 : 16);
    Put16(chunks, is_float ? FORMAT_TAG__FLOAT : FORMAT_TAG__PCM);
    Put16(chunks, info.channels_num);
    Put32(chunks, info.sample_rate);
    Put32(chunks, static_cast<uint32_t>(block_align) * info.sample_rate);
    Put16(chunks, block_align);
    Put16(chunks, info.bits_per_sample);
    if (is_float)
    {
        Put16(chunks, 0);
        PutText(chunks, "fact");
        Put32(chunks, 4);
        Put32(chunks, Size32(frames));
    }
    PutText(chunks, "data");
    const size_t data_size_at = chunks.size();
    Put32(chunks, 0);

    const uint64_t riff_size = 4 + chunks.size() + data_size;
    const bool is_rf64 = riff_size > RIFF_SIZE_MAX;
    header.clear();
    if (!is_rf64)
    {
        PutText(header, "RIFF");
        Put32(header, static_cast<uint32_t>(riff_size));
        PutText(header, "WAVE");
        Set32(chunks, data_size_at, static_cast<uint32_t>(data_size));
    }
    else
    {
        PutText(header, "RF64");
        Put32(header, UINT32_MAX);
        PutText(header, "WAVE");
        PutText(header, "ds64");
        Put32(header, DS64_SIZE);
        Put64(header, riff_size + 8 + DS64_SIZE);
        Put64(header, data_size);
        Put64(header, frames);
        Put32(header, 0);
        Set32(chunks, data_size_at, UINT32_MAX);
    }
    header.insert(header.end(), chunks.begin(), chunks.end());
    return is_rf64;
}
