#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace folder_walk
{
    // An entry the walk met and did not list, with why, in words a user understands.
    struct PassedOverEntry
    {
        std::string path;
        std::string reason;
    };

    struct FolderListing
    {
        // Regular files with a wanted name, ordered by path.
        std::vector<std::string> files;
        // In the order met; the folders too deep last, the first of them named and the others
        // counted.
        std::vector<PassedOverEntry> passedOver;
    };

    // Lists the files in a user's folder and the folders below it, as users keep them: symbolic
    // links are followed (packs often live elsewhere behind one), but each folder is entered
    // once however many links lead to it (device and inode compared), never a folder that holds
    // the start (a link to / or to the home folder would walk the whole disk), never deeper
    // than deepestLevel and never beyond mostEntries. An entry that cannot be inspected (a
    // dangling link, a loop of links, no permission) costs only itself. Hidden entries (a
    // save's temporary file, an editor's backup) are skipped without a word.
    class FolderWalk
    {
    public:
        // Folders below the start; a pack is rarely more than three deep.
        static constexpr int deepestLevel = 8;
        // Entries looked at in one walk, whatever a link leads to.
        static constexpr size_t mostEntries = 50000;

        // wanted: whether a file of this name (without its folder) is one to list. A wanted
        // name that is not a regular file (a FIFO, a device, a socket) is passed over, as is
        // every entry that cannot be inspected.
        static FolderListing list (const std::string& folder, const std::function<bool (const std::string&)>& wanted);
    };
} // namespace folder_walk
