#pragma once

#include <string>

// Gives a 32-bit float WAV that JUCE's writer has finished the header that the format's rules
// ask of every sample format other than integer PCM: a format chunk with its cbSize field and a
// fact chunk with the length in frames. JUCE writes the 16-byte format chunk of PCM, which sox,
// among others, reads with a warning. Its long files (RF64) already carry the extensible format,
// which is complete, and are left as they are.
class FloatWavHeader
{
public:
    // Throws RenderError when the file cannot be read or written, or its header is not laid out
    // as JUCE's writer lays it out.
    static void complete (const std::string& path);
};
