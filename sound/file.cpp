/*
 * Keeps a sound file's name, format record and ordered list of waves, and lists the formats,
 * subformats and bit depths on offer. Its bytes come through Source_Open from a memory block, a
 * replacement opener or the disk. Adding or removing a wave updates the channel count at once,
 * while length and rate follow only when Info_UpdateFromWaves runs, as it does at the end of
 * Waves_Set. Waves are held by pointer and are not deleted here. The catalogue functions answer
 * false for an index outside their list.
 */
#include "sound/file.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "base/debug_check.h"
#include "base/message.h"
#include "data/wave.h"
#include "sound/byte_source_file.h"
#include "sound/byte_source_memory.h"

namespace {

FileSourceOpener &SourceOpener()
{
    // A local static is made on first use, so it is ready even for a call made while other globals
    // are being initialised.
    static FileSourceOpener opener;
    return opener;
}

} // namespace

FileSourceOpener File_SourceOpenerSet(FileSourceOpener opener)
{
    // After the swap the parameter holds the previous opener, which is returned so that the caller
    // can put it back. Setting an empty opener returns to the disk.
    std::swap(SourceOpener(), opener);
    return opener;
}

File::File() = default;
File::~File() = default;

std::string File::FileName_GetFullName() const
{
    // "/a/b.wav" gives "b.wav"; a path ending in a slash gives an empty name.
    const size_t slash = m_file_name.rfind('/');
    return slash == std::string::npos ? m_file_name : m_file_name.substr(slash + 1);
}

std::string File::FileName_GetName() const
{
    const std::string full = FileName_GetFullName();
    // Only the last dot counts: "take.1.wav" gives "take.1".
    const size_t dot = full.rfind('.');
    // A leading dot starts a hidden name, not an extension.
    return dot == std::string::npos || dot == 0 ? full : full.substr(0, dot);
}

std::string File::FileName_GetExt() const
{
    const std::string full = FileName_GetFullName();
    const size_t dot = full.rfind('.');
    // The dot is left out: "take.1.wav" gives "wav", while ".wav" and "take" give an empty string.
    return dot == std::string::npos || dot == 0 ? std::string() : full.substr(dot + 1);
}

std::string File::FileName_GetDir() const
{
    const size_t slash = m_file_name.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // A file in the root directory gives "/", because an empty answer means that the name holds no
    // directory.
    return slash == 0 ? std::string("/") : m_file_name.substr(0, slash);
}

void File::Source_SetMemory(const void *data, size_t size)
{
    // Only the pointer is kept, so the block must outlive this use of it and every source opened
    // on it.
    m_memory_data = data;
    m_memory_size = size;
    m_is_in_memory = true;
}

std::unique_ptr<ByteSource> File::Source_Open(std::string *reason) const
{
    // Memory comes first, so a replacement opener is not asked about a file held in memory, and
    // reason is left untouched.
    if (m_is_in_memory)
        return std::make_unique<ByteSourceMemory>(m_memory_data, m_memory_size);
    if (SourceOpener())
        return SourceOpener()(m_file_name, reason);
    return ByteSourceFile::Open(m_file_name, reason);
}

// --- Format catalogue ---

bool File::Format_GetName(int32_t index, const char **string)
{
    CHECK_DEBUG(string);
    if (!string)
        return false;
    switch (index)
    {
    case FILE_FORMAT__RAW: *string = "RAW"; return true;
    case FILE_FORMAT__RIFF: *string = "RIFF"; return true;
    case FILE_FORMAT__AIFF: *string = "AIFF"; return true;
    default: return false;
    }
}

bool File::Format_IsRiff(int32_t format)
{
    return format == FILE_FORMAT__RIFF;
}

bool File::Format_HasSubformats(int32_t format)
{
    return format == FILE_FORMAT__RIFF || format == FILE_FORMAT__AIFF;
}

bool File::Subformat_IsValid(int32_t subformat)
{
    return subformat == 1 || subformat == 2 || subformat == FILE_SUBFORMAT__FLOAT;
}

bool File::Subformat_Get(int32_t format, int32_t index, int32_t *tag, const char **string)
{
    CHECK_DEBUG(tag);
    CHECK_DEBUG(string);
    if (!tag || !string)
        return false;
    // The tag is the place in the list counted from 1, so reordering the names would change their
    // tags. For AIFF, index 2 gives tag 2 and "AIFF-C NONE"; index 0 is refused.
    static const char *const riff[] = {"PCM 1", "PCM 2", "IEEE float"};
    static const char *const aiff[] = {"AIFF", "AIFF-C NONE", "AIFF-C float", "AIFF-C sowt"};
    const char *const *names = format == FILE_FORMAT__RIFF ? riff : format == FILE_FORMAT__AIFF ? aiff : nullptr;
    // These counts must match the lengths of the two lists above, as they are what keeps the index
    // inside them.
    const int32_t count = format == FILE_FORMAT__RIFF ? 3 : format == FILE_FORMAT__AIFF ? 4 : 0;
    if (!names || index < 1 || index > count)
        return false;
    *tag = index;
    *string = names[index - 1];
    return true;
}

