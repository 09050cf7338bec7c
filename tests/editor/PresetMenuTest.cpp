// The editor's presets menu and its prompt: what the menu offers, and each of its actions
// carried out as a click on its item would, against a user's folder of the test's own.

#include "EditorTestSupport.h"
#include "HostilePresetFolder.h"

#include "presets/FactoryBank.h"
#include "presets/PresetDocument.h"
#include "presets/UserPresets.h"

#include <cstdlib>
#include <map>
#include <set>

namespace
{
    // An item of a menu: its text, whether it can be chosen, and a submenu's items by text.
    struct ListedItem
    {
        // The text as the menu shows it. The user presets are found by their text.
        juce::String text;
        // Stays 0 for items that carry no id, such as headers and placeholders.
        int itemId = 0;
        bool enabled = false;
        bool header = false;
        // Only the texts of a submenu's items, one level down.
        juce::StringArray subItems;
    };

    // Flattens a menu into its top-level items in order, dropping separators, with each submenu
    // reduced to its item texts.
    std::vector<ListedItem> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<ListedItem> items;
        // The iterator walks only the top level here; each submenu is read by a second iterator of
        // its own.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                continue;
            ListedItem listed{item.text, item.itemID, item.isEnabled, item.isSectionHeader, {}};
            if (item.subMenu != nullptr)
                for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
                    listed.subItems.add (sub.getItem().text);
            items.push_back (listed);
        }
        return items;
    }

    juce::StringArray textsOf (const std::vector<ListedItem>& items)
    {
        juce::StringArray texts;
        for (const auto& item : items)
            texts.add (item.text);
        return texts;
    }
} // namespace

// XDG_DATA_HOME and PATH of the test's own, set before the editor is made.
class PresetMenuTest : public ::testing::Test
{
protected:
    // The order matters. The environment is set before the editor is made, because the editor
    // looks for xdg-open on PATH when it is built. PATH points at bin, which does not yet exist,
    // so at first no opener is found. XDG_DATA_HOME moves the user's presets folder into scratch.
    PresetMenuTest()
    {
        scratch.createDirectory();
        setenv ("XDG_DATA_HOME", scratch.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
        const auto* path = std::getenv ("PATH");
        savedPath = path != nullptr ? path : "";
        setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);
        editor = std::make_unique<CorvaneEditor> (processor);
        editor->stopTimer();
    }

    // The editor goes first, so nothing of it outlives the environment it was made in. Only then
    // are the variables restored and the scratch folder removed.
    ~PresetMenuTest() override
    {
        editor.reset();
        unsetenv ("XDG_DATA_HOME");
        setenv ("PATH", savedPath.toRawUTF8(), 1);
        scratch.deleteRecursively();
    }

    PresetMenu& menu() { return editor->getPresetMenu(); }
    EditorPrompt& prompt() { return editor->getPrompt(); }

    // Builds the menu afresh, so the list reflects the folder as it is at the time of the call.
    std::vector<ListedItem> listed() { return itemsOf (menu().build()); }

    // The item's id in a freshly built menu, or 0.
    int idOf (const juce::String& text)
    {
        // The first item with that text wins.
        for (const auto& item : listed())
            if (item.text == text)
                return item.itemId;
        return 0;
    }

    // Sets parameters away from the defaults, by their host values 0 ... 1.
    void setValues (std::map<juce::String, float> values)
    {
        // These are normalised host values, unlike EditorTest::setParameter, which takes each
        // parameter's own units.
        for (const auto& [id, value] : values)
            processor.parameters.getParameter (id)->setValueNotifyingHost (value);
    }

    // All six parameters as host values, so whole states compare with one EXPECT_EQ.
    std::map<juce::String, float> values()
    {
        std::map<juce::String, float> all;
        for (const auto* id : {"filter", "resonance", "delay", "delayTime", "reverb", "output"})
            all[id] = processor.parameters.getParameter (id)->getValue();
        return all;
    }

