/*
 * Runs the renderer as a child process in the given environment, with the plug-in path after
 * --plugin, then the caller's options, then the input and output paths.
 */
#include "RunRenderer.h"

#include "RenderPaths.h"

ChildProcess::Result runRenderer (const std::vector<std::string>& options, const std::string& input,
                                  const std::string& output, const std::map<std::string, std::string>& environment)
{
    std::vector<std::string> arguments{RenderPaths::renderer, "--plugin", RenderPaths::plugin};
    arguments.insert (arguments.end(), options.begin(), options.end());
    arguments.insert (arguments.end(), {input, output});
    return ChildProcess::run (arguments, environment);
}
