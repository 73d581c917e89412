// Turns the text of an XML property list into a ValueMap, reporting the first
// problem with the file's name and line. Used by FileUtils; depends on tinyxml2.
#pragma once

#include "kite/FileUtils.h"
#include "kite/Value.h"

#include <optional>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace kite {

class PlistReader {
public:
    // `path` only names the file in error messages.
    static FileResult<ValueMap> readDictionary(const std::string& text, const std::string& path);

private:
    explicit PlistReader(const std::string& path) : m_path(path) {}

    std::optional<Value> readValue(const tinyxml2::XMLElement& element);
    std::optional<Value> readDict(const tinyxml2::XMLElement& element);
    std::optional<Value> readArray(const tinyxml2::XMLElement& element);
    std::optional<Value> readInteger(const tinyxml2::XMLElement& element);
    std::optional<Value> readReal(const tinyxml2::XMLElement& element);
    // Records the first problem; returns nullopt so callers can `return fail(...)`.
    std::nullopt_t fail(int line, const std::string& message);

    std::string m_path;
    std::string m_error;
};

} // namespace kite
