// Copying, inserting and keeping runs of samples.
#include <algorithm>
#include <cinttypes>
#include <cstring>

#include "base/message.h"
#include "data/wave.h"

void Wave::Samples_InsertFrom(uint64_t offset, const int32_t *samples, uint64_t count)
{
    if (offset == WAVE_SAMPLES__ALL)
        offset = m_samples_num;
    if (offset > m_samples_num)
    {
        Message_Warning("Samples_InsertFrom () :  offset %" PRIu64 " is higher than samples number %" PRIu64, offset,
                        m_samples_num);
        return;
    }
    if (count > UINT64_MAX - m_samples_num)
    {
        Message_Warning("Samples_InsertFrom () :  %" PRIu64 " samples added to %" PRIu64
                        " samples exceed the 64-bit samples number",
                        count, m_samples_num);
        return;
    }
    // A new array in any case: the history keeps the old one as it is, and `samples`
    // may lie in it.
    if (!SetSize_ForProcessing(m_samples_num + count))
        return;
    const int32_t *in = m_data.get();
    int32_t *out = m_data_processing.get();
    if (offset)
        std::memcpy(out, in, offset * sizeof(int32_t));
    if (count)
        std::memcpy(out + offset, samples, count * sizeof(int32_t));
    if (m_samples_num - offset)
        std::memcpy(out + offset + count, in + offset, (m_samples_num - offset) * sizeof(int32_t));
    Data_CommitProcessing();
}

void Wave::Samples_Crop(uint64_t first, uint64_t count)
{
    first = std::min(first, m_samples_num);
    count = std::min(count, m_samples_num - first);
    if (!SetSize_ForProcessing(count))
        return;
    if (count)
        std::memcpy(m_data_processing.get(), m_data.get() + first, count * sizeof(int32_t));
    Data_CommitProcessing();
}

void Wave::Samples_Copy(uint64_t first, uint64_t count, std::vector<int32_t> &out) const
{
    const uint64_t samples_num = m_data ? m_samples_num : 0;
    first = std::min(first, samples_num);
    count = std::min(count, samples_num - first);
    out.assign(m_data.get() + first, m_data.get() + first + count);
}
