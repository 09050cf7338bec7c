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

    struct GuiSize
    {
        uint32_t width = 0;
        uint32_t height = 0;

        bool operator== (const GuiSize& other) const { return width == other.width && height == other.height; }
    };

    // What a plug-in told its host of a preset it was asked to load.
    struct PresetLoadReport
    {
        bool loaded = false;
        uint32_t locationKind = 0;
        std::string location;
        // Empty when the plug-in gave none (null).
        std::string loadKey;
        bool hasLoadKey = false;
        std::string message;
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

        int timerRegistrations = 0;
        int timerUnregistrations = 0;
        int fdRegistrations = 0;
        int fdModifications = 0;
        int fdUnregistrations = 0;
        // Requests the host had to refuse: an unknown timer or fd, an fd registered twice, no flags.
        int refusedLoopRequests = 0;

        int resizeHintsChanges = 0;
        std::vector<GuiSize> resizeRequests;
        int showRequests = 0;
        int hideRequests = 0;
        // One entry per closed() call: whether the plug-in said its gui was destroyed.
        std::vector<bool> guiClosures;

        std::vector<PresetLoadReport> presetLoads;
    };
} // namespace claphost
