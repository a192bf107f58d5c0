#include "base/value_text.h"

#include <locale>
#include <sstream>

static_assert(sizeof(unsigned int) == sizeof(uint32_t), "the field reader extracts a 32-bit unsigned int");

bool Text_ToUInt(const std::string &text, uint32_t &val)
{
    // The stream would take a sign, and negate modulo 2^32: "-1" would read as
    // 4294967295. A count or a rate has no sign.
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    if (first != std::string::npos && (text[first] == '-' || text[first] == '+'))
        return false;
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    // The stream writes 0 or the maximum into its target on failure; ours must stay.
    unsigned int value = 0;
    if (!(stream >> value))
        return false;
    val = value;
    return val != 0;
}

bool Text_ToDouble(const std::string &text, double &val, bool zero_allowed)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    double value = 0.0;
    if (!(stream >> value))
        return false;
    val = value;
    // A blank or any other character after the number makes the text unusable.
    if (stream.peek() != std::char_traits<char>::eof())
        return false;
    if (value == 0.0)
        return zero_allowed;
    return true;
}

bool Text_ToUInt64(const std::string &text, uint64_t &val)
{
    if (text.empty())
        return false;
    uint64_t value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    val = value;
    return true;
}
