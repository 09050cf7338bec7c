/*
 * Draws a bar on a terminal at a throttled pace: update decides whether to draw, draw rewrites the
 * line after a carriage return, and finish clears it; the destructor calls finish, so the bar is
 * gone when the object goes even on an exception.
 */
#include "ProgressBar.h"

#include <algorithm>
#include <string>
#include <unistd.h>

namespace
{
    constexpr int barWidth = 30;

    std::string minutesAndSeconds (double seconds)
    {
        // Rounds to whole seconds: 125.6 becomes 126, shown as "2:06".
        const auto whole = static_cast<long> (seconds + 0.5);
        char text[32];
        std::snprintf (text, sizeof (text), "%ld:%02ld", whole / 60, whole % 60);
        return text;
    }
} // namespace

ProgressBar::ProgressBar (std::FILE* stream)
    : out (stream), isTerminal (isatty (fileno (stream)) != 0), started (Clock::now())
{
}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update (uint64_t done, uint64_t total)
{
    if (!isTerminal)
        return;
    const auto now = Clock::now();
    // Nothing is drawn during quietStart after construction, then at most once per redrawInterval.
    if (now - started < quietStart || (isDrawn && now - lastDrawn < redrawInterval))
        return;
    draw (done, total, now);
}

void ProgressBar::draw (uint64_t done, uint64_t total, Clock::time_point now)
{
    // A total of 0 counts as finished, and done beyond total is capped at 100%.
    const auto fraction = total > 0 ? std::min (1.0, static_cast<double> (done) / static_cast<double> (total)) : 1.0;
    const auto filled = static_cast<int> (fraction * barWidth);
    const auto elapsed = std::chrono::duration<double> (now - started).count();
    // Remaining time is extrapolated from the pace so far: 10 s elapsed at 25% gives 30 s left.
    const auto remaining = fraction > 0.0 ? elapsed * (1.0 - fraction) / fraction : 0.0;

    std::fprintf (out, "\r[%s%s] %3d%%  %s left ", std::string (static_cast<size_t> (filled), '#').c_str(),
                  std::string (static_cast<size_t> (barWidth - filled), '.').c_str(),
                  static_cast<int> (fraction * 100.0), minutesAndSeconds (remaining).c_str());
    std::fflush (out);
    isDrawn = true;
    lastDrawn = now;
}

void ProgressBar::finish()
{
    if (!isDrawn)
        return;
    // Back to the line's start, cleared to its end: the shell prompt or the next message
    // finds the line as it was.
    std::fputs ("\r\033[K", out);
    std::fflush (out);
    isDrawn = false;
}
