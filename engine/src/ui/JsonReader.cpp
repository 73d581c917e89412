// Typed member reads over RapidJSON values, with messages naming file and place.
#include "JsonReader.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kite::ui::json {

// Reads JSON members into typed values and gathers readable messages instead of stopping at the
// first problem. The free functions convert single values and return false on a mismatch;
// ObjectReader wraps one object, calls them by key and turns a mismatch into an error and an empty
// optional. It also remembers the keys it was asked for, so finish(), called after the last read,
// can report the ones nobody read. The messages go to an ErrorList that readers share, each
// starting with the file name and, where known, the place.
void ErrorList::add(const std::string& where, const std::string& message) {
    m_messages.push_back(m_file + ": " + (where.empty() ? "" : where + ": ") + message);
}

void ErrorList::append(const std::vector<std::string>& messages) {
    m_messages.insert(m_messages.end(), messages.begin(), messages.end());
}

bool parseDocument(const std::string& text, rapidjson::Document& document, ErrorList& errors) {
    document.Parse(text.c_str(), text.size());
    if (!document.HasParseError())
        return true;
    size_t offset = std::min(document.GetErrorOffset(), text.size());
    // Line and column count from 1, in bytes. For an error at offset 4 of "{\n  x", one newline
    // precedes it, so the line is 2; that newline is at 1, so the column is 4 - 1 = 3.
    size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
    size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    size_t column = lineStart == std::string::npos ? offset + 1 : offset - lineStart;
    errors.add("line " + std::to_string(line) + ", column " + std::to_string(column),
               std::string("not valid JSON: ") + rapidjson::GetParseError_En(document.GetParseError()));
    return false;
}

bool readNumber(const Value& value, float& out) {
    if (!value.IsNumber())
        return false;
    double number = value.GetDouble();
    // Checked while still a double, because converting a value beyond float's range is undefined
    // behaviour.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(number);
    return true;
}

bool readVec2(const Value& value, Vec2& out) {
    if (!value.IsArray() || value.Size() != 2)
        return false;
    // If the second number is bad, out.x has already been written, so out counts only when this
    // returns true.
    return readNumber(value[0], out.x) && readNumber(value[1], out.y);
}

bool readScale(const Value& value, Vec2& out) {
    float both = 0;
    // One number sets both axes, so 2 means (2, 2); anything else must be a pair.
    if (readNumber(value, both)) {
        out = Vec2(both, both);
        return true;
    }
    return readVec2(value, out);
}

namespace {

bool readByte(const Value& value, uint8_t& out) {
    // RapidJSON does not count a number written as 255.0 as an int, so only whole-number notation
    // passes.
    if (!value.IsInt())
        return false;
    int number = value.GetInt();
    if (number < 0 || number > 255)
        return false;
    out = static_cast<uint8_t>(number);
    return true;
}

} // namespace

bool readColor(const Value& value, Color3B& out) {
    if (!value.IsArray() || value.Size() != 3)
        return false;
    return readByte(value[0], out.r) && readByte(value[1], out.g) && readByte(value[2], out.b);
}

bool readOpacity(const Value& value, uint8_t& out) {
    return readByte(value, out);
}

const char* describeType(const Value& value) {
    switch (value.GetType()) {
    case rapidjson::kNullType:
        return "null";
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
        return "a boolean";
    case rapidjson::kObjectType:
        return "an object";
    case rapidjson::kArrayType:
        return "an array";
    case rapidjson::kStringType:
        return "a string";
    case rapidjson::kNumberType:
        return "a number";
    }
    // The seven RapidJSON types all return above; this gives the function a result for any other
    // value.
    return "a value";
}

// Keeps a pointer into the document, which must outlive the reader. For anything but an object
// m_object stays null, and later reads return nothing without adding further errors.
ObjectReader::ObjectReader(const Value& object, std::string where, ErrorList& errors)
    : m_where(std::move(where)), m_errors(errors) {
    if (object.IsObject())
        m_object = &object;
    else
        error(std::string("must be an object, not ") + describeType(object));
}

// Does not mark the key as read, so finish() still reports it unless something takes it.
bool ObjectReader::has(const char* key) const {
    return m_object && m_object->HasMember(key);
}

const Value* ObjectReader::take(const char* key) {
    if (!m_object)
        return nullptr;
    auto member = m_object->FindMember(key);
    if (member == m_object->MemberEnd())
        return nullptr;
    // Each key is recorded once however often it is read. An absent key is not recorded, as
    // finish() looks only at members that exist.
    if (std::find(m_taken.begin(), m_taken.end(), key) == m_taken.end())
        m_taken.emplace_back(key);
    return &member->value;
}

