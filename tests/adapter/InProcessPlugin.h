#pragma once

#include "InputEventList.h"
#include "OutputEventList.h"
#include "ProcessBlock.h"
#include "RecordingHost.h"

#include <clap/entry.h>
#include <clap/plugin.h>

#include <cstdint>
#include <memory>
#include <vector>

// The adapter linked into this test program, reached as a host reaches a loaded plug-in file:
// through its clap_entry and the factory. claphost::HostedPlugin only takes a loaded file, so
// this is its in-process counterpart for the few calls these tests make.
extern "C" const clap_plugin_entry_t clap_entry;

class InProcessPlugin
{
public:
    // Where the factory's create_plugin runs; init always runs on the calling thread, the
    // host's main thread. CLAP lets a host create instances on any thread.
    enum class CreatedOn
    {
        callingThread,
        anotherThread,
    };

    // A new, initialised instance of the one plug-in the entry offers; null when refused.
    static std::unique_ptr<InProcessPlugin> create (CreatedOn createdOn = CreatedOn::callingThread);

    // Deactivates and destroys the instance, as a host closing a project does.
    ~InProcessPlugin();

    InProcessPlugin (const InProcessPlugin&) = delete;
    InProcessPlugin& operator= (const InProcessPlugin&) = delete;

    claphost::RecordingHost& host() { return *recordingHost; }

    bool activate (double sampleRate, uint32_t maxFrames);
    void deactivate();
    bool startProcessing() const;
    void reset() const;
    clap_process_status process (claphost::ProcessBlock& block, uint32_t frames) const;
    clap_process_status process (const clap_process_t& call) const;
    // The flags of the parameter at this index; 0 when there is none.
    uint32_t parameterFlags (uint32_t index) const;
    void flush (const claphost::InputEventList& in, claphost::OutputEventList& out) const;
    bool loadState (const std::vector<uint8_t>& bytes) const;
    // One on_fd call for each fd the plug-in registered, as a host whose poll found them all
    // readable makes them.
    void callOnFdForEachRegisteredFd() const;

private:
    InProcessPlugin (std::unique_ptr<claphost::RecordingHost> host, const clap_plugin_t* instance);

    std::unique_ptr<claphost::RecordingHost> recordingHost;
    const clap_plugin_t* plugin;
    bool active = false;
};
