#pragma once

#include <string>
#include <vector>

// A user's preset folder as a disk can hold one: readable presets at the top, in a folder, in
// packs behind links (two links to one pack), with odd names, beside links to /, to the
// folder itself and to each other, a dangling link, a FIFO, links to devices, a 3 GiB sparse
// file, an empty file and a document with a DOCTYPE. Every listing of the folder must hold
// each readable preset once and finish.
class HostilePresetFolder
{
public:
    // Fills presetFolder (made if missing); the linked packs go into outsideFolder, beside it.
    HostilePresetFolder (const std::string& presetFolder, const std::string& outsideFolder);

    // The readable presets: each file's name without its extension, which is also the name
    // written inside it, in no particular order.
    const std::vector<std::string>& readableNames() const { return readable; }
    // Paths inside the preset folder that hold no preset and must be reported.
    const std::vector<std::string>& refusedPaths() const { return refused; }

    // A preset document whose name and delay are given.
    static std::string presetText (const std::string& name, double delay);

private:
    std::vector<std::string> readable;
    std::vector<std::string> refused;
};