bool File::Subformat_GetDefault(int32_t format, int32_t *subformat_ix)
{
    CHECK_DEBUG(subformat_ix);
    // On failure the caller's value is left as it was, which Subformat_ForFormat relies on.
    if (!subformat_ix || !Format_HasSubformats(format))
        return false;
    *subformat_ix = 1;
    return true;
}

int32_t File::Subformat_ForFormat(int32_t format, int32_t subformat, int32_t new_format)
{
    if (new_format == format)
        return subformat;
    // Float is carried over between RIFF and AIFF, so changing the format does not turn float
    // samples into integers.
    if (Subformat_IsFloat(format, subformat) && Format_HasSubformats(new_format))
        return FILE_SUBFORMAT__FLOAT;
    // Raw has no subformats, so the call below fails for it and the old number stays.
    int32_t subformat_new = subformat;
    Subformat_GetDefault(new_format, &subformat_new);
    return subformat_new;
}

bool File::SampleRates_HaveList(int32_t format, int32_t subformat)
{
    if (format == FILE_FORMAT__AIFF)
        return subformat >= FILE_SUBFORMAT__PCM && subformat <= FILE_SUBFORMAT__AIFC_SOWT;
    return format == FILE_FORMAT__RIFF && Subformat_IsValid(subformat);
}

bool File::SampleRate_IsValid(int32_t, int32_t, uint32_t rate)
{
    // The cast refuses 0 and also rates above 2147483647, which turn negative.
    return static_cast<int32_t>(rate) > 0;
}

uint32_t File::SampleRate_GetDefault(int32_t, int32_t)
{
    return 48000;
}

bool File::BitsPerSample_Get(int32_t format, int32_t, int32_t index, uint16_t *bps, bool *is_float)
{
    CHECK_DEBUG(bps);
    if (!bps || (format != FILE_FORMAT__RAW && !Format_HasSubformats(format)))
        return false;
    // Raw files hold integers only: the float entries come last, for RIFF and AIFF.
    static const struct
    {
        uint16_t bits;
        bool is_float;
    } entries[] = {{8, false}, {16, false}, {24, false}, {32, false}, {32, true}, {64, true}};
    // Raw stops before the float entries: index 4 is 32-bit float for RIFF and AIFF, and false for
    // raw.
    const int32_t count = format == FILE_FORMAT__RAW ? 4 : 6;
    if (index < 0 || index >= count)
        return false;
    *bps = entries[index].bits;
    if (is_float)
        *is_float = entries[index].is_float;
    return true;
}

// --- Format record ---

void File::Raw_Setup(uint16_t bits, uint16_t channels, uint32_t rate)
{
    // Has to come first, as the sizes below are computed from m_bytes_per_sample.
    BitsPerSample_Set(bits);
    // 64-bit lengths: a raw file of 4 GiB or more must not wrap to a small count.
    // An unreadable file gets 0 samples; its load reports the open failure.
    // Samples per channel: a frame holds one of every channel.
    const std::unique_ptr<ByteSource> source = Source_Open();
    const uint64_t length = source ? source->Length() : 0;
    m_container_bytes = m_bytes_per_sample;
    m_sample_size = static_cast<uint16_t>(m_bytes_per_sample * channels);
    // With 16 bits and 2 channels a frame is 4 bytes, so 1000003 bytes give 250000 samples and the
    // last 3 bytes are not counted. A frame size of 0, from no channels or fewer than 8 bits,
    // gives 0 instead of a division by zero.
    m_info.samples_num = m_sample_size ? length / m_sample_size : 0;
    m_info.format = FILE_FORMAT__RAW;
    m_info.subformat = 0;
    m_info.channels_num = channels;
    m_info.sample_rate = rate;
}

void File::BitsPerSample_Set(uint16_t bits)
{
    m_info.bits_per_sample = bits;
    // Whole bytes only: 24 bits give 3, and 12 would give 1. Both fields are set here so that they
    // stay in step.
    m_bytes_per_sample = static_cast<uint16_t>(bits >> 3);
}

void File::SampleRate_Set(uint32_t rate)
{
    m_info.sample_rate = rate;
}

