/*
 * Puts messages and a progress line on one stream without mixing them. The constructor installs a
 * message sink that leads to Message_Write, and the destructor restores the former one. m_progress
 * holds the visible line and is the state that drawing and clearing share.
 */
#include "cli/batch_console.h"

#include <utility>

#include "base/string_format.h"

namespace {

// Back to the start of the line, and erase to its end.
constexpr const char *TERMINAL__LINE_CLEAR = "\r\033[K";

} // namespace

BatchConsole::BatchConsole(std::FILE *stream, bool is_terminal, bool is_quiet)
    : m_stream(stream), m_is_terminal(is_terminal), m_is_quiet(is_quiet)
{
    // The sink keeps a pointer to this object, so the object must stay at its address until the
    // destructor has replaced the sink.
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
    // The caller counts files from 0, the user from 1: index 0 of 3 shows "file 1/3".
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

std::string BatchMessage_Line(MessageLevel level, const std::string &text)
{
    // The core names the function that speaks ("File::Save () :  "): no use to
    // the tool's user.
    size_t start = 0;
    const size_t name_end = text.find(" () :  ");
    // A prefix is cut only if it consists purely of name characters up to the marker, which is 7
    // characters long. "can't open () :  x" stays whole because of its apostrophe.
    if (name_end != std::string::npos &&
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_:") == name_end)
        start = name_end + 7;
    std::string line = "kelvoran-batch: ";
    if (level == MessageLevel::Warning)
        line += "warning: ";
    else if (level == MessageLevel::ProgramError)
        line += "internal error: ";
    // "can't open file :  \"x\"" reads "can't open file: \"x\"".
    for (size_t i = start; i < text.size(); ++i)
        if (text.compare(i, 4, " :  ") == 0)
        {
            line += ": ";
            // Three here and one from the loop skip the four characters matched.
            i += 3;
        }
        else
            line += text[i];
    return line + "\n";
}

void BatchConsole::Message_Write(MessageLevel level, const std::string &text)
{
    if (m_is_quiet && level == MessageLevel::Notify)
        return;
    if (!m_progress.empty())
        std::fputs(TERMINAL__LINE_CLEAR, m_stream);
    std::fputs(BatchMessage_Line(level, text).c_str(), m_stream);
    if (!m_progress.empty())
        Progress_Draw();
    else
        std::fflush(m_stream);
}
