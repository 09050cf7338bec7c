/*
 * Builds the editor's presets popup and carries out what is picked from it. build gives factory
 * presets the ids of their bank index plus one and user files the ids from firstUserPreset, and it
 * keeps the listed files so that choose can map an id back to one; choose therefore refers to the
 * last menu built. Every load, whether from the bank, a file or pasted text, goes through the
 * processor's editor-load calls. Failures are reported through the prompt, whose text and
 * confirmation callbacks also drive saving.
 */
#include "gui/PresetMenu.h"

#include "presets/FactoryBank.h"
#include "presets/PresetDocument.h"
#include "presets/UserPresets.h"
#include "state/StateDocumentReader.h"

namespace
{
    juce::String firstTagOf (const FactoryPreset& preset)
    {
        // Takes the text before the first comma, trimmed, with its first letter in upper case:
        // "delay,rhythmic" gives "Delay".
        const auto tag = juce::String (preset.tags).upToFirstOccurrenceOf (",", false, false).trim();
        return tag.substring (0, 1).toUpperCase() + tag.substring (1);
    }
} // namespace

PresetMenu::PresetMenu (CorvaneProcessor& processorToUse, EditorPrompt& promptToUse)
    : processor (processorToUse), prompt (promptToUse)
{
}

juce::PopupMenu PresetMenu::build()
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Factory presets");

    // One submenu per first tag, in the bank's order; a tag the bank gives one preset alone
    // (Init) is an item of its own.
    const auto& bank = FactoryBank::presets();
    // Tags are collected in the order the bank first uses them, without duplicates, so the
    // submenus keep the bank's order.
    juce::StringArray tags;
    for (const auto& preset : bank)
        tags.addIfNotAlreadyThere (firstTagOf (preset));
    for (const auto& tag : tags)
    {
        juce::PopupMenu presetsOfTag;
        int count = 0, onlyIndex = 0;
        for (size_t index = 0; index < bank.size(); ++index)
            if (firstTagOf (bank[index]) == tag)
            {
                // Ids are the bank index plus one, so 0, which the menu reports when nothing is
                // chosen, never names a preset.
                presetsOfTag.addItem (static_cast<int> (index) + 1, bank[index].name);
                onlyIndex = static_cast<int> (index);
                ++count;
            }
        // A lone preset becomes an item of its own only when its name equals its tag, ignoring
        // case, as "Init" does with "init". A tag with one preset of another name still gets a
        // submenu.
        if (count == 1 && tag.equalsIgnoreCase (bank[static_cast<size_t> (onlyIndex)].name))
            menu.addItem (onlyIndex + 1, bank[static_cast<size_t> (onlyIndex)].name);
        else
            menu.addSubMenu (tag, presetsOfTag);
    }

    menu.addSectionHeader ("Your presets");
    // The list is read on each build and kept, so choose maps an id through the same list the user
    // saw.
    listedUserPresets = UserPresets::files();
    if (listedUserPresets.empty())
        menu.addItem (-1, "None saved yet", false);
    for (size_t index = 0; index < listedUserPresets.size(); ++index)
        menu.addItem (firstUserPreset + static_cast<int> (index),
                      listedUserPresets[index].getFileNameWithoutExtension());

    menu.addSeparator();
    menu.addItem (savePreset, juce::String::fromUTF8 ("Save preset\xe2\x80\xa6"));
    menu.addItem (openPresetsFolder, "Open presets folder");
    menu.addSeparator();
    menu.addItem (copyState, "Copy state");
    menu.addItem (pasteState, "Paste state");
    return menu;
}

void PresetMenu::showFor (juce::Component& target, juce::Rectangle<int> screenArea)
{
    juce::Component::SafePointer<juce::Component> safeTarget (&target);
    // The callback runs after this call has returned. The SafePointer tells whether the target was
    // deleted in the meantime, and an itemId of 0 means the menu was dismissed.
    build().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target).withTargetScreenArea (screenArea),
                           [this, safeTarget] (int itemId)
                           {
                               // The editor may have closed while the menu was open.
                               if (safeTarget != nullptr && itemId != 0)
                                   choose (itemId);
                           });
}

