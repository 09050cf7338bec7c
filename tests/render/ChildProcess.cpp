/*
 * Starts a program with fork and execv, with stdin on /dev/null, and gives the parent the read
 * ends of its stdout and stderr, which are collected until they close. The constructor makes a
 * pipe for stdout and either a pipe or a pseudo-terminal pair for stderr, forks, and in the parent
 * keeps only the read ends in outFd and errFd. wait polls both read ends, drains them into a
 * Result, then reaps the child and sets child to -1, so that the destructor kills only a child
 * that has not been reaped yet. run puts the two steps together for the pipe case.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // On failure, throws with the call's name and the errno value, as a number.
    void requireSuccess (bool succeeded, const char* what)
    {
        if (!succeeded)
            throw std::runtime_error (std::string (what) + " failed: " + std::to_string (errno));
    }

    // Reads what is there; false at the stream's end. A pseudo-terminal's master reports the
    // end (the child closed its side) as EIO.
    bool drain (int fd, std::string& into)
    {
        char buffer[4096];
        const auto got = read (fd, buffer, sizeof (buffer));
        if (got > 0)
            into.append (buffer, static_cast<size_t> (got));
        // An interrupted read counts as still open, so the caller polls again. End of stream (0)
        // and any other error close the stream.
        return got > 0 || (got < 0 && errno == EINTR);
    }
} // namespace

ChildProcess::ChildProcess (const std::vector<std::string>& arguments, ErrorStream errorStream,
                            const std::map<std::string, std::string>& environment)
{
    int outPipe[2];
    // O_CLOEXEC on every descriptor: dup2 clears the flag only on the copies placed at 0, 1 and 2,
    // so those three are the only ones the executed program inherits.
    requireSuccess (pipe2 (outPipe, O_CLOEXEC) == 0, "pipe");
    int errParent = -1;
    int errChild = -1;
    if (errorStream == ErrorStream::terminal)
    {
        requireSuccess (openpty (&errParent, &errChild, nullptr, nullptr, nullptr) == 0, "openpty");
        // openpty sets no close-on-exec flags, so they are set here, as pipe2 sets them for the
        // pipes.
        fcntl (errParent, F_SETFD, FD_CLOEXEC);
        fcntl (errChild, F_SETFD, FD_CLOEXEC);
    }
    else
    {
        int errPipe[2];
        requireSuccess (pipe2 (errPipe, O_CLOEXEC) == 0, "pipe");
        errParent = errPipe[0];
        errChild = errPipe[1];
    }

    child = fork();
    requireSuccess (child >= 0, "fork");
    if (child == 0)
    {
        const auto nothing = open ("/dev/null", O_RDONLY);
        dup2 (nothing, STDIN_FILENO);
        dup2 (outPipe[1], STDOUT_FILENO);
        dup2 (errChild, STDERR_FILENO);
        for (const auto& [name, value] : environment)
            value.empty() ? unsetenv (name.c_str()) : setenv (name.c_str(), value.c_str(), 1);

        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back (const_cast<char*> (argument.c_str()));
        argv.push_back (nullptr);
        execv (argv[0], argv.data());
        // Reached only when execv fails. _exit ends the child with status 127 and skips the exit
        // handlers and stdio buffers copied from the parent.
        _exit (127);
    }

    // The parent must close its copies of the write ends; otherwise they stay open and its reads
    // never see the end of the stream.
    close (outPipe[1]);
    close (errChild);
    outFd = outPipe[0];
    errFd = errParent;
}

ChildProcess::~ChildProcess()
{
    // child > 0 only until wait has reaped the process, so the destructor kills and reaps a child
    // that is still running, for example when a test stops early.
    if (child > 0)
    {
        kill (child, SIGKILL);
        waitpid (child, nullptr, 0);
    }
    for (const auto fd : {outFd, errFd})
        if (fd >= 0)
            close (fd);
}

void ChildProcess::sendSignal (int signalNumber) const { kill (child, signalNumber); }

ChildProcess::Result ChildProcess::wait()
{
    Result result;
    pollfd streams[] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* targets[] = {&result.out, &result.err};
    // The number of streams not yet at their end. A finished stream gets fd -1, which poll then
    // skips.
    auto open = 2;
    while (open > 0)
    {
        // Any poll failure other than an interruption ends the collection with what has been read
        // so far.
        if (poll (streams, 2, -1) < 0 && errno != EINTR)
            break;
        for (size_t index = 0; index < 2; ++index)
            if (streams[index].fd >= 0 && streams[index].revents != 0 && !drain (streams[index].fd, *targets[index]))
            {
                streams[index].fd = -1;
                --open;
            }
    }

    int status = 0;
    waitpid (child, &status, 0);
    child = -1;
    // exit(3) gives exitStatus 3 and signal 0; a child killed with SIGKILL gives exitStatus -1 and
    // signal 9.
    result.exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    result.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    return result;
}

ChildProcess::Result ChildProcess::run (const std::vector<std::string>& arguments,
                                        const std::map<std::string, std::string>& environment)
{
    return ChildProcess (arguments, ErrorStream::pipe, environment).wait();
}
