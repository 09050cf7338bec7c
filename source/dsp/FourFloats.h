#pragma once

#include <cstring>

// Four floats in one register (a GCC/Clang vector): SSE2 on x86-64, NEON on ARM, plain floats
// where a processor has neither. Each lane gets exactly the operations a lone float would, in
// the same order, so lane results are bit for bit those of scalar code.
using FourFloats = float __attribute__ ((vector_size (16)));

inline FourFloats fourOf (float value) noexcept { return FourFloats{value, value, value, value}; }

// Any alignment: the compiler turns the copies into single vector loads and stores.
inline FourFloats loadFour (const float* source) noexcept
{
    FourFloats lanes;
    std::memcpy (&lanes, source, sizeof (lanes));
    return lanes;
}

inline void storeFour (float* destination, FourFloats lanes) noexcept
{
    std::memcpy (destination, &lanes, sizeof (lanes));
}

// Four vectors taken as the rows of a 4 x 4 matrix, transposed in place: lane k of row r
// becomes lane r of row k. Turns four samples of four lines into four lines of a sample each,
// and back.
inline void transposeFour (FourFloats& a, FourFloats& b, FourFloats& c, FourFloats& d) noexcept
{
    const FourFloats ab01 = __builtin_shufflevector (a, b, 0, 4, 1, 5);
    const FourFloats ab23 = __builtin_shufflevector (a, b, 2, 6, 3, 7);
    const FourFloats cd01 = __builtin_shufflevector (c, d, 0, 4, 1, 5);
    const FourFloats cd23 = __builtin_shufflevector (c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector (ab01, cd01, 0, 1, 4, 5);
    b = __builtin_shufflevector (ab01, cd01, 2, 3, 6, 7);
    c = __builtin_shufflevector (ab23, cd23, 0, 1, 4, 5);
    d = __builtin_shufflevector (ab23, cd23, 2, 3, 6, 7);
}
