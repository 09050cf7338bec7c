#pragma once

#include "FileIdentity.h"

#include <string>

// The path the output is to end up at, checked before any work is done and again just before
// the finished file takes its name. The input is never replaced, whichever path, symbolic link
// or hard link leads to it; any other existing file only with --force.
class OutputTarget
{
public:
    OutputTarget (std::string path, bool replaceExisting);

    // Throws RenderError when the output must not, or cannot, be written at this path.
    void check (const FileIdentity& input) const;

    const std::string& path() const { return targetPath; }
    bool mayReplace() const { return replaceExisting; }

private:
    std::string targetPath;
    bool replaceExisting;
};
