// A loosely typed value, as read from property lists: boolean, integer, real,
// string, array or dictionary. Containers are shared and immutable, so copies are cheap.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kite {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, DOUBLE, STRING, VECTOR, MAP };

    Value() = default;
    explicit Value(bool v) : m_type(Type::BOOLEAN), m_int(v ? 1 : 0) {}
    explicit Value(int v) : m_type(Type::INTEGER), m_int(v) {}
    explicit Value(long long v) : m_type(Type::INTEGER), m_int(v) {}
    explicit Value(double v) : m_type(Type::DOUBLE), m_double(v) {}
    explicit Value(std::string v) : m_type(Type::STRING), m_string(std::move(v)) {}
    explicit Value(const char* v) : m_type(Type::STRING), m_string(v) {}
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::NONE; }

    // Conversions between scalar kinds follow the plist editor's habits: numbers
    // from numeric strings (the whole string, surrounding blanks allowed, else 0),
    // "true"/"false" and numbers as booleans, reals truncated (and clamped) to
    // integers. A container or an empty value converts to 0, false or "".
    bool asBool() const;
    int asInt() const;
    long long asLongLong() const;
    float asFloat() const;
    double asDouble() const;
    // Reals in the shortest form that reads back to the same number.
    std::string asString() const;
    // Empty when the value is not of that kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

private:
    Type m_type = Type::NONE;
    long long m_int = 0;
    double m_double = 0;
    std::string m_string;
    std::shared_ptr<const ValueVector> m_vector;
    std::shared_ptr<const ValueMap> m_map;
};

} // namespace kite
