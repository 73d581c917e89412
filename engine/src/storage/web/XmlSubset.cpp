// A recursive-descent reader for the XML subset in tinyxml2.h; every read is checked
// against the end of the text, and the first problem stops it with its line.
#include "tinyxml2.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace tinyxml2 {

// Reads a document in one forward pass and builds a tree of elements inside the XMLDocument.
// parseElement handles a start tag and hands over to parseContent, which gathers text and calls
// parseElement again for each child. The cursor and the line counter move together through
// advance(). The first error is stored in the document, and that stored message is also the
// failure flag: functions return false or null and the callers unwind. The elements live in the
// document's deque and are linked by pointers, so the tree lasts until the document is parsed
// again or destroyed.
class XMLParser {
public:
    XMLParser(XMLDocument& document, const char* text, size_t length)
        : m_document(document), m_text(text), m_end(text + length) {}

    bool parseDocument() {
        skipMisc();
        // skipMisc() returns nothing, so its failure has to be asked for; otherwise an
        // unterminated comment would be followed by a second, misleading error.
        if (!fail() && atEnd())
            return error("no root element");
        const XMLElement* root = fail() ? nullptr : parseElement(0);
        if (!root)
            return false;
        skipMisc();
        if (!fail() && !atEnd())
            return error("text after the root element");
        m_document.m_root = root;
        return !fail();
    }

private:
    bool atEnd() const { return m_at >= m_end; }
    bool fail() const { return !m_document.m_error.empty(); }
    bool startsWith(const char* prefix) const {
        size_t length = std::strlen(prefix);
        // The remaining length is compared first, so memcmp never reads past the end; the text
        // needs no terminator.
        return static_cast<size_t>(m_end - m_at) >= length && std::memcmp(m_at, prefix, length) == 0;
    }
    // Moving the cursor any other way would lose line breaks from the count and make the reported
    // lines wrong. It stops at the end of the text even when `count` asks for more.
    void advance(size_t count = 1) {
        for (size_t i = 0; i < count && !atEnd(); ++i, ++m_at)
            if (*m_at == '\n')
                ++m_line;
    }
    bool error(const std::string& message) {
        // Only the first problem is kept, with the line where it was met, so callers may report
        // again while unwinding. The constant false lets them write `return error(...)`.
        if (!fail()) {
            m_document.m_error = message;
            m_document.m_errorLine = m_line;
        }
        return false;
    }
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // Wider than XML's own name rule: whatever cannot end a name or start another part of a tag is
    // accepted.
    static bool isNameChar(char c) {
        return !isSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\'';
    }
    void skipSpace() {
        while (!atEnd() && isSpace(*m_at))
            advance();
    }
    // Moves past `terminator`; false (and an error) when the text ends first.
    bool skipPast(const char* terminator, const char* what) {
        while (!atEnd() && !startsWith(terminator))
            advance();
        if (atEnd())
            return error(std::string("unterminated ") + what);
        advance(std::strlen(terminator));
        return true;
    }
    // Declarations, comments, processing instructions and a doctype around the root.
    void skipMisc() {
        // Loops because these parts may come in any number and order, with blanks between them.
        for (;;) {
            skipSpace();
            if (startsWith("<?")) {
                if (!skipPast("?>", "processing instruction"))
                    return;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->", "comment"))
                    return;
            } else if (startsWith("<!DOCTYPE")) {
                if (!skipPast(">", "doctype"))
                    return;
            } else {
                return;
            }
        }
    }
    std::string parseName() {
        const char* start = m_at;
        while (!atEnd() && isNameChar(*m_at))
            advance();
        return std::string(start, m_at);
    }
    bool skipAttributes() {
        for (;;) {
            skipSpace();
            if (atEnd())
                return error("unterminated start tag");
            // The closing character is left unread so that parseElement can tell `<a>` from
            // `<a/>`. On success the cursor is therefore always on one of the two, never at the
            // end.
            if (*m_at == '>' || *m_at == '/')
                return true;
            if (parseName().empty())
                return error("malformed attribute");
            skipSpace();
            if (atEnd() || *m_at != '=')
                return error("attribute without a value");
            advance();
            skipSpace();
            if (atEnd() || (*m_at != '"' && *m_at != '\''))
                return error("attribute value without quotes");
            // The value must end with the quote that opened it, so "it's" passes as one value. The
            // second character is the terminator skipPast() needs.
            char quote[2] = {*m_at, 0};
            advance();
            if (!skipPast(quote, "attribute value"))
                return false;
        }
    }
    // Each branch writes the lead byte with the top bits, then six bits per following byte. U+20AC
    // takes the third branch: 0xE0|2, 0x80|2, 0x80|0x2C, giving E2 82 AC.
    static void appendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    std::optional<uint32_t> parseCharacterReference(const std::string& body) {
        // `body` still has its leading '#', so "#x41" is read in base 16 from index 2 and "#65" in
        // base 10 from index 1; both give 65.
        bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        std::string digits = body.substr(hex ? 2 : 1);
        // Eight digits, even hexadecimal ones, fit in a 32-bit unsigned long, so strtoul cannot
        // overflow.
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        char* stop = nullptr;
        unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
        // A leftover character means the digits were not all valid. Zero is refused, as it would
        // end the text early for readers of GetText().
        if (*stop != 0 || code == 0 || code > 0x10FFFF)
            return std::nullopt;
        return static_cast<uint32_t>(code);
    }
    bool parseEntity(std::string& out) {
        static const struct {
            const char* name;
            char value;
        } kEntities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        const char* start = m_at + 1;
        const char* semicolon = start;
        // The search gives up after 12 characters, so a stray '&' is reported at once instead of
        // running on to some distant semicolon.
        while (semicolon < m_end && *semicolon != ';' && semicolon - start < 12)
            ++semicolon;
        if (semicolon >= m_end || *semicolon != ';')
            return error("unterminated entity");
        std::string body(start, semicolon);
        // The 2 covers the '&' and the ';': for "&amp;" the body is 3 characters and the cursor
        // moves 5.
        advance(body.size() + 2);
        if (!body.empty() && body[0] == '#') {
            std::optional<uint32_t> code = parseCharacterReference(body);
            if (!code)
                return error("bad character reference '&" + body + ";'");
            appendUtf8(out, *code);
            return true;
        }
        for (const auto& entity : kEntities)
            if (body == entity.name) {
                out += entity.value;
                return true;
            }
        return error("unknown entity '&" + body + ";'");
    }
    // Character data up to the next tag, entities replaced, CDATA sections taken as they are.
    bool parseText(std::string& out) {
        while (!atEnd()) {
            // This has to come before the test for '<', which would otherwise end the text at the
            // CDATA section. The 9 and the 3 below are the lengths of its opening and closing
            // marks.
            if (startsWith("<![CDATA[")) {
                advance(9);
                const char* start = m_at;
                while (!atEnd() && !startsWith("]]>"))
                    advance();
                if (atEnd())
                    return error("unterminated CDATA section");
                out.append(start, m_at);
                advance(3);
            } else if (*m_at == '<') {
                return true;
            } else if (*m_at == '&') {
                if (!parseEntity(out))
                    return false;
            } else {
                out += *m_at;
                advance();
            }
        }
        // Running out of text is no error here; parseContent checks for it and names the element
        // left open.
        return true;
    }
    static bool isBlank(const std::string& text) {
        for (char c : text)
            if (!isSpace(c))
                return false;
        return true;
    }
    // Adds what the content holds (text, children) to `element`, up to its end tag.
    bool parseContent(XMLElement& element, int depth) {
        // Points at the slot the next child goes into: first m_firstChild, then the m_next of the
        // latest child. Children are thus appended in document order without walking the list.
        const XMLElement** link = &element.m_firstChild;
        for (;;) {
            std::string text;
            if (!parseText(text))
                return false;
            // Text after the first child is dropped, and so are blank pieces, such as indentation.
            // Pieces split by a comment are joined: `a<!-- x -->b` gives "ab", while an element
            // holding only spaces has no text.
            if (!element.m_firstChild && !isBlank(text)) {
                element.m_text += text;
                element.m_hasText = true;
            }
            if (atEnd())
                return error("element <" + element.m_name + "> is not closed");
            // The comment, end tag and processing instruction tests come first because a child
            // element also starts with '<' and is what remains.
            if (startsWith("<!--")) {
                if (!skipPast("-->", "comment"))
                    return false;
            } else if (startsWith("</")) {
                advance(2);
                std::string name = parseName();
                skipSpace();
                // Blanks are allowed between the name and '>', so `</key >` closes `<key>`.
                if (name != element.m_name || atEnd() || *m_at != '>')
                    return error("element <" + element.m_name + "> closed by </" + name + ">");
                advance();
                return true;
            } else if (startsWith("<?")) {
                if (!skipPast("?>", "processing instruction"))
                    return false;
            } else {
                const XMLElement* child = parseElement(depth + 1);
                if (!child)
                    return false;
                *link = child;
                link = &const_cast<XMLElement*>(child)->m_next;
            }
        }
    }
    const XMLElement* parseElement(int depth) {
        // The root has depth 0, so depth 500 is still accepted and 501 is refused. The limit
        // bounds the recursion, and with it the stack a document can use.
        if (depth > XMLDocument::kMaxDepth) {
            error("elements nested too deeply");
            return nullptr;
        }
        if (atEnd() || *m_at != '<') {
            error("expected an element");
            return nullptr;
        }
        // The element is stored before its content is read. Parsing the children appends to the
        // same deque, which leaves references to existing elements valid; a vector could move
        // them.
        XMLElement& element = m_document.m_elements.emplace_back();
        element.m_line = m_line;
        advance();
        element.m_name = parseName();
        if (element.m_name.empty()) {
            error("element without a name");
            return nullptr;
        }
        if (!skipAttributes())
            return nullptr;
        if (*m_at == '/') {
            advance();
            if (atEnd() || *m_at != '>') {
                error("malformed empty element <" + element.m_name + "/>");
                return nullptr;
            }
            advance();
            return &element;
        }
        advance(); // '>'
        return parseContent(element, depth) ? &element : nullptr;
    }

    XMLDocument& m_document;
    const char* m_text;
    // Initialised from m_text, so it must stay declared after it: members are initialised in
    // declaration order.
    const char* m_at = m_text;
    const char* m_end;
    int m_line = 1;
};

XMLError XMLDocument::Parse(const char* text, size_t length) {
    m_elements.clear();
    m_root = nullptr;
    m_error.clear();
    m_errorLine = 0;
    // A null text is read as an empty one and ends in the "no root element" error.
    if (!text)
        length = 0;
    XMLParser parser(*this, text ? text : "", length);
    if (parser.parseDocument())
        return XML_SUCCESS;
    // Elements read before the error stay in the deque, but without a root they cannot be reached
    // through the document.
    m_root = nullptr;
    if (m_error.empty())
        m_error = "malformed document";
    return XML_ERROR_PARSING;
}

} // namespace tinyxml2
