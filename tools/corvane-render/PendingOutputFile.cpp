#include "PendingOutputFile.h"

#include "RenderError.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits.h>
#include <unistd.h>

namespace
{
    // What a signal handler may touch: a fixed buffer and a flag, no allocation, no locks.
    char pathToRemove[PATH_MAX];
    volatile sig_atomic_t removalArmed = 0;

    extern "C" void removeAndDie (int signalNumber)
    {
        if (removalArmed != 0)
            unlink (pathToRemove);
        std::signal (signalNumber, SIG_DFL);
        std::raise (signalNumber);
    }

    void armRemovalOnSignals (const std::string& path)
    {
        if (path.size() >= sizeof (pathToRemove))
            return;
        std::memcpy (pathToRemove, path.c_str(), path.size() + 1);
        removalArmed = 1;
        for (const auto signalNumber : {SIGINT, SIGTERM, SIGHUP})
            std::signal (signalNumber, removeAndDie);
    }

    void disarmRemovalOnSignals() { removalArmed = 0; }

    // Gives the file the target's name unless a file of that name has appeared meanwhile. Where
    // the file system cannot rename without replacing, a hard link does the same.
    bool renameWithoutReplacing (const std::string& from, const std::string& to)
    {
        if (renameat2 (AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        if (link (from.c_str(), to.c_str()) != 0)
            return false;
        unlink (from.c_str());
        return true;
    }
} // namespace

PendingOutputFile::PendingOutputFile (const std::string& targetPath)
{
    const std::filesystem::path target (targetPath);
    const auto stem =
        target.parent_path() / ("." + target.filename().string() + ".corvane-render-" + std::to_string (getpid()));
    // O_EXCL: a file left by someone else is never taken over; the next name is tried.
    for (int attempt = 0;; ++attempt)
    {
        temporaryPath = stem.string() + "-" + std::to_string (attempt);
        const auto descriptor = open (temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0)
        {
            close (descriptor);
            break;
        }
        if (errno != EEXIST || attempt == 99)
            throw RenderError (targetPath + ": cannot create a file beside it: " + std::strerror (errno));
    }
    armRemovalOnSignals (temporaryPath);
}

PendingOutputFile::~PendingOutputFile()
{
    if (kept)
        return;
    disarmRemovalOnSignals();
    unlink (temporaryPath.c_str());
}

void PendingOutputFile::keepAs (const std::string& targetPath, bool replaceExisting)
{
    if (replaceExisting ? std::rename (temporaryPath.c_str(), targetPath.c_str()) != 0
                        : !renameWithoutReplacing (temporaryPath, targetPath))
    {
        const auto error = errno;
        throw RenderError (targetPath + (error == EEXIST ? std::string (": appeared while rendering; left as it was")
                                                         : ": " + std::string (std::strerror (error))));
    }
    kept = true;
    disarmRemovalOnSignals();
}
