// Writing a file from its waves: a RIFF WAVE file (the header is built by
// file_riff_header.cpp; RF64 past 4 GiB), or raw interleaved samples, each sample
// stored as the file's format record says (sample_encoding.h). Only complete
// frames are written, and the header counts exactly those, so it is written once,
// up front.
#include <algorithm>
#include <cinttypes>
#include <cstring>

#include "base/debug_check.h"
#include "base/fatal.h"
#include "base/message.h"
#include "base/progress.h"
#include "data/sample.h"
#include "data/wave.h"
#include "sound/file.h"
#include "sound/file_riff_header.h"
#include "sound/file_writer.h"
#include "sound/sample_encoding.h"

namespace {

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

    const SampleEncoding encoding = SampleEncoding_ForSave(m_info);
    std::vector<uint8_t> header;
    bool is_rf64 = false;
    switch (m_info.format)
    {
    case FILE_FORMAT__RIFF:
        m_sample_size = static_cast<uint16_t>((static_cast<uint32_t>(m_info.bits_per_sample) * m_info.channels_num) / 8);
        is_rf64 = RiffHeader_Build(m_info, encoding, frames, header);
        break;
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
    writer.Put(header.data(), header.size());

    for (int32_t j = 0; j < waves_num; ++j)
        if (m_waves[j]->m_samples_num > samples_num)
            Message_Warning("File::Save () :  wave have %" PRIu64 " samples while necessary are %" PRIu64
                            ", in file :  \"%s\"",
                            m_waves[j]->m_samples_num, samples_num, Path_Get());

    const unsigned bytes = SampleEncoding_GetBytes(encoding);
    if (waves_num && frames && encoding == SampleEncoding::NONE)
    {
        Message_Error("File::Save () :  internal error - 'm_bytes_per_sample' is %u, for file :  \"%s\"",
                      static_cast<unsigned>(m_bytes_per_sample), Path_Get());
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
        const uint64_t report_frames = std::max<uint64_t>(PROGRESS__STEP / frame_bytes, 1);
        uint64_t report_at = report_frames;
        for (uint64_t i = 0; i < frames && !writer.IsFailed();)
        {
            const size_t count = static_cast<size_t>(std::min<uint64_t>(chunk_frames, frames - i));
            uint8_t *out = writer.Space_Get(count * frame_bytes);
            for (int32_t j = 0; j < waves_num; ++j)
                Channel_Encode(encoding, m_waves[j]->m_data.get() + i, count, out + static_cast<size_t>(j) * bytes,
                               frame_bytes);
            writer.Advance(count * frame_bytes);
            i += count;
            if (i >= report_at || i == frames)
            {
                report_at = i + report_frames;
                // Stopped: the temporary file goes, the file on disk stays as it was.
                if (!Progress_Report(i, frames))
                {
                    writer.Abort();
                    Message_Warning("File::Save () :  cancelled, nothing saved :  \"%s\"", Path_Get());
                    return false;
                }
            }
        }
    }

    if (!writer.Commit())
    {
        Message_Error("File::Save () :  can't write file :  \"%s\"", Path_Get());
        Message_Error("File::Save () :  %s :  \"%s\"", writer.Error_GetText().c_str(), Path_Get());
        return false;
    }
    if (is_rf64)
        Message_Notify("File::Save () :  %" PRIu64 " bytes of data pass the 4 GiB limit of WAVE, written as RF64 :  "
                       "\"%s\"",
                       frames * bytes * static_cast<uint64_t>(waves_num), Path_Get());
    m_state_id_saved = m_state_id;
    Message_Notify("file \"%s\" saved", Path_Get());
    return true;
}
