/*
 * Formats in two passes: the first measures the text, the second fills a string of that size.
 */
#include "base/string_format.h"

#include <cstdio>

std::string String_FormatV(const char *format, va_list args)
{
    va_list copy;
    // Measuring uses up the list it is given, so args is kept for the second pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length is a formatting error and gives an empty string too.
    if (length <= 0)
        return std::string();

    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string String_Format(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = String_FormatV(format, args);
    va_end(args);
    return text;
}
