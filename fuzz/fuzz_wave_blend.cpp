// Samples, a view mode, a column width and a moment from the fuzzer: asking a
// wave for any column must never read outside it.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "data/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 20)
        return 0;
    uint32_t rate;
    int64_t duration, moment;
    std::memcpy(&rate, data, 4);
    std::memcpy(&duration, data + 4, 8);
    std::memcpy(&moment, data + 12, 8);
    if (duration < 0 || moment < 0)
        return 0;
    const uint64_t samples_num = (size - 20) / 4;

    Wave wave;
    if (!wave.Data_Allocate(samples_num))
        return 0;
    if (samples_num)
        std::memcpy(wave.m_data.get(), data + 20, samples_num * 4);
    wave.m_sample_rate = rate;
    for (WaveViewMode mode : {WAVE_VIEW_MODE__SIMPLE, WAVE_VIEW_MODE__MIPMAP, WAVE_VIEW_MODE__FULL})
    {
        int32_t min, avg, max;
        wave.Blend_Get(moment, duration, mode, min, avg, max);
    }
    wave.Reference_Release();
    return 0;
}
