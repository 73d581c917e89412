// Atomic writes through rename(2), which replaces the target in one step.
#include "OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pipeline {

// Holds the file reading and writing the tools share, plus two path helpers. A write goes to a
// `.tmp` sibling that is renamed over the target only once it is complete, so on failure the old
// target stays and the temporary is removed. Dependency files take the same route. Failures come
// back as false, with `error` naming the path.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the test flushes the last buffered bytes, so a full disk shows up here;
        // the destructor would drop that failure.
        out.close();
        if (!out) {
            error = "'" + path + "': cannot write it (" + std::strerror(errno) + ")";
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "'" + path + "': cannot replace it (" + std::strerror(errno) + ")";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool readFile(const std::string& path, std::string& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "'" + path + "': cannot open it (" + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    // An empty file is a success with empty `bytes`, as only a failed open is reported.
    bytes = content.str();
    return true;
}

namespace {

// Spaces in Makefile rules are escaped with a backslash.
std::string escapeForMake(const std::string& path) {
    std::string escaped;
    for (char c : path) {
        if (c == ' ' || c == '#')
            escaped += '\\';
        else if (c == '$')
            escaped += '$';
        escaped += c;
    }
    return escaped;
}

} // namespace

bool writeDepFile(const std::string& path, const std::string& target, const std::vector<std::string>& inputs,
                  std::string& error) {
    std::string text = escapeForMake(target) + ":";
    for (const std::string& input : inputs)
        text += " \\\n  " + escapeForMake(input);
    text += "\n";
    return writeFileAtomically(path, text, error);
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string replaceExtension(const std::string& path, const std::string& extension) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: `v1.2/num` with `.png` gives
    // `v1.2/num.png`, not `v1.png`.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + extension;
    return path.substr(0, dot) + extension;
}

} // namespace pipeline
