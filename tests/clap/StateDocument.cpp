/*
 * Builds the byte envelope of a saved state around XML text, reads its length field and text back,
 * and builds one PARAM element. The readers work from byte positions only and never compare the
 * length field with the text they return.
 */
#include "StateDocument.h"

namespace StateDocument
{
    std::vector<uint8_t> wrap (const std::string& xmlText)
    {
        std::vector<uint8_t> document{'V', 'C', '2', '!'};
        const auto length = static_cast<uint32_t> (xmlText.size());
        // Lowest byte first: a text of 300 bytes (0x12C) gives 2C 01 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            document.push_back (static_cast<uint8_t> (length >> shift));
        document.insert (document.end(), xmlText.begin(), xmlText.end());
        document.push_back (0);
        return document;
    }

    uint32_t lengthField (const std::vector<uint8_t>& document)
    {
        uint32_t length = 0;
        // Reads only bytes that exist, so a document shorter than eight bytes yields the bytes it
        // has, with the missing high bytes left 0.
        for (size_t index = 0; index < 4 && 4 + index < document.size(); ++index)
            length |= static_cast<uint32_t> (document[4 + index]) << (8 * index);
        return length;
    }

    std::string xmlText (const std::vector<uint8_t>& document)
    {
        // Nine bytes is the smallest envelope, the one holding an empty text.
        if (document.size() < 9)
            return {};
        // Drops the first eight bytes and the last byte whatever they hold; the length field is
        // not consulted.
        return std::string (document.begin() + 8, document.end() - 1);
    }

    std::string param (const std::string& id, const std::string& value)
    {
        return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
    }
} // namespace StateDocument
