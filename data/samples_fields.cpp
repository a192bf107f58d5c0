/*
 * Turns the dialog's two texts into numbers and judges each field on its own, so one bad field
 * does not hide the state of the other.
 */
#include "data/samples_fields.h"

#include "base/value_text.h"
#include "data/wave.h"

SamplesFields SamplesFields_Read(bool is_insert, bool is_samples_num_known, uint64_t samples_num_total,
                                 const std::string &offset_text, const std::string &count_text, uint64_t &offset,
                                 uint64_t &count)
{
    SamplesFields fields;

    // Skips the range test below, which WAVE_SAMPLES__ALL, being UINT64_MAX, would fail.
    if (is_insert && offset_text == "-1")
    {
        fields.offset_ok = is_samples_num_known;
        if (fields.offset_ok)
            offset = WAVE_SAMPLES__ALL;
    }
    else if (Text_ToUInt64(offset_text, offset))
        fields.offset_ok = !is_samples_num_known || offset <= samples_num_total;

    if (!is_insert && count_text == "-1")
    {
        fields.count_ok = is_samples_num_known;
        if (fields.count_ok)
            count = WAVE_SAMPLES__ALL;
    }
    else
        fields.count_ok = Text_ToUInt64(count_text, count);

    // A count that did not read still holds the caller's old value, so count_ok is tested before
    // it.
    fields.valid = fields.offset_ok && fields.count_ok && count != 0;
    return fields;
}
