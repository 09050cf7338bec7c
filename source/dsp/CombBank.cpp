/*
 * Lays the eight comb lines end to end in one buffer and runs them a block at a time. findPlaces
 * decides whether the block works in the lines or in copies of wrapping ones, Runner steps the
 * samples four at a time while holding the damping states, and finishBlock writes copies back and
 * advances the positions. Within each call, findPlaces, the Runner's runs, finish and finishBlock
 * must come in that order.
 */
#include "CombBank.h"

#include "DenormalGuard.h"

#include <algorithm>

void CombBank::setLengths (const std::array<int, numCombs>& lengths)
{
    // Lengths below 1 are raised to 1, matching the slices taken below.
    size_t total = 0;
    for (const auto length : lengths)
        total += static_cast<size_t> (std::max (1, length));
    storage.assign (total, 0.0f);

    auto* start = storage.data();
    for (size_t comb = 0; comb < lines.size(); ++comb)
    {
        // Each line is the next slice of storage, and its position starts at its start.
        lines[comb] = {start, std::max (1, lengths[comb])};
        inLines[comb] = start;
        start += lines[comb].length;
    }
    shortest =
        std::min_element (lines.begin(), lines.end(), [] (const Line& a, const Line& b) { return a.length < b.length; })
            ->length;
    // Needs inLines set above; with every position at its start, room is the shortest length.
    measureRoom();
    clear();
}

void CombBank::clear() noexcept
{
    std::fill (storage.begin(), storage.end(), 0.0f);
    lastLow = FourFloats{};
    lastHigh = FourFloats{};
}

void CombBank::process (const Drive& drive, float* output, int n) noexcept
{
    findPlaces (n);

    Runner runner (*this);
    for (int first = 0; first < n; first += 4)
        runner.run (drive, output, first, std::min (4, n - first));
    runner.finish();

    finishBlock (n);
}

void CombBank::processPair (CombBank& left, CombBank& right, const Drive& drive, float* outputLeft, float* outputRight,
                            int n) noexcept
{
    left.findPlaces (n);
    right.findPlaces (n);

    // The two channels' loops are independent: run side by side, the processor overlaps them.
    Runner runLeft (left), runRight (right);
    for (int first = 0; first < n; first += 4)
    {
        const auto count = std::min (4, n - first);
        runLeft.run (drive, outputLeft, first, count);
        runRight.run (drive, outputRight, first, count);
    }
    runLeft.finish();
    runRight.finish();

    left.finishBlock (n);
    right.finishBlock (n);
}

void CombBank::findPlaces (int n) noexcept
{
    // No ring wraps inside the block, so the runs work straight in the lines.
    if (n <= room)
    {
        places = &inLines;
        return;
    }

    for (size_t comb = 0; comb < lines.size(); ++comb)
    {
        const auto& line = lines[comb];
        const auto position = static_cast<int> (inLines[comb] - line.start);
        const auto beforeWrap = line.length - position;
        // A copy is needed only when the end falls strictly inside the block: with length 100,
        // position 90 and n 16, the copy takes 10 values from the position and 6 from the start.
        copied[comb] = beforeWrap < n;
        if (copied[comb])
        {
            std::copy_n (inLines[comb], beforeWrap, copies[comb]);
            std::copy_n (line.start, n - beforeWrap, copies[comb] + beforeWrap);
            wrapPlaces[comb] = copies[comb];
        }
        else
        {
            wrapPlaces[comb] = inLines[comb];
        }
    }
    places = &wrapPlaces;
}

void CombBank::finishBlock (int n) noexcept
{
    if (places == &inLines)
    {
        for (auto& place : inLines)
            place += n;
        room -= n;
        // A line that reached its end starts over.
        if (room == 0)
        {
            // Only lines sitting exactly at their end are reset; the others keep their positions,
            // and measureRoom takes the new smallest distance.
            for (size_t comb = 0; comb < lines.size(); ++comb)
                if (inLines[comb] == lines[comb].start + lines[comb].length)
                    inLines[comb] = lines[comb].start;
            measureRoom();
        }
        return;
    }

    for (size_t comb = 0; comb < lines.size(); ++comb)
    {
        const auto& line = lines[comb];
        auto position = static_cast<int> (inLines[comb] - line.start);
        if (copied[comb])
        {
            const auto beforeWrap = line.length - position;
            // The same two pieces findPlaces copied from, now holding the block's new values.
            std::copy_n (copies[comb], beforeWrap, inLines[comb]);
            std::copy_n (copies[comb] + beforeWrap, n - beforeWrap, line.start);
        }
        position += n;
        // n is at most the shortest length, so one subtraction brings the position back into the
        // line.
        if (position >= line.length)
            position -= line.length;
        inLines[comb] = line.start + position;
    }
    measureRoom();
}

