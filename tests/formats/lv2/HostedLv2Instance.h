#pragma once

#include "Lv2HostWorld.h"

#include <lv2/atom/forge.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One instance of the built plug-in in our lilv host: its ports connected to buffers of the
// host's, the features a full host offers (URID map, options with the block length, bounded
// blocks) or none at all (as lv2apply), audio run in blocks, the transport sent as LV2 hosts
// send it, and the state saved and restored through the plug-in's state interface.
class HostedLv2Instance
{
public:
    enum class Features
    {
        full,
        none,
    };

    HostedLv2Instance (Lv2HostWorld& world, double sampleRate, uint32_t maxBlockSize,
                       Features features = Features::full);
    ~HostedLv2Instance();

    HostedLv2Instance (const HostedLv2Instance&) = delete;
    HostedLv2Instance& operator= (const HostedLv2Instance&) = delete;

    // False when the plug-in refused to instantiate.
    bool isValid() const { return instance != nullptr; }
    LilvInstance* lilvInstance() { return instance; }

    void activate();
    void deactivate();

    // A control port's value, by symbol, as the host holds it.
    void setControl (const std::string& symbol, float value);
    float control (const std::string& symbol) const;

    // A time:Position with this tempo (and the transport rolling) goes with the next run.
    void sendTempo (double beatsPerMinute);

    using Channels = std::vector<std::vector<float>>;
    // Runs the input through in blocks of at most blockSize frames (two channels: the ports), at
    // most 8192 whatever bound the plug-in was told.
    Channels render (const Channels& input, uint32_t blockSize);
    // One run of the given number of frames on the connected buffers. Neither it nor the
    // transport written for the next run allocates or locks on the host's side.
    void run (uint32_t frames);

    // The state document, saved and restored through the plug-in's state interface as a
    // property of the type the plug-in chose; nothing when the plug-in saves none.
    struct SavedProperty
    {
        std::string key;
        std::string type;
        uint32_t flags = 0;
        std::vector<uint8_t> value;
    };
    std::optional<SavedProperty> saveState();
    LV2_State_Status restoreState (const SavedProperty& property);

    uint32_t audioPort (bool isInput, uint32_t channel) const;

private:
    void prepareTransport();

    Lv2HostWorld& host;
    std::vector<float> controls;
    std::vector<std::vector<float>> audio;
    std::vector<uint32_t> audioInputs, audioOutputs;
    uint32_t transportPort;

    int32_t maxBlock;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> featureData;
    std::vector<const LV2_Feature*> featureList;

    alignas (8) uint8_t transportBuffer[4096]{};
    LV2_Atom_Forge forge{};
    // Mapped once: runs, and the sequence written after each, ask nothing of the map.
    LV2_URID positionUrid = 0, tempoUrid = 0, speedUrid = 0;
    std::optional<double> pendingTempo;

    LilvInstance* instance = nullptr;
};
