#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant ends the run the way a sanitizer report does, so libFuzzer keeps the
// input that caused it.
inline void fuzzRequire (bool holds, const char* invariant)
{
    if (holds)
        return;
    std::fprintf (stderr, "fuzz invariant broken: %s\n", invariant);
    std::abort();
}
