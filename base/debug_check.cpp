#include "base/debug_check.h"

#include <cstdio>
#include <utility>

namespace {

DebugCheckHook &Hook()
{
    static DebugCheckHook hook;
    return hook;
}

} // namespace

DebugCheckHook Debug_CheckHookSet(DebugCheckHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

void Debug_CheckFailed(const char *expression, const char *file, int line)
{
    if (Hook())
        Hook()(expression, file, line);
    else
        std::fprintf(stderr, "Debug check failed: '%s', file \"%s\", line %d\n", expression, file, line);
}
