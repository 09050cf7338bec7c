// The LV2 adapter's transport port on arbitrary atoms: the input is the body of the sequence a
// host hands over (its outer size the buffer's own, as a host guarantees), every size inside it
// arbitrary. Atom types and keys are the URIDs the play head maps first (1 … 15, in the order of
// Lv2TransportUrids), so inputs reach objects and properties. Nothing may read outside the
// buffer, hang, or give the engine a value it can't use.

#include "FuzzCheck.h"
#include "Lv2TransportUrids.h"

#include <BoundedAtomWalk.h>
#include <HostFeatures.h>
#include <TransportPlayHead.h>

#include <cmath>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    static Lv2TransportUrids urids;

    // Exactly the header and the input, so the sanitizer sees any read beyond.
    const auto bytes = sizeof (LV2_Atom) + size;
    const auto buffer = std::make_unique<uint64_t[]> ((bytes + 7) / 8);
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (buffer.get());
    sequence->atom.size = static_cast<uint32_t> (size);
    sequence->atom.type = urids.sequence();
    std::memcpy (&sequence->body, data, size);

    const auto* const begin = reinterpret_cast<const uint8_t*> (buffer.get());
    const auto* const end = begin + bytes;
    lv2_adapter::BoundedAtomWalk::forEachEvent (
        *sequence,
        [&] (const LV2_Atom& body)
        {
            const auto* at = reinterpret_cast<const uint8_t*> (&body);
            fuzzRequire (at >= begin && at + sizeof (LV2_Atom) + body.size <= end, "an event lies inside the sequence");
        });

    lv2_adapter::TransportPlayHead playHead (urids.features());
    playHead.read (sequence);
    playHead.advance (512, 48000.0);
    if (const auto position = playHead.getPosition())
    {
        if (const auto bpm = position->getBpm())
            fuzzRequire (std::isfinite (*bpm) && *bpm > 0.0, "a tempo is a positive number");
        if (const auto ppq = position->getPpqPosition())
            fuzzRequire (std::isfinite (*ppq), "a position is a number");
        if (const auto meter = position->getTimeSignature())
            fuzzRequire (meter->numerator >= 1 && meter->denominator >= 1, "a meter divides");
    }
    return 0;
}
