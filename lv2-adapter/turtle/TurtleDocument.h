#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// serd's own types, declared as serd.h declares them.
struct SerdWriterImpl;
struct SerdEnvImpl;

namespace lv2_adapter
{
    // One Turtle file written through Debian's serd, which escapes and abbreviates as the
    // Turtle grammar asks: statements about a subject are grouped, anonymous nodes nest in
    // brackets, URIs under the LV2 prefixes are written as CURIEs, and a relative URI stays
    // relative (so the bundle holds no path of the build).
    class TurtleDocument
    {
    public:
        struct Term
        {
            enum class Kind
            {
                uri,
                curie,
                text,
                integer,
                decimal,
                base64,
                anonymous,
            };
            Kind kind;
            std::string value;
        };

        static Term uri (const std::string& uri) { return {Term::Kind::uri, uri}; }
        static Term curie (const std::string& curie) { return {Term::Kind::curie, curie}; }
        static Term text (const std::string& text) { return {Term::Kind::text, text}; }
        static Term integer (int64_t value) { return {Term::Kind::integer, std::to_string (value)}; }
        // The shortest decimal that reads back as the same float.
        static Term decimal (float value);
        static Term base64 (const std::string& encoded) { return {Term::Kind::base64, encoded}; }

        explicit TurtleDocument (const std::string& path);
        ~TurtleDocument();

        TurtleDocument (const TurtleDocument&) = delete;
        TurtleDocument& operator= (const TurtleDocument&) = delete;

        // Whether the file opened and every statement was written so far.
        bool isGood() const noexcept { return good; }

        // The predicate as a CURIE under the prefixes above, or as a term of its own.
        void add (const Term& subject, const std::string& predicate, const Term& object);
        void add (const Term& subject, const Term& predicate, const Term& object);
        // Opens an anonymous node as the object of a statement; statements about it follow
        // until end().
        Term begin (const Term& subject, const std::string& predicate);
        void end (const Term& anonymous);
        // Ends the file: flushes and closes it, and tells whether all went well.
        bool finish();

    private:
        void write (uint32_t flags, const Term& subject, const Term& predicate, const Term& object);
        bool isOpen (const Term& term) const;

        std::FILE* file = nullptr;
        SerdEnvImpl* env = nullptr;
        SerdWriterImpl* writer = nullptr;
        std::vector<std::string> openAnonymous;
        int anonymousCount = 0;
        bool good = false;
    };
} // namespace lv2_adapter
