#pragma once

#include <clap/ext/params.h>
#include <clap/host.h>

namespace clap_adapter
{
    // The host's extensions the adapter calls back into. Looked up at plug-in init,
    // because CLAP forbids calling the host while the plug-in is being created; until
    // then, and for whatever the host doesn't offer, the calls do nothing.
    class HostExtensions
    {
    public:
        explicit HostExtensions (const clap_host_t& clapHost) : host (clapHost) {}

        void query();

        // [thread-safe, not the audio thread]
        void requestParameterFlush() const;
        // [main thread]
        void rescanParameterValues() const;
        // [thread-safe]: the host answers with on_main_thread().
        void requestCallback() const;

    private:
        template <typename Extension> const Extension* find (const char* id) const;

        const clap_host_t& host;
        const clap_host_params_t* params = nullptr;
    };
} // namespace clap_adapter
