// Resampling by a ratio of cycle sizes: linear interpolation up, area averaging down.
//
// Positions inside a cycle are fixed point with 16 fractional bits, held in 64
// bits: cycles of up to 2^32 samples fit, where 32 bits overflowed from 32768 on.
#include "data/wave.h"

#include <cinttypes>
#include <vector>

#include "base/fatal.h"
#include "base/message.h"
#include "base/progress.h"
#include "data/divisor.h"

namespace {

constexpr int POSITION__SHIFT = 16;
constexpr uint64_t POSITION__ONE = uint64_t(1) << POSITION__SHIFT;
constexpr uint64_t POSITION__FRACTION = POSITION__ONE - 1;

// One output between samples a and b, `fraction` of the way to b: each weighted
// product rounds down on its own.
inline int32_t Interpolate(int64_t a, int64_t b, int64_t fraction)
{
    return static_cast<int32_t>(((a * (static_cast<int64_t>(POSITION__ONE) - fraction)) >> POSITION__SHIFT) +
                                ((b * fraction) >> POSITION__SHIFT));
}

// One output of the downsampler: trunc(acc × 2^16 / width). Split in two divisions,
// since acc × 2^16 leaves 64 bits once a cycle spans 2^16 times its output.
struct AverageDivisor
{
    Divisor divisor;
    int64_t width;

    explicit AverageDivisor(uint64_t w) : divisor(w), width(static_cast<int64_t>(w)) {}

    int64_t Divide(int64_t acc) const
    {
        const int64_t quotient = divisor.Divide(acc);
        const int64_t remainder = acc - quotient * width;
        return quotient * int64_t(POSITION__ONE) + divisor.Divide(remainder * int64_t(POSITION__ONE));
    }
};

// Where one output of a downsampling cycle reads, relative to the cycle's first
// sample: the same for every cycle.
struct DownStep
{
    uint32_t first;       // the partly (or, on a boundary, wholly) covered first sample
    uint32_t last;        // the partly covered last sample; its weight may be 0
    int32_t first_weight; // of 2^16
    int32_t last_weight;
    int64_t whole;   // 0 or 1: the whole sample between them
    double width;    // positions covered
};

// Cycles of up to this many outputs read their steps from a table made once.
constexpr uint32_t DOWN__STEPS_TABLE_MAX = 4096;

} // namespace

bool Wave::Process_Resample_IsValid(uint32_t cycle_size_out, uint32_t cycle_size_in)
{
    if (cycle_size_out == cycle_size_in)
        Message_Error("Wave::Process_Resample () :  output samplerate is equal to the input one; exiting");
    else if (!cycle_size_out)
        Message_Error("Wave::Process_Resample () :  output cycle size is zero; exiting");
    else if (!cycle_size_in)
        Message_Error("Wave::Process_Resample () :  input cycle size is zero; exiting");
    else if (uint64_t(cycle_size_out) > uint64_t(cycle_size_in) << POSITION__SHIFT)
        // The upsampler's step, in / out in 16.16 fixed point, would round to 0: every
        // output of a cycle would copy its first sample and half the wave be dropped.
        Message_Warning("Wave::Process_Resample () :  output cycle size is more than %" PRIu64
                        " times the input one; exiting",
                        POSITION__ONE);
    else
        return true;
    return false;
}

bool Wave::Process_Resample(uint32_t cycle_size_out, uint32_t cycle_size_in, bool change_samplerate)
{
    if (!Process_Resample_IsValid(cycle_size_out, cycle_size_in))
        return false;
    const bool is_done = cycle_size_out > cycle_size_in
                             ? Process_Resample_Up(cycle_size_out, cycle_size_in, change_samplerate)
                             : Process_Resample_Down(cycle_size_out, cycle_size_in, change_samplerate);
    if (change_samplerate)
        Message_Notify("%d samplerate %u", m_project_ix, m_sample_rate);
    return is_done;
}

