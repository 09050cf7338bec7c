#pragma once

#include <cstdint>
#include <string>

namespace format_core
{
    // Which preset a load brought in, in terms a host's preset browser knows: one of the
    // plug-in's own (by its permanent key in the PresetCatalog), a preset file (by its path), or
    // none (a host's saved state, a paste).
    struct PresetIdentity
    {
        enum class Kind : uint8_t
        {
            none,
            factory,
            file,
        };

        Kind kind = Kind::none;
        // The factory key, or the file's absolute path.
        std::string key;
    };

    // Where a load came from: each format tells its host of a load the way that host expects,
    // and what it expects depends on who asked.
    enum class LoadOrigin : uint8_t
    {
        // The host's saved state for the instance.
        hostState,
        // A preset the host's own browser picked.
        hostPreset,
        // A program the host selected.
        hostProgram,
        // The user, inside the plug-in: its editor's preset menu, a paste.
        plugin,
    };
} // namespace format_core
