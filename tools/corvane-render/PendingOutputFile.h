#pragma once

#include <string>

// The output while it is being written: a file under a temporary name beside its final path,
// so that giving it that name is one rename within one file system. Until keepAs succeeds it
// is removed when this object goes, and also when the program is interrupted or terminated
// (SIGINT, SIGTERM, SIGHUP): a failed or stopped render leaves nothing half-written behind.
class PendingOutputFile
{
public:
    // Creates the empty temporary file; throws RenderError when the folder does not allow it.
    explicit PendingOutputFile (const std::string& targetPath);
    ~PendingOutputFile();

    PendingOutputFile (const PendingOutputFile&) = delete;
    PendingOutputFile& operator= (const PendingOutputFile&) = delete;

    const std::string& path() const { return temporaryPath; }

    // Gives the finished file the target's name, replacing a file of that name only when
    // allowed. Throws RenderError; the file is then still removed.
    void keepAs (const std::string& targetPath, bool replaceExisting);

private:
    std::string temporaryPath;
    bool kept = false;
};
