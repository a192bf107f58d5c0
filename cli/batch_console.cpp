#include "cli/batch_console.h"

#include <utility>

#include "base/string_format.h"

namespace {

// The core's own names, as it writes messages when no sink is installed.
const char *Level_GetName(MessageLevel level)
{
    switch (level)
    {
    case MessageLevel::Notify: return "Notify";
    case MessageLevel::Warning: return "Warning";
    case MessageLevel::Error: return "Error";
    case MessageLevel::ProgramError: return "Program error";
    }
    return "?";
}

// Back to the start of the line, and erase to its end.
constexpr const char *TERMINAL__LINE_CLEAR = "\r\033[K";

} // namespace

BatchConsole::BatchConsole(std::FILE *stream, bool is_terminal, bool is_quiet)
    : m_stream(stream), m_is_terminal(is_terminal), m_is_quiet(is_quiet)
{
    m_previous =
        Message_SinkSet([this](MessageLevel level, const std::string &text) { Message_Write(level, text); });
}

BatchConsole::~BatchConsole()
{
    Progress_Clear();
    Message_SinkSet(std::move(m_previous));
}

void BatchConsole::Progress_Show(size_t file_ix, size_t files_num, const std::string &step)
{
    if (!m_is_terminal)
        return;
    m_progress = String_Format("file %zu/%zu: %s", file_ix + 1, files_num, step.c_str());
    Progress_Draw();
}

void BatchConsole::Progress_Clear()
{
    if (m_progress.empty())
        return;
    std::fputs(TERMINAL__LINE_CLEAR, m_stream);
    std::fflush(m_stream);
    m_progress.clear();
}

void BatchConsole::Progress_Draw()
{
    std::fprintf(m_stream, "%s%s", TERMINAL__LINE_CLEAR, m_progress.c_str());
    std::fflush(m_stream);
}

void BatchConsole::Message_Write(MessageLevel level, const std::string &text)
{
    if (m_is_quiet && level == MessageLevel::Notify)
        return;
    if (!m_progress.empty())
        std::fputs(TERMINAL__LINE_CLEAR, m_stream);
    std::fprintf(m_stream, "%s: %s\n", Level_GetName(level), text.c_str());
    if (!m_progress.empty())
        Progress_Draw();
    else
        std::fflush(m_stream);
}
