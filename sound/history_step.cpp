/*
 * Converts between a live File and the history's record of it, compares two records, and adds up
 * the sample bytes a step holds. Get copies the format fields and the used wave slots, and Put
 * writes them back so that a later Get returns an equal record.
 */
#include "sound/history_step.h"

#include <algorithm>

HistoryFileRecord HistoryFileRecord::Get(const File &file)
{
    HistoryFileRecord record;
    record.info = file.m_info;
    record.bytes_per_sample = file.m_bytes_per_sample;
    // Clamped so that a count out of range cannot make the copy run outside the wave array.
    const int32_t count = std::clamp(file.m_containing_waves_num, 0, FILE_WAVES_MAX);
    record.waves.assign(file.m_waves.begin(), file.m_waves.begin() + count);
    return record;
}

void HistoryFileRecord::Put(File &file) const
{
    file.m_info = info;
    file.m_bytes_per_sample = bytes_per_sample;
    // Clearing the slots first leaves no old pointer behind when the record holds fewer waves than
    // the file does now.
    file.m_waves.fill(nullptr);
    std::copy(waves.begin(), waves.end(), file.m_waves.begin());
    file.m_containing_waves_num = static_cast<int32_t>(waves.size());
}

bool HistoryFileRecord::operator==(const HistoryFileRecord &other) const
{
    const FileInfo &a = info;
    const FileInfo &b = other.info;
    return a.format == b.format && a.subformat == b.subformat && a.bits_per_sample == b.bits_per_sample &&
           a.channels_num == b.channels_num && a.sample_rate == b.sample_rate && a.samples_num == b.samples_num &&
           bytes_per_sample == other.bytes_per_sample && waves == other.waves;
}

uint64_t HistoryStep::Bytes_Get() const
{
    uint64_t bytes = 0;
    for (const WaveChange &change : waves)
        bytes += change.other.Bytes_Get();
    return bytes;
}
