/*
 * Spawns a program with posix_spawn under this process's environment plus overrides, keeps its pid
 * and reaps it with waitpid. hasExited polls without blocking and records the wait status once,
 * waitForExit repeats that every 50 ms until a deadline, and the destructor kills and reaps a
 * program whose end was never seen. pid stays -1 when the spawn fails; hasExited then reports an
 * ended program and no signal is sent.
 */
#include "RunningProgram.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
    constexpr auto pollInterval = std::chrono::milliseconds (50);

    // This process's environment with the given entries set.
    std::vector<std::string> environmentWith (const std::map<std::string, std::string>& entries)
    {
        std::vector<std::string> result;
        for (auto** entry = environ; *entry != nullptr; ++entry)
        {
            const std::string text (*entry);
            // An inherited entry whose name is overridden is dropped, so each overridden name
            // appears once, with its new value.
            if (entries.count (text.substr (0, text.find ('='))) == 0)
                result.push_back (text);
        }
        for (const auto& [name, value] : entries)
            result.push_back (name + "=" + value);
        return result;
    }

    // The pointers stay valid only while texts lives unchanged; the trailing null ends the array
    // as posix_spawn requires.
    std::vector<char*> pointersTo (std::vector<std::string>& texts)
    {
        std::vector<char*> pointers;
        for (auto& text : texts)
            pointers.push_back (text.data());
        pointers.push_back (nullptr);
        return pointers;
    }
} // namespace

RunningProgram::RunningProgram (const std::vector<std::string>& arguments,
                                const std::map<std::string, std::string>& environment)
{
    auto argumentTexts = arguments;
    auto environmentTexts = environmentWith (environment);
    // arguments must not be empty; arguments[0] is taken as the path, with no PATH search.
    if (posix_spawn (&pid, argumentTexts.front().c_str(), nullptr, nullptr, pointersTo (argumentTexts).data(),
                     pointersTo (environmentTexts).data()) != 0)
        pid = -1;
}

RunningProgram::~RunningProgram()
{
    // Once a status is recorded the child is reaped and its pid may belong to another process, so
    // it is not killed.
    if (pid > 0 && !exitStatus.has_value())
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }
}

bool RunningProgram::hasExited()
{
    if (!started())
        return true;
    if (!exitStatus.has_value())
    {
        int status = 0;
        if (waitpid (pid, &status, WNOHANG) == pid)
            exitStatus = status;
    }
    return exitStatus.has_value();
}

void RunningProgram::sendSignal (int signalNumber) const
{
    if (pid > 0)
        kill (pid, signalNumber);
}

std::optional<int> RunningProgram::waitForExit (Clock::duration timeout)
{
    // Gives back nothing when the program is still running at the deadline, and leaves it running.
    for (const auto deadline = Clock::now() + timeout; Clock::now() < deadline;
         std::this_thread::sleep_for (pollInterval))
        if (hasExited())
            break;
    return exitStatus;
}
