/*
 * Keeps one process-wide progress pointer, which it does not own, and lets a ProgressPart stand in
 * for it to rescale reports; nested parts rescale in turn and have to end in reverse order.
 */
#include "base/progress.h"

#include <utility>

namespace {

Progress *g_progress = nullptr;

} // namespace

Progress *Progress_Set(Progress *progress)
{
    return std::exchange(g_progress, progress);
}

Progress *Progress_Get()
{
    return g_progress;
}

bool Progress_Report(uint64_t done, uint64_t total)
{
    return g_progress ? g_progress->Report(done, total) : true;
}

ProgressPart::ProgressPart(uint64_t part_ix, uint64_t parts_num)
    : m_outer(g_progress), m_part_ix(part_ix), m_parts_num(parts_num)
{
    // With no outer progress this stays uninstalled, so Progress_Report does not reach Report with
    // a null m_outer.
    if (m_outer)
        g_progress = this;
}

ProgressPart::~ProgressPart()
{
    if (m_outer)
        g_progress = m_outer;
}

bool ProgressPart::Report(uint64_t done, uint64_t total)
{
    // A part reports done ≤ total; more is taken as the whole part.
    const uint64_t within = total == 0 || done >= total
                                ? UNITS
                                : static_cast<uint64_t>(static_cast<double>(done) / static_cast<double>(total) *
                                                        static_cast<double>(UNITS));
    // Parts count from 0: half of part 1 of 4 reports 1048576 + 524288 = 1572864 of 4194304, or
    // 37.5 percent.
    return m_outer->Report(m_part_ix * UNITS + within, m_parts_num * UNITS);
}
