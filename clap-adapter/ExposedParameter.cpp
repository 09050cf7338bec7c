/*
 * Translates between a JUCE parameter's normalised float and the values a CLAP host sees. The
 * constructor fixes the CLAP id, the step count and whether modulation is offered; describe,
 * currentValue and the text conversions then map through toExposed and toNormalised. A discrete
 * parameter with 5 steps shows the host 0…4 and JUCE 0, 0.25 … 1.
 */
#include "ExposedParameter.h"

#include "StrictUtf8.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace clap_adapter
{
    namespace
    {
        // Hosts store this id in their projects, so it is derived from the parameter's
        // permanent id text, never from its position in the list.
        clap_id clapIdOf (const juce::AudioProcessorParameter& parameter)
        {
            // A parameter without an id text falls back to its index, written as text and hashed
            // the same way.
            const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter);
            const auto idText =
                hosted != nullptr ? hosted->getParameterID() : juce::String (parameter.getParameterIndex());
            return static_cast<clap_id> (idText.hashCode());
        }

        int stepsOf (const juce::AudioProcessorParameter& parameter)
        {
            // A continuous parameter gets 0; a discrete one reporting 1 step or fewer is also
            // treated as not stepped, since isStepped needs more than one.
            return parameter.isDiscrete() ? parameter.getNumSteps() : 0;
        }
    } // namespace

    // steps is declared before modulatable, so isStepped() reads an initialised count here.
    ExposedParameter::ExposedParameter (juce::AudioProcessorParameter& parameter, bool processorModulatesIt)
        : source (&parameter), clapId (clapIdOf (parameter)), steps (stepsOf (parameter)),
          modulatable (processorModulatesIt && !isStepped())
    {
    }

    void ExposedParameter::describe (clap_param_info_t& info) const
    {
        // Zeroed first so that flags start clear and every field not set below is empty.
        info = {};
        info.id = clapId;
        if (source->isAutomatable())
            info.flags |= CLAP_PARAM_IS_AUTOMATABLE;
        if (isStepped())
            info.flags |= CLAP_PARAM_IS_STEPPED;
        if (modulatable)
            info.flags |= CLAP_PARAM_IS_MODULATABLE;
        info.cookie = nullptr;
        // The name is capped one short of CLAP_NAME_SIZE, and copyToUTF8 is bounded by the array,
        // leaving room for the terminator.
        source->getName (CLAP_NAME_SIZE - 1).copyToUTF8 (info.name, sizeof (info.name));
        info.min_value = 0.0;
        // For 5 steps the host sees 0 to 4; a continuous parameter spans 0 to 1.
        info.max_value = isStepped() ? static_cast<double> (steps - 1) : 1.0;
        info.default_value = toExposed (source->getDefaultValue());
    }

    double ExposedParameter::currentValue() const { return toExposed (source->getValue()); }

    float ExposedParameter::toNormalised (double exposedValue) const noexcept
    {
        if (!isStepped())
            return static_cast<float> (juce::jlimit (0.0, 1.0, exposedValue));

        // With 5 steps, an exposed 2.7 truncates to 2 and gives 0.5; an exposed 9 is first limited
        // to 4 and gives 1.0.
        const auto lastStep = static_cast<double> (steps - 1);
        // The truncation CLAP prescribes for stepped values.
        const auto step = std::trunc (juce::jlimit (0.0, lastStep, exposedValue));
        return static_cast<float> (step / lastStep);
    }

    double ExposedParameter::toNormalisedOffset (double exposedAmount) const noexcept
    {
        return juce::jlimit (-1.0, 1.0, exposedAmount);
    }

    double ExposedParameter::toExposed (float normalisedValue) const noexcept
    {
        // Clamped first, so an out-of-range float cannot yield a step outside 0…steps-1; with 5
        // steps, 0.74f gives round(2.96) = 3.
        const auto normalised = static_cast<double> (juce::jlimit (0.0f, 1.0f, normalisedValue));
        if (!isStepped())
            return normalised;

        // Rounded: index / (steps - 1) does not survive float precision exactly.
        return std::round (normalised * static_cast<double> (steps - 1));
    }

    bool ExposedParameter::valueToText (double exposedValue, char* display, uint32_t size) const
    {
        if (display == nullptr || size == 0 || !std::isfinite (exposedValue))
            return false;

        // size - 1 keeps room for the terminator, and the cap stops a huge size from overflowing
        // int.
        const auto maximumLength = static_cast<int> (std::min<uint32_t> (size - 1, std::numeric_limits<int>::max()));
        // The host's value goes back to normalised first, because JUCE formats from the normalised
        // value.
        source->getText (toNormalised (exposedValue), maximumLength).copyToUTF8 (display, size);
        return true;
    }

    bool ExposedParameter::textToValue (const char* display, double& exposedValue) const
    {
        // CLAP texts are UTF-8; JUCE's string functions read past the end of anything else.
        if (display == nullptr || !isStrictUtf8 (display, std::strlen (display)))
            return false;

        // JUCE returns a normalised value; a non-finite result means the text gave no number.
        const auto normalised = source->getValueForText (juce::String::fromUTF8 (display));
        if (!std::isfinite (normalised))
            return false;

        // Converted to host units, so a stepped parameter comes back as a whole step index.
        exposedValue = toExposed (normalised);
        return true;
    }
} // namespace clap_adapter
