// The recipe files under art/ (fonts, sounds): `key = value` lines, `#` comment lines,
// and indented lines that continue the value above. A key may repeat (a sound's layers).
// Errors name the file and the line: "art/fonts/num.txt:4: 'size' is not a number".
#pragma once

#include <string>
#include <vector>

namespace pipeline {

struct RecipeLine {
    int line = 0;
    std::string key;
    std::string value;
};

class Recipe {
public:
    // False, with the error, when the file cannot be read or a line is not `key = value`.
    bool load(const std::string& path);
    bool parse(const std::string& text, const std::string& name);

    const std::string& name() const { return m_name; }
    const std::vector<RecipeLine>& lines() const { return m_lines; }
    // Every line of `key`, in file order.
    std::vector<const RecipeLine*> all(const std::string& key) const;
    // The one line of `key`; nullptr when absent, an error when repeated.
    const RecipeLine* single(const std::string& key);
    // The value of the one line of `key`; an error when it is missing.
    std::string required(const std::string& key);
    std::string optional(const std::string& key, const std::string& fallback);
    // Fails on any key outside `known`, naming it.
    void allowOnly(const std::vector<std::string>& known);

    // Records the first error only: later ones are usually its echoes.
    void fail(int line, const std::string& message);
    void fail(const std::string& message);
    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }

private:
    std::string m_name;
    std::vector<RecipeLine> m_lines;
    std::string m_error;
};

// Whitespace-separated words.
std::vector<std::string> splitWords(const std::string& text);
// Strict number parsing: the whole text must be the number.
bool parseNumber(const std::string& text, double& value);
bool parseInteger(const std::string& text, int& value);

} // namespace pipeline
