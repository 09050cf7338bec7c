/*
 * Checks that every property of an object lies inside it, so that forEachProperty can later walk
 * the object without bounds checks of its own.
 */
#include "BoundedAtomWalk.h"

namespace lv2_adapter
{
    bool BoundedAtomWalk::isWellFormedObject (const LV2_Atom& atom, LV2_URID objectType, LV2_URID blankType) noexcept
    {
        if ((atom.type != objectType && atom.type != blankType) || atom.size < sizeof (LV2_Atom_Object_Body))
            return false;
        const auto* const body = reinterpret_cast<const uint8_t*> (&atom + 1);
        const uint64_t total = atom.size;
        uint64_t offset = sizeof (LV2_Atom_Object_Body);
        while (offset < total)
        {
            const auto left = total - offset;
            if (left < sizeof (LV2_Atom_Property_Body))
                return false;
            const auto& property = *reinterpret_cast<const LV2_Atom_Property_Body*> (body + offset);
            const uint64_t valueSize = property.value.size;
            // This cannot underflow: left was just shown to hold the header.
            if (valueSize > left - sizeof (LV2_Atom_Property_Body))
                return false;
            // The last property's padding may lie beyond the object, as LV2's forge writes it.
            const auto step = sizeof (LV2_Atom_Property_Body) + padded (valueSize);
            // For example, with total 36 and offset 8, left is 28. A 12-byte value fits (12 ≤ 12),
            // and its step of 16 + 16 = 32 reaches past 28, so this is the last property, and its
            // 4 padding bytes lie beyond the object.
            if (step >= left)
                return true;
            offset += step;
        }
        return true;
    }
} // namespace lv2_adapter
