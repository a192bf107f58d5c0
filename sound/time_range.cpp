// Which samples of a wave a stretch of time holds.
#include "sound/time_range.h"

#include <algorithm>

#include "data/wave.h"

namespace {

__extension__ typedef __int128 int128;

// How many samples i >= 0 of a wave without end have a moment before `moment`.
// Sample i starts at m_moment_begin + ceil(i × 2^32 / rate), so its moment is before
// m' = moment - m_moment_begin exactly when i <= (m' - 1) × rate / 2^32. Requires a rate.
int128 Samples_Before(int64_t moment, const Wave &wave)
{
    const int128 offset = static_cast<int128>(moment) - wave.m_moment_begin;
    if (offset <= 0)
        return 0;
    return (((offset - 1) * wave.m_sample_rate) >> 32) + 1;
}

// The same count over a grid of samples going on before the start as well
// (negative indices): floor, by the arithmetic shift, for moments before the start.
int128 Grid_Before(int64_t moment, const Wave &wave)
{
    const int128 offset = static_cast<int128>(moment) - wave.m_moment_begin;
    return (((offset - 1) * wave.m_sample_rate) >> 32) + 1;
}

uint64_t Clip(int128 value, uint64_t limit)
{
    return value > static_cast<int128>(limit) ? limit : static_cast<uint64_t>(value);
}

} // namespace

SampleSpan TimeRange_GetSamples(const TimeRange &range, const Wave &wave)
{
    if (range.IsEmpty() || !wave.m_sample_rate)
        return {};
    const uint64_t first = Clip(Samples_Before(range.begin, wave), wave.m_samples_num);
    const uint64_t end = Clip(Samples_Before(range.end, wave), wave.m_samples_num);
    return {first, end - first};
}

uint64_t TimeRange_GetInsertIx(int64_t moment, const Wave &wave)
{
    if (!wave.m_sample_rate)
        return 0;
    return Clip(Samples_Before(moment, wave), wave.m_samples_num);
}

uint64_t TimeRange_GetSamplesNum(const TimeRange &range, const Wave &wave)
{
    if (range.IsEmpty() || !wave.m_sample_rate)
        return 0;
    return Clip(Grid_Before(range.end, wave) - Grid_Before(range.begin, wave), UINT64_MAX);
}
