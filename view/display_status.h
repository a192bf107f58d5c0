#pragma once

#include <cstdint>
#include <string>

// The texts the wave display writes into the status bar, without a window:
// field 0 tells the time under the pointer, field 1 the sample index.

// Shown where there is nothing to report.
constexpr const char *DISPLAY_STATUS__NOTHING = "----";

// Exactly digits + (digits - 1) / 3 characters: the low `digits` decimal digits
// of `value`, leading zeros kept, higher digits dropped, a comma before every
// group of three counted from the right. (1234567, 7) gives "1,234,567".
std::string Number_FormatGrouped(uint64_t value, uint32_t digits);

// The moment at the left edge of logical column `x`, saturated at the largest moment.
int64_t Moment_AtColumn(uint64_t x, uint64_t time_per_pixel);

// The sample under `moment` of a wave with `sample_rate` and `samples_num`;
// `inside` is false past the wave's last sample.
uint64_t SampleIx_AtMoment(int64_t moment, uint32_t sample_rate, uint64_t samples_num, bool &inside);

// How many decimal digits the count of samples across a window of `span`
// moments needs at `sample_rate`; at least 1.
uint32_t Status_DigitsForSpan(uint64_t span, uint32_t sample_rate);

// "hh:mm:ss.mmm" of a moment; hours are not wrapped at a day.
std::string Status_TimeText(int64_t moment);

// The sample index grouped to `digits`, after a blank inside the wave or "*" past its end.
std::string Status_SampleText(uint64_t sample_ix, bool inside, uint32_t digits);
