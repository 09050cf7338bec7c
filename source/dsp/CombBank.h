#pragma once

#include "FourFloats.h"

#include <array>
#include <vector>

// The eight parallel feedback combs of one reverb channel, each with a damping low-pass in its
// loop, computed side by side in two four-lane vectors, one lane per comb.
//
// Each comb's line is a ring read and written at one position. Within a block no longer than
// the shortest line every value a comb reads was written before the block, so the loops can
// take the block's values from the lines four samples at a time, turn them from per-comb order
// into per-sample lanes, run sample by sample, turn the new values back and put them in the
// places they came from. A line whose ring wraps inside the block is worked on in a copy.
class CombBank
{
public:
    static constexpr int numCombs = 8;
    // The most samples one call takes: the room of the copies of wrapping lines.
    static constexpr int maxBlock = 128;

    // Sizes the lines (at least 1 sample each) and clears them; allocates, so not on the
    // audio thread.
    void setLengths (const std::array<int, numCombs>& lengths);
    void clear() noexcept;

    int shortestLength() const noexcept { return shortest; }

    // Per sample i of a block: the combs' input, their damping d, 1 - d and their feedback.
    struct Drive
    {
        const float* input;
        const float* damping;
        const float* undamped;
        const float* feedback;
    };

    // n samples, at most maxBlock and the shortest length. output[i] is the sum of the eight
    // combs' outputs, added in comb order: rounding makes that order part of the result.
    void process (const Drive& drive, float* output, int n) noexcept;
    // Two banks on the same drive, as a stereo reverb's channels run.
    static void processPair (CombBank& left, CombBank& right, const Drive& drive, float* outputLeft, float* outputRight,
                             int n) noexcept;

private:
    using Places = std::array<float*, numCombs>;

    struct Line
    {
        float* start = nullptr;
        int length = 1;
    };

    // The damping states, held in locals for the length of a block so the compiler keeps them
    // in registers.
    class Runner
    {
    public:
        explicit Runner (CombBank& bankToRun) noexcept;

        // Samples first ... first + count - 1 of the block, count 1 to 4; their sums of what the
        // combs deliver go to output.
        void run (const Drive& drive, float* output, int first, int count) noexcept;
        // Hands the states back to the bank.
        void finish() noexcept;

    private:
        // count samples whose values are at valuesAt[comb] + at, four of them readable and
        // writable there.
        template <int count>
        void runGroup (const Places& valuesAt, int at, const Drive& drive, float* output, int first) noexcept;
        void runShortGroup (const Drive& drive, float* output, int first, int count) noexcept;
        void step (FourFloats& low, FourFloats& high, const Drive& drive, int i) noexcept;

        CombBank& bank;
        FourFloats lastLow, lastHigh;
    };

    // Where each comb's values for the next n samples are: in its line, or in a copy when its
    // ring wraps inside the block.
    void findPlaces (int n) noexcept;
    // Puts the copies' new values into their lines, whose positions move on by n.
    void finishBlock (int n) noexcept;
    // The samples until the first ring wraps, from the lines' positions.
    void measureRoom() noexcept;

    std::vector<float> storage;
    std::array<Line, numCombs> lines;
    int shortest = 1;
    // Each comb's damping low-pass state, combs 0-3 and 4-7.
    FourFloats lastLow{}, lastHigh{};

    // Each comb's position in its line, kept up to date, so that a block no ring wraps in (nearly
    // every one of a host's short calls) works in the lines with no look at each comb; room is
    // how many samples that holds for.
    Places inLines{};
    int room = 1;

    // Where the block's values are: inLines, or copies for a block some ring wraps in.
    const Places* places = &inLines;
    Places wrapPlaces{};
    std::array<bool, numCombs> copied{};
    float copies[numCombs][maxBlock] = {};
};
