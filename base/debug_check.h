#pragma once

#include <functional>
#include <string>

// A soft check for states that should not occur but that the program survives:
// it reports through the installed hook and execution goes on. The GUI routes it
// to the toolkit's assertion handler; without a hook it writes to standard error.

using DebugCheckHook = std::function<void(const char *expression, const char *file, int line)>;

// Installs `hook` (an empty function restores standard error) and returns the previous one.
DebugCheckHook Debug_CheckHookSet(DebugCheckHook hook);

void Debug_CheckFailed(const char *expression, const char *file, int line);
// "Debug check failed: '<expression>', file \"<file>\", line <line>".
std::string Debug_CheckText(const char *expression, const char *file, int line);

#define CHECK_DEBUG(expression) \
    ((expression) ? static_cast<void>(0) : Debug_CheckFailed(#expression, __FILE__, __LINE__))
