/*
 * Ignores the file-size signal and works out how much memory may still be taken; system figures
 * that cannot be read fall back to values that do not restrict the result.
 */
#include "base/process.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

// The size of the process's address space now, from /proc; 0 when unreadable.
uint64_t AddressSpace_GetUsed()
{
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long long pages = 0;
    // The first field of statm is the total program size in pages: 1000 pages of 4096 bytes give
    // 4096000.
    const bool read = std::fscanf(statm, "%llu", &pages) == 1;
    std::fclose(statm);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    return read && page_size > 0 ? pages * static_cast<uint64_t>(page_size) : 0;
}

} // namespace

void Process_Signals_Setup()
{
    signal(SIGXFSZ, SIG_IGN);
}

uint64_t Process_MemoryRoom(uint64_t physical, uint64_t address_space_limit, uint64_t address_space_used)
{
    // Comparing before subtracting keeps the unsigned difference from wrapping once usage passes
    // the limit. With 8 GiB physical, a 4 GiB limit and 1 GiB used, the result is 3 GiB.
    const uint64_t below_limit = address_space_limit == UINT64_MAX ? UINT64_MAX
                                 : address_space_limit > address_space_used
                                     ? address_space_limit - address_space_used
                                     : 0;
    return std::min(physical, below_limit);
}

uint64_t Process_MemoryRoom_Get()
{
    uint64_t physical = UINT64_MAX;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && page_size > 0)
        physical = static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);

    uint64_t limit = UINT64_MAX;
    rlimit address_space;
    if (getrlimit(RLIMIT_AS, &address_space) == 0 && address_space.rlim_cur != RLIM_INFINITY)
        limit = static_cast<uint64_t>(address_space.rlim_cur);
    // Without a limit the usage has no effect, so /proc is not read.
    return Process_MemoryRoom(physical, limit, limit == UINT64_MAX ? 0 : AddressSpace_GetUsed());
}
