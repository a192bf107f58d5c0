// The peak levels the level analysis reports.
#include "data/wave.h"

#include <algorithm>

#include "base/debug_check.h"

void Wave::Levels_Update()
{
    Levels_Update(0, m_samples_num);
}

void Wave::Levels_Update(uint64_t first, uint64_t count)
{
    // A wave whose load was refused has neither samples nor an array.
    CHECK_DEBUG(m_data || !m_samples_num);
    const uint64_t samples_num = m_data ? m_samples_num : 0;
    first = std::min(first, samples_num);
    count = std::min(count, samples_num - first);
    const int32_t *samples = m_data.get() + first;
    // Starting both at 0 makes a run without negative (or positive) samples report 0.
    int32_t min = 0;
    int32_t max = 0;
    for (uint64_t i = 0; i < count; ++i)
    {
        min = std::min(min, samples[i]);
        max = std::max(max, samples[i]);
    }
    m_level_max = max;
    m_level_min = min;
}
