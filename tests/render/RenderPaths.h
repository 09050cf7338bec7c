#pragma once

#include <string>

// The programs under test, as the build made them.
namespace RenderPaths
{
    inline const std::string renderer = CORVANE_RENDER_FILE;
    inline const std::string plugin = CORVANE_CLAP_FILE;
} // namespace RenderPaths
