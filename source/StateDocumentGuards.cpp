#include "StateDocumentGuards.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace StateDocumentGuards
{
    namespace
    {
        // The position after the first occurrence of `end` at or after `from`, or `size`.
        int skipPast (const char* text, int size, int from, const char* end)
        {
            const auto length = static_cast<int> (std::strlen (end));
            for (auto i = from; i + length <= size; ++i)
                if (std::memcmp (text + i, end, static_cast<size_t> (length)) == 0)
                    return i + length;
            return size;
        }
    } // namespace

    bool nestsShallowly (const void* data, int sizeInBytes)
    {
        const auto* text = static_cast<const char*> (data);
        int depth = 0;
        for (int i = 0; i < sizeInBytes; ++i)
        {
            if (text[i] != '<' || i + 1 >= sizeInBytes)
                continue;

            const auto next = text[i + 1];
            if (next == '/')
            {
                depth = std::max (0, depth - 1);
                i = skipPast (text, sizeInBytes, i, ">") - 1;
            }
            else if (std::strncmp (text + i, "<!--", static_cast<size_t> (std::min (4, sizeInBytes - i))) == 0)
                i = skipPast (text, sizeInBytes, i, "-->") - 1;
            else if (std::strncmp (text + i, "<![CDATA[", static_cast<size_t> (std::min (9, sizeInBytes - i))) == 0)
                i = skipPast (text, sizeInBytes, i, "]]>") - 1;
            else if (next == '?' || next == '!')
                i = skipPast (text, sizeInBytes, i, ">") - 1;
            else
            {
                // An opening tag: to its '>', over quoted attribute values, which may
                // hold '>' and "/>". Only a tag not closed by "/>" nests.
                auto j = i + 1;
                char quote = 0;
                for (; j < sizeInBytes; ++j)
                {
                    if (quote != 0)
                        quote = text[j] == quote ? 0 : quote;
                    else if (text[j] == '"' || text[j] == '\'')
                        quote = text[j];
                    else if (text[j] == '>')
                        break;
                }
                const auto selfClosing = j < sizeInBytes && text[j - 1] == '/';
                if (!selfClosing && ++depth > deepestNesting)
                    return false;
                i = j;
            }
        }
        return true;
    }

    void readNaNValuesAsZero (juce::ValueTree& state)
    {
        static const juce::Identifier value{"value"};
        for (auto child : state)
            if (child.hasProperty (value) && std::isnan (static_cast<double> (child.getProperty (value))))
                child.setProperty (value, 0.0, nullptr);
    }
} // namespace StateDocumentGuards
