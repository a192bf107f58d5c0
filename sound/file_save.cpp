// Writing a file from its waves: a RIFF WAVE file (laid out by
// file_riff_header.cpp, with the chunks kept from the file it was opened from;
// RF64 past 4 GiB), an AIFF or AIFF-C file (file_aiff_header.cpp, the same way;
// never past 4 GiB), or raw interleaved samples, each sample stored as the file's
// format record says (sample_encoding.h). The longest wave sets the number of
// frames, so the layout is known, and written, before the first sample.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/debug_check.h"
#include "base/fatal.h"
#include "base/message.h"
#include "base/progress.h"
#include "data/sample.h"
#include "data/wave.h"
#include "sound/file.h"
#include "sound/file_aiff_header.h"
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

bool File::Save_IsPossible() const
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
    // A rate of 0 or past 2^31 - 1 would be written as a header other tools refuse.
    if (m_info.format != FILE_FORMAT__RAW && !SampleRate_IsValid(m_info.format, m_info.subformat, m_info.sample_rate))
    {
        Message_Error("File::Save () :  sample rate %" PRIu32 " is not valid, nothing saved; give the file another in "
                      "its properties :  \"%s\"",
                      m_info.sample_rate, Path_Get());
        return false;
    }
    return true;
}

bool File::Save()
{
    CHECK_DEBUG(m_save_name_chosen);
    if (!Save_IsPossible())
        return false;
    CHECK_DEBUG(m_containing_waves_num == m_info.channels_num);
    const int32_t waves_num = m_containing_waves_num;

    // No sample is left out: the longest wave sets the length, and the others end
    // in silence.
    uint64_t frames = 0;
    for (int32_t j = 0; j < waves_num; ++j)
        frames = std::max(frames, Wave_GetSamplesHeld(m_waves[j]));
    m_info.samples_num = frames;

    const SampleEncoding encoding = SampleEncoding_ForSave(m_info);
    RiffLayout layout;
    switch (m_info.format)
    {
    case FILE_FORMAT__RIFF:
        m_sample_size = static_cast<uint16_t>((static_cast<uint32_t>(m_info.bits_per_sample) * m_info.channels_num) / 8);
        layout = RiffLayout_Build(m_info, encoding, frames, ChannelMask_Get(), Chunks_ForSave());
        break;
    case FILE_FORMAT__AIFF:
    {
        m_sample_size = static_cast<uint16_t>(SampleEncoding_GetBytes(encoding) * m_info.channels_num);
        AiffLayout aiff = AiffLayout_Build(m_info, encoding, frames, Chunks_ForSave());
        if (aiff.is_too_large)
        {
            Message_Error("File::Save () :  %" PRIu64 " bytes of data pass the 4 GiB limit of AIFF, which has no "
                          "larger form; nothing saved :  \"%s\"",
                          frames * m_sample_size, Path_Get());
            return false;
        }
        layout.header = std::move(aiff.header);
        layout.trailer = std::move(aiff.trailer);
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
    writer.Put(layout.header.data(), layout.header.size());

    const unsigned bytes = SampleEncoding_GetBytes(encoding);
    if (waves_num && frames && encoding == SampleEncoding::NONE)
    {
        Message_Error("File::Save () :  internal error - 'm_bytes_per_sample' is %u, for file :  \"%s\"",
                      static_cast<unsigned>(m_bytes_per_sample), Path_Get());
        writer.Abort();
        return false;
    }
    std::string padded;
    for (int32_t j = 0; j < waves_num; ++j)
    {
        const uint64_t held = Wave_GetSamplesHeld(m_waves[j]);
        if (held >= frames)
            continue;
        Message_Warning("File::Save () :  wave have only %" PRIu64 " samples while necessary are %" PRIu64
                        ", in file :  \"%s\"",
                        held, frames, Path_Get());
        char part[96];
        std::snprintf(part, sizeof part, "%swave %d (channel %d) by %" PRIu64, padded.empty() ? "" : ", ",
                      m_waves[j]->m_project_ix, j + 1, frames - held);
        padded += part;
    }
    if (!padded.empty())
        Message_Notify("File::Save () :  shorter waves end in silence, to %" PRIu64 " samples: %s :  \"%s\"", frames,
                       padded.c_str(), Path_Get());

    const size_t frame_bytes = static_cast<size_t>(waves_num) * bytes;
    if (frame_bytes)
    {
        const size_t chunk_frames = FILE_SAVE_BUFFER_SIZE / frame_bytes;
        // What a wave that ended gives for the rest of the frames.
        const std::vector<int32_t> silence(chunk_frames, 0);
        const uint64_t report_frames = std::max<uint64_t>(PROGRESS__STEP / frame_bytes, 1);
        uint64_t report_at = report_frames;
        for (uint64_t i = 0; i < frames && !writer.IsFailed();)
        {
            const size_t count = static_cast<size_t>(std::min<uint64_t>(chunk_frames, frames - i));
            uint8_t *out = writer.Space_Get(count * frame_bytes);
            for (int32_t j = 0; j < waves_num; ++j)
            {
                uint8_t *channel_out = out + static_cast<size_t>(j) * bytes;
                const uint64_t held = Wave_GetSamplesHeld(m_waves[j]);
                const size_t given = held > i ? static_cast<size_t>(std::min<uint64_t>(count, held - i)) : 0;
                Channel_Encode(encoding, m_waves[j]->m_data.get() + (given ? i : 0), given, channel_out, frame_bytes);
                Channel_Encode(encoding, silence.data(), count - given, channel_out + given * frame_bytes,
                               frame_bytes);
            }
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
    writer.Put(layout.trailer.data(), layout.trailer.size());

    if (!writer.Commit())
    {
        Message_Error("File::Save () :  can't write file :  \"%s\"", Path_Get());
        Message_Error("File::Save () :  %s :  \"%s\"", writer.Error_GetText().c_str(), Path_Get());
        return false;
    }
    if (layout.is_rf64)
        Message_Notify("File::Save () :  %" PRIu64 " bytes of data pass the 4 GiB limit of WAVE, written as RF64 :  "
                       "\"%s\"",
                       frames * bytes * static_cast<uint64_t>(waves_num), Path_Get());
    m_state_id_saved = m_state_id;
    Message_Notify("file \"%s\" saved", Path_Get());
    return true;
}
