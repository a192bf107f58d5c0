/*
 * Turns a failed soft check into one call of a process-wide hook, or one line on standard error
 * while that hook is empty.
 */
#include "base/debug_check.h"

#include <cstdio>
#include <utility>

#include "base/string_format.h"

namespace {

DebugCheckHook &Hook()
{
    // Built on first use, so a hook can be installed even during static initialisation.
    static DebugCheckHook hook;
    return hook;
}

} // namespace

DebugCheckHook Debug_CheckHookSet(DebugCheckHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

std::string Debug_CheckText(const char *expression, const char *file, int line)
{
    return String_Format("Debug check failed: '%s', file \"%s\", line %d", expression, file, line);
}

void Debug_CheckFailed(const char *expression, const char *file, int line)
{
    if (Hook())
        Hook()(expression, file, line);
    else
        std::fprintf(stderr, "%s\n", Debug_CheckText(expression, file, line).c_str());
}
