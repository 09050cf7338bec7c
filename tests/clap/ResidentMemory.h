#pragma once

#include <unistd.h>

#include <fstream>

// The calling process's resident set in bytes, from /proc/self/statm (its second field, in pages);
// -1 when it can't be read.
inline long residentBytes()
{
    std::ifstream statm ("/proc/self/statm");
    long sizePages = 0, residentPages = 0;
    if (!(statm >> sizePages >> residentPages))
        return -1;
    return residentPages * sysconf (_SC_PAGESIZE);
}
