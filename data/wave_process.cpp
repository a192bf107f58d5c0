// Halving and doubling the rate, amplification, insertion and removal of samples.
#include "data/wave.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>

#include "base/fatal.h"
#include "base/message.h"
#include "base/progress.h"
#include "data/divisor.h"
#include "data/wave_keeper.h"

namespace {

constexpr int BENDS_NUM = RESAMPLE_FULL__BUFFER_BENDS_NUM;
// Outputs computed per block of the doubler: the ahead sums of a block are
// independent of each other and run as vector code; the behind sum is one chain.
constexpr uint64_t DOUBLE__BLOCK_OUTPUTS = 1024;

// Clips without a branch, so that the loops around it stay vector code; `cut`
// collects whether anything had to be limited.
inline int32_t Clip(int64_t value, uint32_t &cut)
{
    const int64_t clipped = std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX);
    cut |= static_cast<uint32_t>(clipped != value);
    return static_cast<int32_t>(clipped);
}

inline int64_t Sample_OrSilence(const int32_t *samples, uint64_t samples_num, uint64_t ix)
{
    return ix < samples_num ? samples[ix] : 0;
}

// B(c) = 2 s(c) - s(c - 1) - s(c + 1) for c = first ... first + count - 1, with
// silence outside the wave. Exact: every term is an integer far below 2^53.
void Bends_Compute(const int32_t *samples, uint64_t samples_num, uint64_t first, uint64_t count, double *bends)
{
    const uint64_t end = first + count;
    const uint64_t inner_begin = std::min(std::max<uint64_t>(first, 1), end);
    const uint64_t inner_end = std::max(inner_begin, std::min(end, samples_num >= 2 ? samples_num - 1 : 0));
    auto edge = [&](uint64_t c) {
        const int64_t before = c ? Sample_OrSilence(samples, samples_num, c - 1) : 0;
        const int64_t bend = 2 * Sample_OrSilence(samples, samples_num, c) - before -
                             Sample_OrSilence(samples, samples_num, c + 1);
        bends[c - first] = static_cast<double>(bend);
    };
    for (uint64_t c = first; c < inner_begin; ++c)
        edge(c);
    for (uint64_t c = inner_begin; c < inner_end; ++c)
        bends[c - first] = 2.0 * samples[c] - samples[c - 1] - samples[c + 1];
    for (uint64_t c = inner_end; c < end; ++c)
        edge(c);
}

// The full-buffer interpolator: output 2a is s(a), output 2a + 1 lies between s(a)
// and s(a + 1). Reads the input once, front to back, in blocks; answers how many
// input positions (silence past the end included) it has read.
uint64_t FullBuffer_Interpolate(const int32_t *in, uint64_t samples_num, int32_t *out, uint32_t &cut)
{
    double bends[DOUBLE__BLOCK_OUTPUTS + BENDS_NUM]; // bends[j] = B(a0 + j)
    double ahead[DOUBLE__BLOCK_OUTPUTS];

    // The behind sum starts with B(-1) = -s(0).
    double behind = 0.0;
    behind = behind * RESAMPLE_FULL__BEND_DECAY + static_cast<double>(-static_cast<int64_t>(in[0]));
    Bends_Compute(in, samples_num, 0, BENDS_NUM, bends);
    uint64_t ix_in = BENDS_NUM + 1;

    for (uint64_t a0 = 0; a0 < samples_num; a0 += DOUBLE__BLOCK_OUTPUTS)
    {
        // Processing never stops half-way: the answer is not asked for.
        if (a0 % PROGRESS__STEP == 0)
            Progress_Report(a0, samples_num);
        const uint64_t count = std::min(DOUBLE__BLOCK_OUTPUTS, samples_num - a0);
        Bends_Compute(in, samples_num, a0 + BENDS_NUM, count, bends + BENDS_NUM);
        ix_in += count;

        // Horner's rule from the far end, in the order that defines the result.
        for (uint64_t j = 0; j < count; ++j)
            ahead[j] = bends[j + BENDS_NUM];
        for (int i = BENDS_NUM - 2; i >= 0; --i)
            for (uint64_t j = 0; j < count; ++j)
                ahead[j] = ahead[j] * RESAMPLE_FULL__BEND_DECAY + bends[j + 1 + i];

        const bool is_last_block = a0 + count == samples_num;
        const uint64_t inner = is_last_block ? count - 1 : count;
        for (uint64_t j = 0; j < count; ++j)
        {
            const uint64_t a = a0 + j;
            behind = behind * RESAMPLE_FULL__BEND_DECAY + bends[j];
            const int64_t now = in[a];
            const int64_t next = j < inner ? in[a + 1] : 0;
            const int64_t mid = (now + next) >> 1;
            const double value = static_cast<double>(mid) + (behind + ahead[j]) * RESAMPLE_FULL__BEND_GAIN;
            out[2 * a] = static_cast<int32_t>(now);
            out[2 * a + 1] = Clip(static_cast<int64_t>(value), cut);
        }
        std::memmove(bends, bends + count, BENDS_NUM * sizeof(double));
    }
    return ix_in;
}

