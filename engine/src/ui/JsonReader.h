// Strict reading of the JSON formats of scene and armature files: typed members with
// messages that name the file and the place, and a report of members nobody asked
// for (misspelt or misplaced keys).
#pragma once

#include "kite/Color.h"
#include "kite/Vec2.h"

#include <rapidjson/document.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kite::ui::json {

using Value = rapidjson::Value;

// The errors found in one file, each "file: place: message".
class ErrorList {
public:
    explicit ErrorList(std::string file) : m_file(std::move(file)) {}
    void add(const std::string& where, const std::string& message);
    // A message that already names its file (from a nested file, say).
    void addRaw(const std::string& message) { m_messages.push_back(message); }
    void append(const std::vector<std::string>& messages);
    bool empty() const { return m_messages.empty(); }
    size_t size() const { return m_messages.size(); }
    const std::vector<std::string>& messages() const { return m_messages; }
    const std::string& file() const { return m_file; }

private:
    std::string m_file;
    std::vector<std::string> m_messages;
};

// Parses `text` into `document`; a syntax error is reported with its line and column.
bool parseDocument(const std::string& text, rapidjson::Document& document, ErrorList& errors);

// Shapes of single values; false when the value has another shape.
bool readNumber(const Value& value, float& out);
bool readVec2(const Value& value, Vec2& out);
// A number (both axes) or [x, y].
bool readScale(const Value& value, Vec2& out);
// [r, g, b], each an integer 0 to 255.
bool readColor(const Value& value, Color3B& out);
// An integer 0 to 255.
bool readOpacity(const Value& value, uint8_t& out);
const char* describeType(const Value& value);

// One JSON object read member by member. `finish` reports the members never taken.
class ObjectReader {
public:
    ObjectReader(const Value& object, std::string where, ErrorList& errors);

    bool isObject() const { return m_object != nullptr; }
    const std::string& where() const { return m_where; }
    ErrorList& errors() { return m_errors; }
    bool has(const char* key) const;
    // The member, now counted as read; nullptr when absent.
    const Value* take(const char* key);
    const Value* require(const char* key);

    std::optional<std::string> string(const char* key, bool required = false);
    std::optional<bool> boolean(const char* key);
    std::optional<int> integer(const char* key, int min, int max, bool required = false);
    std::optional<float> number(const char* key, float min = -std::numeric_limits<float>::max(),
                                float max = std::numeric_limits<float>::max(), bool required = false);
    std::optional<Vec2> vec2(const char* key);
    std::optional<Vec2> scale(const char* key);
    std::optional<Color3B> color(const char* key);
    std::optional<uint8_t> opacity(const char* key);

    void error(const std::string& message) { m_errors.add(m_where, message); }
    void keyError(const char* key, const std::string& message);
    // Reports every member not taken; `explain` may give a better message for a key.
    void finish(const std::function<std::string(const std::string& key)>& explain = {});

private:
    const Value* m_object = nullptr;
    std::string m_where;
    ErrorList& m_errors;
    std::vector<std::string> m_taken;
};

} // namespace kite::ui::json
