// Line-oriented on purpose: a recipe should read like a note to the next artist.
#include "Recipe.h"

#include "OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace pipeline {

namespace {

// Reads `key = value` text into a list of lines and answers lookups on it by key. Parsing comes
// first and clears earlier lines and errors; the lookups then add their own complaints through
// `fail`, which keeps the first. A caller can therefore make a whole series of lookups and test
// `ok()` once at the end. Pointers handed out by lookups point into the list and last only until
// the next parse.
std::string trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

} // namespace

bool Recipe::load(const std::string& path) {
    std::string text;
    std::string error;
    if (!readFile(path, text, error)) {
        m_name = path;
        // Stored without going through `fail`, because `readFile` has already put the path in the
        // message.
        m_error = error;
        return false;
    }
    return parse(text, path);
}

bool Recipe::parse(const std::string& text, const std::string& name) {
    m_name = name;
    m_lines.clear();
    m_error.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string line = trim(raw);
        // Skipping blank lines first also guarantees that `raw[0]` exists below.
        if (line.empty() || line[0] == '#')
            continue;
        bool indented = raw[0] == ' ' || raw[0] == '\t';
        if (indented && !m_lines.empty()) {
            // Joined with one space, so `layer = a` followed by an indented `b` gives the value `a
            // b`, still under the first line's number.
            m_lines.back().value += " " + line;
            continue;
        }
        // Only the first `=` splits, so a value may contain more of them. An empty value is
        // accepted, an empty key is not.
        size_t equals = line.find('=');
        if (equals == std::string::npos || trim(line.substr(0, equals)).empty()) {
            fail(number, "expected 'key = value', got '" + line + "'");
            continue;
        }
        m_lines.push_back(RecipeLine{number, trim(line.substr(0, equals)), trim(line.substr(equals + 1))});
    }
    return ok();
}

std::vector<const RecipeLine*> Recipe::all(const std::string& key) const {
    std::vector<const RecipeLine*> found;
    for (const RecipeLine& line : m_lines)
        if (line.key == key)
            found.push_back(&line);
    return found;
}

const RecipeLine* Recipe::single(const std::string& key) {
    std::vector<const RecipeLine*> found = all(key);
    // The error points at the second occurrence, yet the first is still returned so that the
    // caller can carry on.
    if (found.size() > 1)
        fail(found[1]->line,
             "'" + key + "' is given again (first on line " + std::to_string(found[0]->line) + ")");
    return found.empty() ? nullptr : found[0];
}

std::string Recipe::required(const std::string& key) {
    const RecipeLine* line = single(key);
    if (!line) {
        fail("missing key '" + key + "'");
        // An empty string also stands for a key present without a value; `ok()` tells the two
        // apart.
        return std::string();
    }
    return line->value;
}

std::string Recipe::optional(const std::string& key, const std::string& fallback) {
    const RecipeLine* line = single(key);
    return line ? line->value : fallback;
}

void Recipe::allowOnly(const std::vector<std::string>& known) {
    for (const RecipeLine& line : m_lines)
        if (std::find(known.begin(), known.end(), line.key) == known.end())
            fail(line.line, "unknown key '" + line.key + "'");
}

void Recipe::fail(int line, const std::string& message) {
    if (m_error.empty())
        m_error = m_name + ":" + std::to_string(line) + ": " + message;
}

void Recipe::fail(const std::string& message) {
    if (m_error.empty())
        m_error = m_name + ": " + message;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

bool parseNumber(const std::string& text, double& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    // `strtod` sets `errno` on a range error but never clears it, so an old value would reject a
    // good number.
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // Parsing must have reached the end of the text: `12px` stops at `p` and fails. `value` has
    // been overwritten even then, unlike in `parseInteger`.
    return errno == 0 && end == text.c_str() + text.size();
}

bool parseInteger(const std::string& text, int& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // The limits are inclusive and keep the cast to `int` below from losing anything.
    if (errno != 0 || end != text.c_str() + text.size() || parsed < -1000000 || parsed > 1000000)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

} // namespace pipeline
