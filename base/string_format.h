#pragma once

#include <cstdarg>
#include <string>

// printf-style formatting into a std::string that grows as needed: messages have
// no length limit.
std::string String_Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string String_FormatV(const char *format, va_list args) __attribute__((format(printf, 1, 0)));
