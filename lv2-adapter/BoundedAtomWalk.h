#pragma once

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstdint>

namespace lv2_adapter
{
    // Walks what a host put on an atom port without trusting any size inside it: a sequence's
    // events and an object's properties are found with 64-bit arithmetic, each header and each
    // body checked to lie inside what is left of its container before it is read. LV2's own
    // iterators (lv2_atom_sequence_next, lv2_atom_object_get) add a claimed size to a pointer
    // in 32 bits and read whatever it lands on: a size near 2^32 wraps their step to nothing and
    // the loop never ends. Modular hosts route another plug-in's output here, so nothing in it
    // is trusted. Every step moves on by at least one header, so a walk takes time bounded by
    // the container's size. Never allocates; any thread.
    class BoundedAtomWalk
    {
    public:
        // Calls take(const LV2_Atom& eventBody) for each event of the sequence, in order. The
        // sequence's own size is the only bound there is: an event whose header or body runs
        // past it is not given, and neither is anything after it (an event's size is the only
        // way to find the next).
        template <typename Take> static void forEachEvent (const LV2_Atom_Sequence& sequence, Take&& take) noexcept
        {
            const uint64_t total = sequence.atom.size;
            if (total < sizeof (LV2_Atom_Sequence_Body))
                return;
            const auto* const body = reinterpret_cast<const uint8_t*> (&sequence.body);
            for (uint64_t offset = sizeof (LV2_Atom_Sequence_Body); total - offset >= sizeof (LV2_Atom_Event);)
            {
                const auto& event = *reinterpret_cast<const LV2_Atom_Event*> (body + offset);
                const uint64_t left = total - offset - sizeof (LV2_Atom_Event);
                if (event.body.size > left)
                    return;
                take (event.body);
                const auto step = sizeof (LV2_Atom_Event) + padded (event.body.size);
                if (step > total - offset)
                    return;
                offset += step;
            }
        }

        // Whether the atom is an object (of either object type given) whose properties each lie
        // wholly inside it. A malformed object is skipped as a whole: none of its properties is
        // taken, not even those before the fault.
        static bool isWellFormedObject (const LV2_Atom& atom, LV2_URID objectType, LV2_URID blankType) noexcept;

        // Calls take(LV2_URID key, const LV2_Atom& value) for each property of an object that
        // isWellFormedObject accepted; each value's body lies inside the object.
        template <typename Take> static void forEachProperty (const LV2_Atom_Object& object, Take&& take) noexcept
        {
            const auto* const body = reinterpret_cast<const uint8_t*> (&object.body);
            const uint64_t total = object.atom.size;
            for (uint64_t offset = sizeof (LV2_Atom_Object_Body); total - offset >= sizeof (LV2_Atom_Property_Body);)
            {
                const auto& property = *reinterpret_cast<const LV2_Atom_Property_Body*> (body + offset);
                take (property.key, property.value);
                offset += sizeof (LV2_Atom_Property_Body) + padded (property.value.size);
                if (offset > total)
                    return;
            }
        }

    private:
        // Atoms start on 8-byte boundaries; in 64 bits, so no 32-bit size wraps.
        static uint64_t padded (uint64_t size) noexcept { return (size + 7u) & ~uint64_t{7}; }
    };
} // namespace lv2_adapter
