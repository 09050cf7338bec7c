// Every parameter's value-to-text and text-to-value through the plug-in's clap.params, as a
// host calls them to show and to type in values: any value, any display size, any text.
//
// Input: a byte picking the parameter, a byte picking the direction, then
//   value to text: the value (FuzzInput::number) and the display size in bytes;
//   text to value: the text, up to the end of the input.

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "InProcessCorvane.h"

#include <clap/ext/params.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{
    // Long enough for every text the parameters make: only such texts must read back to themselves.
    constexpr uint32_t fullDisplaySize = 256;

    struct Params
    {
        std::unique_ptr<InProcessCorvane> instance;
        const clap_plugin_params_t* extension = nullptr;
        std::vector<clap_param_info_t> infos;
    };

    // The conversions keep no state, so one instance serves every input.
    const Params& params()
    {
        static const Params shared = []
        {
            Params made;
            made.instance = InProcessCorvane::create();
            fuzzRequire (made.instance != nullptr, "the plug-in is created");
            const auto* plugin = made.instance->clapPlugin();
            made.extension = made.instance->extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
            fuzzRequire (made.extension != nullptr, "the plug-in offers clap.params");
            for (uint32_t index = 0; index < made.extension->count (plugin); ++index)
            {
                clap_param_info_t info{};
                fuzzRequire (made.extension->get_info (plugin, index, &info), "every parameter describes itself");
                made.infos.push_back (info);
            }
            fuzzRequire (!made.infos.empty(), "the plug-in has parameters");
            return made;
        }();
        return shared;
    }

    void requireInRange (const clap_param_info_t& info, double value)
    {
        fuzzRequire (std::isfinite (value), "text to value gives a finite value");
        fuzzRequire (value >= info.min_value && value <= info.max_value, "text to value stays within the range");
    }

    std::optional<double> textToValue (const clap_param_info_t& info, const char* text)
    {
        const auto& shared = params();
        double value = std::nan ("");
        if (!shared.extension->text_to_value (shared.instance->clapPlugin(), info.id, text, &value))
            return std::nullopt;
        requireInRange (info, value);
        return value;
    }

    // The display is exactly `size` bytes on the heap, so a write past it is a sanitizer report.
    std::optional<std::string> valueToText (const clap_param_info_t& info, double value, uint32_t size)
    {
        const auto& shared = params();
        std::vector<char> display (size);
        if (!shared.extension->value_to_text (shared.instance->clapPlugin(), info.id, value, display.data(), size))
            return std::nullopt;
        fuzzRequire (size > 0 && std::memchr (display.data(), '\0', size) != nullptr,
                     "value to text ends its text within the display");
        return std::string (display.data());
    }

    void checkValueToText (const clap_param_info_t& info, FuzzInput& input)
    {
        const auto value = input.number();
        const auto size = static_cast<uint32_t> (input.byte());
        valueToText (info, value, size);

        // A full-size text of a value in range reads back to a value that shows the same text.
        if (!std::isfinite (value) || value < info.min_value || value > info.max_value)
            return;
        const auto shown = valueToText (info, value, fullDisplaySize);
        fuzzRequire (shown.has_value(), "a value in range has a text");
        const auto readBack = textToValue (info, shown->c_str());
        fuzzRequire (readBack.has_value(), "a parameter's own text reads back");
        fuzzRequire (valueToText (info, *readBack, fullDisplaySize) == shown,
                     "a parameter's own text reads back to a value with the same text");
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto& shared = params();
    FuzzInput input (data, size);
    const auto& info = shared.infos[input.byte() % shared.infos.size()];

    if (input.byte() % 2 == 0)
    {
        checkValueToText (info, input);
        return 0;
    }

    auto bytes = input.rest();
    bytes.push_back (0);
    textToValue (info, reinterpret_cast<const char*> (bytes.data()));
    return 0;
}
