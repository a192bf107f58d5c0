// What the selected waves hold: their peak levels and the samples of a range.
#include <algorithm>

#include "base/message.h"
#include "sound/project.h"

void Project::Waves_UpdateLevels(const WaveSelection &selection)
{
    // With nothing selected, the levels of the last call stay as they are, since the reset happens
    // in Levels_Collect.
    if (Waves_IsAnySelected(selection))
        Levels_Collect(selection, nullptr);
}

void Project::Waves_UpdateLevels(const WaveSelection &selection, const TimeRange &range)
{
    if (Range_IsUsable(selection, range, "Waves_UpdateLevels"))
        Levels_Collect(selection, &range);
}

void Project::Levels_Collect(const WaveSelection &selection, const TimeRange *range)
{
    // Both levels start from 0, so the maximum cannot fall below 0 nor the minimum rise above it:
    // waves reaching from 50 to 300 give 0 and 300.
    m_selected_level_max = 0;
    m_selected_level_min = 0;
    for (Wave *wave : Waves_Get(selection))
    {
        if (!wave->m_data)
            Message_Warning("Project::Waves_UpdateLevels () :  wave %d holds no samples", wave->m_project_ix);
        // A wave the range misses gets a span of count 0.
        const SampleSpan span = range ? TimeRange_GetSamples(*range, *wave) : SampleSpan{0, wave->m_samples_num};
        wave->Levels_Update(span.first, span.count);
        m_selected_level_max = std::max(m_selected_level_max, wave->m_level_max);
        m_selected_level_min = std::min(m_selected_level_min, wave->m_level_min);
    }
}

// An empty selection is refused silently, an empty range with a warning that carries the caller's
// name from `method`.
bool Project::Range_IsUsable(const WaveSelection &selection, const TimeRange &range, const char *method) const
{
    if (!Waves_IsAnySelected(selection))
        return false;
    if (range.IsEmpty())
    {
        Message_Warning("Project::%s () :  the time range is empty", method);
        return false;
    }
    return true;
}

bool Project::Range_Copy(const WaveSelection &selection, const TimeRange &range, Clipboard &clipboard) const
{
    if (!Range_IsUsable(selection, range, "Range_Copy"))
        return false;
    // Filled aside and moved over at the end, so a refused copy leaves the caller's clipboard as
    // it was.
    Clipboard copied;
    bool is_any = false;
    for (const Wave *wave : Waves_Get(selection))
    {
        const SampleSpan span = TimeRange_GetSamples(range, *wave);
        // Each wave visited gets an entry, even one without samples in the range, so entries keep
        // step with the waves; one wave with samples is enough for success.
        ClipboardWave &copy = copied.waves.emplace_back();
        wave->Samples_Copy(span.first, span.count, copy.samples);
        copy.rate = wave->m_sample_rate;
        is_any |= !copy.samples.empty();
    }
    if (!is_any)
    {
        Message_Warning("Project::Range_Copy () :  the time range holds no samples of the selected waves");
        return false;
    }
    clipboard = std::move(copied);
    return true;
}
