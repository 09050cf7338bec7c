/*
 * Looks up host features in LV2's null-terminated feature array by URI, and reads typed option
 * values through the URID map and options features. The map and the options are found once at
 * construction. urid() and the option readers then rely on them, giving 0 or false when the host
 * passed neither.
 */
#include "HostFeatures.h"

#include <lv2/atom/atom.h>

#include <cstring>

namespace lv2_adapter
{
    HostFeatures::HostFeatures (const LV2_Feature* const* features) : list (features)
    {
        uridMap = static_cast<const LV2_URID_Map*> (find (LV2_URID__map));
        // A map without its function counts as absent, so urid() never calls through a null
        // pointer.
        if (uridMap != nullptr && uridMap->map == nullptr)
            uridMap = nullptr;
        options = static_cast<const LV2_Options_Option*> (find (LV2_OPTIONS__options));
    }

    void* HostFeatures::find (const char* uri) const
    {
        // A null list is accepted and finds nothing; features with a null URI are skipped.
        for (auto* const* feature = list; feature != nullptr && *feature != nullptr; ++feature)
            if ((*feature)->URI != nullptr && std::strcmp ((*feature)->URI, uri) == 0)
                return (*feature)->data;
        return nullptr;
    }

    bool HostFeatures::has (const char* uri) const
    {
        for (auto* const* feature = list; feature != nullptr && *feature != nullptr; ++feature)
            if ((*feature)->URI != nullptr && std::strcmp ((*feature)->URI, uri) == 0)
                return true;
        return false;
    }

    LV2_URID HostFeatures::urid (const char* uri) const
    {
        return uridMap != nullptr ? uridMap->map (uridMap->handle, uri) : 0;
    }

    const LV2_Options_Option* HostFeatures::findOption (const char* key) const
    {
        const auto wanted = urid (key);
        // Only options of instance context that carry a value count, and a key the host cannot map
        // finds nothing.
        if (options == nullptr || wanted == 0)
            return nullptr;
        // The list ends with an option whose key is 0.
        for (auto* option = options; option->key != 0; ++option)
            if (option->key == wanted && option->context == LV2_OPTIONS_INSTANCE && option->value != nullptr)
                return option;
        return nullptr;
    }

    bool HostFeatures::intOption (const char* key, int64_t& value) const
    {
        const auto* option = findOption (key);
        if (option == nullptr)
            return false;
        // The size must equal the type's exact width. A 32-bit Int is widened to the 64-bit
        // result, and any other type leaves value untouched and gives false.
        if (option->type == urid (LV2_ATOM__Int) && option->size == sizeof (int32_t))
            value = *static_cast<const int32_t*> (option->value);
        else if (option->type == urid (LV2_ATOM__Long) && option->size == sizeof (int64_t))
            value = *static_cast<const int64_t*> (option->value);
        else
            return false;
        return true;
    }

    bool HostFeatures::floatOption (const char* key, double& value) const
    {
        const auto* option = findOption (key);
        if (option == nullptr)
            return false;
        // Likewise a Float is widened to double, while any other type or size gives false.
        if (option->type == urid (LV2_ATOM__Float) && option->size == sizeof (float))
            value = *static_cast<const float*> (option->value);
        else if (option->type == urid (LV2_ATOM__Double) && option->size == sizeof (double))
            value = *static_cast<const double*> (option->value);
        else
            return false;
        return true;
    }
} // namespace lv2_adapter
