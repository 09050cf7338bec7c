/*
 * Lists the wanted regular files under a folder with a depth-first Walk that follows symbolic
 * links. Folders are identified by device and inode: the entered set stops a folder from being
 * entered twice, and holdingStart stops any ancestor of the start from being entered at all. Each
 * entry that is not listed goes to passedOver with a plain reason. Folders that are too deep are
 * the exception: they are gathered during the walk and reported as one entry at its end. The files
 * are sorted once after the walk, and list moves the Walk's listing out.
 */
#include "FolderWalk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

namespace folder_walk
{
    namespace
    {
        using FolderIdentity = std::pair<dev_t, ino_t>;

        // A device and inode pair identifies one folder however many paths lead to it; inode
        // numbers alone can repeat across file systems.
        FolderIdentity identityOf (const struct stat& status) { return {status.st_dev, status.st_ino}; }

        // Gives plain reasons for the errno values stat and opendir meet most often; any other
        // value falls back to the system's message.
        std::string whyNotInspected (int error)
        {
            switch (error)
            {
                case ENOENT:
                    return "a link to something that does not exist";
                case ELOOP:
                    return "a loop of links";
                case EACCES:
                    return "no permission to look at it";
                default:
                    return std::strerror (error);
            }
        }

        // This is reached only for entries that are neither folders nor regular files, so the last
        // case covers any remaining kind.
        std::string kindOf (mode_t mode)
        {
            if (S_ISFIFO (mode))
                return "a FIFO, not a file";
            if (S_ISCHR (mode) || S_ISBLK (mode))
                return "a device, not a file";
            if (S_ISSOCK (mode))
                return "a socket, not a file";
            return "not a regular file";
        }

        // The names in one folder, sorted, so that which of two links to one folder is entered
        // does not depend on the file system's order. Hidden names are left out.
        bool namesIn (const std::string& folder, std::vector<std::string>& names, int& error)
        {
            // The unique_ptr closes the folder on every return path.
            const std::unique_ptr<DIR, int (*) (DIR*)> directory (opendir (folder.c_str()), closedir);
            if (directory == nullptr)
            {
                error = errno;
                return false;
            }
            // A leading dot excludes ".", ".." and hidden names alike, so a folder is never
            // re-entered through itself or its parent.
            while (const auto* entry = readdir (directory.get()))
                if (entry->d_name[0] != '.')
                    names.emplace_back (entry->d_name);
            std::sort (names.begin(), names.end());
            return true;
        }

        class Walk
        {
        public:
            explicit Walk (const std::function<bool (const std::string&)>& wantedName) : wanted (wantedName) {}

            void start (const std::string& folder)
            {
                struct stat status
                {
                };
                // If the start can't be inspected, it becomes the only passed-over entry and
                // nothing else is looked at.
                if (stat (folder.c_str(), &status) != 0)
                {
                    listing.passedOver.push_back ({folder, whyNotInspected (errno)});
                    return;
                }
                // This must run before enter, so a link to an ancestor is recognised from the very
                // first entry.
                noteFoldersAbove (folder);
                // The start counts as entered, so a link back to it from inside the tree is not
                // followed again.
                entered.insert (identityOf (status));
                enter (folder, 0);
                // Runs after the walk, so the too-deep summary comes after every other passed-over
                // entry.
                reportTooDeep();
                std::sort (listing.files.begin(), listing.files.end());
            }

            FolderListing listing;

        private:
            // Every folder that holds the start: entering one would lead back to the start and
            // around everything beside it.
            void noteFoldersAbove (const std::string& folder)
            {
                std::error_code error;
                // canonical resolves links so the real ancestors are found. If it fails, no
                // ancestor is noted and the walk still runs.
                auto path = std::filesystem::canonical (folder, error);
                if (error)
                    return;
                for (;;)
                {
                    const auto parent = path.parent_path();
                    // The parent of "/" is "/" itself, which ends the climb; for example,
                    // /home/u/packs notes /home/u, /home and /.
                    if (parent == path || parent.empty())
                        break;
                    path = parent;
                    struct stat status
                    {
                    };
                    // The loop steps up before it inserts anything, so the start itself is never
                    // placed in holdingStart.
                    if (stat (path.c_str(), &status) == 0)
                        holdingStart.insert (identityOf (status));
                }
            }

