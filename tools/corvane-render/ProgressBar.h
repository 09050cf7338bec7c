#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

// A one-line progress bar on a terminal, redrawn in place. A render that ends within two
// seconds never shows it, nor does one whose stderr is a file or a pipe, where the redraws
// would only be noise: results go to stdout and stay clean either way.
class ProgressBar
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds quietStart{2000};
    static constexpr std::chrono::milliseconds redrawInterval{100};

    // Draws on out only when it is a terminal.
    explicit ProgressBar (std::FILE* out);
    ~ProgressBar();

    ProgressBar (const ProgressBar&) = delete;
    ProgressBar& operator= (const ProgressBar&) = delete;

    void update (uint64_t done, uint64_t total);

    // Clears the bar from the terminal, if it was ever drawn.
    void finish();

private:
    void draw (uint64_t done, uint64_t total, Clock::time_point now);

    std::FILE* out;
    bool isTerminal;
    bool isDrawn = false;
    Clock::time_point started;
    Clock::time_point lastDrawn;
};