bool Wave::Process_Resample_Up(uint32_t cycle_size_out, uint32_t cycle_size_in, bool change_samplerate)
{
    ASSERT_FATAL(cycle_size_in);
    ASSERT_FATAL(cycle_size_out > cycle_size_in);

    const uint64_t samples_num = m_samples_num;
    const uint64_t samples_num_new = samples_num * cycle_size_out / cycle_size_in;
    if (!SetSize_ForProcessing(samples_num_new))
        return false;

    // Rounded down and accumulated: a long cycle can end one input pair short, and
    // the next cycle then starts one sample earlier than the exact ratio.
    const uint64_t step = (uint64_t(cycle_size_in) << POSITION__SHIFT) / cycle_size_out;
    ASSERT_FATAL(step);
    const int32_t *in = m_data.get();
    int32_t *out = m_data_processing.get();
    uint64_t pos_input = 0;
    uint64_t pos_output = 0;
    uint64_t report_at = 0;
    while (pos_output < samples_num_new)
    {
        // Processing never stops half-way: the answer is not asked for.
        if (pos_output >= report_at)
        {
            Progress_Report(pos_output, samples_num_new);
            report_at = pos_output + PROGRESS__STEP;
        }
        // A cycle: output k lies at k × step from the cycle's first sample.
        ASSERT_FATAL(pos_input < m_samples_num);
        const uint64_t outputs = std::min<uint64_t>(cycle_size_out, samples_num_new - pos_output);
        const int32_t *base = in + pos_input;
        int32_t *target = out + pos_output;
        const uint64_t last_pair = ((outputs - 1) * step) >> POSITION__SHIFT;
        // Every pair but one that reaches past the wave is read without a check.
        uint64_t k = 0;
        uint64_t position = 0;
        if (pos_input + last_pair + 1 < samples_num)
            for (; k < outputs; ++k, position += step)
            {
                const uint64_t ix = position >> POSITION__SHIFT;
                target[k] = Interpolate(base[ix], base[ix + 1], static_cast<int64_t>(position & POSITION__FRACTION));
            }
        else
            for (; k < outputs; ++k, position += step)
            {
                const uint64_t ix = position >> POSITION__SHIFT;
                ASSERT_FATAL(pos_input + ix < m_samples_num);
                const int64_t b = pos_input + ix + 1 < samples_num ? base[ix + 1] : 0;
                target[k] = Interpolate(base[ix], b, static_cast<int64_t>(position & POSITION__FRACTION));
            }
        pos_input += last_pair + 1;
        pos_output += outputs;
    }
    ASSERT_FATAL(pos_output == samples_num_new);
    Data_CommitProcessing();

    if (change_samplerate)
    {
        const uint64_t rate = uint64_t(m_sample_rate) * cycle_size_out / cycle_size_in;
        if (rate > UINT32_MAX)
        {
            Message_Warning("Wave::Process_Resample_Up () :  sample rate is maximal");
            m_sample_rate = UINT32_MAX;
        }
        else
            m_sample_rate = static_cast<uint32_t>(rate);
    }
    Message_Notify("wave resampled");
    return true;
}

