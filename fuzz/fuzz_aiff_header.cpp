// The AIFF and AIFF-C headers the saver builds, read back by the reader from
// memory, and the big-endian and "sowt" encodings stored and read again: the
// reader must find every field the builder wrote, a chunk kept where it was
// put, and a sample read from a file must be stored and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_check.h"
#include "base/message.h"
#include "sound/file.h"
#include "sound/file_aiff_header.h"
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

const Kind KINDS[] = {
    {FILE_SUBFORMAT__PCM, 8, SampleEncoding::S8},
    {FILE_SUBFORMAT__PCM, 16, SampleEncoding::S16_BE},
    {FILE_SUBFORMAT__PCM, 24, SampleEncoding::S24_BE},
    {FILE_SUBFORMAT__PCM, 32, SampleEncoding::S32_BE},
    {FILE_SUBFORMAT__AIFC_NONE, 16, SampleEncoding::S16_BE},
    {FILE_SUBFORMAT__AIFC_SOWT, 8, SampleEncoding::S8},
    {FILE_SUBFORMAT__AIFC_SOWT, 16, SampleEncoding::S16},
    {FILE_SUBFORMAT__AIFC_SOWT, 24, SampleEncoding::S24},
    {FILE_SUBFORMAT__AIFC_SOWT, 32, SampleEncoding::S32},
    {FILE_SUBFORMAT__FLOAT, 32, SampleEncoding::F32_BE},
    {FILE_SUBFORMAT__FLOAT, 64, SampleEncoding::F64_BE},
};
constexpr size_t KINDS_NUM = sizeof KINDS / sizeof KINDS[0];

// Channels, kind, rate, frames, the kept chunk's place and size.
constexpr size_t HEADER_INPUT = 1 + 1 + 4 + 8 + 1 + 1;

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
    info.format = FILE_FORMAT__AIFF;
    info.channels_num = static_cast<uint16_t>(1 + data[0] % 16);
    const Kind &kind = KINDS[data[1] % KINDS_NUM];
    info.subformat = kind.subformat;
    info.bits_per_sample = kind.bits;
    info.sample_rate = static_cast<uint32_t>(Le_Read(data + 2, 4));
    // Up to 2^40 frames: far past 4 GiB, never a size that wraps 64 bits.
    const uint64_t frames = Le_Read(data + 6, 8) & ((uint64_t(1) << 40) - 1);
    // One chunk of the input's bytes, kept before "COMM" or before "SSND" (after
    // it would lie past the samples given).
    RiffChunkKept kept;
    std::memcpy(kept.fourcc, "APPL", 4);
    kept.place = data[14] & 1 ? RiffChunkPlace::BEFORE_DATA : RiffChunkPlace::BEFORE_FMT;
    const size_t kept_size = data[15] % 8 < 6 ? 0 : data[15] >> 3;
    const uint8_t *rest = data + HEADER_INPUT;
    size_t rest_size = size - HEADER_INPUT;
    if (kept_size && kept_size <= rest_size)
    {
        kept.data.assign(rest, rest + kept_size);
        rest += kept_size;
        rest_size -= kept_size;
    }
    const uint8_t *samples = rest;
    const size_t samples_size = rest_size;
    std::vector<const RiffChunkKept *> chunks;
    if (!kept.data.empty())
        chunks.push_back(&kept);

    const AiffLayout layout = AiffLayout_Build(info, kind.encoding, frames, chunks);
    const uint32_t frame_size = info.channels_num * SampleEncoding_GetBytes(kind.encoding);
    const uint64_t data_size = frames * frame_size;
    Fuzz_Check(layout.trailer.size() == (data_size & 1));
    Fuzz_Check(layout.form_size == layout.header.size() - 8 + data_size + layout.trailer.size());
    Fuzz_Check(layout.is_too_large == (layout.form_size > AIFF_FORM_SIZE_MAX));
    if (layout.is_too_large)
        return 0;
    std::vector<uint8_t> bytes = layout.header;
    const size_t header_size = bytes.size();
    bytes.insert(bytes.end(), samples, samples + samples_size);

    File file;
    file.m_file_name = "/fuzz/header.aiff";
    file.Source_SetMemory(bytes.data(), bytes.size());
    const bool is_rate = info.sample_rate >= 1 && info.sample_rate <= INT32_MAX;
    Fuzz_Check(file.Format_Detect() == is_rate);
    if (!is_rate)
        return 0;
    Fuzz_Check(file.m_info.format == FILE_FORMAT__AIFF);
    Fuzz_Check(file.m_aiff.is_aifc == (info.subformat != FILE_SUBFORMAT__PCM));
    Fuzz_Check(file.m_info.channels_num == info.channels_num);
    Fuzz_Check(file.m_info.bits_per_sample == info.bits_per_sample);
    Fuzz_Check(file.m_info.subformat == info.subformat);
    Fuzz_Check(file.m_info.sample_rate == info.sample_rate);
    Fuzz_Check(file.m_sample_size == frame_size);
    Fuzz_Check(file.m_aiff.start == header_size);
    Fuzz_Check(file.m_aiff.size == (data_size < samples_size ? data_size : samples_size));
    Fuzz_Check(file.m_info.samples_num == file.m_aiff.size / frame_size);
    Fuzz_Check(SampleEncoding_ForLoad(file.m_info, file.m_container_bytes) == kind.encoding);
    Fuzz_Check(file.m_chunks_kept.size() == chunks.size());
    if (!chunks.empty())
        Fuzz_Check(file.m_chunks_kept[0].data == kept.data && file.m_chunks_kept[0].place == kept.place &&
                   std::memcmp(file.m_chunks_kept[0].fourcc, "APPL", 4) == 0);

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
    if (kind.subformat != FILE_SUBFORMAT__FLOAT)
        Fuzz_Check(std::memcmp(stored.data(), in.data(), count * sample_bytes) == 0);
    return 0;
}
