// corvane-fuzz-seeds <folder>: the fuzzers' seed corpora, made from what the plug-in itself
// produces (its saved states, its parameter texts) and a few host scripts, written to
// <folder>/<fuzzer>/ in the layout each fuzzer reads.

#include "FuzzInput.h"
#include "HostScriptSteps.h"
#include "InProcessCorvane.h"
#include "Lv2TransportUrids.h"
#include "JucePrivateDataTrailer.h"
#include "PluginProcessor.h"
#include "presets/FactoryBank.h"
#include "presets/PresetDocument.h"
#include "state/StateDocumentReader.h"

#include <clap/ext/params.h>
#include <lv2/atom/forge.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    class SeedFolder
    {
    public:
        SeedFolder (const std::filesystem::path& root, const std::string& fuzzer) : folder (root / fuzzer)
        {
            std::filesystem::create_directories (folder);
        }

        void write (const Bytes& bytes) { write ("seed-" + std::to_string (next++), bytes); }

        void write (const std::string& name, const Bytes& bytes)
        {
            const auto path = folder / name;
            std::ofstream file (path, std::ios::binary);
            file.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
            if (!file)
                throw std::runtime_error ("cannot write " + path.string());
        }

    private:
        std::filesystem::path folder;
        int next = 0;
    };

    Bytes bytesOf (const juce::MemoryBlock& block)
    {
        const auto* data = static_cast<const uint8_t*> (block.getData());
        return {data, data + block.getSize()};
    }

    Bytes bytesOf (const juce::String& text)
    {
        const auto utf8 = text.toStdString();
        return {utf8.begin(), utf8.end()};
    }

    Bytes savedState (CorvaneProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return bytesOf (state);
    }

    // The fresh state, every parameter at each end and in the middle, the document as plain
    // XML, with an edited value, cut short, and nothing.
    std::vector<Bytes> processorStates()
    {
        std::vector<Bytes> states;
        CorvaneProcessor fresh;
        states.push_back (savedState (fresh));

        for (const auto normalised : {0.0f, 1.0f, 0.5f})
        {
            CorvaneProcessor moved;
            for (auto* parameter : moved.getParameters())
                parameter->setValueNotifyingHost (normalised);
            states.push_back (savedState (moved));
        }

        const auto xml = fresh.parameters.copyState().createXml();
        states.push_back (bytesOf (xml->toString()));
        states.push_back (bytesOf (xml->toString().replace ("value=\"0.25\"", "value=\"7e38\"")));

        auto edited = fresh.parameters.copyState();
        edited.getChild (0).setProperty ("value", "nan", nullptr);
        edited.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "delay", nullptr), nullptr);
        juce::MemoryBlock editedState;
        juce::AudioProcessor::copyXmlToBinary (*edited.createXml(), editedState);
        states.push_back (bytesOf (editedState));

        auto cut = states.front();
        cut.resize (cut.size() / 2);
        states.push_back (cut);
        states.push_back ({});
        return states;
    }

    Bytes binary (const std::string& xml)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356); // "VC2!", JUCE's mark of a binary XML document
        out.writeInt (static_cast<int> (xml.size()));
        out.write (xml.data(), xml.size());
        out.flush();
        return bytesOf (block);
    }

    std::string repeated (const std::string& piece, int times)
    {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    }

    // XML's rarer constructs around our document, each once: what a reader must refuse (a
    // DOCTYPE and all it brings, instructions, undeclared entities, too much of anything) and
    // what it must read (the predefined entities, character references, CDATA, comments).
    std::vector<std::pair<std::string, std::string>> xmlConstructs()
    {
        const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";
        const auto root = [] (const std::string& attributes, const std::string& inside = "")
        { return "<CorvaneState stateVersion=\"1\"" + attributes + ">" + inside + "</CorvaneState>"; };
        const std::string param = R"(<PARAM id="filter" value="&a;"/>)";
        std::string attributes;
        for (int i = 0; i < 300; ++i)
            attributes += " a" + std::to_string (i) + "=\"1\"";

        return {
            {"dtd-entity-expanding-into-itself",
             declaration + R"(<!DOCTYPE CorvaneState [<!ENTITY a "&xa;">]>)" + root ("", param)},
            {"dtd-internal-entity", declaration + R"(<!DOCTYPE CorvaneState [<!ENTITY a "0.5">]>)" + root ("", param)},
            {"dtd-external-entity",
             declaration + R"(<!DOCTYPE CorvaneState [<!ENTITY a SYSTEM "file:///dev/zero">]>)" + root ("", param)},
            {"dtd-parameter-entity",
             declaration + R"(<!DOCTYPE CorvaneState [<!ENTITY % p "<!ENTITY a 'x'>"> %p;]>)" + root ("", param)},
            {"dtd-external", declaration + R"(<!DOCTYPE CorvaneState SYSTEM "corvane.dtd">)" + root ("")},
            {"dtd-declarations",
             declaration +
                 R"(<!DOCTYPE CorvaneState [<!ELEMENT CorvaneState ANY><!ATTLIST PARAM id ID #REQUIRED>)"
                 R"(<!NOTATION n SYSTEM "n"><!ENTITY u SYSTEM "u" NDATA n>]>)" +
                 root ("")},
            {"dtd-billion-laughs",
             declaration +
                 R"(<!DOCTYPE CorvaneState [<!ENTITY b "bbbbbbbb"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;">)"
                 R"(<!ENTITY a "&c;&c;&c;&c;&c;&c;&c;&c;">]>)" +
                 root ("", param)},
            {"undeclared-entity", declaration + root ("", param)},
            {"predefined-entities-and-references",
             declaration + root (R"( note="&lt;&gt;&amp;&quot;&apos;&#65;&#x1F3B5;&#10;")")},
            {"cdata-comments-text", declaration + root ("", "<!-- a -->text<![CDATA[<PARAM id=\"delay\"/>]]>"
                                                            R"(<PARAM id="delay" value="0.5"/>)")},
            {"instruction-after-declaration", declaration + "<?target data?>" + root ("")},
            {"instruction-inside", declaration + root ("", "<?target data?>")},
            {"latin1-declared", R"(<?xml version="1.0" encoding="ISO-8859-1"?>)" + root (" note=\"\xC3\xA9\"")},
            {"byte-order-mark", "\xEF\xBB\xBF" + declaration + root ("")},
            {"namespaces-and-base64",
             declaration + root (R"( xmlns:x="urn:x" x:note="1" base64:blob="AAECAw==")", "<x:Extra/>")},
            {"many-attributes", declaration + root (attributes)},
            {"deep-nesting", declaration + root ("", repeated ("<a>", 300) + repeated ("</a>", 300))},
            {"attribute-twice", declaration + root (R"( a="1" a="2")")},
        };
    }

    // Documents that once broke the reader, kept as seeds so that every run tries them first.
    std::vector<std::pair<std::string, Bytes>> foundStates()
    {
        return {
            {"found-delay-value-nan", binary (R"(<?xml version="1.0" encoding="UTF-8"?><CorvaneState stateVersion="1">)"
                                              R"(<PARAM id="delay" value="nan"/></CorvaneState>)")},
            // Lead bytes of two-byte UTF-8 sequences with no continuation bytes after them.
            {"found-xml-header-invalid-utf8", binary ("<?\xdf\xdf\xdf\xdf\xdf\xdf\xff\xff\xff\xff\xff?>")},
            // Lead bytes of three-byte sequences inside a processing instruction: JUCE's reader never returns.
            {"found-instruction-invalid-utf8-hangs", binary ("<C><?\xe6\xe6\xe6\xe6\xe6?>")},
            // Plain ASCII on which JUCE's reader runs for minutes, or for ever.
            {"found-ascii-document-hangs",
             binary ("  <?xml versiing=\"UTF~-3\"?> <CorvaneState stateVersion=\"1\">PA<Ri=dAM \"delay\" "
                     "value=\"1.0<f[CDATA[PAR:MVC2!     0 id=\"delayTim <?xml versiin" +
                     std::string (25, '\f') + "g=\"UTF-8\"?> Stve \"alu  `@   ate")},
            // An id given twice, the first with its value attribute twice: the second save differs
            // from the first.
            {"found-duplicate-id-and-value",
             binary (R"(<CorvaneState><PARAM id="delay" value="x" value="0.25"/><PARAM id="delay"/></CorvaneState>)")},
        };
    }

    void writeProcessorStateSeeds (const std::filesystem::path& root)
    {
        SeedFolder folder (root, "processor_state_fuzzer");
        for (const auto& state : processorStates())
            folder.write (state);
        for (const auto& [name, state] : foundStates())
            folder.write (name, state);
        for (const auto& [name, text] : xmlConstructs())
            folder.write (name, binary (text));
    }

    // The body of a transport sequence: positions as hosts forge them, and the constructs a
    // patchbay may pass on (sizes that wrap a 32-bit step, properties past their object's end,
    // an event longer than its sequence, an object inside an object).
    void writeLv2TransportAtomSeeds (const std::filesystem::path& root)
    {
        SeedFolder folder (root, "lv2_transport_atom_fuzzer");
        Lv2TransportUrids urids;
        const auto forged = [&] (bool blank, int properties)
        {
            std::array<uint64_t, 64> buffer{};
            LV2_Atom_Forge forge;
            lv2_atom_forge_init (&forge, urids.mapFeatureData());
            lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (buffer.data()), sizeof buffer);
            LV2_Atom_Forge_Frame sequence, object;
            lv2_atom_forge_sequence_head (&forge, &sequence, 0);
            lv2_atom_forge_frame_time (&forge, 0);
            if (blank)
                lv2_atom_forge_object (&forge, &object, 0, urids.map (nullptr, LV2_TIME__Position));
            else
                lv2_atom_forge_object (&forge, &object, 1, urids.map (nullptr, LV2_TIME__Position));
            const std::pair<const char*, double> keys[] = {
                {LV2_TIME__beatsPerMinute, 120.0}, {LV2_TIME__speed, 1.0},    {LV2_TIME__frame, 4800.0},
                {LV2_TIME__beatsPerBar, 7.0},      {LV2_TIME__beatUnit, 8.0}, {LV2_TIME__bar, 3.0},
                {LV2_TIME__barBeat, 2.5},
            };
            for (int index = 0; index < properties; ++index)
            {
                lv2_atom_forge_key (&forge, urids.map (nullptr, keys[index].first));
                if (index % 3 == 0)
                    lv2_atom_forge_double (&forge, keys[index].second);
                else if (index % 3 == 1)
                    lv2_atom_forge_float (&forge, static_cast<float> (keys[index].second));
                else
                    lv2_atom_forge_long (&forge, static_cast<int64_t> (keys[index].second));
            }
            lv2_atom_forge_pop (&forge, &object);
            lv2_atom_forge_pop (&forge, &sequence);
            const auto* bytes = reinterpret_cast<const uint8_t*> (buffer.data());
            const auto* atom = reinterpret_cast<const LV2_Atom*> (bytes);
            return Bytes (bytes + sizeof (LV2_Atom), bytes + sizeof (LV2_Atom) + atom->size);
        };
        const auto patched = [] (Bytes bytes, size_t offset, uint32_t value)
        {
            if (offset + sizeof value <= bytes.size())
                std::memcpy (bytes.data() + offset, &value, sizeof value);
            return bytes;
        };
        // Offsets in a sequence's body: the event's body header at 16, the object's body at 24,
        // its first property's value header at 32 + 8.
        const auto position = forged (false, 7);
        folder.write ("position", position);
        folder.write ("blank-position", forged (true, 7));
        folder.write ("tempo-only", forged (false, 1));
        folder.write ("value-wraps-step", patched (position, 40, 0xFFFFFFF0u));
        folder.write ("value-past-object", patched (position, 40, 200));
        folder.write ("object-cut-short", patched (position, 16, 20));
        folder.write ("event-past-sequence", patched (position, 16, 0xFFFFFFF8u));
        folder.write ("object-in-object", patched (position, 44, urids.map (nullptr, LV2_ATOM__Object)));
        Bytes twice = position;
        twice.insert (twice.end(), position.begin() + 8, position.end());
        folder.write ("two-positions", twice);
    }

    // A selector byte (0: the adapter's chunk, 1: the earlier wrapper's base64 text, 2: its
    // program number, 3: the chunk's key with a wrong type), then the value.
    void writeLv2StateChunkSeeds (const std::filesystem::path& root)
    {
        SeedFolder folder (root, "lv2_state_chunk_fuzzer");
        const auto selected = [] (uint8_t selector, Bytes value)
        {
            value.insert (value.begin(), selector);
            return value;
        };
        for (const auto& state : processorStates())
        {
            folder.write (selected (0, state));
            juce::MemoryBlock block (state.data(), state.size());
            auto text = bytesOf (block.toBase64Encoding());
            text.push_back (0);
            folder.write (selected (1, text));
            folder.write (selected (3, state));
        }
        for (const int32_t program : {0, 3, -1, 1 << 30})
        {
            Bytes value (sizeof program);
            std::memcpy (value.data(), &program, sizeof program);
            folder.write (selected (2, value));
        }
    }

    // The reader takes the XML text alone.
    void writeStateDocumentReaderSeeds (const std::filesystem::path& root)
    {
        SeedFolder folder (root, "state_document_reader_fuzzer");
        CorvaneProcessor fresh;
        folder.write (bytesOf (fresh.parameters.copyState().createXml()->toString()));
        for (const auto& [name, text] : xmlConstructs())
            folder.write (name, Bytes (text.begin(), text.end()));
    }

    // The factory bank as preset files, a preset with all its metadata, and the XML constructs
    // inside a preset's state.
    void writePresetDocumentSeeds (const std::filesystem::path& root)
    {
        SeedFolder folder (root, "preset_document_fuzzer");
        for (const auto& factory : FactoryBank::presets())
        {
            const auto state = FactoryBank::stateOf (factory);
            PresetDocument preset;
            preset.name = factory.name;
            preset.description = factory.description;
            preset.tags.addTokens (factory.tags, ",", "");
            preset.creator = "Halvorn";
            preset.state = StateDocumentReader ("CorvaneState").readBinary (state.getData(), state.getSize());
            folder.write (bytesOf (preset.toText()));
        }
        // The state's root wrapped in a preset's, whatever comes before it left in front.
        for (auto [name, text] : xmlConstructs())
        {
            const auto stateStart = text.find ("<CorvaneState");
            if (stateStart == std::string::npos)
                continue;
            text.insert (stateStart, R"(<CorvanePreset presetVersion="1" name="x" tags="a,b">)");
            text += "</CorvanePreset>";
            folder.write (name, Bytes (text.begin(), text.end()));
        }
        // Names typed or pasted: three bytes a character. ESC and a bell, a tab, a surrogate,
        // U+FFFE and U+FFFF, characters beyond the basic plane, markup's own characters.
        const std::pair<const char*, std::vector<uint32_t>> typedNames[] = {
            {"typed-escape", {'N', 0x1b, '[', '2', 'J', 0x07}}, {"typed-tab-and-breaks", {'a', '\t', '\n', '\r', 'b'}},
            {"typed-surrogate", {'x', 0xd800, 0xdfff, 'y'}},    {"typed-non-characters", {0xfffe, 0xffff, 0x10ffff}},
            {"typed-markup", {'<', '&', '"', '>', 0x1f3b8}},
        };
        for (const auto& [name, characters] : typedNames)
        {
            Bytes bytes;
            for (const auto character : characters)
                bytes.insert (bytes.end(), {static_cast<uint8_t> (character >> 16),
                                            static_cast<uint8_t> (character >> 8), static_cast<uint8_t> (character)});
            folder.write (name, bytes);
        }
    }

    // The saved states behind stream scripts: honest, in short reads, cut short, failing.
    void writeClapStateStreamSeeds (const std::filesystem::path& root)
    {
        SeedFolder folder (root, "clap_state_stream_fuzzer");
        const std::vector<Bytes> scripts{{0},       {3, 0x10, 0x20, 0xf4}, {2, 0x05, 0xf0}, {1, 0xf1},
                                         {1, 0xf3}, {4, 0, 0, 0, 0}};
        const auto states = processorStates();
        for (const auto& script : scripts)
            folder.write (FuzzInputWriter().raw (script).raw (states.front()).written());
        for (const auto& state : states)
            folder.write (FuzzInputWriter().byte (1).byte (0x3f).raw (state).written());
        for (const auto& [name, state] : foundStates())
            folder.write (name, FuzzInputWriter().byte (0).raw (state).written());
        for (const auto& [name, text] : xmlConstructs())
            folder.write (name, FuzzInputWriter().byte (0).raw (binary (text)).written());
    }

    Bytes withTrailer (const Bytes& document, bool bypassed)
    {
        juce::MemoryBlock state (document.data(), document.size());
        vst3_adapter::JucePrivateDataTrailer::append (state, bypassed);
        return bytesOf (state);
    }

    // The trailer's length field: the eight bytes before its closing name.
    constexpr size_t trailerNameBytes = 15;
    constexpr size_t lengthFieldFromEnd = trailerNameBytes + 8;

    Bytes withTrailerLength (Bytes state, uint64_t length)
    {
        for (size_t i = 0; i < 8; ++i)
            state[state.size() - lengthFieldFromEnd + i] = static_cast<uint8_t> (length >> (8 * i));
        return state;
    }

    // The VST3 component's states: the one JUCE's VST3 wrapper saved (tests/formats/fixtures),
    // with its trailer's length lying every way a hostile file can, the 31-byte state that took
    // hosts down through that wrapper, the trailer alone or cut, and the processor's own states
    // and the XML constructs, each with the trailer and without.
    void writeVst3ComponentStateSeeds (const std::filesystem::path& root)
    {
        SeedFolder folder (root, "vst3_component_state_fuzzer");
        std::ifstream file (CORVANE_VST3_FIXTURES "/juce-wrapper-component-state.bin", std::ios::binary);
        const Bytes saved{std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>()};
        if (saved.size() <= lengthFieldFromEnd)
            throw std::runtime_error ("the VST3 state JUCE's wrapper saved is missing");
        folder.write ("juce-wrapper-state", saved);

        uint64_t treeLength = 0;
        for (size_t i = 0; i < 8; ++i)
            treeLength |= static_cast<uint64_t> (saved[saved.size() - lengthFieldFromEnd + i]) << (8 * i);
        const std::pair<const char*, uint64_t> lies[] = {
            {"longer-by-one", treeLength + 1},    {"shorter-by-one", treeLength - 1},
            {"whole-state", saved.size()},        {"zero", 0},
            {"two-to-the-63", uint64_t{1} << 63}, {"minus-one", ~uint64_t{0}},
            {"minus-tree", ~treeLength + 1},      {"sixteen-mebi", 16777216},
        };
        for (const auto& [name, length] : lies)
            folder.write (std::string ("juce-wrapper-trailer-length-") + name, withTrailerLength (saved, length));

        Bytes thirtyOneBytes (8, 0);
        for (size_t i = 0; i < 8; ++i)
            thirtyOneBytes.push_back (static_cast<uint8_t> (uint64_t{16777216} >> (8 * i)));
        const std::string trailerName = "JUCEPrivateData";
        thirtyOneBytes.insert (thirtyOneBytes.end(), trailerName.begin(), trailerName.end());
        folder.write ("trailer-claiming-16-mebi-in-31-bytes", thirtyOneBytes);
        folder.write ("trailer-name-alone", Bytes (trailerName.begin(), trailerName.end()));
        auto treeCut = saved;
        treeCut.erase (treeCut.end() - static_cast<std::ptrdiff_t> (lengthFieldFromEnd) - 3);
        folder.write ("juce-wrapper-tree-lost-a-byte", treeCut);
        const auto documentSize = saved.size() - lengthFieldFromEnd - 8 - static_cast<size_t> (treeLength);
        folder.write ("juce-wrapper-document-alone",
                      Bytes (saved.begin(), saved.begin() + static_cast<std::ptrdiff_t> (documentSize)));
        folder.write ("juce-wrapper-trailer-alone",
                      Bytes (saved.begin() + static_cast<std::ptrdiff_t> (documentSize), saved.end()));

        for (const auto& state : processorStates())
        {
            folder.write (state);
            folder.write (withTrailer (state, false));
            folder.write (withTrailer (state, true));
        }
        for (const auto& [name, state] : foundStates())
            folder.write (name, withTrailer (state, true));
        for (const auto& [name, text] : xmlConstructs())
        {
            folder.write (name, binary (text));
            folder.write (name + "-with-trailer", withTrailer (binary (text), false));
        }
    }

    // Every parameter's texts at its ends, its default and between, each read back, and each
    // value shown in displays of several sizes.
    void writeParameterTextSeeds (const std::filesystem::path& root, const InProcessCorvane& plugin)
    {
        SeedFolder folder (root, "parameter_text_fuzzer");
        const auto* params = plugin.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
        const auto* instance = plugin.clapPlugin();
        for (uint32_t index = 0; index < params->count (instance); ++index)
        {
            clap_param_info_t info{};
            params->get_info (instance, index, &info);
            const auto span = info.max_value - info.min_value;
            for (const auto value : {info.min_value, info.max_value, info.default_value, info.min_value + 0.3 * span,
                                     info.min_value + 0.5 * span})
            {
                for (const auto size : {255, 16, 1, 0})
                    folder.write (FuzzInputWriter()
                                      .byte (static_cast<uint8_t> (index))
                                      .byte (0)
                                      .number (value)
                                      .byte (static_cast<uint8_t> (size))
                                      .written());

                char text[256] = {};
                if (params->value_to_text (instance, info.id, value, text, sizeof text))
                    folder.write (FuzzInputWriter()
                                      .byte (static_cast<uint8_t> (index))
                                      .byte (1)
                                      .raw (Bytes (text, text + std::strlen (text)))
                                      .written());
            }

            // Texts that are not UTF-8, as a host with another encoding may send; a lone 0xfa
            // once made the filter's reader run past the end of the text.
            for (const auto& [name, text] : {std::pair{"found-lead-byte-fa", Bytes{0xfa}},
                                             std::pair{"lone-lead-bytes", Bytes{'H', 'P', ' ', 0xdf, 0xe2, 0x82}}})
                folder.write (name + std::string ("-") + std::to_string (index),
                              FuzzInputWriter().byte (static_cast<uint8_t> (index)).byte (1).raw (text).written());
        }
    }

    // Scripts in HostScriptFuzzer's layout: a stereo session with automation and a tempo, the
    // same in place, and a switch to mono between activations.
    void writeHostScriptSeeds (const std::filesystem::path& root)
    {
        using namespace HostScriptStep;
        const auto block = [] (FuzzInputWriter& script, uint8_t layout, uint16_t frames, uint8_t pattern)
        { script.byte (process).byte (layout).u16 (frames).byte (pattern).byte (40); };
        const auto value = [] (FuzzInputWriter& script, uint8_t parameter, double to, uint16_t time)
        { script.byte (addEvent).byte (0).byte (parameter).number (to).u16 (time).byte (0); };

        SeedFolder folder (root, "host_script_fuzzer");
        for (const auto layout : {uint8_t{4}, uint8_t{5}})
        {
            FuzzInputWriter script;
            script.byte (activate).byte (1).byte (32).byte (startProcessing);
            script.byte (setTransport).byte (2).number (96.0);
            value (script, 0, 0.8, 0);
            value (script, 2, 0.7, 100);
            value (script, 3, 3.0, 200);
            value (script, 4, 0.5, 300);
            block (script, layout, 512, 1);
            block (script, layout, 2048, 1);
            script.byte (setTransport).byte (2).special (7);
            block (script, layout, 300, 4);
            script.byte (stopProcessing).byte (flush).byte (1).byte (saveAndLoad).byte (7).byte (0).byte (0).byte (0);
            script.byte (mainThreadCallback).byte (reset).byte (deactivate);
            folder.write (script.written());
        }

        FuzzInputWriter mono;
        mono.byte (configurePorts)
            .byte (2)
            .byte (1)
            .byte (0)
            .byte (1)
            .byte (2)
            .byte (0)
            .byte (0)
            .byte (1)
            .byte (2)
            .byte (1);
        mono.byte (activate).byte (0).byte (16).byte (startProcessing);
        block (mono, 2, 256, 2);
        mono.raw (Bytes (256, 0x55));
        block (mono, 4, 256, 1);
        folder.write (mono.written());

        // Activated at 1 Hz (the eighth of the script's rates): the reverb's shortest filters get
        // no samples at all and the first block reads past them.
        FuzzInputWriter slowest;
        slowest.byte (activate).byte (7).byte (32).byte (startProcessing);
        block (slowest, 4, 64, 1);
        folder.write ("found-activate-at-1-hz", slowest.written());
    }
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: corvane-fuzz-seeds <folder>\n");
        return 2;
    }

    // Also brings JUCE up for the processors made here.
    const auto plugin = InProcessCorvane::create();
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "the plug-in could not be created\n");
        return 1;
    }

    const std::filesystem::path root (argv[1]);
    writeStateDocumentReaderSeeds (root);
    writePresetDocumentSeeds (root);
    writeProcessorStateSeeds (root);
    writeClapStateStreamSeeds (root);
    writeParameterTextSeeds (root, *plugin);
    writeHostScriptSeeds (root);
    writeLv2TransportAtomSeeds (root);
    writeLv2StateChunkSeeds (root);
    writeVst3ComponentStateSeeds (root);
    return 0;
}
