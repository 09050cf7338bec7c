#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A question or a message drawn inside the editor, over its controls: a line of text, a text
// field when a name is asked, and buttons. It is a child of the editor's content rather than a
// window of its own, so it scales with the editor and the window manager never sees it, and
// nothing waits in a loop for it: the answer comes to a callback while the host runs on.
// Hidden until asked; a veil over the rest of the panel takes the clicks meanwhile.
class EditorPrompt : public juce::Component
{
public:
    EditorPrompt();

    // Asks for a text, offering initialText; onAnswer gets it, trimmed, when confirmed with the
    // button or Return. The button stays disabled while the field holds only spaces.
    void askText (const juce::String& question, const juce::String& initialText, const juce::String& confirmLabel,
                  std::function<void (const juce::String&)> onAnswer);
    // Asks to go ahead; onConfirm runs when confirmed.
    void askConfirmation (const juce::String& question, const juce::String& confirmLabel,
                          std::function<void()> onConfirm);
    // Tells something, with one button to close it.
    void tell (const juce::String& message);

    // Closes without an answer, as Escape and Cancel do.
    void dismiss();

    const juce::String& getQuestion() const noexcept { return question; }
    juce::TextEditor& getField() noexcept { return field; }
    juce::TextButton& getConfirmButton() noexcept { return confirmButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

    // Where the box sits, centred in the prompt's bounds.
    juce::Rectangle<int> boxArea() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void open (const juce::String& text, const juce::String& confirmLabel, bool withField, bool withCancel,
               std::function<void()> onConfirm);
    void confirm();
    void updateConfirmButton();

    juce::String question;
    juce::TextEditor field;
    juce::TextButton confirmButton;
    juce::TextButton cancelButton;
    std::function<void()> confirmAction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPrompt)
};
