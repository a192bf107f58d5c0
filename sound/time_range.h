#pragma once

#include <cstdint>
#include <vector>

class Wave;

// A stretch of the display's time axis: moments from `begin` up to, not including, `end`.
struct TimeRange
{
    int64_t begin = 0;
    int64_t end = 0;
    bool IsEmpty() const { return end <= begin; }
};

// A run of a wave's samples: `count` of them from index `first`.
struct SampleSpan
{
    uint64_t first = 0;
    uint64_t count = 0;
};

// The samples of `wave` the range covers: those whose moment (Wave::SampleIx_ToMoment)
// lies in [begin, end), clipped to the wave's samples. Count 0 when none: an empty or
// inverted range, a range past the end or before the start, a wave without a rate.
// Both ends round the same way (to the first sample at or after them), so adjacent
// ranges [a, b) and [b, c) split a wave's samples with none in both and none in neither.
SampleSpan TimeRange_GetSamples(const TimeRange &range, const Wave &wave);

// The index of the first sample of `wave` whose moment is at or after `moment`, or the
// wave's sample count when none is: where an insertion at that moment goes. 0 for a
// moment before the wave's start and for a wave without a rate.
uint64_t TimeRange_GetInsertIx(int64_t moment, const Wave &wave);

// How many samples a wave of the given rate and start would have in [begin, end) if
// its samples went on without end either way: the length in samples of a stretch of
// time at that place. 0 for an empty range or a rate of 0.
uint64_t TimeRange_GetSamplesNum(const TimeRange &range, const Wave &wave);

// The clipboard inside the program: samples per wave with their rate, in the order of the waves copied.
struct ClipboardWave
{
    std::vector<int32_t> samples;
    uint32_t rate = 0;
};

struct Clipboard
{
    std::vector<ClipboardWave> waves;
    bool IsEmpty() const { return waves.empty(); }
};
