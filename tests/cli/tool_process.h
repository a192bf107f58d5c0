#pragma once

#include <string>
#include <sys/resource.h>
#include <vector>

// Runs kelvoran-batch as its own process with `args`, standard input empty, and
// collects what it writes and how it ended.
struct ToolResult
{
    int status = -1;   // the exit status, or -1 when it did not exit normally
    int signal = 0;    // the signal that ended it, 0 when none
    std::string out;   // standard output
    std::string err;   // standard error
};

struct ToolRunOptions
{
    bool is_stderr_terminal = false;     // standard error on a pseudo-terminal (output bytes unchanged)
    rlim_t file_size_limit = RLIM_INFINITY; // RLIMIT_FSIZE of the process, in bytes
};

ToolResult Tool_Run(const std::vector<std::string> &args, const ToolRunOptions &options = ToolRunOptions());
