// Writing a file from its waves: a RIFF WAVE file with the 44-byte canonical
// header, or raw interleaved samples. Only complete frames are written, and the
// header counts exactly those, so it is written once, up front.
#include <algorithm>
#include <cinttypes>
#include <cstring>

#include "base/debug_check.h"
#include "base/fatal.h"
#include "base/message.h"
#include "data/sample.h"
#include "data/wave.h"
#include "sound/file.h"
#include "sound/file_writer.h"

namespace {

constexpr uint32_t RIFF_HEADER_SIZE = 44;

void Le16_Put(uint8_t *p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

void Le32_Put(uint8_t *p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Puts `frames_num` samples of one channel into frames `stride` bytes apart.
template <unsigned BYTES>
void Channel_Store(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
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

void Channel_StoreAny(unsigned bytes, const int32_t *in, size_t frames_num, uint8_t *out, size_t stride)
{
    switch (bytes)
    {
    case 1: Channel_Store<1>(in, frames_num, out, stride); break;
    case 2: Channel_Store<2>(in, frames_num, out, stride); break;
    default: Channel_Store<4>(in, frames_num, out, stride); break;
    }
}

// The samples a wave can give: none without an array.
uint64_t Wave_GetSamplesHeld(const Wave *wave)
{
    return wave->m_data ? wave->m_samples_num : 0;
}

} // namespace

bool File::Waves_AreSaveable() const
{
    // Anything less than every wave with its samples would replace the file on
    // disk by a header over missing data.
    if (m_containing_waves_num <= 0)
    {
        Message_Error("File::Save () :  file has no waves loaded, nothing saved :  \"%s\"", Path_Get());
        return false;
    }
    for (int32_t j = 0; j < m_containing_waves_num; ++j)
    {
        const Wave *wave = m_waves[static_cast<size_t>(j)];
        if (wave->m_is_unloaded || !wave->m_data)
        {
            Message_Error("File::Save () :  wave %d has not been loaded, nothing saved :  \"%s\"", wave->m_project_ix,
                          Path_Get());
            return false;
        }
    }
    return true;
}

bool File::Save()
{
    CHECK_DEBUG(m_save_name_chosen);
    if (!Waves_AreSaveable())
        return false;
    CHECK_DEBUG(m_containing_waves_num == m_info.channels_num);
    const int32_t waves_num = m_containing_waves_num;
    const uint64_t samples_num = m_info.samples_num;

    // Complete frames only: the shortest wave ends the data.
    uint64_t frames = samples_num;
    int32_t short_wave = -1;
    for (int32_t j = 0; j < waves_num; ++j)
    {
        if (Wave_GetSamplesHeld(m_waves[j]) < frames)
        {
            frames = Wave_GetSamplesHeld(m_waves[j]);
            short_wave = j;
        }
    }

    uint8_t header[RIFF_HEADER_SIZE];
    size_t header_size = 0;
    switch (m_info.format)
    {
    case FILE_FORMAT__RIFF:
    {
        const uint32_t sample_size = (static_cast<uint32_t>(m_info.bits_per_sample) * m_info.channels_num) / 8;
        m_sample_size = static_cast<uint16_t>(sample_size);
        // A size that would wrap is never written: the file is refused whole.
        const uint64_t data_size = static_cast<uint64_t>(m_sample_size) * frames;
        if (data_size > UINT32_MAX - (RIFF_HEADER_SIZE - 8))
        {
            Message_Error("File::Save () :  %" PRIu64 " bytes of data don't fit in a RIFF file :  \"%s\"", data_size,
                          Path_Get());
            return false;
        }
        std::memcpy(header, "RIFF", 4);
        Le32_Put(header + 4, static_cast<uint32_t>(data_size) + (RIFF_HEADER_SIZE - 8));
        std::memcpy(header + 8, "WAVE", 4);
        std::memcpy(header + 12, "fmt ", 4);
        Le32_Put(header + 16, 16);
        Le16_Put(header + 20, 1);
        Le16_Put(header + 22, m_info.channels_num);
        Le32_Put(header + 24, m_info.sample_rate);
        Le32_Put(header + 28, static_cast<uint32_t>(m_sample_size) * m_info.sample_rate);
        Le16_Put(header + 32, m_sample_size);
        Le16_Put(header + 34, m_info.bits_per_sample);
        std::memcpy(header + 36, "data", 4);
        Le32_Put(header + 40, static_cast<uint32_t>(data_size));
        header_size = RIFF_HEADER_SIZE;
        break;
    }
    case FILE_FORMAT__RAW:
        break;
    default:
        Error_Fatal("File::Waves_Save () :  unknown format %d", m_info.format);
    }

    FileWriter writer;
    if (!writer.Open(m_file_name))
    {
        Message_Error("File::Save () :  can't open file :  \"%s\"", Path_Get());
        Message_Error("File::Save () :  %s :  \"%s\"", writer.Error_GetText().c_str(), Path_Get());
        return false;
    }
    writer.Put(header, header_size);

    for (int32_t j = 0; j < waves_num; ++j)
        if (m_waves[j]->m_samples_num > samples_num)
            Message_Warning("File::Save () :  wave have %" PRIu64 " samples while necessary are %" PRIu64
                            ", in file :  \"%s\"",
                            m_waves[j]->m_samples_num, samples_num, Path_Get());

    const unsigned bytes = m_bytes_per_sample;
    if (waves_num && frames && bytes != 1 && bytes != 2 && bytes != 4)
    {
        Message_Error("File::Save () :  internal error - 'm_bytes_per_sample' is %u, for file :  \"%s\"", bytes,
                      Path_Get());
        writer.Abort();
        return false;
    }
    if (short_wave >= 0)
        Message_Warning("File::Save () :  wave have only %" PRIu64 " samples while necessary are %" PRIu64
                        ", in file :  \"%s\"",
                        frames, samples_num, Path_Get());

    const size_t frame_bytes = static_cast<size_t>(waves_num) * bytes;
    if (frame_bytes)
    {
        const size_t chunk_frames = FILE_SAVE_BUFFER_SIZE / frame_bytes;
        for (uint64_t i = 0; i < frames && !writer.IsFailed();)
        {
            const size_t count = static_cast<size_t>(std::min<uint64_t>(chunk_frames, frames - i));
            uint8_t *out = writer.Space_Get(count * frame_bytes);
            for (int32_t j = 0; j < waves_num; ++j)
                Channel_StoreAny(bytes, m_waves[j]->m_data.get() + i, count, out + static_cast<size_t>(j) * bytes,
                                 frame_bytes);
            writer.Advance(count * frame_bytes);
            i += count;
        }
    }

    if (!writer.Commit())
    {
        Message_Error("File::Save () :  can't write file :  \"%s\"", Path_Get());
        Message_Error("File::Save () :  %s :  \"%s\"", writer.Error_GetText().c_str(), Path_Get());
        return false;
    }
    Message_Notify("file \"%s\" saved", Path_Get());
    return true;
}
