#include "HostExtensions.h"

namespace clap_adapter
{
    template <typename Extension> const Extension* HostExtensions::find (const char* id) const
    {
        if (host.get_extension == nullptr)
            return nullptr;
        return static_cast<const Extension*> (host.get_extension (&host, id));
    }

    void HostExtensions::query() { params = find<clap_host_params_t> (CLAP_EXT_PARAMS); }

    void HostExtensions::requestParameterFlush() const
    {
        if (params != nullptr && params->request_flush != nullptr)
            params->request_flush (&host);
    }

    void HostExtensions::requestCallback() const
    {
        if (host.request_callback != nullptr)
            host.request_callback (&host);
    }

    void HostExtensions::rescanParameterValues() const
    {
        if (params != nullptr && params->rescan != nullptr)
            params->rescan (&host, CLAP_PARAM_RESCAN_VALUES);
    }
} // namespace clap_adapter
