/*
 * Helpers for tests: a sink that records messages until it is destroyed, readable printing of
 * those records, escaping for regular expressions, and a wave filled from a vector whose reference
 * is released along with it.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

MessageCapture::MessageCapture()
{
    m_previous = Message_SinkSet([this](MessageLevel level, const std::string &text) {
        m_entries.push_back({level, text});
    });
}

MessageCapture::~MessageCapture()
{
    // Nested captures must end in reverse order of creation, since each puts back the sink it
    // found.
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
    // Indexed by the numeric value of the level, so the names must keep the order of the
    // enumerators.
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
        // Each special character gets a backslash in front: "a.b" becomes "a\.b".
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

SampleWave::SampleWave(const std::vector<int32_t> &samples, uint32_t rate, int32_t project_ix)
{
    EXPECT_TRUE(wave.Data_Allocate(samples.size()));
    std::copy(samples.begin(), samples.end(), wave.m_data.get());
    wave.m_sample_rate = rate;
    wave.m_project_ix = project_ix;
}

SampleWave::~SampleWave()
{
    wave.Reference_Release();
}

std::vector<int32_t> SampleWave::Get() const
{
    return std::vector<int32_t>(wave.m_data.get(), wave.m_data.get() + wave.m_samples_num);
}
