/*
 * Hosts one plug-in instance through lilv. The constructor reads the default control values and
 * sorts the audio ports into inputs and outputs. It then builds the feature list, instantiates the
 * plug-in and connects every port to a buffer held here: an audio vector, a controls slot or the
 * transport buffer. render cuts the input into runs: it copies each slice into the input buffers,
 * calls run, and copies the output buffers out. After each run, run rewrites the transport
 * sequence. sendTempo stores a pending tempo that prepareTransport writes once as a time:Position
 * and then clears. Saving and restoring state pass a single property through the plug-in's state
 * interface, with keys mapped by the host's shared URID map.
 */
#include "HostedLv2Instance.h"

#include <lv2/buf-size/buf-size.h>
#include <lv2/time/time.h>

#include <algorithm>
#include <cmath>

namespace
{
    // Lower bound on each audio buffer's length, so render can run blocks up to this size even
    // when maxBlockSize is smaller.
    constexpr uint32_t longestRun = 8192;
} // namespace

HostedLv2Instance::HostedLv2Instance (Lv2HostWorld& world, double sampleRate, uint32_t maxBlockSize, Features features)
    : host (world), maxBlock (static_cast<int32_t> (maxBlockSize))
{
    const auto* plugin = host.plugin();
    if (plugin == nullptr)
        return;

    const auto portCount = lilv_plugin_get_num_ports (plugin);
    controls.assign (portCount, 0.0f);
    // Fills every port's slot with its default; ports without one get NaN, which the loop below
    // turns into 0, so non-control ports also hold a harmless value.
    lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, controls.data());
    for (auto& value : controls)
        if (std::isnan (value))
            value = 0.0f;

    auto* audioClass = lilv_new_uri (host.world(), LV2_CORE__AudioPort);
    auto* inputClass = lilv_new_uri (host.world(), LV2_CORE__InputPort);
    for (uint32_t index = 0; index < portCount; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, index);
        // Audio ports that are not inputs count as outputs; both vectors keep port order, so
        // channel n is the nth audio port of that direction.
        if (lilv_port_is_a (plugin, port, audioClass))
            (lilv_port_is_a (plugin, port, inputClass) ? audioInputs : audioOutputs).push_back (index);
    }
    lilv_node_free (audioClass);
    lilv_node_free (inputClass);
    // Equals the port count when no port has this symbol, so no index in the connection loop below
    // then matches it.
    transportPort = host.portIndex ("transport");

    auto& urids = host.urids();
    lv2_atom_forge_init (&forge, urids.mapFeatureData());
    positionUrid = urids.map (LV2_TIME__Position);
    tempoUrid = urids.map (LV2_TIME__beatsPerMinute);
    speedUrid = urids.map (LV2_TIME__speed);
    const auto intType = urids.map (LV2_ATOM__Int);
    // Both block lengths point at maxBlock, so the plug-in reads the host's bound; the all-zero
    // entry ends the array.
    options = {
        {LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlock},
        {LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), intType, &maxBlock},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
    };
    // With Features::none featureData stays empty, so the plug-in receives only the null
    // terminator pushed below.
    if (features == Features::full)
        featureData = {
            {LV2_URID__map, urids.mapFeatureData()},
            {LV2_URID__unmap, urids.unmapFeatureData()},
            {LV2_OPTIONS__options, options.data()},
            {LV2_BUF_SIZE__boundedBlockLength, nullptr},
        };
    for (const auto& feature : featureData)
        featureList.push_back (&feature);
    featureList.push_back (nullptr);

    // On failure the constructor stops here, with audio unallocated and no port connected; isValid
    // then reports false.
    instance = lilv_plugin_instantiate (plugin, sampleRate, featureList.data());
    if (instance == nullptr)
        return;

    // Room for runs longer than the bound the host declared, which a test may make.
    audio.assign (audioInputs.size() + audioOutputs.size(), std::vector<float> (std::max (maxBlockSize, longestRun)));
    // Inputs take the first slots of audio and outputs the slots after them; every other port is
    // connected to its own controls slot, indexed by port number.
    for (uint32_t index = 0; index < portCount; ++index)
    {
        const auto in = std::find (audioInputs.begin(), audioInputs.end(), index);
        const auto out = std::find (audioOutputs.begin(), audioOutputs.end(), index);
        if (in != audioInputs.end())
            lilv_instance_connect_port (instance, index, audio[static_cast<size_t> (in - audioInputs.begin())].data());
        else if (out != audioOutputs.end())
            lilv_instance_connect_port (
                instance, index, audio[audioInputs.size() + static_cast<size_t> (out - audioOutputs.begin())].data());
        else if (index == transportPort)
            lilv_instance_connect_port (instance, index, transportBuffer);
        else
            lilv_instance_connect_port (instance, index, &controls[index]);
    }
    // Leaves a valid empty sequence in the transport buffer before the first run.
    prepareTransport();
}

HostedLv2Instance::~HostedLv2Instance()
{
    if (instance != nullptr)
        lilv_instance_free (instance);
}

void HostedLv2Instance::activate() { lilv_instance_activate (instance); }
void HostedLv2Instance::deactivate() { lilv_instance_deactivate (instance); }

void HostedLv2Instance::setControl (const std::string& symbol, float value)
{
    // at throws std::out_of_range for an unknown symbol, because portIndex then returns the port
    // count, one past the last slot.
    controls.at (host.portIndex (symbol)) = value;
}

float HostedLv2Instance::control (const std::string& symbol) const { return controls.at (host.portIndex (symbol)); }

