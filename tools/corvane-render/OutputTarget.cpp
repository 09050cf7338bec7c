/*
 * Refuses an output path that leads to the input file, that is not a regular file, or that already
 * exists without leave to replace it, and then refuses it if its folder is missing or not a
 * folder. Each refusal is a RenderError naming the path.
 */
#include "OutputTarget.h"

#include "RenderError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

OutputTarget::OutputTarget (std::string path, bool replace) : targetPath (std::move (path)), replaceExisting (replace)
{
}

void OutputTarget::check (const FileIdentity& input) const
{
    // A target that does not exist gives an empty optional, which never equals input, so a new
    // path passes this test.
    if (FileIdentity::of (targetPath) == input)
        throw RenderError (targetPath + ": is the input file; it is never written over");

    struct stat status = {};
    if (stat (targetPath.c_str(), &status) == 0)
    {
        if (S_ISDIR (status.st_mode))
            throw RenderError (targetPath + ": is a folder");
        if (!S_ISREG (status.st_mode))
            throw RenderError (targetPath + ": exists and is not a regular file");
        if (!replaceExisting)
            throw RenderError (targetPath + ": exists (--force replaces it)");
    }

    const auto folder = std::filesystem::path (targetPath).parent_path();
    // A bare file name has an empty parent, which means the current folder.
    const auto folderText = folder.empty() ? std::string (".") : folder.string();
    struct stat folderStatus = {};
    // errno from this stat gives the reason, such as a folder that does not exist.
    if (stat (folderText.c_str(), &folderStatus) != 0)
        throw RenderError (targetPath + ": cannot write in " + folderText + ": " + std::strerror (errno));
    if (!S_ISDIR (folderStatus.st_mode))
        throw RenderError (targetPath + ": " + folderText + " is not a folder");
}