void CombBank::measureRoom() noexcept
{
    // The smallest distance from a position to its line's end, over all combs.
    room = lines[0].length;
    for (size_t comb = 0; comb < lines.size(); ++comb)
        room = std::min (room, static_cast<int> (lines[comb].start + lines[comb].length - inLines[comb]));
}

//==============================================================================
CombBank::Runner::Runner (CombBank& bankToRun) noexcept
    : bank (bankToRun), lastLow (bankToRun.lastLow), lastHigh (bankToRun.lastHigh)
{
}

void CombBank::Runner::finish() noexcept
{
    // Without this, the block's damping states would be lost and the next block would start from
    // the old ones.
    bank.lastLow = lastLow;
    bank.lastHigh = lastHigh;
}

void CombBank::Runner::run (const Drive& drive, float* output, int first, int count) noexcept
{
    // A full group works in place at the block's places.
    if (count == 4)
        runGroup<4> (*bank.places, first, drive, output, first);
    else
        runShortGroup (drive, output, first, count);
}

void CombBank::Runner::runShortGroup (const Drive& drive, float* output, int first, int count) noexcept
{
    // The last few samples of a block: the values beyond them in a line belong to later
    // blocks, so the group is worked on in a copy of four.
    float group[numCombs][4] = {};
    Places inGroup;
    for (size_t comb = 0; comb < inGroup.size(); ++comb)
    {
        // The buffer is zeroed, so the lanes beyond count hold zeros, and runGroup's four-wide
        // stores land here rather than on later samples; only count values go back.
        std::copy_n ((*bank.places)[comb] + first, count, group[comb]);
        inGroup[comb] = group[comb];
    }

    switch (count)
    {
        case 1:
            runGroup<1> (inGroup, 0, drive, output, first);
            break;
        case 2:
            runGroup<2> (inGroup, 0, drive, output, first);
            break;
        default:
            runGroup<3> (inGroup, 0, drive, output, first);
            break;
    }

    for (size_t comb = 0; comb < inGroup.size(); ++comb)
        std::copy_n (group[comb], count, (*bank.places)[comb] + first);
}

template <int count>
void CombBank::Runner::runGroup (const Places& valuesAt, int at, const Drive& drive, float* output, int first) noexcept
{
    // Four samples of the eight combs, turned into a vector per sample for combs 0-3 and one
    // for 4-7.
    FourFloats low[4], high[4];
    for (size_t k = 0; k < 4; ++k)
    {
        // low[k] holds four consecutive samples of comb k.
        low[k] = loadFour (valuesAt[k] + at);
        high[k] = loadFour (valuesAt[k + 4] + at);
    }

    // What the combs deliver, each lane adding its sample's combs in comb order.
    auto total = fourOf (0.0f);
    for (const auto comb : low)
        total += comb;
    for (const auto comb : high)
        total += comb;
    if (count == 4)
        storeFour (output + first, total);
    else
        for (int k = 0; k < count; ++k)
            output[first + k] = total[k];

    // Now low[k] holds sample k's values of combs 0-3, one per lane, as step needs.
    transposeFour (low[0], low[1], low[2], low[3]);
    transposeFour (high[0], high[1], high[2], high[3]);

    // In sample order, since each step's damping state feeds the next.
    for (int k = 0; k < count; ++k)
        step (low[k], high[k], drive, first + k);

    transposeFour (low[0], low[1], low[2], low[3]);
    transposeFour (high[0], high[1], high[2], high[3]);
    for (size_t k = 0; k < 4; ++k)
    {
        storeFour (valuesAt[k] + at, low[k]);
        storeFour (valuesAt[k + 4] + at, high[k]);
    }
}

void CombBank::Runner::step (FourFloats& low, FourFloats& high, const Drive& drive, int i) noexcept
{
    // Per comb: low-pass what the line delivers, then feed that back with the new input.
    const auto damping = fourOf (drive.damping[i]);
    const auto undamped = fourOf (drive.undamped[i]);
    const auto feedback = fourOf (drive.feedback[i]);
    const auto input = fourOf (drive.input[i]);
    // lastLow = delivered (1 - d) + lastLow d, a one-pole low-pass per lane; with d 0.25,
    // delivered 1 and state 0, it gives 0.75.
    lastLow = withoutDenormals (low * undamped + lastLow * damping);
    lastHigh = withoutDenormals (high * undamped + lastHigh * damping);
    low = withoutDenormals (input + lastLow * feedback);
    high = withoutDenormals (input + lastHigh * feedback);
}
