#pragma once

#include "EditorPortWrites.h"
#include "PortLayout.h"

#include <ChangeOriginMarks.h>

#include <memory>

namespace lv2_adapter
{
    // The host's control input ports, one per parameter: the one authority for the parameters.
    // Each run applies every port whose value the parameter does not hold, be it because the
    // port moved or because something else moved the parameter since (a restored document, a
    // late port event), so the sound never stays apart from what the host shows and saves.
    // The one exception is the editor's own change with instance-access, which reaches the
    // parameter a moment before the host brings it to the port (EditorPortWrites). A value
    // outside the range is limited to it, a non-finite one ignored. The changes are marked as
    // the host's, so the editor's forwarder does not send them back. Neither an unchanged port
    // nor a value the parameter holds already takes a lock. Audio thread, and the main thread
    // where LV2 keeps run away (activate, restore); connect() is the audio thread's too.
    class ControlPortInputs
    {
    public:
        ControlPortInputs (const PortLayout& portLayout, EditorPortWrites& editorWrites,
                           format_core::ChangeOriginMarks& marks);

        void connect (uint32_t parameter, const float* port) noexcept;
        void apply (uint32_t frames) noexcept;
        // Takes the parameters' present values as the ports' own until a port moves: for a
        // document saved where the ports did not exist yet, whose values the host cannot have.
        void adoptParameterValues() noexcept;

    private:
        const PortLayout& layout;
        EditorPortWrites& editor;
        format_core::ChangeOriginMarks& origins;
        std::unique_ptr<const float*[]> ports;

        // Per parameter, the port's value at the last run (NaN before the first) and the
        // normalised value the parameter held after it.
        std::unique_ptr<float[]> lastSeen;
        std::unique_ptr<float[]> heldAfter;
    };
} // namespace lv2_adapter
