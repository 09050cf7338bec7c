#pragma once

// How often the editor's timer ticks: every 33 ms while anything the editor shows moves (the
// meter, a parameter, the tempo, or audio coming through), every 100 ms once nothing has for a
// second. Each tick wakes the host's main thread, which is most of what an idle editor costs
// the host; a resting editor starts following again within a tenth of a second.
class TickPacer
{
public:
    static constexpr int activePeriodMilliseconds = 33;
    static constexpr int restingPeriodMilliseconds = 100;
    static constexpr int quietTicksBeforeResting = 30;

    // The period for the ticks after this one, which saw something move or not.
    int periodAfterTick (bool somethingMoved) noexcept;

private:
    int quietTicks = 0;
};
