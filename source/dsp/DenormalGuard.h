#pragma once

// The reverb's guard against denormals, for a float or four lanes of them. Adding and removing
// 0.1 rounds anything below about 3.7e-9 to zero, so a decaying loop ends at 0 rather than in
// slow denormals. It also rounds every value to the precision of a number near 0.1 (steps of
// 2^-27 for small ones), which makes it part of the sound: it stays exactly where
// juce::Reverb has it.
template <typename Value> inline Value withoutDenormals (Value x) noexcept { return (x + 0.1f) - 0.1f; }
