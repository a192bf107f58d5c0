/*
 * Answers what a pixel column shows: the minimum, average and maximum of the samples under it.
 * Blend_Get picks the method; the mipmap one turns the column into a sample range, chooses a
 * pyramid level by the column's width and summarises that level's entries. Level 0 is the sample
 * array itself, and each higher level holds one entry per 256 of the level below. Levels are
 * allocated and filled on first use, from the bottom up, and have to be dropped with
 * Mipmap_LevelsFree when the samples change.
 */
#include "data/wave.h"

#include <algorithm>
#include <new>

#include "base/fatal.h"

namespace {

// The hot loops of the pyramid: kept free of branches the compiler cannot turn
// into vector code. The base x86-64 instruction set has no packed signed 32-bit
// min/max, so the loops are also built for newer sets and picked at load time.
// ThreadSanitizer's runtime is not up yet when the loader picks a clone.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#define WAVE_MIPMAP__VECTOR_CLONES __attribute__((target_clones("avx2", "sse4.1", "default")))
#else
#define WAVE_MIPMAP__VECTOR_CLONES
#endif

// `count` must be at least 1, since the first sample is read before the loop and the sum is
// divided by the count. The 64-bit sum has room for 2^32 samples of full scale. The average
// truncates toward zero: -3 over 2 samples gives -1.
WAVE_MIPMAP__VECTOR_CLONES
void Block_Summarise(const int32_t *samples, uint64_t count, int32_t &min, int32_t &avg, int32_t &max)
{
    int32_t lo = samples[0];
    int32_t hi = samples[0];
    int64_t sum = 0;
    for (uint64_t i = 0; i < count; ++i)
    {
        lo = std::min(lo, samples[i]);
        hi = std::max(hi, samples[i]);
        sum += samples[i];
    }
    min = lo;
    max = hi;
    avg = static_cast<int32_t>(sum / static_cast<int64_t>(count));
}

// Summarises entries of a level instead of samples, again at least one. Minimum and maximum stay
// exact, while the average gives each entry equal weight, even a last one made from fewer than 256
// values.
WAVE_MIPMAP__VECTOR_CLONES
void Block_Summarise(const int32_t *mins, const int32_t *avgs, const int32_t *maxs, uint64_t count, int32_t &min,
                     int32_t &avg, int32_t &max)
{
    int32_t lo = mins[0];
    for (uint64_t i = 0; i < count; ++i)
        lo = std::min(lo, mins[i]);
    int32_t hi = maxs[0];
    for (uint64_t i = 0; i < count; ++i)
        hi = std::max(hi, maxs[i]);
    int64_t sum = 0;
    for (uint64_t i = 0; i < count; ++i)
        sum += avgs[i];
    min = lo;
    max = hi;
    avg = static_cast<int32_t>(sum / static_cast<int64_t>(count));
}

std::unique_ptr<int32_t[]> Level_Allocate(uint64_t entries)
{
    // Failure comes back as null, which lets the drawing fall back to the full scan. The entries
    // start undefined; Mipmap_LevelFill writes them before it marks the level filled.
    return std::unique_ptr<int32_t[]>(new (std::nothrow) int32_t[entries]);
}

} // namespace

uint64_t Wave::Segment_GetSamples(int64_t duration) const
{
    __extension__ typedef unsigned __int128 uint128;
    const uint128 samples = static_cast<uint128>(static_cast<uint64_t>(duration)) * m_sample_rate;
    return samples > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(samples);
}

void Wave::Column_GetSampleRange(int64_t moment, int64_t duration, int64_t &first, int64_t &last) const
{
    __extension__ typedef __int128 int128;
    const int128 position = static_cast<int128>(moment) * m_sample_rate;
    const int128 first_wide = position >> 32;
    // Added before the shift so that the fractions carry: a column from sample 1.75 that is 0.5
    // samples long ends at 2.25 and includes sample 2.
    const int128 last_wide = (position + Segment_GetSamples(duration)) >> 32;
    // A plain cast could wrap a far column to a negative index. No lower limit is needed: a 64-bit
    // moment times a 32-bit rate, shifted by 32, is never below INT64_MIN.
    first = first_wide > INT64_MAX ? INT64_MAX : static_cast<int64_t>(first_wide);
    last = last_wide > INT64_MAX ? INT64_MAX : static_cast<int64_t>(last_wide);
}

bool Wave::Blend_Get(int64_t moment, int64_t duration, WaveViewMode mode, int32_t &min, int32_t &avg,
                     int32_t &max) const
{
    ASSERT_FATAL(moment >= 0);
    // Segment_GetSamples reads the duration as unsigned, so -1 would become an enormous column.
    ASSERT_FATAL(duration >= 0);
    switch (mode)
    {
    case WAVE_VIEW_MODE__SIMPLE: return GetBlend_Simple(moment, duration, min, avg, max);
    case WAVE_VIEW_MODE__MIPMAP: return GetBlend_Mipmap(moment, duration, min, avg, max);
    case WAVE_VIEW_MODE__FULL: return GetBlend_Full(moment, duration, min, avg, max);
    }
    // No return follows, so Error_Fatal must not come back.
    Error_Fatal("Wave::GetBlendForMoment () :  wave view mode %d is unknown", mode);
}

