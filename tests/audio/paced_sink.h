#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// A sound card for the tests: ALSA's file plugin writes what it plays into a pipe,
// and a thread reads the pipe at `bytes_per_second`, so that the device takes the
// frames no faster than a card would (ALSA's null device alone takes them as fast
// as they come). Every time the plugin opens the pipe the thread is waiting for it.
class PacedSink
{
public:
    PacedSink(std::string path, uint64_t bytes_per_second);
    ~PacedSink();
    PacedSink(const PacedSink &) = delete;
    PacedSink &operator=(const PacedSink &) = delete;
    uint64_t BytesRead() const { return m_bytes; }

private:
    void Run();

    std::string m_path;
    uint64_t m_rate;
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_done{false};
    std::atomic<uint64_t> m_bytes{0};
    std::thread m_thread;
};

// The file plugin in front of a null device, writing raw frames into `file`, as
// the ALSA device `name` ("!default" for the default output).
std::string Alsa_FilePcm(const std::string &name, const std::string &file);
