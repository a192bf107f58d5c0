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

// All the decimal digits of `value`, grouped by three with commas: 72000 gives "72,000".
std::string Number_FormatGroupedAll(uint64_t value);

// The time range's line of the status bar: "Range 00:00:01.000 - 00:00:02.500
// (00:00:01.500)", then, when `has_samples` (the range's samples of the first wave
// of its rows), ", samples 48,000 - 120,000 (72,000)" with the end exclusive.
std::string Status_RangeText(int64_t begin, int64_t end, bool has_samples, uint64_t sample_first,
                             uint64_t samples_num);
