#include "HostValueWriter.h"

namespace format_core
{
    HostValueWriter::HostValueWriter (juce::AudioProcessor& processorToWrite, ChangeOriginMarks& originMarks)
        : staging (dynamic_cast<StagedHostValues*> (&processorToWrite)), origins (originMarks),
          parameterCount (static_cast<size_t> (processorToWrite.getParameters().size())),
          records (std::make_unique<ParameterRecord[]> (parameterCount))
    {
        const auto& all = processorToWrite.getParameters();
        for (size_t index = 0; index < parameterCount; ++index)
            records[index].parameter = all[static_cast<int> (index)];
    }

    void HostValueWriter::write (juce::AudioProcessorParameter& parameter, float normalisedValue)
    {
        const auto index = parameter.getParameterIndex();
        if (index < 0 || static_cast<size_t> (index) >= parameterCount ||
            records[static_cast<size_t> (index)].parameter != &parameter)
            return;

        auto& record = records[static_cast<size_t> (index)];
        // While a value is staged, the parameter still holds the one before: only the staged
        // value tells whether this one changes anything.
        const auto unchanged = record.staged ? normalisedValue == record.stagedValue
                                             : normalisedValue == record.sent && parameter.getValue() == record.held;
        if (unchanged)
            return;

        if (staging == nullptr)
        {
            set (parameter, normalisedValue);
            return;
        }
        staging->stageHostValue (index, normalisedValue);
        record.staged = true;
        record.stagedValue = normalisedValue;
        anyStaged = true;
    }

    void HostValueWriter::publishStaged()
    {
        if (!anyStaged)
            return;
        anyStaged = false;

        for (size_t index = 0; index < parameterCount; ++index)
        {
            auto& record = records[index];
            if (!record.staged)
                continue;
            record.staged = false;
            // Staged only through write, which had the parameter.
            set (*record.parameter, record.stagedValue);
        }
        staging->endStagedHostValues();
    }

    void HostValueWriter::set (juce::AudioProcessorParameter& parameter, float normalisedValue)
    {
        // setValueNotifyingHost rather than setValue: the processor's parameter listeners (a value
        // tree's raw values, the editor) only hear of notified changes.
        const ChangeOriginMarks::Scoped hostValue (origins, ChangeOriginMarks::Origin::hostValues);
        parameter.setValueNotifyingHost (normalisedValue);
        auto& record = records[static_cast<size_t> (parameter.getParameterIndex())];
        record.sent = normalisedValue;
        record.held = parameter.getValue();
    }
} // namespace format_core