const Value* ObjectReader::require(const char* key) {
    const Value* value = take(key);
    // Silent without an object, since the constructor has already reported that.
    if (!value && m_object)
        keyError(key, "is required");
    return value;
}

void ObjectReader::keyError(const char* key, const std::string& message) {
    error("'" + std::string(key) + "' " + message);
}

std::optional<std::string> ObjectReader::string(const char* key, bool required) {
    const Value* value = required ? require(key) : take(key);
    if (!value)
        return std::nullopt;
    if (!value->IsString()) {
        keyError(key, std::string("must be a string, not ") + describeType(*value));
        return std::nullopt;
    }
    // Uses the stored length, so a string containing a NUL character is not cut short.
    return std::string(value->GetString(), value->GetStringLength());
}

std::optional<bool> ObjectReader::boolean(const char* key) {
    const Value* value = take(key);
    if (!value)
        return std::nullopt;
    if (!value->IsBool()) {
        keyError(key, std::string("must be true or false, not ") + describeType(*value));
        return std::nullopt;
    }
    return value->GetBool();
}

std::optional<int> ObjectReader::integer(const char* key, int min, int max, bool required) {
    const Value* value = required ? require(key) : take(key);
    if (!value)
        return std::nullopt;
    // Both limits are allowed values. IsInt() comes first because GetInt() may be called only on
    // an int.
    if (!value->IsInt() || value->GetInt() < min || value->GetInt() > max) {
        keyError(key, "must be an integer from " + std::to_string(min) + " to " + std::to_string(max));
        return std::nullopt;
    }
    return value->GetInt();
}

std::optional<float> ObjectReader::number(const char* key, float min, float max, bool required) {
    const Value* value = required ? require(key) : take(key);
    if (!value)
        return std::nullopt;
    float number = 0;
    if (!readNumber(*value, number)) {
        keyError(key, std::string("must be a number, not ") + describeType(*value));
        return std::nullopt;
    }
    // Separate from the type check, so a number outside the limits gets a message that states the
    // range.
    if (number < min || number > max) {
        char range[96];
        std::snprintf(range, sizeof(range), "must be from %g to %g", static_cast<double>(min),
                      static_cast<double>(max));
        keyError(key, range);
        return std::nullopt;
    }
    return number;
}

std::optional<Vec2> ObjectReader::vec2(const char* key) {
    const Value* value = take(key);
    if (!value)
        return std::nullopt;
    // A local value, so a half-read pair never reaches the caller.
    Vec2 out;
    if (!readVec2(*value, out)) {
        keyError(key, "must be [x, y] (two numbers)");
        return std::nullopt;
    }
    return out;
}

std::optional<Vec2> ObjectReader::scale(const char* key) {
    const Value* value = take(key);
    if (!value)
        return std::nullopt;
    Vec2 out;
    if (!readScale(*value, out)) {
        keyError(key, "must be a number or [x, y]");
        return std::nullopt;
    }
    return out;
}

std::optional<Color3B> ObjectReader::color(const char* key) {
    const Value* value = take(key);
    if (!value)
        return std::nullopt;
    Color3B out;
    if (!readColor(*value, out)) {
        keyError(key, "must be [r, g, b] (integers 0 to 255)");
        return std::nullopt;
    }
    return out;
}

std::optional<uint8_t> ObjectReader::opacity(const char* key) {
    const Value* value = take(key);
    if (!value)
        return std::nullopt;
    uint8_t out = 0;
    if (!readOpacity(*value, out)) {
        keyError(key, "must be an integer from 0 to 255");
        return std::nullopt;
    }
    return out;
}

// Call it after all reads, or keys still to be read are reported as unknown. The optional explain
// function can supply a better message for a key; an empty string from it falls back to the
// general one.
void ObjectReader::finish(const std::function<std::string(const std::string& key)>& explain) {
    if (!m_object)
        return;
    std::vector<std::string> seen;
    for (auto member = m_object->MemberBegin(); member != m_object->MemberEnd(); ++member) {
        std::string key(member->name.GetString(), member->name.GetStringLength());
        // RapidJSON keeps duplicates and reads the first: the second would be ignored.
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            // Tested before m_taken, so a repeated key is reported even when its first value was
            // read.
            error("'" + key + "' appears twice");
            continue;
        }
        seen.push_back(key);
        if (std::find(m_taken.begin(), m_taken.end(), key) != m_taken.end())
            continue;
        std::string message = explain ? explain(key) : std::string();
        error(message.empty() ? "unknown property '" + key + "'" : message);
    }
}

} // namespace kite::ui::json
