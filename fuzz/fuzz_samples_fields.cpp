// The samples dialog's offset and count as typed, then the insertion or removal
// they ask for on a short wave of known samples: every sample must end where the
// fields say, and nothing may be read or written outside the arrays.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/message.h"
#include "data/samples_fields.h"
#include "data/wave.h"

namespace {

void Fuzz_Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Insertions larger than this are left out: the fields allow them, but filling
// gigabytes of silence teaches the fuzzer nothing.
constexpr uint64_t FUZZ_INSERT_MAX = 1 << 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool installed = [] {
        Message_SinkSet([](MessageLevel, const std::string &) {});
        return true;
    }();
    (void)installed;

    if (size < 2)
        return 0;
    const bool is_insert = data[0] & 1;
    const bool is_known = data[0] & 2;
    const uint64_t samples_num = data[1];
    const std::string text(reinterpret_cast<const char *>(data + 2), size - 2);
    const size_t newline = text.find('\n');
    const std::string offset_text = text.substr(0, newline);
    const std::string count_text = newline == std::string::npos ? std::string() : text.substr(newline + 1);

    uint64_t offset = 0, count = 0;
    const SamplesFields fields =
        SamplesFields_Read(is_insert, is_known, samples_num, offset_text, count_text, offset, count);
    Fuzz_Check(fields.valid == (fields.offset_ok && fields.count_ok && count != 0));
    if (!fields.valid || (is_insert && count > FUZZ_INSERT_MAX))
        return 0;
    if (is_known)
        Fuzz_Check(offset == WAVE_SAMPLES__ALL || offset <= samples_num);

    Wave wave;
    if (!wave.Data_Allocate(samples_num))
        return 0;
    for (uint64_t i = 0; i < samples_num; ++i)
        wave.m_data[i] = static_cast<int32_t>(i + 1);
    if (is_insert)
        wave.Samples_Insert(offset, count);
    else
        wave.Samples_Remove(offset, count);

    const uint64_t at = offset == WAVE_SAMPLES__ALL && is_insert ? samples_num : offset;
    if (at > samples_num)
    {
        Fuzz_Check(wave.m_samples_num == samples_num); // refused
    }
    else if (is_insert)
    {
        Fuzz_Check(wave.m_samples_num == samples_num + count);
        for (uint64_t i = 0; i < wave.m_samples_num; ++i)
        {
            const int32_t expected = i < at ? int32_t(i + 1) : i < at + count ? 0 : int32_t(i - count + 1);
            Fuzz_Check(wave.m_data[i] == expected);
        }
    }
    else
    {
        const uint64_t removed = std::min(count, samples_num - at);
        Fuzz_Check(wave.m_samples_num == samples_num - removed);
        for (uint64_t i = 0; i < wave.m_samples_num; ++i)
            Fuzz_Check(wave.m_data[i] == int32_t(i < at ? i + 1 : i + removed + 1));
    }
    wave.Reference_Release();
    return 0;
}
