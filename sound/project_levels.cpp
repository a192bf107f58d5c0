// The peak levels of the selected waves, for the level analysis.
#include <algorithm>

#include "base/message.h"
#include "sound/project.h"

void Project::Waves_UpdateLevels()
{
    if (Waves_IsAnySelected())
        Levels_Collect(nullptr);
}

// Measures each selected wave over its own span and widens the project's pair of levels to cover
// it.
void Project::Levels_Collect(const TimeRange *range)
{
    // Starting from zero keeps the maximum from going below 0 and the minimum from going above it:
    // a wave with levels 5 to 9 gives 0 and 9.
    m_selected_level_max = 0;
    m_selected_level_min = 0;
    for (uint32_t i = 0; i < m_waves_num; ++i)
    {
        if (!m_is_wave_selected[i])
            continue;
        Wave &wave = *m_waves[i];
        // Only a warning: the wave is still measured, so its levels are refreshed with the others.
        if (!wave.m_data)
            Message_Warning("Project::Waves_UpdateLevels () :  wave %u holds no samples", i);
        const SampleSpan span = range ? TimeRange_GetSamples(*range, wave) : SampleSpan{0, wave.m_samples_num};
        wave.Levels_Update(span.first, span.count);
        m_selected_level_max = std::max(m_selected_level_max, wave.m_level_max);
        m_selected_level_min = std::min(m_selected_level_min, wave.m_level_min);
    }
}
