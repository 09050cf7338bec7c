#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started in the background for a test, with its streams left to the test's own,
// killed if the test ends with it still running.
class RunningProgram
{
public:
    using Clock = std::chrono::steady_clock;

    // arguments[0] is the program's path. environment entries are set for the program.
    explicit RunningProgram (const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment = {});
    ~RunningProgram();

    RunningProgram (const RunningProgram&) = delete;
    RunningProgram& operator= (const RunningProgram&) = delete;

    bool started() const { return pid > 0; }
    bool hasExited();
    void sendSignal (int signalNumber) const;

    // The wait status once the program has ended within the timeout.
    std::optional<int> waitForExit (Clock::duration timeout);

private:
    pid_t pid = -1;
    std::optional<int> exitStatus;
};
