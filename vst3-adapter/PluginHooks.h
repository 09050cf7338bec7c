#pragma once

// What each plug-in built on the adapter supplies; the adapter itself knows no plug-in.

#include <juce_audio_processors/juce_audio_processors.h>

// Written by the plug-in, under the name JUCE's own plug-in clients use: makes one new
// processor, called once per instance (and once more per controller the host never connects).
// The caller owns it.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
