#pragma once

#include <cstdint>
#include <string>

// The number readers behind the dialogs' entry fields, as plain functions of the
// field's text. Each returns whether the text is a usable value; what lands in
// `val` on a refusal differs per reader and is part of what the fields show.

// Formatted extraction of an unsigned int in the "C" locale: leading blanks are
// skipped, decimal digits are read and whatever follows is ignored. A sign, no
// digits or a value past 2^32 - 1 leaves `val` unchanged and gives false;
// otherwise the number goes to `val` and the result is whether it is non-zero.
bool Text_ToUInt(const std::string &text, uint32_t &val);

// Formatted extraction of a double in the "C" locale (leading blanks skipped, the
// point as separator). A successful extraction stores the number even when the
// result is false. True only when the whole text was the number; a fully read 0
// gives `zero_allowed`.
bool Text_ToDouble(const std::string &text, double &val, bool zero_allowed);

// Decimal digits only (no blank, no sign), at most 2^64 - 1; 0 is accepted. On a
// refusal `val` is unchanged.
bool Text_ToUInt64(const std::string &text, uint64_t &val);
