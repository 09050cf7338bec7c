#pragma once

namespace format_core
{
    // Optional, for a processor whose parameters a host may modulate: a host's modulator (an LFO,
    // an envelope) moves what the processor's engine reads of a parameter by an offset, while the
    // parameter itself keeps its own value, the one that is saved, shown in the editor, given to
    // the host and moved by its automation. The adapter offers modulation on the continuous
    // parameters a processor with this interface accepts, and sets each offset from the frame the
    // host timed it at: it runs processBlock in pieces that begin there.
    class ParameterModulation
    {
    public:
        virtual ~ParameterModulation() = default;

        // Whether the parameter at this index (of getParameters()) follows an offset. Asked once per
        // parameter at the adapter's init; the answer must not change. [main thread]
        virtual bool acceptsModulation (int parameterIndex) const = 0;

        // From the next processBlock on, the engine reads the parameter as if it held its own
        // normalised value plus this offset, the sum limited to 0 … 1; 0 ends the modulation. The
        // sum is meant in double, as the host's own value plus offset is: a float sum may round
        // to a neighbour of the value the same move by automation gives. The adapter passes
        // offsets within -1 … +1, only for parameters accepted above.
        // [any thread] The audio thread calls it between blocks, and a state load on the main
        // thread clears offsets while the audio thread may be processing: it must take no lock,
        // allocate nothing and wait for nothing.
        virtual void setModulationOffset (int parameterIndex, double normalisedOffset) noexcept = 0;
    };
} // namespace format_core
