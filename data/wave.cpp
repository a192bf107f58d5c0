#include "data/wave.h"

#include <cinttypes>

#include "base/debug_check.h"
#include "base/fatal.h"
#include "base/message.h"

Wave::~Wave()
{
    CHECK_DEBUG(!m_references_count);
}

bool Wave::Data_Allocate(uint64_t samples_num)
{
    CHECK_DEBUG(!m_data);
    const uint64_t bytes = samples_num * 4;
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
    m_data = std::move(m_data_processing);
    m_samples_num = m_samples_num_processing;
    m_samples_num_processing = 0;
    Mipmap_LevelsFree(WAVE_MIPMAP_LEVELS_NUM - 1);
}

int64_t Wave::Duration_Get() const
{
    if (!m_sample_rate)
        return 0;
    return static_cast<int64_t>(m_samples_num << 32) / static_cast<int64_t>(m_sample_rate);
}

void Wave::SampleTime_Update()
{
    CHECK_DEBUG(m_sample_rate);
    m_sample_time = m_sample_rate ? MOMENT_SECOND / static_cast<int64_t>(m_sample_rate) : 0;
}

bool Wave::SampleIx_ToMoment(uint64_t sample_ix, int64_t &moment) const
{
    moment = static_cast<int64_t>(sample_ix) * m_sample_time + m_moment_begin;
    return sample_ix < m_samples_num;
}

bool Wave::Moment_ToSampleIx(uint64_t &sample_ix, int64_t moment) const
{
    sample_ix = 0;
    if (!m_sample_rate)
        return false;
    ASSERT_FATAL(m_sample_time);
    if (moment < m_moment_begin)
        return false;
    sample_ix = static_cast<uint64_t>((moment - m_moment_begin) / m_sample_time);
    return true;
}

bool Wave::Segment_IsLongerThanSample(int64_t duration)
{
    SampleTime_Update();
    return duration > m_sample_time;
}

bool Wave::Segment_IsLongerThanTwoSamples(int64_t duration)
{
    SampleTime_Update();
    return duration > 2 * m_sample_time;
}
