/*
 * Drives the adapter linked into the test program through its exported clap_entry, the way a host
 * drives a loaded plug-in file. A gtest global environment initialises the entry on the first
 * factory request and deinitialises it once after the last test, so every instance the tests
 * create shares one initialised entry. create builds a RecordingHost, has the factory make the
 * instance on the chosen thread, runs init on the calling thread and wraps the result. The wrapper
 * forwards each call to the instance's function table, or to an extension it looks up on that
 * call, and tracks activation so that destruction deactivates first.
 */
#include "InProcessPlugin.h"

#include "MemoryIStream.h"

#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/plugin-factory.h>
#include <ClapMissingDeclarations.h>
#include <gtest/gtest.h>

#include <thread>

namespace
{
    // The entry is initialised once before the first instance and deinitialised after the
    // last test, as a host does around its use of a plug-in file; JUCE comes up with it.
    class InitialisedEntry : public ::testing::Environment
    {
    public:
        const clap_plugin_factory_t* factory()
        {
            // A failed init is tried again on the next call; once init has succeeded, later calls
            // only fetch the factory.
            if (!initialised)
                initialised = clap_entry.init ("");
            if (!initialised)
                return nullptr;
            return static_cast<const clap_plugin_factory_t*> (clap_entry.get_factory (CLAP_PLUGIN_FACTORY_ID));
        }

        // Clearing the flag means a factory request after teardown would initialise the entry
        // again.
        void TearDown() override
        {
            if (initialised)
                clap_entry.deinit();
            initialised = false;
        }

    private:
        bool initialised = false;
    };

    // gtest owns and tears down registered environments.
    InitialisedEntry& initialisedEntry =
        *static_cast<InitialisedEntry*> (::testing::AddGlobalTestEnvironment (new InitialisedEntry()));
} // namespace

std::unique_ptr<InProcessPlugin> InProcessPlugin::create (CreatedOn createdOn)
{
    const auto* factory = initialisedEntry.factory();
    // The adapter offers exactly one plug-in, so any other count makes create refuse rather than
    // pick one.
    if (factory == nullptr || factory->get_plugin_count (factory) != 1)
        return nullptr;

    auto host = std::make_unique<claphost::RecordingHost>();
    const auto* descriptor = factory->get_plugin_descriptor (factory, 0);
    const clap_plugin_t* instance = nullptr;
    // The lambda captures by reference, so the worker thread writes instance, and the join orders
    // that write before the null check below.
    const auto createInstance = [&] { instance = factory->create_plugin (factory, host->clapHost(), descriptor->id); };
    if (createdOn == CreatedOn::anotherThread)
        std::thread (createInstance).join();
    else
        createInstance();
    if (instance == nullptr)
        return nullptr;
    // No wrapper owns the instance yet, so one whose init fails has to be destroyed here.
    if (!instance->init (instance))
    {
        instance->destroy (instance);
        return nullptr;
    }
    // The constructor is private, which make_unique cannot reach, so the object is made with new
    // and wrapped at once.
    return std::unique_ptr<InProcessPlugin> (new InProcessPlugin (std::move (host), instance));
}

InProcessPlugin::InProcessPlugin (std::unique_ptr<claphost::RecordingHost> host, const clap_plugin_t* instance)
    : recordingHost (std::move (host)), plugin (instance)
{
}

InProcessPlugin::~InProcessPlugin()
{
    // Only an instance whose last activate succeeded, and that has not been deactivated since, is
    // deactivated before it is destroyed.
    if (active)
        plugin->deactivate (plugin);
    plugin->destroy (plugin);
}

bool InProcessPlugin::activate (double sampleRate, uint32_t maxFrames)
{
    // A minimum of 1 frame is passed, so the plug-in must accept calls of any length up to
    // maxFrames.
    active = plugin->activate (plugin, sampleRate, 1, maxFrames);
    return active;
}

void InProcessPlugin::deactivate()
{
    if (active)
        plugin->deactivate (plugin);
    active = false;
}

bool InProcessPlugin::startProcessing() const { return plugin->start_processing (plugin); }

void InProcessPlugin::reset() const { plugin->reset (plugin); }

clap_process_status InProcessPlugin::process (claphost::ProcessBlock& block, uint32_t frames) const
{
    return process (block.prepare (frames));
}

clap_process_status InProcessPlugin::process (const clap_process_t& call) const
{
    return plugin->process (plugin, &call);
}

uint32_t InProcessPlugin::parameterFlags (uint32_t index) const
{
    const auto* params = static_cast<const clap_plugin_params_t*> (plugin->get_extension (plugin, CLAP_EXT_PARAMS));
    clap_param_info_t info{};
    // Both a plug-in without the params extension and an index with no parameter give 0, the same
    // as a parameter that has no flags.
    return params != nullptr && params->get_info (plugin, index, &info) ? info.flags : 0u;
}

void InProcessPlugin::flush (const claphost::InputEventList& in, claphost::OutputEventList& out) const
{
    const auto* params = static_cast<const clap_plugin_params_t*> (plugin->get_extension (plugin, CLAP_EXT_PARAMS));
    // ASSERT_NE returns only from this void function: the test records a fatal failure and out
    // stays untouched.
    ASSERT_NE (params, nullptr) << "no " << CLAP_EXT_PARAMS;
    params->flush (plugin, in.clapEvents(), out.clapEvents());
}

bool InProcessPlugin::loadState (const std::vector<uint8_t>& bytes) const
{
    const auto* state = static_cast<const clap_plugin_state_t*> (plugin->get_extension (plugin, CLAP_EXT_STATE));
    if (state == nullptr)
        return false;
    // The stream lives on this stack frame, so it exists only for the duration of the load call.
    const claphost::MemoryIStream stream (bytes);
    return state->load (plugin, stream.clapStream());
}

void InProcessPlugin::callOnFdForEachRegisteredFd() const
{
    const auto* fdSupport =
        static_cast<const clap_plugin_posix_fd_support_t*> (plugin->get_extension (plugin, CLAP_EXT_POSIX_FD_SUPPORT));
    ASSERT_NE (fdSupport, nullptr) << "no " << CLAP_EXT_POSIX_FD_SUPPORT;
    const auto fds = recordingHost->registeredFds();
    ASSERT_FALSE (fds.empty()) << "the plug-in registered no fd";
    // Each fd is passed back with the flags it was registered with.
    for (const auto& [fd, flags] : fds)
        fdSupport->on_fd (plugin, fd, flags);
}
