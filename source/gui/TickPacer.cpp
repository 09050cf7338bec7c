/*
 * Counts quiet ticks to choose between the active and resting periods.
 */
#include "gui/TickPacer.h"

int TickPacer::periodAfterTick (bool somethingMoved) noexcept
{
    quietTicks = somethingMoved ? 0 : quietTicks + 1;
    return quietTicks >= quietTicksBeforeResting ? restingPeriodMilliseconds : activePeriodMilliseconds;
}
