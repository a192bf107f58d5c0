#pragma once

#include <cstdint>

// How far a long piece of work has come, told to whoever shows it, and the way
// the user asks it to stop. One progress is installed process-wide, as the message
// sink is; without one the work runs unwatched and never stops early.
//
// Loading and saving stop when a report answers false, and leave nothing half
// done behind (no half file in the project, the old file on disk untouched).
// Processing reports too but never stops half-way through changing a wave's
// samples: it ignores the answer.
class Progress
{
public:
    virtual ~Progress() = default;
    // `done` of `total` units (bytes, frames, samples) of the current work; `done`
    // never decreases within one piece of work and `total` may be 0. False when
    // the user asked to stop.
    virtual bool Report(uint64_t done, uint64_t total) = 0;
};

// Installs `progress` (null: none) and returns the previous one.
Progress *Progress_Set(Progress *progress);
Progress *Progress_Get();
// Reports to the installed progress; true (go on) when none is installed.
bool Progress_Report(uint64_t done, uint64_t total);

// Part `part_ix` of `parts_num` equal parts of a larger piece of work: while it
// lives, the reports of the part reach the progress installed before it as
// progress of the whole, and their answers come back. Installs nothing when no
// progress is installed.
class ProgressPart final : public Progress
{
public:
    ProgressPart(uint64_t part_ix, uint64_t parts_num);
    ~ProgressPart() override;
    ProgressPart(const ProgressPart &) = delete;
    ProgressPart &operator=(const ProgressPart &) = delete;

    bool Report(uint64_t done, uint64_t total) override;

    // The units of one part in the reports of the whole.
    static constexpr uint64_t UNITS = uint64_t(1) << 20;

private:
    Progress *m_outer;
    uint64_t m_part_ix;
    uint64_t m_parts_num;
};

// The units (bytes, samples) a loop works through between two reports: often
// enough for a gauge to move smoothly, rarely enough to cost nothing.
constexpr uint64_t PROGRESS__STEP = uint64_t(1) << 20;
