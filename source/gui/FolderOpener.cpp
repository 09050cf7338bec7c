#include "gui/FolderOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace
{
    bool isProgram (const juce::File& candidate)
    {
        return candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0;
    }
} // namespace

FolderOpener::FolderOpener()
{
    const auto* path = std::getenv ("PATH");
    juce::StringArray folders;
    folders.addTokens (path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin", ":", "");
    for (const auto& folder : folders)
    {
        // Relative entries would depend on the host's working folder.
        if (!juce::File::isAbsolutePath (folder))
            continue;
        const auto candidate = juce::File (folder).getChildFile ("xdg-open");
        if (isProgram (candidate))
        {
            opener = candidate.getFullPathName();
            break;
        }
    }
    // Looked for where the system keeps it, not on the host's PATH.
    for (const auto* folder : {"/usr/bin", "/bin"})
        if (const auto candidate = juce::File (folder).getChildFile ("setsid"); isProgram (candidate))
        {
            detacher = candidate.getFullPathName();
            break;
        }
}

bool FolderOpener::open (const juce::File& folder) const
{
    if (!available())
        return false;

    // posix_spawn, not fork: a fork of a large host that locks its memory copies its page
    // tables on this thread and leaves copy-on-write faults for the audio thread. The child
    // starts a session of its own (no signal to the host's terminal reaches it) and closes
    // every descriptor but the standard three, whatever the host opened without close-on-exec.
    // setsid --fork makes the opener a grandchild that init adopts: the child here ends at once.
    const juce::String detacherText (detacher), programText (opener), folderText (folder.getFullPathName());
    const char* const arguments[] = {detacherText.toRawUTF8(), "--fork", programText.toRawUTF8(),
                                     folderText.toRawUTF8(), nullptr};

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    if (posix_spawnattr_init (&attributes) != 0)
        return false;
    if (posix_spawn_file_actions_init (&actions) != 0)
    {
        posix_spawnattr_destroy (&attributes);
        return false;
    }
    pid_t child = -1;
    const auto prepared = posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSID) == 0 &&
                          posix_spawn_file_actions_addclosefrom_np (&actions, STDERR_FILENO + 1) == 0;
    const auto started = prepared && posix_spawn (&child, arguments[0], &actions, &attributes,
                                                  const_cast<char* const*> (arguments), environ) == 0;
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attributes);
    if (!started)
        return false;

    int status = 0;
    while (waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
