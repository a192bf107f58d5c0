/*
 * Formats a last message, prints it, hands it to the process-wide box hook and ends the process;
 * the variadic and assertion entry points both end in Error_FatalV.
 */
#include "base/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/string_format.h"

namespace {

FatalBoxHook &BoxHook()
{
    static FatalBoxHook hook;
    return hook;
}

} // namespace

FatalBoxHook Error_FatalBoxHookSet(FatalBoxHook hook)
{
    return std::exchange(BoxHook(), std::move(hook));
}

void Error_FatalV(const char *format, va_list args)
{
    const std::string text = String_FormatV(format, args);
    std::fwrite(text.data(), 1, text.size(), stdout);
    // _Exit need not flush stdio buffers, so text bound for a pipe could be lost without this.
    std::fflush(stdout);
    if (BoxHook())
        BoxHook()(text);
    std::_Exit(1);
}

void Error_Fatal(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    Error_FatalV(format, args);
}

void Assert_Failed(const char *expression, const char *file, int line)
{
    Error_Fatal("Assertion failed: '%s', file \"%s\", line %d", expression, file, line);
}
