#pragma once

#include <cstdarg>
#include <functional>
#include <string>

// A broken invariant of the program's own data ends the process: the text goes
// unchanged to standard output, then to the installed box hook (the GUI shows a
// modal box titled "Kelvoran - error"), then the process exits with status 1.
// Nothing is saved on this path.

using FatalBoxHook = std::function<void(const std::string &text)>;

// Installs `hook` (an empty function shows no box) and returns the previous one.
FatalBoxHook Error_FatalBoxHookSet(FatalBoxHook hook);

[[noreturn]] void Error_Fatal(const char *format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void Error_FatalV(const char *format, va_list args) __attribute__((format(printf, 1, 0)));
[[noreturn]] void Assert_Failed(const char *expression, const char *file, int line);

// Active in every build, release included.
#define ASSERT_FATAL(expression) \
    ((expression) ? static_cast<void>(0) : Assert_Failed(#expression, __FILE__, __LINE__))
