// Converting the stored samples of a file into its waves. The bytes are read in
// large blocks and converted channel by channel in tight loops: an hour of stereo
// sound must open in a few seconds. A frame may straddle two blocks; its start is
// carried over to the next block.
#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <new>

#include "base/debug_check.h"
#include "base/fatal.h"
#include "base/message.h"
#include "base/progress.h"
#include "data/sample.h"
#include "data/wave.h"
#include "sound/byte_source.h"
#include "sound/file.h"
#include "sound/file_pcm24.h"
#include "sound/sample_encoding.h"

namespace {

// Whole blocks of the file are read at a time.
constexpr size_t LOAD_READ_SIZE = 16 * FILE_LOAD_BLOCK_SIZE;
// Decoders may read this far past the last sample of a buffer (24-bit samples
// are read four bytes at a time).
constexpr size_t LOAD_READ_SLACK = 8;

// How many samples the load may store into `wave`: none without an array.
uint64_t Wave_GetCapacity(const Wave *wave)
{
    return wave->m_data ? wave->m_samples_num : 0;
}

// Zeroes the samples of every wave from `from` on, so that nothing undefined is
// ever read from a wave the file did not fill.
void Waves_ZeroFrom(Wave *const *waves, int32_t waves_num, uint64_t from)
{
    for (int32_t j = 0; j < waves_num; ++j)
    {
        const uint64_t capacity = Wave_GetCapacity(waves[j]);
        if (capacity > from)
            std::memset(waves[j]->m_data.get() + from, 0, (capacity - from) * sizeof(int32_t));
    }
}

} // namespace

bool File::Waves_Convert(ByteSource &file, uint64_t start, uint64_t frames, Wave *const *waves, int32_t waves_num,
                         uint64_t &frames_done)
{
    frames_done = 0;
    const SampleEncoding encoding = SampleEncoding_ForLoad(m_info, m_container_bytes);
    const size_t sample_bytes = SampleEncoding_GetBytes(encoding);
    const size_t frame_size = m_sample_size;
    uint64_t bytes_left = frames * frame_size;
    // Room for one read and the start of a frame carried over from the last one.
    const size_t read_size = static_cast<size_t>(std::min<uint64_t>(LOAD_READ_SIZE, bytes_left));
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[read_size + frame_size + LOAD_READ_SLACK]());
    if (!buffer)
    {
        Message_Error("File::Waves_Load () :  malloc () failed");
        return false;
    }
    if (!file.Seek(start))
    {
        Message_Error("File::Waves_Load () :  wxFile::Seek () failed in file :  \"%s\"", Path_Get());
        return false;
    }

    SampleDecodeTally tally;
    size_t carried = 0;
    while (bytes_left)
    {
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(LOAD_READ_SIZE, bytes_left));
        if (file.Read(buffer.get() + carried, wanted) != wanted)
        {
            Message_Error("File::Waves_Load () :  can't read file :  \"%s\"", Path_Get());
            return false;
        }
        bytes_left -= wanted;
        const size_t held = carried + wanted;
        const size_t frames_num = held / frame_size;
        for (int32_t j = 0; j < waves_num; ++j)
        {
            const uint64_t capacity = Wave_GetCapacity(waves[j]);
            if (capacity <= frames_done)
                continue;
            const size_t count = static_cast<size_t>(std::min<uint64_t>(frames_num, capacity - frames_done));
            Channel_Decode(encoding, buffer.get() + static_cast<size_t>(j) * sample_bytes, frame_size, count,
                           waves[j]->m_data.get() + frames_done, tally);
        }
        frames_done += frames_num;
        carried = held - frames_num * frame_size;
        std::memmove(buffer.get(), buffer.get() + frames_num * frame_size, carried);
        if (!Progress_Report(frames * frame_size - bytes_left, frames * frame_size))
        {
            m_is_load_cancelled = true;
            return false;
        }
    }

    if (encoding == SampleEncoding::S24_IN_32 && Samples_AreRightJustified24(tally.low_bytes))
        for (int32_t j = 0; j < waves_num; ++j)
            Samples_RightJustify24(waves[j]->m_data.get(), std::min(frames_done, Wave_GetCapacity(waves[j])));
    if (tally.clipped)
        Message_Warning("File::Waves_Load () :  %" PRIu64 " float samples out of range clipped in file :  \"%s\"",
                        tally.clipped, Path_Get());
    return true;
}