    // Types a name into the prompt and confirms it with Return.
    void answer (const juce::String& text)
    {
        // An ASSERT inside a void helper returns only from the helper, and the test body goes on.
        ASSERT_TRUE (prompt().isVisible());
        prompt().getField().setText (text, true);
        prompt().getField().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // The field's change and its Return arrive as posted messages, so they must be dispatched
        // before the result can be checked.
        dispatchPostedMessages();
    }

    // createTempFile gives a name that does not yet exist; the constructor makes it a directory.
    // It is declared before bin, which is derived from it.
    const juce::File scratch = juce::File::createTempFile ("corvane-menu");
    const juce::File bin = scratch.getChildFile ("bin");
    juce::String savedPath;
    CorvaneProcessor processor;
    std::unique_ptr<CorvaneEditor> editor;
};

// The top-level indices are 0 for the "Factory presets" header, 1 for Init, 2 to 6 for the tag
// submenus, 7 for "Your presets" and 8 for the placeholder.
TEST_F (PresetMenuTest, OffersTheBankByTagThenTheUsersPresetsThenTheActions)
{
    const auto items = listed();
    EXPECT_EQ (textsOf (items).joinIntoString (" | "),
               juce::String::fromUTF8 ("Factory presets | Init | Delay | Filter | Ambient | Reverb | Subtle | "
                                       "Your presets | None saved yet | Save preset\xe2\x80\xa6 | "
                                       "Open presets folder | Copy state | Paste state"));
    EXPECT_EQ (items[2].subItems.joinIntoString (" | "),
               "Clean Echo | Dotted Ping-Pong | Sixteenth Flutter | Dark Tape Repeats | Dub Throw | Slapback");
    EXPECT_EQ (items[3].subItems.joinIntoString (" | "),
               "Resonant Sweep Start | Wah Pocket | Telephone | Muffled Neighbour");
    EXPECT_FALSE (items[8].enabled) << "the placeholder for no user presets";

    // Every preset of the bank is in the menu once.
    int factoryItems = 1;
    // The count starts at 1 for Init, which is a top-level item and not in any submenu.
    for (const auto& item : items)
        factoryItems += item.subItems.size();
    EXPECT_EQ (factoryItems, static_cast<int> (FactoryBank::presets().size()));

    // "Another" is listed first although it is saved second.
    UserPresets::save (PresetDocument{"Mine", {}, {}, {}, processor.stateToSave()});
    UserPresets::save (PresetDocument{"Another", {}, {}, {}, processor.stateToSave()});
    const auto withUserPresets = textsOf (listed());
    EXPECT_EQ (withUserPresets.indexOf ("Another"), withUserPresets.indexOf ("Your presets") + 1);
    EXPECT_EQ (withUserPresets.indexOf ("Mine"), withUserPresets.indexOf ("Your presets") + 2);
    EXPECT_FALSE (withUserPresets.contains ("None saved yet"));
}

// The menu lists the user's presets as a host's crawl finds them: every readable one of a hostile
// folder once, and nothing that is not a file.
TEST_F (PresetMenuTest, AHostileFolderShowsEveryReadablePresetOnce)
{
    const HostilePresetFolder folder (UserPresets::folder().getFullPathName().toStdString(),
                                      scratch.getChildFile ("elsewhere").getFullPathName().toStdString());
    const auto texts = textsOf (listed());
    std::multiset<std::string> shown;
    // The user's presets are the items between the "Your presets" header and "Save preset…". A
    // multiset catches any name shown twice.
    for (auto index = texts.indexOf ("Your presets") + 1;
         index < texts.indexOf (juce::String::fromUTF8 ("Save preset\xe2\x80\xa6")); ++index)
        shown.insert (texts[index].toStdString());

    // The empty, huge and DOCTYPE files are files: shown, and refused when chosen.
    std::multiset<std::string> expected (folder.readableNames().begin(), folder.readableNames().end());
    // These three appear in the list even though loading them fails.
    expected.insert ({"6 empty", "6 huge", "6 doctype"});
    EXPECT_EQ (shown, expected);
}

