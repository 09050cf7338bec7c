/*
 * Builds an ordered list of candidate paths for the plug-in file and returns the first that exists
 * as a regular file. The constructor takes the program path and the environment values as plain
 * arguments, and forThisProgram only gathers them from the running process. find tries the
 * candidates in the order the constructor added them.
 */
#include "DefaultPluginSearch.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace
{
    const char* const pluginFile = "Corvane.clap";
} // namespace

DefaultPluginSearch::DefaultPluginSearch (const std::string& programPath, const char* clapPath, const char* home)
{
    namespace fs = std::filesystem;
    if (!programPath.empty())
        paths.push_back ((fs::path (programPath).parent_path().parent_path() / "lib" / "clap" / pluginFile).string());

    std::istringstream folders (clapPath != nullptr ? clapPath : "");
    // Empty fields, as in "a::b" or a trailing colon, are skipped rather than becoming a bare file
    // name relative to the working folder.
    for (std::string folder; std::getline (folders, folder, ':');)
        if (!folder.empty())
            paths.push_back ((fs::path (folder) / pluginFile).string());

    if (home != nullptr && *home != '\0')
        paths.push_back ((fs::path (home) / ".clap" / pluginFile).string());
    paths.push_back (std::string ("/usr/lib/clap/") + pluginFile);
}

DefaultPluginSearch DefaultPluginSearch::forThisProgram()
{
    std::error_code error;
    // The error_code overload does not throw, and on failure an empty path leaves out the
    // installation candidate.
    const auto program = std::filesystem::read_symlink ("/proc/self/exe", error);
    return DefaultPluginSearch (error ? std::string() : program.string(), std::getenv ("CLAP_PATH"),
                                std::getenv ("HOME"));
}

std::optional<std::string> DefaultPluginSearch::find() const
{
    for (const auto& path : paths)
    {
        // A path that cannot be checked counts as not found, and the search goes on.
        std::error_code error;
        if (std::filesystem::is_regular_file (path, error))
            return path;
    }
    return std::nullopt;
}
