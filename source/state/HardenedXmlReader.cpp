#include "HardenedXmlReader.h"

#include <expat.h>

#include <cstring>
#include <vector>

namespace
{
    // The tree expat reports, built as it goes; refuses the document at the first thing
    // it does not take.
    class TreeBuilder
    {
    public:
        explicit TreeBuilder (XML_Parser parserToStop) : parser (parserToStop) {}

        std::unique_ptr<juce::XmlElement> takeRoot() { return refused ? nullptr : std::move (root); }

        static void XMLCALL startElement (void* builder, const XML_Char* name, const XML_Char** attributes)
        {
            static_cast<TreeBuilder*> (builder)->open (name, attributes);
        }

        static void XMLCALL endElement (void* builder, const XML_Char*)
        {
            static_cast<TreeBuilder*> (builder)->close();
        }

        // A DOCTYPE brings entities, external files and expansion: our documents never
        // have one, so its mere start ends the reading.
        static void XMLCALL startDoctype (void* builder, const XML_Char*, const XML_Char*, const XML_Char*, int)
        {
            static_cast<TreeBuilder*> (builder)->refuse();
        }

        // The XML declaration is not one; anything else is an instruction to some other
        // program that we would not follow.
        static void XMLCALL processingInstruction (void* builder, const XML_Char*, const XML_Char*)
        {
            static_cast<TreeBuilder*> (builder)->refuse();
        }

    private:
        void open (const XML_Char* name, const XML_Char** attributes)
        {
            if (++elements > HardenedXmlReader::mostElements)
                return refuse();

            auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
            // Pairs of name and value, ended by a null name; expat has refused repeated names.
            auto count = 0;
            for (auto* attribute = attributes; *attribute != nullptr; attribute += 2)
            {
                if (++count > HardenedXmlReader::mostAttributesPerElement ||
                    ++attributesInDocument > HardenedXmlReader::mostAttributes ||
                    std::strlen (attribute[1]) > HardenedXmlReader::mostAttributeValueBytes)
                    return refuse();
                element->setAttribute (juce::String::fromUTF8 (attribute[0]), juce::String::fromUTF8 (attribute[1]));
            }

            auto* added = element.get();
            if (openElements.empty())
                root = std::move (element);
            else
                openElements.back()->addChildElement (element.release());
            openElements.push_back (added);
        }

        // Expat still reports the end of an element it was stopped in the start of, and that
        // element was never opened here.
        void close()
        {
            if (!refused && !openElements.empty())
                openElements.pop_back();
        }

        void refuse()
        {
            refused = true;
            XML_StopParser (parser, XML_FALSE);
        }

        XML_Parser parser;
        std::unique_ptr<juce::XmlElement> root;
        // The elements not yet closed, innermost last; owned by root.
        std::vector<juce::XmlElement*> openElements;
        int elements = 0;
        int attributesInDocument = 0;
        bool refused = false;
    };

    struct ParserDeleter
    {
        void operator() (XML_Parser parser) const { XML_ParserFree (parser); }
    };
} // namespace

std::unique_ptr<juce::XmlElement> HardenedXmlReader::parse (const char* text, size_t length)
{
    if (text == nullptr || length > mostTextBytes)
        return nullptr;

    // Naming the encoding overrides the document's own declaration: every document is read
    // as UTF-8, as our writer writes it and as the rest of the plug-in reads texts.
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));
    if (parser == nullptr)
        return nullptr;

    TreeBuilder builder (parser.get());
    XML_SetUserData (parser.get(), &builder);
    XML_SetElementHandler (parser.get(), TreeBuilder::startElement, TreeBuilder::endElement);
    XML_SetStartDoctypeDeclHandler (parser.get(), TreeBuilder::startDoctype);
    XML_SetProcessingInstructionHandler (parser.get(), TreeBuilder::processingInstruction);

    // One call with the whole text: a document is never read in pieces, so nothing is
    // deferred and reparsed.
    if (XML_Parse (parser.get(), text, static_cast<int> (length), XML_TRUE) != XML_STATUS_OK)
        return nullptr;
    return builder.takeRoot();
}
