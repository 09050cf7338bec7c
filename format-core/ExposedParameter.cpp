/*
 * Converts between a parameter's normalised value and the value hosts see, and works out the
 * number and step count each exposed parameter is built with. Every conversion clamps first, so
 * toNormalised never leaves 0 … 1 and toExposed never leaves 0 … steps-1. The text lookups go
 * through these same conversions, so a host's text round-trips in exposed terms.
 */
#include "ExposedParameter.h"

#include "StrictUtf8.h"

#include <cmath>
#include <cstring>

namespace format_core
{
    namespace
    {
        uint32_t hostIdOf (const juce::AudioProcessorParameter& parameter)
        {
            // A parameter that is not a HostedAudioProcessorParameter has no id text, so its
            // index, written as text, is hashed instead.
            const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter);
            const auto idText =
                hosted != nullptr ? hosted->getParameterID() : juce::String (parameter.getParameterIndex());
            // The signed JUCE hash is reinterpreted as unsigned, so a negative hash becomes a
            // large number.
            return static_cast<uint32_t> (idText.hashCode());
        }

        int stepsOf (const juce::AudioProcessorParameter& parameter)
        {
            // A discrete parameter that reports one step or none is treated as continuous, since
            // isStepped needs more than one.
            return parameter.isDiscrete() ? parameter.getNumSteps() : 0;
        }
    } // namespace

    // modulatable reads steps, which is declared before it and so is already set when this
    // initialiser runs.
    ExposedParameter::ExposedParameter (juce::AudioProcessorParameter& parameter, bool processorModulatesIt)
        : source (&parameter), hostId (hostIdOf (parameter)), steps (stepsOf (parameter)),
          modulatable (processorModulatesIt && !(steps > 1))
    {
    }

    double ExposedParameter::defaultValue() const { return toExposed (source->getDefaultValue()); }

    double ExposedParameter::currentValue() const { return toExposed (source->getValue()); }

    float ExposedParameter::toNormalised (double exposedValue) const noexcept
    {
        if (!isStepped())
            return static_cast<float> (juce::jlimit (0.0, 1.0, exposedValue));

        // With 5 steps, lastStep is 4: exposed 2.7 truncates to 2 and gives 0.5, and 9 clamps to 4
        // and gives 1.
        const auto lastStep = static_cast<double> (steps - 1);
        // Stepped values are truncated, as hosts that count steps prescribe.
        const auto step = std::trunc (juce::jlimit (0.0, lastStep, exposedValue));
        return static_cast<float> (step / lastStep);
    }

    double ExposedParameter::toNormalisedOffset (double exposedAmount) const noexcept
    {
        return juce::jlimit (-1.0, 1.0, exposedAmount);
    }

    double ExposedParameter::toExposed (float normalisedValue) const noexcept
    {
        const auto normalised = static_cast<double> (juce::jlimit (0.0f, 1.0f, normalisedValue));
        // With 5 steps, a stored 0.49999997 gives 1.99999988, which rounds to 2; truncating would
        // give 1.
        if (!isStepped())
            return normalised;

        // Rounded: index / (steps - 1) does not survive float precision exactly.
        return std::round (normalised * static_cast<double> (steps - 1));
    }

    std::optional<juce::String> ExposedParameter::textFor (double exposedValue, int maximumLength) const
    {
        // toNormalised requires a finite value, so NaN and the infinities stop here.
        if (!std::isfinite (exposedValue))
            return std::nullopt;
        return source->getText (toNormalised (exposedValue), maximumLength);
    }

    std::optional<double> ExposedParameter::valueForText (const char* utf8Text) const
    {
        // JUCE's string functions read past the end of anything but UTF-8.
        if (utf8Text == nullptr || !isStrictUtf8 (utf8Text, std::strlen (utf8Text)))
            return std::nullopt;

        // A non-finite result from the parameter's getValueForText is refused; any finite one is
        // clamped by toExposed.
        const auto normalised = source->getValueForText (juce::String::fromUTF8 (utf8Text));
        if (!std::isfinite (normalised))
            return std::nullopt;
        return toExposed (normalised);
    }
} // namespace format_core
