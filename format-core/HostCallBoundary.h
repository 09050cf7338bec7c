#pragma once

#include <utility>

namespace format_core
{
    // Every call a host makes into an adapter comes from the host's C code, through which no
    // exception may travel: it would end the host. A call that throws (out of memory, a JUCE
    // message that fails) gives the host the answer it gets for any other failure instead.
    template <typename Result, typename Call> Result guardHostCall (Result failed, Call&& call) noexcept
    {
        try
        {
            return std::forward<Call> (call)();
        }
        catch (...)
        {
            return failed;
        }
    }

    // The same for a call that answers nothing: what it was doing is simply left undone.
    template <typename Call> void guardHostCall (Call&& call) noexcept
    {
        try
        {
            std::forward<Call> (call)();
        }
        catch (...)
        {
        }
    }
} // namespace format_core
