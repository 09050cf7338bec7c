#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Saved-state documents as the framework writes them: the magic "VC2!", the XML text's length as a
// little-endian 32-bit number, the single-line XML text, a 0 byte.
namespace StateDocument
{
    inline const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";

    std::vector<uint8_t> wrap (const std::string& xmlText);

    // The length field as written into bytes 4 … 7 of a document.
    uint32_t lengthField (const std::vector<uint8_t>& document);

    // The XML text between the length field and the final 0 byte.
    std::string xmlText (const std::vector<uint8_t>& document);

    std::string param (const std::string& id, const std::string& value);
} // namespace StateDocument
