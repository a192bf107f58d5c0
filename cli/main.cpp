// kelvoran-batch: the program's operations on sound files from the command line,
// on the same core as the window, without it. `kelvoran-batch --help` tells how.
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/process.h"
#include "cli/batch_args.h"
#include "cli/batch_console.h"
#include "cli/batch_run.h"

int main(int argc, char **argv)
{
    Process_Signals_Setup();

    const std::vector<std::string> args(argv + 1, argv + argc);
    BatchArgs batch_args;
    bool parsed;
    {
        // What the parse says reads as the run's messages do.
        BatchConsole console(stderr, false, false);
        parsed = BatchArgs_Parse(args, batch_args);
    }
    if (!parsed)
    {
        std::fputs(BatchArgs_UsageText(), stderr);
        std::fputs("Try 'kelvoran-batch --help' for more.\n", stderr);
        return BATCH_EXIT__ARGUMENTS;
    }
    if (batch_args.is_help)
    {
        std::fputs(BatchArgs_HelpText(), stdout);
        return std::fflush(stdout) == 0 ? BATCH_EXIT__DONE : BATCH_EXIT__REFUSED;
    }
    if (batch_args.is_version)
    {
        std::printf("kelvoran-batch %s\n", KELVORAN_VERSION);
        return std::fflush(stdout) == 0 ? BATCH_EXIT__DONE : BATCH_EXIT__REFUSED;
    }

    BatchConsole console(stderr, isatty(STDERR_FILENO) == 1, batch_args.is_quiet);
    return Batch_Run(batch_args, stdout, console);
}
