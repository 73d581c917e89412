// The tools' command lines: `--name value` options (a name may repeat) and positional
// words, with the tool's usage line for errors.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pipeline {

class CommandLine {
public:
    CommandLine(int argc, char** argv, std::string usage);

    // The one value of `--name`; records an error when it is missing or repeated.
    std::string required(const std::string& name);
    std::string optional(const std::string& name, const std::string& fallback);
    std::vector<std::string> all(const std::string& name) const;
    int integer(const std::string& name, int fallback);
    const std::vector<std::string>& positional() const { return m_positional; }

    bool ok() const { return m_error.empty(); }
    // The first problem and the usage line.
    std::string error() const { return m_error + "\nusage: " + m_usage; }

private:
    std::string m_usage;
    std::map<std::string, std::vector<std::string>> m_options;
    std::vector<std::string> m_positional;
    std::string m_error;
};

} // namespace pipeline