bool Wave::GetBlend_Simple(int64_t moment, int64_t duration, int32_t &min, int32_t &avg, int32_t &max) const
{
    // moment + duration < begin, without the sum overflowing for far columns.
    if (m_moment_begin > moment && m_moment_begin - moment > duration)
        return false;
    int64_t first, last;
    Column_GetSampleRange(moment, duration, first, last);
    if (static_cast<uint64_t>(first) >= m_samples_num)
        return false;
    const int32_t sample = m_data[first];
    // The column is drawn from the zero line to the sample: 500 gives 0 to 500, and -500 gives
    // -500 to 0.
    min = std::min(sample, 0);
    max = std::max(sample, 0);
    avg = 0;
    return true;
}

bool Wave::GetBlend_Full(int64_t moment, int64_t duration, int32_t &min, int32_t &avg, int32_t &max) const
{
    // moment + duration < begin, without the sum overflowing for far columns.
    if (m_moment_begin > moment && m_moment_begin - moment > duration)
        return false;
    int64_t sample_ix, sample_last;
    Column_GetSampleRange(moment, duration, sample_ix, sample_last);
    if (static_cast<uint64_t>(sample_ix) >= m_samples_num || sample_last < 0)
        return false;
    ASSERT_FATAL(sample_last >= sample_ix);
    // The index test above guarantees at least one sample, and sample_ix is no later than the last
    // one, so the inclusive count below is at least 1.
    sample_last = std::min<int64_t>(sample_last, static_cast<int64_t>(m_samples_num) - 1);
    Block_Summarise(m_data.get() + sample_ix, static_cast<uint64_t>(sample_last - sample_ix) + 1, min, avg, max);
    return true;
}

bool Wave::GetBlend_Mipmap(int64_t moment, int64_t duration, int32_t &min, int32_t &avg, int32_t &max) const
{
    if (!m_samples_num)
        return false;
    int64_t first, last;
    Column_GetSampleRange(moment, duration, first, last);
    // Checked on the samples, not on the level: a column starting inside the
    // last, partial entry of a level but past the last sample shows nothing.
    if (static_cast<uint64_t>(first) >= m_samples_num)
        return false;

    const uint64_t per_column = Segment_GetSamples(duration) >> 32;
    // The division by 4 keeps a column at least about four entries wide. 1023 samples give 255 and
    // stay on level 0, 1024 give 256 and move to level 1, where they span 4 entries; level 2
    // starts at 262144.
    const int lvl = std::min(Mipmap_LevelForSize(per_column / 4), WAVE_MIPMAP_LEVELS_NUM - 1);
    // Out of memory for the level: the exact scan gives the same picture, only slower.
    if (!m_is_mipmap_level_filled[lvl] && !Mipmap_LevelFill(lvl))
        return GetBlend_Full(moment, duration, min, avg, max);

    const unsigned shift = WAVE_MIPMAP_LEVEL_SHIFT * static_cast<unsigned>(lvl);
    const uint64_t begin = static_cast<uint64_t>(first) >> shift;
    // `last` is inclusive, hence the 1, which also keeps the count above zero as Mipmap_GetLevels
    // requires. At level 1, samples 1024 to 2047 give begin 4 and count (1023 >> 8) + 1 = 4.
    const uint64_t count = (static_cast<uint64_t>(last - first) >> shift) + 1;
    return Mipmap_GetLevels(lvl, begin, count, min, avg, max);
}

bool Wave::Mipmap_GetLevels(int mipmap_lvl, uint64_t begin, uint64_t segment_size, int32_t &min, int32_t &avg,
                            int32_t &max) const
{
    ASSERT_FATAL(segment_size);
    ASSERT_FATAL(m_is_mipmap_level_filled[mipmap_lvl]);
    const uint64_t size = m_mipmap_level_size[mipmap_lvl];
    if (begin >= size)
        return false;
    // Limits the length before adding `begin`, so a huge segment_size cannot overflow the sum.
    const uint64_t end = std::min(size - begin, segment_size) + begin;

    if (mipmap_lvl == 0)
    {
        Block_Summarise(m_data.get() + begin, end - begin, min, avg, max);
        return true;
    }
    const int32_t *levels_min = m_data_mipmap_min[mipmap_lvl].get();
    const int32_t *levels_avg = m_data_mipmap_avg[mipmap_lvl].get();
    const int32_t *levels_max = m_data_mipmap_max[mipmap_lvl].get();
    ASSERT_FATAL(levels_min);
    ASSERT_FATAL(levels_avg);
    ASSERT_FATAL(levels_max);
    Block_Summarise(levels_min + begin, levels_avg + begin, levels_max + begin, end - begin, min, avg, max);
    return true;
}