template <typename Scale>
inline uint32_t Samples_ScaleLoop(const int32_t *in, int32_t *out, uint64_t samples_num, Scale scale)
{
    uint32_t cut = 0;
    for (uint64_t i = 0; i < samples_num; ++i)
        out[i] = Clip(scale(static_cast<int64_t>(in[i])), cut);
    return cut;
}

// `in` and `out` are the same array or two that do not overlap. The loop is made
// twice: in place the compiler sees one array and needs no check of overlap.
template <typename Scale>
uint32_t Samples_Scale(const int32_t *in, int32_t *out, uint64_t samples_num, Scale scale)
{
    if (in == out)
        return Samples_ScaleLoop(out, out, samples_num, scale);
    return Samples_ScaleLoop(in, out, samples_num, scale);
}

// Times a whole gain, in 32 bits: a sample beyond the range's limit divided by the
// gain clips, every other product fits. Vector code on any x86-64.
inline uint32_t Samples_MultiplyLoop(const int32_t *in, int32_t *out, uint64_t samples_num, uint32_t multiply)
{
    const int32_t high = static_cast<int32_t>(INT32_MAX / int64_t(multiply));
    const int32_t low = static_cast<int32_t>(INT32_MIN / int64_t(multiply));
    uint32_t cut = 0;
    for (uint64_t i = 0; i < samples_num; ++i)
    {
        const int32_t s = in[i];
        const bool over = s > high;
        const bool under = s < low;
        const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(s) * multiply);
        out[i] = over ? INT32_MAX : under ? INT32_MIN : product;
        cut |= static_cast<uint32_t>(over | under);
    }
    return cut;
}

uint32_t Samples_Multiply(const int32_t *in, int32_t *out, uint64_t samples_num, uint32_t multiply)
{
    if (in == out)
        return Samples_MultiplyLoop(out, out, samples_num, multiply);
    return Samples_MultiplyLoop(in, out, samples_num, multiply);
}