TEST_F (PresetMenuTest, AFactoryPresetLoadsAsTheProgramOfItsNumber)
{
    const auto& bank = FactoryBank::presets();
    menu().build();
    // The id of a factory item is its program index plus one, so id 6 loads program 5.
    menu().choose (5 + 1);
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("delay")->load(), bank[5].delay);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("output")->load(), bank[5].output);
    EXPECT_FALSE (prompt().isVisible());
}

TEST_F (PresetMenuTest, SavingAsksANameThenWritesTheSettingsAndAsksBeforeReplacing)
{
    setValues ({{"delay", 0.5f}, {"reverb", 0.25f}});
    menu().choose (PresetMenu::savePreset);
    ASSERT_TRUE (prompt().isVisible());
    EXPECT_EQ (prompt().getField().getText(), "My Preset");
    // Sent with a notification, so the button's state follows only once the posted change is
    // dispatched.
    prompt().getField().setText ("   ", true);
    dispatchPostedMessages();
    EXPECT_FALSE (prompt().getConfirmButton().isEnabled()) << "a name of spaces";
    answer ("Night Drive");
    EXPECT_FALSE (prompt().isVisible());

    // The file is named after the preset with the .corvanepreset extension.
    const auto file = UserPresets::folder().getChildFile ("Night Drive.corvanepreset");
    auto saved = PresetDocument::readFile (file);
    ASSERT_TRUE (saved.has_value());
    EXPECT_EQ (saved->name, "Night Drive");
    EXPECT_TRUE (saved->state.isEquivalentTo (processor.stateToSave()));

    // The same name again: asked first, and Cancel keeps the first.
    setValues ({{"delay", 0.75f}});
    menu().choose (PresetMenu::savePreset);
    EXPECT_EQ (prompt().getField().getText(), "Night Drive") << "the last name offered";
    answer ("Night Drive");
    // Still open: the prompt now asks whether to replace the existing file.
    ASSERT_TRUE (prompt().isVisible());
    EXPECT_TRUE (prompt().getQuestion().contains ("Replace")) << prompt().getQuestion();
    // triggerClick posts the click, so it only acts once the messages are dispatched.
    prompt().getCancelButton().triggerClick();
    dispatchPostedMessages();
    EXPECT_FALSE (prompt().isVisible());
    // The file still holds the first save's normalised delay of 0.5, not 0.75.
    EXPECT_FLOAT_EQ (
        static_cast<float> (
            PresetDocument::readFile (file)->state.getChildWithProperty ("id", "delay").getProperty ("value")),
        0.5f);

    // And Replace writes over it.
    menu().choose (PresetMenu::savePreset);
    answer ("Night Drive");
    ASSERT_TRUE (prompt().isVisible());
    // The Return goes to the prompt itself and confirms at once, with no messages to dispatch
    // before the file is read.
    prompt().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    saved = PresetDocument::readFile (file);
    ASSERT_TRUE (saved.has_value());
    EXPECT_TRUE (saved->state.isEquivalentTo (processor.stateToSave()));
    // Replacing writes over the one file rather than adding a second.
    EXPECT_EQ (UserPresets::files().size(), 1u);
}

TEST_F (PresetMenuTest, EscapeClosesThePromptWithoutSaving)
{
    menu().choose (PresetMenu::savePreset);
    prompt().getField().setText ("Unsaved", true);
    prompt().getField().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    dispatchPostedMessages();
    EXPECT_FALSE (prompt().isVisible());
    EXPECT_TRUE (UserPresets::files().empty());
}

