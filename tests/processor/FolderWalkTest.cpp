// The walk through a user's preset folder on its own: how deep it goes. The hostile folder the
// editor's menu, the CLAP provider and the renderer are tested with covers links, loops,
// devices and FIFOs.

#include <FolderWalk.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
    namespace fs = std::filesystem;

    bool isPreset (const std::string& name) { return fs::path (name).extension() == ".corvanepreset"; }
} // namespace

// A preset in each of ten nested folders: the eight below the start are walked, the ninth is
// reported as too deep.
TEST (FolderWalk, GoesEightFoldersDeepAndSaysWhereItStopped)
{
    auto pattern = (fs::temp_directory_path() / "corvane-walk-XXXXXX").string();
    ASSERT_NE (mkdtemp (pattern.data()), nullptr);
    const fs::path start (pattern);

    auto folder = start;
    for (int level = 0; level <= folder_walk::FolderWalk::deepestLevel + 1; ++level)
    {
        if (level > 0)
            folder /= "level " + std::to_string (level);
        fs::create_directories (folder);
        std::ofstream (folder / ("at " + std::to_string (level) + ".corvanepreset")) << "x";
    }

    const auto listing = folder_walk::FolderWalk::list (start.string(), isPreset);
    ASSERT_EQ (listing.files.size(), static_cast<size_t> (folder_walk::FolderWalk::deepestLevel + 1));
    for (int level = 0; level <= folder_walk::FolderWalk::deepestLevel; ++level)
        EXPECT_EQ (
            std::count_if (listing.files.begin(), listing.files.end(),
                           [level] (const std::string& path)
                           { return fs::path (path).filename() == "at " + std::to_string (level) + ".corvanepreset"; }),
            1)
            << "the preset at level " << level;
    ASSERT_EQ (listing.passedOver.size(), 1u);
    EXPECT_EQ (fs::path (listing.passedOver[0].path).filename(), "level 9");
    EXPECT_EQ (listing.passedOver[0].reason, "more than 8 folders deep");

    fs::remove_all (start);
}
