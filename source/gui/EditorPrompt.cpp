/*
 * Builds one box of a text field and two buttons, and open() sets it up for each use. askText
 * shows the field and Cancel, askConfirmation shows Cancel only, and tell shows the confirm button
 * alone, labelled OK. The pending answer is held in confirmAction: confirm() moves it out, hides
 * the prompt and only then runs it, while dismiss() drops it, so each opening runs its action at
 * most once. Return and Escape reach confirm and dismiss through the field's callbacks when it has
 * focus, and through keyPressed when the prompt has focus.
 */
#include "gui/EditorPrompt.h"

#include "Theme.h"

namespace
{
    constexpr int boxWidth = 380;
    constexpr int boxHeight = 150;
    constexpr int buttonWidth = 96;
    constexpr int buttonHeight = 26;
    // Longer names are of no use in a menu, and a file name has its limits.
    constexpr int longestText = 64;
} // namespace

EditorPrompt::EditorPrompt()
{
    setVisible (false);
    setWantsKeyboardFocus (true);

    field.setComponentID ("promptField");
    field.setFont (Theme::font (14.0f, false));
    field.setInputRestrictions (longestText);
    field.setIndents (8, 5);
    // Each edit rechecks the text, so the confirm button tracks whether anything but spaces
    // remains.
    field.onTextChange = [this] { updateConfirmButton(); };
    field.onReturnKey = [this] { confirm(); };
    field.onEscapeKey = [this] { dismiss(); };

    confirmButton.setComponentID ("promptConfirm");
    confirmButton.onClick = [this] { confirm(); };
    cancelButton.setComponentID ("promptCancel");
    cancelButton.setButtonText ("Cancel");
    cancelButton.onClick = [this] { dismiss(); };

    // The field and Cancel start hidden and open() shows them per use. Every use has the confirm
    // button, so it is visible from the start.
    addChildComponent (field);
    addAndMakeVisible (confirmButton);
    addChildComponent (cancelButton);
}

void EditorPrompt::askText (const juce::String& text, const juce::String& initialText, const juce::String& confirmLabel,
                            std::function<void (const juce::String&)> onAnswer)
{
    // open() runs first because it makes the field visible, which updateConfirmButton and confirm
    // test. setText with notification off does not fire onTextChange, hence the explicit
    // updateConfirmButton. The answer is read from the field only when confirmed.
    open (text, confirmLabel, true, true,
          [this, onAnswer = std::move (onAnswer)]
          {
              if (onAnswer)
                  onAnswer (field.getText().trim());
          });
    field.setText (initialText, false);
    field.selectAll();
    updateConfirmButton();
    // Focus is taken after open() has made the prompt visible, since a hidden component cannot
    // take focus.
    field.grabKeyboardFocus();
}

void EditorPrompt::askConfirmation (const juce::String& text, const juce::String& confirmLabel,
                                    std::function<void()> onConfirm)
{
    open (text, confirmLabel, false, true, std::move (onConfirm));
}

// No action is passed, so confirming only closes; with no field, the OK button is never disabled.
void EditorPrompt::tell (const juce::String& message) { open (message, "OK", false, false, nullptr); }

void EditorPrompt::open (const juce::String& text, const juce::String& confirmLabel, bool withField, bool withCancel,
                         std::function<void()> onConfirm)
{
    question = text;
    confirmAction = std::move (onConfirm);
    confirmButton.setButtonText (confirmLabel);
    // The button is re-enabled on every opening because an earlier askText may have left it
    // disabled; askText disables it again if its initial text is blank.
    confirmButton.setEnabled (true);
    field.setVisible (withField);
    cancelButton.setVisible (withCancel);
    // Called directly because the layout depends on which children are visible, even when the
    // bounds stay the same.
    resized();
    setVisible (true);
    toFront (false);
    repaint();
}

void EditorPrompt::confirm()
{
    // A blank field blocks Return just as it blocks the disabled button.
    if (field.isVisible() && field.getText().trim().isEmpty())
        return;
    // The action may ask again (a name that is taken asks before replacing): close first.
    auto action = std::move (confirmAction);
    dismiss();
    if (action)
        action();
}

void EditorPrompt::dismiss()
{
    confirmAction = nullptr;
    // Hiding the field matters: the next open() for a confirmation or a message leaves it hidden,
    // and confirm and updateConfirmButton test its visibility.
    field.setVisible (false);
    setVisible (false);
}

void EditorPrompt::updateConfirmButton()
{
    if (field.isVisible())
        confirmButton.setEnabled (field.getText().trim().isNotEmpty());
}

juce::Rectangle<int> EditorPrompt::boxArea() const
{
    return getLocalBounds().withSizeKeepingCentre (boxWidth, boxHeight);
}

void EditorPrompt::paint (juce::Graphics& g)
{
    // The whole prompt is filled with a translucent background, the veil over the panel, before
    // the box is drawn.
    g.fillAll (Theme::bg.withAlpha ((juce::uint8)0xB0));
    const auto box = boxArea().toFloat();
    drawPanel (g, box, 4.0f);

    g.setColour (Theme::text);
    g.setFont (Theme::font (14.0f, true));
    // The question gets 22 px above the field when there is one, and 60 px for up to three lines
    // when there is not.
    g.drawFittedText (question, boxArea().reduced (18, 14).removeFromTop (field.isVisible() ? 22 : 60),
                      juce::Justification::centredLeft, 3);
}

void EditorPrompt::resized()
{
    auto area = boxArea().reduced (18, 14);
    // Worked example: the 380 by 150 box reduced to 344 by 122, less 28 and the 30 px field row,
    // leaves 64 px. The buttons take its bottom 26: confirm at the right, a 10 px gap, then
    // Cancel.
    area.removeFromTop (field.isVisible() ? 28 : 0);
    field.setBounds (area.removeFromTop (30));

    auto buttons = area.removeFromBottom (buttonHeight);
    confirmButton.setBounds (buttons.removeFromRight (buttonWidth));
    buttons.removeFromRight (10);
    cancelButton.setBounds (buttons.removeFromRight (buttonWidth));
}

bool EditorPrompt::keyPressed (const juce::KeyPress& key)
{
    // Returning false for any other key passes it on to the parent components.
    if (key == juce::KeyPress::escapeKey)
    {
        dismiss();
        return true;
    }
    if (key == juce::KeyPress::returnKey)
    {
        confirm();
        return true;
    }
    return false;
}
