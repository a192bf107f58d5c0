#pragma once

#include <cstdio>
#include <string>

#include "base/message.h"

// A message of the program as the tool's user reads it, one line:
// "kelvoran-batch: [warning: |internal error: ]text", without the name of the
// function that wrote it and with " :  " as ": ".
std::string BatchMessage_Line(MessageLevel level, const std::string &text);

// The batch tool's standard error while it lives: every message of the program as
// one BatchMessage_Line, notices left out when quiet, and on a terminal a
// progress line ("file 1/3: resample") rewritten in place with a carriage return.
// A message first clears the progress line and then draws it again below itself,
// so the two never mix. Not a terminal: no progress line at all.
class BatchConsole
{
public:
    BatchConsole(std::FILE *stream, bool is_terminal, bool is_quiet);
    // Clears the progress line and gives the previous message sink back.
    ~BatchConsole();
    BatchConsole(const BatchConsole &) = delete;
    BatchConsole &operator=(const BatchConsole &) = delete;

    // "file FILE_NUMBER/FILES_NUM: STEP", numbers from 1.
    void Progress_Show(size_t file_ix, size_t files_num, const std::string &step);
    void Progress_Clear();

private:
    void Message_Write(MessageLevel level, const std::string &text);
    void Progress_Draw();

    std::FILE *m_stream;
    bool m_is_terminal;
    bool m_is_quiet;
    std::string m_progress; // the line shown, empty when none
    MessageSink m_previous;
};
