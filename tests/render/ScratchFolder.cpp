/*
 * Makes a uniquely named folder under the system temp directory and removes it, with all it holds,
 * on destruction. It can also read back its top-level entries as text so a test can compare them.
 */
#include "ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder()
{
    auto pattern = (fs::temp_directory_path() / "corvane-render-test-XXXXXX").string();
    // mkdtemp fills in the six X characters in place, so pattern holds the created folder's path
    // afterwards.
    if (mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("mkdtemp failed for " + pattern);
    folder = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // Giving the owner full rights first lets remove_all enter the folder if a test took them
    // away; errors are swallowed so the destructor never throws.
    fs::permissions (folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all (folder, ignored);
}

std::map<std::string, std::string> ScratchFolder::contents() const
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator (folder))
    {
        const auto name = entry.path().filename().string();
        if (entry.is_symlink())
            entries[name] = "-> " + fs::read_symlink (entry.path()).string();
        else if (entry.is_directory())
            entries[name] = "(folder)";
        else
            entries[name] = readTextFile (entry.path().string());
    }
    return entries;
}

void writeTextFile (const std::string& path, const std::string& text)
{
    std::ofstream (path, std::ios::binary) << text;
}

std::string readTextFile (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>());
}
