#pragma once

#include <optional>
#include <string>
#include <vector>

// Where the renderer finds Corvane.clap when no --plugin is given, in this order: beside the
// program's own installation (PREFIX/lib/clap for PREFIX/bin/corvane-render), the folders of
// $CLAP_PATH, then the two folders CLAP hosts search on Linux, ~/.clap and /usr/lib/clap.
class DefaultPluginSearch
{
public:
    // programPath is the running program's own file; clapPath and home may be null (unset).
    DefaultPluginSearch (const std::string& programPath, const char* clapPath, const char* home);

    // The search as the environment of this process gives it.
    static DefaultPluginSearch forThisProgram();

    const std::vector<std::string>& candidates() const { return paths; }

    // The first candidate that is a file.
    std::optional<std::string> find() const;

private:
    std::vector<std::string> paths;
};
