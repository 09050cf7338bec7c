#pragma once

#include <juce_core/juce_core.h>

// Shows a folder in the desktop's file manager, as xdg-open does. The opener runs on its own,
// outside the host: no shell reads the path, the host never waits for it nor is left with a
// process to reap, and it inherits none of the host's open files.
class FolderOpener
{
public:
    // The program that opens it: the first xdg-open on PATH.
    FolderOpener();

    // Whether there is an opener at all (xdg-utils installed).
    bool available() const { return opener.isNotEmpty() && detacher.isNotEmpty(); }

    // Starts the opener on the folder; false when there is none or it could not be started.
    bool open (const juce::File& folder) const;

private:
    juce::String opener;
    // util-linux's setsid, which Debian always has: it forks the opener off and returns, so
    // the opener belongs to init rather than to the host.
    juce::String detacher;
};