bool File::Properties_Set(const FileProperties &properties)
{
    // The copy is taken before any change, so the answer tells whether one of the four properties
    // really differs. Length and channel count are not touched.
    const FileInfo before = m_info;
    m_info.format = properties.format;
    m_info.subformat = properties.subformat;
    BitsPerSample_Set(properties.bits_per_sample);
    SampleRate_Set(properties.sample_rate);
    return m_info.format != before.format || m_info.subformat != before.subformat ||
           m_info.bits_per_sample != before.bits_per_sample || m_info.sample_rate != before.sample_rate;
}

// --- The file's waves ---

bool File::Waves_Set(const std::vector<Wave *> &waves)
{
    // This form of std::equal compares the lengths too, so a list that merely begins with the same
    // waves counts as a change, as does another order.
    if (std::equal(waves.begin(), waves.end(), m_waves.begin(), m_waves.begin() + m_containing_waves_num))
        return false;
    // Going from the last wave down, no removal has to shift the others.
    for (int32_t index = m_containing_waves_num - 1; index >= 0; --index)
        Wave_Remove(index);
    for (Wave *wave : waves)
        Wave_Add(m_containing_waves_num, wave);
    // The record follows the new waves, or a save would cut the longer ones and
    // write the old rate.
    if (m_containing_waves_num > 0)
        Info_UpdateFromWaves();
    return true;
}

bool File::Wave_Add(int32_t offset, Wave *wave)
{
    // An offset equal to the count is allowed and appends.
    if (offset < 0 || offset > m_containing_waves_num)
    {
        Message_Warning("File::Wave_Add () :  offset %d is invalid, %d is limit", offset, m_containing_waves_num);
        return false;
    }
    if (m_containing_waves_num >= FILE_WAVES_MAX)
    {
        Message_Warning("File::Wave_Add () :  file already holds %d waves, %d is max", m_containing_waves_num,
                        FILE_WAVES_MAX);
        return false;
    }
    // Moves from the top down so that no pointer is overwritten before it is copied. Inserting at
    // 1 among 3 waves moves slot 2 to 3, then 1 to 2.
    for (int32_t i = m_containing_waves_num; i > offset; --i)
        m_waves[i] = m_waves[i - 1];
    m_waves[offset] = wave;
    ++m_containing_waves_num;
    m_info.channels_num = static_cast<uint16_t>(m_containing_waves_num);
    return true;
}

bool File::Wave_Remove(int32_t index)
{
    if (index < 0 || index >= m_containing_waves_num)
    {
        Message_Warning("File::Wave_Remove () :  index %d is invalid, %d is limit", index, m_containing_waves_num);
        return false;
    }
    for (int32_t i = index; i + 1 < m_containing_waves_num; ++i)
        m_waves[i] = m_waves[i + 1];
    --m_containing_waves_num;
    // The last slot still holds a copy of the pointer after the shift, or the removed wave itself;
    // clearing it leaves nothing stale past the count.
    m_waves[m_containing_waves_num] = nullptr;
    m_info.channels_num = static_cast<uint16_t>(m_containing_waves_num);
    return true;
}

// Needs m_selected_waves in ascending order. For positions 1 and 3, removing 1 first would move
// the wave at 3 to 2.
void File::SelectedWaves_Remove()
{
    // Highest first, so the positions still to go stay valid.
    for (auto it = m_selected_waves.rbegin(); it != m_selected_waves.rend(); ++it)
        Wave_Remove(*it);
}

bool File::SelectedWaves_GetSamplesNum(uint64_t &samples_num) const
{
    // Separates "no wave seen yet" from a wave that has 0 samples.
    bool found = false;
    uint64_t common = 0;
    for (int32_t ix : m_selected_waves)
    {
        // Positions that no longer name a wave are passed over; if none is left, the answer is
        // false and samples_num is unchanged.
        if (ix < 0 || ix >= m_containing_waves_num)
            continue;
        const uint64_t count = m_waves[ix]->m_samples_num;
        if (found && count != common)
            return false;
        common = count;
        found = true;
    }
    if (found)
        samples_num = common;
    return found;
}

// The length is that of the longest wave and the rate that of the last one. Without waves both
// become 0, which Waves_Set avoids by not calling this for an empty list.
void File::Info_UpdateFromWaves()
{
    uint64_t longest = 0;
    uint32_t rate = 0;
    for (int32_t i = 0; i < m_containing_waves_num; ++i)
    {
        if (m_waves[i]->m_samples_num > longest)
            longest = m_waves[i]->m_samples_num;
        rate = m_waves[i]->m_sample_rate;
    }
    m_info.samples_num = longest;
    m_info.sample_rate = rate;
}

bool File::Wave_IsContained(int32_t project_ix) const
{
    // Compares the index stored in each wave, not its position in this file.
    for (int32_t i = 0; i < m_containing_waves_num; ++i)
        if (m_waves[i]->m_project_ix == project_ix)
            return true;
    return false;
}