bool File::Waves_Load(Wave *const *waves, int32_t waves_num)
{
    m_is_load_cancelled = false;
    CHECK_DEBUG(waves_num == m_info.channels_num);
    CHECK_DEBUG(m_sample_size);
    const SampleEncoding encoding = SampleEncoding_ForLoad(m_info, m_container_bytes);
    const int64_t sample_bytes = encoding == SampleEncoding::NONE ? m_bytes_per_sample
                                                                  : SampleEncoding_GetBytes(encoding);
    CHECK_DEBUG(static_cast<int64_t>(waves_num) * sample_bytes <= m_sample_size);
    // Without these a frame would be read past its end or never advance.
    if (!m_sample_size || waves_num < 0 || waves_num > FILE_WAVES_MAX ||
        static_cast<int64_t>(waves_num) * sample_bytes > m_sample_size)
        return false;

    std::string reason;
    const std::unique_ptr<ByteSource> file = Source_Open(&reason);
    if (!file)
    {
        Message_Error("File::Waves_Load () :  can't open file :  \"%s\"", Path_Get());
        Message_Error("File::Waves_Load () :  %s :  \"%s\"", reason.c_str(), Path_Get());
        Waves_ZeroFrom(waves, waves_num, 0);
        return false;
    }

    uint64_t start = 0;
    uint64_t size = 0;
    switch (m_info.format)
    {
    case FILE_FORMAT__RAW:
        size = file->Length();
        break;
    case FILE_FORMAT__RIFF:
        CHECK_DEBUG(m_riff_chunk_data >= 0);
        if (m_riff_chunk_data < 0 || static_cast<size_t>(m_riff_chunk_data) >= m_riff_chunks.size())
            return false;
        start = static_cast<uint64_t>(m_riff_chunks[static_cast<size_t>(m_riff_chunk_data)].offset);
        size = m_riff_chunks[static_cast<size_t>(m_riff_chunk_data)].size;
        break;
    case FILE_FORMAT__AIFF:
        start = m_aiff.start;
        size = m_aiff.size;
        break;
    default:
        Error_Fatal("File::Waves_Load () :  unknown format %d", m_info.format);
    }

    const uint64_t frames = size / m_sample_size;
    const uint64_t remain = size % m_sample_size;
    if (frames && encoding == SampleEncoding::NONE)
    {
        Message_Error("File::Waves_Load () :  internal error - 'm_bytes_per_sample' is %u, for file :  \"%s\"",
                      static_cast<unsigned>(m_bytes_per_sample), Path_Get());
        Waves_ZeroFrom(waves, waves_num, 0);
        return false;
    }

    // Only as many frames as the largest wave holds are read: a wave whose
    // allocation was refused holds none.
    uint64_t capacity_max = 0;
    for (int32_t j = 0; j < waves_num; ++j)
        capacity_max = std::max(capacity_max, Wave_GetCapacity(waves[j]));
    uint64_t frames_done = 0;
    const bool converted = Waves_Convert(*file, start, std::min(frames, capacity_max), waves, waves_num, frames_done);
    // A stopped load's waves are dropped: their samples are never read.
    if (m_is_load_cancelled)
        return false;
    Waves_ZeroFrom(waves, waves_num, frames_done);
    if (!converted)
        return false;

    if (remain)
        Message_Warning("File::Waves_Load () :  %" PRIu64 " bytes remain in data chunk in file :  \"%s\"", remain,
                        Path_Get());
    for (int32_t j = 0; j < waves_num; ++j)
    {
        Wave *wave = waves[j];
        wave->Reference_Add();
        if (wave->m_samples_num != frames)
            Message_Warning("File::Waves_Load () :  wave size %" PRIu64 " is not equal to samples number %" PRIu64
                            "  in file :  \"%s\"",
                            wave->m_samples_num, frames, Path_Get());
        wave->m_sample_rate = m_info.sample_rate;
        wave->m_moment_begin = 0;
        m_waves[j] = wave;
    }
    m_containing_waves_num = waves_num;
    m_origin.format = m_info.format;
    m_origin.channels_num = m_info.channels_num;
    m_origin.sample_rate = m_info.sample_rate;
    m_origin.waves.clear();
    for (int32_t j = 0; j < waves_num; ++j)
        m_origin.waves.push_back({waves[j], waves[j]->m_samples_num});
    return true;
}
