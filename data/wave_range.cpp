// Copying, inserting and keeping runs of samples.
#include <algorithm>
#include <cinttypes>
#include <cstring>

#include "base/message.h"
#include "data/wave.h"

// A null `samples` inserts `count` zeros, and the run may lie in this wave's own array.
bool Wave::Samples_InsertFrom(uint64_t offset, const int32_t *samples, uint64_t count)
{
    return Samples_InsertRun("Samples_InsertFrom", offset, samples, count);
}

bool Wave::Samples_Crop(uint64_t first, uint64_t count)
{
    first = std::min(first, m_samples_num);
    // Limited after `first`, so the subtraction cannot wrap: of 10 samples, first 8 and count 5
    // keep samples 8 and 9.
    count = std::min(count, m_samples_num - first);
    if (!SetSize_ForProcessing(count))
        return false;
    if (count)
        std::memcpy(m_data_processing.get(), m_data.get() + first, count * sizeof(int32_t));
    Data_CommitProcessing();
    return true;
}

void Wave::Samples_Copy(uint64_t first, uint64_t count, std::vector<int32_t> &out) const
{
    // Without an array the range shrinks to nothing, and `out` ends up empty whatever it held.
    const uint64_t samples_num = m_data ? m_samples_num : 0;
    first = std::min(first, samples_num);
    count = std::min(count, samples_num - first);
    out.assign(m_data.get() + first, m_data.get() + first + count);
}
