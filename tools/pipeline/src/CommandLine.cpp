/*
 * Splits the arguments into options and positional words once, in the constructor, and answers
 * lookups from those. Lookups that find a problem record it rather than stop, and the first one is
 * kept. A tool therefore asks for its options first and checks ok() afterwards.
 */
#include "CommandLine.h"

#include "Recipe.h"

namespace pipeline {

CommandLine::CommandLine(int argc, char** argv, std::string usage) : m_usage(std::move(usage)) {
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word.rfind("--", 0) != 0) {
            m_positional.push_back(word);
            continue;
        }
        if (i + 1 >= argc) {
            m_error = "option '" + word + "' needs a value";
            return;
        }
        // Takes the next word whatever it looks like, even one starting with '--'. Repeats are
        // kept in order.
        m_options[word.substr(2)].push_back(argv[++i]);
    }
}

std::string CommandLine::required(const std::string& name) {
    auto found = m_options.find(name);
    if (found == m_options.end() || found->second.size() != 1) {
        if (m_error.empty())
            m_error = "give '--" + name + "' once";
        return std::string();
    }
    return found->second[0];
}

// The last value wins when the option is repeated, unlike required().
std::string CommandLine::optional(const std::string& name, const std::string& fallback) {
    auto found = m_options.find(name);
    return found == m_options.end() || found->second.empty() ? fallback : found->second.back();
}

std::vector<std::string> CommandLine::all(const std::string& name) const {
    auto found = m_options.find(name);
    return found == m_options.end() ? std::vector<std::string>() : found->second;
}

int CommandLine::integer(const std::string& name, int fallback) {
    std::string text = optional(name, std::to_string(fallback));
    int value = fallback;
    if (!parseInteger(text, value) && m_error.empty())
        m_error = "'--" + name + "' is not a whole number: '" + text + "'";
    return value;
}

} // namespace pipeline
