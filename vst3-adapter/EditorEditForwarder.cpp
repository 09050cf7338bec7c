/*
 * Listens to one processor instance and turns its parameter changes and gestures into the
 * controller's performEdit, beginEdit and endEdit. follow swaps which instance is heard, and each
 * callback asks reportable for the host's number before it reports anything.
 */
#include "EditorEditForwarder.h"

namespace vst3_adapter
{
    EditorEditForwarder::EditorEditForwarder (Steinberg::Vst::EditController& controllerToReport)
        : controller (controllerToReport)
    {
    }

    // Unhooks from the processor, so the processor never calls back into a forwarder that is gone.
    EditorEditForwarder::~EditorEditForwarder() { follow (nullptr); }

    void EditorEditForwarder::follow (std::shared_ptr<ProcessorInstance> instance)
    {
        // The old processor loses this listener before the pointer is replaced, while it is still
        // held.
        if (followed != nullptr)
            followed->processor().removeListener (this);
        followed = std::move (instance);
        if (followed != nullptr)
            followed->processor().addListener (this);
    }

    std::optional<Steinberg::Vst::ParamID> EditorEditForwarder::reportable (int index) const
    {
        // Edits are reported only on the main thread. A change the origin marks put on this thread
        // (host values, loads) is the host's own and is not sent back.
        if (followed == nullptr || index < 0 || !juce::MessageManager::existsAndIsCurrentThread() ||
            followed->originMarks().callingThreadIsMarked())
            return std::nullopt;
        const auto& table = followed->parameters();
        const auto* exposed = table.at (static_cast<uint32_t> (index));
        // The entry at that position must be the same parameter; otherwise the index names no
        // exposed parameter and nothing is reported.
        if (exposed == nullptr || exposed->parameter().getParameterIndex() != index)
            return std::nullopt;
        return table.numberOf (*exposed);
    }

    void EditorEditForwarder::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
    {
        if (const auto id = reportable (index))
            controller.performEdit (*id, value);
    }

    void EditorEditForwarder::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
    {
        if (const auto id = reportable (index))
            controller.beginEdit (*id);
    }

    void EditorEditForwarder::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
    {
        if (const auto id = reportable (index))
            controller.endEdit (*id);
    }
} // namespace vst3_adapter
