// Writes a plug-in's LV2 bundle description, at build time, from the processor itself.
//   <plug-in>_lv2_turtle <bundle folder>

#include "BundleDescription.h"
#include "PluginHooks.h"

#include <cstdio>
#include <memory>

// Returns 2 for a wrong call and 1 for any failure below, so a build step can tell the two apart.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <bundle folder>\n", argv[0]);
        return 2;
    }

    // Declared before the processor, so the JUCE runtime is set up before createPluginFilter runs
    // and is torn down only after the processor is destroyed.
    const juce::ScopedJuceInitialiser_GUI juce;
    const std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    if (processor == nullptr)
    {
        std::fprintf (stderr, "error: the plug-in made no processor\n");
        return 1;
    }
    // writeInto reports failure as a single false, so the message can only list what may have
    // caused it.
    if (!lv2_adapter::BundleDescription (*processor, lv2_adapter::bundleInfo()).writeInto (argv[1]))
    {
        std::fprintf (stderr,
                      "error: could not describe the plug-in in %s (a file not written, two ports "
                      "or groups with one symbol, or a scale-point label that begins with another)\n",
                      argv[1]);
        return 1;
    }
    return 0;
}
