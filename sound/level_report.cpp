/*
 * Turns the peak levels of the selected waves into report text. The project measures first,
 * leaving results in its own level fields and in each wave, and the text is then built from those
 * fields, so the update must come before the reading.
 */
#include "sound/level_report.h"

#include <cmath>

#include "base/string_format.h"
#include "sound/project.h"

namespace {

// For example, a peak of 1073741824 gives a ratio of 0.5 and prints as -6.020600 dB.
constexpr double LEVEL__FULL_SCALE = 2147483648.0;

// "NAME %f, %f dB": a silent peak prints minus infinity decibels.
std::string Level_Describe(const char *name, uint32_t peak)
{
    const double ratio = peak / LEVEL__FULL_SCALE;
    return String_Format("%s %f, %f dB", name, ratio, 20.0 * std::log10(ratio));
}

} // namespace

uint32_t Level_Peak(int32_t level_min, int32_t level_max)
{
    // Widened to 64 bits before negating, because 2147483648 does not fit in int32_t.
    const uint32_t negative = static_cast<uint32_t>(-static_cast<int64_t>(level_min));
    const uint32_t positive = static_cast<uint32_t>(level_max);
    return negative > positive ? negative : positive;
}

std::string LevelReport_Text(Project &project, const WaveSelection &selection, const TimeRange *range,
                             const char *peak_name)
{
    // With nothing selected the project's levels would be stale: no report at all.
    if (!project.Waves_IsAnySelected(selection))
        return std::string();
    if (range)
        project.Waves_UpdateLevels(selection, *range);
    else
        project.Waves_UpdateLevels(selection);

    std::string text = "Analyzing relatively to maximal possible level (0.0 dB)\n";
    text += "Totally :  " +
            Level_Describe(peak_name, Level_Peak(project.m_selected_level_min, project.m_selected_level_max)) + "\n";
    // The same selection as in the update, so these waves have just been measured.
    for (const Wave *wave_selected : project.Waves_Get(selection))
    {
        const Wave &wave = *wave_selected;
        text += String_Format("%02d :  ", wave.m_project_ix) + Level_Describe(peak_name, Level_Peak(wave.m_level_min, wave.m_level_max)) + "\n";
    }
    return text;
}
