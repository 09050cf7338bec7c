/*
 * Writes Turtle text to a file through serd. The constructor opens the file, creates a serd
 * environment and writer, and declares a fixed set of prefixes. add writes single statements, and
 * begin and end bracket nested anonymous nodes, which are tracked on a stack. Any failure clears
 * the good flag, after which every later statement is skipped, so callers check only the result of
 * finish. finish releases the writer, the environment and the file. The destructor also runs it,
 * and a second call finds everything released and returns the same good value.
 */
#include "TurtleDocument.h"

#include <serd/serd.h>

#include <cmath>
#include <cstdlib>

namespace lv2_adapter
{
    namespace
    {
        // Declared at the top of every document. Curies are passed to serd as given, so each one a
        // caller writes needs one of these names as its prefix.
        const std::pair<const char*, const char*> prefixes[] = {
            {"atom", "http://lv2plug.in/ns/ext/atom#"},
            {"bufsz", "http://lv2plug.in/ns/ext/buf-size#"},
            {"doap", "http://usefulinc.com/ns/doap#"},
            {"foaf", "http://xmlns.com/foaf/0.1/"},
            {"lv2", "http://lv2plug.in/ns/lv2core#"},
            {"opts", "http://lv2plug.in/ns/ext/options#"},
            {"pg", "http://lv2plug.in/ns/ext/port-groups#"},
            {"pprops", "http://lv2plug.in/ns/ext/port-props#"},
            {"pset", "http://lv2plug.in/ns/ext/presets#"},
            {"rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#"},
            {"rdfs", "http://www.w3.org/2000/01/rdf-schema#"},
            {"state", "http://lv2plug.in/ns/ext/state#"},
            {"time", "http://lv2plug.in/ns/ext/time#"},
            {"ui", "http://lv2plug.in/ns/extensions/ui#"},
            {"units", "http://lv2plug.in/ns/extensions/units#"},
            {"urid", "http://lv2plug.in/ns/ext/urid#"},
            {"xsd", "http://www.w3.org/2001/XMLSchema#"},
        };

        const char* const rdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";

        const uint8_t* bytes (const std::string& text) { return reinterpret_cast<const uint8_t*> (text.c_str()); }

        // Integer, decimal, base64 and text terms all fall to the default and become literals;
        // datatypeOf is what tells them apart.
        SerdType typeOf (TurtleDocument::Term::Kind kind)
        {
            switch (kind)
            {
                case TurtleDocument::Term::Kind::uri:
                    return SERD_URI;
                case TurtleDocument::Term::Kind::curie:
                    return SERD_CURIE;
                case TurtleDocument::Term::Kind::anonymous:
                    return SERD_BLANK;
                default:
                    return SERD_LITERAL;
            }
        }

        // Null for text and for node kinds, so a plain string literal is written without a
        // datatype.
        const char* datatypeOf (TurtleDocument::Term::Kind kind)
        {
            switch (kind)
            {
                case TurtleDocument::Term::Kind::integer:
                    return "http://www.w3.org/2001/XMLSchema#integer";
                case TurtleDocument::Term::Kind::decimal:
                    return "http://www.w3.org/2001/XMLSchema#decimal";
                case TurtleDocument::Term::Kind::base64:
                    return "http://www.w3.org/2001/XMLSchema#base64Binary";
                default:
                    return nullptr;
            }
        }
    } // namespace

    // Tries one to nine digits after the point and stops at the first text that reads back as the
    // same float. For 0.25, one digit gives 0.2, which fails, and two digits give 0.25, which
    // matches. A value too small to show within nine places ends up as nine zeros, which the
    // trimming below reduces to 0.0.
    TurtleDocument::Term TurtleDocument::decimal (float value)
    {
        std::string text;
        char buffer[64];
        for (int digits = 1; digits <= 9; ++digits)
        {
            std::snprintf (buffer, sizeof buffer, "%.*f", digits, static_cast<double> (value));
            if (std::strtof (buffer, nullptr) == value)
                break;
        }
        text = buffer;
        // Trailing zeros say nothing, but a decimal keeps one digit after its point.
        while (text.size() > 2 && text.back() == '0' && text[text.size() - 2] != '.')
            text.pop_back();
        // Negative zero, and a small negative value printed as zero, are both written as 0.0.
        if (text == "-0.0")
            text = "0.0";
        return {Term::Kind::decimal, text};
    }

