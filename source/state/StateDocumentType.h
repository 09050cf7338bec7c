#pragma once

#include <juce_core/juce_core.h>

// The root tag of the processor's saved state, wherever a state document is written or read
// (a host's project, a preset file's inner document).
inline const juce::Identifier stateDocumentType{"CorvaneState"};