void PresetMenu::choose (int itemId)
{
    const auto& bank = FactoryBank::presets();
    // Ids from 1 to the bank's size are factory presets. lastPresetName changes only if the
    // processor accepts the load.
    if (itemId >= 1 && itemId <= static_cast<int> (bank.size()))
    {
        if (processor.loadFactoryPresetFromEditor (itemId - 1))
            lastPresetName = bank[static_cast<size_t> (itemId - 1)].name;
        return;
    }

    const auto userIndex = static_cast<size_t> (itemId - firstUserPreset);
    // An id below firstUserPreset wraps userIndex to a large value, but the itemId test comes
    // first, so that index is never used.
    if (itemId >= firstUserPreset && userIndex < listedUserPresets.size())
    {
        const auto& file = listedUserPresets[userIndex];
        const auto preset = PresetDocument::readFile (file);
        if (preset.has_value())
            load (preset->state, preset->name,
                  {format_core::PresetIdentity::Kind::file, file.getFullPathName().toStdString()});
        else
            prompt.tell ("\"" + file.getFileNameWithoutExtension() + "\" is not a preset this version can load.");
        return;
    }

    switch (itemId)
    {
        case savePreset:
            askNameAndSave();
            break;
        case openPresetsFolder:
            openFolder();
            break;
        case copyState:
            copySettings();
            break;
        case pasteState:
            pasteSettings();
            break;
        default:
            break;
    }
}

void PresetMenu::load (const juce::ValueTree& state, const juce::String& name,
                       const format_core::PresetIdentity& preset)
{
    if (processor.loadStateFromEditor (state, preset))
        lastPresetName = name;
}

void PresetMenu::askNameAndSave()
{
    // The default name is the last one loaded or saved. If a user preset of that name exists, save
    // asks before replacing it.
    prompt.askText ("Save the settings as a preset named", lastPresetName.isNotEmpty() ? lastPresetName : "My Preset",
                    "Save", [this] (const juce::String& name) { save (name, false); });
}

void PresetMenu::save (const juce::String& name, bool replacing)
{
    if (!replacing && UserPresets::fileFor (name).existsAsFile())
    {
        // Confirming calls save again with replacing set, so the existence check is skipped the
        // second time.
        prompt.askConfirmation ("A preset named \"" + name + "\" exists. Replace it?", "Replace",
                                [this, name] { save (name, true); });
        return;
    }

    PresetDocument preset;
    preset.name = name;
    // The preset holds the processor's current state in the form a save would write.
    preset.state = processor.stateToSave();
    const auto result = UserPresets::save (preset);
    if (result.failed())
        prompt.tell ("\"" + name + "\" was not saved: " + result.getErrorMessage());
    else
        lastPresetName = name;
}

void PresetMenu::openFolder()
{
    const auto folder = UserPresets::folder();
    // A folder that already exists counts as made, so only a real failure stops the opening.
    if (!folder.createDirectory())
    {
        prompt.tell ("The presets folder cannot be made: " + folder.getFullPathName());
        return;
    }
    if (!folderOpener.open (folder))
        prompt.tell ("Nothing here opens folders (xdg-open). Your presets are in " + folder.getFullPathName());
}

void PresetMenu::copySettings()
{
    // If the state gives no XML, nothing is copied and the clipboard keeps its old text.
    if (const auto xml = processor.stateToSave().createXml())
        juce::SystemClipboard::copyTextToClipboard (xml->toString());
}

// The clipboard may hold a saved state or a whole preset file's text.
void PresetMenu::pasteSettings()
{
    const auto text = juce::SystemClipboard::getTextFromClipboard().toStdString();
    // Pasted text is no preset a host's browser could show.
    if (const auto preset = PresetDocument::read (text.data(), text.size()))
    {
        load (preset->state, preset->name, {});
        return;
    }
    const auto state = StateDocumentReader (processor.parameters.state.getType()).readText (text.data(), text.size());
    // The same message is shown whether the text did not parse or the processor refused it.
    if (!state.isValid() || !processor.loadStateFromEditor (state, {}))
        prompt.tell ("The clipboard holds no settings of this plug-in.");
}