TEST_F (PresetMenuTest, AUsersPresetLoadsAndABrokenOneChangesNothing)
{
    setValues ({{"delay", 0.5f}});
    UserPresets::save (PresetDocument{"Half", {}, {}, {}, processor.stateToSave()});
    setValues ({{"delay", 0.0f}, {"output", 0.2f}});

    const auto half = idOf ("Half");
    ASSERT_GE (half, static_cast<int> (PresetMenu::firstUserPreset));
    menu().choose (half);
    EXPECT_FLOAT_EQ (values()["delay"], 0.5f);

    // Listed, then spoilt before it is chosen.
    setValues ({{"delay", 0.25f}});
    const auto before = values();
    // The id is taken while the file is still sound, as a listed item would hold it.
    const auto id = idOf ("Half");
    UserPresets::fileFor ("Half").replaceWithText (
        R"(<!DOCTYPE x [<!ENTITY e "1">]><CorvanePreset><CorvaneState><PARAM id="delay" value="&e;"/>)"
        R"(</CorvaneState></CorvanePreset>)");
    menu().choose (id);
    // A DOCTYPE with an entity is refused, and no parameter moves.
    EXPECT_EQ (values(), before);
    EXPECT_TRUE (prompt().isVisible()) << "the user is told";
}

TEST_F (PresetMenuTest, CopiedSettingsPasteBackAndTheClipboardIsReadAsStatesAre)
{
    setValues ({{"filter", 0.2f}, {"delay", 0.6f}, {"delayTime", 1.0f}});
    const auto copied = values();
    menu().choose (PresetMenu::copyState);
    // Copying puts the state's XML, with its CorvaneState root, on the system clipboard.
    EXPECT_TRUE (juce::SystemClipboard::getTextFromClipboard().contains ("<CorvaneState"));

    setValues ({{"filter", 0.9f}, {"delay", 0.0f}});
    menu().choose (PresetMenu::pasteState);
    EXPECT_EQ (values(), copied);
    EXPECT_FALSE (prompt().isVisible());

    // A whole preset file's text pastes too.
    juce::SystemClipboard::copyTextToClipboard (
        R"(<CorvanePreset name="Clip"><CorvaneState><PARAM id="reverb" value="0.5"/></CorvaneState></CorvanePreset>)");
    menu().choose (PresetMenu::pasteState);
    EXPECT_FLOAT_EQ (values()["reverb"], 0.5f);

    struct Case
    {
        const char* what;
        const char* text;
    };
    const Case refused[] = {
        {"prose", "hello there"},
        {"nothing", ""},
        {"another plug-in's state", R"(<OtherState><PARAM id="delay" value="1"/></OtherState>)"},
        {"a DOCTYPE", R"(<!DOCTYPE CorvaneState [<!ENTITY e "1">]><CorvaneState><PARAM id="delay" value="&e;"/>)"
                      R"(</CorvaneState>)"},
    };
    // Each refused text must leave every value as it was and tell the user. The prompt is
    // dismissed so the next case's visibility check starts from a closed prompt.
    for (const auto& c : refused)
    {
        const auto before = values();
        juce::SystemClipboard::copyTextToClipboard (c.text);
        menu().choose (PresetMenu::pasteState);
        EXPECT_EQ (values(), before) << c.what;
        EXPECT_TRUE (prompt().isVisible()) << c.what << ": the user is told";
        prompt().dismiss();
    }
}

TEST_F (PresetMenuTest, OpeningTheFolderMakesItAndHandsItToXdgOpen)
{
    // Without an opener the user is told where the folder is.
    menu().choose (PresetMenu::openPresetsFolder);
    // The folder is created even when no opener exists.
    EXPECT_TRUE (UserPresets::folder().isDirectory());
    ASSERT_TRUE (prompt().isVisible());
    EXPECT_TRUE (prompt().getQuestion().contains (UserPresets::folder().getFullPathName()));
    prompt().dismiss();

    // An opener that writes down what it was given.
    bin.createDirectory();
    const auto opened = scratch.getChildFile ("opened");
    const auto opener = bin.getChildFile ("xdg-open");
    // The script writes to a .part file and renames it, so the report file only ever appears
    // complete.
    opener.replaceWithText ("#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.getFullPathName() + ".part'\n/bin/mv '" +
                                opened.getFullPathName() + ".part' '" + opened.getFullPathName() + "'\n",
                            false, false, "\n");
    opener.setExecutePermission (true);
    editor = std::make_unique<CorvaneEditor> (processor); // finds the opener on PATH
    editor->getPresetMenu().choose (PresetMenu::openPresetsFolder);
    EXPECT_FALSE (editor->getPrompt().isVisible());
    // xdg-open runs as a separate process, so its report is polled for up to 2 s.
    for (int wait = 0; wait < 200 && !opened.existsAsFile(); ++wait)
        juce::Thread::sleep (10);
    EXPECT_EQ (opened.loadFileAsString(), UserPresets::folder().getFullPathName());
}

