#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the time ruler above the rows and the amplitude scales left of them show,
// without a window: tick spacing, tick moments and label texts.
//
// The ruler's labels stand at least DISPLAY_RULER__LABEL_GAP pixels apart. Their
// spacing is 1, 2 or 5 times a power of ten of seconds below one second, then
// 1, 2, 5, 10, 15, 30 seconds, 1, 2, 5, 10, 15, 30 minutes, 1, 2, 6, 12 hours and
// whole days. When a column holds less than one sample the ticks stand on samples
// instead (1, 2 or 5 times a power of ten of them) and the labels are sample
// numbers, counted at the highest sample rate among the waves. Time labels show
// hours when the waves reach an hour ("1:02:03"), minutes when they reach a
// minute ("2:03.5"), else seconds ("3.250"); as many decimals as the spacing
// needs. The whole time axis decides, not the visible part, so labels drawn
// before a scroll match those drawn after it.

constexpr int32_t DISPLAY_RULER__LABEL_GAP = 80;

struct RulerScale
{
    // The spacing of labelled ticks: m_num / m_den seconds, or m_num samples
    // at m_den samples per second when m_samples.
    uint64_t m_num = 1;
    uint64_t m_den = 1;
    // Minor ticks per labelled step.
    uint32_t m_minor = 5;
    bool m_samples = false;
    // Time labels: decimals of a second, and 1 (s), 2 (m:ss) or 3 (h:mm:ss) fields.
    uint32_t m_decimals = 0;
    uint32_t m_fields = 1;
};

// The spacing for `time_per_pixel` (moments per column); `sample_rate` is the
// highest rate among the waves (0 for none), `moment_end` the end of the longest wave.
RulerScale Ruler_ScaleChoose(uint64_t time_per_pixel, uint32_t sample_rate, int64_t moment_end);
// The moment of minor tick `j` (every m_minor-th is labelled), saturated.
int64_t Ruler_TickMoment(const RulerScale &scale, uint64_t j);
// The first minor tick at or after `moment`.
uint64_t Ruler_TickFirst(const RulerScale &scale, int64_t moment);
// The label of labelled tick `k` (minor tick k × m_minor).
std::string Ruler_Label(const RulerScale &scale, uint64_t k);

// One mark of an amplitude scale: its offset above the middle line of a row's
// drawing area (as Level_ToY gives) and its text.
struct ScaleMark
{
    int32_t m_y;
    std::string m_text;
};

// Full scale, half scale and zero of both signs, as parts of full scale
// ("1", "0.5", "0", "-0.5", "-1") or in decibels of full scale ("0", "-6", "-inf").
// `level_to_y` maps a 32-bit sample to its offset.
template <typename LevelToY>
std::vector<ScaleMark> Scale_Marks(bool decibels, LevelToY level_to_y)
{
    const int32_t full = INT32_MAX;
    const int32_t half = int32_t(1) << 30;
    if (decibels)
        return {{level_to_y(full), "0"},     {level_to_y(half), "-6"}, {level_to_y(0), "-inf"},
                {level_to_y(-half), "-6"},   {level_to_y(INT32_MIN), "0"}};
    return {{level_to_y(full), "1"},       {level_to_y(half), "0.5"}, {level_to_y(0), "0"},
            {level_to_y(-half), "-0.5"},   {level_to_y(INT32_MIN), "-1"}};
}
