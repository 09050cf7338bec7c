/*
 * Implements the three kinds of host parameter the controller registers, each reaching its
 * ProcessorInstance through instance(). ProcessorParameter maps to an entry in the instance's
 * parameter table by index, BypassParameter to the instance's bypass flag, and ProgramParameter to
 * the processor's current program. Each kind converts between VST3's normalised 0 to 1 range and
 * its own values in current, takeHostValue, toString and fromString.
 */
#include "Vst3ControllerParameters.h"

#include "HostText.h"

#include <algorithm>
#include <cmath>

namespace vst3_adapter
{
    using namespace Steinberg;

    ControllerParameter::ControllerParameter (const Vst::ParameterInfo& parameterInfo,
                                              const std::shared_ptr<ProcessorInstance>& held)
        : Vst::Parameter (parameterInfo), heldInstance (held)
    {
    }

    //==============================================================================
    ProcessorParameter::ProcessorParameter (const Vst::ParameterInfo& parameterInfo,
                                            const std::shared_ptr<ProcessorInstance>& held, uint32_t tableIndex)
        : ControllerParameter (parameterInfo, held), index (tableIndex)
    {
    }

    // The table entry is looked up again on every call rather than cached.
    const format_core::ExposedParameter& ProcessorParameter::exposed() const
    {
        return *instance().parameters().at (index);
    }

    double ProcessorParameter::current() const { return exposed().parameter().getValue(); }

    // After narrowing to float, an unchanged value returns early, so a host echoing a value back
    // triggers no notification. Otherwise the change is marked as coming from host values only for
    // the duration of setValueNotifyingHost.
    void ProcessorParameter::takeHostValue (double normalised)
    {
        auto& parameter = exposed().parameter();
        const auto value = static_cast<float> (normalised);
        if (parameter.getValue() == value)
            return;
        const format_core::ChangeOriginMarks::Scoped hostValue (instance().originMarks(),
                                                                format_core::ChangeOriginMarks::Origin::hostValues);
        parameter.setValueNotifyingHost (value);
    }

    void ProcessorParameter::toString (Vst::ParamValue normalised, Vst::String128 text) const
    {
        const auto& parameter = exposed();
        // The value is clamped before conversion. Text is limited to 127 characters, and a value
        // with no text writes an empty string.
        const auto exposedValue = parameter.toExposed (static_cast<float> (std::clamp (normalised, 0.0, 1.0)));
        HostText::write (parameter.textFor (exposedValue, 127).value_or (juce::String()), text);
    }

    // On unreadable text or text the parameter cannot parse, this returns false and leaves
    // normalised untouched.
    bool ProcessorParameter::fromString (const Vst::TChar* text, Vst::ParamValue& normalised) const
    {
        const auto hostText = HostText::read (text);
        if (!hostText.has_value())
            return false;
        const auto& parameter = exposed();
        const auto value = parameter.valueForText (hostText->toRawUTF8());
        if (!value.has_value())
            return false;
        normalised = parameter.toNormalised (*value);
        return true;
    }

    //==============================================================================
    double BypassParameter::current() const { return instance().isBypassed() ? 1.0 : 0.0; }

    // The threshold is 0.5: a value of 0.49 turns bypass off, and 0.5 turns it on.
    void BypassParameter::takeHostValue (double normalised) { instance().setBypassed (normalised >= 0.5); }

    void BypassParameter::toString (Vst::ParamValue normalised, Vst::String128 text) const
    {
        HostText::write (normalised >= 0.5 ? "On" : "Off", text);
    }

    // After trimming, this accepts On or Off in any case, or 1 or 0. Anything else fails.
    bool BypassParameter::fromString (const Vst::TChar* text, Vst::ParamValue& normalised) const
    {
        const auto hostText = HostText::read (text);
        if (!hostText.has_value())
            return false;
        const auto word = hostText->trim();
        if (word.equalsIgnoreCase ("On") || word == "1")
            normalised = 1.0;
        else if (word.equalsIgnoreCase ("Off") || word == "0")
            normalised = 0.0;
        else
            return false;
        return true;
    }

    //==============================================================================
    int ProgramParameter::programFor (double normalised) const
    {
        // Rounds to the nearest program. With 4 programs, last is 3, and 0.5 * 3 = 1.5 rounds to
        // program 2. With no programs, last is 0 and the result is always 0.
        const auto last = std::max (0, instance().processor().getNumPrograms() - 1);
        return std::clamp (static_cast<int> (std::lround (normalised * last)), 0, last);
    }

    double ProgramParameter::current() const
    {
        auto& processor = instance().processor();
        const auto last = processor.getNumPrograms() - 1;
        // This is the inverse of programFor: program 2 of 4 gives 2/3. Fewer than two programs
        // reads as 0.0.
        return last > 0 ? std::clamp (processor.getCurrentProgram(), 0, last) / static_cast<double> (last) : 0.0;
    }

    void ProgramParameter::takeHostValue (double normalised)
    {
        auto& processor = instance().processor();
        const auto program = programFor (normalised);
        // Selecting the program already current does nothing. Otherwise the change runs as a load
        // with origin hostProgram, and the load succeeds only if the processor actually switched
        // to that program.
        if (program == processor.getCurrentProgram())
            return;
        instance().loads().load (format_core::LoadOrigin::hostProgram, {},
                                 [&processor, program]
                                 {
                                     processor.setCurrentProgram (program);
                                     return processor.getCurrentProgram() == program;
                                 });
    }

    void ProgramParameter::toString (Vst::ParamValue normalised, Vst::String128 text) const
    {
        HostText::write (instance().processor().getProgramName (programFor (std::clamp (normalised, 0.0, 1.0))), text);
    }

    // Only an exact name match is accepted, and the first match wins when names repeat. Program 1
    // of 3 gives 1/2 = 0.5.
    bool ProgramParameter::fromString (const Vst::TChar* text, Vst::ParamValue& normalised) const
    {
        const auto hostText = HostText::read (text);
        if (!hostText.has_value())
            return false;
        auto& processor = instance().processor();
        const auto programs = processor.getNumPrograms();
        for (int program = 0; program < programs; ++program)
            if (processor.getProgramName (program) == *hostText)
            {
                normalised = programs > 1 ? program / static_cast<double> (programs - 1) : 0.0;
                return true;
            }
        return false;
    }
} // namespace vst3_adapter