// The menu comes from the title and from a right-click on the background, nowhere else.
TEST_F (PresetMenuTest, TheTitleAndARightClickOnTheBackgroundAskForTheMenu)
{
    auto& panel = editor->getPanel();
    std::vector<juce::Rectangle<int>> asked;
    panel.onPresetMenuWanted = [&asked] (juce::Rectangle<int> area) { asked.push_back (area); };

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // JUCE takes popupMenuClickModifier as the sign of a popup-menu click, so it is set alongside
    // the right button.
    const auto right =
        juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::popupMenuClickModifier);
    // The point (400, 470) lies below panelArea, which ends at y 458, so it hits no child.
    const juce::Point<float> background (400.0f, 470.0f);

    panel.mouseDown (mouseAt (panel, background, background, left, 1, false));
    EXPECT_TRUE (asked.empty()) << "a left click on the background";
    panel.mouseDown (mouseAt (panel, background, background, right, 1, false));
    EXPECT_EQ (asked.size(), 1u);

    auto& title = panel.titleHotspot;
    EXPECT_TRUE (title.getBounds().contains (juce::Rectangle<int> (20, 0, 150, 58)))
        << "the logo and the title: " << title.getBounds().toString();
    EXPECT_LT (title.getRight(), 300) << "no more than the title";
    title.mouseDown (mouseAt (title, {10.0f, 10.0f}, {10.0f, 10.0f}, left, 1, false));
    ASSERT_EQ (asked.size(), 2u);
    // The area handed over is the title's bounds on screen, so the menu can open beside it.
    EXPECT_EQ (asked[1], title.getScreenBounds()) << "beside the title";
    // The hotspot is the component found at a point inside the title, so nothing covers it.
    EXPECT_EQ (panel.getComponentAt (juce::Point<int> (100, 30)), &title);
}

// Every load the menu makes goes through the route a plug-in format's adapter gives the
// processor, naming the preset the host's browser knows it by, so the host hears of it as of its
// own loads rather than as edits.
TEST_F (PresetMenuTest, EveryLoadGoesThroughTheAdaptersRouteNamingItsPreset)
{
    // Records each load's kind and key, then runs the load, so the processor still changes. The
    // kinds are indexed by the enum's integer value.
    struct RecordingRoute : format_core::PluginLoadRoute
    {
        std::vector<std::string> loads;
        bool loadFromPlugin (const format_core::PresetIdentity& preset, const std::function<bool()>& load) override
        {
            const char* kinds[] = {"none", "factory", "file"};
            loads.push_back (std::string (kinds[static_cast<int> (preset.kind)]) + " " + preset.key);
            return load();
        }
    } route;
    processor.setPluginLoadRoute (&route);

    setValues ({{"delay", 0.5f}});
    UserPresets::save (PresetDocument{"Half", {}, {}, {}, processor.stateToSave()});
    menu().choose (idOf ("Half"));
    menu().build();
    menu().choose (5 + 1);
    // Copying loads nothing, so it records nothing; the paste is recorded as "none" with an empty
    // key.
    menu().choose (PresetMenu::copyState);
    menu().choose (PresetMenu::pasteState);
    // Cleared here because the route is a local of the test body, while the processor is a member
    // of the fixture.
    processor.setPluginLoadRoute (nullptr);

    const std::vector<std::string> expected = {
        "file " + UserPresets::fileFor ("Half").getFullPathName().toStdString(),
        std::string ("factory ") + FactoryBank::presets()[5].key,
        "none ",
    };
    EXPECT_EQ (route.loads, expected);
    // Program 5 shows that the route's call to load() really ran the factory load.
    EXPECT_EQ (processor.getCurrentProgram(), 5) << "the factory preset's load did not run";
}
