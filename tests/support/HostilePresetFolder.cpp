/*
 * Fills a preset folder with entries a preset scanner must refuse, next to readable presets with
 * awkward names. The refused entries include dangling and looping links, device files, a FIFO, and
 * empty, huge and DOCTYPE-bearing files. The readable presets include a nested pack and packs
 * reached through links into a second folder. The readable list collects preset names and the
 * refused list full paths, for a test to compare against what the scanner reports.
 */
#include "HostilePresetFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace
{
    namespace fs = std::filesystem;

    void writeFile (const fs::path& path, const std::string& text)
    {
        // Parent folders are made first so nested preset paths can be written.
        fs::create_directories (path.parent_path());
        std::ofstream (path, std::ios::binary) << text;
    }

    void link (const fs::path& target, const fs::path& linkPath)
    {
        // symlink does not check its target, which lets the dangling and looping links be made.
        if (symlink (target.c_str(), linkPath.c_str()) != 0)
            throw std::runtime_error ("cannot make the link " + linkPath.string());
    }

    // Escapes the three characters that would break a double-quoted XML attribute; others pass
    // through as they are.
    std::string escaped (const std::string& text)
    {
        std::string out;
        for (const auto character : text)
            if (character == '&')
                out += "&amp;";
            else if (character == '"')
                out += "&quot;";
            else if (character == '<')
                out += "&lt;";
            else
                out += character;
        return out;
    }
} // namespace

std::string HostilePresetFolder::presetText (const std::string& name, double delay)
{
    // std::to_string writes six decimals, so 0.25 becomes "0.250000" in the value attribute.
    return "<CorvanePreset presetVersion=\"1\" name=\"" + escaped (name) +
           "\"><CorvaneState stateVersion=\"1\"><PARAM id=\"delay\" value=\"" + std::to_string (delay) +
           "\"/></CorvaneState></CorvanePreset>\n";
}

HostilePresetFolder::HostilePresetFolder (const std::string& presetFolder, const std::string& outsideFolder)
{
    const fs::path folder (presetFolder), outside (outsideFolder);
    fs::create_directories (folder);
    fs::create_directories (outside / "pack");

    const auto addReadable = [this] (const fs::path& where, const std::string& name)
    {
        writeFile (where / (name + ".corvanepreset"), presetText (name, 0.25));
        readable.push_back (name);
    };
    // Readable entries are recorded by preset name, refused ones by full path within the folder.
    const auto addRefused = [this, &folder] (const std::string& name) { refused.push_back ((folder / name).string()); };

    // Names that sort before every readable preset, so a crawl that stops at the first bad
    // entry misses them all.
    link ("/nowhere/at/all.corvanepreset", folder / "0 dangling.corvanepreset");
    addRefused ("0 dangling.corvanepreset");
    // Each link points at the other, so resolving either never reaches a file.
    link (folder / "1 loop b", folder / "1 loop a");
    link (folder / "1 loop a", folder / "1 loop b");
    addRefused ("1 loop a");
    addRefused ("1 loop b");
    link ("/", folder / "2 everything.corvanepreset");
    addRefused ("2 everything.corvanepreset");
    // This link back to the folder itself is in neither list; following it leads to the same
    // folder again.
    link (".", folder / "3 here");
    link ("/dev/zero", folder / "4 zero.corvanepreset");
    addRefused ("4 zero.corvanepreset");
    link ("/dev/null", folder / "4 null.corvanepreset");
    addRefused ("4 null.corvanepreset");
    if (mkfifo ((folder / "5 fifo.corvanepreset").c_str(), 0600) != 0)
        throw std::runtime_error ("cannot make the FIFO");
    addRefused ("5 fifo.corvanepreset");
    writeFile (folder / "6 empty.corvanepreset", "");
    addRefused ("6 empty.corvanepreset");
    // 3 GiB of zeros, without the disk space: a sparse file.
    writeFile (folder / "6 huge.corvanepreset", "");
    // 3ull << 30 is 3221225472 bytes.
    fs::resize_file (folder / "6 huge.corvanepreset", 3ull << 30);
    addRefused ("6 huge.corvanepreset");
    // An otherwise valid preset with an internal entity declaration ahead of it.
    writeFile (folder / "6 doctype.corvanepreset",
               "<!DOCTYPE CorvanePreset [<!ENTITY e \"0.5\">]>" + presetText ("Doctype", 0.5));
    addRefused ("6 doctype.corvanepreset");

    addReadable (folder, "Alpha");
    addReadable (folder, "-rf --force");
    addReadable (folder, "Quote's \"edge\" & back\\slash");
    addReadable (folder, "\xc3\x9cnic\xc3\xb8"
                         "de \xe2\x80\x93 \xe2\x9c\x93");
    addReadable (folder / "pack", "Beta");
    // A second way into the same pack, so Beta is reachable twice.
    link (folder / "pack", folder / "pack again");
    addReadable (outside / "pack", "Gamma");
    link (outside / "pack", folder / "linked pack");
    // Two links lead to the one outside pack, and the next line links that pack back to this
    // folder, so following links loops.
    link (outside / "pack", folder / "same pack twice");
    // The pack's own way back up to the folder.
    link (folder, outside / "pack" / "back to the presets");
}
