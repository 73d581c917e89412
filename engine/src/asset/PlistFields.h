// Typed reading of one property-list dictionary for the asset loaders: numbers,
// flags, strings and the "{x,y}" / "{{x,y},{w,h}}" strings of atlases. The first
// missing or mistyped key is kept as an error naming the context and the key, so a
// loader reads all its fields and checks once.
#pragma once

#include "kite/Rect.h"
#include "kite/Value.h"

#include <string>

namespace kite {

class PlistFields {
public:
    // `context` starts every error, e.g. "'atlas.plist' frame 'ship.png'".
    PlistFields(const ValueMap& map, std::string context) : m_map(map), m_context(std::move(context)) {}

    bool has(const std::string& key) const { return m_map.count(key) != 0; }

    // Required keys: a missing or mistyped one records the error and yields a neutral value.
    float number(const std::string& key);
    int integer(const std::string& key);
    bool flag(const std::string& key);
    std::string text(const std::string& key);
    Vec2 point(const std::string& key);
    Size size(const std::string& key);
    Rect rect(const std::string& key);
    const ValueMap& dictionary(const std::string& key);

    // Optional keys: absent gives `fallback`, present but mistyped is still an error.
    float number(const std::string& key, float fallback);
    bool flag(const std::string& key, bool fallback);
    std::string text(const std::string& key, const std::string& fallback);

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    // Records an error of the caller's own (kept only when it is the first).
    void fail(const std::string& message);

private:
    const Value* find(const std::string& key);
    // Reads `count` numbers out of a brace string such as "{{1,2},{3,4}}".
    bool braceNumbers(const std::string& key, float* out, size_t count, const char* what);

    const ValueMap& m_map;
    std::string m_context;
    std::string m_error;
};

// Whether `text` is one number and nothing else (blanks around it allowed).
bool parseNumber(const std::string& text, double& out);

} // namespace kite
