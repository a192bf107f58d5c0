#pragma once

#include <cstdio>
#include <string>

#include "cli/batch_args.h"

class BatchConsole;
class Project;

// Exit statuses of kelvoran-batch.
constexpr int BATCH_EXIT__DONE = 0;
constexpr int BATCH_EXIT__REFUSED = 1; // a file refused, an operation refused on it, or its save failed
constexpr int BATCH_EXIT__ARGUMENTS = 2;

// Applies one operation to the project's one file through the program's own
// commands (Commands): the Process menu's on every wave, insertion and removal as
// the file tree does them on each of the file's waves, "set" as the file
// properties dialog does, on the record only; "levels" writes the Analyze menu's
// report to `report`. False when the command was refused (an offset past a
// wave's end, an output array it could not have); the log says why.
bool BatchOperation_Apply(Project &project, const BatchOperation &operation, std::FILE *report);

// Opens input `file_ix` into a project of its own, applies the chain and saves
// the result where BatchArgs_OutputPath says. False when the file was refused,
// an operation was refused (the file is then not saved) or the save failed.
bool Batch_File(const BatchArgs &batch_args, size_t file_ix, std::FILE *report, BatchConsole &console);

// Batch_File for every input in order, going on after a failure; the exit status.
int Batch_Run(const BatchArgs &batch_args, std::FILE *report, BatchConsole &console);
