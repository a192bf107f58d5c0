#pragma once

#include <functional>
#include <string>

// The program's four message levels. The log pane tells them apart only by tint;
// the level name itself is never written into a line.
enum class MessageLevel
{
    Notify,       // information and automatic corrections
    Warning,      // a request that cannot be carried out as asked
    Error,        // a failed operation on user data
    ProgramError, // a state that should not occur but is survivable
};

// Receives every formatted message. The GUI installs the log pane; tests install a
// capturing sink. With no sink installed, messages go to standard error.
using MessageSink = std::function<void(MessageLevel level, const std::string &text)>;

// Installs `sink` (an empty function restores standard error) and returns the previous one.
MessageSink Message_SinkSet(MessageSink sink);

void Message_Notify(const char *format, ...) __attribute__((format(printf, 1, 2)));
void Message_Warning(const char *format, ...) __attribute__((format(printf, 1, 2)));
void Message_Error(const char *format, ...) __attribute__((format(printf, 1, 2)));
void Message_ProgramError(const char *format, ...) __attribute__((format(printf, 1, 2)));

// While it lives, remembers the first warning or error sent (the messages still
// reach the installed sink): a command says why it did not act in the words the
// log shows. Scopes nest; each remembers what was sent while it lived.
class MessageFirstProblem
{
public:
    MessageFirstProblem();
    ~MessageFirstProblem();
    MessageFirstProblem(const MessageFirstProblem &) = delete;
    MessageFirstProblem &operator=(const MessageFirstProblem &) = delete;

    // Empty while no warning or error was sent.
    const std::string &Text_Get() const { return m_text; }

private:
    MessageSink m_previous;
    std::string m_text;
};