bool Wave::Process_Resample_Down(uint32_t cycle_size_out, uint32_t cycle_size_in, bool change_samplerate)
{
    ASSERT_FATAL(cycle_size_out);
    ASSERT_FATAL(cycle_size_out < cycle_size_in);

    const uint64_t samples_num = m_samples_num;
    const uint64_t samples_num_new = samples_num * cycle_size_out / cycle_size_in;
    if (!SetSize_ForProcessing(samples_num_new))
        return false;

    // Output k of a cycle covers the positions from end(k) to end(k + 1), where
    // end(k) = floor(k × in × 2^16 / out) = k × width + floor(k × spare / out):
    // kept exact by adding the spare part up, so a width is `width` or `width` + 1.
    const uint64_t cycle_span = uint64_t(cycle_size_in) << POSITION__SHIFT;
    const uint64_t width = cycle_span / cycle_size_out;
    const uint64_t spare = cycle_span % cycle_size_out;
    const AverageDivisor divisors[2] = {AverageDivisor(width), AverageDivisor(width + 1)};
    // Up to a ratio of 2 an output holds at most one whole sample between its two
    // partial ones and needs no loop. Its sum times 2^16 then stays below 2^49, exact
    // as a double, and so is the width: the correctly rounded quotient is off by at
    // most 2^-22, while a quotient that is no integer lies at least 1 / width >= 2^-17
    // from one, so truncating it gives the integer division's result.
    const bool is_narrow = width + (spare != 0) <= 2 * POSITION__ONE;
    const double widths[2] = {static_cast<double>(width), static_cast<double>(width + 1)};

    // The steps of a narrow cycle are the same in every cycle: worked out once.
    std::vector<DownStep> steps;
    if (is_narrow && cycle_size_out <= DOWN__STEPS_TABLE_MAX && samples_num_new > cycle_size_out)
    {
        steps.resize(cycle_size_out);
        uint64_t end = 0;
        for (uint64_t k = 0; k < cycle_size_out; ++k)
        {
            const uint64_t start = end;
            end = (k + 1) * width + (k + 1) * spare / cycle_size_out;
            DownStep &step = steps[k];
            step.first = static_cast<uint32_t>(start >> POSITION__SHIFT);
            step.last = static_cast<uint32_t>(end >> POSITION__SHIFT);
            step.first_weight = static_cast<int32_t>(POSITION__ONE - (start & POSITION__FRACTION));
            step.last_weight = static_cast<int32_t>(end & POSITION__FRACTION);
            step.whole = static_cast<int64_t>(step.last - step.first) - 1;
            step.width = static_cast<double>(end - start);
        }
    }

    const int32_t *in = m_data.get();
    int32_t *out = m_data_processing.get();
    uint64_t consumed = 0; // input samples read, wholly or partly, by the outputs
    uint64_t report_at = 0;
    for (uint64_t out_base = 0, in_base = 0; out_base < samples_num_new;
         out_base += cycle_size_out, in_base += cycle_size_in)
    {
        if (out_base >= report_at)
        {
            Progress_Report(out_base, samples_num_new);
            report_at = out_base + PROGRESS__STEP;
        }
        const uint64_t outputs = std::min<uint64_t>(cycle_size_out, samples_num_new - out_base);
        const uint64_t cycle_end = outputs * width + outputs * spare / cycle_size_out;
        const uint64_t pos_input = in_base + (cycle_end >> POSITION__SHIFT);
        const bool is_cycle_end_partial = (cycle_end & POSITION__FRACTION) != 0;
        ASSERT_FATAL(pos_input < m_samples_num || (pos_input == m_samples_num && !is_cycle_end_partial));
        consumed = pos_input + is_cycle_end_partial;

        const int32_t *base = in + in_base;
        int32_t *target = out + out_base;
        // Only the very last output may end right at the end of the wave; every other
        // one can read the sample its end points into.
        const uint64_t unguarded = out_base + outputs == samples_num_new ? outputs - 1 : outputs;
        uint64_t k = 0;
        if (!steps.empty())
            for (; k < unguarded; ++k)
            {
                const DownStep &step = steps[k];
                int64_t acc = (base[step.first] * int64_t(step.first_weight)) >> POSITION__SHIFT;
                acc += base[step.first + 1] * step.whole;
                acc += (base[step.last] * int64_t(step.last_weight)) >> POSITION__SHIFT;
                target[k] = static_cast<int32_t>(static_cast<double>(acc * int64_t(POSITION__ONE)) / step.width);
            }

        uint64_t end = k * width + k * spare / cycle_size_out;
        uint64_t spare_sum = k * spare % cycle_size_out;
        auto next = [&](uint64_t &start, uint64_t &carry) {
            // A select rather than a product keeps this chain from one output to the
            // next short.
            start = end;
            const uint64_t sum = spare_sum + spare;
            carry = sum >= cycle_size_out;
            spare_sum = carry ? sum - cycle_size_out : sum;
            end = start + width + carry;
        };
        if (is_narrow)
            for (; k < unguarded; ++k)
            {
                uint64_t start, carry;
                next(start, carry);
                const uint64_t first = start >> POSITION__SHIFT;
                const uint64_t last = end >> POSITION__SHIFT;
                const int64_t first_weight = static_cast<int64_t>(POSITION__ONE - (start & POSITION__FRACTION));
                const int64_t last_weight = static_cast<int64_t>(end & POSITION__FRACTION);
                const int64_t whole = static_cast<int64_t>(last - first - 1);
                int64_t acc = (base[first] * first_weight) >> POSITION__SHIFT;
                acc += base[first + 1] * whole;
                acc += (base[last] * last_weight) >> POSITION__SHIFT;
                target[k] = static_cast<int32_t>(static_cast<double>(acc * int64_t(POSITION__ONE)) / widths[carry]);
            }
        for (; k < outputs; ++k)
        {
            uint64_t start, carry;
            next(start, carry);
            // The partly covered samples at both ends weigh by their covered fraction;
            // a start on a sample boundary weighs its first sample whole.
            const uint64_t first = start >> POSITION__SHIFT;
            const uint64_t last = end >> POSITION__SHIFT;
            const int64_t first_weight = static_cast<int64_t>(POSITION__ONE - (start & POSITION__FRACTION));
            const int64_t last_weight = static_cast<int64_t>(end & POSITION__FRACTION);
            int64_t acc = (base[first] * first_weight) >> POSITION__SHIFT;
            for (uint64_t p = first + 1; p < last; ++p)
                acc += base[p];
            if (last_weight)
                acc += (base[last] * last_weight) >> POSITION__SHIFT;
            target[k] = static_cast<int32_t>(divisors[carry].Divide(acc));
        }
    }

    // Every input sample that no output has read counts, one on the boundary included.
    if (consumed < samples_num)
        Message_Warning("%" PRIu64 " input samples have been completely skipped at the end of the input wave",
                        samples_num - consumed);
    Data_CommitProcessing();

    if (change_samplerate)
    {
        m_sample_rate = static_cast<uint32_t>(uint64_t(m_sample_rate) * cycle_size_out / cycle_size_in);
        if (!m_sample_rate)
        {
            Message_Warning("Wave::Process_Samples_Double () :  sample rate is minimal");
            m_sample_rate = 1;
        }
    }
    Message_Notify("wave resampled");
    return true;
}