uint32_t Gcd(uint32_t a, uint32_t b)
{
    while (b)
    {
        const uint32_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

} // namespace

int32_t Wave::Sample_Clip(int64_t value)
{
    if (value < INT32_MIN)
    {
        m_is_level_cut = true;
        return INT32_MIN;
    }
    if (value > INT32_MAX)
    {
        m_is_level_cut = true;
        return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

bool Wave::Process_Samples_Half()
{
    const uint64_t samples_num = m_samples_num;
    if (!SetSize_ForProcessing((samples_num + 1) >> 1))
        return false;
    const int32_t *in = m_data.get();
    int32_t *out = m_data_processing.get();
    const uint64_t pairs = samples_num >> 1;
    for (uint64_t first = 0; first < pairs; first += PROGRESS__STEP)
    {
        Progress_Report(first, pairs);
        const uint64_t end = std::min(pairs, first + PROGRESS__STEP);
        for (uint64_t k = first; k < end; ++k)
            out[k] = static_cast<int32_t>((static_cast<int64_t>(in[2 * k]) + in[2 * k + 1]) >> 1);
    }
    if (samples_num & 1)
        out[pairs] = in[samples_num - 1] >> 1; // its partner is the silence after the wave
    Data_CommitProcessing();

    m_sample_rate >>= 1;
    if (!m_sample_rate)
    {
        Message_Warning("Wave::Process_Samples_Half () :  sample rate is minimal");
        m_sample_rate = 1;
    }
    Message_Notify("%d samplerate %u", m_project_ix, m_sample_rate);
    return true;
}

bool Wave::Process_Samples_Double()
{
    // An empty wave is doubled into an empty wave, as halving does with it.
    if (!SetSize_ForProcessing(2 * m_samples_num))
        return false;
    m_is_level_cut = false;
    if (m_samples_num)
    {
        uint32_t cut = 0;
        const uint64_t ix_in = FullBuffer_Interpolate(m_data.get(), m_samples_num, m_data_processing.get(), cut);
        ASSERT_FATAL(ix_in - (RESAMPLE_FULL__BUFFER_BENDS_NUM + 1) == m_samples_num);
        m_is_level_cut = cut != 0;
    }
    Data_CommitProcessing();

    if (m_is_level_cut)
        Message_Warning("Wave::Process_Samples_Double () :  the wave had level cuts");
    if (m_sample_rate & 0x80000000u)
        Message_Warning("Wave::Process_Samples_Double () :  the wave samplerate value is %08x (%u), and is at the "
                        "32bit value limt, and can not be doubled",
                        m_sample_rate, m_sample_rate);
    else
        m_sample_rate *= 2;
    Message_Notify("%d samplerate %u", m_project_ix, m_sample_rate);
    Message_Notify("wave samplerate doubled");
    return true;
}

bool Wave::Process_Amplify_IsValid(uint32_t multiply_quant, uint32_t divide_quant)
{
    if (multiply_quant == divide_quant)
    {
        Message_Error("Wave::Process_Amplify () :  output quant is equal to the input one; exiting");
        return false;
    }
    if (!multiply_quant)
    {
        Message_Error("Wave::Process_Amplify () :  multiply quant is zero; exiting");
        return false;
    }
    if (!divide_quant)
    {
        Message_Error("Wave::Process_Amplify () :  divide quant is zero; exiting");
        return false;
    }
    return true;
}

bool Wave::Process_Amplify(uint32_t multiply_quant, uint32_t divide_quant)
{
    return Process_Amplify(multiply_quant, divide_quant, 0, m_samples_num);
}

bool Wave::Process_Amplify(uint32_t multiply_quant, uint32_t divide_quant, uint64_t first, uint64_t count)
{
    if (!Process_Amplify_IsValid(multiply_quant, divide_quant))
        return false;
    first = std::min(first, m_samples_num);
    count = std::min(count, m_samples_num - first);
    // Samples the history keeps must stay as they are: the gain then writes a new
    // array, which costs no more than the copy keeping them would. The array comes
    // first, so that the history drops no older step to keep an action that cannot
    // run; without it the gain runs in place and the history is told it cannot
    // take this change back.
    bool is_kept = false;
    if (m_keeper && m_data_processing.Allocate(m_samples_num))
    {
        is_kept = m_keeper->Samples_Wanted(*this);
        if (is_kept)
            m_samples_num_processing = m_samples_num;
        else
            m_data_processing.Free();
    }
    // Samples a reader holds (the playback) are never written: the gain goes into
    // a new array that takes their place, as in place for the history.
    const bool is_held = !is_kept && m_data.IsShared();
    if (is_held && !SetSize_ForProcessing(m_samples_num))
        return false;
    if (!is_kept && m_keeper)
        m_keeper->Samples_Changing(*this);
    m_is_level_cut = false;

    // The reduced fraction truncates to the same values and often needs no division.
    const uint32_t gcd = Gcd(multiply_quant, divide_quant);
    const int64_t multiply = multiply_quant / gcd;
    const uint64_t divide = divide_quant / gcd;
    const int32_t *in = m_data.get() + first;
    int32_t *out = (is_kept || is_held ? m_data_processing.get() : m_data.get()) + first;
    if (is_kept || is_held)
    {
        // The new array takes the samples around the span unchanged.
        if (first)
            std::memcpy(m_data_processing.get(), m_data.get(), first * sizeof(int32_t));
        const uint64_t tail = m_samples_num - first - count;
        if (tail)
            std::memcpy(out + count, in + count, tail * sizeof(int32_t));
    }
    // In steps, so that the progress sees it; it never stops between them.
    auto scale_in_steps = [count, in, out](auto scale) {
        uint32_t cut = 0;
        for (uint64_t done = 0; done < count; done += PROGRESS__STEP)
        {
            Progress_Report(done, count);
            cut |= scale(in + done, out + done, std::min(count - done, PROGRESS__STEP));
        }
        return cut;
    };
    uint32_t cut;
    if (divide == 1)
        cut = scale_in_steps([=](const int32_t *from, int32_t *to, uint64_t num) {
            return Samples_Multiply(from, to, num, static_cast<uint32_t>(multiply));
        });
    else if (!(divide & (divide - 1)))
    {
        int shift = 0;
        while ((uint64_t(1) << shift) < divide)
            ++shift;
        const int64_t round_toward_zero = static_cast<int64_t>(divide - 1);
        cut = scale_in_steps([=](const int32_t *from, int32_t *to, uint64_t num) {
            return Samples_Scale(from, to, num, [=](int64_t s) {
                const int64_t product = s * multiply;
                return (product + ((product >> 63) & round_toward_zero)) >> shift;
            });
        });
    }
    else
    {
        const Divisor divisor(divide);
        cut = scale_in_steps([=](const int32_t *from, int32_t *to, uint64_t num) {
            return Samples_Scale(from, to, num, [=](int64_t s) { return divisor.Divide(s * multiply); });
        });
    }
    m_is_level_cut = cut != 0;

    if (m_is_level_cut)
        Message_Error("Wave::Process_Amplify () :  wave had level cuts");
    if (is_kept)
        Data_CommitProcessing();
    else
    {
        if (is_held)
        {
            // The reader keeps the old samples; for the history the change was in place.
            m_data = std::move(m_data_processing);
            m_samples_num_processing = 0;
        }
        Mipmap_LevelsFree(WAVE_MIPMAP_LEVELS_NUM - 1);
    }
    return true;
}

bool Wave::Samples_Insert(uint64_t offset, uint64_t samples_num)
{
    return Samples_InsertRun("Samples_Insert", offset, nullptr, samples_num);
}

bool Wave::Samples_InsertRun(const char *method, uint64_t offset, const int32_t *samples, uint64_t count)
{
    if (offset == WAVE_SAMPLES__ALL)
        offset = m_samples_num;
    if (offset > m_samples_num)
    {
        Message_Warning("%s () :  offset %" PRIu64 " is higher than samples number %" PRIu64, method, offset,
                        m_samples_num);
        return false;
    }
    if (count > UINT64_MAX - m_samples_num)
    {
        Message_Warning("%s () :  %" PRIu64 " samples added to %" PRIu64 " samples exceed the 64-bit samples number",
                        method, count, m_samples_num);
        return false;
    }
    // A new array in any case: the history keeps the old one as it is, and `samples`
    // may lie in it.
    if (!SetSize_ForProcessing(m_samples_num + count))
        return false;
    const int32_t *in = m_data.get();
    int32_t *out = m_data_processing.get();
    if (offset)
        std::memcpy(out, in, offset * sizeof(int32_t));
    if (count && samples)
        std::memcpy(out + offset, samples, count * sizeof(int32_t));
    else if (count)
        std::memset(out + offset, 0, count * sizeof(int32_t));
    if (m_samples_num - offset)
        std::memcpy(out + offset + count, in + offset, (m_samples_num - offset) * sizeof(int32_t));
    Data_CommitProcessing();
    return true;
}

bool Wave::Samples_Remove(uint64_t offset, uint64_t samples_num)
{
    if (offset > m_samples_num)
    {
        Message_Warning("Samples_Remove () :  offset %" PRIu64 " is higher than samples number %" PRIu64, offset,
                        m_samples_num);
        return false;
    }
    // A count reaching past the end, the all-ones marker among them, takes what remains.
    samples_num = std::min(samples_num, m_samples_num - offset);
    if (!SetSize_ForProcessing(m_samples_num - samples_num))
        return false;
    const int32_t *in = m_data.get();
    int32_t *out = m_data_processing.get();
    if (offset)
        std::memcpy(out, in, offset * sizeof(int32_t));
    const uint64_t tail = m_samples_num - offset - samples_num;
    if (tail)
        std::memcpy(out + offset, in + offset + samples_num, tail * sizeof(int32_t));
    Data_CommitProcessing();
    return true;
}
