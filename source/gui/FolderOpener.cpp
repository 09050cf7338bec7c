#include "gui/FolderOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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
        if (candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
        {
            opener = candidate.getFullPathName();
            return;
        }
    }
}

bool FolderOpener::open (const juce::File& folder) const
{
    if (!available())
        return false;

    // Everything the children need is made before fork: between fork and exec, a child of a
    // threaded host may only make async-signal-safe calls.
    const juce::String programText (opener), folderText (folder.getFullPathName());
    const char* const arguments[] = {programText.toRawUTF8(), folderText.toRawUTF8(), nullptr};

    // Twice forked: the opener's parent is gone at once and reaped here, so the opener belongs
    // to init and the host is left with no child of ours.
    const auto child = fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        setsid();
        if (fork() == 0)
        {
            execv (arguments[0], const_cast<char* const*> (arguments));
            _exit (127);
        }
        _exit (0);
    }
    int status = 0;
    while (waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return true;
}
