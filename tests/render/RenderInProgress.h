#pragma once

#include "ChildProcess.h"
#include "ScratchFolder.h"

#include <string>

// A render of a long file, caught while it runs: the tests that need to act in the middle of a
// render (stop it, end it) wait here until its temporary output file exists.
class RenderInProgress
{
public:
    // Writes a stereo input of the given length into the folder and starts rendering it to
    // output.wav there.
    RenderInProgress (const ScratchFolder& folder, double inputSeconds, ChildProcess::ErrorStream errorStream);

    // Whether the render's temporary output received samples within the timeout; false also
    // when the render ended before it could be seen. The file itself is made before the render
    // loop and its progress bar exist, and its first bytes arrive only once the writer's buffer
    // fills, so a program stopped here is past its set-up and in the middle of the blocks.
    bool waitUntilWriting();

    ChildProcess& process() { return child; }

private:
    static std::string writeInput (const ScratchFolder& folder, double seconds);

    const ScratchFolder& folder;
    ChildProcess child;
};