            void enter (const std::string& folder, int level)
            {
                std::vector<std::string> names;
                int error = 0;
                // A folder that can't be read is passed over whole, and its siblings are still
                // walked.
                if (!namesIn (folder, names, error))
                {
                    listing.passedOver.push_back ({folder, whyNotInspected (error)});
                    return;
                }
                for (const auto& name : names)
                {
                    // The count spans the whole walk, not one folder: the entry after mostEntries,
                    // wherever it appears, stops the walk.
                    if (++entriesSeen > FolderWalk::mostEntries)
                    {
                        // Only the first entry over the limit is recorded. Every enter still on
                        // the call stack counts its next name, finds itself over the limit and
                        // returns.
                        if (entriesSeen == FolderWalk::mostEntries + 1)
                            listing.passedOver.push_back (
                                {folder + "/" + name, "and everything after it: more than " +
                                                          std::to_string (FolderWalk::mostEntries) + " entries"});
                        return;
                    }
                    // Recursion depth follows folder depth, which deepestLevel bounds.
                    look (folder + "/" + name, name, level);
                }
            }

            void look (const std::string& path, const std::string& name, int level)
            {
                // stat, not lstat: a link counts as what it leads to.
                struct stat status
                {
                };
                // A dangling link fails here with ENOENT, and a loop of links fails with ELOOP.
                if (stat (path.c_str(), &status) != 0)
                {
                    listing.passedOver.push_back ({path, whyNotInspected (errno)});
                    return;
                }
                if (S_ISDIR (status.st_mode))
                {
                    // The start is level 0. With deepestLevel 8, a folder at level 8 is still
                    // entered, and its subfolders at level 9 are noted as too deep.
                    const auto identity = identityOf (status);
                    // The ancestor check comes first, so a link to / is reported as one even when
                    // it would also count as too deep.
                    if (holdingStart.count (identity) != 0)
                        listing.passedOver.push_back ({path, "a link to a folder that holds this one"});
                    else if (level + 1 > FolderWalk::deepestLevel)
                        noteTooDeep (path);
                    // A second way into a folder already listed (a link to it, or to itself) adds nothing.
                    else if (entered.insert (identity).second)
                        enter (path, level + 1);
                    return;
                }
                // The name filter applies only to entries that are not folders; folders are
                // entered whatever their names.
                if (!wanted (name))
                    return;
                // A wanted name that is not a regular file is reported with its kind, while an
                // unwanted one was already skipped silently.
                if (S_ISREG (status.st_mode))
                    listing.files.push_back (path);
                else
                    listing.passedOver.push_back ({path, kindOf (status.st_mode)});
            }

            // A link into a large tree (/usr, say) finds thousands of folders too deep: the
            // first is named, the others counted, so the report stays readable.
            void noteTooDeep (const std::string& path)
            {
                // The post-increment means the first call sees 0 and keeps its path; later calls
                // only add to the count.
                if (tooDeep++ == 0)
                    firstTooDeep = path;
            }

            void reportTooDeep()
            {
                if (tooDeep == 0)
                    return;
                auto reason = "more than " + std::to_string (FolderWalk::deepestLevel) + " folders deep";
                // For example, tooDeep 3 gives "more than 8 folders deep, as are 2 other folders".
                if (tooDeep > 1)
                    reason += ", as are " + std::to_string (tooDeep - 1) + " other folders";
                listing.passedOver.push_back ({firstTooDeep, reason});
            }

            // This holds a reference, which stays valid because the Walk lives only within list,
            // where the function is passed in.
            const std::function<bool (const std::string&)>& wanted;
            std::set<FolderIdentity> entered;
            std::set<FolderIdentity> holdingStart;
            // Names looked at across all folders of the walk, compared with mostEntries.
            size_t entriesSeen = 0;
            size_t tooDeep = 0;
            std::string firstTooDeep;
        };
    } // namespace

    FolderListing FolderWalk::list (const std::string& folder, const std::function<bool (const std::string&)>& wanted)
    {
        Walk walk (wanted);
        walk.start (folder);
        // The listing is moved out, since the Walk is discarded on return.
        return std::move (walk.listing);
    }
} // namespace folder_walk
