// Loosely typed plist values and their conversions between scalar kinds.
#include "kite/Value.h"

#include "storage/NumberText.h"

#include <cmath>
#include <limits>

namespace kite {

namespace {

// Reads one typed value as whichever kind the caller asks for. Each scalar accessor switches on
// the stored type: booleans and integers share one integer field, reals have their own, and
// strings are trimmed and parsed on every call. Nothing here reports failure: text that does not
// parse and containers read as a scalar give false, 0 or an empty string. Vectors and maps are
// held through shared pointers to const data, and asking for a container the value does not hold
// returns a static empty one, so the reference is valid either way.
const ValueVector& emptyVector() {
    static const ValueVector empty;
    return empty;
}

const ValueMap& emptyMap() {
    static const ValueMap empty;
    return empty;
}

// Truncates towards zero; out-of-range reals clamp and NaN becomes 0, since a
// plain cast would be undefined there.
long long truncateToLongLong(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double kLimit = 9223372036854775808.0; // 2^63, exactly representable.
    // The two limits differ on purpose: 2^63 is already one past the largest long long, while
    // -2^63 is exactly the smallest and may be cast.
    if (value >= kLimit)
        return std::numeric_limits<long long>::max();
    if (value < -kLimit)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

// The match is exact and case-sensitive; nullopt lets the caller go on to read the text as a
// number.
std::optional<bool> boolFromText(std::string_view text) {
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return std::nullopt;
}

} // namespace

Value::Value(ValueVector v)
    : m_type(Type::VECTOR), m_vector(std::make_shared<const ValueVector>(std::move(v))) {}

Value::Value(ValueMap v) : m_type(Type::MAP), m_map(std::make_shared<const ValueMap>(std::move(v))) {}

bool Value::asBool() const {
    switch (m_type) {
    case Type::BOOLEAN:
    case Type::INTEGER:
        return m_int != 0;
    case Type::DOUBLE:
        // NaN compares unequal to 0, so it reads as true here although asLongLong() turns it into
        // 0.
        return m_double != 0;
    case Type::STRING: {
        std::string_view text = numbertext::trimBlanks(m_string);
        if (auto flag = boolFromText(text))
            return *flag;
        auto number = numbertext::parseDouble(text);
        return number && *number != 0;
    }
    default:
        return false;
    }
}

long long Value::asLongLong() const {
    switch (m_type) {
    case Type::BOOLEAN:
    case Type::INTEGER:
        return m_int;
    case Type::DOUBLE:
        return truncateToLongLong(m_double);
    case Type::STRING: {
        std::string_view text = numbertext::trimBlanks(m_string);
        // Integers are tried before reals because a double holds only 53 bits: 9007199254740993
        // read through one would come back as 9007199254740992.
        if (auto integer = numbertext::parseLongLong(text))
            return *integer;
        if (auto flag = boolFromText(text))
            return *flag ? 1 : 0;
        auto number = numbertext::parseDouble(text);
        return number ? truncateToLongLong(*number) : 0;
    }
    default:
        return 0;
    }
}

// Saturates instead of wrapping: with a 32-bit int, 3000000000 gives 2147483647.
int Value::asInt() const {
    long long value = asLongLong();
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

double Value::asDouble() const {
    switch (m_type) {
    case Type::BOOLEAN:
    case Type::INTEGER:
        return static_cast<double>(m_int);
    case Type::DOUBLE:
        return m_double;
    case Type::STRING: {
        std::string_view text = numbertext::trimBlanks(m_string);
        if (auto flag = boolFromText(text))
            return *flag ? 1 : 0;
        return numbertext::parseDouble(text).value_or(0);
    }
    default:
        return 0;
    }
}

float Value::asFloat() const {
    // A finite double beyond the float range would be undefined to convert.
    double value = asDouble();
    constexpr double kMax = std::numeric_limits<float>::max();
    // Infinities and NaN skip this test because the cast carries them over unchanged; a finite
    // 1e39 becomes positive infinity.
    if (std::isfinite(value) && std::fabs(value) > kMax)
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

std::string Value::asString() const {
    switch (m_type) {
    case Type::BOOLEAN:
        return m_int ? "true" : "false";
    case Type::INTEGER:
        return std::to_string(m_int);
    case Type::DOUBLE:
        return numbertext::formatDouble(m_double);
    case Type::STRING:
        return m_string;
    default:
        return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    return m_vector ? *m_vector : emptyVector();
}

const ValueMap& Value::asValueMap() const {
    return m_map ? *m_map : emptyMap();
}

} // namespace kite
