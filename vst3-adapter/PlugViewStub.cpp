#include "PlugView.h"

namespace vst3_adapter
{
    // No editor view yet: hosts then show their own generic controls.
    Steinberg::IPlugView* createPlugView (juce::AudioProcessor&) { return nullptr; }
} // namespace vst3_adapter
