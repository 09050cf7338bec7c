#pragma once

#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// A 64-bit fingerprint of rendered samples (FNV-1a over their float bytes): any changed bit
// changes the figure, so a table of figures holds an output to what it was when recorded.
class OutputFingerprint
{
public:
    void add (const float* samples, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            unsigned char bytes[sizeof (float)];
            std::memcpy (bytes, samples + i, sizeof (float));
            for (const auto byte : bytes)
                value = (value ^ byte) * 0x100000001b3ull;
        }
    }

    uint64_t get() const { return value; }

    // As the tables write the figures.
    static std::string hex (uint64_t figure)
    {
        char text[24];
        std::snprintf (text, sizeof (text), "0x%016" PRIx64, figure);
        return text;
    }

private:
    uint64_t value = 0xcbf29ce484222325ull;
};