bool Wave::Mipmap_LevelAllocate(int lvl) const
{
    if (lvl == 0)
    {
        ASSERT_FATAL(m_samples_num);
        // Level 0 gets no arrays of its own, just the size from which the levels above derive
        // theirs.
        m_mipmap_level_size[0] = m_samples_num;
        m_is_mipmap_level_allocated[0] = true;
        return true;
    }
    ASSERT_FATAL(!m_is_mipmap_level_allocated[lvl]);
    ASSERT_FATAL(!m_is_mipmap_level_filled[lvl]);
    ASSERT_FATAL(!m_mipmap_level_size[lvl]);
    ASSERT_FATAL(!m_data_mipmap_min[lvl]);
    ASSERT_FATAL(!m_data_mipmap_avg[lvl]);
    ASSERT_FATAL(!m_data_mipmap_max[lvl]);
    ASSERT_FATAL(m_samples_num);

    const int lvl_previous = lvl - 1;
    if (!m_is_mipmap_level_allocated[lvl_previous] && !Mipmap_LevelAllocate(lvl_previous))
        return false;
    const uint64_t level_size = m_mipmap_level_size[lvl_previous];
    ASSERT_FATAL(level_size);
    // Rounds up so that a partial last group gets an entry: 256 values make 1 entry, 257 make 2
    // and 1000 make 4.
    const uint64_t entries = ((level_size - 1) >> WAVE_MIPMAP_LEVEL_SHIFT) + 1;

    auto levels_min = Level_Allocate(entries);
    auto levels_avg = Level_Allocate(entries);
    auto levels_max = Level_Allocate(entries);
    // The level takes all three arrays or none. Those already obtained are freed on return, and a
    // later call can try again.
    if (!levels_min || !levels_avg || !levels_max)
        return false;
    m_data_mipmap_min[lvl] = std::move(levels_min);
    m_data_mipmap_avg[lvl] = std::move(levels_avg);
    m_data_mipmap_max[lvl] = std::move(levels_max);
    m_mipmap_level_size[lvl] = entries;
    m_is_mipmap_level_allocated[lvl] = true;
    return true;
}

bool Wave::Mipmap_LevelFill(int lvl) const
{
    ASSERT_FATAL(!m_is_mipmap_level_filled[lvl]);
    // Allocating a level allocates the missing ones below it too, so the memory is in place before
    // any filling starts.
    if (!m_is_mipmap_level_allocated[lvl] && !Mipmap_LevelAllocate(lvl))
        return false;
    ASSERT_FATAL(m_is_mipmap_level_allocated[lvl]);

    if (lvl > 0)
    {
        const int lvl_previous = lvl - 1;
        if (!m_is_mipmap_level_filled[lvl_previous] && !Mipmap_LevelFill(lvl_previous))
            return false;
        ASSERT_FATAL(m_is_mipmap_level_filled[lvl_previous]);
        int32_t *levels_min = m_data_mipmap_min[lvl].get();
        int32_t *levels_avg = m_data_mipmap_avg[lvl].get();
        int32_t *levels_max = m_data_mipmap_max[lvl].get();
        ASSERT_FATAL(levels_min);
        ASSERT_FATAL(levels_avg);
        ASSERT_FATAL(levels_max);
        const uint64_t entry_size = uint64_t(1) << WAVE_MIPMAP_LEVEL_SHIFT;
        for (uint64_t i = 0; i < m_mipmap_level_size[lvl]; ++i)
        {
            // The last group may be short, and Mipmap_GetLevels cuts it at the level's end: with
            // 1000 samples, entry 3 of level 1 covers the 232 samples from 768 on.
            const bool result = Mipmap_GetLevels(lvl_previous, i * entry_size, entry_size, levels_min[i],
                                                 levels_avg[i], levels_max[i]);
            ASSERT_FATAL(result);
        }
    }
    m_is_mipmap_level_filled[lvl] = true;
    return true;
}

void Wave::Mipmap_LevelsFree(int lvl)
{
    if (lvl == 0)
    {
        m_mipmap_level_size[0] = 0;
        m_is_mipmap_level_filled[0] = false;
        m_is_mipmap_level_allocated[0] = false;
        return;
    }
    // Goes down before looking at this level, so a call with 7 also clears a pyramid built only up
    // to level 2.
    Mipmap_LevelsFree(lvl - 1);
    if (!m_is_mipmap_level_allocated[lvl])
        return;
    ASSERT_FATAL(m_data_mipmap_min[lvl]);
    ASSERT_FATAL(m_data_mipmap_avg[lvl]);
    ASSERT_FATAL(m_data_mipmap_max[lvl]);
    m_data_mipmap_min[lvl].reset();
    m_data_mipmap_avg[lvl].reset();
    m_data_mipmap_max[lvl].reset();
    m_is_mipmap_level_filled[lvl] = false;
    m_is_mipmap_level_allocated[lvl] = false;
    // Mipmap_LevelAllocate asserts that the size is 0 before it builds the level again.
    m_mipmap_level_size[lvl] = 0;
}

int Wave::Mipmap_LevelForSize(uint64_t value)
{
    int lvl = 0;
    // Counts how often the value can be divided by 256 before it reaches 0: 255 gives 0, 256 gives
    // 1 and 65536 gives 2.
    while (value >>= WAVE_MIPMAP_LEVEL_SHIFT)
        ++lvl;
    return lvl;
}
