#pragma once

#include <clap/id.h>

#include <cstdint>
#include <string>
#include <vector>

namespace claphost
{
    struct ParamClearRequest
    {
        clap_id paramId = CLAP_INVALID_ID;
        uint32_t flags = 0;
    };

    struct LogMessage
    {
        int32_t severity = 0;
        std::string text;
    };

    // Everything a plug-in asked of its host, in the order it asked. The host is driven from one
    // thread in the tests and tools, so plain counters suffice.
    struct HostCallLog
    {
        int restartRequests = 0;
        int processRequests = 0;
        int callbackRequests = 0;
        int paramFlushRequests = 0;
        int dirtyMarks = 0;
        std::vector<uint32_t> paramRescans;
        std::vector<ParamClearRequest> paramClears;
        std::vector<uint32_t> audioPortRescans;
        std::vector<LogMessage> logMessages;
    };
} // namespace claphost
