/*
 * Manages the ownership of a wave's sample arrays and converts between sample indexes and moments.
 * A processing operation gets a second array from SetSize_ForProcessing, fills it and makes it
 * current with Data_CommitProcessing, so a refused allocation leaves the samples in use untouched.
 * A commit or a swap of samples also drops the pyramid, which summarises the old ones.
 */
#include "data/wave.h"

#include <cinttypes>
#include <utility>

#include "base/debug_check.h"
#include "base/fatal.h"
#include "base/message.h"
#include "data/wave_keeper.h"

Wave::~Wave()
{
    CHECK_DEBUG(!m_references_count);
}

bool Wave::Data_Allocate(uint64_t samples_num)
{
    CHECK_DEBUG(!m_data);
    const uint64_t bytes = samples_num * 4;
    // Tested on the count because the product in `bytes` can wrap: 2^62 samples would give 0
    // bytes. The limit itself is refused too, so the largest count is 2^29 - 1.
    if (samples_num >= WAVE_MEMORY_MAX / 4)
    {
        Message_Error("Wave :  attempt to allocate %" PRIu64 " bytes of memory has been blocked, %" PRIu64
                      " max allowed",
                      bytes, WAVE_MEMORY_MAX);
        return false;
    }
    SampleArray data;
    if (!data.Allocate(samples_num))
    {
        Message_Error("Wave :  malloc () fail, can't allocate %" PRIu64 " bytes of memory", bytes);
        return false;
    }
    m_data = std::move(data);
    Reference_Add();
    m_samples_num = samples_num;
    return true;
}

int32_t Wave::Reference_Add()
{
    CHECK_DEBUG(m_references_count >= 0);
    return ++m_references_count;
}

void Wave::Reference_Release()
{
    CHECK_DEBUG(m_references_count > 0);
    if (--m_references_count == 0)
        m_data.Free();
}

bool Wave::SetSize_ForProcessing(uint64_t samples_num)
{
    const uint64_t bytes = samples_num * 4;
    if (samples_num >= WAVE_MEMORY_MAX / 4)
    {
        Message_Error("Wave::SetSize_ForProcessing () :  attempt to allocate %" PRIu64
                      " bytes of memory has been blocked, %" PRIu64 " max allowed",
                      bytes, WAVE_MEMORY_MAX);
        return false;
    }
    if (!m_data_processing.Allocate(samples_num))
    {
        Message_Error("Wave::SetSize_ForProcessing () :  malloc () fail, can't allocate %" PRIu64
                      " bytes of memory",
                      bytes);
        return false;
    }
    m_samples_num_processing = samples_num;
    return true;
}

void Wave::Data_CommitProcessing()
{
    // The keeper has to be told before the move below, which lets go of the array m_data still
    // holds.
    if (m_keeper)
        m_keeper->Samples_Replacing(*this);
    m_data = std::move(m_data_processing);
    m_samples_num = m_samples_num_processing;
    m_samples_num_processing = 0;
    Mipmap_LevelsFree(WAVE_MIPMAP_LEVELS_NUM - 1);
}

void Wave::Samples_Swap(WaveSamples &other)
{
    std::swap(m_sample_rate, other.sample_rate);
    std::swap(m_is_unloaded, other.is_unloaded);
    // The pyramid depends on the samples alone, so it survives an exchange of just the rate and
    // the flag.
    if (!other.has_samples)
        return;
    SampleArray data = std::move(m_data);
    m_data = std::move(other.data);
    other.data = std::move(data);
    std::swap(m_samples_num, other.samples_num);
    Mipmap_LevelsFree(WAVE_MIPMAP_LEVELS_NUM - 1);
}

int64_t Wave::Duration_Get() const
{
    if (!m_sample_rate)
        return 0;
    return static_cast<int64_t>(m_samples_num << 32) / static_cast<int64_t>(m_sample_rate);
}

// Sample i starts at the first moment m with (m × rate) >> 32 = i, the rule the
// columns and the status bar read samples by. Multiples of the truncated
// time of one sample would drift ahead by up to a sample per 2^32 / rate samples:
// 0.02 s after an hour at 44.1 kHz.
bool Wave::SampleIx_ToMoment(uint64_t sample_ix, int64_t &moment) const
{
    __extension__ typedef unsigned __int128 uint128;
    uint128 offset = 0;
    // Rounds up so that Moment_ToSampleIx gives the same index back. At rate 3, sample 1 becomes
    // 1431655766, and times 3 that is just over 2^32, index 1; rounded down, 1431655765 × 3 = 2^32
    // - 1 would read as index 0.
    if (m_sample_rate)
        offset = ((static_cast<uint128>(sample_ix) << 32) + m_sample_rate - 1) / m_sample_rate;
    // Leaves room for a positive m_moment_begin, so the sum below ends at INT64_MAX instead of
    // overflowing.
    const uint128 limit = static_cast<uint128>(INT64_MAX - (m_moment_begin > 0 ? m_moment_begin : 0));
    moment = static_cast<int64_t>(offset > limit ? limit : offset) + m_moment_begin;
    return sample_ix < m_samples_num;
}

bool Wave::Moment_ToSampleIx(uint64_t &sample_ix, int64_t moment) const
{
    sample_ix = 0;
    if (!m_sample_rate)
        return false;
    if (moment < m_moment_begin)
        return false;
    __extension__ typedef unsigned __int128 uint128;
    sample_ix = static_cast<uint64_t>((static_cast<uint128>(moment - m_moment_begin) * m_sample_rate) >> 32);
    return true;
}

bool Wave::Segment_IsLongerThanSample(int64_t duration) const
{
    CHECK_DEBUG(m_sample_rate);
    // Rounding down does not change the comparison: at 44100 Hz a sample lasts about 97391.5
    // units, and a whole duration above 97391 is also above that.
    const int64_t sample_time = m_sample_rate ? MOMENT_SECOND / static_cast<int64_t>(m_sample_rate) : 0;
    return duration > sample_time;
}

bool Wave::Segment_IsLongerThanTwoSamples(int64_t duration) const
{
    CHECK_DEBUG(m_sample_rate);
    const int64_t sample_time = m_sample_rate ? MOMENT_SECOND / static_cast<int64_t>(m_sample_rate) : 0;
    return duration > 2 * sample_time;
}
