#pragma once

#include <string>
#include <vector>

#include "base/message.h"
#include "data/wave.h"

// Captures every message sent while it lives, in order.
class MessageCapture
{
public:
    struct Entry
    {
        MessageLevel level;
        std::string text;
        bool operator==(const Entry &other) const { return level == other.level && text == other.text; }
    };

    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    const std::vector<Entry> &Entries() const { return m_entries; }
    std::vector<std::string> Texts() const;
    void Clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
    MessageSink m_previous;
};

// Prints a level the way a test failure should show it.
void PrintTo(MessageLevel level, std::ostream *os);
void PrintTo(const MessageCapture::Entry &entry, std::ostream *os);

// Escapes `text` for the regular expressions of death tests.
std::string Regex_Escape(const std::string &text);

// A wave holding `samples` at `rate`, released when it goes.
struct SampleWave
{
    Wave wave;
    explicit SampleWave(const std::vector<int32_t> &samples, uint32_t rate, int32_t project_ix = 0);
    ~SampleWave();
    SampleWave(const SampleWave &) = delete;
    SampleWave &operator=(const SampleWave &) = delete;
    std::vector<int32_t> Get() const;
};
