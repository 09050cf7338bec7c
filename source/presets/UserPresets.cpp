#include "presets/UserPresets.h"

#include <FolderWalk.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace UserPresets
{
    namespace
    {
        constexpr int longestFileName = 100;
    } // namespace

    juce::File folder()
    {
        const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
        const auto base =
            juce::File::isAbsolutePath (dataHome)
                ? juce::File (dataHome)
                : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
        return base.getChildFile ("corvane").getChildFile ("presets");
    }

    std::vector<juce::File> files()
    {
        // The same walk as a host's crawl of the folder, so the menu and a host's browser list
        // the same presets: links followed, each folder once, hidden files (a save's temporary
        // file, an editor's backup) never.
        const auto extension = std::string (".") + PresetDocument::fileExtension;
        const auto listing = folder_walk::FolderWalk::list (folder().getFullPathName().toStdString(),
                                                            [&extension] (const std::string& name)
                                                            {
                                                                return name.size() > extension.size() &&
                                                                       name.compare (name.size() - extension.size(),
                                                                                     extension.size(), extension) == 0;
                                                            });
        std::vector<juce::File> sorted;
        for (const auto& path : listing.files)
            sorted.emplace_back (juce::String::fromUTF8 (path.c_str()));
        std::stable_sort (sorted.begin(), sorted.end(),
                          [] (const juce::File& a, const juce::File& b)
                          { return a.getFileName().compareNatural (b.getFileName()) < 0; });
        return sorted;
    }

    juce::File fileFor (const juce::String& presetName)
    {
        juce::String stem;
        for (const auto character : presetName.trim())
            stem += juce::CharacterFunctions::isLetterOrDigit (character) ||
                            juce::String (" -_()&+,").containsChar (character)
                        ? juce::String::charToString (character)
                        : juce::String ("_");
        // Dots are among the characters replaced, so no name makes a hidden file or a "..".
        stem = stem.substring (0, longestFileName).trim();
        if (stem.isEmpty())
            stem = "Preset";
        return folder().getChildFile (stem + "." + PresetDocument::fileExtension);
    }

    juce::Result save (const PresetDocument& preset)
    {
        const auto target = fileFor (preset.name);
        if (const auto created = target.getParentDirectory().createDirectory(); created.failed())
            return created;

        // Hidden and with another extension: no listing and no host's crawl sees it half-written.
        const auto temporary = target.getSiblingFile ("." + target.getFileName() + "." +
                                                      juce::String::toHexString (juce::Random().nextInt64()) + ".tmp");
        {
            juce::FileOutputStream out (temporary);
            if (!out.openedOk())
                return juce::Result::fail ("cannot write " + temporary.getFullPathName() + ": " +
                                           out.getStatus().getErrorMessage());
            out.setPosition (0);
            out.truncate();
            if (!out.writeText (preset.toText(), false, false, "\n") || (out.flush(), out.getStatus().failed()))
            {
                temporary.deleteFile();
                return juce::Result::fail ("cannot write " + temporary.getFullPathName());
            }
        }
        // rename() replaces an older file of the name in one step (JUCE's moveFileTo deletes it
        // first, leaving a moment with neither).
        std::error_code error;
        std::filesystem::rename (temporary.getFullPathName().toStdString(), target.getFullPathName().toStdString(),
                                 error);
        if (error)
        {
            temporary.deleteFile();
            return juce::Result::fail ("cannot rename the new preset to " + target.getFullPathName() + ": " +
                                       juce::String (error.message()));
        }
        return juce::Result::ok();
    }
} // namespace UserPresets
