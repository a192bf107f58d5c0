// The peak levels the level analysis reports.
#include "data/wave.h"

#include <algorithm>

#include "base/debug_check.h"

void Wave::Levels_Update()
{
    // A wave whose load was refused has neither samples nor an array.
    CHECK_DEBUG(m_data || !m_samples_num);
    // Starting both at 0 makes a wave without negative (or positive) samples report 0.
    const int32_t *samples = m_data.get();
    const uint64_t samples_num = samples ? m_samples_num : 0;
    int32_t min = 0;
    int32_t max = 0;
    for (uint64_t i = 0; i < samples_num; ++i)
    {
        min = std::min(min, samples[i]);
        max = std::max(max, samples[i]);
    }
    m_level_max = max;
    m_level_min = min;
}
