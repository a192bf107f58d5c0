/*
 * Chooses the spacing of the time ruler's ticks and turns tick numbers into moments and labels. A
 * scale holds its labelled step as the fraction m_num / m_den of a second, split into m_minor
 * parts. Ruler_TickFirst finds the first tick at or after a moment, Ruler_TickMoment places a tick
 * and Ruler_Label writes the text of labelled step k, which is tick k × m_minor. Positions are
 * computed from the tick number each time, so rounding never adds up along the ruler.
 */
#include "view/display_ruler.h"

#include <cinttypes>

#include "base/string_format.h"

namespace {

__extension__ typedef unsigned __int128 uint128;

constexpr uint64_t MOMENT_ONE_SECOND = uint64_t(1) << 32;

// Moments of `scale`'s labelled step, not rounded: num × 2^32 / den.
uint128 Step_Moments(uint64_t num, uint64_t den)
{
    return (static_cast<uint128>(num) << 32) / den;
}

bool Step_Fits(uint64_t num, uint64_t den, uint64_t time_per_pixel)
{
    return Step_Moments(num, den) >= static_cast<uint128>(time_per_pixel) * DISPLAY_RULER__LABEL_GAP;
}

uint32_t Minor_For(uint64_t mantissa)
{
    // Keeps minor steps round: 2 splits into four of 0.5, 1 into five of 0.2 and 5 into five of 1.
    return mantissa == 2 ? 4 : 5;
}

} // namespace

RulerScale Ruler_ScaleChoose(uint64_t time_per_pixel, uint32_t sample_rate, int64_t moment_end)
{
    RulerScale scale;
    if (!time_per_pixel)
        time_per_pixel = 1;
    const uint64_t end_secs = moment_end < 0 ? 0 : static_cast<uint64_t>(moment_end) >> 32;
    // Taken from the end moment, not from each label, so one ruler keeps one format: with two
    // fields, five seconds reads 0:05.
    scale.m_fields = end_secs >= 3600 ? 3 : end_secs >= 60 ? 2 : 1;

    // Less than one sample per column: ticks on samples.
    if (sample_rate && static_cast<uint128>(time_per_pixel) * sample_rate < MOMENT_ONE_SECOND)
    {
        scale.m_samples = true;
        scale.m_den = sample_rate;
        // Ends because a column holds less than one sample, so a step of DISPLAY_RULER__LABEL_GAP
        // samples fits at the latest.
        for (uint64_t power = 1;; power *= 10)
            for (const uint64_t mantissa : {1, 2, 5})
                if (Step_Fits(mantissa * power, sample_rate, time_per_pixel))
                {
                    scale.m_num = mantissa * power;
                    scale.m_minor = mantissa * power == 1 ? 1 : Minor_For(mantissa);
                    return scale;
                }
    }

    // Below a second: 1, 2, 5 × 10^-6 … 10^-1.
    for (uint32_t decimals = 6; decimals >= 1; --decimals)
    {
        uint64_t den = 1;
        for (uint32_t i = 0; i < decimals; ++i)
            den *= 10;
        for (const uint64_t mantissa : {1, 2, 5})
            if (Step_Fits(mantissa, den, time_per_pixel))
            {
                scale.m_num = mantissa;
                scale.m_den = den;
                scale.m_minor = Minor_For(mantissa);
                scale.m_decimals = decimals;
                return scale;
            }
    }
    struct Step
    {
        uint64_t secs;
        uint32_t minor;
    };
    static const Step steps[] = {{1, 5},     {2, 4},     {5, 5},     {10, 5},     {15, 3},     {30, 3},
                                 {60, 6},    {120, 4},   {300, 5},   {600, 5},    {900, 3},    {1800, 3},
                                 {3600, 4},  {7200, 4},  {21600, 6}, {43200, 4}};
    for (const Step &step : steps)
        if (Step_Fits(step.secs, 1, time_per_pixel))
        {
            scale.m_num = step.secs;
            scale.m_minor = step.minor;
            return scale;
        }
    // The cap ends the search for any scale and keeps days × 86400 within 64 bits.
    for (uint64_t days = 1;; days *= 2)
        if (Step_Fits(days * 86400, 1, time_per_pixel) || days >= (uint64_t(1) << 40))
        {
            scale.m_num = days * 86400;
            scale.m_minor = 4;
            return scale;
        }
}

int64_t Ruler_TickMoment(const RulerScale &scale, uint64_t j)
{
    // The product needs 128 bits and is divided last, rounding down: a step of 1/10 s with five
    // parts puts tick 1 at 2^32 / 50, which is 85899345.
    const uint128 moment = (static_cast<uint128>(j) * scale.m_num << 32) / (static_cast<uint128>(scale.m_den) * scale.m_minor);
    return moment > static_cast<uint128>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(moment);
}

uint64_t Ruler_TickFirst(const RulerScale &scale, int64_t moment)
{
    if (moment <= 0)
        return 0;
    // j = ceil(moment × den × minor / (num × 2^32))
    const uint128 top = static_cast<uint128>(moment) * scale.m_den * scale.m_minor;
    const uint128 step = static_cast<uint128>(scale.m_num) << 32;
    // Rounding up undoes the rounding down of Ruler_TickMoment: 85899345 × 10 × 5 is just short of
    // 2^32, so it gives tick 1 again.
    return static_cast<uint64_t>((top + step - 1) / step);
}

std::string Ruler_Label(const RulerScale &scale, uint64_t k)
{
    if (scale.m_samples)
        return String_Format("%" PRIu64, k * scale.m_num);
    uint64_t unit = 1; // 10^decimals: the label's count of the smallest unit
    for (uint32_t i = 0; i < scale.m_decimals; ++i)
        unit *= 10;
    // Whole numbers avoid floating-point error: with num 5, den 10 and one decimal, k = 123 makes
    // 615 tenths, 61 seconds and 5 over, shown as 1:01.5 with two fields.
    const uint64_t ticks = k * scale.m_num * unit / scale.m_den;
    const uint64_t secs = ticks / unit;
    std::string fraction;
    if (scale.m_decimals)
        fraction = String_Format(".%0*" PRIu64, int(scale.m_decimals), ticks % unit);
    if (scale.m_fields == 3)
        return String_Format("%" PRIu64 ":%02u:%02u%s", secs / 3600, unsigned(secs / 60 % 60), unsigned(secs % 60),
                             fraction.c_str());
    if (scale.m_fields == 2)
        return String_Format("%" PRIu64 ":%02u%s", secs / 60, unsigned(secs % 60), fraction.c_str());
    return String_Format("%" PRIu64 "%s", secs, fraction.c_str());
}
