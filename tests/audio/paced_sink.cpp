/*
 * Plays the part of a sound card: a thread reads a named pipe and sleeps so that the bytes it
 * takes keep to a set rate. The constructor makes the pipe before it starts the thread, since Run
 * opens it by name. The destructor sets m_quit, keeps opening the pipe until Run sets m_done, then
 * joins.
 */
#include "paced_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

PacedSink::PacedSink(std::string path, uint64_t bytes_per_second) : m_path(std::move(path)), m_rate(bytes_per_second)
{
    if (mkfifo(m_path.c_str(), 0600) != 0)
        ADD_FAILURE() << "mkfifo " << m_path;
    m_thread = std::thread([this] { Run(); });
}

PacedSink::~PacedSink()
{
    m_quit = true;
    // A reader waiting for a writer gets one and sees its end at once.
    while (!m_done)
    {
        const int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_thread.join();
    unlink(m_path.c_str());
}

void PacedSink::Run()
{
    std::vector<char> buffer(4096);
    while (!m_quit)
    {
        const int fd = open(m_path.c_str(), O_RDONLY);
        if (fd < 0)
            break;
        const auto begin = std::chrono::steady_clock::now();
        uint64_t read_here = 0;
        for (;;)
        {
            const ssize_t n = read(fd, buffer.data(), buffer.size());
            if (n <= 0)
                break;
            read_here += uint64_t(n);
            m_bytes += uint64_t(n);
            // The due time counts from the opening, so late wake-ups do not add up: at 64000 bytes
            // a second, 4096 bytes are due 64 ms after begin.
            if (!m_quit)
                std::this_thread::sleep_until(begin + std::chrono::microseconds(read_here * 1000000 / m_rate));
        }
        close(fd);
    }
    m_done = true;
}

std::string Alsa_FilePcm(const std::string &name, const std::string &file)
{
    return "pcm." + name +
           " {\n"
           "    type file\n"
           "    slave.pcm { type null }\n"
           "    file \"" +
           file +
           "\"\n"
           "    format \"raw\"\n"
           "}\n";
}
