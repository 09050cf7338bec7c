#pragma once

namespace format_core
{
    // Optional, for a processor: setStateInformation returns nothing, so a processor that
    // refuses documents it can't read implements this, and the adapter loads through it
    // and tells the host of a refusal instead of a success. A processor without it is
    // handed every non-empty document.
    class CheckedStateLoad
    {
    public:
        virtual ~CheckedStateLoad() = default;

        // Loads the document as setStateInformation would, and says whether it was taken;
        // a refused document changes nothing. [main thread]
        virtual bool setStateInformationChecked (const void* data, int sizeInBytes) = 0;
    };
} // namespace format_core
