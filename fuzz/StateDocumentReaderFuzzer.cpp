// The state reader on its own, on arbitrary text: whatever it accepts stays within its limits,
// and JUCE's writer gives text that reads back to the same tree, so a document that loads
// also saves. Refusals are the common case; nothing may crash, hang or read out of bounds.

#include "FuzzCheck.h"
#include "state/HardenedXmlReader.h"
#include "state/StateDocumentReader.h"

#include <juce_core/juce_core.h>

namespace
{
    void requireWithinLimits (const juce::XmlElement& element, int& elements)
    {
        ++elements;
        fuzzRequire (elements <= HardenedXmlReader::mostElements,
                     "an accepted tree holds no more elements than allowed");
        fuzzRequire (element.getNumAttributes() <= HardenedXmlReader::mostAttributesPerElement,
                     "an accepted element holds no more attributes than allowed");
        for (int index = 0; index < element.getNumAttributes(); ++index)
            fuzzRequire (static_cast<size_t> (element.getAttributeValue (index).getNumBytesAsUTF8()) <=
                             HardenedXmlReader::mostAttributeValueBytes,
                         "an accepted value is no longer than allowed");
        fuzzRequire (!element.isTextElement(), "text is not kept");
        for (const auto* child : element.getChildIterator())
            requireWithinLimits (*child, elements);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto* text = reinterpret_cast<const char*> (data);
    const auto element = HardenedXmlReader::parse (text, size);
    const auto state = StateDocumentReader ("CorvaneState").readText (text, size);
    fuzzRequire (element != nullptr || !state.isValid(), "a state is read only from text the XML reader accepts");
    if (element == nullptr)
        return 0;

    int elements = 0;
    requireWithinLimits (*element, elements);

    // Escaping may make the text longer than a document may be ("'" becomes "&apos;").
    const auto written = element->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
    if (written.size() <= HardenedXmlReader::mostTextBytes)
    {
        const auto reread = HardenedXmlReader::parse (written.data(), written.size());
        fuzzRequire (reread != nullptr && reread->isEquivalentTo (element.get(), false),
                     "what JUCE writes of an accepted tree reads back to the same tree");
    }
    if (state.isValid())
        fuzzRequire (state.getType().toString().equalsIgnoreCase ("CorvaneState"), "a state's root is CorvaneState");
    return 0;
}
