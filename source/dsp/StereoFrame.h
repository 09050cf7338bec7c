#pragma once

// A left and a right sample side by side in one register (a GCC/Clang vector).
// Arithmetic on a frame applies the same operations in the same order to each
// side as two separate floats get, so results are bit for bit the same, with
// half the instructions: the engine's per-sample loop is bound by them.
using StereoFrame = float __attribute__ ((vector_size (8)));

// The same value on both sides: coefficients are kept this way, ready to meet
// a frame without a broadcast in the per-sample loop.
inline StereoFrame both (float value) noexcept { return StereoFrame{value, value}; }
