#pragma once

#include <cstdint>
#include <string>

class Project;
class WaveSelection;
struct TimeRange;

// The larger of -min and max as an unsigned number, so that the most negative
// sample counts as 2147483648.
uint32_t Level_Peak(int32_t level_min, int32_t level_max);

// The text of the Analyze menu's level report: updates the levels of the selected
// waves, then one line for the whole selection and one per selected wave, each
// peak as a fraction of full scale (2^31) and in decibels below it. Empty when no
// wave is selected: the warning "no waves selected" is then all there is to say,
// and there is no report to show.
// With `range`, the levels are those of the range's samples of each wave only.
// Each peak is introduced by `peak_name`: the window's report says "correlation",
// the batch tool "peak".
std::string LevelReport_Text(Project &project, const WaveSelection &selection, const TimeRange *range = nullptr,
                             const char *peak_name = "correlation");
