// What a file carries besides its format and samples, and its speaker layout:
// kept from the file it was opened from and written back by its saves.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/message.h"
#include "data/wave.h"
#include "sound/file.h"

// Shows exactly four bytes, so the code needs no terminating zero.
std::string Fourcc_Text(const char *fourcc)
{
    return Text_Escaped(fourcc, 4);
}

// Copies printable ASCII (0x20 to 0x7E) as it is and writes each other byte as a backslash, an x
// and two hexadecimal digits: a zero byte becomes \x00. The size is given, so a zero byte does not
// end the text.
std::string Text_Escaped(const char *text_given, size_t size)
{
    std::string text;
    for (size_t i = 0; i < size; ++i)
    {
        // Through unsigned char, byte 0xE9 is 233 and prints as two digits; as a negative int it
        // would print as FFFFFFE9 and overrun what hex can hold.
        const unsigned char c = static_cast<unsigned char>(text_given[i]);
        if (c >= 0x20 && c < 0x7F)
            text += static_cast<char>(c);
        else
        {
            // Four characters and the terminating zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        }
    }
    return text;
}

// Tells Chunks_ForSave which chunks an edit of length or rate makes stale. A "LIST" counts only
// when its data begins with "adtl"; one with fewer than four bytes of data does not.
bool RiffChunkKept::HoldsSamplePositions() const
{
    if (std::memcmp(fourcc, "LIST", 4) == 0)
        return data.size() >= 4 && std::memcmp(data.data(), "adtl", 4) == 0;
    // The blank in "cue " is part of the identifier, as all four bytes are compared.
    for (const char *type : {"cue ", "smpl", "plst", "MARK", "INST"})
        if (std::memcmp(fourcc, type, 4) == 0)
            return true;
    return false;
}

// Gives the identifier in quotes and, for a "LIST" long enough to have one, its list type: "LIST"
// (adtl).
std::string RiffChunkKept::Name_Get() const
{
    std::string name = "\"" + Fourcc_Text(fourcc) + "\"";
    if (std::memcmp(fourcc, "LIST", 4) == 0 && data.size() >= 4)
        name += " (" + Fourcc_Text(reinterpret_cast<const char *>(data.data())) + ")";
    return name;
}

// Each mask has as many bits set as there are channels: 0x13F is the six of 0x3F plus 0x100. Zero
// channels or more than eight give 0, which names no speaker.
uint32_t File::ChannelMask_GetDefault(uint16_t channels)
{
    switch (channels)
    {
    case 1: return 0x4;   // FC
    case 2: return 0x3;   // FL FR
    case 3: return 0x7;   // FL FR FC
    case 4: return 0x33;  // FL FR BL BR
    case 5: return 0x37;  // FL FR FC BL BR
    case 6: return 0x3F;  // FL FR FC LFE BL BR
    case 7: return 0x13F; // FL FR FC LFE BL BR BC
    case 8: return 0x63F; // FL FR FC LFE BL BR SL SR
    default: return 0;
    }
}

// The stored mask counts only while the channel count is the one Waves_Load recorded; a
// six-speaker mask would not fit a file cut to two channels, which gets 0x3 instead.
uint32_t File::ChannelMask_Get() const
{
    if (m_info.has_channel_mask && m_info.channels_num == m_origin.channels_num)
        return m_info.channel_mask;
    return ChannelMask_GetDefault(m_info.channels_num);
}

// The checks run from the widest loss to the narrowest: foreign waves or another format drop every
// chunk, moved samples only those that hold positions. The pointers returned lead into
// m_chunks_kept, so they hold only until that vector changes.
std::vector<const RiffChunkKept *> File::Chunks_ForSave() const
{
    std::vector<const RiffChunkKept *> chunks;
    if (m_chunks_kept.empty())
        return chunks;

    const auto names_of = [this](bool (*left_out)(const RiffChunkKept &)) {
        std::string names;
        for (const RiffChunkKept &chunk : m_chunks_kept)
            if (left_out(chunk))
                names += (names.empty() ? "" : ", ") + chunk.Name_Get();
        return names;
    };

    // A wave is recognised by its address, not by its samples, so a copy with equal content counts
    // as a wave of another file.
    const auto origin_of = [this](const Wave *wave) {
        return std::find_if(m_origin.waves.begin(), m_origin.waves.end(),
                            [wave](const FileOrigin::WaveLength &origin) { return origin.wave == wave; });
    };
    bool is_rebuilt = false;
    // A new sample rate counts as a move even when no wave changed its length.
    bool is_moved = m_info.sample_rate != m_origin.sample_rate;
    for (int32_t j = 0; j < m_containing_waves_num; ++j)
    {
        const Wave *wave = m_waves[static_cast<size_t>(j)];
        const auto origin = origin_of(wave);
        if (origin == m_origin.waves.end())
            is_rebuilt = true;
        else if (origin->samples_num != wave->m_samples_num)
            is_moved = true;
    }

    if (is_rebuilt)
    {
        Message_Notify("File::Save () :  the file holds waves of other files; its chunks %s are not written :  \"%s\"",
                       names_of([](const RiffChunkKept &) { return true; }).c_str(), Path_Get());
        return chunks;
    }
    if (m_info.format != m_origin.format)
    {
        const char *opened = "?";
        const char *saved = "?";
        Format_GetName(m_origin.format, &opened);
        Format_GetName(m_info.format, &saved);
        Message_Notify("File::Save () :  the file was opened as %s and is saved as %s; its chunks %s are not "
                       "written :  \"%s\"",
                       opened, saved, names_of([](const RiffChunkKept &) { return true; }).c_str(), Path_Get());
        return chunks;
    }
    if (is_moved)
    {
        // Silent when no kept chunk holds positions, since nothing is lost then.
        const std::string names = names_of([](const RiffChunkKept &chunk) { return chunk.HoldsSamplePositions(); });
        if (!names.empty())
            Message_Notify("File::Save () :  an edit moved the samples; the chunks %s that count samples are not "
                           "written :  \"%s\"",
                           names.c_str(), Path_Get());
    }
    // Keeps the chunks in their stored order.
    for (const RiffChunkKept &chunk : m_chunks_kept)
        if (!is_moved || !chunk.HoldsSamplePositions())
            chunks.push_back(&chunk);
    return chunks;
}
