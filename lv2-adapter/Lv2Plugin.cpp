/*
 * Wraps the processor as an LV2 instance. Construction gathers host features and builds the
 * processor and the port layout; the entry callbacks then drive connect(), activate(), run(),
 * deactivate(), save and restore. Each run first brings the control ports into the parameters and
 * the transport into the play head, then feeds the audio through the processor in pieces the audio
 * buffers can bind at once. State is one chunk holding the processor's own document; when it is
 * absent, restore falls back to a stored program index or a base64 text under other keys. The
 * active flag pairs prepareToPlay with releaseResources and lets run() give silence while
 * unprepared.
 */
#include "Lv2Plugin.h"

#include "PluginHooks.h"

#include <HostCallBoundary.h>
#include <lv2/buf-size/buf-size.h>
#include <SampleRateRule.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace lv2_adapter
{
    namespace
    {
        // Hosts that give no bound (lv2apply gives no features at all) rarely run more at once.
        constexpr int unboundedBlockSize = 4096;

        // maxBlockLength 1024 gives 1024, and nominalBlockLength 256 alone gives 256. A
        // maxBlockLength of 0 is found but refused, and since the || has already stopped, the
        // result is 4096.
        int blockSizeFrom (const HostFeatures& features)
        {
            int64_t frames = 0;
            if (features.intOption (LV2_BUF_SIZE__maxBlockLength, frames) ||
                features.intOption (LV2_BUF_SIZE__nominalBlockLength, frames))
                if (frames > 0 && frames <= std::numeric_limits<int>::max())
                    return static_cast<int> (frames);
            return unboundedBlockSize;
        }
    } // namespace

    Lv2Plugin* Lv2Plugin::create (double sampleRate, const LV2_Feature* const* features)
    {
        // An unusable rate makes instantiation fail before the processor is built.
        if (!format_core::isUsableSampleRate (sampleRate))
            return nullptr;

        return format_core::guardHostCall<Lv2Plugin*> (
            nullptr,
            [&]
            {
                auto plugin = std::unique_ptr<Lv2Plugin> (new Lv2Plugin (sampleRate, features));
                // A processor that could not be made, or a layout with repeated port symbols,
                // discards the instance and reports null.
                return plugin->processor != nullptr && plugin->layout.symbolsAreUnique() ? plugin.release() : nullptr;
            });
    }

    Lv2Plugin::Lv2Plugin (double sampleRate, const LV2_Feature* const* featureList)
        : rate (sampleRate), maxBlockSize (blockSizeFrom (HostFeatures (featureList))),
          playHead (HostFeatures (featureList)), processor (createPluginFilter()), layout (*processor),
          editorWrites (layout.parameterCount(), sampleRate), controls (layout, editorWrites, changeOrigins),
          audio (layout.audioInputs(), layout.audioOutputs()), loadAnnouncer (editorWrites),
          loads (*processor, changeOrigins, loadAnnouncer)
    {
        const HostFeatures features (featureList);
        // Each URID is 0 when the host passes no map, and save() and restore() refuse to work
        // without the first two.
        stateKey = features.urid (stateKeyUri());
        chunkType = features.urid (LV2_ATOM__Chunk);
        // These keys, derived from the plug-in URI, are read only by restoreEarlierState() when no
        // chunk is stored.
        earlierStateKey = features.urid ((std::string (pluginUri()) + ":StateString").c_str());
        earlierProgramKey = features.urid ((std::string (pluginUri()) + ":Program").c_str());
        stringType = features.urid (LV2_ATOM__String);
        intType = features.urid (LV2_ATOM__Int);
        // The plug-in's own loads go through the announcer, which holds the ports back meanwhile.
        loadAnnouncer.loadThrough (loads);
        // Only a processor that accepts a route sends its own loads through the announcer.
        if (auto* routed = dynamic_cast<format_core::RoutesPluginLoads*> (processor.get()))
            routed->setPluginLoadRoute (&loadAnnouncer);
        processor->setPlayHead (&playHead);
        // This is set now so the processor knows its rate and block size before the host activates
        // it.
        processor->setRateAndBufferSizeDetails (rate, maxBlockSize);
    }

    void Lv2Plugin::connect (uint32_t port, void* data) noexcept
    {
        // Indexes beyond the layout are ignored rather than read out of range.
        if (port >= layout.size())
            return;
        const auto& described = layout[port];
        switch (described.kind)
        {
            case PortLayout::Kind::audioInput:
                audio.connectInput (described.number, static_cast<const float*> (data));
                break;
            case PortLayout::Kind::audioOutput:
                audio.connectOutput (described.number, static_cast<float*> (data));
                break;
            case PortLayout::Kind::parameter:
                // number is what controls.connect() checks against the parameter count.
                controls.connect (described.number, static_cast<const float*> (data));
                break;
            case PortLayout::Kind::latency:
                latencyPort = static_cast<float*> (data);
                break;
            case PortLayout::Kind::transport:
                transportPort = static_cast<const LV2_Atom_Sequence*> (data);
                break;
        }
    }

    void Lv2Plugin::activate()
    {
        // A second activate without a deactivate does nothing.
        if (active.load())
            return;
        // A host that set its ports before activating (lv2apply, a session being loaded) gets
        // those values from the first sample, as the processor starts at its parameters' values
        // rather than ramping to them from the defaults.
        controls.apply (0);
        // A processor that can't prepare stays inactive and its runs give silence.
        const auto prepared =
            format_core::guardHostCall (false,
                                        [this]
                                        {
                                            // The wider of the input and output channel counts
                                            // goes to the audio buffers; 2 in and 6 out gives 6.
                                            const auto channels = std::max (processor->getTotalNumInputChannels(),
                                                                            processor->getTotalNumOutputChannels());
                                            audio.prepare (channels, maxBlockSize);
                                            processor->setRateAndBufferSizeDetails (rate, maxBlockSize);
                                            processor->prepareToPlay (rate, maxBlockSize);
                                            return true;
                                        });
        // If preparation yields false, run() clears the outputs and deactivate() skips
        // releaseResources().
        active.store (prepared);
    }

    void Lv2Plugin::deactivate()
    {
        // exchange reads and clears the flag in one step, so releaseResources runs once per
        // successful activate.
        if (!active.exchange (false))
            return;
        processor->releaseResources();
    }

    void Lv2Plugin::run (uint32_t frames) noexcept
    {
        // A negative latency is reported as 0.
        if (latencyPort != nullptr)
            *latencyPort = static_cast<float> (std::max (0, processor->getLatencySamples()));

        // The ports hold whatever the buffers do: parameters follow even when the audio can't be
        // processed.
        controls.apply (frames);
        // The transport is read even while inactive, so the play head keeps following it.
        playHead.read (transportPort);

        if (!active.load())
        {
            audio.clearOutputs (frames);
            return;
        }

        // 10000 frames with 4096 per bind gives three pieces: 4096 frames at 0, 4096 at 4096 and
        // 1808 at 8192.
        for (uint32_t first = 0; first < frames; first += audio.maxFramesPerBind())
        {
            const auto piece = std::min (audio.maxFramesPerBind(), frames - first);
            auto* buffer = audio.bind (first, piece);
            if (buffer == nullptr)
            {
                // This clears all of the run's outputs, including pieces already processed, and
                // stops.
                audio.clearOutputs (frames);
                break;
            }
            // MIDI is emptied before each piece so the processor never sees events left from the
            // previous one.
            midi.clear();
            // A processor may suspend itself (JUCE's suspendProcessing) while it rebuilds.
            if (processor->isSuspended())
                buffer->clear();
            else
                processor->processBlock (*buffer, midi);
        }
        // The play head is advanced once, by the whole run, after all pieces.
        playHead.advance (frames, rate);
    }

    LV2_State_Status Lv2Plugin::save (LV2_State_Store_Function store, LV2_State_Handle handle)
    {
        // Without a map there are no URIDs to store under, so the host is told a feature is
        // missing.
        if (stateKey == 0 || chunkType == 0)
            return LV2_STATE_ERR_NO_FEATURE;
        // The result is the host's store status, with LV2_STATE_ERR_UNKNOWN as the guard's
        // fallback.
        return format_core::guardHostCall (LV2_STATE_ERR_UNKNOWN,
                                           [&]
                                           {
                                               juce::MemoryBlock document;
                                               processor->getStateInformation (document);
                                               // Plain bytes, portable: the same document every other format saves.
                                               return store (handle, stateKey, document.getData(), document.getSize(),
                                                             chunkType, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
                                           });
    }

    LV2_State_Status Lv2Plugin::restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
    {
        if (stateKey == 0 || chunkType == 0)
            return LV2_STATE_ERR_NO_FEATURE;

        size_t size = 0;
        uint32_t type = 0, flags = 0;
        const auto* document = retrieve (handle, stateKey, &size, &type, &flags);
        // The other keys are tried when no chunk is stored under the current one.
        if (document == nullptr)
            return restoreEarlierState (retrieve, handle);
        // A chunk of another type is refused without loading.
        if (type != chunkType)
            return LV2_STATE_ERR_BAD_TYPE;
        const auto loaded = format_core::guardHostCall (
            false, [&] { return loads.loadDocument (format_core::LoadOrigin::hostState, {}, document, size); });
        // The ports take the parameters back at the next run, not here: hosts set the ports they
        // restore after this call (lilv does), and the parameters should go straight to those.
        return loaded ? LV2_STATE_SUCCESS : LV2_STATE_ERR_UNKNOWN;
    }

    LV2_State_Status Lv2Plugin::restoreEarlierState (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
    {
        size_t size = 0;
        uint32_t type = 0, flags = 0;
        // A stored program index is tried before the text state.
        if (const auto* program = retrieve (handle, earlierProgramKey, &size, &type, &flags); program != nullptr)
        {
            // The value must be exactly one 32-bit Int.
            if (type != intType || size != sizeof (int32_t))
                return LV2_STATE_ERR_BAD_TYPE;
            int32_t index = 0;
            // The bytes are copied so the host's buffer need not be aligned for int32_t.
            std::memcpy (&index, program, sizeof index);
            const auto loaded =
                format_core::guardHostCall (false,
                                            [&]
                                            {
                                                // A negative index, or one at or above
                                                // getNumPrograms(), loads nothing and gives
                                                // LV2_STATE_ERR_UNKNOWN.
                                                return index >= 0 && index < processor->getNumPrograms() &&
                                                       loads.load (format_core::LoadOrigin::hostState, {},
                                                                   [&]
                                                                   {
                                                                       processor->setCurrentProgram (index);
                                                                       return true;
                                                                   });
                                            });
            // The host's ports hold no values for such a save, so the parameters' new values stand
            // until a port moves.
            if (loaded)
                controls.adoptParameterValues();
            return loaded ? LV2_STATE_SUCCESS : LV2_STATE_ERR_UNKNOWN;
        }

        const auto* text = retrieve (handle, earlierStateKey, &size, &type, &flags);
        // Neither key was found, so nothing the plug-in reads is stored.
        if (text == nullptr)
            return LV2_STATE_ERR_NO_PROPERTY;
        if (type != stringType)
            return LV2_STATE_ERR_BAD_TYPE;
        const auto loaded = format_core::guardHostCall (
            false,
            [&]
            {
                // The wrapper stored the terminating NUL in the size, so the text ends at the first
                // NUL. JUCE's base64 text is ASCII; anything else is refused before JUCE reads it,
                // as its UTF-8 reader steps over a terminator that follows a lead byte.
                const auto* characters = static_cast<const char*> (text);
                // A size of 12 whose last byte is the only NUL gives a length of 11.
                const auto length = static_cast<size_t> (std::find (characters, characters + size, '\0') - characters);
                const auto isAscii = [] (char character) { return static_cast<unsigned char> (character) < 0x80; };
                // Empty text, text too long for an int, and any byte of 0x80 or above are refused.
                if (length == 0 || length > static_cast<size_t> (std::numeric_limits<int>::max()) ||
                    !std::all_of (characters, characters + length, isAscii))
                    return false;
                // "<size>.<base64>": JUCE's reader allocates the size it is told before reading a
                // character, so a size the text can't hold is refused here.
                const auto* const dot = std::find (characters, characters + length, '.');
                const auto digits = static_cast<size_t> (dot - characters);
                // A dot must follow 1 to 9 decimal digits; nine digits stay below 10^9, so stoul
                // cannot throw.
                if (dot == characters + length || digits == 0 || digits > 9 ||
                    !std::all_of (characters, dot, [] (char c) { return c >= '0' && c <= '9'; }))
                    return false;
                const auto claimed = std::stoul (std::string (characters, digits));
                const auto encoded = length - digits - 1;
                // Four base64 characters carry 3 bytes. For "12." followed by 16 characters, the
                // limit is 16*6/8+1 = 13, so a claim of 12 passes and 14 is refused.
                if (claimed > encoded * 6 / 8 + 1)
                    return false;
                juce::MemoryBlock document;
                // The whole text, size prefix included, goes to JUCE's decoder.
                if (!document.fromBase64Encoding (juce::String (characters, length)))
                    return false;
                return loads.loadDocument (format_core::LoadOrigin::hostState, {}, document.getData(),
                                           document.getSize());
            });
        // As with a program, the parameters' loaded values become what the ports are taken to
        // hold.
        if (loaded)
            controls.adoptParameterValues();
        return loaded ? LV2_STATE_SUCCESS : LV2_STATE_ERR_UNKNOWN;
    }
} // namespace lv2_adapter
