/*
 * Runs the tool in a forked child, drains its two output streams through one poll loop, and reaps
 * it only after both streams have closed. The parent drops its own copies of the write ends before
 * reading, because a stream ends only once nobody holds its write end. A failed pipe, terminal or
 * fork adds a test failure and returns a result with status still -1.
 */
#include "tool_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

ToolResult Tool_Run(const std::vector<std::string> &args, const ToolRunOptions &options)
{
    ToolResult result;
    int out_pipe[2];
    int err_read = -1;
    int err_write = -1;
    if (pipe2(out_pipe, O_CLOEXEC) != 0)
    {
        ADD_FAILURE() << "pipe2 failed";
        return result;
    }
    if (options.is_stderr_terminal)
    {
        if (openpty(&err_read, &err_write, nullptr, nullptr, nullptr) != 0)
        {
            ADD_FAILURE() << "openpty failed";
            return result;
        }
        // The bytes as the tool writes them, without the terminal's newline translation.
        termios settings{};
        tcgetattr(err_write, &settings);
        settings.c_oflag &= ~tcflag_t(OPOST);
        tcsetattr(err_write, TCSANOW, &settings);
    }
    else
    {
        int err_pipe[2];
        if (pipe2(err_pipe, O_CLOEXEC) != 0)
        {
            ADD_FAILURE() << "pipe2 failed";
            return result;
        }
        err_read = err_pipe[0];
        err_write = err_pipe[1];
    }

    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(KELVORAN_BATCH_PATH));
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    // The pointers borrow from `args`, which outlives the call, and execv finds the end of the
    // list by this null.
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0)
    {
        const int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, STDIN_FILENO);
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(err_write, STDERR_FILENO);
        // Set after the fork, so the limit binds the child and not the test process.
        if (options.file_size_limit != RLIM_INFINITY)
        {
            const rlimit limit{options.file_size_limit, options.file_size_limit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(KELVORAN_BATCH_PATH, argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process, and the caller sees status 127.
        _exit(127);
    }
    close(out_pipe[1]);
    close(err_write);
    if (pid < 0)
    {
        ADD_FAILURE() << "fork failed";
        close(out_pipe[0]);
        close(err_read);
        return result;
    }

    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_read, POLLIN, 0}};
    std::string *targets[2] = {&result.out, &result.err};
    int open_num = 2;
    // Both streams are read as they fill. Reading one to its end first could leave the tool
    // blocked on the other, full one.
    while (open_num > 0)
    {
        if (poll(fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i)
        {
            if (fds[i].fd < 0 || !fds[i].revents)
                continue;
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0)
                targets[i]->append(buffer, size_t(got));
            else if (got == 0 || errno != EINTR)
            {
                // End of a pipe; a terminal whose other side closed answers EIO.
                close(fds[i].fd);
                // poll ignores negative descriptors, so a finished stream no longer wakes the
                // loop.
                fds[i].fd = -1;
                --open_num;
            }
        }
    }

    int wait_status = 0;
    while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR)
    {
    }
    if (WIFEXITED(wait_status))
        result.status = WEXITSTATUS(wait_status);
    else if (WIFSIGNALED(wait_status))
        result.signal = WTERMSIG(wait_status);
    return result;
}
