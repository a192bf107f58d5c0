#include "test_support.h"

#include <ostream>

MessageCapture::MessageCapture()
{
    m_previous = Message_SinkSet([this](MessageLevel level, const std::string &text) {
        m_entries.push_back({level, text});
    });
}

MessageCapture::~MessageCapture()
{
    Message_SinkSet(std::move(m_previous));
}

std::vector<std::string> MessageCapture::Texts() const
{
    std::vector<std::string> texts;
    for (const Entry &entry : m_entries)
        texts.push_back(entry.text);
    return texts;
}

void PrintTo(MessageLevel level, std::ostream *os)
{
    static const char *const names[] = {"Notify", "Warning", "Error", "ProgramError"};
    *os << names[static_cast<int>(level)];
}

void PrintTo(const MessageCapture::Entry &entry, std::ostream *os)
{
    PrintTo(entry.level, os);
    *os << " \"" << entry.text << "\"";
}

std::string Regex_Escape(const std::string &text)
{
    std::string escaped;
    for (char c : text)
    {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}
