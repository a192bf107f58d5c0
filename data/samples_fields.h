#pragma once

#include <cstdint>
#include <string>

// The rules of the samples dialog's two fields, an offset and a count, without a
// window. "-1" is a shorthand for WAVE_SAMPLES__ALL: in the offset of an insertion
// (the end of the wave) and in the count of a removal (all samples from the offset
// on). It is accepted only when the selected waves share one length, since there
// is no single end to refer to otherwise. Any other text must be decimal digits
// only; with a common length the offset may not lie past it.
//
// A removal count reaching past the end is accepted: the removal takes only what
// remains, as the -1 shorthand does.
struct SamplesFields
{
    bool offset_ok = false;
    bool count_ok = false;
    bool valid = false; // both fields usable and the count not 0
};

// Reads both fields into `offset` and `count`; a field that does not read leaves
// its value as it was.
SamplesFields SamplesFields_Read(bool is_insert, bool is_samples_num_known, uint64_t samples_num_total,
                                 const std::string &offset_text, const std::string &count_text, uint64_t &offset,
                                 uint64_t &count);