void HostedLv2Instance::sendTempo (double beatsPerMinute)
{
    pendingTempo = beatsPerMinute;
    // Writes the buffer now, so the position goes with the next run rather than the one after.
    prepareTransport();
}

uint32_t HostedLv2Instance::audioPort (bool isInput, uint32_t channel) const
{
    // at throws for a channel beyond the ports of that direction.
    return (isInput ? audioInputs : audioOutputs).at (channel);
}

// An input sequence is written afresh before every run: empty, or with the one position.
void HostedLv2Instance::prepareTransport()
{
    // Restarts at the buffer's start each time, overwriting whatever sequence the last run saw.
    lv2_atom_forge_set_buffer (&forge, transportBuffer, sizeof transportBuffer);
    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);
    // Example: sendTempo(90) gives one event at frame 0, a time:Position object with
    // beatsPerMinute 90 and speed 1; the reset then leaves the following sequence empty.
    if (pendingTempo)
    {
        lv2_atom_forge_frame_time (&forge, 0);
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_object (&forge, &object, 0, positionUrid);
        lv2_atom_forge_key (&forge, tempoUrid);
        lv2_atom_forge_float (&forge, static_cast<float> (*pendingTempo));
        lv2_atom_forge_key (&forge, speedUrid);
        lv2_atom_forge_float (&forge, 1.0f);
        lv2_atom_forge_pop (&forge, &object);
        pendingTempo.reset();
    }
    // Closing the frame fixes the sequence's final size in its header.
    lv2_atom_forge_pop (&forge, &sequence);
}

void HostedLv2Instance::run (uint32_t frames)
{
    lilv_instance_run (instance, frames);
    // Done after running, so the next lilv_instance_run needs no preparation first.
    prepareTransport();
}

HostedLv2Instance::Channels HostedLv2Instance::render (const Channels& input, uint32_t blockSize)
{
    // Input must hold at least one channel, and every channel that is read must be at least as
    // long as the first.
    const auto length = input.front().size();
    Channels output (audioOutputs.size(), std::vector<float> (length));
    for (size_t start = 0; start < length; start += blockSize)
    {
        // Example: length 10000 with blockSize 4096 gives runs of 4096, 4096 and 1808 frames;
        // blockSize must not exceed the audio buffers' length.
        const auto frames = static_cast<uint32_t> (std::min<size_t> (blockSize, length - start));
        // Input ports beyond the given channels reuse the last one, so a mono input feeds both
        // ports.
        for (size_t channel = 0; channel < audioInputs.size(); ++channel)
            std::copy_n (input[std::min (channel, input.size() - 1)].begin() + static_cast<std::ptrdiff_t> (start),
                         frames, audio[channel].begin());
        run (frames);
        for (size_t channel = 0; channel < audioOutputs.size(); ++channel)
            std::copy_n (audio[audioInputs.size() + channel].begin(), frames,
                         output[channel].begin() + static_cast<std::ptrdiff_t> (start));
    }
    return output;
}

namespace
{
    struct StoreTarget
    {
        UridMap* urids;
        std::optional<HostedLv2Instance::SavedProperty> saved;
    };

    LV2_State_Status storeProperty (LV2_State_Handle handle, uint32_t key, const void* value, size_t size,
                                    uint32_t type, uint32_t flags)
    {
        auto& target = *static_cast<StoreTarget*> (handle);
        const auto* bytes = static_cast<const uint8_t*> (value);
        // Each call overwrites saved, so only the last property stored survives; key and type are
        // kept as URI strings so restore can map them again.
        target.saved = HostedLv2Instance::SavedProperty{target.urids->unmap (key), target.urids->unmap (type), flags,
                                                        std::vector<uint8_t> (bytes, bytes + size)};
        return LV2_STATE_SUCCESS;
    }

    struct RetrieveSource
    {
        UridMap* urids;
        const HostedLv2Instance::SavedProperty* property;
    };

    const void* retrieveProperty (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
    {
        auto& source = *static_cast<RetrieveSource*> (handle);
        // Only the saved key is answered; any other key gets null, the state interface's answer
        // for a missing property.
        if (key != source.urids->map (source.property->key.c_str()))
            return nullptr;
        *size = source.property->value.size();
        *type = source.urids->map (source.property->type.c_str());
        *flags = source.property->flags;
        return source.property->value.data();
    }

    const LV2_State_Interface* stateInterface (LilvInstance* instance)
    {
        // Null when the plug-in offers no state interface.
        return static_cast<const LV2_State_Interface*> (
            lilv_instance_get_extension_data (instance, LV2_STATE__interface));
    }
} // namespace

std::optional<HostedLv2Instance::SavedProperty> HostedLv2Instance::saveState()
{
    const auto* state = stateInterface (instance);
    if (state == nullptr)
        return std::nullopt;
    StoreTarget target{&host.urids(), std::nullopt};
    // Passes the feature list given at instantiation, so with Features::none it holds only the
    // terminator.
    if (state->save (lilv_instance_get_handle (instance), storeProperty, &target,
                     LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, featureList.data()) != LV2_STATE_SUCCESS)
        return std::nullopt;
    // Empty when the save succeeded but stored no property.
    return target.saved;
}

LV2_State_Status HostedLv2Instance::restoreState (const SavedProperty& property)
{
    const auto* state = stateInterface (instance);
    if (state == nullptr)
        return LV2_STATE_ERR_UNKNOWN;
    RetrieveSource source{&host.urids(), &property};
    // The plug-in's own status; without a state interface the function returned
    // LV2_STATE_ERR_UNKNOWN above.
    return state->restore (lilv_instance_get_handle (instance), retrieveProperty, &source,
                           LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, featureList.data());
}
