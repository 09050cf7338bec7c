#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// Reads a fuzzer's bytes front to back as the small values a target needs. An exhausted
// input reads as zeros, so every byte string is a complete input. The seed generator writes
// the same layout with FuzzInputWriter.
class FuzzInput
{
public:
    FuzzInput (const uint8_t* data, size_t size) : next (data), end (data + size) {}

    bool exhausted() const { return next == end; }

    uint8_t byte() { return exhausted() ? 0 : *next++; }

    uint16_t u16()
    {
        const auto low = byte();
        return static_cast<uint16_t> (low | byte() << 8);
    }

    uint32_t u32()
    {
        const auto low = u16();
        return static_cast<uint32_t> (low | static_cast<uint32_t> (u16()) << 16);
    }

    uint64_t u64()
    {
        const auto low = u32();
        return low | static_cast<uint64_t> (u32()) << 32;
    }

    // A selector byte below specialCount picks one of the values where arithmetic goes
    // wrong; any other is followed by eight bytes of a raw double.
    double number()
    {
        const auto selector = byte();
        if (selector < specialCount)
            return special (selector);
        const auto bits = u64();
        double value;
        std::memcpy (&value, &bits, sizeof value);
        return value;
    }

    std::vector<uint8_t> rest()
    {
        std::vector<uint8_t> result (next, end);
        next = end;
        return result;
    }

    static constexpr uint8_t specialCount = 16;

    static double special (uint8_t index)
    {
        constexpr auto inf = std::numeric_limits<double>::infinity();
        constexpr double values[specialCount] = {0.0,
                                                 -0.0,
                                                 1.0,
                                                 -1.0,
                                                 0.5,
                                                 std::numeric_limits<double>::quiet_NaN(),
                                                 inf,
                                                 -inf,
                                                 std::numeric_limits<double>::max(),
                                                 std::numeric_limits<double>::lowest(),
                                                 std::numeric_limits<double>::denorm_min(),
                                                 1.0e300,
                                                 120.0,
                                                 -24.0,
                                                 6.0,
                                                 3.0};
        return values[index % specialCount];
    }

private:
    const uint8_t* next;
    const uint8_t* end;
};

// Writes what FuzzInput reads, for the seed corpus.
class FuzzInputWriter
{
public:
    FuzzInputWriter& byte (uint8_t value)
    {
        bytes.push_back (value);
        return *this;
    }

    FuzzInputWriter& u16 (uint16_t value)
    {
        return byte (static_cast<uint8_t> (value)).byte (static_cast<uint8_t> (value >> 8));
    }
    FuzzInputWriter& u32 (uint32_t value)
    {
        return u16 (static_cast<uint16_t> (value)).u16 (static_cast<uint16_t> (value >> 16));
    }
    FuzzInputWriter& u64 (uint64_t value)
    {
        return u32 (static_cast<uint32_t> (value)).u32 (static_cast<uint32_t> (value >> 32));
    }

    FuzzInputWriter& special (uint8_t index) { return byte (index); }

    FuzzInputWriter& number (double value)
    {
        uint64_t bits;
        std::memcpy (&bits, &value, sizeof bits);
        return byte (0xff).u64 (bits);
    }

    FuzzInputWriter& raw (const std::vector<uint8_t>& value)
    {
        bytes.insert (bytes.end(), value.begin(), value.end());
        return *this;
    }

    const std::vector<uint8_t>& written() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
};
