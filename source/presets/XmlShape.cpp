/*
 * Checks tag structure in one forward pass over the bytes, without building a tree. Scanner holds
 * a position and an end and offers small matching steps; startTag uses them to read one tag with
 * its attributes. hasSafeXmlShape drives both, keeps the names of the open elements on a stack and
 * gives up at the first mismatch. Text between tags is stepped over byte by byte.
 */
#include "XmlShape.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace trov
{
namespace
{
bool isSpace (unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameStart (unsigned char c)
{
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters and are accepted as they are,
    // without decoding them.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar (unsigned char c)
{
    return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

class Scanner
{
public:
    Scanner (const char* text, size_t numBytes)
        : p (reinterpret_cast<const unsigned char*> (text)), end (p + numBytes)
    {
    }

    bool done() const { return p >= end; }
    // The 0 past the end matches no character the callers look for, so they can compare without a
    // bounds test of their own.
    unsigned char peek() const { return p < end ? *p : 0; }
    void advance (size_t n = 1) { p += n; }

    bool startsWith (const char* s) const
    {
        const auto n = std::strlen (s);
        return (size_t) (end - p) >= n && std::memcmp (p, s, n) == 0;
    }

    bool skipPast (const char* terminator)
    {
        const std::string_view rest (reinterpret_cast<const char*> (p), (size_t) (end - p));
        const auto found = rest.find (terminator);

        if (found == std::string_view::npos)
            return false;

        p += found + std::strlen (terminator);
        return true;
    }

    bool skipSpaces()
    {
        const auto* start = p;

        while (p < end && isSpace (*p))
            ++p;

        return p != start;
    }

    std::string_view name()
    {
        const auto* start = p;

        if (p < end && isNameStart (*p))
            while (p < end && isNameChar (*p))
                ++p;

        // Empty, with the position unmoved, when no name starts here; the callers take that as
        // malformed.
        return { reinterpret_cast<const char*> (start), (size_t) (p - start) };
    }

    bool quotedValue()
    {
        const auto quote = peek();

        if (quote != '"' && quote != '\'')
            return false;

        for (++p; p < end; ++p)
        {
            if (*p == quote)
            {
                ++p;
                return true;
            }

            if (*p == '<')
                return false;
        }

        return false;
    }

private:
    const unsigned char* p;
    const unsigned char* end;
};

// Reads a start tag after its "<"; false when it is malformed.
bool startTag (Scanner& in, std::string_view& tagName, bool& selfClosing)
{
    tagName = in.name();

    if (tagName.empty())
        return false;

    for (;;)
    {
        const bool spaced = in.skipSpaces();

        if (in.startsWith ("/>"))
        {
            in.advance (2);
            selfClosing = true;
            return true;
        }

        if (in.peek() == '>')
        {
            in.advance();
            selfClosing = false;
            return true;
        }

        // An attribute needs white space before it: in a="1"b="2" the second name follows the
        // quote directly, so the tag is refused.
        if (! spaced || in.name().empty())
            return false;

        in.skipSpaces();

        if (in.peek() != '=')
            return false;

        in.advance();
        in.skipSpaces();

        if (! in.quotedValue())
            return false;
    }
}
} // namespace

bool hasSafeXmlShape (const char* utf8, size_t numBytes, int maximumDepth)
{
    Scanner in (utf8, numBytes);
    // The views point into the caller's text, so no name is copied.
    std::vector<std::string_view> open;
    bool rootDone = false;

    if (in.startsWith ("\xef\xbb\xbf"))
        in.advance (3);

    while (! in.done())
    {
        if (in.peek() != '<')
        {
            // Outside the root only white space.
            if (open.empty() && ! isSpace (in.peek()))
                return false;

            in.advance();
            continue;
        }

        if (in.startsWith ("<!--"))
        {
            if (! in.skipPast ("-->"))
                return false;
        }
        else if (in.startsWith ("<?"))
        {
            if (! in.skipPast ("?>"))
                return false;
        }
        else if (in.startsWith ("<![CDATA["))
        {
            if (open.empty() || ! in.skipPast ("]]>"))
                return false;
        }
        else if (in.startsWith ("<!"))
        {
            return false;
        }
        else if (in.startsWith ("</"))
        {
            in.advance (2);
            const auto tagName = in.name();
            in.skipSpaces();

            // Closing tags must match the innermost open element: closing a while b is still open
            // inside it fails, as b is on top of the stack.
            if (in.peek() != '>' || open.empty() || open.back() != tagName)
                return false;

            in.advance();
            open.pop_back();
            // Set once the last open element closes, after which another start tag is refused.
            rootDone = open.empty();
        }
        else
        {
            if (rootDone)
                return false;

            in.advance();
            std::string_view tagName;
            bool selfClosing = false;

            if (! startTag (in, tagName, selfClosing))
                return false;

            if (selfClosing)
            {
                rootDone = open.empty();
                continue;
            }

            open.push_back (tagName);

            // Tested after the push: with a limit of 32 the 33rd open element is refused.
            if ((int) open.size() > maximumDepth)
                return false;
        }
    }

    // Still false for empty text, for text without an element and for text that ends with elements
    // open.
    return rootDone;
}
} // namespace trov
