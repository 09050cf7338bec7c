// Corvane's LV2 state through state:interface, as a host restores it from a session or preset
// that anyone may have written: the first byte picks the key and type it comes under (the
// adapter's chunk, the earlier wrapper's base64 text or program number, or a wrong type), the
// rest is the value. A restore either takes or changes nothing it can't back; what is saved
// afterwards restores, and saves again to the same bytes.

#include "FuzzCheck.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The plug-in's LV2 descriptors; every instance here is made from the one at index 0.
extern "C" const LV2_Descriptor* lv2_descriptor (uint32_t index);

namespace
{
    // A host's URID map that numbers each distinct URI from 1, in the order first asked for. It
    // lives in a static across inputs, so a URI keeps its number for the whole run.
    class StringUrids
    {
    public:
        LV2_URID_Map* feature() { return &mapData; }
        LV2_URID map (const std::string& uri)
        {
            // A linear search over the URIs seen so far. The number is the position plus one: the
            // first URI gets 1, a second new one 2, and asking for the first again gives 1.
            for (size_t index = 0; index < uris.size(); ++index)
                if (uris[index] == uri)
                    return static_cast<LV2_URID> (index + 1);
            uris.push_back (uri);
            return static_cast<LV2_URID> (uris.size());
        }

    private:
        // The C callback the plug-in calls. Its handle is the map object itself, as set in
        // mapData.
        static LV2_URID mapFromHost (LV2_URID_Map_Handle handle, const char* uri)
        {
            return static_cast<StringUrids*> (handle)->map (uri);
        }
        std::vector<std::string> uris;
        // Holds this object's own address, so the map works only through the object it was built
        // in.
        LV2_URID_Map mapData{this, mapFromHost};
    };

    // One key with its type and bytes: all that storeValue keeps and retrieveValue offers.
    struct StoredValue
    {
        uint32_t key = 0;
        uint32_t type = 0;
        std::vector<uint8_t> bytes;
    };

    // Each call replaces what an earlier one stored, so only the last value stored is kept. The
    // flags are ignored.
    LV2_State_Status storeValue (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
                                 uint32_t)
    {
        const auto* bytes = static_cast<const uint8_t*> (value);
        static_cast<StoredValue*> (handle)->bytes.assign (bytes, bytes + size);
        static_cast<StoredValue*> (handle)->key = key;
        static_cast<StoredValue*> (handle)->type = type;
        return LV2_STATE_SUCCESS;
    }

    // Gives back the held bytes only for their own key; any other key finds nothing.
    const void* retrieveValue (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
    {
        const auto& stored = *static_cast<const StoredValue*> (handle);
        if (key != stored.key)
            return nullptr;
        *size = stored.bytes.size();
        *type = stored.type;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return stored.bytes.data();
    }

    class Instance
    {
    public:
        // The feature list is declared before handle, so it is built before instantiate reads it.
        explicit Instance (StringUrids& urids)
            : feature{LV2_URID__map, urids.feature()}, features{&feature, nullptr}, descriptor (lv2_descriptor (0)),
              handle (descriptor->instantiate (descriptor, 48000.0, "", features.data()))
        {
            fuzzRequire (handle != nullptr, "the plug-in is made");
            state = static_cast<const LV2_State_Interface*> (descriptor->extension_data (LV2_STATE__interface));
        }
        ~Instance() { descriptor->cleanup (handle); }

        LV2_State_Status restore (const StoredValue& value)
        {
            // retrieveValue only reads the value; the const_cast fits the void* handle.
            return state->restore (handle, retrieveValue, const_cast<StoredValue*> (&value), 0, nullptr);
        }
        StoredValue save()
        {
            StoredValue saved;
            // Every save must succeed, whatever was restored before it.
            fuzzRequire (state->save (handle, storeValue, &saved, 0, nullptr) == LV2_STATE_SUCCESS, "a state saves");
            return saved;
        }

    private:
        LV2_Feature feature;
        std::array<const LV2_Feature*, 2> features;
        const LV2_Descriptor* descriptor;
        LV2_Handle handle;
        const LV2_State_Interface* state = nullptr;
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // An empty input has no selector byte. Inputs over 64 KiB are skipped.
    if (size == 0 || size > 1 << 16)
        return 0;
    static StringUrids urids;
    const std::string uri = lv2_descriptor (0)->URI;
    StoredValue given;
    // The first byte modulo 4 picks the case: 0x06 gives 2, a program number under the Int type.
    switch (data[0] % 4)
    {
        case 0:
            given = {urids.map (uri + "#state"), urids.map (LV2_ATOM__Chunk), {}};
            break;
        case 1:
            given = {urids.map (uri + ":StateString"), urids.map (LV2_ATOM__String), {}};
            break;
        case 2:
            given = {urids.map (uri + ":Program"), urids.map (LV2_ATOM__Int), {}};
            break;
        default:
            given = {urids.map (uri + "#state"), urids.map (LV2_ATOM__String), {}};
            break;
    }
    // The value is everything after the selector byte, and may be empty.
    given.bytes.assign (data + 1, data + size);

    Instance instance (urids);
    const auto before = instance.save();
    // Only a refused restore is held to changing nothing; an accepted one may change the state.
    if (instance.restore (given) != LV2_STATE_SUCCESS)
        fuzzRequire (instance.save().bytes == before.bytes, "a refused state changes nothing");

    const auto saved = instance.save();
    // A fresh instance shares the URID map, so the saved key and type numbers mean the same there.
    Instance second (urids);
    fuzzRequire (second.restore (saved) == LV2_STATE_SUCCESS, "what the plug-in saved restores");
    fuzzRequire (second.save().bytes == saved.bytes, "a restored state saves to the same bytes");
    return 0;
}
