#pragma once

#include <map>
#include <string>

// A fresh folder for one test's files, removed with everything in it when the test ends.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    const std::string& path() const { return folder; }
    std::string operator/ (const std::string& name) const { return folder + "/" + name; }

    // Every entry's name with its content (a link's target for a symbolic link): what a
    // failed render must leave exactly as it found it.
    std::map<std::string, std::string> contents() const;

private:
    std::string folder;
};

void writeTextFile (const std::string& path, const std::string& text);
std::string readTextFile (const std::string& path);