    // If the file cannot be opened, no environment or writer is created. The && in the loop stops
    // serd_writer_set_prefix from being called once good is false, which includes the case of a
    // null writer.
    TurtleDocument::TurtleDocument (const std::string& path)
    {
        file = std::fopen (path.c_str(), "w");
        if (file == nullptr)
            return;
        env = serd_env_new (nullptr);
        writer = serd_writer_new (SERD_TURTLE, static_cast<SerdStyle> (SERD_STYLE_ABBREVIATED | SERD_STYLE_CURIED), env,
                                  nullptr, serd_file_sink, file);
        good = env != nullptr && writer != nullptr;
        for (const auto& [name, namespaceUri] : prefixes)
        {
            const auto nameNode = serd_node_from_string (SERD_LITERAL, reinterpret_cast<const uint8_t*> (name));
            const auto uriNode = serd_node_from_string (SERD_URI, reinterpret_cast<const uint8_t*> (namespaceUri));
            good = good && serd_writer_set_prefix (writer, &nameNode, &uriNode) == SERD_SUCCESS;
        }
    }

    TurtleDocument::~TurtleDocument() { finish(); }

    // Only the innermost open anonymous node counts as open, so nested nodes must be ended in the
    // reverse of their opening order.
    bool TurtleDocument::isOpen (const Term& term) const
    {
        return term.kind == Term::Kind::anonymous && !openAnonymous.empty() && openAnonymous.back() == term.value;
    }

    // A statement whose subject is the innermost open node gets SERD_ANON_CONT, so serd writes it
    // inside that node's brackets instead of starting a new subject. The statement's result
    // overwrites good; an earlier failure is kept because the function returned above.
    void TurtleDocument::write (uint32_t flags, const Term& subject, const Term& predicate, const Term& object)
    {
        if (!good)
            return;
        if (isOpen (subject))
            flags |= SERD_ANON_CONT;
        const auto subjectNode = serd_node_from_string (typeOf (subject.kind), bytes (subject.value));
        // rdf:type in full, which serd writes as Turtle's "a".
        const auto predicateText = predicate.kind == Term::Kind::curie && predicate.value == "rdf:type"
                                       ? std::string (rdfType)
                                       : predicate.value;
        // An rdf:type predicate is always given serd as a URI node, matching the full text chosen
        // above.
        const auto predicateNode = serd_node_from_string (
            predicate.value == "rdf:type" ? SERD_URI : typeOf (predicate.kind), bytes (predicateText));
        const auto objectNode = serd_node_from_string (typeOf (object.kind), bytes (object.value));
        const auto* datatype = datatypeOf (object.kind);
        // Built from an empty string when there is no datatype, but in that case null is passed to
        // serd instead.
        const auto datatypeNode =
            serd_node_from_string (SERD_URI, reinterpret_cast<const uint8_t*> (datatype != nullptr ? datatype : ""));
        good = serd_writer_write_statement (writer, flags, nullptr, &subjectNode, &predicateNode, &objectNode,
                                            datatype != nullptr ? &datatypeNode : nullptr, nullptr) == SERD_SUCCESS;
    }

    // The predicate string is always taken as a curie.
    void TurtleDocument::add (const Term& subject, const std::string& predicate, const Term& object)
    {
        write (0, subject, curie (predicate), object);
    }

    // Takes a predicate term of any kind, such as a full URI.
    void TurtleDocument::add (const Term& subject, const Term& predicate, const Term& object)
    {
        write (0, subject, predicate, object);
    }

    // Labels are b plus a running count, so the nodes in one document get distinct labels b1, b2
    // and so on in creation order. The node is pushed only after its opening statement has been
    // written.
    TurtleDocument::Term TurtleDocument::begin (const Term& subject, const std::string& predicate)
    {
        const Term anonymous{Term::Kind::anonymous, "b" + std::to_string (++anonymousCount)};
        write (SERD_ANON_O_BEGIN, subject, curie (predicate), anonymous);
        openAnonymous.push_back (anonymous.value);
        return anonymous;
    }

    // Ending a node that is not the innermost open one fails the document and closes nothing. The
    // stack is popped even when good is already false, so later isOpen checks still follow the
    // nesting.
    void TurtleDocument::end (const Term& anonymous)
    {
        if (!isOpen (anonymous))
        {
            good = false;
            return;
        }
        openAnonymous.pop_back();
        const auto node = serd_node_from_string (SERD_BLANK, bytes (anonymous.value));
        if (good)
            good = serd_writer_end_anon (writer, &node) == SERD_SUCCESS;
    }

    // A node still open at this point fails the document. The file is closed even after a failure,
    // and a failed close also makes the result false.
    bool TurtleDocument::finish()
    {
        if (writer != nullptr)
        {
            good = good && openAnonymous.empty() && serd_writer_finish (writer) == SERD_SUCCESS;
            serd_writer_free (writer);
            writer = nullptr;
        }
        if (env != nullptr)
        {
            serd_env_free (env);
            env = nullptr;
        }
        if (file != nullptr)
        {
            good = std::fclose (file) == 0 && good;
            file = nullptr;
        }
        return good;
    }
} // namespace lv2_adapter
