#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/wave.h"
#include "sound/file.h"

// What a step restores of a file: its format record and its waves in channel
// order. The save's own bookkeeping (the frame size it computes, the name) is no
// part of it.
struct HistoryFileRecord
{
    FileInfo info;
    uint16_t bytes_per_sample = 0;
    std::vector<Wave *> waves;

    static HistoryFileRecord Get(const File &file);
    void Put(File &file) const;
    bool operator==(const HistoryFileRecord &other) const;
    bool operator!=(const HistoryFileRecord &other) const { return !(*this == other); }
};

// One user action as the history holds it. Every change is kept as "the other
// state": before the action while the step is done, after it while it is undone.
// Undo and redo exchange that state with the live one, so neither copies a sample.
struct HistoryStep
{
    struct WaveChange
    {
        Wave *wave;
        WaveSamples other;
    };
    struct FileChange
    {
        File *file;
        bool has_record; // false: only the file's contents changed, through a wave it holds
        HistoryFileRecord other;
        uint64_t other_state_id; // File::m_state_id on the other side
    };
    // A file the action took out of the project. While the step is done the step
    // owns the file; while it is undone the file is back in the project.
    struct FileRemoval
    {
        File *file;
        uint32_t position;
        std::unique_ptr<File> owned;
    };

    std::string name;
    std::vector<WaveChange> waves;
    std::vector<FileChange> files;
    std::vector<FileRemoval> removals;

    bool IsEmpty() const { return waves.empty() && files.empty() && removals.empty(); }
    // Bytes of the sample arrays the step holds now.
    uint64_t Bytes_Get() const;
};
