// The WAVE and RF64 headers the saver builds, read back by the reader from
// memory, and the sample encodings stored and read again: the reader must find
// every field the builder wrote, and a sample read from a file must be stored
// and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_check.h"
#include "base/message.h"
#include "sound/file.h"
#include "sound/file_riff_header.h"
#include "sound/sample_encoding.h"

namespace {

void Fuzz_Check(bool condition)
{
    if (!condition)
        std::abort();
}

uint64_t Le_Read(const uint8_t *data, unsigned bytes)
{
    uint64_t value = 0;
    for (unsigned i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(data[i]) << (8 * i);
    return value;
}

struct Kind
{
    int32_t subformat;
    uint16_t bits;
    SampleEncoding encoding;
};

const Kind KINDS[] = {{1, 8, SampleEncoding::U8},  {1, 16, SampleEncoding::S16}, {1, 24, SampleEncoding::S24},
                      {1, 32, SampleEncoding::S32}, {3, 32, SampleEncoding::F32}, {3, 64, SampleEncoding::F64}};

constexpr size_t HEADER_INPUT = 1 + 1 + 4 + 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool installed = [] {
        Message_SinkSet([](MessageLevel, const std::string &) {});
        Debug_CheckHookSet([](const char *, const char *, int) { std::abort(); });
        return true;
    }();
    (void)installed;
    if (size < HEADER_INPUT)
        return 0;

    FileInfo info;
    info.format = FILE_FORMAT__RIFF;
    info.channels_num = static_cast<uint16_t>(1 + data[0] % 16);
    const Kind &kind = KINDS[data[1] % 6];
    info.subformat = kind.subformat;
    info.bits_per_sample = kind.bits;
    info.sample_rate = static_cast<uint32_t>(Le_Read(data + 2, 4));
    // Up to 2^40 frames: far past 4 GiB, never a size that wraps 64 bits.
    const uint64_t frames = Le_Read(data + 6, 8) & ((uint64_t(1) << 40) - 1);
    const uint8_t *samples = data + HEADER_INPUT;
    const size_t samples_size = size - HEADER_INPUT;

    const uint32_t mask = static_cast<uint32_t>(Le_Read(data + 2, 4) * 2654435761u);
    const RiffLayout layout = RiffLayout_Build(info, kind.encoding, frames, mask);
    std::vector<uint8_t> bytes = layout.header;
    const bool is_rf64 = layout.is_rf64;
    const uint32_t frame_size = info.channels_num * kind.bits / 8;
    const uint64_t data_size = frames * frame_size;
    Fuzz_Check(layout.trailer.size() == (data_size & 1));
    Fuzz_Check(is_rf64 == (bytes.size() - 8 + data_size + layout.trailer.size() > UINT32_MAX));
    const size_t header_size = bytes.size();
    bytes.insert(bytes.end(), samples, samples + samples_size);

    File file;
    file.m_file_name = "/fuzz/header.wav";
    file.Source_SetMemory(bytes.data(), bytes.size());
    Fuzz_Check(file.Format_Detect());
    Fuzz_Check(file.m_is_rf64 == is_rf64);
    Fuzz_Check(file.m_info.channels_num == info.channels_num);
    Fuzz_Check(file.m_info.bits_per_sample == info.bits_per_sample);
    Fuzz_Check(file.m_info.subformat == info.subformat);
    Fuzz_Check(file.m_info.sample_rate == info.sample_rate);
    // More than two channels or 16 bits take the extensible form and its layout.
    const bool is_extensible = info.channels_num > 2 || info.bits_per_sample > 16;
    Fuzz_Check(file.m_info.has_channel_mask == is_extensible);
    Fuzz_Check(!is_extensible || file.m_info.channel_mask == mask);
    Fuzz_Check(file.m_sample_size == frame_size);
    const RiffChunk &chunk = file.m_riff_chunks[static_cast<size_t>(file.m_riff_chunk_data)];
    Fuzz_Check(static_cast<size_t>(chunk.offset) == header_size);
    Fuzz_Check(chunk.size == (data_size < samples_size ? data_size : samples_size));
    if (is_rf64)
        Fuzz_Check(file.m_rf64.data_size == data_size && file.m_rf64.sample_count == frames);
    Fuzz_Check(SampleEncoding_ForLoad(file.m_info, file.m_container_bytes) == kind.encoding);

    // The samples given, read as the file would be read, stored and read again.
    const unsigned sample_bytes = SampleEncoding_GetBytes(kind.encoding);
    const size_t count = samples_size / sample_bytes;
    std::vector<uint8_t> in(samples, samples + count * sample_bytes);
    in.resize(in.size() + 8, 0); // the decoders may read a little past the end
    std::vector<int32_t> decoded(count), again(count);
    SampleDecodeTally tally;
    Channel_Decode(kind.encoding, in.data(), sample_bytes, count, decoded.data(), tally);
    std::vector<uint8_t> stored(count * sample_bytes + 8, 0);
    Channel_Encode(kind.encoding, decoded.data(), count, stored.data(), sample_bytes);
    SampleDecodeTally tally_again;
    Channel_Decode(kind.encoding, stored.data(), sample_bytes, count, again.data(), tally_again);
    Fuzz_Check(decoded == again);
    // Integers come back byte for byte.
    if (kind.subformat == 1)
        Fuzz_Check(std::memcmp(stored.data(), in.data(), count * sample_bytes) == 0);
    return 0;
}
