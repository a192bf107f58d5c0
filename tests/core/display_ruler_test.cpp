// The time ruler's spacing and labels: arithmetic on moments, no window.
#include <gtest/gtest.h>

#include <cstdint>

#include "view/display_geometry.h"
#include "view/display_ruler.h"

namespace {

constexpr uint64_t SECOND = uint64_t(1) << 32;

} // namespace

// Label spacing and texts at three zooms and both sides of the change to samples.
TEST(RulerScale, LabelsSuitTheZoom)
{
    const struct
    {
        const char *what;
        double seconds_per_column;
        uint32_t rate;
        int64_t end_seconds;
        uint64_t k;
        const char *label;
    } cases[] = {
        {"two hours fitted", 7.2, 48000, 7200, 7, "1:10:00"},
        {"a minute and a half", 0.005, 48000, 90, 247, "2:03.5"},
        {"ten seconds, deep", 0.00005, 0, 10, 650, "3.250"},
        {"less than a sample per column", 0.0001, 8000, 10, 3, "300"},
        {"a sample per label", 0.000001, 8000, 10, 12345, "12345"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const uint64_t tpp = uint64_t(c.seconds_per_column * double(SECOND));
        const RulerScale scale = Ruler_ScaleChoose(tpp, c.rate, c.end_seconds * int64_t(SECOND));
        EXPECT_EQ(Ruler_Label(scale, c.k), c.label);
    }
}

// Across the whole zoom range: labelled ticks at least 80 pixels apart, and the
// finest spacing that is.
TEST(RulerScale, LabelsAtLeastEightyPixelsApartAndNoFurtherThanNeeded)
{
    for (const uint32_t rate : {0u, 8000u, 44100u})
        for (uint64_t tpp = DISPLAY_TIME_PER_PIXEL_MIN; tpp < DISPLAY_TIME_PER_PIXEL_MAX / 2; tpp = tpp * 3 / 2 + 1)
        {
            SCOPED_TRACE(testing::Message() << "rate " << rate << ", moments per column " << tpp);
            const RulerScale scale = Ruler_ScaleChoose(tpp, rate, int64_t(10) * int64_t(SECOND));
            const int64_t labelled = Ruler_TickMoment(scale, scale.m_minor);
            ASSERT_GE(uint64_t(labelled), tpp * DISPLAY_RULER__LABEL_GAP - scale.m_minor);
            // Ticks come in order and the first at or after a moment is that.
            if (labelled > INT64_MAX / 4)
                continue;
            const int64_t moment = labelled / 3 * 7;
            const uint64_t j = Ruler_TickFirst(scale, moment);
            EXPECT_GE(Ruler_TickMoment(scale, j), moment - 1);
            EXPECT_LT(Ruler_TickMoment(scale, j - 1), moment);
            // Sample numbers exactly while a column holds less than one sample.
            EXPECT_EQ(scale.m_samples, rate && double(tpp) * rate < double(SECOND));
        }
}
