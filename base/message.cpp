/*
 * Formats printf-style messages and hands each to one process-wide sink, or to standard error
 * while that is empty. A MessageFirstProblem puts itself in front of the current sink and passes
 * messages on, so nested scopes form a chain that has to be undone in reverse order.
 */
#include "base/message.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "base/string_format.h"

namespace {

MessageSink &Sink()
{
    static MessageSink sink;
    return sink;
}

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

// Takes the sink as a parameter so that a MessageFirstProblem can pass a message to the sink it
// displaced; going through Sink() would call its own lambda again.
void Message_Deliver(const MessageSink &sink, MessageLevel level, const std::string &text)
{
    if (sink)
        sink(level, text);
    else
        std::fprintf(stderr, "%s: %s\n", Level_GetName(level), text.c_str());
}

void Message_Send(MessageLevel level, const char *format, va_list args)
{
    Message_Deliver(Sink(), level, String_FormatV(format, args));
}

} // namespace

MessageSink Message_SinkSet(MessageSink sink)
{
    return std::exchange(Sink(), std::move(sink));
}

#define MESSAGE_FUNCTION(name, level)        \
    void name(const char *format, ...)       \
    {                                        \
        va_list args;                        \
        va_start(args, format);              \
        Message_Send(level, format, args);   \
        va_end(args);                        \
    }

MESSAGE_FUNCTION(Message_Notify, MessageLevel::Notify)
MESSAGE_FUNCTION(Message_Warning, MessageLevel::Warning)
MESSAGE_FUNCTION(Message_Error, MessageLevel::Error)
MESSAGE_FUNCTION(Message_ProgramError, MessageLevel::ProgramError)

MessageFirstProblem::MessageFirstProblem()
{
    m_previous = Message_SinkSet([this](MessageLevel level, const std::string &text) {
        // A program error is passed on but not remembered, and later problems leave the first text
        // in place.
        if (m_text.empty() && (level == MessageLevel::Warning || level == MessageLevel::Error))
            m_text = text;
        Message_Deliver(m_previous, level, text);
    });
}

MessageFirstProblem::~MessageFirstProblem()
{
    // Takes the lambda out before the members it uses are destroyed.
    Message_SinkSet(std::move(m_previous));
}
