// Field reading with errors that name the file, the entry and the key.
#include "PlistFields.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kite {

// Converts dictionary entries into typed values and keeps the first failure as text. The getters
// look a key up through find, convert what they get and report trouble through fail, returning
// zero, false or something empty so that the caller can read on and check ok() at the end. Numbers
// may also be stored as strings; those go through parseNumber, which leaves `out` untouched unless
// it succeeds.
bool parseNumber(const std::string& text, double& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(begin, &end);
    // end == begin means nothing numeric was found, ERANGE catches text such as \"1e999\", and the
    // finite test refuses \"inf\" and \"nan\", which strtod accepts.
    if (end == begin || errno == ERANGE || !std::isfinite(value))
        return false;
    while (*end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end)
        return false;
    out = value;
    return true;
}

void PlistFields::fail(const std::string& message) {
    if (m_error.empty())
        m_error = m_context + ": " + message;
}

const Value* PlistFields::find(const std::string& key) {
    auto it = m_map.find(key);
    if (it == m_map.end()) {
        fail("missing key '" + key + "'");
        return nullptr;
    }
    return &it->second;
}

namespace {

bool valueAsNumber(const Value& value, double& out) {
    switch (value.getType()) {
    case Value::Type::INTEGER:
    case Value::Type::DOUBLE:
        out = value.asDouble();
        return true;
    case Value::Type::STRING:
        return parseNumber(value.asString(), out);
    default:
        return false;
    }
}

bool valueAsFlag(const Value& value, bool& out) {
    if (value.getType() == Value::Type::BOOLEAN) {
        out = value.asBool();
        return true;
    }
    double number = 0;
    // 0 and 1 count as flags whether stored as a number or as text, so \"1\" is true; 2 is refused
    // rather than taken as true.
    if (valueAsNumber(value, number) && (number == 0 || number == 1)) {
        out = number == 1;
        return true;
    }
    if (value.getType() == Value::Type::STRING &&
        (value.asString() == "true" || value.asString() == "false")) {
        out = value.asString() == "true";
        return true;
    }
    return false;
}

} // namespace

float PlistFields::number(const std::string& key) {
    const Value* value = find(key);
    double out = 0;
    // A null value has already been reported by find; `out` then stays 0 and passes the range
    // check below.
    if (value && !valueAsNumber(*value, out))
        fail("key '" + key + "' is not a number ('" + value->asString() + "')");
    // Must come before the cast, since a double beyond float's range, such as 1e39, has no defined
    // conversion.
    if (std::fabs(out) > FLT_MAX) {
        fail("key '" + key + "' is out of range");
        return 0;
    }
    return static_cast<float>(out);
}

float PlistFields::number(const std::string& key, float fallback) {
    return has(key) ? number(key) : fallback;
}

int PlistFields::integer(const std::string& key) {
    double value = number(key);
    // ok() speaks for the whole object, so once any earlier key has failed this gives 0 even for a
    // good entry.
    if (!ok())
        return 0;
    // The range is tested while the value is still a double, before the cast could overflow; 2.5
    // fails because its floor is 2.
    if (value < INT_MIN || value > INT_MAX || value != std::floor(value)) {
        fail("key '" + key + "' is not a whole number");
        return 0;
    }
    return static_cast<int>(value);
}

bool PlistFields::flag(const std::string& key) {
    const Value* value = find(key);
    bool out = false;
    if (value && !valueAsFlag(*value, out))
        fail("key '" + key + "' is not true or false ('" + value->asString() + "')");
    return out;
}

bool PlistFields::flag(const std::string& key, bool fallback) {
    return has(key) ? flag(key) : fallback;
}

std::string PlistFields::text(const std::string& key) {
    const Value* value = find(key);
    if (!value)
        return std::string();
    if (value->getType() != Value::Type::STRING) {
        fail("key '" + key + "' is not a string");
        return std::string();
    }
    return value->asString();
}

std::string PlistFields::text(const std::string& key, const std::string& fallback) {
    return has(key) ? text(key) : fallback;
}

const ValueMap& PlistFields::dictionary(const std::string& key) {
    // Static, so the reference returned on failure outlives the call.
    static const ValueMap kEmpty;
    const Value* value = find(key);
    if (!value)
        return kEmpty;
    if (value->getType() != Value::Type::MAP) {
        fail("key '" + key + "' is not a dictionary");
        return kEmpty;
    }
    return value->asValueMap();
}

// Writes `out` only on success, so point, size and rect keep their zeros when it fails. Like
// integer, it gives up if an earlier key has failed.
bool PlistFields::braceNumbers(const std::string& key, float* out, size_t count, const char* what) {
    std::string source = text(key);
    if (!ok())
        return false;
    // Braces and commas only separate; the numbers must be exactly `count`.
    std::vector<double> numbers;
    std::string token;
    bool wellFormed = true;
    // Ends the current token at a separator. Blank tokens are dropped, which is what lets
    // neighbouring separators pass: \"{{1,2},{3,4}}\" yields 1, 2, 3, 4 and nothing for \"{{\" or
    // \"},{\".
    auto flush = [&]() {
        if (token.find_first_not_of(" \t") == std::string::npos) {
            token.clear();
            return;
        }
        double number = 0;
        if (parseNumber(token, number))
            numbers.push_back(number);
        else
            wellFormed = false;
        token.clear();
    };
    for (char c : source) {
        if (c == '{' || c == '}' || c == ',')
            flush();
        else
            token += c;
    }
    // Picks up text after the last separator, so \"{1,2}x\" is refused for its \"x\".
    flush();
    // At least one opening brace is required, so a bare \"1,2\" is not a point.
    if (!wellFormed || numbers.size() != count || source.find('{') == std::string::npos) {
        fail("key '" + key + "' is not " + what + " ('" + source + "')");
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<float>(numbers[i]);
    return true;
}

Vec2 PlistFields::point(const std::string& key) {
    float n[2] = {0, 0};
    braceNumbers(key, n, 2, "a point {x,y}");
    return Vec2(n[0], n[1]);
}

Size PlistFields::size(const std::string& key) {
    float n[2] = {0, 0};
    braceNumbers(key, n, 2, "a size {w,h}");
    return Size(n[0], n[1]);
}

Rect PlistFields::rect(const std::string& key) {
    float n[4] = {0, 0, 0, 0};
    braceNumbers(key, n, 4, "a rectangle {{x,y},{w,h}}");
    return Rect(n[0], n[1], n[2], n[3]);
}

} // namespace kite
