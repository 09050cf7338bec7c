#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// A file as the file system knows it, whatever path, symbolic link or hard link leads to it:
// how the renderer makes sure that it never writes over its own input.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;

    // Nothing when there is no file at path (links followed).
    static std::optional<FileIdentity> of (const std::string& path);

    bool operator== (const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};
