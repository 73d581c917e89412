// The part of tinyxml2's interface that PlistReader uses, for the browser build: Debian ships
// tinyxml2 only for the build machine. Elements, attributes (skipped), text, CDATA, comments,
// the XML declaration and a doctype; the five named entities and character references.
// Nesting deeper than `kMaxDepth` is an error, as tinyxml2 bounds it too.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace tinyxml2 {

enum XMLError { XML_SUCCESS = 0, XML_ERROR_PARSING = 1 };

class XMLElement {
public:
    const char* Name() const { return m_name.c_str(); }
    // The text before the first child element, entities replaced; nullptr when there is none.
    const char* GetText() const { return m_hasText ? m_text.c_str() : nullptr; }
    const XMLElement* FirstChildElement() const { return m_firstChild; }
    const XMLElement* NextSiblingElement() const { return m_next; }
    int GetLineNum() const { return m_line; }

private:
    friend class XMLParser;
    std::string m_name;
    std::string m_text;
    bool m_hasText = false;
    int m_line = 1;
    const XMLElement* m_firstChild = nullptr;
    const XMLElement* m_next = nullptr;
};

class XMLDocument {
public:
    static constexpr int kMaxDepth = 500;

    // Replaces what an earlier parse read.
    XMLError Parse(const char* text, size_t length);
    const XMLElement* RootElement() const { return m_root; }
    int ErrorLineNum() const { return m_errorLine; }
    const char* ErrorStr() const { return m_error.c_str(); }

private:
    friend class XMLParser;
    std::deque<XMLElement> m_elements; // Stable addresses for the links between them.
    const XMLElement* m_root = nullptr;
    std::string m_error;
    int m_errorLine = 0;
};

} // namespace tinyxml2
