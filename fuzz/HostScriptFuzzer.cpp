// The plug-in driven through our host library by a script the fuzzer writes: lifecycle calls
// in any order, port configurations, parameter events of any id, value, time and cookie,
// transports of any tempo, blocks of any length in shared or separate buffers. Whatever the
// script, every sample the plug-in hands back is finite.
//
// Input: a sequence of steps, each a byte choosing the step (HostScriptSteps.h) and then the
// step's own bytes (see each function below).

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "HostScriptSteps.h"
#include "InProcessCorvane.h"
#include "ScriptEventList.h"

#include "MemoryIStream.h"
#include "MemoryOStream.h"
#include "OutputEventList.h"
#include "ProcessBlock.h"
#include <ClapMissingDeclarations.h>

#include <clap/ext/audio-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace
{
    // Block storage: long enough for calls beyond any activated maximum used here, which the
    // adapter must take in pieces.
    constexpr uint32_t blockCapacity = 8192;
    // The largest maximum the script activates with; larger ones only cost memory.
    constexpr uint32_t largestActivatedFrames = 4096;

    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double sampleRates[] = {44100.0, 48000.0, 96000.0, 192000.0, 384000.0, 8000.0,
                                      22050.5, 1.0,     0.0,     -48000.0, nan,      inf};
    constexpr uint32_t oddFrameCounts[] = {0,
                                           1,
                                           2,
                                           3,
                                           7,
                                           64,
                                           1000,
                                           largestActivatedFrames,
                                           static_cast<uint32_t> (std::numeric_limits<int>::max()) + 1u,
                                           std::numeric_limits<uint32_t>::max()};
    const char* const portTypes[] = {nullptr, "", CLAP_PORT_MONO, CLAP_PORT_STEREO, "surround"};

    class HostScript
    {
    public:
        explicit HostScript (InProcessCorvane& pluginToDrive)
            : hosted (pluginToDrive), plugin (pluginToDrive.clapPlugin()),
              params (pluginToDrive.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS)),
              audioPorts (pluginToDrive.extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS)),
              ports (
                  pluginToDrive.extension<clap_plugin_configurable_audio_ports_t> (CLAP_EXT_CONFIGURABLE_AUDIO_PORTS)),
              state (pluginToDrive.extension<clap_plugin_state_t> (CLAP_EXT_STATE))
        {
            fuzzRequire (params != nullptr && audioPorts != nullptr && ports != nullptr && state != nullptr,
                         "the plug-in offers params, audio-ports, configurable-audio-ports and state");
            for (uint32_t index = 0; index < params->count (plugin); ++index)
            {
                clap_param_info_t info{};
                if (params->get_info (plugin, index, &info))
                    paramIds.push_back (info.id);
            }
        }

        void run (FuzzInput& input)
        {
            while (!input.exhausted())
                switch (input.byte() % HostScriptStep::count)
                {
                    case HostScriptStep::activate:
                        activate (input);
                        break;
                    case HostScriptStep::deactivate:
                        plugin->deactivate (plugin);
                        break;
                    case HostScriptStep::startProcessing:
                        plugin->start_processing (plugin);
                        break;
                    case HostScriptStep::stopProcessing:
                        plugin->stop_processing (plugin);
                        break;
                    case HostScriptStep::reset:
                        plugin->reset (plugin);
                        break;
                    case HostScriptStep::configurePorts:
                        configurePorts (input);
                        break;
                    case HostScriptStep::addEvent:
                        addEvent (input);
                        break;
                    case HostScriptStep::setTransport:
                        setTransport (input);
                        break;
                    case HostScriptStep::process:
                        process (input);
                        break;
                    case HostScriptStep::flush:
                        flush (input);
                        break;
                    case HostScriptStep::saveAndLoad:
                        saveAndLoad (input);
                        break;
                    case HostScriptStep::mainThreadCallback:
                        if (hosted.host().takeCallbackRequest())
                            plugin->on_main_thread (plugin);
                        break;
                    case HostScriptStep::count:
                        break;
                }
        }

    private:
        // A rate byte (sampleRates), then a frame byte: below 0xf0 a multiple of 16 frames
        // (plus one for odd bytes), else one of oddFrameCounts.
        void activate (FuzzInput& input)
        {
            const auto rate = sampleRates[input.byte() % std::size (sampleRates)];
            const auto frameByte = input.byte();
            const auto maxFrames = frameByte < 0xf0
                                       ? std::min<uint32_t> (frameByte * 16u + (frameByte & 1u), largestActivatedFrames)
                                       : oddFrameCounts[(frameByte - 0xf0) % std::size (oddFrameCounts)];
            plugin->activate (plugin, rate, 1, maxFrames);
        }

        // A request count byte (0...3; 3 sends none with a count of one), then per request: a
        // direction byte, a port index byte, a channel count byte and a port type byte; last a
        // byte choosing can_apply or apply.
        void configurePorts (FuzzInput& input)
        {
            const auto count = input.byte() % 4u;
            std::vector<clap_audio_port_configuration_request_t> requests;
            for (uint32_t i = 0; i < count && count < 3; ++i)
            {
                clap_audio_port_configuration_request_t request{};
                request.is_input = (input.byte() & 1) != 0;
                const auto index = input.byte();
                request.port_index = index < 0xf0 ? 0 : index;
                request.channel_count = input.byte() % 4u;
                request.port_type = portTypes[input.byte() % std::size (portTypes)];
                requests.push_back (request);
            }
            const auto* list = count < 3 ? requests.data() : nullptr;
            const auto listed = count < 3 ? count : 1u;
            if ((input.byte() & 1) != 0)
                ports->apply_configuration (plugin, list, listed);
            else
                ports->can_apply_configuration (plugin, list, listed);
        }

        // A kind byte, an id byte (below 0xf0 one of the plug-in's ids, else four bytes of any
        // id), the value (FuzzInput::number), a time (two bytes) and a cookie byte (odd: eight
        // bytes of any pointer). The adapter hands out null cookies and must never trust one.
        void addEvent (FuzzInput& input)
        {
            const auto kind =
                static_cast<ScriptEventList::Kind> (input.byte() % static_cast<uint8_t> (ScriptEventList::Kind::count));
            const auto idByte = input.byte();
            const auto id = idByte < 0xf0 && !paramIds.empty() ? paramIds[idByte % paramIds.size()] : input.u32();
            const auto value = input.number();
            const auto time = static_cast<uint32_t> (input.u16());
            void* cookie = nullptr;
            if ((input.byte() & 1) != 0)
                cookie = reinterpret_cast<void*> (static_cast<uintptr_t> (input.u64()));
            events.add (kind, time, id, value, cookie);
        }

        // A byte: 0 no transport, 1 a transport without tempo, else a tempo (FuzzInput::number).
        void setTransport (FuzzInput& input)
        {
            const auto choice = input.byte() % 3;
            transport = choice == 0 ? Transport::none : choice == 1 ? Transport::withoutTempo : Transport::withTempo;
            if (transport == Transport::withTempo)
                tempo = input.number();
        }

        // A layout byte (bit 0: in place; bits 1-2: channel count 0...3; bit 3: no output event
        // list; bit 4: no input port), the frame count (two bytes, up to blockCapacity), then the
        // signal (fillInput).
        void process (FuzzInput& input)
        {
            const auto layout = input.byte();
            const auto mode = (layout & 1) != 0 ? claphost::BufferMode::inPlace : claphost::BufferMode::separate;
            const auto channels = static_cast<uint32_t> ((layout >> 1) & 3);
            useBlock (channels, mode);
            const auto frames = static_cast<uint32_t> (input.u16()) % (blockCapacity + 1);
            fillInput (input, frames);

            switch (transport)
            {
                case Transport::none:
                    block->removeTransport();
                    break;
                case Transport::withoutTempo:
                    block->setTransportWithoutTempo();
                    break;
                case Transport::withTempo:
                    block->setTempo (tempo);
                    break;
            }

            auto call = block->prepare (frames);
            call.in_events = events.clapEvents();
            if ((layout & 8) != 0)
                call.out_events = nullptr;
            if ((layout & 16) != 0)
                call.audio_inputs_count = 0;
            block->outputEvents().clear();

            hosted.host().enterAudioThread();
            const auto status = plugin->process (plugin, &call);
            hosted.host().leaveAudioThread();
            events.clear();

            if (status != CLAP_PROCESS_ERROR)
                requireFiniteOutput (call.frames_count);
        }

        // A pattern byte (mod 5: silence, a sine, noise from the input's bytes, a full-scale
        // square, values a host should never send: NaN, infinities, huge, denormal), a level
        // byte for the sine, then a byte per sample for noise and the wild values.
        void fillInput (FuzzInput& input, uint32_t frames)
        {
            const auto pattern = input.byte() % 5;
            const auto level = static_cast<float> (input.byte()) / 64.0f;
            constexpr float wild[] = {std::numeric_limits<float>::quiet_NaN(),
                                      std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity(),
                                      3.0e38f,
                                      -1.0e30f,
                                      std::numeric_limits<float>::denorm_min(),
                                      1000.0f,
                                      -1.0f};
            for (uint32_t channel = 0; channel < block->channelCount(); ++channel)
            {
                auto* samples = block->input (channel);
                for (uint32_t i = 0; i < frames; ++i)
                {
                    switch (pattern)
                    {
                        case 0:
                            samples[i] = 0.0f;
                            break;
                        case 1:
                            samples[i] = level * std::sin (0.05f * static_cast<float> (i + channel));
                            break;
                        case 2:
                            samples[i] = static_cast<float> (static_cast<int8_t> (input.byte())) / 127.0f;
                            break;
                        case 3:
                            samples[i] = (i / 16) % 2 == 0 ? 1.0f : -1.0f;
                            break;
                        default:
                            samples[i] = wild[(input.byte() + i) % std::size (wild)];
                            break;
                    }
                }
            }
        }

        // A byte: bit 0 sends the queued events, bit 1 gives no output list; bits 2-4 cap the
        // output list at 0...7 events, so the plug-in finds it full.
        void flush (FuzzInput& input)
        {
            const auto flags = input.byte();
            claphost::OutputEventList out ((flags >> 2) & 7);
            params->flush (plugin, (flags & 1) != 0 ? events.clapEvents() : nullptr,
                           (flags & 2) != 0 ? nullptr : out.clapEvents());
            if ((flags & 1) != 0)
                events.clear();
        }

        // Save through a stream limited by two bytes (per call, failing after), load what came
        // out back through one limited by two more.
        void saveAndLoad (FuzzInput& input)
        {
            const auto limits = [&input]
            {
                claphost::StreamLimits made;
                const auto perCall = input.byte();
                const auto failAfter = input.byte();
                if (perCall != 0)
                    made.maxBytesPerCall = perCall;
                if (failAfter != 0)
                    made.failAfterBytes = failAfter * 16u;
                return made;
            };
            claphost::MemoryOStream saved (limits());
            state->save (plugin, saved.clapStream());
            const claphost::MemoryIStream reread (saved.bytes(), limits());
            state->load (plugin, reread.clapStream());
        }

        void useBlock (uint32_t channels, claphost::BufferMode mode)
        {
            if (block != nullptr && block->channelCount() == channels && blockMode == mode)
                return;
            block = std::make_unique<claphost::ProcessBlock> (channels, blockCapacity, mode);
            blockMode = mode;
        }

        // Only the channels the plug-in declares are its own to write; a host's buffer with
        // more keeps whatever it held.
        void requireFiniteOutput (uint32_t frames) const
        {
            clap_audio_port_info_t info{};
            const auto declared = audioPorts->get (plugin, 0, false, &info) ? info.channel_count : 0u;
            const auto channels = std::min (declared, block->channelCount());
            for (uint32_t channel = 0; channel < channels; ++channel)
                for (uint32_t i = 0; i < frames; ++i)
                    fuzzRequire (std::isfinite (block->output (channel)[i]), "every output sample is finite");
        }

        enum class Transport
        {
            none,
            withoutTempo,
            withTempo
        };

        InProcessCorvane& hosted;
        const clap_plugin_t* plugin;
        const clap_plugin_params_t* params;
        const clap_plugin_audio_ports_t* audioPorts;
        const clap_plugin_configurable_audio_ports_t* ports;
        const clap_plugin_state_t* state;
        std::vector<clap_id> paramIds;

        ScriptEventList events;
        std::unique_ptr<claphost::ProcessBlock> block;
        claphost::BufferMode blockMode = claphost::BufferMode::separate;
        Transport transport = Transport::none;
        double tempo = 120.0;
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto plugin = InProcessCorvane::create();
    fuzzRequire (plugin != nullptr, "the plug-in is created");
    FuzzInput input (data, size);
    HostScript (*plugin).run (input);
    return 0;
}
