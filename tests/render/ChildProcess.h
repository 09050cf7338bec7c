#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// A program run as a child process, the way a user or a script runs it: stdin from /dev/null,
// stdout into a pipe, stderr into a pipe or onto a pseudo-terminal, with its output collected.
class ChildProcess
{
public:
    enum class ErrorStream
    {
        pipe,
        terminal
    };

    struct Result
    {
        int exitStatus = -1; // -1 when the child was ended by a signal
        int signal = 0;      // the signal that ended it, or 0
        std::string out;
        std::string err;
    };

    // arguments[0] is the program's path. environment entries are set in the child (an empty
    // value unsets the variable).
    explicit ChildProcess (const std::vector<std::string>& arguments, ErrorStream errorStream = ErrorStream::pipe,
                           const std::map<std::string, std::string>& environment = {});
    ~ChildProcess();

    ChildProcess (const ChildProcess&) = delete;
    ChildProcess& operator= (const ChildProcess&) = delete;

    pid_t pid() const { return child; }
    void sendSignal (int signalNumber) const;

    // Collects both streams to their end and waits for the child to exit.
    Result wait();

    // Runs a program to its end.
    static Result run (const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& environment = {});

private:
    pid_t child = -1;
    int outFd = -1;
    int errFd = -1;
};
