#pragma once

#include <cstdint>
#include <string>

// The texts of the file properties dialog's fields, read and checked without a
// window.

// The number in a field of the properties dialog: an unsigned number, decimal or,
// after "0x", hexadecimal (leading blanks and a sign allowed; leading zeros are
// decimal, never octal). True only when the text is not empty,
// all of it is the number and the number fits in 32 bits; `val` is unchanged
// otherwise. A minus sign never gives a value that fits, except for zero.
bool Text_ToUInt32_AutoBase(const std::string &text, uint32_t &val);

// Whether the rate field may be accepted for this type and subformat: always when
// the type has no rate list (the field is disabled then), otherwise when the text
// converts and the catalogue takes the rate. The rate read goes to `rate` when it
// converts.
bool SampleRateText_IsUsable(int32_t format, int32_t subformat, const std::string &text, uint32_t &rate);

// A subformat entry of the properties dialog: the tag in two lowercase hexadecimal
// digits, " - ", the name ("01 - PCM 1").
std::string SubformatEntry_Format(int32_t tag, const char *name);

// A bits-per-sample entry of the properties dialog: the number ("24"), followed
// by " float" for float samples ("32 float").
std::string BitsPerSampleEntry_Format(uint32_t bits, bool is_float);
// Reads such an entry back; the number as Text_ToUInt32_AutoBase reads it. False,
// leaving both unchanged, when the text is neither form.
bool BitsPerSampleEntry_Read(const std::string &text, uint32_t &bits, bool &is_float);

// A channel mask as the properties dialog shows it: the mask in hexadecimal and
// the speakers it names, "0x3F (FL FR FC LFE BL BR)"; "0x0 (none named)".
std::string ChannelMask_Text(uint32_t mask);
