#pragma once

namespace clap_adapter
{
    // Optional, for a processor: a processor whose setStateInformation quietly ignores
    // documents it can't read implements this, and the adapter asks before a load, so
    // the host hears of a refused document instead of a success. A processor without
    // it is handed every non-empty document.
    class StateDocumentCheck
    {
    public:
        virtual ~StateDocumentCheck() = default;

        // Whether setStateInformation would take this document. [main thread]
        virtual bool acceptsStateDocument (const void* data, int sizeInBytes) const = 0;
    };
} // namespace clap_adapter
